/*
 * Tests the editor's panel canvas: how the tube glow follows the input gain, which areas each
 * timer tick repaints, how the meters and the bypass lamp follow the processor, how a logo click
 * turns the panel to its rear photograph, and how a pending update turns that click into opening a
 * download address. Repaints are measured with PaintProbe children placed clear of the controls.
 * The ShownCanvas fixture resets their paint counts before each tick and reads them after the
 * queued repaints are flushed. Most tests call timerCallback directly rather than waiting for the
 * timer.
 */
#include "EditorTestHelpers.h"
#include "ImageComparison.h"

#include "../../editor/lamps/BypassLed.h"
#include "../../editor/lamps/OruGrMeter.h"
#include "../../editor/lamps/OruLedMeter.h"
#include "../../processor/ParameterIds.h"

#include <BinaryData.h>
#include <gtest/gtest.h>

#include <ostream>

using namespace editor_test;

namespace
{
namespace id = ParameterIds;

// Passed to OpenEditor as its setup step; it captures the gain by value, so the lambda stays valid
// after this call returns.
std::function<void (AmbrelAcousticAudioProcessor&)> withInputGain (float gainDb)
{
    return [gainDb] (AmbrelAcousticAudioProcessor& processor) { setParameter (processor, id::inGain, gainDb); };
}

// On the front this count is 16, and on the rear it is 0.
int visibleFrontControls (OruCanvas& canvas)
{
    auto count = 0;

    // The keyboard's stand-ins for the logo and the rear side draw nothing; they are counted apart.
    for (auto* child : canvas.getChildren())
        if (dynamic_cast<PaintProbe*> (child) == nullptr && dynamic_cast<PanelPressTarget*> (child) == nullptr
            && child->isVisible())
            ++count;

    return count;
}

// Loads the embedded rear photograph through the image cache; the rear test asserts that the image
// is valid before comparing pixels.
juce::Image backPicture()
{
    return juce::ImageCache::getFromMemory (BinaryData::oru_panel_back_jpg, BinaryData::oru_panel_back_jpgSize);
}

juce::Image frontPicture()
{
    return juce::ImageCache::getFromMemory (BinaryData::oru_panel_front_off_jpg,
                                            BinaryData::oru_panel_front_off_jpgSize);
}

/** A panel on screen at 1200 wide with paint probes under the tubes, in the logo and in a corner,
    all clear of every control. */
class ShownCanvas : public testing::Test
{
protected:
    // Defaults to -24 dB so the tubes start dark. The logo probe at (1030, 850) lies inside
    // logoBounds, and the corner probe is far from both the logo and the tubes. Flushing at the
    // end paints what adding the probes queued, so those repaints are not charged to the first
    // tick.
    explicit ShownCanvas (float inputGainDb = -24.0f) : open (1200, true, withInputGain (inputGainDb))
    {
        for (auto [probe, bounds] : { std::pair (&glowProbe, juce::Rectangle<int> (598, 875, 4, 4)),
                                      std::pair (&logoProbe, juce::Rectangle<int> (1030, 850, 4, 4)),
                                      std::pair (&cornerProbe, juce::Rectangle<int> (10, 10, 4, 4)) })
        {
            canvas().addAndMakeVisible (*probe);
            probe->setBounds (bounds);
        }

        open.flushRepaints();
    }

    OruCanvas& canvas() { return open.canvas(); }

    /** One timer tick, and the repaints it asked for. */
    void tickAndPaint()
    {
        // Counts are zeroed before the tick, so each one reports only this tick's repaints.
        for (auto* probe : { &glowProbe, &logoProbe, &cornerProbe })
            probe->paints = 0;

        canvas().timerCallback();
        open.flushRepaints();
    }

