#include "EditorTestHelpers.h"

#include "../../processor/ParameterIds.h"
#include "MessagePump.h"

#include <gtest/gtest.h>

#include <ostream>
#include <thread>

#include <cmath>

using namespace editor_test;

namespace
{
namespace id = ParameterIds;

constexpr float pi = juce::MathConstants<float>::pi;

class PanelKnobs : public testing::Test
{
protected:
    PanelKnobs() : knobs (childrenOfType<juce::Slider> (open.canvas())) {}

    juce::Slider& knobFor (const char* parameterId) { return editor_test::knobFor (open.canvas(), parameterId); }

    OruMirrorDragKnob& inputKnob() { return dynamic_cast<OruMirrorDragKnob&> (*knobs.at (0)); }

    OpenEditor open { 1200 };
    std::vector<juce::Slider*> knobs;
};

bool isPointerRed (juce::Colour c) { return c.getRed() > 180 && c.getGreen() < 70 && c.getBlue() < 70; }

juce::Colour knobPixelAt (const juce::Image& image, float angle, float radiusFraction,
                          juce::Point<float> centre = { 70.0f, 70.0f })
{
    // Cap radius 54 around the knob's centre (by default the middle of its 140-pixel square);
    // angles clockwise from 12 o'clock.
    const auto distance = radiusFraction * 54.0f;
    return image.getPixelAt (juce::roundToInt (centre.x + distance * std::sin (angle)),
                             juce::roundToInt (centre.y - distance * std::cos (angle)));
}

/** The angle of the pointer at a normalised value: 1.2 pi from 12 o'clock at the minimum, over 1.6 pi. */
float pointerAngle (float normalised) { return 1.2f * pi + normalised * 1.6f * pi; }

// Clicks there reach the knobs (PanelHitAreas); here the knobs are seen there.
TEST_F (PanelKnobs, EachKnobIsDrawnInTheMiddleOfItsPrintedScale)
{
    // The middles of the scales printed on the panel photograph, in the knobs' order.
    const std::array<juce::Point<int>, 7> printedScaleMiddles {
        { { 199, 389 }, { 997, 389 }, { 334, 588 }, { 510, 588 }, { 686, 588 }, { 863, 588 }, { 687, 389 } }
    };

    // A different value on every knob, so that each pointer shows where its own knob is.
    for (size_t i = 0; i < knobs.size(); ++i)
        parameter (open.processor, knobParameters[i]).setValueNotifyingHost (0.1f + 0.12f * static_cast<float> (i));

    const auto panel = open.canvas().createComponentSnapshot (open.canvas().getLocalBounds());

    for (size_t i = 0; i < knobs.size(); ++i)
    {
        const auto middle = printedScaleMiddles[i];
        const auto angle = pointerAngle (parameter (open.processor, knobParameters[i]).getValue());
        EXPECT_TRUE (isPointerRed (knobPixelAt (panel, angle, 0.83f, middle.toFloat()))) << knobParameters[i];

        // The opaque inside of the cap, as the knob draws it, centred on the printed middle.
        const auto knobAlone = knobs[i]->createComponentSnapshot ({ 0, 0, 140, 140 });
        auto misplaced = 0;

        for (int dy = -48; dy <= 48; dy += 4)
            for (int dx = -48; dx <= 48; dx += 4)
                if (dx * dx + dy * dy <= 48 * 48
                    && panel.getPixelAt (middle.x + dx, middle.y + dy) != knobAlone.getPixelAt (70 + dx, 70 + dy))
                    ++misplaced;

        EXPECT_EQ (misplaced, 0) << knobParameters[i];
    }
}

struct PointerCase
{
    float normalised;
    float angle;
};

void PrintTo (const PointerCase& c, std::ostream* out)
{
    auto& os = *out;
    os << "at " << c.normalised;
}

class KnobPointer : public PanelKnobs, public testing::WithParamInterface<PointerCase>
{
};

TEST_P (KnobPointer, PointsInTheDirectionOfTheValue)
{
    const auto& c = GetParam();

    for (const auto* parameterId : { id::inGain, id::compresor })
    {
        auto& target = parameter (open.processor, parameterId);
        target.setValueNotifyingHost (c.normalised);
        const auto image = knobFor (parameterId).createComponentSnapshot ({ 0, 0, 140, 140 });

        for (const auto fraction : { 0.7f, 0.83f, 0.98f })
            EXPECT_TRUE (isPointerRed (knobPixelAt (image, c.angle, fraction)))
                << parameterId << " at " << c.normalised << ", " << fraction << " radii";

        // The pointer colour itself, at the middle of the pointer.
        const auto middle = knobPixelAt (image, c.angle, 0.83f);
        EXPECT_NEAR (middle.getRed(), 0xCC, 3);
        EXPECT_NEAR (middle.getGreen(), 0x20, 3);
        EXPECT_NEAR (middle.getBlue(), 0x20, 3);

        for (const auto other : { c.angle + 0.9f, c.angle - 0.9f, c.angle + pi })
            EXPECT_FALSE (isPointerRed (knobPixelAt (image, other, 0.83f))) << parameterId << " elsewhere";
    }
}

// 216 degrees clockwise from 12 o'clock at the minimum, straight up in the middle, 144 at the maximum.
INSTANTIATE_TEST_SUITE_P (Positions, KnobPointer,
                          testing::Values (PointerCase { 0.0f, 1.2f * pi }, PointerCase { 0.5f, 0.0f },
                                           PointerCase { 1.0f, 2.8f * pi }, PointerCase { 0.25f, 1.6f * pi }));

TEST_F (PanelKnobs, OnlyTheCompressorKnobLacksTheHighlight)
{
    struct Case
    {
        const char* parameterId;
        bool highlighted;
    };

    for (const auto& c : { Case { id::inGain, true }, Case { id::compresor, false } })
    {
        auto& knob = knobFor (c.parameterId);

        // The highlight's brightest point: 0.42 radii towards the light, up and to the left.
        const auto highlightPixel = [&knob]
        {
            knob.repaint();
            return knobPixelAt (knob.createComponentSnapshot ({ 0, 0, 140, 140 }), -0.78f, 0.42f);
        };

        const auto shown = highlightPixel();
        knob.getProperties().remove ("specAlpha");
        const auto withDefaultHighlight = highlightPixel();
        knob.getProperties().set ("specAlpha", 0.0);
        const auto bare = highlightPixel();

        EXPECT_EQ (shown, c.highlighted ? withDefaultHighlight : bare) << c.parameterId;

        // The default highlight is white at alpha 0x99 (0.6) over the bare cap; the pixel lies up to
        // a pixel from the highlight's centre, where it has faded by a few per cent.
        const auto whiteOver = [] (juce::uint8 under) { return 0.6 * 255 + 0.4 * under; };
        EXPECT_NEAR (withDefaultHighlight.getRed(), whiteOver (bare.getRed()), 6) << c.parameterId;
        EXPECT_NEAR (withDefaultHighlight.getGreen(), whiteOver (bare.getGreen()), 6) << c.parameterId;
        EXPECT_NEAR (withDefaultHighlight.getBlue(), whiteOver (bare.getBlue()), 6) << c.parameterId;
    }
}

TEST_F (PanelKnobs, ACapRecolouredAfterItWasDrawnShowsItsNewColour)
{
    auto& knob = knobFor (id::inGain);
    const auto capPixel = [&knob] { return knobPixelAt (knob.createComponentSnapshot ({ 0, 0, 140, 140 }), pi, 0.3f); };

    EXPECT_GT (capPixel().getRed(), 200) << "light cap";

    knob.setColour (juce::Slider::rotarySliderFillColourId, juce::Colour (0xFF4042BD));
    const auto recoloured = capPixel();
    EXPECT_LT (recoloured.getRed(), 140);
    EXPECT_GT (recoloured.getBlue(), 180);
}

TEST_F (PanelKnobs, PointerAreasHoldEveryPixelAValueChangeTouches)
{
    auto& knob = knobFor (id::compresor);
    auto& look = dynamic_cast<OruKnobLookAndFeel&> (knob.getLookAndFeel());
    auto& compressor = parameter (open.processor, id::compresor);

    // The window's scales at 650, 1200 and 1600 wide.
    for (const auto scale : { 650.0f / 1200.0f, 1.0f, 4.0f / 3.0f })
    {
        for (const auto& [from, to] : { std::pair (0.0f, 0.02f), std::pair (0.3f, 0.7f), std::pair (0.99f, 1.0f) })
        {
            const auto drawAt = [&] (float value)
            {
                compressor.setValueNotifyingHost (value);
                return knob.createComponentSnapshot ({ 0, 0, 140, 140 }, true, scale);
            };

            const auto before = drawAt (from);
            const auto beforeArea = look.getPointerArea (knob, knob.getValue());
            const auto after = drawAt (to);
            const auto area = beforeArea.getUnion (look.getPointerArea (knob, knob.getValue()));

            const auto inImage = (area.toFloat() * scale).getSmallestIntegerContainer();
            auto changed = 0, outside = 0;

            for (int y = 0; y < before.getHeight(); ++y)
                for (int x = 0; x < before.getWidth(); ++x)
                    if (before.getPixelAt (x, y) != after.getPixelAt (x, y))
                    {
                        ++changed;
                        outside += inImage.contains (x, y) ? 0 : 1;
                    }

            EXPECT_GT (changed, 0) << from << " to " << to << " at scale " << scale;
            EXPECT_EQ (outside, 0) << from << " to " << to << " at scale " << scale;
            EXPECT_LT (area.getWidth() * area.getHeight(), 140 * 140 / 3) << "a small part of the knob";
        }
    }
}

TEST_F (PanelKnobs, TooltipIsThereBeforeAnyChange) { EXPECT_EQ (knobFor (id::inGain).getTooltip(), "0.00"); }

TEST_F (PanelKnobs, DoubleClickReturnsEveryKnobToItsDefault)
{
    for (size_t i = 0; i < knobs.size(); ++i)
    {
        auto& target = parameter (open.processor, knobParameters[i]);
        target.setValueNotifyingHost (0.9f);
        ASSERT_NE (target.getValue(), target.getDefaultValue());

        auto& knob = *knobs[i];
        knob.mouseDoubleClick (mouseEvent (knob, { 70, 70 }, leftButton(), { 70, 70 }, false, 2));

        EXPECT_FLOAT_EQ (target.getValue(), target.getDefaultValue()) << knobParameters[i];
    }
}

TEST_F (PanelKnobs, AKnobsValueTellsItsListenersWithoutPostingAMessage)
{
    // A posted notice would wake the message thread a second time for every automated block.
    struct Notices : juce::Value::Listener
    {
        void valueChanged (juce::Value&) override { ++count; }
        int count = 0;
    };

    for (size_t i = 0; i < knobs.size(); ++i)
    {
        Notices notices;
        auto& value = knobs[i]->getValueObject();
        value.addListener (&notices);
        knobs[i]->setValue (knobs[i]->getMaximum(), juce::dontSendNotification);
        value.removeListener (&notices);

        EXPECT_EQ (notices.count, 1) << knobParameters[i];
    }
}

TEST_F (PanelKnobs, PlainDragMovesOnlyItsOwnParameter)
{
    GestureCounter inGain (parameter (open.processor, id::inGain));
    GestureCounter outGain (parameter (open.processor, id::outGain));

    // 135 panel pixels for the full range at 1200 wide: 27 pixels up is a fifth, 9.6 dB.
    drag (inputKnob(), { 70, 70 }, { { 70, 60 }, { 70, 43 } }, leftButton());

    EXPECT_NEAR (parameterValue (open.processor, id::inGain), 9.6f, 0.051f);
    EXPECT_FLOAT_EQ (parameterValue (open.processor, id::outGain), 0.0f);
    EXPECT_EQ (inGain.begins, 1);
    EXPECT_EQ (inGain.ends, 1);
    EXPECT_EQ (outGain.begins, 0);
    EXPECT_EQ (outGain.valueChanges, 0);
}

struct MirrorCase
{
    float primaryStart, mirroredStart, upwardPixels, primaryEnd, mirroredEnd;
};

void PrintTo (const MirrorCase& c, std::ostream* out)
{
    auto& os = *out;
    os << c.upwardPixels << " px up from " << c.primaryStart << " / " << c.mirroredStart;
}

class MirroredDrag : public PanelKnobs, public testing::WithParamInterface<MirrorCase>
{
};

TEST_P (MirroredDrag, MovesBothGainsInOppositeDirections)
{
    const auto& c = GetParam();
    auto& inGain = parameter (open.processor, id::inGain);
    auto& outGain = parameter (open.processor, id::outGain);

    for (const auto modifiers : { rightButton(), leftButtonWithCommand() })
    {
        inGain.setValueNotifyingHost (c.primaryStart);
        outGain.setValueNotifyingHost (c.mirroredStart);
        inputKnob().mirrorDragPixels = 250.0f;

        GestureCounter inGestures (inGain), outGestures (outGain);
        auto& knob = inputKnob();
        const juce::Point<float> start { 70, 70 };
        const juce::Point<float> end { 95, 70 - c.upwardPixels };

        knob.mouseDown (mouseEvent (knob, start, modifiers, start, false));
        knob.mouseDrag (mouseEvent (knob, end, modifiers, start, true));

        EXPECT_NEAR (inGain.getValue(), c.primaryEnd, 1e-3);
        EXPECT_NEAR (outGain.getValue(), c.mirroredEnd, 1e-3);

        // Back at the start height, sideways movement aside: both values as they were.
        knob.mouseDrag (mouseEvent (knob, { 20, 70 }, modifiers, start, true));
        EXPECT_NEAR (inGain.getValue(), c.primaryStart, 1e-3);
        EXPECT_NEAR (outGain.getValue(), c.mirroredStart, 1e-3);

        knob.mouseUp (mouseEvent (knob, { 20, 70 }, juce::ModifierKeys(), start, true));

        EXPECT_EQ (inGestures.begins, 1);
        EXPECT_EQ (inGestures.ends, 1);
        EXPECT_EQ (outGestures.begins, 1);
        EXPECT_EQ (outGestures.ends, 1);
    }
}

INSTANTIATE_TEST_SUITE_P (Travel, MirroredDrag,
                          testing::Values (MirrorCase { 0.5f, 0.5f, 50.0f, 0.7f, 0.3f },
                                           MirrorCase { 0.9f, 0.2f, 200.0f, 1.0f, 0.0f },
                                           MirrorCase { 0.5f, 0.5f, -50.0f, 0.3f, 0.7f },
                                           MirrorCase { 0.25f, 0.75f, 0.0f, 0.25f, 0.75f }));

TEST_F (PanelKnobs, MirroredDragChangesTheGainsDecibelForDecibel)
{
    auto& knob = inputKnob();
    knob.mirrorDragPixels = 250.0f;

    // 250 pixels for 48 dB: 25 pixels up is +4.8 dB in, -4.8 dB out.
    drag (knob, { 70, 70 }, { { 70, 45 } }, rightButton());

    EXPECT_NEAR (parameterValue (open.processor, id::inGain), 4.8f, 0.051f);
    EXPECT_NEAR (parameterValue (open.processor, id::outGain), -4.8f, 0.051f);
}

TEST_F (PanelKnobs, RightClickWithoutMovementIsOneGesturePairAndNoChange)
{
    GestureCounter inGain (parameter (open.processor, id::inGain));
    GestureCounter outGain (parameter (open.processor, id::outGain));

    drag (inputKnob(), { 70, 70 }, {}, rightButton());

    for (const auto* counter : { &inGain, &outGain })
    {
        EXPECT_EQ (counter->begins, 1);
        EXPECT_EQ (counter->ends, 1);
        EXPECT_EQ (counter->valueChanges, 0);
    }
}

TEST_F (PanelKnobs, TurningThePanelOverMidDragEndsBothGestures)
{
    GestureCounter inGain (parameter (open.processor, id::inGain));
    GestureCounter outGain (parameter (open.processor, id::outGain));
    auto& knob = inputKnob();

    knob.mouseDown (mouseEvent (knob, { 70, 70 }, rightButton(), { 70, 70 }, false));
    knob.mouseDrag (mouseEvent (knob, { 70, 40 }, rightButton(), { 70, 70 }, true));
    click (open.canvas(), OruCanvas::logoBounds.getCentre().toFloat());

    ASSERT_TRUE (open.canvas().isShowingBack());
    EXPECT_EQ (inGain.ends, 1);
    EXPECT_EQ (outGain.ends, 1);

    // The release that follows belongs to no drag any more.
    knob.mouseUp (mouseEvent (knob, { 70, 40 }, juce::ModifierKeys(), { 70, 70 }, true));
    EXPECT_EQ (inGain.ends, 1);
    EXPECT_EQ (outGain.ends, 1);
}

/** The panel on screen at 1200 wide, one panel pixel per screen pixel, with the canvas's timer
    stopped and paint probes over the input knob: one in the middle of the cap, two that
    pointerProbesAt places on the pointer's path. IN_GAIN starts at 0 dB, the pointer straight up. */
class KnobOnScreen : public testing::Test
{
protected:
    KnobOnScreen() : open (1200, true)
    {
        // The tests call the canvas's tick themselves; the real timer, which fires while messages
        // are pumped, would show a knob in the middle of a burst on a slow machine.
        canvas().stopTimer();

        for (auto* probe : { &capProbe, &oldPointerProbe, &newPointerProbe })
            canvas().addAndMakeVisible (*probe);

        capProbe.setBounds (knob().getBounds().withSizeKeepingCentre (4, 4));
        pointerProbesAt (0.5f, 0.5f);
    }

