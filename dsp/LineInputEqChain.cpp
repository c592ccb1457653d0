#include "LineInputEqChain.h"

#include "SkewedStages.h"
#include "WideLoops.h"

#include <algorithm>
#include <cmath>

void LineInputEqChain::prepare (const juce::dsp::ProcessSpec& spec)
{
    hpf.prepare (spec, { FixedSlopeFilter::Kind::HighPass, hpfHz, hpfOrder });
    lpf.prepare (spec, { FixedSlopeFilter::Kind::LowPass, lpfHz, lpfOrder });

    for (int ch = 0; ch < maxChannels; ++ch)
    {
        if (band0Enabled)
            bands[0][ch].prepare (spec, { band0Hz, band0Q, SvfEqBand::Type::LowShelf });

        bands[1][ch].prepare (spec, { band1Hz, band1Q, SvfEqBand::Type::Bell });
        bands[2][ch].prepare (spec, { band2Hz, band2Q, SvfEqBand::Type::Bell });

        if (band3Enabled)
            bands[3][ch].prepare (spec, { band3Hz, band3Q, SvfEqBand::Type::Bell });

        bands[4][ch].prepare (spec, { band4Hz, band4Q, SvfEqBand::Type::Bell });

        sidechainFilters[ch].prepare (spec, { band4Hz, band4Q });
    }

    outputGain = DecibelGain::ofLevel (outputGainDb);

    dynamicBand.prepare (spec, { dynamicAttackSeconds, dynamicReleaseSeconds, dynamicRmsSeconds });
}

void LineInputEqChain::reset() noexcept
{
    hpf.reset();
    lpf.reset();

    for (auto& band : bands)
        for (auto& channelBand : band)
            channelBand.reset();

    for (auto& sidechain : sidechainFilters)
        sidechain.reset();

    dynamicBand.reset();
}

template <bool takesFilters>
[[gnu::always_inline]] inline void LineInputEqChain::processFrames (float* const* channels, int numChannels,
                                                                    int numSamples, FixedSlopeFilter* thenFirst,
                                                                    FixedSlopeFilter* thenSecond) noexcept
{
    if (numChannels < 1 || numSamples < 1)
        return;

    numChannels = std::min (numChannels, maxChannels);

    // Local copies of the filters for the length of the block, both channels in the lanes of one
    // register: the compiler can keep their states in registers, since the stores into the buffer
    // cannot touch them.
    auto highPass = hpf;
    auto lowPass = lpf;
    auto dynamics = dynamicBand;
    SvfEqBand::Pair band0 (bands[0]), band1 (bands[1]), band2 (bands[2]), band3 (bands[3]), band4 (bands[4]);
    TptBandPass::Pair sidechain (sidechainFilters);
    auto nextFilter1 = takesFilters ? *thenFirst : FixedSlopeFilter {};
    auto nextFilter2 = takesFilters ? *thenSecond : FixedSlopeFilter {};

    const auto channelCount = static_cast<float> (numChannels);

    // What each stage handed to the next, one step ago (see runSkewedStages).
    FloatLanes afterHighPass {}, afterLowPass {}, afterBand0 {}, afterBand1 {}, afterBand2 {}, afterBand3 {};
    // The presence band's side chain and gain take six stages; its audio waits beside them.
    FloatLanes waiting[6] {};
    float sidechainInput = 0.0f, detector = 0.0f, envelope = 0.0f, cutTarget = 0.0f, band4GainDb = 0.0f;
    FloatLanes voiced {}, afterNextFilter1 {};

    runSkewedStages<takesFilters ? 15 : 13> (
        numSamples, [&](int t, auto has) __attribute__ ((always_inline)) {
            if constexpr (takesFilters)
            {
                if (has (14))
                    storeFrame (nextFilter2.processFrame (afterNextFilter1), channels, numChannels, t - 14);

                if (has (13))
                    afterNextFilter1 = nextFilter1.processFrame (voiced);
            }

            if (has (12))
            {
                const auto out = band4.processAtGain (waiting[5]) * outputGain;

                if constexpr (takesFilters)
                    voiced = out;
                else
                    storeFrame (out, channels, numChannels, t - 12);
            }

            if (has (11))
            {
                band4.takeGain (band4GainDb);
                waiting[5] = waiting[4];
            }

            if (has (10))
            {
                band4GainDb = dynamics.glideTowards (cutTarget) + band4BaseGainDb;
                waiting[4] = waiting[3];
            }

            if (has (9))
            {
                cutTarget = dynamics.cutFor (envelope, band4MaxCutDb);
                waiting[3] = waiting[2];
            }

            if (has (8))
            {
                envelope = dynamics.follow (detector);
                waiting[2] = waiting[1];
            }

            if (has (7))
            {
                detector = dynamics.detect (sidechainInput);
                waiting[1] = waiting[0];
            }

            if (has (6))
            {
                const auto detected = sidechain.process (afterBand3);
                auto sidechainSum = detected[0];
                if (numChannels > 1)
                    sidechainSum += detected[1];

                sidechainInput = sidechainSum / channelCount;
                waiting[0] = afterBand3;
            }

            if (has (5))
                afterBand3 = band3Enabled ? band3.process (afterBand2, band3GainDb) : afterBand2;

            if (has (4))
                afterBand2 = band2.process (afterBand1, band2GainDb);

            if (has (3))
                afterBand1 = band1.process (afterBand0, band1GainDb);

            if (has (2))
                afterBand0 = band0Enabled ? band0.process (afterLowPass, band0GainDb) : afterLowPass;

            if (has (1))
                afterLowPass = lowPass.processFrame (afterHighPass);

            if (has (0))
                afterHighPass = highPass.processFrame (loadFrame (channels, numChannels, t));
        });

    hpf = highPass;
    lpf = lowPass;
    dynamicBand = dynamics;
    band0.store (bands[0], numChannels);
    band1.store (bands[1], numChannels);
    band2.store (bands[2], numChannels);
    band3.store (bands[3], numChannels);
    band4.store (bands[4], numChannels);
    sidechain.store (sidechainFilters, numChannels);

    if constexpr (takesFilters)
    {
        *thenFirst = nextFilter1;
        *thenSecond = nextFilter2;
    }
}

