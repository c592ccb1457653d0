/*
 * Tests the panel's choice switches, each built on its own against a real processor's parameter
 * tree with no editor around it. A SwitchKind bundles a parameter id, the switch's size on the
 * panel and a factory; the Switches fixture builds a switch from it and reads the parameter back
 * as a whole choice. Table-driven suites apply clicks, drags, raw mouse events and host changes,
 * then compare the parameter, the switch's drawn position, gesture counts, hit-testing and
 * snapshot pixels with each row. The last tests call nearestChoice and
 * SwitchParameter::stepBackAndForth directly and check the latter against a closed-form triangle
 * wave.
 */
#include "EditorTestHelpers.h"
#include "MessagePump.h"

#include "../../editor/switches/OruCompRoutingSwitch.h"
#include "../../editor/switches/OruInputSourceSwitch.h"
#include "../../editor/switches/OruToggleSwitch.h"
#include "../../editor/switches/SwitchParameter.h"
#include "../../processor/ChoiceIndex.h"
#include "../../processor/ParameterIds.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <optional>
#include <ostream>
#include <thread>

using namespace editor_test;

namespace
{
namespace id = ParameterIds;

/** One switch of the panel: its parameter, its size on the panel and how it is built. */
struct SwitchKind
{
    const char* parameterId;
    int width, height;
    // A plain function pointer, so each kind can be a constant at namespace scope; build passes it
    // the same id that the kind stores.
    std::unique_ptr<OruChoiceSwitch> (*make) (juce::AudioProcessorValueTreeState&, const char* parameterId);
};

// One factory for every switch whose constructor takes only the tree and the id.
template <typename SlideSwitch>
std::unique_ptr<OruChoiceSwitch> makeSlideSwitch (juce::AudioProcessorValueTreeState& tree, const char* parameterId)
{
    return std::make_unique<SlideSwitch> (tree, parameterId);
}

// The input switch also takes three photographs; empty images build it without them, which
// InputSwitchWithoutItsPhotographsDrawsNothing relies on.
std::unique_ptr<OruChoiceSwitch> makeInputSwitch (juce::AudioProcessorValueTreeState& tree, const char* parameterId)
{
    return std::make_unique<OruInputSourceSwitch> (tree, parameterId, juce::Image(), juce::Image(), juce::Image());
}

// These sizes set the switches' own pixels, and the drag, hit and knob tables below are written in
// those pixels, so changing a size moves every boundary those tables test.
const SwitchKind inputSwitch { id::inputSource, 150, 183, makeInputSwitch };
// High pass and low pass share a size and a class; each table row uses one of them.
const SwitchKind highPassSwitch { id::hpfState, 46, 127, makeSlideSwitch<OruToggleSwitch> };
const SwitchKind lowPassSwitch { id::lpfState, 46, 127, makeSlideSwitch<OruToggleSwitch> };
const SwitchKind routingSwitch { id::compRouting, 92, 46, makeSlideSwitch<OruCompRoutingSwitch> };

class Switches : public testing::Test
{
protected:
    // The size is set after construction, and each call makes a new switch on the fixture's single
    // processor.
    std::unique_ptr<OruChoiceSwitch> build (const SwitchKind& kind)
    {
        auto built = kind.make (processor.apvts, kind.parameterId);
        built->setSize (kind.width, kind.height);
        return built;
    }

    // Rounds the value parameterValue reports to the nearest whole choice, so every comparison is
    // on integers.
    int choiceOf (const SwitchKind& kind) { return juce::roundToInt (parameterValue (processor, kind.parameterId)); }

