/*
 * Paints each rotary knob in two layers. The first is a cap picture (shadow, shaded body,
 * highlight, lower-right shade and rim), cached per slider in capPictures and cleared only when
 * its CapLook changes. The second is the pointer, drawn fresh at the value's angle on every paint.
 * getPointerArea repeats the same angle and pointer geometry from the slider's own layout, so
 * callers can repaint just the pointer's pixels. One CachedCircleShadow serves every cap.
 */
#include "OruKnobLookAndFeel.h"

namespace
{
constexpr float defaultCapRadius = 54.0f;
constexpr double defaultSpecularAlpha = 0.6;
constexpr juce::uint32 defaultPointerColour = 0xFFCC2020;

// Light falls from up and to the left; angles run clockwise from 12 o'clock.
constexpr float lightAngle = -0.78f;
// Adding pi turns the up-left light direction to down-right.
constexpr float shadeAngle = lightAngle + juce::MathConstants<float>::pi;

constexpr float brightenLitSide = 0.55f;
constexpr float darkenFarSide = 0.55f;

// Blur radius 11, offset 3 px right and 5 px down, so the shadow falls away from the light.
const juce::DropShadow capShadowLook { juce::Colour (0x80000000), 11, { 3, 5 } };

const juce::Colour lowerRightShade { 0x4C000000 };
const juce::Colour rimColour { 0x66000000 };
constexpr float rimThickness = 1.4f;

// The pointer is a rounded bar 6.8 px wide running from 0.6 to 1.06 radii out, so it pokes past
// the cap's edge.
constexpr float pointerHalfWidth = 3.4f;
constexpr float pointerInner = 0.6f;
constexpr float pointerOuter = 1.06f;
constexpr float pointerCorner = 3.0f;

struct Cap
{
    juce::Point<float> centre;
    float radius;

    /** The point at k radii from the centre in the direction angle. */
    juce::Point<float> at (float k, float angle) const
    {
        // Screen y grows downward, so angle 0 gives centre.y minus k radii, straight up.
        return { centre.x + k * radius * std::sin (angle), centre.y - k * radius * std::cos (angle) };
    }
};

float capRadius (const juce::Slider& knob)
{
    const auto& properties = knob.getProperties();
    // Without the property, every cap is 54 px in radius.
    return properties.contains ("knobRadiusOverride")
               ? static_cast<float> (static_cast<double> (properties["knobRadiusOverride"]))
               : defaultCapRadius;
}

/** The pointer at the given angle on a cap of the given centre and radius. */
juce::Path pointerShape (juce::Point<float> centre, float radius, float angle)
{
    juce::Path pointer;
    // Built upright around the origin, then rotated and moved to the centre. At radius 54 it spans
    // about 32 to 57 px from the centre.
    pointer.addRoundedRectangle (-pointerHalfWidth, -pointerOuter * radius, 2.0f * pointerHalfWidth,
                                 (pointerOuter - pointerInner) * radius, pointerCorner);
    pointer.applyTransform (juce::AffineTransform::rotation (angle).translated (centre));
    return pointer;
}
} // namespace

OruKnobLookAndFeel::OruKnobLookAndFeel() : capShadow (capShadowLook) {}

bool OruKnobLookAndFeel::CapLook::operator== (const CapLook& other) const
{
    return radius == other.radius && fill == other.fill && flat == other.flat && noBrightSide == other.noBrightSide
           && specularAlpha == other.specularAlpha;
}

