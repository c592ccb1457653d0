/*
 * Oversamples by 2x or 4x using JUCE's half-band polyphase IIR design, reproducing the allpass
 * arithmetic of JUCE's filters, with loops compiled for each cascade shape. prepare designs an up
 * and a down cascade for each of one or two stages and gives each stage a buffer twice as long as
 * the stage before it. It also picks the loops for one and two channels, records the latency and
 * clears all state. processSamplesUp runs the stages in order, each doubling the sample count into
 * its own buffer, and returns a block over the last buffer. The caller processes that block in
 * place, then calls processSamplesDown, which runs the stages in reverse into the output block.
 * channelsInUse carries the channel count from the up call to the down call.
 */
#include "PolyphaseOversampler.h"

#include "FloatLanes.h"

namespace
{
/** The same zero threshold JUCE applies to its oversampling filter states after each block. */
void snapToZero (float& value) noexcept
{
    // Values within 1e-8 of zero become exactly zero; a NaN fails both comparisons and is zeroed
    // as well.
    if (! (value < -1.0e-8f || value > 1.0e-8f))
        value = 0.0f;
}

/** One first-order allpass of a cascade, in the arithmetic order of JUCE's polyphase filters. */
inline float allpass (float input, float coefficient, float& state) noexcept
{
    // For example, with coefficient 0.5 and state 0, an input of 1 gives 0.5 and leaves state
    // 0.75; a following 0 then gives 0.75 and leaves state -0.375.
    const auto output = coefficient * input + state;
    state = input - coefficient * output;
    return output;
}
} // namespace

void PolyphaseOversampler::Cascade::design (float normalisedTransitionWidth, float stopbandDb)
{
    const auto structure = juce::dsp::FilterDesign<float>::designIIRLowpassHalfBandPolyphaseAllpassMethod (
        normalisedTransitionWidth, stopbandDb);
    // coefficients holds every direct-path allpass first, then the delayed path's allpasses;
    // process code relies on numDirect to find the boundary.
    numCoefficients = 0;

    // The delayed path's first section is the one-sample delay itself; its allpasses follow.
    for (int i = 0; i < structure.directPath.size(); ++i)
        coefficients[(size_t) numCoefficients++] = structure.directPath.getObjectPointer (i)->coefficients[0];

    for (int i = 1; i < structure.delayedPath.size(); ++i)
        coefficients[(size_t) numCoefficients++] = structure.delayedPath.getObjectPointer (i)->coefficients[0];

    // numDirect is the larger half: 7 coefficients give 4 direct and 3 delayed, the shape { 4, 3
    // }, and 6 give { 3, 3 }.
    numDirect = numCoefficients - numCoefficients / 2;
}

void PolyphaseOversampler::Cascade::snapStatesToZero() noexcept
{
    for (auto& channel : state)
        for (int n = 0; n < numCoefficients; ++n)
            snapToZero (channel[static_cast<size_t> (n)]);
}

