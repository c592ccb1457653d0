#pragma once

#include "../PrescaledPicture.h"

#include <juce_gui_basics/juce_gui_basics.h>

/** The cached picture of a panel knob, kept in the window's pixels, so that a repaint copies it
    without resampling.

    Under automation a parameter moves once per audio block, many times per display frame. A
    value change that the user is not making with the mouse on this knob (automation, a restored
    state, the other knob of a mirrored drag) therefore only marks the picture stale; the owner's
    frame timer shows it with showDeferredChange(), so such a knob repaints at most once per frame,
    and with the panel's look only where its pointer was and is. Every other repaint (the user's own
    drag, a resize, a change of visibility) goes through at once.
*/
class FrameRateKnobImage final : public juce::CachedComponentImage
{
public:
    explicit FrameRateKnobImage (juce::Slider& knobToDraw);

    void paint (juce::Graphics&) override;
    bool invalidateAll() override;
    bool invalidate (const juce::Rectangle<int>&) override;
    void releaseResources() override;

    /** Repaints the knob's area if a value change is still waiting to be shown. */
    void showDeferredChange();

    /** The knob's cached image, when it uses one of these. */
    static FrameRateKnobImage* of (juce::Slider& knob);

private:
    /** The knob's area that a move from valueOnScreen to the current value changes. */
    juce::Rectangle<int> areaOfValueChange();

    juce::Slider& knob;
    PrescaledPicture picture;
    double valueOnScreen = 0.0;
    bool changeDeferred = false;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (FrameRateKnobImage)
};
