#include "PolyphaseOversampler.h"

namespace
{
/** The same zero threshold JUCE applies to its oversampling filter states after each block. */
void snapToZero (float& value) noexcept
{
    if (! (value < -1.0e-8f || value > 1.0e-8f))
        value = 0.0f;
}

/** One first-order allpass of a cascade, in the arithmetic order of JUCE's polyphase filters. */
inline float allpass (float input, float coefficient, float& state) noexcept
{
    const auto output = coefficient * input + state;
    state = input - coefficient * output;
    return output;
}
} // namespace

void PolyphaseOversampler::Cascade::design (float normalisedTransitionWidth, float stopbandDb)
{
    const auto structure =
        juce::dsp::FilterDesign<float>::designIIRLowpassHalfBandPolyphaseAllpassMethod (normalisedTransitionWidth,
                                                                                       stopbandDb);
    numCoefficients = 0;

    // The delayed path's first section is the one-sample delay itself; its allpasses follow.
    for (int i = 0; i < structure.directPath.size(); ++i)
        coefficients[(size_t) numCoefficients++] = structure.directPath.getObjectPointer (i)->coefficients[0];

    for (int i = 1; i < structure.delayedPath.size(); ++i)
        coefficients[(size_t) numCoefficients++] = structure.delayedPath.getObjectPointer (i)->coefficients[0];

    numDirect = numCoefficients - numCoefficients / 2;
}

void PolyphaseOversampler::Cascade::snapStatesToZero() noexcept
{
    for (auto& channel : state)
        for (int n = 0; n < numCoefficients; ++n)
            snapToZero (channel[static_cast<size_t> (n)]);
}

void PolyphaseOversampler::prepare (int numChannels, int numStages, int maxBlockSize)
{
    preparedChannels = juce::jlimit (1, maxChannels, numChannels);
    preparedBlockSize = juce::jmax (1, maxBlockSize);
    stages.resize ((size_t) juce::jlimit (1, 2, numStages));

    // The transition widths and stopband attenuations that JUCE uses at maximum quality.
    for (size_t n = 0; n < stages.size(); ++n)
    {
        const auto widthScale = n == 0 ? 0.5f : 1.0f;
        stages[n].up.design (0.10f * widthScale, -90.0f + 10.0f * static_cast<float> (n));
        stages[n].down.design (0.12f * widthScale, -75.0f + 10.0f * static_cast<float> (n));
        stages[n].buffer.setSize (preparedChannels, preparedBlockSize << (n + 1), false, false, true);
        stages[n].upsample[0] = upsampleFor<1> (stages[n].up);
        stages[n].upsample[1] = upsampleFor<2> (stages[n].up);
        stages[n].downsample[0] = downsampleFor<1> (stages[n].down);
        stages[n].downsample[1] = downsampleFor<2> (stages[n].down);
    }

    // The latency follows from the filters' phase; JUCE's own figure is the one hosts are told.
    latency = juce::dsp::Oversampling<float> ((size_t) preparedChannels, stages.size(),
                                              juce::dsp::Oversampling<float>::filterHalfBandPolyphaseIIR, true, false)
                  .getLatencyInSamples();

    reset();
}

void PolyphaseOversampler::reset() noexcept
{
    for (auto& stage : stages)
    {
        for (auto* cascade : { &stage.up, &stage.down })
            for (auto& channel : cascade->state)
                std::fill (std::begin (channel), std::end (channel), 0.0f);

        std::fill (std::begin (stage.delayDown), std::end (stage.delayDown), 0.0f);
        stage.buffer.clear();
    }
}

template <size_t NumChannels, int NumDirect, int NumDelayed>
void PolyphaseOversampler::upsample (Cascade& cascade, const float* const* input, float* const* output,
                                     int numSamples) noexcept
{
    constexpr auto numStages = static_cast<size_t> (NumDirect + NumDelayed);
    const auto& c = cascade.coefficients;
    float state[NumChannels][numStages];
    for (size_t ch = 0; ch < NumChannels; ++ch)
        std::copy (cascade.state[ch], cascade.state[ch] + numStages, state[ch]);

    for (int i = 0; i < numSamples; ++i)
    {
        for (size_t ch = 0; ch < NumChannels; ++ch)
        {
            auto direct = input[ch][i];
            for (size_t n = 0; n < NumDirect; ++n)
                direct = allpass (direct, c[n], state[ch][n]);

            auto delayed = input[ch][i];
            for (size_t n = NumDirect; n < numStages; ++n)
                delayed = allpass (delayed, c[n], state[ch][n]);

            output[ch][2 * i] = direct;
            output[ch][2 * i + 1] = delayed;
        }
    }

    for (size_t ch = 0; ch < NumChannels; ++ch)
        std::copy (state[ch], state[ch] + numStages, cascade.state[ch]);
}