void PolyphaseOversampler::prepare (const juce::dsp::ProcessSpec& spec, const Settings& settings)
{
    const auto loops = settings.loops;
    // Channels are limited to 1..maxChannels and the block size to at least 1, so every buffer and
    // function index below stays valid.
    preparedChannels = juce::jlimit (1, maxChannels, static_cast<int> (spec.numChannels));
    preparedBlockSize = juce::jmax (1, static_cast<int> (spec.maximumBlockSize));
    // One stage gives 2x and two stages give 4x.
    stages.resize ((size_t) juce::jlimit (1, 2, settings.numStages));

    // The transition widths and stopband attenuations that JUCE uses at maximum quality.
    for (size_t n = 0; n < stages.size(); ++n)
    {
        // Stage 0 runs between the base rate and 2x, and its transition width is halved, to 0.05
        // up and 0.06 down; stage 1 uses 0.10 and 0.12. Stopbands go from -90 and -75 dB at stage
        // 0 to -80 and -65 dB at stage 1.
        const auto widthScale = n == 0 ? 0.5f : 1.0f;
        stages[n].up.design (0.10f * widthScale, -90.0f + 10.0f * static_cast<float> (n));
        stages[n].down.design (0.12f * widthScale, -75.0f + 10.0f * static_cast<float> (n));
        // Stage n holds block << (n + 1) samples: with a 512-sample block, stage 0 holds 1024 and
        // stage 1 holds 2048.
        stages[n].buffer.setSize (preparedChannels, preparedBlockSize << (n + 1), false, false, true);
        // Index 0 holds the one-channel loop and index 1 the two-channel loop, later chosen with
        // channelsInUse - 1.
        stages[n].upsample[0] = upsampleFor<1> (stages[n].up, loops);
        stages[n].upsample[1] = upsampleFor<2> (stages[n].up, loops);
        stages[n].downsample[0] = downsampleFor<1> (stages[n].down, loops);
        stages[n].downsample[1] = downsampleFor<2> (stages[n].down, loops);
    }

    latency = latencyInSamples (static_cast<int> (stages.size()));
    reset();
}

float PolyphaseOversampler::latencyInSamples (int numStages)
{
    // The latency follows from the filters' phase; JUCE's own figure is the one hosts are told.
    return juce::dsp::Oversampling<float> (1, static_cast<size_t> (numStages),
                                           juce::dsp::Oversampling<float>::filterHalfBandPolyphaseIIR, true, false)
        .getLatencyInSamples();
}

void PolyphaseOversampler::reset() noexcept
{
    for (auto& stage : stages)
    {
        for (auto* cascade : { &stage.up, &stage.down })
            for (auto& channel : cascade->state)
                std::fill (std::begin (channel), std::end (channel), 0.0f);

        // The down path's one-sample delays are cleared along with the cascade states, so a reset
        // stream starts from silence on both paths.
        std::fill (std::begin (stage.delayDown), std::end (stage.delayDown), 0.0f);
        stage.buffer.clear();
    }
}

namespace
{
/** The allpass cascades of one direction of a 2x stage for both paths of up to two channels,
    run side by side as four lanes { direct 0, direct 1, delayed 0, delayed 1 }, each lane in
    exactly the arithmetic of the scalar allpass. The positions that both paths have run on all
    four lanes; the longer path's extra allpasses run on its own two lanes. The states live here,
    in registers, for the length of a block. */
template <int NumDirect, int NumDelayed>
class LanedCascade
{
public:
    // For example, shape { 4, 3 } gives 3 shared positions on all four lanes and 1 extra allpass
    // on the direct lanes.
    static constexpr int numShared = NumDirect < NumDelayed ? NumDirect : NumDelayed;
    static constexpr int numExtra = (NumDirect > NumDelayed ? NumDirect : NumDelayed) - numShared;
    static constexpr bool directIsLonger = NumDirect > NumDelayed;

    template <size_t Capacity>
    LanedCascade (const float* coefficients, const float (&states)[2][Capacity]) noexcept
    {
        for (int k = 0; k < numShared; ++k)
        {
            const auto direct = static_cast<size_t> (k);
            // The delayed path's coefficients and states start at index NumDirect, right after the
            // direct path's.
            const auto delayed = static_cast<size_t> (NumDirect + k);
            coefficient[k] =
                FloatLanes { coefficients[direct], coefficients[direct], coefficients[delayed], coefficients[delayed] };
            state[k] = FloatLanes { states[0][direct], states[1][direct], states[0][delayed], states[1][delayed] };
        }

        for (int k = 0; k < numExtra; ++k)
        {
            const auto n = extraIndex (k);
            extraCoefficient[k] = coefficients[n];
            extraState[k][0] = states[0][n];
            extraState[k][1] = states[1][n];
        }
    }