void OruKnobLookAndFeel::drawRotarySlider (juce::Graphics& g, int x, int y, int width, int height, float sliderPos,
                                           float rotaryStartAngle, float rotaryEndAngle, juce::Slider& slider)
{
    const auto& properties = slider.getProperties();

    const CapLook look {
        capRadius (slider),
        slider.findColour (juce::Slider::rotarySliderFillColourId),
        static_cast<bool> (properties.getWithDefault ("flatShading", false)),
        static_cast<bool> (properties.getWithDefault ("noBrightSide", false)),
        static_cast<double> (properties.getWithDefault ("specAlpha", defaultSpecularAlpha)),
    };

    const juce::Rectangle<int> area { x, y, width, height };
    const auto centre = area.toFloat().getCentre();

    auto& cap = capPictures[&slider];

    // Any change to the look, such as a new fill colour, clears the picture so the next draw
    // repaints the cap.
    if (! (cap.look == look))
    {
        cap.look = look;
        cap.picture.clear();
    }

    cap.picture.draw (g, PrescaledPicture::toDevicePixels (slider, g), area,
                      [this, &look, centre] (juce::Graphics& capGraphics) { drawCap (capGraphics, look, centre); });

    const auto pointerColour =
        properties.contains ("tickColourARGB")
            ? juce::Colour (static_cast<juce::uint32> (static_cast<juce::int64> (properties["tickColourARGB"])))
            : juce::Colour (defaultPointerColour);
    // Linear in sliderPos: 0.5 on a 240 degree sweep puts the pointer 120 degrees past the start.
    const auto angle = rotaryStartAngle + sliderPos * (rotaryEndAngle - rotaryStartAngle);

    g.setColour (pointerColour);
    g.fillPath (pointerShape (centre, look.radius, angle));
}

juce::Rectangle<int> OruKnobLookAndFeel::getPointerArea (juce::Slider& knob, double value)
{
    const auto rotary = knob.getRotaryParameters();
    // The same proportion-to-angle mapping as drawRotarySlider, so the area matches where the
    // pointer is painted for that value.
    const auto proportion = static_cast<float> (knob.valueToProportionOfLength (value));
    const auto angle = rotary.startAngleRadians + proportion * (rotary.endAngleRadians - rotary.startAngleRadians);
    const auto centre = getSliderLayout (knob).sliderBounds.toFloat().getCentre();

    // A pixel to spare against rounding between the panel's pixels and the window's.
    return pointerShape (centre, capRadius (knob), angle).getBounds().getSmallestIntegerContainer().expanded (1);
}

void OruKnobLookAndFeel::drawCap (juce::Graphics& g, const CapLook& look, juce::Point<float> centre)
{
    const Cap cap { centre, look.radius };
    const auto radius = look.radius;
    const juce::Rectangle<float> bounds { cap.centre.x - radius, cap.centre.y - radius, 2.0f * radius, 2.0f * radius };

    juce::Path capPath;
    capPath.addEllipse (bounds);

    capShadow.draw (g, bounds);

    const auto lit = look.noBrightSide ? look.fill : look.fill.brighter (brightenLitSide);
    const auto far = look.flat ? look.fill : look.fill.darker (darkenFarSide);
    // The radial gradient is centred 1.05 radii out on the lit side and reaches 2.1 radii to the
    // point 1.05 radii out on the shaded side, so the far colour lands just past the shaded edge.
    juce::ColourGradient body (lit, cap.at (1.05f, lightAngle), far, cap.at (1.05f, shadeAngle), true);

    if (! look.flat)
        body.addColour (0.5, look.fill);

    g.setGradientFill (body);
    g.fillPath (capPath);

    const auto specular =
        juce::Colours::white.withAlpha (static_cast<float> (juce::jlimit (0.0, 1.0, look.specularAlpha)));
    // Fades to transparent over 0.53 radii around a point 0.42 radii toward the light.
    g.setGradientFill (juce::ColourGradient (specular, cap.at (0.42f, lightAngle), juce::Colour (0x00FFFFFFu),
                                             cap.at (0.95f, lightAngle), true));
    g.fillPath (capPath);

    if (! look.flat)
    {
        // Centred halfway to the shaded edge and faded out by the cap's centre, 0.5 radii away.
        g.setGradientFill (juce::ColourGradient (lowerRightShade, cap.at (0.5f, shadeAngle), juce::Colour (0x00000000u),
                                                 cap.centre, true));
        g.fillPath (capPath);
    }

    g.setColour (rimColour);
    g.strokePath (capPath, juce::PathStrokeType (rimThickness));
}
