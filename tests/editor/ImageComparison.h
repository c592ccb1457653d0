#pragma once

#include <juce_graphics/juce_graphics.h>

namespace editor_test
{
/** The largest difference of any colour component between two pictures of the same size. */
int largestDifference (const juce::Image& a, const juce::Image& b);

/** The smallest rectangle holding every pixel that differs at all between two pictures of the
    same size; empty when none does. */
juce::Rectangle<int> changedArea (const juce::Image& a, const juce::Image& b);
} // namespace editor_test
