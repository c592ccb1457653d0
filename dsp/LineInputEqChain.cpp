/*
 * Builds and runs the fixed voicing of one LINE input. prepare copies the voicing, sets up the
 * slope filters, one band per channel for each enabled static band, the presence band and the
 * output gain; reset clears running state only. Both public process calls go through
 * processFrames. It copies every state into locals, builds a tuple of per-frame stages, lets
 * StagePipeline run it over the block and then writes the states back. processBlockThen adds the
 * caller's two filters as trailing stages.
 */
#include "LineInputEqChain.h"

#include "EqBandStage.h"
#include "StagePipeline.h"

#include <algorithm>
#include <cmath>

void LineInputEqChain::prepare (const juce::dsp::ProcessSpec& spec, const LineVoicing& newVoicing)
{
    voicing = newVoicing;
    hpf.prepare (spec, { FixedSlopeFilter::Kind::HighPass, voicing.highPass.cutoffHz, voicing.highPass.order });
    lpf.prepare (spec, { FixedSlopeFilter::Kind::LowPass, voicing.lowPass.cutoffHz, voicing.lowPass.order });

    for (int index = 0; index < numStaticBands; ++index)
    {
        const auto& band = staticBand (index);
        // Index 0 is the low shelf and indices 1 to 3 are the bells, matching staticBand.
        const auto type = index == 0 ? SvfEqBand::Type::LowShelf : SvfEqBand::Type::Bell;

        // A disabled band is left unprepared (line1's third bell, line2's low shelf); its stage in
        // processFrames receives the same enabled flag.
        if (band.enabled)
            for (auto& channelBand : bands[index])
                channelBand.prepare (spec, { band.frequencyHz, band.q, type });
    }

    // The side chain listens through a band-pass at the bell's own frequency and width.
    const auto& bell = voicing.presence;
    presence.prepare (spec, { bell.frequencyHz, bell.q, bell.frequencyHz, bell.q, bell.attackSeconds,
                              bell.releaseSeconds, bell.rmsSeconds });

    // The trim becomes a linear factor, applied as the last stage of the voicing and before any
    // trailing filters.
    outputGain = DecibelGain::ofLevel (voicing.outputTrimDb);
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
    // An empty block returns before any state is copied, so every state stays exactly as it was.
    if (numChannels < 1 || numSamples < 1)
        return;

    // Channels beyond the second are left untouched, since bands holds only maxChannels states per
    // band.
    numChannels = std::min (numChannels, maxChannels);

    // Local copies of the filters for the length of the block, both channels in the lanes of one
    // register: the compiler can keep their states in registers, since the stores into the buffer
    // cannot touch them.
    auto highPass = hpf;
    auto lowPass = lpf;
    SvfEqBand::Pair band0 (bands[0]), band1 (bands[1]), band2 (bands[2]), band3 (bands[3]);
    DynamicBell::Running presenceBand (presence);
    const FixedDepth presenceDepth { voicing.presence.baseGainDb, voicing.presence.maxCutDb };
    // Without takesFilters these default filters are never run, so the null pointers from
    // processBlock are never dereferenced.
    auto nextFilter1 = takesFilters ? *thenFirst : FixedSlopeFilter {};
    auto nextFilter2 = takesFilters ? *thenSecond : FixedSlopeFilter {};

    // This adapts processFrame to the stage signature, which also passes a frame index that the
    // filters ignore.
    const auto filter = [] (FixedSlopeFilter& f) { return [&f] (FloatLanes x, int) { return f.processFrame (x); }; };

    // The stages, from input to output: HPF, LPF, the shelf and three bells, the presence band's
    // side-chain stages for this channel count, then the output gain.
    auto stages = std::tuple_cat (
        std::tuple { filter (highPass), filter (lowPass),
                     EqBandStage<FixedGain> { band0, staticBand (0).enabled, { staticBand (0).gainDb } },
                     EqBandStage<FixedGain> { band1, staticBand (1).enabled, { staticBand (1).gainDb } },
                     EqBandStage<FixedGain> { band2, staticBand (2).enabled, { staticBand (2).gainDb } },
                     EqBandStage<FixedGain> { band3, staticBand (3).enabled, { staticBand (3).gainDb } } },
        presenceBand.stages (presenceDepth, numChannels),
        std::tuple { [gain = outputGain] (FloatLanes x, int) { return x * gain; } });

    const auto load = [channels, numChannels] (int frame) { return loadFrame (channels, numChannels, frame); };
    const auto store = [channels, numChannels] (FloatLanes out, int frame)
    { storeFrame (out, channels, numChannels, frame); };

    if constexpr (takesFilters)
        StagePipeline::run (numSamples, load, store,
                            std::tuple_cat (stages, std::tuple { filter (nextFilter1), filter (nextFilter2) }));
    else
        StagePipeline::run (numSamples, load, store, stages);

    // Writing the states back is what lets the next block continue the same filters; only the
    // first numChannels band states are stored.
    hpf = highPass;
    lpf = lowPass;
    band0.store (bands[0], numChannels);
    band1.store (bands[1], numChannels);
    band2.store (bands[2], numChannels);
    band3.store (bands[3], numChannels);
    presenceBand.store (presence, numChannels);

    // The trailing filters' states go back to the caller's bank entries, so InputStage's banks
    // stay continuous whichever path ran them.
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
