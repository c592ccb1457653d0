/*
 * Provides the switches' parameter lookup, the mapping from a drag position to one of several
 * equal segments, and the click stepping that bounces between the first and last position.
 */
#include "SwitchParameter.h"

#include <cmath>
#include <stdexcept>

namespace SwitchParameter
{
juce::RangedAudioParameter& require (juce::AudioProcessorValueTreeState& tree, const juce::String& parameterId)
{
    if (auto* parameter = tree.getParameter (parameterId))
        return *parameter;

    // A missing ID throws instead of yielding a reference to nothing.
    throw std::invalid_argument ("no parameter " + parameterId.toStdString());
}

int segmentAt (float position, float extent, int count) noexcept
{
    // For example, extent 90 and count 3 give segments of 30. Position 75 gives 2.5, which is
    // segment 2, and position 200 gives 6.67, which is limited to 2.
    const auto segment = position / (extent / static_cast<float> (count));

    // Truncation toward zero then limiting: anything below 1 (also negative or undefined) is the first.
    for (int i = count - 1; i > 0; --i)
        if (segment >= static_cast<float> (i))
            return i;

    return 0;
}

int stepBackAndForth (int position, int& stepDirection, int lastPosition) noexcept
{
    if (lastPosition <= 0)
        return 0;

    const auto next = position + stepDirection;

    // For example, position 2 moving +1 with last position 2 turns back to 1.
    if (next > lastPosition)
    {
        stepDirection = -1;
        return lastPosition - 1;
    }

    if (next < 0)
    {
        stepDirection = 1;
        return 1;
    }

    return next;
}
} // namespace SwitchParameter
