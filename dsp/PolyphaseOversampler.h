#pragma once

#include <juce_dsp/juce_dsp.h>

#include <array>
#include <vector>

/** 2x or 4x oversampling through half-band polyphase IIR filters, sample for sample the same as
    juce::dsp::Oversampling<float> with filterHalfBandPolyphaseIIR at maximum quality and no
    integer-latency compensation. The two paths of both channels run as four vector lanes with
    their filter states held in registers, so the four recursions cost about as much as one.
*/
class PolyphaseOversampler
{
public:
    static constexpr int maxChannels = 2;

    /** Which loops run the filters: those compiled for the filter shape where there are (the
        fastest), or the general ones that serve any shape. Both give the same results. */
    enum class Loops
    {
        compiled,
        general
    };

    struct Settings
    {
        /** One 2x stage per factor of two: 1 for 2x, 2 for 4x. */
        int numStages = 1;
        Loops loops = Loops::compiled;
    };

    /** For the given channels (at most two) and largest block. Allocates; call while audio is stopped. */
    void prepare (const juce::dsp::ProcessSpec& spec, const Settings& settings);

    /** Clears every filter state and buffer. */
    void reset() noexcept;

    /** The group delay at low frequencies, in samples at the base rate. */
    float getLatencyInSamples() const noexcept { return latency; }

    /** The same for that many stages before any preparation: the filters are drawn relative to
        the rate, so their delay in samples is the same at every rate. Allocates. */
    static float latencyInSamples (int numStages);

    /** Upsamples the first channels of the block (at most the prepared number) and returns the
        oversampled block, which the caller may change in place before processSamplesDown. */
    juce::dsp::AudioBlock<float> processSamplesUp (const juce::dsp::AudioBlock<const float>& input) noexcept;

    /** Filters the oversampled block back down into the output. */
    void processSamplesDown (juce::dsp::AudioBlock<float>& output) noexcept;

private:
    static constexpr size_t maxCoefficients = 16;
    static constexpr auto channelSlots = static_cast<size_t> (maxChannels);

    struct Cascade;
    using UpsampleFunction = void (*) (Cascade&, const float* const*, float* const*, int) noexcept;
    struct Stage;
    using DownsampleFunction = void (*) (Stage&, const float* const*, float* const*, int) noexcept;

    /** The allpass cascades of one direction of one 2x stage. */
    struct Cascade
    {
        std::array<float, maxCoefficients> coefficients {};
        int numCoefficients = 0;
        int numDirect = 0; // the direct path's stages come first, then the delayed path's
        float state[channelSlots][maxCoefficients] {};

        void design (float normalisedTransitionWidth, float stopbandDb);
        void snapStatesToZero() noexcept;
    };

    struct Stage
    {
        Cascade up, down;
        float delayDown[channelSlots] {};
        juce::AudioBuffer<float> buffer;

        // For one and two channels: loops compiled for this stage's numbers of allpasses, so that
        // every filter state stays in a register, or the general loops for a shape without them.
        UpsampleFunction upsample[channelSlots] {};
        DownsampleFunction downsample[channelSlots] {};
    };

    // The loops compiled for a cascade shape.
    template <size_t NumChannels, int NumDirect, int NumDelayed>
    static void upsample (Cascade& cascade, const float* const* input, float* const* output, int numSamples) noexcept;
    template <size_t NumChannels, int NumDirect, int NumDelayed>
    static void downsample (Stage& stage, const float* const* input, float* const* output, int numSamples) noexcept;

    template <size_t NumChannels>
    static void upsampleAnyShape (Cascade& cascade, const float* const* input, float* const* output,
                                  int numSamples) noexcept;

    template <size_t NumChannels>
    static void downsampleAnyShape (Stage& stage, const float* const* input, float* const* output,
                                    int numSamples) noexcept;

    template <size_t NumChannels>
    static UpsampleFunction upsampleFor (const Cascade& cascade, Loops loops);

    template <size_t NumChannels>
    static DownsampleFunction downsampleFor (const Cascade& cascade, Loops loops);

    std::vector<Stage> stages;
    int preparedChannels = 0;
    int preparedBlockSize = 0;
    int channelsInUse = 0;
    float latency = 0.0f;
};
