#include "SingleKnobCompressor.h"

#include "DecibelGain.h"
#include "LevelMaths.h"
#include "OnePoleCoefficient.h"
#include "Saturator.h"

#include <algorithm>
#include <cmath>

namespace
{
constexpr double attackSeconds = 0.0015;
constexpr double fastestReleaseSeconds = 0.06;
constexpr double releaseSecondsPerUnitReduction = 4.5;
constexpr double releaseSnapGain = 0.999999999;
constexpr int framesPerReleaseUpdate = 8;
constexpr float makeupDbPerUnit = 14.0f * 0.5f;
constexpr float fixedOutputGain = 0.95f;
constexpr float maxDrive = 15.0f;
constexpr double detectorScale = 0.75;
constexpr float minAppliedGain = 0.001f;
constexpr float softClipGain = 1.05f;

float softClip (float x) noexcept { return softClipGain * Saturator::clampedTanh (x); }

/** The make-up, each oversampled frame's gain and the soft clip on one channel, in place. */
void applyGain (float* samples, const float* gains, size_t numSamples, float makeup) noexcept
{
    for (size_t i = 0; i < numSamples; ++i)
        samples[i] = softClip (samples[i] * (makeup * gains[i]));
}
} // namespace

void SingleKnobCompressor::prepare (const juce::dsp::ProcessSpec& spec)
{
    preparedChannels = spec.numChannels == 1 ? 1 : 2;
    preparedBlockSize = std::max (1, static_cast<int> (spec.maximumBlockSize));

    // One 2x stage of half-band polyphase IIR filters at maximum quality.
    oversampler.prepare ({ spec.sampleRate, static_cast<juce::uint32> (preparedBlockSize),
                           static_cast<juce::uint32> (preparedChannels) },
                         { oversamplingStages });

    oversampledRate = 2.0 * spec.sampleRate;
    frameGains.assign (static_cast<size_t> (2 * preparedBlockSize), 1.0f);
    gain = 1.0;
    attackCoef = onePoleCoefficient (attackSeconds, oversampledRate);
}

void SingleKnobCompressor::reset() noexcept
{
    oversampler.reset();

    gain = 1.0;
    releaseCountdown = 0;
}

float SingleKnobCompressor::getLatencyInSamples() const noexcept { return oversampler.getLatencyInSamples(); }

void SingleKnobCompressor::process (const juce::dsp::AudioBlock<float>& block, const Settings& settings) noexcept
{
    if (preparedChannels == 0)
        return;

    const auto amount = settings.amount;
    const auto makeup = DecibelGain::ofMakeup (makeupDbPerUnit * amount) * fixedOutputGain;
    const auto drive = maxDrive * (amount * amount);

    // Only the channels that are both in the buffer and in the oversampler are processed: an
    // oversampler channel without input would feed stale samples to the linked detector.
    const auto numChannels = std::min (static_cast<int> (block.getNumChannels()), preparedChannels);
    const auto numSamples = static_cast<int> (block.getNumSamples());
    auto minGain = 1.0f;

    if (numChannels > 0)
    {
        const auto whole = block.getSubsetChannelBlock (0, static_cast<size_t> (numChannels));

        // A block longer than the prepared size is taken in prepared-size pieces, which gives the
        // same output, rather than overrunning the oversampler's buffers.
        for (int start = 0; start < numSamples; start += preparedBlockSize)
        {
            const auto length = std::min (preparedBlockSize, numSamples - start);
            auto piece = whole.getSubBlock (static_cast<size_t> (start), static_cast<size_t> (length));
            minGain = std::min (minGain, processPiece (piece, makeup, drive));
        }
    }

    gainReductionDb = 20.0f * LevelMaths::log10 (std::max (minGain, 1.0e-6f));
}

float SingleKnobCompressor::processPiece (juce::dsp::AudioBlock<float>& piece, float makeup, float drive) noexcept
{
    auto up = oversampler.processSamplesUp (piece);

    auto* a = up.getChannelPointer (0);
    auto* b = piece.getNumChannels() > 1 ? up.getChannelPointer (1) : nullptr;
    const auto n = std::min (up.getNumSamples(), frameGains.size());
    auto* gains = frameGains.data();
    auto minGain = 1.0f;

    // The gain's recursion runs frame by frame; applying it and the soft clip is then a plain
    // loop over each channel, which vectorises.
    for (size_t i = 0; i < n; ++i)
    {
        const auto peak = b != nullptr ? std::max (std::abs (b[i]), std::abs (a[i])) : std::abs (a[i]);
        const auto target = 1.0 / (std::max (static_cast<double> (peak * drive), 0.0) * detectorScale + 1.0);
        gains[i] = updateGain (target);
        minGain = std::min (gains[i], minGain);
    }

    for (auto* samples : { a, b })
        if (samples != nullptr)
            applyGain (samples, gains, n, makeup);

    oversampler.processSamplesDown (piece);
    return minGain;
}

float SingleKnobCompressor::updateGain (double target) noexcept
{
    if (gain > target)
    {
        releaseCountdown = 0;
        gain = gain + (target - gain) * attackCoef;
    }
    else if (gain >= releaseSnapGain)
    {
        gain = 1.0;
        return 1.0f;
    }
    else
    {
        // Deep reduction releases slowly (up to 4.56 s), light reduction fast (60 ms); the
        // expm1 behind that is paid only every 8 frames.
        const auto framesLeft = releaseCountdown;
        releaseCountdown = framesLeft - 1;

        if (framesLeft < 2)
        {
            releaseCountdown = framesPerReleaseUpdate;
            const auto releaseSeconds = fastestReleaseSeconds + releaseSecondsPerUnitReduction * (1.0 - gain);
            releaseCoef = onePoleCoefficient (releaseSeconds, oversampledRate);
        }

        gain = gain + (target - gain) * releaseCoef;
    }

    return juce::jlimit (minAppliedGain, 1.0f, static_cast<float> (gain));
}