    // A new processor for each test, so values set by one row never reach another.
    AmbrelAcousticAudioProcessor processor;
};

// Joins the fixture with a parameter interface, so each table gets its own TEST_P suite that still
// shares build and choiceOf.
template <typename Case>
class SwitchTable : public Switches, public testing::WithParamInterface<Case>
{
};

// The name generator for every table here; case names must be unique within a table and usable in
// test names.
template <typename Case>
std::string caseName (const testing::TestParamInfo<Case>& info)
{
    return info.param.name;
}

struct ClickCase
{
    const char* name;
    const SwitchKind* kind;
    // startChoice is written before the switch is built; startPosition is the drawn position the
    // new switch must show for it.
    int startChoice, startPosition;
    // The index of the click before which the host change and the drag are applied; 0 applies them
    // before any click.
    int clicksBeforeMove;
    std::optional<int> hostChoice; // set from outside after those clicks
    std::optional<juce::Point<float>> dragTo; // a drag from the centre to here after those clicks
    std::vector<int> choices; // after each click
};

void PrintTo (const ClickCase& c, std::ostream* out) { *out << c.name; }

class SwitchClicks : public SwitchTable<ClickCase>
{
};

TEST_P (SwitchClicks, StepBackAndForthKeepingTheDirectionThroughDragsAndHostChanges)
{
    const auto& c = GetParam();
    // Set before the switch exists, so the switch has to pick up the current value when it is
    // built.
    setParameter (processor, c.kind->parameterId, static_cast<float> (c.startChoice));
    const auto control = build (*c.kind);
    // Every click lands on this centre, so the result depends only on the switch's current
    // position and direction.
    const auto centre = control->getLocalBounds().getCentre().toFloat();
    EXPECT_EQ (control->getPosition(), c.startPosition) << "a new switch shows the current value";

    std::vector<int> choices;

    for (size_t i = 0; i < c.choices.size(); ++i)
    {
        if (static_cast<int> (i) == c.clicksBeforeMove)
        {
            // The host change comes before the drag; no row in the table uses both.
            if (c.hostChoice.has_value())
                setParameter (processor, c.kind->parameterId, static_cast<float> (*c.hostChoice));

            if (c.dragTo.has_value())
                drag (*control, centre, { centre + juce::Point<float> (1.0f, 2.0f), *c.dragTo }, leftButton());
        }

        click (*control, centre);
        // Each click is judged by the parameter it leaves, not by what is drawn.
        choices.push_back (choiceOf (*c.kind));
    }

    // InputFromMic traced: choice 0 stands at the middle position 1; going down gives position 0,
    // choice 1, then it turns to position 1, choice 0, then position 2, choice 2, then back
    // through 1 and 0, giving 1, 0, 2, 0, 1, 0. In LowPassKeepsGoingUpThroughAHostChange the
    // clicks reach 1 and then 2, the host sets 1, and the next click still goes to 2 before
    // turning back to 1.
    EXPECT_EQ (choices, c.choices);
}

// Input choices: 0 MIC (middle), 1 LINE 1 (left), 2 LINE 2 (right). Filter position 0 is the top.
// The switches start going down (toward 0); moves from the host or a drag keep the direction.
INSTANTIATE_TEST_SUITE_P (
    Table, SwitchClicks,
    testing::Values (
        ClickCase { "InputFromMic", &inputSwitch, 0, 1, 0, {}, {}, { 1, 0, 2, 0, 1, 0 } },
        ClickCase { "InputAfterADragToLine2", &inputSwitch, 0, 1, 0, {}, { { 140, 90 } }, { 0, 1, 0, 2 } },
        ClickCase { "InputAfterTheHostPicksLine1", &inputSwitch, 0, 1, 0, 1, {}, { 0, 2, 0 } },
        ClickCase { "HighPassFromTheBottom", &highPassSwitch, 2, 2, 0, {}, {}, { 1, 0, 1, 2, 1 } },
        ClickCase { "LowPassFromTheTop", &lowPassSwitch, 0, 0, 0, {}, {}, { 1, 2, 1 } },
        ClickCase { "HighPassAfterTheHostMovesItToTheMiddle", &highPassSwitch, 2, 2, 0, 1, {}, { 0, 1, 2 } },
        ClickCase { "HighPassAfterTheHostMovesItToTheTop", &highPassSwitch, 2, 2, 0, 0, {}, { 1, 2, 1 } },
        ClickCase { "HighPassAfterADragToTheTop", &highPassSwitch, 2, 2, 0, {}, { { 23, 20 } }, { 1, 2 } },
        ClickCase { "LowPassKeepsGoingUpThroughAHostChange", &lowPassSwitch, 0, 0, 2, 1, {}, { 1, 2, 2, 1 } },
        ClickCase { "LowPassKeepsGoingUpThroughADrag", &lowPassSwitch, 0, 0, 2, {}, { { 23, 60 } }, { 1, 2, 2, 1 } },
        ClickCase { "RoutingFromPost", &routingSwitch, 1, 1, 0, {}, {}, { 0, 1, 0 } },
        ClickCase { "RoutingFromPre", &routingSwitch, 0, 0, 0, {}, {}, { 1, 0, 1 } },
        ClickCase { "RoutingAfterADragToPre", &routingSwitch, 1, 1, 0, {}, { { 20, 23 } }, { 1, 0 } },
        ClickCase { "RoutingAfterTheHostPicksPre", &routingSwitch, 1, 1, 0, 0, {}, { 1, 0 } }),
    caseName<ClickCase>);

// to is the drag's end in the switch's own pixels; choice and position are the parameter value and
// drawn position expected after it.
struct DragCase
{
    const char* name;
    const SwitchKind* kind;
    juce::Point<float> to;
    int choice, position;
};

void PrintTo (const DragCase& c, std::ostream* out) { *out << c.name; }

class SwitchDrags : public SwitchTable<DragCase>
{
};

TEST_P (SwitchDrags, SelectThePositionUnderTheMouse)
{
    const auto& c = GetParam();
    const auto control = build (*c.kind);
    const auto centre = control->getLocalBounds().getCentre().toFloat();

    // The same press, first step and jump as the moves in the click table.
    drag (*control, centre, { centre + juce::Point<float> (1.0f, 2.0f), c.to }, leftButton());

    // The filter boundaries come from 127 - 2 x 8 = 111 pixels of travel in thirds of 37: 8 + 37 =
    // 45 and 8 + 74 = 82, so y 44 gives 0, y 46 gives 1 and y 83 gives 2.
    EXPECT_EQ (choiceOf (*c.kind), c.choice);
    // Checked after the parameter, so the drawn position must come from the parameter rather than
    // from the mouse.
    EXPECT_EQ (control->getPosition(), c.position) << "the drawn state follows the parameter";
}

// Input: thirds of the whole 150-pixel width split at 50 and 100. Filter: the 111-pixel travel
// inside the 8-pixel margin splits at 45 and 82. Routing: Pre left of 46 (8 + 76 / 2), Post from
// there on. Beyond either end the end position stays.
INSTANTIATE_TEST_SUITE_P (Table, SwitchDrags,
                          testing::Values (DragCase { "InputLeft", &inputSwitch, { 10, 120 }, 1, 0 },
                                           DragCase { "InputLeftEdge", &inputSwitch, { 49, 120 }, 1, 0 },
                                           DragCase { "InputMiddleStart", &inputSwitch, { 51, 120 }, 0, 1 },
                                           DragCase { "InputMiddleEnd", &inputSwitch, { 99, 120 }, 0, 1 },
                                           DragCase { "InputRight", &inputSwitch, { 101, 120 }, 2, 2 },
                                           DragCase { "InputBeyondLeft", &inputSwitch, { -40, 120 }, 1, 0 },
                                           DragCase { "InputBeyondRight", &inputSwitch, { 400, 120 }, 2, 2 },
                                           DragCase { "FilterTop", &highPassSwitch, { 23, 10 }, 0, 0 },
                                           DragCase { "FilterTopEdge", &highPassSwitch, { 23, 44 }, 0, 0 },
                                           DragCase { "FilterMiddleStart", &highPassSwitch, { 23, 46 }, 1, 1 },
                                           DragCase { "FilterMiddleEnd", &highPassSwitch, { 23, 81 }, 1, 1 },
                                           DragCase { "FilterBottom", &highPassSwitch, { 23, 83 }, 2, 2 },
                                           DragCase { "FilterAbove", &highPassSwitch, { 23, -30 }, 0, 0 },
                                           DragCase { "FilterBelow", &highPassSwitch, { 23, 300 }, 2, 2 },
                                           DragCase { "RoutingPre", &routingSwitch, { 20, 23 }, 0, 0 },
                                           DragCase { "RoutingPreEdge", &routingSwitch, { 45, 23 }, 0, 0 },
                                           DragCase { "RoutingPostStart", &routingSwitch, { 47, 23 }, 1, 1 },
                                           DragCase { "RoutingPostEnd", &routingSwitch, { 90, 23 }, 1, 1 },
                                           DragCase { "RoutingBeyondLeft", &routingSwitch, { -10, 23 }, 0, 0 },
                                           DragCase { "RoutingBeyondRight", &routingSwitch, { 200, 23 }, 1, 1 }),
                          caseName<DragCase>);

// press and release are in the switch's own pixels; the row expects one click step even though the
// mouse moved between them.
struct UnflaggedMoveCase
{
    const char* name;
    const SwitchKind* kind;
    juce::Point<float> press, release;
    int choice;
};

void PrintTo (const UnflaggedMoveCase& c, std::ostream* out) { *out << c.name; }

class SwitchUnflaggedMoves : public SwitchTable<UnflaggedMoveCase>
{
};

TEST_P (SwitchUnflaggedMoves, MovementTheFrameworkDoesNotCallADragIsStillAClick)
{
    const auto& c = GetParam();
    const auto control = build (*c.kind);

    // The three events go straight to the switch's handlers, bypassing the desktop, each with
    // press as the mouse-down point.
    control->mouseDown (mouseEvent (*control, c.press, leftButton(), c.press, false));
    control->mouseDrag (mouseEvent (*control, c.release, leftButton(), c.press, false));
    // The release carries no buttons, as a real release does.
    control->mouseUp (mouseEvent (*control, c.release, juce::ModifierKeys(), c.press, false));

    EXPECT_EQ (choiceOf (*c.kind), c.choice) << "one step, not a drag to the release point";
}

INSTANTIATE_TEST_SUITE_P (
    Table, SwitchUnflaggedMoves,
    testing::Values (UnflaggedMoveCase { "InputStepsToLine1NotLine2", &inputSwitch, { 75, 90 }, { 140, 90 }, 1 },
                     UnflaggedMoveCase { "FilterStepsUpFrom2NotToTheTop", &highPassSwitch, { 23, 100 }, { 23, 20 }, 1 },
                     UnflaggedMoveCase { "RoutingStepsToPreNotPost", &routingSwitch, { 60, 23 }, { 80, 23 }, 0 }),
    caseName<UnflaggedMoveCase>);

struct GestureCase
{
    const char* name;
    const SwitchKind* kind;
    juce::Point<float> press;
    // The moves after the press; each path leaves the current position, reaches one end, lingers
    // there and crosses to the other side.
    std::vector<juce::Point<float>> path;
};

void PrintTo (const GestureCase& c, std::ostream* out) { *out << c.name; }

class SwitchGestures : public SwitchTable<GestureCase>
{
};

TEST_P (SwitchGestures, EveryPressIsOneGestureWithAtMostOneChangePerPosition)
{
    const auto& c = GetParam();
    const auto control = build (*c.kind);
    // Counts gesture begins, gesture ends and value changes on the parameter from this point,
    // after the switch has been built.
    GestureCounter gestures (parameter (processor, c.kind->parameterId));

    drag (*control, c.press, c.path, leftButton());

    EXPECT_EQ (gestures.begins, 1);
    EXPECT_EQ (gestures.ends, 1);
    EXPECT_EQ (gestures.valueChanges, 2) << "to the far end, then to the other side; repeats send nothing";

    click (*control, control->getLocalBounds().getCentre().toFloat());
    EXPECT_EQ (gestures.begins, 2);
    EXPECT_EQ (gestures.ends, 2);
    // A plain click afterwards makes a second gesture with exactly one more change.
    EXPECT_EQ (gestures.valueChanges, 3);
}

// Each path starts on the current position, goes to one end, lingers there and comes back.
INSTANTIATE_TEST_SUITE_P (
    Table, SwitchGestures,
    testing::Values (GestureCase { "Input",
                                   &inputSwitch,
                                   { 75, 90 },
                                   { { 76, 90 }, { 10, 90 }, { 11, 90 }, { 12, 90 }, { 140, 90 } } },
                     GestureCase { "Filter",
                                   &highPassSwitch,
                                   { 23, 110 },
                                   { { 23, 112 }, { 23, 20 }, { 23, 21 }, { 23, 22 }, { 23, 60 } } },
                     GestureCase { "Routing",
                                   &routingSwitch,
                                   { 70, 23 },
                                   { { 71, 23 }, { 20, 23 }, { 21, 23 }, { 22, 23 }, { 80, 23 } } }),
    caseName<GestureCase>);

struct HitCase
{
    const char* name;
    const SwitchKind* kind;
    juce::Point<int> point; // in the switch's own coordinates
    bool hitsSwitch;
};

void PrintTo (const HitCase& c, std::ostream* out) { *out << c.name; }

class SwitchHits : public SwitchTable<HitCase>
{
};

TEST_P (SwitchHits, PressesInTheSlideSwitchMarginsReachThePanelUnderneath)
{
    const auto& c = GetParam();
    // Offset from the panel's origin, so the lookup also has to convert between the panel's and
    // the switch's coordinates.
    const juce::Point<int> origin { 10, 20 };
    juce::Component panel;
    panel.setBounds (0, 0, 300, 300);
    // getComponentAt finds nothing on an invisible component, so the panel must be visible.
    panel.setVisible (true);
    const auto control = build (*c.kind);
    panel.addAndMakeVisible (*control);
    control->setTopLeftPosition (origin);

    // Margin points must fall through to the panel, not merely miss the switch.
    const auto* expected = c.hitsSwitch ? static_cast<juce::Component*> (control.get()) : &panel;
    // For the 46 x 127 filter the answering area is x 8..37 and y 8..118, so (8, 60) hits and (42,
    // 60) misses; for the 92 x 46 routing switch it is x 8..83 and y 8..37, so (83, 37) hits and
    // (84, 20) misses.
    EXPECT_EQ (panel.getComponentAt (origin + c.point), expected);
}

// The slide switches answer only inside their 8-pixel margin; the input switch on its whole rectangle.
INSTANTIATE_TEST_SUITE_P (Table, SwitchHits,
                          testing::Values (HitCase { "FilterLeftMargin", &highPassSwitch, { 3, 60 }, false },
                                           HitCase { "FilterTopMargin", &highPassSwitch, { 23, 2 }, false },
                                           HitCase { "FilterBottomMargin", &highPassSwitch, { 23, 126 }, false },
                                           HitCase { "FilterRightMargin", &highPassSwitch, { 42, 60 }, false },
                                           HitCase { "FilterInnerLeft", &highPassSwitch, { 8, 60 }, true },
                                           HitCase { "FilterInnerBottomRight", &highPassSwitch, { 37, 118 }, true },
                                           HitCase { "RoutingLeftMargin", &routingSwitch, { 4, 20 }, false },
                                           HitCase { "RoutingTopMargin", &routingSwitch, { 50, 3 }, false },
                                           HitCase { "RoutingInnerTopLeft", &routingSwitch, { 8, 8 }, true },
                                           HitCase { "RoutingInnerBottomRight", &routingSwitch, { 83, 37 }, true },
                                           HitCase { "RoutingRightMargin", &routingSwitch, { 84, 20 }, false },
                                           HitCase { "InputTopLeftCorner", &inputSwitch, { 0, 0 }, true },
                                           HitCase { "InputTopEdge", &inputSwitch, { 75, 4 }, true },
                                           HitCase { "InputBottomRightCorner", &inputSwitch, { 149, 182 }, true }),
                          caseName<HitCase>);

struct HostCase
{
    const char* name;
    const SwitchKind* kind;
    // A 0..1 normalised value set from another thread, unlike choiceFromMessageThread, which is a
    // plain choice set on the message thread.
    float normalisedFromAnotherThread;
    int positionLater;
    float choiceFromMessageThread;
    int positionAtOnce;
};

void PrintTo (const HostCase& c, std::ostream* out) { *out << c.name; }

class SwitchesFollowTheHost : public SwitchTable<HostCase>
{
};

TEST_P (SwitchesFollowTheHost, WithoutGestures)
{
    const auto& c = GetParam();
    const auto control = build (*c.kind);
    auto& watched = parameter (processor, c.kind->parameterId);
    GestureCounter gestures (watched);

    // The host's automation thread.
    std::thread automation ([&] { watched.setValueNotifyingHost (c.normalisedFromAnotherThread); });
    // Joined before any waiting, so the value is already stored when pumping starts.
    automation.join();

    // The switch may take a while to show a change made off the message thread, so messages are
    // pumped until the position matches or the wait runs out.
    EXPECT_TRUE (hosting::pumpMessagesUntil ([&] { return control->getPosition() == c.positionLater; }, 2000));

    // And from the message thread, at once.
    setParameter (processor, c.kind->parameterId, c.choiceFromMessageThread);
    // No pumping here, so a change made on the message thread must reach the drawn position at
    // once.
    EXPECT_EQ (control->getPosition(), c.positionAtOnce);

    // Host changes must never begin a gesture.
    EXPECT_EQ (gestures.begins, 0);
}

INSTANTIATE_TEST_SUITE_P (Table, SwitchesFollowTheHost,
                          testing::Values (HostCase { "InputLine2OnTheRightThenLine1OnTheLeft", &inputSwitch, 1.0f, 2,
                                                      1.0f, 0 },
                                           HostCase { "FilterMiddleThenTop", &lowPassSwitch, 0.5f, 1, 0.0f, 0 },
                                           HostCase { "RoutingPreThenPost", &routingSwitch, 0.0f, 0, 1.0f, 1 }),
                          caseName<HostCase>);

struct KnobCase
{
    const char* name;
    const SwitchKind* kind;
    // One knob centre per position, in the switch's own pixels, indexed by position.
    std::vector<juce::Point<int>> knobCentres; // by position
};

void PrintTo (const KnobCase& c, std::ostream* out) { *out << c.name; }

class SlideSwitchKnobs : public SwitchTable<KnobCase>
{
};

TEST_P (SlideSwitchKnobs, DrawnKnobFollowsTheParameter)
{
    const auto& c = GetParam();
    const auto control = build (*c.kind);

    for (int choice = 0; choice < static_cast<int> (c.knobCentres.size()); ++choice)
    {
        setParameter (processor, c.kind->parameterId, static_cast<float> (choice));
        // A new snapshot after each change of choice, so what is drawn has to follow the
        // parameter.
        const auto image = control->createComponentSnapshot (control->getLocalBounds());

        // The knob is light metal at its centre, the empty slot dark.
        for (int position = 0; position < static_cast<int> (c.knobCentres.size()); ++position)
        {
            const auto centre = c.knobCentres[static_cast<size_t> (position)];
            // A brightness above 0.45 marks the knob and below 0.2 an empty slot; anything in
            // between fails both checks.
            const auto brightness = image.getPixelAt (centre.x, centre.y).getBrightness();

            if (position == choice)
                EXPECT_GT (brightness, 0.45f) << "knob at " << position;
            else
                EXPECT_LT (brightness, 0.2f) << "empty slot at " << position;
        }
    }
}

// Filter: the knob's centre sits 21.8, 63.5 or 105.2 pixels from the top. Routing: 21.8 (Pre) or
// 70.2 (Post) pixels from the left, 23 from the top.
INSTANTIATE_TEST_SUITE_P (
    Table, SlideSwitchKnobs,
    testing::Values (KnobCase { "Filter", &highPassSwitch, { { 23, 22 }, { 23, 64 }, { 23, 105 } } },
                     KnobCase { "Routing", &routingSwitch, { { 22, 23 }, { 70, 23 } } }),
    caseName<KnobCase>);

TEST_F (Switches, InputSwitchShowsThePhotographOfItsPosition)
{
    // Opaque single-colour pictures, so the pixels alone tell which picture is shown.
    juce::Image mic (juce::Image::ARGB, 40, 40, true), line1 (juce::Image::ARGB, 40, 40, true),
        line2 (juce::Image::ARGB, 40, 40, true);
    mic.clear (mic.getBounds(), juce::Colours::red);
    line1.clear (line1.getBounds(), juce::Colours::green);
    line2.clear (line2.getBounds(), juce::Colours::blue);

    // Built directly rather than through build, because this switch needs real photographs.
    OruInputSourceSwitch control (processor.apvts, id::inputSource, mic, line1, line2);
    control.setBounds (0, 0, 150, 183);

    for (const auto& [choice, colour] :
         { std::pair (0, juce::Colours::red), std::pair (1, juce::Colours::green), std::pair (2, juce::Colours::blue) })
    {
        setParameter (processor, id::inputSource, static_cast<float> (choice));
        const auto image = control.createComponentSnapshot (control.getLocalBounds());

        // Scaled to fit and centred: a 150-pixel square from 16.5 pixels down.
        EXPECT_EQ (image.getPixelAt (75, 90), colour);
        // The 40-pixel pictures scale to 150 pixels, covering y 16.5..166.5 inside the 183-pixel
        // height, so y 20 lies inside while y 10 and y 172 stay transparent.
        EXPECT_EQ (image.getPixelAt (75, 20), colour);
        EXPECT_EQ (image.getPixelAt (75, 10).getAlpha(), 0);
        EXPECT_EQ (image.getPixelAt (75, 172).getAlpha(), 0);
    }
}

TEST_F (Switches, InputSwitchWithoutItsPhotographsDrawsNothing)
{
    const auto control = build (inputSwitch);
    const auto image = control->createComponentSnapshot (control->getLocalBounds());

    // Sampling every seventh pixel in both directions; any opaque sample stops the test.
    for (int y = 0; y < image.getHeight(); y += 7)
        for (int x = 0; x < image.getWidth(); x += 7)
            ASSERT_EQ (image.getPixelAt (x, y).getAlpha(), 0);
}

// A choice parameter holds whole numbers; an exact half, which no choice value is, is left open.
TEST (SwitchValues, NearestChoiceTakesTheClosestPositionAndStaysInRange)
{
    struct Case
    {
        // value is the plain parameter value, highest is the index of the last choice, and choice
        // is the expected result.
        float value;
        int highest, choice;
    };

    // Within range 1.49 and 1.51 fall on either side of the half; outside it -3 clamps to 0, and 7
    // and 2.0 clamp to the highest choice.
    for (const auto& c :
         { Case { 0.0f, 2, 0 }, Case { 1.0f, 2, 1 }, Case { 2.0f, 2, 2 }, Case { 0.49f, 2, 0 }, Case { 0.51f, 2, 1 },
           Case { 1.49f, 2, 1 }, Case { 1.51f, 2, 2 }, Case { -0.49f, 2, 0 }, Case { -3.0f, 2, 0 }, Case { 7.0f, 2, 2 },
           Case { 0.51f, 1, 1 }, Case { 0.49f, 1, 0 }, Case { 2.0f, 1, 1 } })
        EXPECT_EQ (nearestChoice (c.value, c.highest), c.choice) << c.value << " of 0.." << c.highest;
}

/** Where a switch bouncing between 0 and last stands after steps clicks, when it starts at start
    moving in direction: a triangle wave of period 2 * last. */
int bouncedPosition (int last, int start, int direction, int steps)
{
    // With a single position there is nowhere to move.
    if (last == 0)
        return 0;

    const auto period = 2 * last;
    // Going down from start is treated as going up from period - start, so one formula covers both
    // directions, and phase is never negative because start never exceeds last.
    const auto phase = (direction > 0 ? start : period - start) + steps;
    // With last 2, starting at 0 going up, after 3 steps the period is 4, the phase 3, |3 - 2| = 1
    // and the position 2 - 1 = 1, after 0 -> 1 -> 2 -> 1.
    return last - std::abs (phase % period - last);
}

TEST (SwitchValues, StepBackAndForthTurnsAtEitherEndForAnyNumberOfPositions)
{
    for (const auto count : { 1, 2, 3, 4, 5 })
    {
        const auto last = count - 1;

        for (int start = 0; start <= last; ++start)
        {
            for (const auto direction : { -1, 1 })
            {
                auto position = start;
                auto stepDirection = direction;

                // 3 x count clicks pass each end at least once for every count tried.
                for (int step = 1; step <= 3 * count; ++step)
                {
                    // stepDirection is never reassigned in this loop, so any turn at an end must
                    // come from stepBackAndForth itself.
                    position = SwitchParameter::stepBackAndForth (position, stepDirection, last);
                    ASSERT_EQ (position, bouncedPosition (last, start, direction, step))
                        << count << " positions from " << start << " going " << direction << ", click " << step;
                }
            }
        }
    }
}
} // namespace
