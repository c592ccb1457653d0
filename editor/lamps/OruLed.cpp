/*
 * Draws one lamp as a shaded bead over an optional glow. Both take a colour blended from the off
 * colour to the on colour by level.
 */
#include "OruLed.h"

namespace
{
constexpr float glowThreshold = 0.02f;
constexpr float glowAlphaPerLevel = 0.385f;
constexpr float glowDiameterFactor = 2.3f;
constexpr float beadBrighten = 0.6f;
constexpr float beadDarken = 0.35f;
constexpr float outlineThickness = 1.0f;

juce::Rectangle<float> circleAround (juce::Point<float> centre, float diameter)
{
    return { centre.x - diameter * 0.5f, centre.y - diameter * 0.5f, diameter, diameter };
}
} // namespace

void OruLed::draw (juce::Graphics& g, juce::Point<float> centre, float diameter, juce::Colour onColour,
                   juce::Colour offColour, float level)
{
    const auto colour = offColour.interpolatedWith (onColour, level);

    // Below 0.02 the glow is skipped. At level 1 it has alpha 0.385 and spans 2.3 bead diameters,
    // fading radially to clear at one diameter from the centre.
    if (level > glowThreshold)
    {
        const auto glowAlpha = juce::jlimit (0.0f, 1.0f, level * glowAlphaPerLevel);
        g.setGradientFill (juce::ColourGradient (colour.withAlpha (glowAlpha), centre, colour.withAlpha (0.0f),
                                                 { centre.x, centre.y - diameter }, true));
        g.fillEllipse (circleAround (centre, glowDiameterFactor * diameter));
    }

    const auto bead = circleAround (centre, diameter);
    // The bright stop sits up and left of the centre and the dark one down and right, so the bead
    // looks lit from the upper left.
    g.setGradientFill (
        juce::ColourGradient (colour.brighter (beadBrighten), centre + juce::Point<float> (-0.18f, -0.22f) * diameter,
                              colour.darker (beadDarken), centre + juce::Point<float> (0.25f, 0.30f) * diameter, true));
    g.fillEllipse (bead);

    g.setColour (juce::Colours::black);
    // The black outline is drawn last so it stays on top of the bead fill.
    g.drawEllipse (bead, outlineThickness);
}