    /** Writes back the states of the channels in use; an unused channel's lanes ran on silence
        and leave its stored states as they were. */
    template <size_t Capacity>
    void storeStates (float (&states)[2][Capacity], size_t numChannels) const noexcept
    {
        for (size_t ch = 0; ch < numChannels; ++ch)
        {
            for (int k = 0; k < numShared; ++k)
            {
                // Lanes 0 and 1 hold the direct path of channels 0 and 1; lanes 2 and 3 hold their
                // delayed path.
                states[ch][static_cast<size_t> (k)] = state[k][ch];
                states[ch][static_cast<size_t> (NumDirect + k)] = state[k][2 + ch];
            }

            for (int k = 0; k < numExtra; ++k)
                states[ch][extraIndex (k)] = extraState[k][ch];
        }
    }

    FloatLanes process (FloatLanes x) noexcept
    {
        for (int k = 0; k < numShared; ++k)
        {
            // This is the scalar allpass step on each lane, in the same order of operations, so
            // the results match the general loops bit for bit.
            const auto output = coefficient[k] * x + state[k];
            state[k] = x - coefficient[k] * output;
            x = output;
        }

        // The extra allpasses run only on the lanes of the longer path: lanes 0 and 1 when the
        // direct path is longer, otherwise lanes 2 and 3.
        constexpr int firstLane = directIsLonger ? 0 : 2;
        for (int k = 0; k < numExtra; ++k)
            for (int ch = 0; ch < 2; ++ch)
                x[firstLane + ch] = allpass (x[firstLane + ch], extraCoefficient[k], extraState[k][ch]);

        return x;
    }

private:
    static size_t extraIndex (int k) noexcept
    {
        // For shape { 3, 4 }: there are 3 shared positions, and the single extra allpass is at 3 +
        // 3 + 0 = 6, the delayed path's last coefficient.
        return static_cast<size_t> (directIsLonger ? numShared + k : NumDirect + numShared + k);
    }

    static constexpr auto sharedSlots = static_cast<size_t> (numShared);
    // At least one slot is kept, because C++ does not allow arrays of length zero when the paths
    // are equally long.
    static constexpr auto extraSlots = static_cast<size_t> (numExtra > 0 ? numExtra : 1);

    FloatLanes coefficient[sharedSlots];
    FloatLanes state[sharedSlots];
    float extraCoefficient[extraSlots] {};
    float extraState[extraSlots][2] {};
};

/** Channel 1's sample, or silence when there is one channel: its lanes then stay at rest. */
template <size_t NumChannels>
float secondChannel (const float* const* samples, int i) noexcept
{
    return NumChannels > 1 ? samples[NumChannels - 1][i] : 0.0f;
}
} // namespace

template <size_t NumChannels, int NumDirect, int NumDelayed>
void PolyphaseOversampler::upsample (Cascade& cascade, const float* const* input, float* const* output,
                                     int numSamples) noexcept
{
    LanedCascade<NumDirect, NumDelayed> lanes (cascade.coefficients.data(), cascade.state);

    for (int i = 0; i < numSamples; ++i)
    {
        const auto x0 = input[0][i];
        const auto x1 = secondChannel<NumChannels> (input, i);
        // Each input sample goes through both paths: the direct output becomes the even output
        // sample and the delayed output the odd one.
        const auto y = lanes.process (FloatLanes { x0, x1, x0, x1 });

        for (size_t ch = 0; ch < NumChannels; ++ch)
        {
            output[ch][2 * i] = y[ch];
            output[ch][2 * i + 1] = y[2 + ch];
        }
    }

    lanes.storeStates (cascade.state, NumChannels);
}

