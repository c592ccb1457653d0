// Two equaliser bands in a row share one register in a stage pipeline, the second a frame behind
// the first. The pair must give exactly what the two bands give as separate stages: the same bits
// out, the same states carried into the next block, at every block length (the pipeline's edges
// are where a pair has a frame for one of its bands only), whether a band is on or off, a bell or a
// shelf, with gains that move, and with a NaN among the samples.

#include "../../dsp/EqBandStage.h"
#include "../../dsp/StagePipeline.h"
#include "TestSignals.h"

#include <juce_core/juce_core.h>

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <limits>
#include <vector>

namespace
{
constexpr double sampleRate = 48000.0;

/** A gain that moves by a step every frame from where the previous block left it. */
struct MovingGain
{
    float startDb, dbPerFrame;

    float at (int frame) const noexcept { return startDb + dbPerFrame * static_cast<float> (frame); }
};

struct Case
{
    const char* name;
    SvfEqBand::Type firstType, secondType;
    bool firstOn, secondOn;
    /** How fast each band's gain moves. */
    float firstDbPerFrame, secondDbPerFrame;
    int numChannels;
    /** Where the pair sits: alone, before another band, or after a stage that is not a band. */
    enum class Place
    {
        Alone,
        BeforeABand,
        AfterAnotherStage
    } place;
};

struct Chain
{
    SvfEqBand first[2], second[2], third[2];

    explicit Chain (const Case& c)
    {
        const auto spec = test_signals::spec (sampleRate, c.numChannels);
        for (auto& band : first)
            band.prepare (spec, { 180.0f, 0.9f, c.firstType });
        for (auto& band : second)
            band.prepare (spec, { 2500.0f, 1.7f, c.secondType });
        for (auto& band : third)
            band.prepare (spec, { 7000.0f, 0.7f, SvfEqBand::Type::Bell });
    }

    /** One block through the pipeline, paired or as separate stages. */
    void run (const Case& c, float* const* channels, int numFrames, int startFrame, bool paired)
    {
        SvfEqBand::Pair a (first), b (second), d (third);
        const auto gainAt = [&] (float startDb, float dbPerFrame) {
            return MovingGain { startDb + dbPerFrame * static_cast<float> (startFrame), dbPerFrame };
        };
        const EqBandStage<MovingGain> stageA { a, c.firstOn, gainAt (-6.0f, c.firstDbPerFrame) },
            stageB { b, c.secondOn, gainAt (4.0f, c.secondDbPerFrame) }, stageD { d, true, gainAt (2.0f, 0.01f) };
        const auto hide = [] (auto stage) { return [stage] (FloatLanes x, int frame) { return stage (x, frame); }; };
        const auto halve = [] (FloatLanes x, int) { return x * 0.5f; };

        const auto load = [&] (int frame) { return loadFrame (channels, c.numChannels, frame); };
        const auto store = [&] (FloatLanes out, int frame) { storeFrame (out, channels, c.numChannels, frame); };

        const auto runWith = [&] (auto x, auto y)
        {
            switch (c.place)
            {
                case Case::Place::Alone:
                    StagePipeline::run (numFrames, load, store, std::tuple { x, y });
                    break;
                case Case::Place::BeforeABand:
                    StagePipeline::run (numFrames, load, store, std::tuple { x, y, hide (stageD) });
                    break;
                case Case::Place::AfterAnotherStage:
                    StagePipeline::run (numFrames, load, store, std::tuple { halve, x, y });
                    break;
            }
        };

        if (paired)
            runWith (stageA, stageB);
        else
            runWith (hide (stageA), hide (stageB));

        a.store (first, c.numChannels);
        b.store (second, c.numChannels);
        d.store (third, c.numChannels);
    }
};

/** The programme through the chain in blocks of 0 to 11 frames and then longer ones. */
std::vector<std::vector<float>> render (const Case& c, bool paired)
{
    constexpr int numFrames = 1500;
    std::vector<std::vector<float>> channels (static_cast<size_t> (c.numChannels));
    juce::Random random (7);
    for (auto& channel : channels)
        for (int i = 0; i < numFrames; ++i)
            channel.push_back (random.nextFloat() * 2.0f - 1.0f);
    channels[0][1200] = std::numeric_limits<float>::quiet_NaN();

    Chain chain (c);
    int start = 0;
    for (int length = 0; start < numFrames; length = length < 11 ? length + 1 : 2 * length)
    {
        const auto n = std::min (length, numFrames - start);
        float* pointers[2] {};
        for (size_t ch = 0; ch < channels.size(); ++ch)
            pointers[ch] = channels[ch].data() + start;
        chain.run (c, pointers, n, start, paired);
        start += n;
    }
    return channels;
}

bool sameBits (const std::vector<float>& a, const std::vector<float>& b)
{
    return a.size() == b.size() && std::memcmp (a.data(), b.data(), a.size() * sizeof (float)) == 0;
}
} // namespace

