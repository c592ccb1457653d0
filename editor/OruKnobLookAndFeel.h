#pragma once

#include "CachedCircleShadow.h"

#include <juce_gui_basics/juce_gui_basics.h>

/** Draws the panel's knobs as shaded caps with a soft shadow, a dark rim and a coloured pointer.

    The cap colour is the slider's rotarySliderFillColourId. Optional entries in the slider's
    properties adjust one knob: "knobRadiusOverride" (cap radius), "flatShading" (two-colour body),
    "noBrightSide" (no brightened lit side), "specAlpha" (highlight opacity) and "tickColourARGB"
    (pointer colour).
*/
class OruKnobLookAndFeel final : public juce::LookAndFeel_V4
{
public:
    OruKnobLookAndFeel();

    void drawRotarySlider (juce::Graphics&, int x, int y, int width, int height, float sliderPos,
                           float rotaryStartAngle, float rotaryEndAngle, juce::Slider&) override;

private:
    CachedCircleShadow capShadow;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (OruKnobLookAndFeel)
};
