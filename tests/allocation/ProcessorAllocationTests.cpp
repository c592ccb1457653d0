/*
 * Checks that the processor's audio callback makes no heap allocation, with a counter scoped
 * around each processBlock call. allocationsWhileProcessing prepares a processor at 48 kHz for one
 * channel count and block size, then walks the scenes in order. For each scene it applies the
 * parameter moves, runs six passes over the listed host block sizes on views into one sine buffer,
 * and refills the buffer before the next scene. A last block holding a NaN sample, followed by
 * reset, is counted as well.
 */
#include "AllocationCounter.h"
#include "ProcessorHarness.h"
#include "TestSignals.h"

#include <gtest/gtest.h>

namespace
{
using test_support::setParameter;

// One parameter change: the id string and the value handed to setParameter for it.
struct Move
{
    const char* id;
    float value;
};

/** Parameter settings applied between blocks: every stage active, then every control moved. */
const std::vector<std::vector<Move>> scenes {
    { { "INPUT_SOURCE", 1 },
      { "HPF_STATE", 1 },
      { "LPF_STATE", 0 },
      { "COMPRESOR", 0.7f },
      { "CUERPO", 4 },
      { "MADERA", 6 },
      { "FOCO", -3 },
      { "BRILLO", 5 },
      { "IN_GAIN", 6 },
      { "OUT_GAIN", -4 } },
    { { "INPUT_SOURCE", 2 }, { "HPF_STATE", 0 }, { "LPF_STATE", 2 }, { "COMP_ROUTING", 0 }, { "MADERA", -8 } },
    { { "BYPASS", 1 } },
    { { "BYPASS", 0 }, { "INPUT_SOURCE", 0 }, { "CUERPO", 0 }, { "FOCO", 12 }, { "BRILLO", -15 } },
    { { "COMP_ROUTING", 1 }, { "MADERA", 12 }, { "IN_GAIN", 24 }, { "COMPRESOR", 1 } },
    { { "BYPASS", 1 }, { "OUT_GAIN", 24 } },
    { { "BYPASS", 0 }, { "CUERPO", -12 }, { "MADERA", 0 }, { "FOCO", 0 }, { "BRILLO", 0 }, { "COMPRESOR", 0 } },
};

// Returns the total number of allocations counted during every processBlock call and the final
// reset, so zero means the audio path never allocated.
long allocationsWhileProcessing (int numChannels, int blockSize, const std::vector<int>& hostBlockSizes)
{
    auto processor = test_support::makePreparedProcessor (48000.0, blockSize, numChannels);
    const auto signal = test_signals::sine (110.0, 48000.0, 8192, 0.5f);
    auto buffer = test_support::multichannel (signal, numChannels);
    juce::MidiBuffer midi;

    long total = 0;
    for (const auto& scene : scenes)
    {
        for (const auto& move : scene)
            setParameter (*processor, move.id, move.value);

        // Each scene's settings are held for six passes over the host sizes, so every size is
        // processed more than once with the same settings.
        for (int repeat = 0; repeat < 6; ++repeat)
        {
            for (const auto hostBlock : hostBlockSizes)
            {
                // The view is built before the counter starts, so only processBlock is measured;
                // it writes into buffer in place, and a host size of 2048 hands the processor four
                // times its prepared 512.
                juce::AudioBuffer<float> view (buffer.getArrayOfWritePointers(), numChannels, 0, hostBlock);
                const AllocationCounter allocations;
                processor->processBlock (view, midi);
                total += allocations.count();
            }
        }

        // Processing changed the buffer through the views, so refilling it lets the next scene
        // start from the clean sine; the refill happens outside any counted scope.
        buffer = test_support::multichannel (signal, numChannels);
    }

    // A blown-up block on the way: the safety reset must not allocate either.
    buffer.setSample (0, 3, std::numeric_limits<float>::quiet_NaN());
    {
        juce::AudioBuffer<float> view (buffer.getArrayOfWritePointers(), numChannels, 0, blockSize);
        const AllocationCounter allocations;
        processor->processBlock (view, midi);
        processor->reset();
        total += allocations.count();
    }
    return total;
}
} // namespace

TEST (AudioThread, ProcessingAllocatesNothing)
{
    // Host sizes 511 and 1 are odd sizes and 2048 exceeds the prepared size; the last layout is
    // prepared for one-sample blocks but is fed 7.
    EXPECT_EQ (allocationsWhileProcessing (2, 512, { 512, 64, 1, 511, 2048 }), 0);
    EXPECT_EQ (allocationsWhileProcessing (1, 256, { 256, 100, 1000 }), 0);
    EXPECT_EQ (allocationsWhileProcessing (2, 1, { 1, 7 }), 0);
}
