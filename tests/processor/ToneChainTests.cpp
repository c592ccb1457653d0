/*
 * Checks the processor's tone stage against an independent model made of SvfEqBand bells and a
 * double-precision cookbook high shelf. Each control, rendered with the tone stage last, must
 * equal the same render without the control passed through the bands that control should add, in a
 * fixed order. Further tests cover a CUERPO step settling to exactly its gain, MADERA's boost
 * growing as its dynamic band's threshold catches up, a mono side chain, routing switches that
 * must not run the compressor twice, and a control that rests at 0 dB and must later restart from
 * cleared filter states.
 */
#include "../../dsp/SvfEqBand.h"
#include "ProcessorHarness.h"
#include "TestSignals.h"

#include <gtest/gtest.h>

using test_support::makePreparedProcessor;
using test_support::multichannel;
using test_support::render;
using test_support::setParameter;
using test_support::Settings;

namespace
{
constexpr double rate = 48000.0;
constexpr int blockSize = 256;

// Sums equal-amplitude sines. Partial k starts at 0.7·k radians, so the partials do not all peak
// together; the sum can never exceed the number of partials times the amplitude, e.g. 6 × 0.05 =
// 0.3.
std::vector<float> mixOfSines (int numSamples, const std::vector<double>& frequencies, float amplitude)
{
    std::vector<float> mix (static_cast<size_t> (numSamples), 0.0f);
    for (size_t k = 0; k < frequencies.size(); ++k)
    {
        const auto partial =
            test_signals::sine (frequencies[k], rate, numSamples, amplitude, 0.7 * static_cast<double> (k));
        for (size_t i = 0; i < mix.size(); ++i)
            mix[i] += partial[i];
    }
    return mix;
}

/** Renders with the tone stage placed last (compressor "Pre"), so a tone control's effect is
    the output of its bands applied to the output without it. */
juce::AudioBuffer<float> renderToneLast (const juce::AudioBuffer<float>& input, Settings settings, int numChannels = 2)
{
    // The settings are taken by value, so adding the routing here leaves the caller's list
    // unchanged.
    settings.push_back ({ "COMP_ROUTING", 0.0f });
    auto processor = makePreparedProcessor (rate, blockSize, numChannels, settings);
    return render (*processor, input, blockSize);
}

// One reference band: its centre and Q are fixed at setup, and its gain in dB is passed to every
// processSample call.
struct Bell
{
    float frequencyHz, q, gainDb;
};

/** The audio EQ cookbook high shelf, in double precision. */
struct ReferenceShelf
{
    // The coefficients are divided by a0, so the recursion runs with a0 = 1. z1 and z2 hold the
    // transposed direct form II state and start cleared.
    double b0, b1, b2, a1, a2, z1 = 0.0, z2 = 0.0;

    ReferenceShelf (double gainDb, double frequencyHz, double q)
    {
        // a is the square root of the shelf's linear gain, so the top of the band reaches a² of
        // gain; for +15 dB, a = 10^0.375 ≈ 2.37.
        const auto a = std::pow (10.0, gainDb / 40.0);
        const auto w = 2.0 * M_PI * frequencyHz / rate;
        const auto alpha = std::sin (w) / (2.0 * q);
        const auto c = std::cos (w);
        const auto a0 = (a + 1) - (a - 1) * c + 2 * std::sqrt (a) * alpha;
        b0 = a * ((a + 1) + (a - 1) * c + 2 * std::sqrt (a) * alpha) / a0;
        b1 = -2 * a * ((a - 1) + (a + 1) * c) / a0;
        b2 = a * ((a + 1) + (a - 1) * c - 2 * std::sqrt (a) * alpha) / a0;
        a1 = 2 * ((a - 1) - (a + 1) * c) / a0;
        a2 = ((a + 1) - (a - 1) * c - 2 * std::sqrt (a) * alpha) / a0;
    }