    OpenEditor open;
    PaintProbe glowProbe, logoProbe, cornerProbe;
};

// Expected warm and hot glow at one input gain, checked both at construction and over 400
// flickering ticks.
struct GlowCase
{
    float inputGainDb;
    float warm, hot;
};

// Lets gtest name each case by its gain alone in test output.
void PrintTo (const GlowCase& c, std::ostream* out)
{
    auto& os = *out;
    os << c.inputGainDb << " dB";
}

class TubeGlow : public testing::TestWithParam<GlowCase>
{
};

TEST_P (TubeGlow, FollowsTheInputGainWithinTheFlicker)
{
    const auto& c = GetParam();
    OpenEditor open (1200, true, withInputGain (c.inputGainDb));
    auto& canvas = open.canvas();

    // From the gain at construction, without a fade-in.
    EXPECT_NEAR (canvas.getWarmGlow(), c.warm, 1e-5f);
    EXPECT_NEAR (canvas.getHotGlow(), c.hot, 1e-5f);

    for (int i = 0; i < 400; ++i)
    {
        canvas.timerCallback();

        // The flicker moves the light by at most 2.3 % of its level.
        EXPECT_NEAR (canvas.getWarmGlow(), c.warm, 0.0231f * c.warm + 1e-5f);
        EXPECT_NEAR (canvas.getHotGlow(), c.hot, 0.0231f * c.hot + 1e-5f);
    }
}

// Dark at -24 dB, half lit at 0 dB, fully lit at +24 dB; the halo starts above +9.6 dB.
INSTANTIATE_TEST_SUITE_P (Gains, TubeGlow,
                          testing::Values (GlowCase { -24.0f, 0.0f, 0.0f }, GlowCase { 0.0f, 0.5f, 0.0f },
                                           GlowCase { 9.6f, 0.7f, 0.0f }, GlowCase { 16.8f, 0.85f, 0.5f },
                                           GlowCase { 24.0f, 1.0f, 1.0f }));

// The two checks together pin settling to the 31st tick after a jump from -24 to +24 dB, so any
// change to the smoothing rate fails here.
TEST (TubeGlowSmoothing, AJumpSettlesWithinOnePercentAfter31Ticks)
{
    OpenEditor open (1200, true, withInputGain (-24.0f));
    auto& canvas = open.canvas();
    setParameter (open.processor, id::inGain, 24.0f);

    for (int i = 0; i < 30; ++i)
        canvas.timerCallback();

    EXPECT_LT (canvas.getWarmGlowSmoothed(), 0.99f) << "not yet after 30 ticks";
    EXPECT_LT (canvas.getHotGlowSmoothed(), 0.99f);

    canvas.timerCallback();
    EXPECT_GE (canvas.getWarmGlowSmoothed(), 0.99f) << "within 1 % after 31";
    EXPECT_GE (canvas.getHotGlowSmoothed(), 0.99f);
}

// Even with dark tubes, the first tick after construction repaints the glow area; that is why the
// steady test below ticks once before it starts counting.
TEST_F (ShownCanvas, FirstTickRepaintsTheGlowAreaAndNothingElse)
{
    tickAndPaint();
    EXPECT_GT (glowProbe.paints, 0);
    EXPECT_EQ (cornerProbe.paints, 0);
    EXPECT_EQ (logoProbe.paints, 0);
}

TEST_F (ShownCanvas, SteadyDarkTubesRepaintNothing)
{
    tickAndPaint();

    for (int i = 0; i < 10; ++i)
    {
        // With the gain held at -24 dB, each later tick must queue no repaint anywhere.
        tickAndPaint();
        EXPECT_EQ (glowProbe.paints + cornerProbe.paints + logoProbe.paints, 0);
    }
}

TEST_F (ShownCanvas, GlowChangesRepaintOnlyTheGlowArea)
{
    tickAndPaint();
    // The gain rises only after a first tick, so the repaint seen below comes from the glow
    // changing and not from the first-tick repaint.
    setParameter (open.processor, id::inGain, 24.0f);

    tickAndPaint();
    EXPECT_GT (glowProbe.paints, 0);
    EXPECT_EQ (cornerProbe.paints, 0);
    EXPECT_EQ (logoProbe.paints, 0);
}

TEST_F (ShownCanvas, GlowRepaintAreaHoldsEveryPixelTheGlowChanges)
{
    // The panel under its controls: the input knob turns with IN_GAIN and repaints itself.
    const auto background = [this]
    {
        juce::Image image (juce::Image::ARGB, 1200, 900, true);
        juce::Graphics g (image);
        // Only the canvas's own paint runs, without its children, so the turning input knob is not
        // counted as a change made by the glow.
        canvas().paint (g);
        return image;
    };

    const auto dark = background();
    setParameter (open.processor, id::inGain, 24.0f);
    // 100 ticks is well past the 31 that the smoothing needs to come within 1 %.
    for (int i = 0; i < 100; ++i)
        canvas().timerCallback();
    ASSERT_GT (canvas().getHotGlow(), 0.95f) << "lit tubes and the full halo";
    const auto glowing = background();

    const auto changed = changedArea (dark, glowing);
    const auto area = canvas().getGlowRepaintArea();
    ASSERT_FALSE (changed.isEmpty());
    EXPECT_TRUE (area.contains (changed)) << area.toString() << " misses some of " << changed.toString();

    // Not much more than that (the halo's faint rim rounds to nothing some 20 pixels inside its
    // ellipse), so that the rest of the panel is spared.
    EXPECT_TRUE (canvas().usesGlowRepaintArea());
    // The repaint area may reach at most 32 pixels beyond the changed pixels on each side.
    EXPECT_TRUE (changed.expanded (32).contains (area)) << area.toString() << " for " << changed.toString();
}

TEST_F (ShownCanvas, HiddenPanelDoesNothingOnItsTimer)
{
    // While the editor is hidden, one tick must leave the smoothed glow at 0 and the input meter's
    // first LED dark, even though the gain and the meter values have changed. Once the editor is
    // shown again, a single tick brings both up.
    open.editor->setVisible (false);
    setParameter (open.processor, id::inGain, 24.0f);
    open.processor.showMeterValues ({ -18.0f, false, -100.0f, false, 0.0f });

    canvas().timerCallback();

    EXPECT_EQ (canvas().getWarmGlowSmoothed(), 0.0f);
    auto* inputMeter = childrenOfType<OruLedMeter> (canvas()).front();
    EXPECT_EQ (inputMeter->getLedLevels()[0], 0.0f);

    open.editor->setVisible (true);
    canvas().timerCallback();

    EXPECT_GT (canvas().getWarmGlowSmoothed(), 0.0f);
    EXPECT_EQ (inputMeter->getLedLevels()[0], 1.0f);
}

TEST_F (ShownCanvas, MetersShowThePublishedValues)
{
    // The first level meter ends with five of its six LEDs lit, the second lights its first and
    // last, and all four LEDs of the OruGrMeter light.
    open.processor.showMeterValues ({ -18.0f, false, -38.0f, true, -12.0f });

    tickAndPaint();

    const auto levelMeters = childrenOfType<OruLedMeter> (canvas());
    ASSERT_EQ (levelMeters.size(), 2u);
    EXPECT_EQ (levelMeters[0]->getLedLevels(), (std::array<float, 6> { 1, 1, 1, 1, 1, 0 }));
    EXPECT_EQ (levelMeters[1]->getLedLevels(), (std::array<float, 6> { 1, 0, 0, 0, 0, 1 }));
    EXPECT_EQ (childrenOfType<OruGrMeter> (canvas()).front()->getLedLevels(), (std::array<float, 4> { 1, 1, 1, 1 }));
}

TEST_F (ShownCanvas, BypassTurnsTheLampRedOnTheNextTick)
{
    auto* lamp = childrenOfType<BypassLed> (canvas()).front();
    setParameter (open.processor, id::bypass, 1.0f);
    tickAndPaint();
    // A single tick after the bypass parameter is set brings the lamp to full level.
    EXPECT_EQ (lamp->getLevel(), 1.0f);
}

TEST_F (ShownCanvas, LogoClickShowsTheRearWithoutControlsAndAnyClickBringsTheFrontBack)
{
    EXPECT_EQ (visibleFrontControls (canvas()), 16);
    // Cuerpo is set before turning, so the end of the test can check that hiding and showing the
    // controls kept their values.
    setParameter (open.processor, id::cuerpo, 6.0f);

    click (canvas(), OruCanvas::logoBounds.getCentre().toFloat());

    ASSERT_TRUE (canvas().isShowingBack());
    EXPECT_EQ (visibleFrontControls (canvas()), 0);

    // Pixel for pixel the rear photograph: no control drawn over it.
    const auto rear = canvas().createComponentSnapshot (canvas().getLocalBounds());
    const auto picture = backPicture();
    ASSERT_TRUE (picture.isValid());

    // Every ninth pixel on both axes is compared, 100 rows by 134 columns; ASSERT_EQ stops at the
    // first mismatch rather than reporting thousands.
    for (int y = 0; y < 900; y += 9)
        for (int x = 0; x < 1200; x += 9)
            ASSERT_EQ (rear.getPixelAt (x, y), picture.getPixelAt (x, y)) << x << ", " << y;

    // (300, 150) is far from the logo, which shows that on the rear any click turns the panel
    // back.
    click (canvas(), { 300.0f, 150.0f });

    EXPECT_FALSE (canvas().isShowingBack());
    EXPECT_EQ (visibleFrontControls (canvas()), 16);
    EXPECT_FLOAT_EQ (parameterValue (open.processor, id::cuerpo), 6.0f) << "controls keep their states";
}

TEST_F (ShownCanvas, FrontShowsTheControlsOverThePhotograph)
{
    // The snapshot includes child components, so the controls are part of the picture compared
    // with the bare photograph.
    const auto front = canvas().createComponentSnapshot (canvas().getLocalBounds());
    const auto picture = frontPicture();

    // Knob caps, the footswitch and the filter switches' slots are drawn over the printed panel.
    for (const auto point : { juce::Point<int> (199, 389), juce::Point<int> (687, 389), juce::Point<int> (213, 785),
                              juce::Point<int> (122, 600) })
        EXPECT_NE (front.getPixelAt (point.x, point.y), picture.getPixelAt (point.x, point.y)) << point.toString();

    // Away from every control the photograph shows unchanged.
    EXPECT_EQ (front.getPixelAt (600, 180), picture.getPixelAt (600, 180));
}

TEST_F (ShownCanvas, RearSideFeedsTheMetersButRepaintsNoGlow)
{
    // The panel is turned and its repaints flushed first, so the tick below starts from the rear.
    click (canvas(), OruCanvas::logoBounds.getCentre().toFloat());
    open.flushRepaints();

    setParameter (open.processor, id::inGain, 24.0f);
    open.processor.showMeterValues ({ -18.0f, false, -100.0f, false, 0.0f });
    tickAndPaint();

    EXPECT_EQ (glowProbe.paints + cornerProbe.paints + logoProbe.paints, 0);
    // On the rear the meters still take the published values, here with the input meter's fifth
    // LED lit.
    EXPECT_EQ (childrenOfType<OruLedMeter> (canvas()).front()->getLedLevels()[4], 1.0f);
}

struct ClickCase
{
    juce::Point<float> position;
    bool turnsOver;
};

void PrintTo (const ClickCase& c, std::ostream* out)
{
    auto& os = *out;
    os << "click at " << c.position.toString();
}

// Combines the ShownCanvas fixture with a click position parameter.
class FrontClick : public ShownCanvas, public testing::WithParamInterface<ClickCase>
{
};

// The logo spans x from 950 to 950 + 176 = 1126 and y from 769 to 769 + 89 = 858. So 1125.9 and
// 857.9 still turn the panel, while 1126 and 858 do not.
TEST_P (FrontClick, OnlyTheLogoTurnsThePanel)
{
    click (canvas(), GetParam().position);
    EXPECT_EQ (canvas().isShowingBack(), GetParam().turnsOver) << GetParam().position.toString();
}

// The logo rectangle (950, 769, 176, 89) includes its left and top edges, not its right and bottom.
INSTANTIATE_TEST_SUITE_P (
    Positions, FrontClick,
    testing::Values (ClickCase { { 1038.0f, 813.0f }, true }, ClickCase { { 950.0f, 769.0f }, true },
                     ClickCase { { 1125.9f, 857.9f }, true }, ClickCase { { 949.9f, 800.0f }, false },
                     ClickCase { { 1126.0f, 800.0f }, false }, ClickCase { { 1000.0f, 858.0f }, false },
                     ClickCase { { 600.0f, 180.0f }, false }, ClickCase { { 20.0f, 880.0f }, false }));

/** A panel whose update check reports a newer version, with a recording in place of the browser. */
class UpdateNotice : public testing::Test
{
protected:
    // Builds the canvas directly on a processor, without an editor, so it has no size or window
    // until a test gives it one. The lambdas read updateAvailable and downloadUrl at each call, so
    // a test can change them midway, and the recorded list takes the browser's place. Because
    // canvas is declared last, it is destroyed before the members its lambdas capture.
    UpdateNotice()
    {
        setParameter (processor, id::inGain, -24.0f);
        canvas = std::make_unique<OruCanvas> (
            processor, [this] { return updateAvailable; }, [this] { return downloadUrl; });
        canvas->setAddressOpener ([this] (const juce::URL& address) { opened.add (address.toString (true)); });
    }

