/*
 * Turns a right drag or a Command left drag into a paired move of two parameters, bypassing the
 * slider. mouseDown opens a gesture on both and records the start values, and mouseDrag sets both
 * from them. endMirrorDrag closes both on mouse-up, on hiding or on destruction. All other mouse
 * input goes to the slider.
 */
#include "OruMirrorDragKnob.h"

OruMirrorDragKnob::~OruMirrorDragKnob()
{
    if (mirrorDragActive)
        endMirrorDrag();
}

void OruMirrorDragKnob::mouseDown (const juce::MouseEvent& e)
{
    const auto wantsMirror = e.mods.isRightButtonDown() || (e.mods.isLeftButtonDown() && e.mods.isCommandDown());

    if (! wantsMirror || primaryParameter == nullptr || mirroredParameter == nullptr)
    {
        Slider::mouseDown (e);
        return;
    }

    // A drag that never saw its mouse-up still holds two open gestures.
    if (mirrorDragActive)
        endMirrorDrag();

    mirrorDragActive = true;
    dragStartY = e.position.y;
    primaryStartValue = primaryParameter->getValue();
    mirroredStartValue = mirroredParameter->getValue();

    primaryParameter->beginChangeGesture();
    mirroredParameter->beginChangeGesture();
}

void OruMirrorDragKnob::mouseDrag (const juce::MouseEvent& e)
{
    if (! mirrorDragActive)
    {
        // A disabled knob ignores plain drags.
        if (isEnabled())
            Slider::mouseDrag (e);

        return;
    }

    // Always measured from the start, so returning to the start height restores both values.
    const auto travel = (dragStartY - e.position.y) / std::max (mirrorDragPixels, 1.0f);
    // With 250 px, a drag 50 px up gives travel 0.2: starts of 0.5 and 0.5 become 0.7 and 0.3,
    // each clamped to 0..1 on its own. A width below 1 counts as 1.
    primaryParameter->setValueNotifyingHost (juce::jlimit (0.0f, 1.0f, primaryStartValue + travel));
    mirroredParameter->setValueNotifyingHost (juce::jlimit (0.0f, 1.0f, mirroredStartValue - travel));
}

void OruMirrorDragKnob::mouseUp (const juce::MouseEvent& e)
{
    if (mirrorDragActive)
        endMirrorDrag();
    else
        Slider::mouseUp (e);
}

void OruMirrorDragKnob::visibilityChanged()
{
    // Hiding mid-drag may mean no mouse-up arrives, so both gestures close here.
    if (! isVisible() && mirrorDragActive)
        endMirrorDrag();

    Slider::visibilityChanged();
}

void OruMirrorDragKnob::endMirrorDrag()
{
    mirrorDragActive = false;

    if (primaryParameter != nullptr)
        primaryParameter->endChangeGesture();

    if (mirroredParameter != nullptr)
        mirroredParameter->endChangeGesture();
}
