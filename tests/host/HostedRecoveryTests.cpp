// NaN, infinities, denormals and +40 dBFS in the input of the hosted plug-in: the output stays
// finite and is ordinary audio again within one block. pluginval feeds only noise within +-1.
#include "BuiltPlugin.h"
#include "HostSignals.h"

#include <cmath>
#include <functional>
#include <limits>

namespace
{
using namespace host_signals;

constexpr double rate = 48000.0;
constexpr int block = 512;
constexpr int blocksBefore = 20, blocksAfter = 8;
constexpr double toneHz = 1000.0;
constexpr float toneAmplitude = 0.25f;
const int period = static_cast<int> (rate / toneHz);

struct Disturbance
{
    const char* description;
    std::function<void (juce::AudioBuffer<float>&, int start)> apply;

    /** An abrupt loud burst carries low frequencies of its own, on which the high-pass filters
        rightly ring for tens of milliseconds: then only the output's ceiling is held to. */
    bool bringsLowFrequencies = false;
};

// With the default settings the compressor's saturator, last in the chain, holds the output near
// +-1.05; the down-sampling filter may overshoot that slightly.
constexpr float outputCeiling = 1.122f; // +1 dBFS

const std::vector<Disturbance>& disturbances()
{
    static const std::vector<Disturbance> all {
        { "a NaN in one sample", [] (auto& input, int start)
          { input.setSample (0, start + block / 2, std::numeric_limits<float>::quiet_NaN()); } },
        { "+infinity in one sample", [] (auto& input, int start)
          { input.setSample (0, start + block / 2, std::numeric_limits<float>::infinity()); } },
        { "-infinity in one sample", [] (auto& input, int start)
          { input.setSample (1, start + block / 3, -std::numeric_limits<float>::infinity()); } },
        { "a block of denormals",
          [] (auto& input, int start)
          {
              for (int ch = 0; ch < input.getNumChannels(); ++ch)
                  for (int i = start; i < start + block; ++i)
                      input.setSample (ch, i, input.getSample (ch, i) * 1.0e-38f);
          } },
        { "a block peaking at +40 dBFS",
          [] (auto& input, int start)
          {
              // Raised smoothly within the block, so that the burst brings no low frequencies of
              // its own: whatever lingers afterwards is the plug-in's own state.
              for (int ch = 0; ch < input.getNumChannels(); ++ch)
                  for (int i = 0; i < block; ++i)
                  {
                      const auto window = 0.5f - 0.5f * std::cos (juce::MathConstants<float>::twoPi * i / block);
                      const auto gain = 1.0f + (100.0f / toneAmplitude - 1.0f) * window;
                      input.setSample (ch, start + i, input.getSample (ch, start + i) * gain);
                  }
          } },
        { "an abrupt block at +40 dBFS",
          [] (auto& input, int start)
          {
              for (int ch = 0; ch < input.getNumChannels(); ++ch)
                  for (int i = start; i < start + block; ++i)
                      input.setSample (ch, i, input.getSample (ch, i) * (100.0f / toneAmplitude));
          },
          true },
    };
    return all;
}

/** Ordinary audio: finite, no louder than half as much again as the undisturbed peak, and every
    one-period window within 1 dB of the undisturbed level. Returns how many samples after `from`
    the output becomes and stays ordinary. */
int samplesUntilOrdinary (const juce::AudioBuffer<float>& output, int from, float steadyPeak, double steadyRms)
{
    int lastUnusual = from - 1;
    for (int n = from; n < output.getNumSamples(); ++n)
    {
        bool ordinary = true;
        for (int ch = 0; ch < output.getNumChannels(); ++ch)
        {
            const auto y = output.getSample (ch, n);
            ordinary = ordinary && std::isfinite (y) && std::abs (y) <= 1.5f * steadyPeak;
        }

        const auto windowRms = rmsOf (output, n - period + 1, period);
        ordinary = ordinary && std::abs (20.0 * std::log10 (windowRms / steadyRms)) <= 1.0;

        if (! ordinary)
            lastUnusual = n;
    }
    return lastUnusual + 1 - from;
}

using BadInput = InEachFormat;

TEST_P (BadInput, LeavesTheOutputFiniteAndOrdinaryAgainWithinOneBlock)
{
    auto plugin = open();
    ASSERT_NE (plugin, nullptr);
    ASSERT_TRUE (plugin->setChannels (2));

    const auto numSamples = (blocksBefore + 1 + blocksAfter) * block;
    const auto disturbedStart = blocksBefore * block;
    const auto disturbedEnd = disturbedStart + block;

    for (const auto& disturbance : disturbances())
    {
        SCOPED_TRACE (disturbance.description);
        plugin->prepare (rate, block);
        auto input = sineBuffer (toneHz, rate, plugin->channels(), numSamples, toneAmplitude);
        disturbance.apply (input, disturbedStart);
        const auto output = plugin->process (input, block);
        plugin->release();

        EXPECT_EQ (countNonFinite (output), 0);
        EXPECT_EQ (countDenormals (output), 0);

        const auto steadyStart = disturbedStart - block;
        const auto recovery = samplesUntilOrdinary (output, disturbedEnd, peakOf (output, steadyStart, block),
                                                    rmsOf (output, steadyStart, block));
        if (disturbance.bringsLowFrequencies)
        {
            EXPECT_LE (peakOf (output, 0, output.getNumSamples()), outputCeiling);
        }
        else
        {
            EXPECT_LE (recovery, block) << "samples after the disturbed block";
        }
    }
}
} // namespace

INSTANTIATE_TEST_SUITE_P (Formats, BadInput, builtFormats(), formatTestName);
