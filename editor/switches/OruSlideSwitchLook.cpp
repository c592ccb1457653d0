/*
 * Geometry and painting shared by the slide switches. innerArea gives the area inside the margin
 * as floats for drawing, and hitsInnerArea tests it in whole pixels. drawSlot paints a dark
 * rounded slot and drawKnob a shaded round knob lit from the upper left.
 */
#include "OruSlideSwitchLook.h"

namespace
{
const juce::Colour slotFill { 0xFF1C1C1E };
const juce::Colour slotEdge { 0x99000000 };
constexpr float slotEdgeThickness = 1.2f;

const juce::Colour knobShadow { 0x80000000 };
constexpr int knobShadowRadius = 7;
const juce::Point<int> knobShadowOffset { 2, 3 };

const juce::Colour knobLight { 0xFFD8D8DA }, knobMid { 0xFF9E9D9E }, knobDark { 0xFF58585A };
const juce::Colour highlight { 0x8CFFFFFF }, highlightFaded { 0x00FFFFFF };
const juce::Colour knobRim { 0x73000000 };
constexpr float knobRimThickness = 1.2f;

// Light from up and to the left, as on the knobs.
constexpr float lightAngle = 0.78f;
// A unit vector up and to the left, about 45 degrees from vertical. The knob's gradients run along
// it.
const juce::Point<float> towardsLight { -std::sin (lightAngle), -std::cos (lightAngle) };
} // namespace

namespace OruSlideSwitchLook
{
juce::Rectangle<float> innerArea (int width, int height) noexcept
{
    // Both sides shrink by twice the margin and never below 0, so a component smaller than its
    // margins gives an empty area at (margin, margin).
    return { margin, margin, std::max (0.0f, static_cast<float> (width) - 2.0f * margin),
             std::max (0.0f, static_cast<float> (height) - 2.0f * margin) };
}

bool hitsInnerArea (int x, int y, int width, int height) noexcept
{
    // Uses the margin truncated to whole pixels, with the same clamping to zero as innerArea. The
    // lower edges are inclusive and the upper edges exclusive.
    const auto inset = static_cast<int> (margin);
    return x >= inset && y >= inset && x < inset + std::max (0, width - 2 * inset)
           && y < inset + std::max (0, height - 2 * inset);
}

void drawSlot (juce::Graphics& g, juce::Rectangle<float> slot, float cornerRadius)
{
    juce::Path path;
    path.addRoundedRectangle (slot, cornerRadius);

    g.setColour (slotFill);
    g.fillPath (path);

    g.setColour (slotEdge);
    g.strokePath (path,
                  juce::PathStrokeType (slotEdgeThickness, juce::PathStrokeType::mitered, juce::PathStrokeType::butt));
}

void drawKnob (juce::Graphics& g, juce::Point<float> centre, float diameter)
{
    const auto radius = diameter * 0.5f;
    juce::Path knob;
    knob.addEllipse (centre.x - radius, centre.y - radius, diameter, diameter);

    // The shadow is drawn first so the knob body covers its inner part.
    juce::DropShadow (knobShadow, knobShadowRadius, knobShadowOffset).drawForPath (g, knob);

    // The radial body gradient is light at the lit edge and dark one diameter away at the far
    // edge. The mid grey is added halfway, near the centre.
    juce::ColourGradient body (knobLight, centre + towardsLight * radius, knobDark, centre - towardsLight * radius,
                               true);
    body.addColour (0.5, knobMid);
    g.setGradientFill (body);
    g.fillPath (knob);

    // A second, translucent fill adds a highlight at the lit edge that fades to clear at the
    // centre.
    g.setGradientFill (juce::ColourGradient (highlight, centre + towardsLight * radius, highlightFaded, centre, true));
    g.fillPath (knob);

    g.setColour (knobRim);
    // The rim is stroked last, over both fills.
    g.strokePath (knob, juce::PathStrokeType (knobRimThickness));
}
} // namespace OruSlideSwitchLook
