/*
 * Caches a knob's drawing in a prescaled picture and holds back repaints caused by value changes
 * made without the mouse. Those repaints wait until showDeferredChange, which the editor's timer
 * calls once per tick. Changes made while the mouse button is down repaint at once.
 */
#include "FrameRateKnobImage.h"

FrameRateKnobImage::FrameRateKnobImage (juce::Slider& knobToDraw) : knob (knobToDraw) {}

void FrameRateKnobImage::paint (juce::Graphics& g)
{
    g.setColour (juce::Colours::black.withAlpha (knob.getAlpha()));
    // The lambda runs only when the picture has to be redrawn; it records the value it drew and
    // drops any deferred change, since that change is now shown.
    picture.draw (g, PrescaledPicture::toDevicePixels (knob, g), knob.getLocalBounds(),
                  [this] (juce::Graphics& imageGraphics)
                  {
                      drawnValue = knob.getValue();
                      changeDeferred = false;
                      knob.paintEntireComponent (imageGraphics, true);
                  });
}

bool FrameRateKnobImage::invalidateAll()
{
    picture.clear();

    // drawnValue is the value at the last redraw, so a repaint with no change of value goes
    // through.
    const auto valueMoved = knob.getValue() != drawnValue;

    // Returning false tells JUCE that no repaint is needed now; the picture is already cleared, so
    // the deferred repaint will redraw it.
    if (valueMoved && ! knob.isMouseButtonDown())
    {
        changeDeferred = true;
        return false;
    }

    return true;
}

bool FrameRateKnobImage::invalidate (const juce::Rectangle<int>&) { return invalidateAll(); }

void FrameRateKnobImage::releaseResources() { picture.clear(); }

void FrameRateKnobImage::showDeferredChange()
{
    // Called on every tick, this does nothing unless invalidateAll deferred a change since the
    // last redraw.
    if (! changeDeferred)
        return;

    changeDeferred = false;

    // Through the parent, so that the knob's own repaint is not deferred once more.
    if (auto* parent = knob.getParentComponent())
        parent->repaint (knob.getBoundsInParent());
}

FrameRateKnobImage* FrameRateKnobImage::of (juce::Slider& knob)
{
    // Returns null when the knob's cached image is something else or absent.
    return dynamic_cast<FrameRateKnobImage*> (knob.getCachedComponentImage());
}
