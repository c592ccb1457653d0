#pragma once

#include "../PrescaledPicture.h"
#include "CachedCircleShadow.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <map>

/** Draws the panel's knobs as shaded caps with a soft shadow, a dark rim and a coloured pointer.

    The cap colour is the slider's rotarySliderFillColourId. Optional entries in the slider's
    properties adjust one knob: "knobRadiusOverride" (cap radius), "flatShading" (two-colour body),
    "noBrightSide" (no brightened lit side), "specAlpha" (highlight opacity) and "tickColourARGB"
    (pointer colour).

    Everything but the pointer is kept per knob as a picture in the window's pixels: a knob that
    turns only lays that picture and draws its pointer over it.
*/
class OruKnobLookAndFeel final : public juce::LookAndFeel_V4
{
public:
    OruKnobLookAndFeel();

    void drawRotarySlider (juce::Graphics&, int x, int y, int width, int height, float sliderPos,
                           float rotaryStartAngle, float rotaryEndAngle, juce::Slider&) override;

    /** The pixels, in the knob's coordinates, that its pointer touches at the given value: all
        that changes in the knob's picture when only its value moves. */
    juce::Rectangle<int> getPointerArea (juce::Slider& knob, double value);

private:
    /** What the cap's picture depends on, besides its place in the window's pixels. */
    struct CapLook
    {
        float radius = 0.0f;
        juce::Colour fill;
        bool flat = false;
        bool noBrightSide = false;
        double specularAlpha = 0.0;

        bool operator== (const CapLook&) const;
    };

    struct CapPicture
    {
        CapLook look;
        PrescaledPicture picture;
    };

    /** Shadow, body, highlight, shade and rim: the knob without its pointer. */
    void drawCap (juce::Graphics&, const CapLook&, juce::Point<float> centre);

    CachedCircleShadow capShadow;
    std::map<const juce::Slider*, CapPicture> capPictures;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (OruKnobLookAndFeel)
};