    // One sample of transposed direct form II. The arithmetic stays in double and is only narrowed
    // to float on output.
    float process (float x)
    {
        const auto y = b0 * x + z1;
        z1 = b1 * x - a1 * y + z2;
        z2 = b2 * x - a2 * y;
        return static_cast<float> (y);
    }
};

// Each channel builds its own bands and its own 9 kHz, Q 0.5 shelf, all with cleared state, so no
// state carries from one channel into the next. The bells run in the order they are listed.
juce::AudioBuffer<float> applyReference (const juce::AudioBuffer<float>& input, const std::vector<Bell>& bells,
                                         std::optional<float> shelfDb)
{
    auto output = input;
    for (int ch = 0; ch < output.getNumChannels(); ++ch)
    {
        std::vector<SvfEqBand> bands (bells.size());
        for (size_t b = 0; b < bells.size(); ++b)
            bands[b].setup (rate, bells[b].frequencyHz, bells[b].q, SvfEqBand::Type::Bell);
        std::optional<ReferenceShelf> shelf;
        if (shelfDb)
            shelf.emplace (*shelfDb, 9000.0, 0.5);

        auto* samples = output.getWritePointer (ch);
        for (int i = 0; i < output.getNumSamples(); ++i)
        {
            auto y = samples[i];
            for (size_t b = 0; b < bells.size(); ++b)
            {
                // The shelf sits between FOCO's bells and BRILLO's trim.
                if (shelf && bells[b].frequencyHz == 6600.0f)
                    y = shelf->process (y);
                y = bands[b].processSample (y, bells[b].gainDb);
            }
            // When no 6600 Hz bell is listed, as in BRILLO's cut case with no bells at all, the
            // shelf runs after every bell instead.
            if (shelf
                && std::none_of (bells.begin(), bells.end(), [] (const Bell& b) { return b.frequencyHz == 6600.0f; }))
                y = shelf->process (y);
            samples[i] = y;
        }
    }
    return output;
}

// Reads b at a's channel and sample indices, so b must be at least as large as a.
float largestDifference (const juce::AudioBuffer<float>& a, const juce::AudioBuffer<float>& b)
{
    float largest = 0.0f;
    for (int ch = 0; ch < a.getNumChannels(); ++ch)
        for (int i = 0; i < a.getNumSamples(); ++i)
            largest = std::max (largest, std::abs (a.getSample (ch, i) - b.getSample (ch, i)));
    return largest;
}
} // namespace

// Each case lists the bands its control should add. FOCO's boost adds an 8800 Hz cut of a quarter
// of the boost (+12 gives -3, +6 gives -1.5), and its cut adds no companion. BRILLO's boost adds a
// -3 dB bell at 6600 Hz ahead of the shelf, and its cut is the shelf alone.
TEST (ToneChain, ToneControlsApplyTheirBandsAndCompanionCuts)
{
    struct Case
    {
        const char* id;
        float value;
        std::vector<Bell> bells;
        std::optional<float> shelfDb;
    };

    const std::vector<Case> cases {
        { "CUERPO", -9.0f, { { 120.0f, 0.92f, -9.0f } }, {} },
        { "MADERA", -6.0f, { { 400.0f, 0.92f, -6.0f } }, {} },
        { "FOCO", 12.0f, { { 4000.0f, 1.41f, 12.0f }, { 8800.0f, 0.44f, -3.0f } }, {} },
        { "FOCO", 6.0f, { { 4000.0f, 1.41f, 6.0f }, { 8800.0f, 0.44f, -1.5f } }, {} },
        { "FOCO", -12.0f, { { 4000.0f, 1.41f, -12.0f } }, {} },
        { "BRILLO", 15.0f, { { 6600.0f, 0.92f, -3.0f } }, 15.0f },
        { "BRILLO", -10.0f, {}, -10.0f },
    };

    // Six partials from 90 Hz to 14 kHz put energy in every band that the cases touch.
    const auto input = multichannel (mixOfSines (9600, { 90.0, 400.0, 1000.0, 4000.0, 8800.0, 14000.0 }, 0.05f), 2);
    const auto without = renderToneLast (input, {});

    for (const auto& c : cases)
    {
        const auto with = renderToneLast (input, { { c.id, c.value } });
        const auto expected = applyReference (without, c.bells, c.shelfDb);
        // The first check requires a match with the model. The second requires that the control
        // changed the output by more than 1e-3, so a control that did nothing could not pass by
        // matching an empty case.
        EXPECT_LT (largestDifference (with, expected), 2.0e-5f) << c.id << " " << c.value;
        EXPECT_GT (largestDifference (with, without), 1.0e-3f) << c.id << " " << c.value;
    }
}