    OruCanvas& canvas() { return open.canvas(); }
    juce::Slider& knob() { return knobFor (canvas(), id::inGain); }

    /** Puts the two pointer probes on the middle of the pointer at two normalised values, and
        starts counting afresh. */
    void pointerProbesAt (float oldValue, float newValue)
    {
        for (auto [probe, value] : { std::pair (&oldPointerProbe, oldValue), std::pair (&newPointerProbe, newValue) })
        {
            // Cap radius 54.
            const auto angle = pointerAngle (value);
            const auto middle = knob().getBounds().getCentre().toFloat()
                                + juce::Point<float> (std::sin (angle), -std::cos (angle)) * (0.83f * 54.0f);
            probe->setBounds (juce::Rectangle<int> (4, 4).withCentre (middle.roundToInt()));
        }

        open.flushRepaints();

        for (auto* probe : { &capProbe, &oldPointerProbe, &newPointerProbe })
            probe->paints = 0;
    }

    /** One audio block's automation of IN_GAIN, made on another thread as a host makes it, and
        its arrival at the knob. */
    void automateInputGain (float normalised)
    {
        auto& inGain = parameter (open.processor, id::inGain);
        std::thread audioThread ([&inGain, normalised] { inGain.setValueNotifyingHost (normalised); });
        audioThread.join();

        const auto expected = inGain.convertFrom0to1 (normalised);
        ASSERT_TRUE (
            hosting::pumpMessagesUntil ([&] { return std::abs (knob().getValue() - expected) < 1.0e-3; }, 2000));
    }