[[gnu::always_inline]] inline void LineInputEqChain::processFramesThen (float* const* channels, int numChannels,
                                                                        int numSamples, FixedSlopeFilter* thenFirst,
                                                                        FixedSlopeFilter* thenSecond) noexcept
{
    if (thenFirst != nullptr && thenSecond != nullptr)
        processFrames<true> (channels, numChannels, numSamples, thenFirst, thenSecond);
    else
        processFrames<false> (channels, numChannels, numSamples, nullptr, nullptr);
}

void LineInputEqChain::processBlockBaseline (float* const* channels, int numChannels, int numSamples,
                                             FixedSlopeFilter* thenFirst, FixedSlopeFilter* thenSecond) noexcept
{
    processFramesThen (channels, numChannels, numSamples, thenFirst, thenSecond);
}

AMBREL_WIDE_LOOP void LineInputEqChain::processBlockWide (float* const* channels, int numChannels, int numSamples,
                                                          FixedSlopeFilter* thenFirst,
                                                          FixedSlopeFilter* thenSecond) noexcept
{
    processFramesThen (channels, numChannels, numSamples, thenFirst, thenSecond);
}

AMBREL_AVX512_LOOP void LineInputEqChain::processBlockAvx512 (float* const* channels, int numChannels, int numSamples,
                                                              FixedSlopeFilter* thenFirst,
                                                              FixedSlopeFilter* thenSecond) noexcept
{
    processFramesThen (channels, numChannels, numSamples, thenFirst, thenSecond);
}

namespace
{
const auto chosenProcessBlock =
    WideLoops::choose (&LineInputEqChain::processBlockBaseline, &LineInputEqChain::processBlockWide,
                       &LineInputEqChain::processBlockAvx512);
} // namespace

void LineInputEqChain::processBlock (float* const* channels, int numChannels, int numSamples) noexcept
{
    (this->*chosenProcessBlock) (channels, numChannels, numSamples, nullptr, nullptr);
}

void LineInputEqChain::processBlockThen (FixedSlopeFilter& first, FixedSlopeFilter& second, float* const* channels,
                                         int numChannels, int numSamples) noexcept
{
    (this->*chosenProcessBlock) (channels, numChannels, numSamples, &first, &second);
}