// 4096 is exactly block 16 at 256 samples, so the change lands on a block boundary. The second
// half, 24000 samples or 60 periods of 120 Hz, must sit within 0.01 dB of +6, which leaves no room
// for a gain that is still moving.
TEST (ToneChain, CuerpoMovedInOneStepSettlesToExactlySixDbAt120Hz)
{
    const auto input = multichannel (test_signals::sine (120.0, rate, 48000, 0.02f), 2);

    // Both renders use separate processors with the same routing, so the compressor behaves alike
    // in each, and only the CUERPO change differs.
    auto reference = makePreparedProcessor (rate, blockSize, 2, { { "COMP_ROUTING", 0.0f } });
    const auto flat = render (*reference, input, blockSize);

    auto processor = makePreparedProcessor (rate, blockSize, 2, { { "COMP_ROUTING", 0.0f } });
    const auto boosted = render (*processor, input, blockSize,
                                 [&] (int start)
                                 {
                                     if (start == 4096)
                                         setParameter (*processor, "CUERPO", 6.0f);
                                 });

    const auto* a = boosted.getReadPointer (0, 24000);
    const auto* b = flat.getReadPointer (0, 24000);
    const auto ratio =
        test_signals::amplitudeAt (a, 24000, 120.0, rate) / test_signals::amplitudeAt (b, 24000, 120.0, rate);
    EXPECT_NEAR (test_signals::toDb (ratio), 6.0, 0.01);
}

TEST (ToneChain, MaderaBoostIsHeldBackByItsDynamicBandUntilTheThresholdCatchesUp)
{
    constexpr int seconds = 30;
    const auto input = multichannel (test_signals::sine (400.0, rate, seconds * 48000, 0.1f), 2);
    const auto without = renderToneLast (input, {});
    const auto with = renderToneLast (input, { { "MADERA", 12.0f } });

    // The 400 Hz gain in dB over a 4800-sample window, measured against the render without MADERA
    // at the same start.
    const auto gainDbAt = [&] (const juce::AudioBuffer<float>& output, int start)
    {
        return test_signals::toDb (test_signals::amplitudeAt (output.getReadPointer (0, start), 4800, 400.0, rate)
                                   / test_signals::amplitudeAt (without.getReadPointer (0, start), 4800, 400.0, rate));
    };

    // The bell at 400 Hz with the trims, at a given bell gain, as the design's bands would give.
    const auto referenceDb = [&] (float bellDb)
    {
        // The 400 Hz bell together with the two -3.5 dB trims at 150 and 990 Hz. The gain is read
        // in the final second, after the reference's filters have settled.
        const auto reference = applyReference (
            without, { { 400.0f, 0.92f, bellDb }, { 150.0f, 0.92f, -3.5f }, { 990.0f, 0.92f, -3.5f } }, {});
        return gainDbAt (reference, 48000 * (seconds - 1));
    };

    // The window from 50 ms to 150 ms must still be within 1 dB of the flat bell, and the final
    // second must be within 0.1 dB of the full +12 dB bell.
    const auto early = gainDbAt (with, 2400);
    const auto late = gainDbAt (with, 48000 * (seconds - 1));
    EXPECT_NEAR (early, referenceDb (0.0f), 1.0);
    EXPECT_NEAR (late, referenceDb (12.0f), 0.1);

    // Once a second, the gain has to stay between the two references: a little below the flat bell
    // is allowed, and nothing above the full boost.
    for (int start = 0; start < 48000 * seconds; start += 48000)
    {
        const auto g = gainDbAt (with, start);
        EXPECT_GE (g, referenceDb (0.0f) - 0.3);
        EXPECT_LE (g, referenceDb (12.0f) + 0.1);
    }
}

