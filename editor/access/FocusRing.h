#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

/** The soft ring drawn around the control that has the keyboard focus while the keyboard is in
    use. It lies on the panel around the control, in panel coordinates, and is at least a couple
    of screen pixels wide at any window size. */
namespace FocusRing
{
/** Where the ring runs, and whether it is round or a rounded rectangle. */
struct Outline
{
    juce::Rectangle<float> bounds;
    bool round = false;
};

/** The outline kept so far inside the panel that the whole ring, glow included, stays on it. */
Outline keptInside (Outline outline, juce::Rectangle<float> panel, float screenPixelsPerPanelPixel);

/** The area the ring covers, for repaints. */
juce::Rectangle<int> coveredArea (const Outline& outline, float screenPixelsPerPanelPixel);

void draw (juce::Graphics& g, const Outline& outline, float screenPixelsPerPanelPixel);
} // namespace FocusRing