template <size_t NumChannels, int NumDirect, int NumDelayed>
void PolyphaseOversampler::downsample (Stage& stage, const float* const* input, float* const* output,
                                       int numSamples) noexcept
{
    LanedCascade<NumDirect, NumDelayed> lanes (stage.down.coefficients.data(), stage.down.state);
    float delay[2] { stage.delayDown[0], stage.delayDown[1] };

    for (int i = 0; i < numSamples; ++i)
    {
        // Even input samples go through the direct path and odd ones through the delayed path.
        const auto y =
            lanes.process (FloatLanes { input[0][2 * i], secondChannel<NumChannels> (input, 2 * i), input[0][2 * i + 1],
                                        secondChannel<NumChannels> (input, 2 * i + 1) });

        for (size_t ch = 0; ch < NumChannels; ++ch)
        {
            // Each output averages this frame's direct result with the delayed path's result from
            // the frame before; delayDown carries that value across blocks.
            output[ch][i] = (delay[ch] + y[ch]) * 0.5f;
            delay[ch] = y[2 + ch];
        }
    }

    lanes.storeStates (stage.down.state, NumChannels);
    for (size_t ch = 0; ch < NumChannels; ++ch)
        stage.delayDown[ch] = delay[ch];
}

template <size_t NumChannels>
void PolyphaseOversampler::upsampleAnyShape (Cascade& cascade, const float* const* input, float* const* output,
                                             int numSamples) noexcept
{
    const auto* coefficients = cascade.coefficients.data();

    // The general loops run each channel in turn, one allpass at a time, in the same order as the
    // laned loops.
    for (size_t ch = 0; ch < NumChannels; ++ch)
    {
        auto* state = cascade.state[ch];
        for (int i = 0; i < numSamples; ++i)
        {
            auto direct = input[ch][i], delayed = input[ch][i];
            for (int k = 0; k < cascade.numDirect; ++k)
                direct = allpass (direct, coefficients[k], state[k]);
            for (int k = cascade.numDirect; k < cascade.numCoefficients; ++k)
                delayed = allpass (delayed, coefficients[k], state[k]);
            output[ch][2 * i] = direct;
            output[ch][2 * i + 1] = delayed;
        }
    }
}

template <size_t NumChannels>
void PolyphaseOversampler::downsampleAnyShape (Stage& stage, const float* const* input, float* const* output,
                                               int numSamples) noexcept
{
    const auto& cascade = stage.down;
    const auto* coefficients = cascade.coefficients.data();

    for (size_t ch = 0; ch < NumChannels; ++ch)
    {
        auto* state = stage.down.state[ch];
        auto delay = stage.delayDown[ch];
        for (int i = 0; i < numSamples; ++i)
        {
            auto direct = input[ch][2 * i], delayed = input[ch][2 * i + 1];
            for (int k = 0; k < cascade.numDirect; ++k)
                direct = allpass (direct, coefficients[k], state[k]);
            for (int k = cascade.numDirect; k < cascade.numCoefficients; ++k)
                delayed = allpass (delayed, coefficients[k], state[k]);
            output[ch][i] = (delay + direct) * 0.5f;
            delay = delayed;
        }
        stage.delayDown[ch] = delay;
    }
}

namespace
{
// The designs at maximum quality have two to four allpasses in each path; each shape below has
// loops compiled for it. Any other shape (another JUCE's designs, say) runs the general loops.
constexpr std::pair<int, int> cascadeShapes[] { { 2, 2 }, { 3, 2 }, { 2, 3 }, { 3, 3 }, { 4, 3 }, { 3, 4 }, { 4, 4 } };

/** The loops compiled for the cascade's shape, or the general ones when they are asked for or when
    no compiled loops fit. */
template <typename Function, size_t N, typename Cascade, typename Loops>
Function pickLoops (const Function (&compiled)[N], Function general, const Cascade& cascade, Loops loops)
{
    const std::pair<int, int> shape { cascade.numDirect, cascade.numCoefficients - cascade.numDirect };
    // Loops::general skips the search, so the general loops can be forced for any shape.
    for (size_t i = 0; i < N && loops != Loops::general; ++i)
        if (cascadeShapes[i] == shape)
            return compiled[i];
    return general;
}
} // namespace

