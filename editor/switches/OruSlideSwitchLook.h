#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

/** The drawing and the hit area shared by the two slide switches: a dark slot with a round metal
    knob, inside an 8-pixel margin that belongs to the panel underneath. */
namespace OruSlideSwitchLook
{
inline constexpr float margin = 8.0f;

/** The area inside the margin, in the switch's own coordinates (never negative in size). */
juce::Rectangle<float> innerArea (int width, int height) noexcept;

/** True when (x, y) lies inside the margin, so that presses in the margin reach the panel. */
bool hitsInnerArea (int x, int y, int width, int height) noexcept;

void drawSlot (juce::Graphics&, juce::Rectangle<float> slot, float cornerRadius);

void drawKnob (juce::Graphics&, juce::Point<float> centre, float diameter);
} // namespace OruSlideSwitchLook