template <size_t NumChannels, int NumDirect, int NumDelayed>
void PolyphaseOversampler::downsample (Stage& stage, const float* const* input, float* const* output,
                                       int numSamples) noexcept
{
    constexpr auto numStages = static_cast<size_t> (NumDirect + NumDelayed);
    auto& cascade = stage.down;
    const auto& c = cascade.coefficients;
    float state[NumChannels][numStages];
    float delay[NumChannels];
    for (size_t ch = 0; ch < NumChannels; ++ch)
    {
        std::copy (cascade.state[ch], cascade.state[ch] + numStages, state[ch]);
        delay[ch] = stage.delayDown[ch];
    }

    for (int i = 0; i < numSamples; ++i)
    {
        for (size_t ch = 0; ch < NumChannels; ++ch)
        {
            auto direct = input[ch][2 * i];
            for (size_t n = 0; n < NumDirect; ++n)
                direct = allpass (direct, c[n], state[ch][n]);

            auto delayed = input[ch][2 * i + 1];
            for (size_t n = NumDirect; n < numStages; ++n)
                delayed = allpass (delayed, c[n], state[ch][n]);

            output[ch][i] = (delay[ch] + direct) * 0.5f;
            delay[ch] = delayed;
        }
    }

    for (size_t ch = 0; ch < NumChannels; ++ch)
    {
        std::copy (state[ch], state[ch] + numStages, cascade.state[ch]);
        stage.delayDown[ch] = delay[ch];
    }
}

namespace
{
// The designs at maximum quality have two to four allpasses in each path; each shape below has
// loops compiled for it.
constexpr std::pair<int, int> cascadeShapes[] { { 2, 2 }, { 3, 2 }, { 2, 3 }, { 3, 3 }, { 4, 3 }, { 3, 4 }, { 4, 4 } };

template <typename Function, size_t N>
Function pickShape (const Function (&functions)[N], int numDirect, int numDelayed)
{
    for (size_t i = 0; i < N; ++i)
        if (cascadeShapes[i] == std::pair<int, int> { numDirect, numDelayed })
            return functions[i];

    jassertfalse;
    return nullptr;
}
} // namespace

template <size_t NumChannels>
PolyphaseOversampler::UpsampleFunction PolyphaseOversampler::upsampleFor (const Cascade& cascade)
{
    static constexpr UpsampleFunction functions[] {
        upsample<NumChannels, 2, 2>, upsample<NumChannels, 3, 2>, upsample<NumChannels, 2, 3>, upsample<NumChannels, 3, 3>,
        upsample<NumChannels, 4, 3>, upsample<NumChannels, 3, 4>, upsample<NumChannels, 4, 4>
    };
    return pickShape (functions, cascade.numDirect, cascade.numCoefficients - cascade.numDirect);
}

template <size_t NumChannels>
PolyphaseOversampler::DownsampleFunction PolyphaseOversampler::downsampleFor (const Cascade& cascade)
{
    static constexpr DownsampleFunction functions[] {
        downsample<NumChannels, 2, 2>, downsample<NumChannels, 3, 2>, downsample<NumChannels, 2, 3>,
        downsample<NumChannels, 3, 3>, downsample<NumChannels, 4, 3>, downsample<NumChannels, 3, 4>,
        downsample<NumChannels, 4, 4>
    };
    return pickShape (functions, cascade.numDirect, cascade.numCoefficients - cascade.numDirect);
}

juce::dsp::AudioBlock<float> PolyphaseOversampler::processSamplesUp (const juce::dsp::AudioBlock<const float>& input) noexcept
{
    channelsInUse = juce::jmin (static_cast<int> (input.getNumChannels()), preparedChannels);
    auto numSamples = juce::jmin (static_cast<int> (input.getNumSamples()), preparedBlockSize);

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
        numSamples *= 2;
    }

    return juce::dsp::AudioBlock<float> (stages.back().buffer.getArrayOfWritePointers(), (size_t) channelsInUse,
                                         (size_t) numSamples);
}

void PolyphaseOversampler::processSamplesDown (juce::dsp::AudioBlock<float>& output) noexcept
{
    const auto numChannels = juce::jmin (static_cast<int> (output.getNumChannels()), channelsInUse);
    const auto outputSamples = juce::jmin (static_cast<int> (output.getNumSamples()), preparedBlockSize);

    if (numChannels < 1)
        return;

    for (auto n = static_cast<int> (stages.size()) - 1; n >= 0; --n)
    {
        auto& stage = stages[(size_t) n];
        const auto stageOutputSamples = outputSamples << n;

        float* target[maxChannels] {};
        for (int ch = 0; ch < numChannels; ++ch)
            target[ch] = n > 0 ? stages[(size_t) n - 1].buffer.getWritePointer (ch) : output.getChannelPointer ((size_t) ch);

        stage.downsample[numChannels - 1](stage, stage.buffer.getArrayOfReadPointers(), target, stageOutputSamples);

        stage.down.snapStatesToZero();
    }
}
