#include "FrameRateKnobImage.h"

#include "OruKnobLookAndFeel.h"

FrameRateKnobImage::FrameRateKnobImage (juce::Slider& knobToDraw) :
    knob (knobToDraw), valueOnScreen (knobToDraw.getValue())
{
}

void FrameRateKnobImage::paint (juce::Graphics& g)
{
    g.setColour (juce::Colours::black.withAlpha (knob.getAlpha()));
    picture.draw (g, PrescaledPicture::toDevicePixels (knob, g), knob.getLocalBounds(),
                  [this] (juce::Graphics& imageGraphics) { knob.paintEntireComponent (imageGraphics, true); });
}

bool FrameRateKnobImage::invalidateAll()
{
    picture.clear();

    if (knob.getValue() != valueOnScreen && ! knob.isMouseButtonDown())
    {
        changeDeferred = true;
        return false;
    }

    // The whole knob is repainted now, at its current value.
    changeDeferred = false;
    valueOnScreen = knob.getValue();
    return true;
}

bool FrameRateKnobImage::invalidate (const juce::Rectangle<int>&) { return invalidateAll(); }

void FrameRateKnobImage::releaseResources() { picture.clear(); }

void FrameRateKnobImage::showDeferredChange()
{
    if (! changeDeferred)
        return;

    // Through the parent, so that the knob's own repaint is not deferred once more.
    if (auto* parent = knob.getParentComponent())
        parent->repaint (areaOfValueChange() + knob.getPosition());

    changeDeferred = false;
    valueOnScreen = knob.getValue();
}

juce::Rectangle<int> FrameRateKnobImage::areaOfValueChange()
{
    // Parts of the knob may have been painted at a newer value since (under another repaint), but
    // outside the pointer's old and new places every value looks the same.
    if (auto* look = dynamic_cast<OruKnobLookAndFeel*> (&knob.getLookAndFeel()))
        return look->getPointerArea (knob, valueOnScreen)
            .getUnion (look->getPointerArea (knob, knob.getValue()))
            .getIntersection (knob.getLocalBounds());

    return knob.getLocalBounds();
}

FrameRateKnobImage* FrameRateKnobImage::of (juce::Slider& knob)
{
    return dynamic_cast<FrameRateKnobImage*> (knob.getCachedComponentImage());
}