    /** A mouse event as the window delivers it, at a point of the panel. */
    void mouseAt (juce::Point<float> panelPoint, juce::ModifierKeys buttons)
    {
        mouseTimeMs += 20;
        open.editor->getPeer()->handleMouseEvent (juce::MouseInputSource::InputSourceType::mouse, panelPoint, buttons,
                                                  juce::MouseInputSource::defaultPressure,
                                                  juce::MouseInputSource::defaultOrientation, mouseTimeMs);
    }

    OpenEditor open;
    PaintProbe capProbe, oldPointerProbe, newPointerProbe;
    juce::int64 mouseTimeMs = juce::Time::currentTimeMillis();
};

TEST_F (KnobOnScreen, AutomationRepaintsTheKnobAtMostOncePerTickAndTheTickShowsTheLatestValue)
{
    // About 33 ms of 256-sample blocks at 48 kHz per tick.
    constexpr int blocksPerTick = 6;
    auto previous = 0.5f;

    for (const auto lastValue : { 0.75f, 1.0f })
    {
        pointerProbesAt (previous, lastValue);

        for (int block = blocksPerTick - 1; block >= 0; --block)
        {
            automateInputGain (lastValue - 0.02f * static_cast<float> (block));
            open.flushRepaints();
        }

        canvas().timerCallback();
        open.flushRepaints();

        EXPECT_EQ (newPointerProbe.paints, 1) << "one repaint for " << blocksPerTick << " blocks";

        const auto shown = canvas().createComponentSnapshot (knob().getBounds());
        const auto angle = pointerAngle (lastValue);
        EXPECT_TRUE (isPointerRed (knobPixelAt (shown, angle, 0.83f))) << "pointer at " << lastValue;
        EXPECT_FALSE (isPointerRed (knobPixelAt (shown, angle - 0.2f, 0.83f))) << "nothing at the value before";
        previous = lastValue;
    }
}

TEST_F (KnobOnScreen, AChangeFromAutomationRepaintsWhereThePointerWasAndIsButNotTheCap)
{
    pointerProbesAt (0.5f, 0.75f);
    automateInputGain (0.75f);

    canvas().timerCallback();
    open.flushRepaints();

    EXPECT_EQ (oldPointerProbe.paints, 1);
    EXPECT_EQ (newPointerProbe.paints, 1);
    EXPECT_EQ (capProbe.paints, 0);
}

TEST_F (KnobOnScreen, TheUsersOwnDragRepaintsWithoutWaitingForATick)
{
    const auto centre = knob().getBounds().getCentre().toFloat();
    const auto start = knob().getValue();
    GestureCounter inGain (parameter (open.processor, id::inGain));

    mouseAt (centre, juce::ModifierKeys::leftButtonModifier);
    open.flushRepaints();
    capProbe.paints = 0;

    mouseAt (centre.translated (0.0f, -20.0f), juce::ModifierKeys::leftButtonModifier);
    open.flushRepaints();

    EXPECT_GT (knob().getValue(), start) << "the drag turned the knob";
    EXPECT_GE (capProbe.paints, 1);

    mouseAt (centre.translated (0.0f, -20.0f), juce::ModifierKeys());
    EXPECT_EQ (inGain.begins, 1) << "the host saw the gesture";
    EXPECT_EQ (inGain.ends, 1);
}

TEST (MirrorDragKnob, StalePressAndDestructionEndTheirGestures)
{
    AmbrelAcousticAudioProcessor processor;
    GestureCounter inGain (parameter (processor, id::inGain));
    GestureCounter outGain (parameter (processor, id::outGain));

    {
        OruMirrorDragKnob knob;
        knob.primaryParameter = &parameter (processor, id::inGain);
        knob.mirroredParameter = &parameter (processor, id::outGain);

        // A press whose release never arrived, then another press: the first pair is closed first.
        knob.mouseDown (mouseEvent (knob, { 5, 5 }, rightButton(), { 5, 5 }, false));
        knob.mouseDown (mouseEvent (knob, { 5, 5 }, rightButton(), { 5, 5 }, false));
        EXPECT_EQ (inGain.begins, 2);
        EXPECT_EQ (inGain.ends, 1);
    }

    EXPECT_EQ (inGain.ends, 2);
    EXPECT_EQ (outGain.begins, 2);
    EXPECT_EQ (outGain.ends, 2);
}

TEST (MirrorDragKnob, WithoutBothParametersEveryDragIsAnOrdinaryOne)
{
    AmbrelAcousticAudioProcessor processor;
    GestureCounter inGain (parameter (processor, id::inGain));

    OruMirrorDragKnob knob;
    knob.setSliderStyle (juce::Slider::RotaryHorizontalVerticalDrag);
    knob.setBounds (0, 0, 140, 140);
    knob.primaryParameter = &parameter (processor, id::inGain);

    drag (knob, { 70, 70 }, { { 70, 20 } }, rightButton());

    EXPECT_EQ (inGain.begins, 0);
    EXPECT_GT (knob.getValue(), knob.getMinimum()) << "the knob itself moved";
}
} // namespace
