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

template <size_t NumChannels>
void PolyphaseOversampler::upsample (Cascade& cascade, const float* const* input, float* const* output,
                                     int numSamples) noexcept
{
    const auto* c = cascade.coefficients.data();
    const auto numDirect = cascade.numDirect;
    const auto numStages = cascade.numCoefficients;
    float state[NumChannels][maxCoefficients];
    for (size_t ch = 0; ch < NumChannels; ++ch)
        std::copy (cascade.state[ch], cascade.state[ch] + numStages, state[ch]);

    for (int i = 0; i < numSamples; ++i)
    {
        for (size_t ch = 0; ch < NumChannels; ++ch)
        {
            auto direct = input[ch][i];
            for (int n = 0; n < numDirect; ++n)
                direct = allpass (direct, c[n], state[ch][n]);

            auto delayed = input[ch][i];
            for (int n = numDirect; n < numStages; ++n)
                delayed = allpass (delayed, c[n], state[ch][n]);

            output[ch][2 * i] = direct;
            output[ch][2 * i + 1] = delayed;
        }
    }

    for (size_t ch = 0; ch < NumChannels; ++ch)
        std::copy (state[ch], state[ch] + numStages, cascade.state[ch]);
}

template <size_t NumChannels>
void PolyphaseOversampler::downsample (Stage& stage, const float* const* input, float* const* output,
                                       int numSamples) noexcept
{
    auto& cascade = stage.down;
    const auto* c = cascade.coefficients.data();
    const auto numDirect = cascade.numDirect;
    const auto numStages = cascade.numCoefficients;
    float state[NumChannels][maxCoefficients];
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
            for (int n = 0; n < numDirect; ++n)
                direct = allpass (direct, c[n], state[ch][n]);

            auto delayed = input[ch][2 * i + 1];
            for (int n = numDirect; n < numStages; ++n)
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

juce::dsp::AudioBlock<float> PolyphaseOversampler::processSamplesUp (const juce::dsp::AudioBlock<const float>& input) noexcept
{
    channelsInUse = juce::jmin (static_cast<int> (input.getNumChannels()), preparedChannels);
    auto numSamples = juce::jmin (static_cast<int> (input.getNumSamples()), preparedBlockSize);

    const float* source[maxChannels] {};
    for (int ch = 0; ch < channelsInUse; ++ch)
        source[ch] = input.getChannelPointer ((size_t) ch);

    for (auto& stage : stages)
    {
        auto* const* target = stage.buffer.getArrayOfWritePointers();

        if (channelsInUse == 2)
            upsample<2> (stage.up, source, target, numSamples);
        else if (channelsInUse == 1)
            upsample<1> (stage.up, source, target, numSamples);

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

    for (auto n = static_cast<int> (stages.size()) - 1; n >= 0; --n)
    {
        auto& stage = stages[(size_t) n];
        const auto stageOutputSamples = outputSamples << n;

        float* target[maxChannels] {};
        for (int ch = 0; ch < numChannels; ++ch)
            target[ch] = n > 0 ? stages[(size_t) n - 1].buffer.getWritePointer (ch) : output.getChannelPointer ((size_t) ch);

        if (numChannels == 2)
            downsample<2> (stage, stage.buffer.getArrayOfReadPointers(), target, stageOutputSamples);
        else if (numChannels == 1)
            downsample<1> (stage, stage.buffer.getArrayOfReadPointers(), target, stageOutputSamples);

        stage.down.snapStatesToZero();
    }
}
