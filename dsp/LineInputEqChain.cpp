#include "LineInputEqChain.h"

#include "EqBandStage.h"
#include "StagePipeline.h"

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
    }

    presence.prepare (
        spec, { band4Hz, band4Q, band4Hz, band4Q, dynamicAttackSeconds, dynamicReleaseSeconds, dynamicRmsSeconds });

    outputGain = DecibelGain::ofLevel (outputGainDb);
}

void LineInputEqChain::reset() noexcept
{
    hpf.reset();
    lpf.reset();

    for (auto& band : bands)
        for (auto& channelBand : band)
            channelBand.reset();

    presence.reset();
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
    SvfEqBand::Pair band0 (bands[0]), band1 (bands[1]), band2 (bands[2]), band3 (bands[3]);
    DynamicBell::Running presenceBand (presence);
    const FixedDepth presenceDepth { band4BaseGainDb, band4MaxCutDb };
    auto nextFilter1 = takesFilters ? *thenFirst : FixedSlopeFilter {};
    auto nextFilter2 = takesFilters ? *thenSecond : FixedSlopeFilter {};

    const auto filter = [] (FixedSlopeFilter& f) { return [&f] (FloatLanes x, int) { return f.processFrame (x); }; };

    auto voicing = std::tuple_cat (std::tuple { filter (highPass), filter (lowPass),
                                                EqBandStage<FixedGain> { band0, band0Enabled, { band0GainDb } },
                                                EqBandStage<FixedGain> { band1, true, { band1GainDb } },
                                                EqBandStage<FixedGain> { band2, true, { band2GainDb } },
                                                EqBandStage<FixedGain> { band3, band3Enabled, { band3GainDb } } },
                                   presenceBand.stages (presenceDepth, numChannels),
                                   std::tuple { [gain = outputGain] (FloatLanes x, int) { return x * gain; } });

    const auto load = [channels, numChannels] (int frame) { return loadFrame (channels, numChannels, frame); };
    const auto store = [channels, numChannels] (FloatLanes out, int frame)
    { storeFrame (out, channels, numChannels, frame); };

    if constexpr (takesFilters)
        StagePipeline::run (numSamples, load, store,
                            std::tuple_cat (voicing, std::tuple { filter (nextFilter1), filter (nextFilter2) }));
    else
        StagePipeline::run (numSamples, load, store, voicing);

    hpf = highPass;
    lpf = lowPass;
    band0.store (bands[0], numChannels);
    band1.store (bands[1], numChannels);
    band2.store (bands[2], numChannels);
    band3.store (bands[3], numChannels);
    presenceBand.store (presence, numChannels);

    if constexpr (takesFilters)
    {
        *thenFirst = nextFilter1;
        *thenSecond = nextFilter2;
    }
}

// Flattened, so that every stage and filter step is inlined into the loop and the states stay in
// registers.
[[gnu::flatten]] void LineInputEqChain::processBlock (float* const* channels, int numChannels, int numSamples) noexcept
{
    processFrames<false> (channels, numChannels, numSamples, nullptr, nullptr);
}

[[gnu::flatten]] void LineInputEqChain::processBlockThen (FixedSlopeFilter& first, FixedSlopeFilter& second,
                                                          float* const* channels, int numChannels,
                                                          int numSamples) noexcept
{
    processFrames<true> (channels, numChannels, numSamples, &first, &second);
}
