/*
 * Checks the panel's lamps: the six-lamp level meter, the four-lamp gain-reduction meter, the
 * bypass lamp and the footswitch. A meter is given a level, then ticked at chosen times, and its
 * lamp levels, from 0 for dark to 1 for full, are compared with expected ones. A tick's return
 * value tells whether a repaint is needed. Lamps rise at once and fall over 90 ms of elapsed time,
 * so ticks 33.33 ms apart give 0.6296, 0.2593 and then 0. The pixel tests draw components into
 * snapshots and sort colours with loose thresholds, and the last test drives the switch and the
 * lamp through the editor and processor.
 */
#include "EditorTestHelpers.h"
#include "MessagePump.h"

#include "../../processor/ParameterIds.h"

#include "../../editor/lamps/BypassLed.h"
#include "../../editor/lamps/OruGrMeter.h"
#include "../../editor/lamps/OruLedMeter.h"
#include "../../editor/switches/FootswitchButton.h"

#include <gtest/gtest.h>

#include <ostream>

using namespace editor_test;

namespace
{
// The time step used throughout: 1000 / 30, about 33.33 ms, so the expected fall levels are 1 - t
// / 90 at its multiples.
constexpr double tickMs = 1000.0 / 30.0;

// Reduces lamp levels to 1 for full, 0 for dark and -1 for anything between, so a half-lit lamp
// never matches an expected pattern of ones and zeros.
template <size_t n>
std::array<int, n> litLamps (const std::array<float, n>& levels)
{
    std::array<int, n> lit {};

    for (size_t i = 0; i < n; ++i)
        lit[i] = levels[i] >= 1.0f ? 1 : (levels[i] <= 0.0f ? 0 : -1);

    return lit;
}

struct LevelCase
{
    float levelDb;
    bool clip;
    // The expected litLamps result: the five scale lamps, then the clip lamp in the last place.
    std::array<int, 6> lit;
};

void PrintTo (const LevelCase& c, std::ostream* out)
{
    auto& os = *out;
    os << c.levelDb << " dB" << (c.clip ? " with clip" : "");
}

class LevelMeterThresholds : public testing::TestWithParam<LevelCase>
{
};

TEST_P (LevelMeterThresholds, LightTheLedsOfTheScale)
{
    const auto& c = GetParam();
    OruLedMeter meter;
    meter.levelDb = c.levelDb;
    meter.clip = c.clip;

    // Any first time will do, because a rising lamp reaches full on this single tick.
    meter.tickAt (1000.0);

    EXPECT_EQ (litLamps (meter.getLedLevels()), c.lit) << c.levelDb << " dB";
}

// The scale's 0 is -18 dB RMS: -20, -10, -6, -3 and 0 light at -38, -28, -24, -21 and -18.
INSTANTIATE_TEST_SUITE_P (Levels, LevelMeterThresholds,
                          testing::Values (LevelCase { -18.0f, false, { 1, 1, 1, 1, 1, 0 } },
                                           LevelCase { -18.5f, false, { 1, 1, 1, 1, 0, 0 } },
                                           LevelCase { -38.0f, false, { 1, 0, 0, 0, 0, 0 } },
                                           LevelCase { -38.1f, false, { 0, 0, 0, 0, 0, 0 } },
                                           LevelCase { -28.0f, false, { 1, 1, 0, 0, 0, 0 } },
                                           LevelCase { -24.0f, false, { 1, 1, 1, 0, 0, 0 } },
                                           LevelCase { -21.0f, false, { 1, 1, 1, 1, 0, 0 } },
                                           LevelCase { 6.0f, false, { 1, 1, 1, 1, 1, 0 } },
                                           LevelCase { -100.0f, false, { 0, 0, 0, 0, 0, 0 } },
                                           LevelCase { -100.0f, true, { 0, 0, 0, 0, 0, 1 } }));

TEST (LevelMeter, LampsFallFromFullToDarkIn90Milliseconds)
{
    OruLedMeter meter;
    meter.levelDb = -18.0f;
    meter.clip = true;
    EXPECT_TRUE (meter.tickAt (0.0));

    meter.levelDb = -100.0f;
    meter.clip = false;

    // Levels after one, two and three ticks: 1 - 33.33/90 = 0.6296, 1 - 66.67/90 = 0.2593, and at
    // 100 ms, past the whole fall, 0.
    const std::array<float, 3> expected { 0.6296f, 0.2593f, 0.0f };

    for (size_t tick = 0; tick < expected.size(); ++tick)
    {
        EXPECT_TRUE (meter.tickAt (static_cast<double> (tick + 1) * tickMs));

        for (const auto level : meter.getLedLevels())
            EXPECT_NEAR (level, expected[tick], 1e-4f);
    }

    EXPECT_FALSE (meter.tickAt (4 * tickMs)) << "a dark meter needs no repaint";
}

TEST (LevelMeter, FallFollowsElapsedTimeNotTheNumberOfTicks)
{
    OruLedMeter meter;
    meter.levelDb = -18.0f;
    meter.tickAt (0.0);

    // Ticks twice as often fall half as far each: 90 ms from full to dark either way.
    meter.levelDb = -100.0f;
    // 16.67 ms is 0.1852 of the 90 ms fall.
    meter.tickAt (tickMs / 2.0);
    EXPECT_NEAR (meter.getLedLevels()[0], 1.0f - 0.1852f, 1e-4f);

    // 45 ms after the last full level is half of 90 ms, whatever ticks came between.
    meter.tickAt (45.0);
    EXPECT_NEAR (meter.getLedLevels()[0], 0.5f, 1e-4f);

    // On either side of the 90 ms mark: still above zero at 89 ms, dark at 91 ms.
    meter.tickAt (89.0);
    EXPECT_GT (meter.getLedLevels()[0], 0.0f);
    meter.tickAt (91.0);
    EXPECT_EQ (meter.getLedLevels()[0], 0.0f);
}

TEST (LevelMeter, AStallCountsAsAt100MillisecondsAndDarkensAtOnce)
{
    OruLedMeter meter;
    meter.levelDb = -18.0f;
    meter.tickAt (1000.0);

    meter.levelDb = -100.0f;
    // A 500 ms gap is far longer than the 90 ms fall, so every lamp is dark after this one tick.
    meter.tickAt (1500.0);

    for (const auto level : meter.getLedLevels())
        EXPECT_EQ (level, 0.0f);
}

TEST (LevelMeter, ABackwardsClockHoldsFallingLampsButNotRisingOnes)
{
    OruLedMeter meter;
    meter.levelDb = -28.0f;
    meter.tickAt (1000.0);

    meter.levelDb = -38.0f;
    meter.clip = true;
    // Time runs back 100 ms. Lamp 1, falling from -28 to -38 dB, keeps its level, while the clip
    // lamp still jumps to full, and the tick reports a change.
    EXPECT_TRUE (meter.tickAt (900.0));

    EXPECT_EQ (meter.getLedLevels()[0], 1.0f);
    EXPECT_EQ (meter.getLedLevels()[1], 1.0f) << "held";
    EXPECT_EQ (meter.getLedLevels()[5], 1.0f) << "risen";
}

TEST (LevelMeter, ClipLightsAtOnceAndFadesOverThreeTicks)
{
    OruLedMeter meter;
    meter.levelDb = -100.0f;
    meter.clip = true;
    meter.tickAt (0.0);
    EXPECT_EQ (meter.getLedLevels()[5], 1.0f);

    meter.clip = false;
    std::vector<float> fade;

    // The clip lamp falls on the same 90 ms curve, so the third tick, at 100 ms, is the first to
    // reach zero.
    for (int i = 1; i <= 3; ++i)
    {
        meter.tickAt (i * tickMs);
        fade.push_back (meter.getLedLevels()[5]);
    }

    EXPECT_GT (fade[0], 0.0f);
    EXPECT_GT (fade[1], 0.0f);
    EXPECT_EQ (fade[2], 0.0f);
}

struct ReductionCase
{
    float gainReductionDb;
    std::array<int, 4> lit;
};

void PrintTo (const ReductionCase& c, std::ostream* out)
{
    auto& os = *out;
    os << c.gainReductionDb << " dB";
}

class GainReductionMeter : public testing::TestWithParam<ReductionCase>
{
};

TEST_P (GainReductionMeter, LightsOneLedPerThreeDecibels)
{
    OruGrMeter meter;
    meter.gainReductionDb = GetParam().gainReductionDb;
    // A single tick lights the lamps for the set reduction, with nothing left over from an earlier
    // fall.
    meter.tickAt (0.0);
    EXPECT_EQ (litLamps (meter.getLedLevels()), GetParam().lit);
}

// Reductions are negative. -3 dB lights the first lamp, each further 3 dB one more, and -12 dB or
// beyond lights all four.
INSTANTIATE_TEST_SUITE_P (
    Reductions, GainReductionMeter,
    testing::Values (ReductionCase { 0.0f, { 0, 0, 0, 0 } }, ReductionCase { -2.9f, { 0, 0, 0, 0 } },
                     ReductionCase { -3.0f, { 1, 0, 0, 0 } }, ReductionCase { -6.0f, { 1, 1, 0, 0 } },
                     ReductionCase { -11.9f, { 1, 1, 1, 0 } }, ReductionCase { -12.0f, { 1, 1, 1, 1 } },
                     ReductionCase { -60.0f, { 1, 1, 1, 1 } }));

TEST (GainReductionMeter, FallsLikeTheLevelMeter)
{
    OruGrMeter meter;
    meter.gainReductionDb = -12.0f;
    meter.tickAt (0.0);
    meter.gainReductionDb = 0.0f;
    meter.tickAt (tickMs);
    EXPECT_NEAR (meter.getLedLevels()[3], 0.6296f, 1e-4f);
    // 500 ms later, well past the rest of the 90 ms fall, the top lamp is dark.
    meter.tickAt (tickMs + 500.0);
    EXPECT_EQ (meter.getLedLevels()[3], 0.0f);
}

TEST (BypassLamp, TurnsRedAtOnceAndGreenAfterThreeTicks)
{
    BypassLed lamp;
    // Without bypass the lamp starts green and reports no change.
    EXPECT_FALSE (lamp.tick()) << "green and idle";

    lamp.bypassed = true;
    EXPECT_TRUE (lamp.tick());
    EXPECT_EQ (lamp.getLevel(), 1.0f);
    // A second tick with nothing changed asks for no repaint.
    EXPECT_FALSE (lamp.tick());

    lamp.bypassed = false;

    // These are the levels the level meter reaches at 33.33 ms per tick, so each call of tick()
    // counts as one tick of fall.
    for (const auto expected : { 0.6296f, 0.2593f, 0.0f })
    {
        EXPECT_TRUE (lamp.tick());
        EXPECT_NEAR (lamp.getLevel(), expected, 1e-4f);
    }

    EXPECT_FALSE (lamp.tick());
}

enum class Hue
{
    green,
    yellow,
    red
};

// Loose colour classes for antialiased, glow-tinted pixels. Green must clearly beat red and blue,
// yellow needs strong red and green with little blue, and red needs red alone.
bool isLitAs (juce::Colour c, Hue hue)
{
    switch (hue)
    {
        case Hue::green:
            return c.getGreen() > 150 && c.getGreen() > c.getRed() + 80 && c.getGreen() > c.getBlue() + 40;
        case Hue::yellow:
            return c.getRed() > 150 && c.getGreen() > 150 && c.getBlue() < 90;
        case Hue::red:
            return c.getRed() > 150 && c.getGreen() < 90 && c.getBlue() < 90;
    }

    // Reached only for a value outside the three enumerators.
    return false;
}

// The limits sit below those a lit hue needs, so a dim bead that still has some tone counts as
// dark.
bool isDark (juce::Colour c) { return c.getRed() < 130 && c.getGreen() < 140 && c.getBlue() < 130; }

TEST (LampPixels, LevelMeterLedsShowTheirColoursAtTheirCentres)
{
    // Four green scale lamps, a yellow 0 lamp and then the red clip lamp, from left to right.
    const std::array<Hue, 6> hues { Hue::green, Hue::green, Hue::green, Hue::green, Hue::yellow, Hue::red };

    OruLedMeter meter;
    meter.setBounds (0, 0, 270, 80);
    meter.levelDb = -18.0f;
    meter.clip = true;
    meter.tickAt (0.0);
    const auto lit = meter.createComponentSnapshot (meter.getLocalBounds());

    meter.levelDb = -100.0f;
    meter.clip = false;
    // 1000 ms after the lit tick, long past the 90 ms fall, every lamp is dark.
    meter.tickAt (1000.0);
    const auto dark = meter.createComponentSnapshot (meter.getLocalBounds());

    for (int i = 0; i < 6; ++i)
    {
        // Lamp centres sit 38 px apart from x = 40 on the 270 by 80 meter, at mid-height y = 40.
        const auto x = 40 + 38 * i;
        EXPECT_TRUE (isLitAs (lit.getPixelAt (x, 40), hues[static_cast<size_t> (i)])) << "LED " << i << " lit";
        EXPECT_TRUE (isDark (dark.getPixelAt (x, 40))) << "LED " << i << " dark";
        EXPECT_GT (lit.getPixelAt (x, 40).getBrightness(), dark.getPixelAt (x, 40).getBrightness() + 0.2f);
    }

    // The glow of a lit lamp reaches beyond its bead; a dark lamp has none.
    EXPECT_GT (lit.getPixelAt (40, 40 + 19).getAlpha(), 0);
    EXPECT_EQ (dark.getPixelAt (40, 40 + 19).getAlpha(), 0);
}

TEST (LampPixels, GainReductionLedsAreRedFromTheTop)
{
    OruGrMeter meter;
    meter.setBounds (0, 0, 48, 138);
    // -7 dB is past two 3 dB steps but short of the third at -9 dB, so only the top two of the
    // four lamps light; the lamps are 30 px apart from y = 24.
    meter.gainReductionDb = -7.0f;
    meter.tickAt (0.0);
    const auto image = meter.createComponentSnapshot (meter.getLocalBounds());

    EXPECT_TRUE (isLitAs (image.getPixelAt (24, 24), Hue::red));
    EXPECT_TRUE (isLitAs (image.getPixelAt (24, 54), Hue::red));
    EXPECT_TRUE (isDark (image.getPixelAt (24, 84)));
    EXPECT_TRUE (isDark (image.getPixelAt (24, 114)));
}

TEST (LampPixels, BypassLampIsGreenWhileActiveAndRedWhileBypassed)
{
    BypassLed lamp;
    lamp.setBounds (0, 0, 70, 70);
    // This snapshot is taken before any tick, in the lamp's starting green, active state.
    const auto active = lamp.createComponentSnapshot (lamp.getLocalBounds());

    lamp.bypassed = true;
    lamp.tick();
    const auto bypassed = lamp.createComponentSnapshot (lamp.getLocalBounds());

    EXPECT_TRUE (isLitAs (active.getPixelAt (35, 35), Hue::green));
    EXPECT_TRUE (isLitAs (bypassed.getPixelAt (35, 35), Hue::red));
    EXPECT_EQ (active.getPixelAt (35, 35 + 16).getAlpha(), 0) << "no glow while active";
    EXPECT_GT (bypassed.getPixelAt (35, 35 + 16).getAlpha(), 0) << "a glow while bypassed";
}

TEST (Footswitch, CapSinksWhilePressed)
{
    FootswitchButton footswitch;
    footswitch.setBounds (0, 0, 89, 89);

    // Paints straight into a transparent image, not highlighted, to compare the raised and pressed
    // caps without a window.
    const auto paintedAs = [&footswitch] (bool down)
    {
        juce::Image image (juce::Image::ARGB, 89, 89, true);
        juce::Graphics g (image);
        footswitch.paintButton (g, false, down);
        return image;
    };

    const auto up = paintedAs (false);
    const auto down = paintedAs (true);

    // Between 0.74 and 0.8 of the radius left of the centre: cap face when up, dark base when pressed.
    const auto ring = juce::Point<int> (44 - 34, 44);
    EXPECT_GT (up.getPixelAt (ring.x, ring.y).getBrightness(), down.getPixelAt (ring.x, ring.y).getBrightness() + 0.1f);

    // The middle of the cap is the cap in both.
    EXPECT_GT (down.getPixelAt (44, 44).getBrightness(), 0.6f);
}

TEST (Footswitch, ClickTogglesBypassAndTheLampFollows)
{
    // The editor opened on screen at 1200 wide; its canvas must hold exactly one footswitch and
    // one lamp.
    OpenEditor open (1200, true);
    auto footswitches = childrenOfType<FootswitchButton> (open.canvas());
    auto lamps = childrenOfType<BypassLed> (open.canvas());
    ASSERT_EQ (footswitches.size(), 1u);
    ASSERT_EQ (lamps.size(), 1u);

    footswitches[0]->triggerClick();
    // The click reaches the parameter through the message loop, so messages are pumped until
    // bypass reads on, giving up after 2000.
    ASSERT_TRUE (hosting::pumpMessagesUntil (
        [&] { return parameterValue (open.processor, ParameterIds::bypass) > 0.5f; }, 2000));

    // The canvas's tick passes the bypass state to the lamp, and one tick takes it to full red.
    open.canvas().timerCallback();
    EXPECT_EQ (lamps[0]->getLevel(), 1.0f) << "red on the first tick";

    // A change from the host's side reaches the switch's toggle state with no messages pumped.
    setParameter (open.processor, ParameterIds::bypass, 0.0f);
    EXPECT_FALSE (footswitches[0]->getToggleState()) << "the host's change reaches the switch";

    // Three ticks cover the 90 ms fall back to green.
    for (int i = 0; i < 3; ++i)
        open.canvas().timerCallback();

    EXPECT_EQ (lamps[0]->getLevel(), 0.0f) << "green after three ticks";
}
} // namespace