    void clickLogo() { click (*canvas, OruCanvas::logoBounds.getCentre().toFloat()); }

    AmbrelAcousticAudioProcessor processor;
    bool updateAvailable = true;
    juce::String downloadUrl = "https://oru-audio.example/download/ambrel-acoustic";
    juce::StringArray opened;
    std::unique_ptr<OruCanvas> canvas;
};

TEST_F (UpdateNotice, LogoClickOpensTheDownloadAddressInsteadOfTurning)
{
    clickLogo();
    EXPECT_EQ (opened, juce::StringArray ("https://oru-audio.example/download/ambrel-acoustic"));
    EXPECT_FALSE (canvas->isShowingBack());
}

TEST_F (UpdateNotice, AddressesThatAreNotPlainWebAddressesAreNeverOpened)
{
    // The cases cover an empty string, other schemes, a scheme without a host, user details before
    // the host, and a leading space. None may open an address or turn the panel. Since opened is
    // never cleared, an address opened in one pass fails every later pass too.
    for (const auto* address : { "", "javascript:alert(1)", "file:///etc/passwd", "ftp://oru-audio.example/x",
                                 "https://", "https://user@evil.example/", " https://oru-audio.example/" })
    {
        downloadUrl = address;
        clickLogo();
        EXPECT_TRUE (opened.isEmpty()) << address;
        EXPECT_FALSE (canvas->isShowingBack()) << address;
    }
}

TEST_F (UpdateNotice, WithoutAnUpdateTheLogoTurnsThePanel)
{
    updateAvailable = false;
    clickLogo();
    EXPECT_TRUE (opened.isEmpty());
    EXPECT_TRUE (canvas->isShowingBack());
}

TEST_F (UpdateNotice, PulsingLogoIsRepaintedAloneWhileTheGlowIsSteady)
{
    PaintProbe logoProbe, cornerProbe;
    canvas->addAndMakeVisible (logoProbe);
    canvas->addAndMakeVisible (cornerProbe);
    logoProbe.setBounds (1030, 850, 4, 4);
    cornerProbe.setBounds (10, 10, 4, 4);
    // The canvas's own timer is stopped so that only the direct calls below tick it. The canvas is
    // put on the desktop so that repaints reach real paint calls.
    canvas->stopTimer();
    canvas->addToDesktop (0);
    canvas->setVisible (true);
    settleOnScreen (*canvas);

    // The first tick and its flush are discarded, so the counts below come from the second tick
    // alone.
    canvas->timerCallback();
    flushRepaints (*canvas);
    logoProbe.paints = cornerProbe.paints = 0;

    canvas->timerCallback();
    flushRepaints (*canvas);
    EXPECT_GT (logoProbe.paints, 0);
    EXPECT_EQ (cornerProbe.paints, 0);

    // Once no update is reported, the logo stops pulsing and a tick repaints no part of it.
    updateAvailable = false;
    logoProbe.paints = 0;
    canvas->timerCallback();
    flushRepaints (*canvas);
    EXPECT_EQ (logoProbe.paints, 0);

    // The window is taken down before the fixture destroys the canvas.
    canvas->removeFromDesktop();
}

TEST_F (UpdateNotice, PrintedLogoPulsesRed)
{
    // The canvas needs the photograph's 1200 by 900 size so that snapshot pixels line up with the
    // photograph's.
    canvas->setBounds (0, 0, 1200, 900);
    const auto picture = frontPicture();

    // The printed logo is light grey on the wood.
    std::vector<juce::Point<int>> logoPixels;

    for (int y = OruCanvas::logoBounds.getY(); y < OruCanvas::logoBounds.getBottom(); ++y)
        for (int x = OruCanvas::logoBounds.getX(); x < OruCanvas::logoBounds.getRight(); ++x)
            if (picture.getPixelAt (x, y).getBrightness() > 0.6f && picture.getPixelAt (x, y).getSaturation() < 0.25f)
                logoPixels.emplace_back (x, y);

    ASSERT_GT (logoPixels.size(), 100u);

    const auto reddened = [&]
    {
        const auto image = canvas->createComponentSnapshot (canvas->getLocalBounds());
        auto count = 0;

        for (const auto p : logoPixels)
        {
            const auto c = image.getPixelAt (p.x, p.y);
            // A pixel counts as red when its red is above 200 and its green and blue are both
            // under 150; the result is the fraction of logo pixels that are red.
            count += c.getRed() > 200 && c.getGreen() < 150 && c.getBlue() < 150 ? 1 : 0;
        }

        return static_cast<double> (count) / static_cast<double> (logoPixels.size());
    };

    EXPECT_GT (reddened(), 0.5) << "red over the white logo";

    // No tick runs between the two snapshots, so the return to grey must come from the flag being
    // read again while painting.
    updateAvailable = false;
    EXPECT_LT (reddened(), 0.01) << "grey again without an update";
}
} // namespace