template <size_t NumChannels>
PolyphaseOversampler::UpsampleFunction PolyphaseOversampler::upsampleFor (const Cascade& cascade, Loops loops)
{
    // The order of this table must match cascadeShapes, because pickLoops returns the entry at the
    // index where the shape matched.
    static constexpr UpsampleFunction functions[] { upsample<NumChannels, 2, 2>, upsample<NumChannels, 3, 2>,
                                                    upsample<NumChannels, 2, 3>, upsample<NumChannels, 3, 3>,
                                                    upsample<NumChannels, 4, 3>, upsample<NumChannels, 3, 4>,
                                                    upsample<NumChannels, 4, 4> };
    return pickLoops (functions, upsampleAnyShape<NumChannels>, cascade, loops);
}

template <size_t NumChannels>
PolyphaseOversampler::DownsampleFunction PolyphaseOversampler::downsampleFor (const Cascade& cascade, Loops loops)
{
    static constexpr DownsampleFunction functions[] { downsample<NumChannels, 2, 2>, downsample<NumChannels, 3, 2>,
                                                      downsample<NumChannels, 2, 3>, downsample<NumChannels, 3, 3>,
                                                      downsample<NumChannels, 4, 3>, downsample<NumChannels, 3, 4>,
                                                      downsample<NumChannels, 4, 4> };
    return pickLoops (functions, downsampleAnyShape<NumChannels>, cascade, loops);
}

juce::dsp::AudioBlock<float>
    PolyphaseOversampler::processSamplesUp (const juce::dsp::AudioBlock<const float>& input) noexcept
{
    // channelsInUse is kept for processSamplesDown; input samples beyond the prepared block size
    // are not processed.
    channelsInUse = juce::jmin (static_cast<int> (input.getNumChannels()), preparedChannels);
    auto numSamples = juce::jmin (static_cast<int> (input.getNumSamples()), preparedBlockSize);

    // Returns an empty block when there are no channels or no stages.
    if (channelsInUse < 1 || stages.empty())
        return {};

    const float* source[maxChannels] {};
    for (int ch = 0; ch < channelsInUse; ++ch)
        source[ch] = input.getChannelPointer ((size_t) ch);

    for (auto& stage : stages)
    {
        auto* const* target = stage.buffer.getArrayOfWritePointers();

        stage.upsample[channelsInUse - 1](stage.up, source, target, numSamples);

        stage.up.snapStatesToZero();

        for (int ch = 0; ch < channelsInUse; ++ch)
            source[ch] = target[ch];
        // For example, 256 input samples: stage 0 writes 512 into its buffer, stage 1 writes 1024,
        // and the block returned covers 1024.
        numSamples *= 2;
    }

    return juce::dsp::AudioBlock<float> (stages.back().buffer.getArrayOfWritePointers(), (size_t) channelsInUse,
                                         (size_t) numSamples);
}

void PolyphaseOversampler::processSamplesDown (juce::dsp::AudioBlock<float>& output) noexcept
{
    // The channel count can only shrink from the last up call, since the stage buffers hold only
    // those channels.
    const auto numChannels = juce::jmin (static_cast<int> (output.getNumChannels()), channelsInUse);
    const auto outputSamples = juce::jmin (static_cast<int> (output.getNumSamples()), preparedBlockSize);

    if (numChannels < 1)
        return;

    for (auto n = static_cast<int> (stages.size()) - 1; n >= 0; --n)
    {
        auto& stage = stages[(size_t) n];
        // Stage n reads twice its output count from its own buffer: with 256 output samples, stage
        // 1 reads 1024 and writes 512 into stage 0's buffer, and stage 0 reads those 512 and
        // writes 256 to the output.
        const auto stageOutputSamples = outputSamples << n;

        float* target[maxChannels] {};
        for (int ch = 0; ch < numChannels; ++ch)
            target[ch] =
                n > 0 ? stages[(size_t) n - 1].buffer.getWritePointer (ch) : output.getChannelPointer ((size_t) ch);

        stage.downsample[numChannels - 1](stage, stage.buffer.getArrayOfReadPointers(), target, stageOutputSamples);

        // The down states are snapped after every block, as the up states are after
        // processSamplesUp.
        stage.down.snapStatesToZero();
    }
}
