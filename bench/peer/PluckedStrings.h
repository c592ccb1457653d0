#pragma once

#include <juce_audio_basics/juce_audio_basics.h>

namespace peer_bench
{
/** A strummed steel-string guitar in stereo: six plucked strings (Karplus-Strong), a strum every
    half second alternating down and up, a new chord every two seconds, the two channels plucked
    with their own noise like a pair of microphones. Peaks at -6 dBFS. The same every call. */
juce::AudioBuffer<float> pluckedStrings (double sampleRate, int numFrames);
} // namespace peer_bench
