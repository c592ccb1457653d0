/*
 * Shows a three-position parameter as a vertical slide switch. Only the attachment's callback
 * writes position and knobPosition, so clicks, drags, the host and automation all move the drawn
 * knob alike. Mouse input reaches the parameter through the attachment as one gesture, from
 * mouseDown to mouseUp.
 */
#include "OruToggleSwitch.h"

#include "OruSlideSwitchLook.h"
#include "SwitchParameter.h"

namespace
{
constexpr int numPositions = 3;
constexpr int lastPosition = numPositions - 1;
} // namespace

OruToggleSwitch::OruToggleSwitch (juce::AudioProcessorValueTreeState& tree, const juce::String& parameterId) :
    attachment (SwitchParameter::require (tree, parameterId), [this] (float value) { parameterChanged (value); })
{
    // Runs parameterChanged with the stored value at once, so the knob starts there rather than at
    // the member defaults.
    attachment.sendInitialUpdate();
}

void OruToggleSwitch::parameterChanged (float value)
{
    position = SwitchParameter::nearestChoice (value, lastPosition);
    // Positions 0, 1 and 2 become 0, 0.5 and 1, the share of the knob's travel down the slot.
    knobPosition = 0.5f * static_cast<float> (position);
    repaint();
}

void OruToggleSwitch::mouseDown (const juce::MouseEvent&)
{
    attachment.beginGesture();
    dragged = false;
}

void OruToggleSwitch::mouseDrag (const juce::MouseEvent& e)
{
    if (! dragged && ! e.mouseWasDraggedSinceMouseDown())
        return;

    dragged = true;
    const auto inner = OruSlideSwitchLook::innerArea (getWidth(), getHeight());
    const auto selected = SwitchParameter::segmentAt (e.position.y - inner.getY(), inner.getHeight(), numPositions);
    attachment.setValueAsPartOfGesture (static_cast<float> (selected));
}

void OruToggleSwitch::mouseUp (const juce::MouseEvent&)
{
    if (! dragged)
    {
        const auto next = SwitchParameter::stepBackAndForth (position, stepDirection, lastPosition);
        attachment.setValueAsPartOfGesture (static_cast<float> (next));
    }

    attachment.endGesture();
}

bool OruToggleSwitch::hitTest (int x, int y)
{
    return OruSlideSwitchLook::hitsInnerArea (x, y, getWidth(), getHeight());
}

void OruToggleSwitch::paint (juce::Graphics& g)
{
    const auto inner = OruSlideSwitchLook::innerArea (getWidth(), getHeight());
    const auto w = inner.getWidth();
    const auto h = inner.getHeight();
    // Example: a 40 x 100 inner area gives a diameter of min (36.8, 30) = 30 and a slot 15 wide;
    // at position 2 the knob's centre lies 15 + 70 = 85 below the top.
    const auto diameter = std::min (0.92f * w, 0.3f * h);
    const auto slotWidth = std::min (w * 0.5f, diameter * 0.5f);
    const auto centreX = inner.getX() + w * 0.5f;

    OruSlideSwitchLook::drawSlot (g, { centreX - slotWidth * 0.5f, inner.getY(), slotWidth, h }, slotWidth * 0.5f);
    OruSlideSwitchLook::drawKnob (g, { centreX, inner.getY() + diameter * 0.5f + knobPosition * (h - diameter) },
                                  diameter);
}
