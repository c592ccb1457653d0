#pragma once

#include <juce_graphics/juce_graphics.h>

namespace editor_test
{
/** The largest difference of any colour component between two pictures of the same size. */
int largestDifference (const juce::Image& a, const juce::Image& b);
} // namespace editor_test
