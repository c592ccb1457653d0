#include "FocusRing.h"

namespace FocusRing
{
namespace
{
const juce::Colour ringColour { 0xFFFFD27A };

// The core line in panel pixels at full size, and never thinner than this on screen.
constexpr float coreWidthPanel = 2.5f;
constexpr float coreWidthScreen = 2.0f;
// The glow around the core, as multiples of the core's width, with its opacity.
constexpr float glowWidths[] { 3.4f, 2.0f, 1.0f };
constexpr float glowAlphas[] { 0.22f, 0.45f, 0.95f };
constexpr float cornerRadius = 12.0f;

float coreWidth (float screenPixelsPerPanelPixel)
{
    const auto scale = std::max (screenPixelsPerPanelPixel, 0.01f);
    return std::max (coreWidthPanel, coreWidthScreen / scale);
}

float halfWidth (float screenPixelsPerPanelPixel)
{
    return 0.5f * glowWidths[0] * coreWidth (screenPixelsPerPanelPixel);
}
} // namespace

Outline keptInside (Outline outline, juce::Rectangle<float> panel, float screenPixelsPerPanelPixel)
{
    // A further two screen pixels keep the ring's smoothed edge off the panel's last pixels.
    const auto margin = halfWidth (screenPixelsPerPanelPixel) + 2.0f / std::max (screenPixelsPerPanelPixel, 0.01f);
    outline.bounds = outline.bounds.getIntersection (panel.reduced (margin));
    return outline;
}

juce::Rectangle<int> coveredArea (const Outline& outline, float screenPixelsPerPanelPixel)
{
    return outline.bounds.expanded (halfWidth (screenPixelsPerPanelPixel) + 2.0f).getSmallestIntegerContainer();
}

void draw (juce::Graphics& g, const Outline& outline, float screenPixelsPerPanelPixel)
{
    if (outline.bounds.isEmpty())
        return;

    juce::Path path;

    if (outline.round)
        path.addEllipse (outline.bounds);
    else
        path.addRoundedRectangle (outline.bounds, cornerRadius);

    const auto core = coreWidth (screenPixelsPerPanelPixel);

    for (size_t i = 0; i < std::size (glowWidths); ++i)
    {
        g.setColour (ringColour.withAlpha (glowAlphas[i]));
        g.strokePath (path, juce::PathStrokeType (glowWidths[i] * core));
    }
}
} // namespace FocusRing