TEST (ToneChain, MonoMaderaSideChainIsChannelZeroNotHalfOfIt)
{
    const auto signal = test_signals::sine (400.0, rate, 48000, 0.2f);
    const Settings madera { { "MADERA", 12.0f } };
    // The same tone is fed once as mono and once on both stereo channels. Mono channel 0 must then
    // equal stereo channel 0 to within 1e-6, so the mono cut must match the stereo one.
    const auto mono = renderToneLast (multichannel (signal, 1), madera, 1);
    const auto stereo = renderToneLast (multichannel (signal, 2), madera, 2);

    float largest = 0.0f;
    for (int i = 0; i < 48000; ++i)
        largest = std::max (largest, std::abs (mono.getSample (0, i) - stereo.getSample (0, i)));
    EXPECT_LT (largest, 1.0e-6f);
}

TEST (ToneChain, CompressorRunsOncePerSubBlockWhereverItIsRouted)
{
    // With the tone controls at 0 dB, "Pre" and "Post" sound the same, so switching the routing
    // at every sub-block must not change a sample: the compressor runs exactly once per sub-block.
    const auto input = multichannel (mixOfSines (24000, { 110.0, 330.0, 2500.0 }, 0.3f), 2);
    // COMPRESOR at 0.7 is needed for the check at the end to show real gain reduction; with no
    // reduction, exact equality would prove nothing.
    const Settings squeezed { { "COMPRESOR", 0.7f } };

    auto steady = makePreparedProcessor (rate, blockSize, 2, squeezed);
    const auto expected = render (*steady, input, blockSize);

    auto switching = makePreparedProcessor (rate, blockSize, 2, squeezed);
    // The callback ignores the block start and flips the routing on every block, counting blocks
    // in its own variable.
    int block = 0;
    const auto output =
        render (*switching, input, blockSize,
                [&] (int) { setParameter (*switching, "COMP_ROUTING", (block++ % 2 == 0) ? 0.0f : 1.0f); });

    // Exact equality is required. Any extra or skipped compressor pass would change at least one
    // sample.
    EXPECT_EQ (largestDifference (output, expected), 0.0f);
    // The gain reduction has to be below -1 dB, which shows that the compressor was actually
    // working while the routing switched.
    EXPECT_LT (switching->getMeterValues().gainReductionDb, -1.0f);
}

TEST (ToneChain, AControlBroughtBackToZeroStartsAgainFromSilence)
{
    // A control that rests at 0 dB stops its filters; raised again, it must start from cleared
    // states, exactly as one that was never raised, and not from the states it stopped with. The
    // compressor runs before the tone stage, so it hears the same in both renders. (MADERA's
    // dynamic band keeps its state on purpose, so MADERA is not in the table.)
    const auto input = multichannel (mixOfSines (32 * blockSize, { 110.0, 330.0, 4100.0, 9500.0 }, 0.3f), 2);
    // The control is at 0 dB for blocks 8 to 23 and raised again at block 24, which leaves 8
    // blocks of 256 samples to compare.
    const auto stopAt = 8 * blockSize, raiseAt = 24 * blockSize;

    for (const auto* control : { "CUERPO", "FOCO", "BRILLO" })
    {
        auto broughtBack = makePreparedProcessor (rate, blockSize, 2, { { "COMP_ROUTING", 0.0f }, { control, 6.0f } });
        const auto output = render (*broughtBack, input, blockSize,
                                    [&] (int start)
                                    {
                                        if (start == stopAt)
                                            setParameter (*broughtBack, control, 0.0f);
                                        else if (start == raiseAt)
                                            setParameter (*broughtBack, control, 6.0f);
                                    });

        auto neverRaised = makePreparedProcessor (rate, blockSize, 2, { { "COMP_ROUTING", 0.0f } });
        const auto expected = render (*neverRaised, input, blockSize,
                                      [&] (int start)
                                      {
                                          if (start == raiseAt)
                                              setParameter (*neverRaised, control, 6.0f);
                                      });

        // Counts samples that differ by any amount, from the raise onward on both channels.
        auto differing = 0;
        for (int ch = 0; ch < 2; ++ch)
            for (int i = raiseAt; i < input.getNumSamples(); ++i)
                differing += output.getSample (ch, i) == expected.getSample (ch, i) ? 0 : 1;

        EXPECT_EQ (differing, 0) << control;
    }
}