TEST (EqBandPair, GivesTheSeparateBandsBitsAtEveryBlockLength)
{
    using Type = SvfEqBand::Type;
    using Place = Case::Place;
    const Case cases[] {
        { "two bells", Type::Bell, Type::Bell, true, true, 0.0f, 0.0f, 2, Place::Alone },
        { "shelf then bell, gains moving", Type::LowShelf, Type::Bell, true, true, 0.01f, 0.01f, 2, Place::Alone },
        { "bell then shelf, gains moving", Type::Bell, Type::LowShelf, true, true, -0.02f, 0.01f, 2,
          Place::BeforeABand },
        { "only the first gain moving", Type::Bell, Type::Bell, true, true, 0.01f, 0.0f, 2, Place::Alone },
        { "only the second gain moving", Type::Bell, Type::Bell, true, true, 0.0f, -0.01f, 2, Place::BeforeABand },
        { "first off", Type::Bell, Type::Bell, false, true, 0.01f, 0.01f, 2, Place::AfterAnotherStage },
        { "second off", Type::LowShelf, Type::Bell, true, false, 0.01f, 0.01f, 2, Place::BeforeABand },
        { "both off", Type::Bell, Type::Bell, false, false, 0.01f, 0.01f, 2, Place::Alone },
        { "mono, gains moving", Type::Bell, Type::Bell, true, true, 0.03f, 0.03f, 1, Place::AfterAnotherStage },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        const auto separate = render (c, false);
        const auto paired = render (c, true);
        for (size_t ch = 0; ch < separate.size(); ++ch)
            EXPECT_TRUE (sameBits (paired[ch], separate[ch])) << "channel " << ch;

        // A band that ran keeps the NaN in its states to the end: both ways must have carried it.
        if (c.firstOn || c.secondOn)
            EXPECT_TRUE (std::isnan (paired[0].back()));
    }
}

// A fixed gain is taken once, when its stage is made, rather than on every frame: the bands must
// still give each channel's own scalar band at that gain, alone and paired.
TEST (EqBandPair, FixedGainsGiveTheScalarBandsSamples)
{
    constexpr int numFrames = 700;
    const auto spec = test_signals::spec (sampleRate);
    SvfEqBand laned[2][2], scalar[2][2];
    const SvfEqBand::Settings designs[] { { 150.0f, 0.7071f, SvfEqBand::Type::LowShelf },
                                          { 350.0f, 1.0f, SvfEqBand::Type::Bell } };
    const float gainsDb[] { 3.0f, -7.0f };
    for (int b = 0; b < 2; ++b)
        for (int ch = 0; ch < 2; ++ch)
        {
            laned[b][ch].prepare (spec, designs[b]);
            scalar[b][ch].prepare (spec, designs[b]);
        }

    std::vector<float> left, right;
    juce::Random random (11);
    for (int i = 0; i < numFrames; ++i)
    {
        left.push_back (random.nextFloat() - 0.5f);
        right.push_back (0.3f * std::sin (0.02f * static_cast<float> (i)));
    }

    std::vector<float> expected[2] { left, right };
    for (int ch = 0; ch < 2; ++ch)
        for (auto& x : expected[ch])
            x = scalar[1][ch].processSample (scalar[0][ch].processSample (x, gainsDb[0]), gainsDb[1]);

    for (const auto paired : { true, false })
    {
        SCOPED_TRACE (paired ? "paired" : "alone");
        std::vector<float> channels[] { left, right };
        float* pointers[] { channels[0].data(), channels[1].data() };
        SvfEqBand::Pair first (laned[0]), second (laned[1]);
        const EqBandStage<FixedGain> a { first, true, { gainsDb[0] } }, b { second, true, { gainsDb[1] } };
        const auto load = [&] (int frame) { return loadFrame (pointers, 2, frame); };
        const auto store = [&] (FloatLanes out, int frame) { storeFrame (out, pointers, 2, frame); };
        if (paired)
            StagePipeline::run (numFrames, load, store, std::tuple { a, b });
        else
            StagePipeline::run (numFrames, load, store,
                                std::tuple { a, [&b] (FloatLanes x, int frame) { return b (x, frame); } });

        for (int ch = 0; ch < 2; ++ch)
            EXPECT_TRUE (sameBits (channels[ch], expected[ch])) << "channel " << ch;

        for (auto& band : laned)
            for (auto& channel : band)
                channel.reset();
    }
}
