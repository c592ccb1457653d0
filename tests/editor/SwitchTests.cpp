#include "EditorTestHelpers.h"
#include "MessagePump.h"

#include "../../editor/OruCompRoutingSwitch.h"
#include "../../editor/OruInputSourceSwitch.h"
#include "../../editor/OruToggleSwitch.h"
#include "../../editor/SwitchParameter.h"
#include "../../processor/ParameterIds.h"

#include <gtest/gtest.h>

#include <ostream>

#include <thread>

using namespace editor_test;

namespace
{
namespace id = ParameterIds;

int choiceOf (AmbrelAcousticAudioProcessor& processor, const char* parameterId)
{
    return juce::roundToInt (parameterValue (processor, parameterId));
}

/** The parameter's choice after each of count clicks in the middle of the switch. */
std::vector<int> choicesAfterClicks (juce::Component& control, AmbrelAcousticAudioProcessor& processor,
                                     const char* parameterId, int count)
{
    std::vector<int> choices;

    for (int i = 0; i < count; ++i)
    {
        click (control, control.getLocalBounds().getCentre().toFloat());
        choices.push_back (choiceOf (processor, parameterId));
    }

    return choices;
}

class Switches : public testing::Test
{
protected:
    AmbrelAcousticAudioProcessor processor;
};

TEST_F (Switches, InputSwitchClicksStepBackAndForthFromMic)
{
    OruInputSourceSwitch inputSwitch (processor.apvts, id::inputSource, {}, {}, {});
    inputSwitch.setBounds (0, 0, 150, 183);

    // LINE 1, MIC, LINE 2, MIC, LINE 1, MIC as choice indices.
    EXPECT_EQ (choicesAfterClicks (inputSwitch, processor, id::inputSource, 6),
               (std::vector<int> { 1, 0, 2, 0, 1, 0 }));
}

TEST_F (Switches, FilterSwitchClicksTurnAtEitherEnd)
{
    OruToggleSwitch fromBottom (processor.apvts, id::hpfState);
    fromBottom.setBounds (0, 0, 46, 127);
    EXPECT_EQ (choicesAfterClicks (fromBottom, processor, id::hpfState, 5), (std::vector<int> { 1, 0, 1, 2, 1 }));

    setParameter (processor, id::lpfState, 0.0f);
    OruToggleSwitch fromTop (processor.apvts, id::lpfState);
    fromTop.setBounds (0, 0, 46, 127);
    EXPECT_EQ (fromTop.getPosition(), 0);
    EXPECT_EQ (choicesAfterClicks (fromTop, processor, id::lpfState, 3), (std::vector<int> { 1, 2, 1 }));
}

TEST_F (Switches, RoutingSwitchClickToggles)
{
    OruCompRoutingSwitch routing (processor.apvts, id::compRouting);
    routing.setBounds (0, 0, 92, 46);
    EXPECT_EQ (choicesAfterClicks (routing, processor, id::compRouting, 3), (std::vector<int> { 0, 1, 0 }));
}

struct DragCase
{
    float position;
    int choice;
};

void PrintTo (const DragCase& c, std::ostream* out)
{
    auto& os = *out;
    os << "to " << c.position;
}

class InputSwitchDrag : public Switches, public testing::WithParamInterface<DragCase>
{
};

TEST_P (InputSwitchDrag, SelectsTheThirdUnderTheMouse)
{
    OruInputSourceSwitch inputSwitch (processor.apvts, id::inputSource, {}, {}, {});
    inputSwitch.setBounds (0, 0, 150, 183);

    drag (inputSwitch, { 75, 90 }, { { 70, 90 }, { GetParam().position, 120 } }, leftButton());

    EXPECT_EQ (choiceOf (processor, id::inputSource), GetParam().choice);
}

// Left third LINE 1, middle MIC, right LINE 2; beyond either side the end choice stays.
INSTANTIATE_TEST_SUITE_P (Thirds, InputSwitchDrag,
                          testing::Values (DragCase { 10.0f, 1 }, DragCase { 49.0f, 1 }, DragCase { 51.0f, 0 },
                                           DragCase { 99.0f, 0 }, DragCase { 101.0f, 2 }, DragCase { -40.0f, 1 },
                                           DragCase { 400.0f, 2 }));

class FilterSwitchDrag : public Switches, public testing::WithParamInterface<DragCase>
{
};

TEST_P (FilterSwitchDrag, SelectsTheThirdInsideTheMargin)
{
    OruToggleSwitch filter (processor.apvts, id::hpfState);
    filter.setBounds (0, 0, 46, 127);

    drag (filter, { 23, 60 }, { { 23, 62 }, { 23, GetParam().position } }, leftButton());

    EXPECT_EQ (choiceOf (processor, id::hpfState), GetParam().choice);
    EXPECT_EQ (filter.getPosition(), GetParam().choice) << "the drawn knob follows the parameter";
}

// Inside the 8-pixel margin the 111-pixel travel splits at 45 and 82.
INSTANTIATE_TEST_SUITE_P (Thirds, FilterSwitchDrag,
                          testing::Values (DragCase { 10.0f, 0 }, DragCase { 44.0f, 0 }, DragCase { 46.0f, 1 },
                                           DragCase { 81.0f, 1 }, DragCase { 83.0f, 2 }, DragCase { -30.0f, 0 },
                                           DragCase { 300.0f, 2 }));

class RoutingSwitchDrag : public Switches, public testing::WithParamInterface<DragCase>
{
};

TEST_P (RoutingSwitchDrag, SelectsTheHalfInsideTheMargin)
{
    OruCompRoutingSwitch routing (processor.apvts, id::compRouting);
    routing.setBounds (0, 0, 92, 46);

    drag (routing, { 46, 23 }, { { 47, 23 }, { GetParam().position, 23 } }, leftButton());

    EXPECT_EQ (choiceOf (processor, id::compRouting), GetParam().choice);
}

// Pre left of 46 (8 + 76 / 2), Post from there on.
INSTANTIATE_TEST_SUITE_P (Halves, RoutingSwitchDrag,
                          testing::Values (DragCase { 20.0f, 0 }, DragCase { 45.0f, 0 }, DragCase { 47.0f, 1 },
                                           DragCase { 90.0f, 1 }, DragCase { -10.0f, 0 }, DragCase { 200.0f, 1 }));

TEST_F (Switches, MovementTheFrameworkDoesNotCallADragIsStillAClick)
{
    OruToggleSwitch filter (processor.apvts, id::hpfState);
    filter.setBounds (0, 0, 46, 127);

    filter.mouseDown (mouseEvent (filter, { 23, 100 }, leftButton(), { 23, 100 }, false));
    filter.mouseDrag (mouseEvent (filter, { 23, 20 }, leftButton(), { 23, 100 }, false));
    filter.mouseUp (mouseEvent (filter, { 23, 20 }, juce::ModifierKeys(), { 23, 100 }, false));

    EXPECT_EQ (choiceOf (processor, id::hpfState), 1) << "one step up from 2, not a drag to the top";
}

TEST_F (Switches, EveryPressIsOneGestureWithAtMostOneChangePerPosition)
{
    OruToggleSwitch filter (processor.apvts, id::hpfState);
    filter.setBounds (0, 0, 46, 127);
    GestureCounter gestures (parameter (processor, id::hpfState));

    drag (filter, { 23, 110 }, { { 23, 112 }, { 23, 20 }, { 23, 21 }, { 23, 22 }, { 23, 60 } }, leftButton());

    EXPECT_EQ (gestures.begins, 1);
    EXPECT_EQ (gestures.ends, 1);
    EXPECT_EQ (gestures.valueChanges, 2) << "to 0, then to 1; repeated positions send nothing";

    click (filter, { 23, 60 });
    EXPECT_EQ (gestures.begins, 2);
    EXPECT_EQ (gestures.ends, 2);
}

TEST_F (Switches, PressesInTheSlideSwitchMarginsReachThePanelUnderneath)
{
    juce::Component panel;
    panel.setBounds (0, 0, 300, 300);
    panel.setVisible (true);
    OruToggleSwitch filter (processor.apvts, id::hpfState);
    OruCompRoutingSwitch routing (processor.apvts, id::compRouting);
    panel.addAndMakeVisible (filter);
    panel.addAndMakeVisible (routing);
    filter.setBounds (10, 10, 46, 127);
    routing.setBounds (100, 200, 92, 46);

    struct Probe
    {
        juce::Point<int> point;
        juce::Component* expected;
    };

    for (const auto& probe :
         { Probe { { 13, 70 }, &panel }, Probe { { 33, 12 }, &panel }, Probe { { 33, 136 }, &panel },
           Probe { { 52, 70 }, &panel }, Probe { { 18, 70 }, &filter }, Probe { { 47, 128 }, &filter },
           Probe { { 104, 220 }, &panel }, Probe { { 150, 203 }, &panel }, Probe { { 108, 208 }, &routing },
           Probe { { 183, 237 }, &routing }, Probe { { 184, 220 }, &panel } })
        EXPECT_EQ (panel.getComponentAt (probe.point), probe.expected) << probe.point.toString();
}

TEST_F (Switches, FollowHostAutomationWithoutGestures)
{
    OruInputSourceSwitch inputSwitch (processor.apvts, id::inputSource, {}, {}, {});
    OruToggleSwitch filter (processor.apvts, id::lpfState);
    OruCompRoutingSwitch routing (processor.apvts, id::compRouting);
    GestureCounter inputGestures (parameter (processor, id::inputSource));
    GestureCounter filterGestures (parameter (processor, id::lpfState));
    GestureCounter routingGestures (parameter (processor, id::compRouting));

    // The host's automation thread.
    std::thread automation (
        [this]
        {
            parameter (processor, id::inputSource).setValueNotifyingHost (1.0f);
            parameter (processor, id::lpfState).setValueNotifyingHost (0.5f);
            parameter (processor, id::compRouting).setValueNotifyingHost (0.0f);
        });
    automation.join();

    EXPECT_TRUE (hosting::pumpMessagesUntil (
        [&] { return inputSwitch.getPosition() == 2 && filter.getPosition() == 1 && routing.getPosition() == 0; },
        2000))
        << "LINE 2 on the right, the middle filter, Pre";

    // And from the message thread, at once.
    setParameter (processor, id::inputSource, 1.0f);
    EXPECT_EQ (inputSwitch.getPosition(), 0) << "LINE 1 on the left";

    for (const auto* gestures : { &inputGestures, &filterGestures, &routingGestures })
        EXPECT_EQ (gestures->begins, 0);
}

TEST_F (Switches, DrawnKnobFollowsTheParameter)
{
    OruToggleSwitch filter (processor.apvts, id::hpfState);
    filter.setBounds (0, 0, 46, 127);

    // The knob's centre sits 21.8, 63.5 or 105.2 pixels from the top; its top is light metal.
    const std::array<int, 3> knobCentreY { 22, 64, 105 };

    for (int choice = 0; choice < 3; ++choice)
    {
        setParameter (processor, id::hpfState, static_cast<float> (choice));
        const auto image = filter.createComponentSnapshot (filter.getLocalBounds());

        for (int position = 0; position < 3; ++position)
        {
            const auto brightness = image.getPixelAt (23, knobCentreY[static_cast<size_t> (position)]).getBrightness();

            if (position == choice)
                EXPECT_GT (brightness, 0.45f) << "knob at " << position;
            else
                EXPECT_LT (brightness, 0.2f) << "empty slot at " << position;
        }
    }
}

TEST_F (Switches, InputSwitchShowsThePhotographOfItsPosition)
{
    juce::Image mic (juce::Image::ARGB, 40, 40, true), line1 (juce::Image::ARGB, 40, 40, true),
        line2 (juce::Image::ARGB, 40, 40, true);
    mic.clear (mic.getBounds(), juce::Colours::red);
    line1.clear (line1.getBounds(), juce::Colours::green);
    line2.clear (line2.getBounds(), juce::Colours::blue);

    OruInputSourceSwitch inputSwitch (processor.apvts, id::inputSource, mic, line1, line2);
    inputSwitch.setBounds (0, 0, 150, 183);

    for (const auto& [choice, colour] :
         { std::pair (0, juce::Colours::red), std::pair (1, juce::Colours::green), std::pair (2, juce::Colours::blue) })
    {
        setParameter (processor, id::inputSource, static_cast<float> (choice));
        const auto image = inputSwitch.createComponentSnapshot (inputSwitch.getLocalBounds());

        // Scaled to fit and centred: a 150-pixel square from 16.5 pixels down.
        EXPECT_EQ (image.getPixelAt (75, 90), colour);
        EXPECT_EQ (image.getPixelAt (75, 20), colour);
        EXPECT_EQ (image.getPixelAt (75, 10).getAlpha(), 0);
        EXPECT_EQ (image.getPixelAt (75, 172).getAlpha(), 0);
    }
}

TEST_F (Switches, InputSwitchWithoutItsPhotographsDrawsNothing)
{
    OruInputSourceSwitch inputSwitch (processor.apvts, id::inputSource, {}, {}, {});
    inputSwitch.setBounds (0, 0, 150, 183);
    const auto image = inputSwitch.createComponentSnapshot (inputSwitch.getLocalBounds());

    for (int y = 0; y < image.getHeight(); y += 7)
        for (int x = 0; x < image.getWidth(); x += 7)
            ASSERT_EQ (image.getPixelAt (x, y).getAlpha(), 0);
}

TEST (SwitchValues, NearestChoiceRoundsHalvesAwayFromZeroAndStaysInRange)
{
    struct Case
    {
        float value;
        int highest, choice;
    };

    for (const auto& c :
         { Case { 0.49f, 2, 0 }, Case { 0.5f, 2, 1 }, Case { 1.5f, 2, 2 }, Case { 2.5f, 2, 2 }, Case { -0.5f, 2, 0 },
           Case { -3.0f, 2, 0 }, Case { 7.0f, 2, 2 }, Case { 0.5f, 1, 1 }, Case { 0.49f, 1, 0 }, Case { 2.0f, 1, 1 } })
        EXPECT_EQ (SwitchParameter::nearestChoice (c.value, c.highest), c.choice) << c.value;
}
} // namespace
