#include "../../editor/switches/FootswitchButton.h"
#include "../../editor/switches/OruCompRoutingSwitch.h"
#include "../../editor/switches/OruInputSourceSwitch.h"
#include "../../editor/switches/OruToggleSwitch.h"
#include "../../processor/ParameterIds.h"
#include "EditorTestHelpers.h"
#include "ImageComparison.h"
#include "IsolatedUser.h"
#include "LoopbackHttpServer.h"
#include "MessagePump.h"

#include <gtest/gtest.h>

#include <limits>

using namespace editor_test;

// The panel as a screen reader and the keyboard meet it: through JUCE's accessibility handlers,
// which the Windows and macOS bridges read, and through key presses delivered by the window.
namespace
{
using Role = juce::AccessibilityRole;

/** The control bound to a parameter, found by its type and drawing order. */
juce::Component& controlFor (OruCanvas& canvas, const juce::String& parameterId)
{
    if (parameterId == ParameterIds::inputSource)
        return *childrenOfType<OruInputSourceSwitch> (canvas).at (0);
    if (parameterId == ParameterIds::hpfState)
        return *childrenOfType<OruToggleSwitch> (canvas).at (0);
    if (parameterId == ParameterIds::lpfState)
        return *childrenOfType<OruToggleSwitch> (canvas).at (1);
    if (parameterId == ParameterIds::compRouting)
        return *childrenOfType<OruCompRoutingSwitch> (canvas).at (0);
    if (parameterId == ParameterIds::bypass)
        return *childrenOfType<FootswitchButton> (canvas).at (0);

    return knobFor (canvas, parameterId.toRawUTF8());
}

juce::AccessibilityHandler& handlerOf (juce::Component& component)
{
    auto* handler = component.getAccessibilityHandler();

    if (handler == nullptr)
        throw std::runtime_error ("no accessibility handler");

    return *handler;
}

juce::AccessibilityValueInterface& valueOf (juce::Component& component)
{
    auto* value = handlerOf (component).getValueInterface();

    if (value == nullptr)
        throw std::runtime_error ("no value interface");

    return *value;
}

/** A key as the window receives it: to the focused component, then up to the host. */
bool press (OpenEditor& open, int keyCode, juce::ModifierKeys modifiers = {}, juce::juce_wchar character = 0)
{
    return open.editor->getPeer()->handleKeyPress (juce::KeyPress (keyCode, modifiers, character));
}

const auto shift = juce::ModifierKeys (juce::ModifierKeys::shiftModifier);
const auto ctrl = juce::ModifierKeys (juce::ModifierKeys::ctrlModifier);

/** An editor on screen with a window peer, which the accessibility handlers need. */
class Accessible : public testing::Test
{
protected:
    Accessible() : open (1200, true) {}

    OruCanvas& canvas() { return open.canvas(); }
    juce::Component& control (const char* parameterId) { return controlFor (canvas(), parameterId); }

    void focus (const char* parameterId)
    {
        control (parameterId).grabKeyboardFocus();
        ASSERT_TRUE (control (parameterId).hasKeyboardFocus (false));
    }

    OpenEditor open;
};

// Each control with its host name and panel word, its role, and a value a host sets in the
// parameter's own unit with the text the parameter itself gives for it (one decimal for the
// 0.1 dB steps, three for the compressor, the choice texts, "Bypassed" for the footswitch).
struct ControlCase
{
    const char* parameterId;
    const char* title;
    Role role;
    float hostValue;
    const char* valueText;
};

const ControlCase controlCases[] {
    { ParameterIds::inGain, "In Gain (input)", Role::slider, 3.0f, "+3.0 dB" },
    { ParameterIds::outGain, "Out Gain (output)", Role::slider, -7.5f, "-7.5 dB" },
    { ParameterIds::cuerpo, "Cuerpo (body)", Role::slider, 2.5f, "+2.5 dB" },
    { ParameterIds::madera, "Madera (wood)", Role::slider, -12.0f, "-12.0 dB" },
    { ParameterIds::foco, "Foco (focus)", Role::slider, 0.0f, "0.0 dB" },
    { ParameterIds::brillo, "Brillo (shine)", Role::slider, 15.0f, "+15.0 dB" },
    { ParameterIds::compresor, "Compresor (comp)", Role::slider, 0.25f, "0.250" },
    { ParameterIds::inputSource, "Input Source (MIC, DI1, DI2)", Role::slider, 1.0f, "LINE 1" },
    { ParameterIds::hpfState, "HPF (high-pass)", Role::slider, 1.0f, "80 Hz (18 dB/oct)" },
    { ParameterIds::lpfState, "LPF (low-pass)", Role::slider, 0.0f, "8 kHz (12 dB/oct)" },
    { ParameterIds::compRouting, "Comp Routing (pre or post)", Role::slider, 0.0f, "Pre" },
    { ParameterIds::bypass, "Bypass (footswitch)", Role::toggleButton, 1.0f, "Bypassed" },
};

TEST_F (Accessible, EveryControlHasItsTitleRoleAndTheParametersOwnValueText)
{
    for (const auto& c : controlCases)
    {
        SCOPED_TRACE (c.parameterId);
        auto& handler = handlerOf (control (c.parameterId));
        EXPECT_EQ (handler.getTitle(), c.title);
        EXPECT_EQ (handler.getRole(), c.role);
        EXPECT_TRUE (handler.getCurrentState().isFocusable());
        EXPECT_FALSE (handler.isIgnored());

        setParameter (open.processor, c.parameterId, c.hostValue);
        EXPECT_EQ (valueOf (control (c.parameterId)).getCurrentValueAsString(), c.valueText);
    }

    // The footswitch is a toggle that is on while bypassed.
    auto& footswitch = handlerOf (control (ParameterIds::bypass));
    EXPECT_TRUE (footswitch.getCurrentState().isCheckable());
    EXPECT_TRUE (footswitch.getCurrentState().isChecked());
    setParameter (open.processor, ParameterIds::bypass, 0.0f);
    EXPECT_FALSE (footswitch.getCurrentState().isChecked());
    EXPECT_EQ (valueOf (control (ParameterIds::bypass)).getCurrentValueAsString(), "Active");
}

// A value set through the accessibility interface, as a screen reader's "set value" or its
// toggle does, with the parameter value (own unit) it must reach as one host gesture.
struct SetCase
{
    const char* parameterId;
    const char* typed; // null: the toggle action
    float expected;
};

const SetCase setCases[] {
    { ParameterIds::inGain, "+4.5 dB", 4.5f },
    { ParameterIds::outGain, "-10", -10.0f },
    { ParameterIds::cuerpo, "6 dB", 6.0f },
    { ParameterIds::madera, "-3.2 dB", -3.2f },
    { ParameterIds::foco, "11.9", 11.9f },
    { ParameterIds::brillo, "-14 dB", -14.0f },
    { ParameterIds::compresor, "0.3", 0.3f },
    { ParameterIds::inputSource, "LINE 2", 2.0f },
    { ParameterIds::hpfState, "125 Hz (6 dB/oct)", 0.0f },
    { ParameterIds::lpfState, "12 kHz (18 dB/oct)", 1.0f },
    { ParameterIds::compRouting, "pre", 0.0f },
    { ParameterIds::bypass, nullptr, 1.0f },
};

TEST_F (Accessible, AValueSetThroughTheInterfaceReachesTheParameterAsOneGesture)
{
    for (const auto& c : setCases)
    {
        SCOPED_TRACE (c.parameterId);
        GestureCounter host (parameter (open.processor, c.parameterId));

        if (c.typed != nullptr)
            valueOf (control (c.parameterId)).setValueAsString (c.typed);
        else
            EXPECT_TRUE (
                handlerOf (control (c.parameterId)).getActions().invoke (juce::AccessibilityActionType::toggle));

        EXPECT_NEAR (parameterValue (open.processor, c.parameterId), c.expected, 1.0e-5f);
        EXPECT_EQ (host.begins, 1);
        EXPECT_EQ (host.ends, 1);
        EXPECT_GE (host.valueChanges, 1);
    }

    // The footswitch's press does what its toggle does.
    GestureCounter host (parameter (open.processor, ParameterIds::bypass));
    EXPECT_TRUE (handlerOf (control (ParameterIds::bypass)).getActions().invoke (juce::AccessibilityActionType::press));
    EXPECT_EQ (parameterValue (open.processor, ParameterIds::bypass), 0.0f);
    EXPECT_EQ (host.begins, 1);
}

// A screen reader's increment adds the range's interval to the value: one notch of a switch,
// 1 dB on a gain or tone knob and a tenth of the compressor's travel, as the arrow keys do.
TEST_F (Accessible, IncrementStepsAreTheArrowKeySteps)
{
    const std::pair<const char*, double> intervals[] {
        { ParameterIds::inGain, 1.0 },    { ParameterIds::outGain, 1.0 },     { ParameterIds::cuerpo, 1.0 },
        { ParameterIds::madera, 1.0 },    { ParameterIds::foco, 1.0 },        { ParameterIds::brillo, 1.0 },
        { ParameterIds::compresor, 0.1 }, { ParameterIds::inputSource, 1.0 }, { ParameterIds::hpfState, 1.0 },
        { ParameterIds::lpfState, 1.0 },  { ParameterIds::compRouting, 1.0 },
    };

    for (const auto& [parameterId, interval] : intervals)
    {
        SCOPED_TRACE (parameterId);
        auto& value = valueOf (control (parameterId));
        ASSERT_TRUE (value.getRange().isValid());
        EXPECT_DOUBLE_EQ (value.getRange().getInterval(), interval);
        EXPECT_FALSE (value.isReadOnly());
    }

    // Increment on a knob, as the bridges do it: the current value plus the interval.
    GestureCounter host (parameter (open.processor, ParameterIds::brillo));
    auto& shine = valueOf (control (ParameterIds::brillo));
    shine.setValue (shine.getCurrentValue() + shine.getRange().getInterval());
    EXPECT_FLOAT_EQ (parameterValue (open.processor, ParameterIds::brillo), 1.0f);
    EXPECT_EQ (host.begins, 1);

    // The input selector steps by physical position: LINE 1 at the left, MIC, LINE 2 at the right.
    auto& source = valueOf (control (ParameterIds::inputSource));
    EXPECT_EQ (source.getCurrentValueAsString(), "MIC");
    source.setValue (source.getCurrentValue() - 1.0);
    EXPECT_EQ (source.getCurrentValueAsString(), "LINE 1");
    source.setValue (source.getCurrentValue() + 2.0);
    EXPECT_EQ (source.getCurrentValueAsString(), "LINE 2");
}

// Text a screen reader may pass on from the user: out of range is limited to the range; not a
// number, empty, or in another unit changes nothing; nothing throws.
struct BadInputCase
{
    const char* parameterId;
    const char* typed;
    float start;
    float expected;
    int gestures;
};

const BadInputCase badInputCases[] {
    { ParameterIds::inGain, "+40 dB", 2.0f, 24.0f, 1 },
    { ParameterIds::inGain, "-1000000000", 2.0f, -24.0f, 1 },
    { ParameterIds::compresor, "7", 0.2f, 1.0f, 1 },
    { ParameterIds::inGain, "loud", 2.0f, 2.0f, 0 },
    { ParameterIds::inGain, "", 2.0f, 2.0f, 0 },
    { ParameterIds::inGain, "   ", 2.0f, 2.0f, 0 },
    { ParameterIds::inGain, "3 Hz", 2.0f, 2.0f, 0 },
    { ParameterIds::cuerpo, "2 kHz", 1.0f, 1.0f, 0 },
    { ParameterIds::compresor, "0.5 dB", 0.2f, 0.2f, 0 },
    { ParameterIds::inGain, "nan", 2.0f, 2.0f, 0 },
    { ParameterIds::inGain, "inf", 2.0f, 2.0f, 0 },
    { ParameterIds::inGain, "1e999", 2.0f, 2.0f, 0 },
    { ParameterIds::inGain, "3.2.1", 2.0f, 2.0f, 0 },
    { ParameterIds::inGain, "0x10", 2.0f, 2.0f, 0 },
    { ParameterIds::inGain,
      "\xe2\x88\x92"
      "4.5 dB",
      2.0f, -4.5f, 1 }, // typographic minus
    { ParameterIds::inputSource, "LINE 3", 1.0f, 1.0f, 0 },
    { ParameterIds::inputSource, "", 1.0f, 1.0f, 0 },
    { ParameterIds::hpfState, "80 Hz", 2.0f, 2.0f, 0 },
    { ParameterIds::compRouting, "2", 1.0f, 1.0f, 0 },
    { ParameterIds::bypass, "Active", 1.0f, 1.0f, 0 },
};

TEST_F (Accessible, BadTextIsLimitedOrRefusedWithoutChangeOrException)
{
    for (const auto& c : badInputCases)
    {
        SCOPED_TRACE (juce::String (c.parameterId) + " <- \"" + juce::String::fromUTF8 (c.typed) + "\"");
        setParameter (open.processor, c.parameterId, c.start);
        GestureCounter host (parameter (open.processor, c.parameterId));

        EXPECT_NO_THROW (valueOf (control (c.parameterId)).setValueAsString (juce::String::fromUTF8 (c.typed)));
        EXPECT_NEAR (parameterValue (open.processor, c.parameterId), c.expected, 1.0e-5f);
        EXPECT_EQ (host.begins, c.gestures);
        EXPECT_EQ (host.ends, c.gestures);
    }

    // Numbers that are not numbers are refused; a switch is limited to its ends.
    const auto notANumber = std::numeric_limits<double>::quiet_NaN();
    const auto infinity = std::numeric_limits<double>::infinity();

    for (const auto* parameterId : { ParameterIds::inGain, ParameterIds::hpfState })
    {
        SCOPED_TRACE (parameterId);
        const auto before = parameterValue (open.processor, parameterId);
        EXPECT_NO_THROW (valueOf (control (parameterId)).setValue (notANumber));
        EXPECT_NO_THROW (valueOf (control (parameterId)).setValue (infinity));
        EXPECT_NO_THROW (valueOf (control (parameterId)).setValue (-infinity));
        EXPECT_EQ (parameterValue (open.processor, parameterId), before);
    }

    valueOf (control (ParameterIds::hpfState)).setValue (7.0);
    EXPECT_EQ (parameterValue (open.processor, ParameterIds::hpfState), 2.0f);
    valueOf (control (ParameterIds::hpfState)).setValue (-3.0);
    EXPECT_EQ (parameterValue (open.processor, ParameterIds::hpfState), 0.0f);
}

// Reading order: row by row, left to right; the routing switch stands above the compressor
// knob, the footswitch and the logo make the last row. The logo is the thirteenth stop.
const std::vector<juce::String> tabOrder { ParameterIds::inGain,
                                           ParameterIds::inputSource,
                                           ParameterIds::compRouting,
                                           ParameterIds::compresor,
                                           ParameterIds::outGain,
                                           ParameterIds::hpfState,
                                           ParameterIds::cuerpo,
                                           ParameterIds::madera,
                                           ParameterIds::foco,
                                           ParameterIds::brillo,
                                           ParameterIds::lpfState,
                                           ParameterIds::bypass,
                                           "logo" };

juce::String focusedStop (OruCanvas& canvas)
{
    auto* focused = juce::Component::getCurrentlyFocusedComponent();

    if (focused == &canvas.getLogoTarget())
        return "logo";

    for (const auto& id : tabOrder)
        if (id != "logo" && focused == &controlFor (canvas, id))
            return id;

    return focused == nullptr ? "nothing" : "something else";
}

TEST_F (Accessible, TabGoesRoundTheControlsInReadingOrderBothWays)
{
    ASSERT_EQ (juce::Component::getCurrentlyFocusedComponent(), nullptr);

    // From nothing focused, Tab enters at the first control, then goes round and wraps.
    std::vector<juce::String> visited;

    for (size_t i = 0; i <= tabOrder.size(); ++i)
    {
        EXPECT_TRUE (press (open, juce::KeyPress::tabKey));
        visited.push_back (focusedStop (canvas()));
    }

    auto expected = tabOrder;
    expected.push_back (tabOrder.front());
    EXPECT_EQ (visited, expected);

    // Shift+Tab goes back the same way, wrapping at the start.
    std::vector<juce::String> back;

    for (size_t i = 0; i < tabOrder.size(); ++i)
    {
        EXPECT_TRUE (press (open, juce::KeyPress::tabKey, shift));
        back.push_back (focusedStop (canvas()));
    }

    std::vector<juce::String> expectedBack (tabOrder.rbegin(), tabOrder.rend());
    EXPECT_EQ (back, expectedBack);

    // The meters and the lamp are read, not stopped at.
    for (const auto& c : controlCases)
        EXPECT_TRUE (control (c.parameterId).getWantsKeyboardFocus()) << c.parameterId;
}

TEST_F (Accessible, ShiftTabFromNothingFocusedEntersAtTheLastStop)
{
    EXPECT_TRUE (press (open, juce::KeyPress::tabKey, shift));
    EXPECT_EQ (focusedStop (canvas()), "logo");
}

// A key on a focused knob, from a start value, with the value it must leave (own unit).
struct KnobKeyCase
{
    const char* parameterId;
    float start;
    int keyCode;
    juce::ModifierKeys modifiers;
    float expected;
};

const KnobKeyCase knobKeyCases[] {
    { ParameterIds::inGain, 0.0f, juce::KeyPress::upKey, {}, 1.0f },
    { ParameterIds::inGain, 0.0f, juce::KeyPress::rightKey, {}, 1.0f },
    { ParameterIds::inGain, 0.0f, juce::KeyPress::downKey, {}, -1.0f },
    { ParameterIds::inGain, 0.0f, juce::KeyPress::leftKey, {}, -1.0f },
    { ParameterIds::inGain, 0.0f, juce::KeyPress::upKey, shift, 0.1f },
    { ParameterIds::inGain, 0.0f, juce::KeyPress::pageUpKey, {}, 6.0f },
    { ParameterIds::inGain, 0.0f, juce::KeyPress::pageDownKey, {}, -6.0f },
    { ParameterIds::inGain, 0.0f, juce::KeyPress::homeKey, {}, -24.0f },
    { ParameterIds::inGain, 0.0f, juce::KeyPress::endKey, {}, 24.0f },
    { ParameterIds::inGain, 23.5f, juce::KeyPress::upKey, {}, 24.0f },
    { ParameterIds::inGain, 5.0f, juce::KeyPress::deleteKey, {}, 0.0f },
    { ParameterIds::outGain, -5.0f, juce::KeyPress::backspaceKey, {}, 0.0f },
    { ParameterIds::outGain, 0.0f, juce::KeyPress::downKey, shift, -0.1f },
    { ParameterIds::cuerpo, 0.0f, juce::KeyPress::pageUpKey, {}, 3.0f },
    { ParameterIds::madera, 0.0f, juce::KeyPress::homeKey, {}, -12.0f },
    { ParameterIds::foco, 2.0f, juce::KeyPress::downKey, {}, 1.0f },
    { ParameterIds::brillo, 0.0f, juce::KeyPress::endKey, {}, 15.0f },
    { ParameterIds::brillo, -4.0f, juce::KeyPress::deleteKey, {}, 0.0f },
    { ParameterIds::compresor, 0.0f, juce::KeyPress::upKey, {}, 0.1f },
    { ParameterIds::compresor, 0.5f, juce::KeyPress::downKey, shift, 0.49f },
    { ParameterIds::compresor, 0.0f, juce::KeyPress::pageUpKey, {}, 0.25f },
    { ParameterIds::compresor, 0.5f, juce::KeyPress::endKey, {}, 1.0f },
    { ParameterIds::compresor, 0.5f, juce::KeyPress::deleteKey, {}, 0.0f },
};

TEST_F (Accessible, KnobKeysStepJumpAndResetAsOneGestureEach)
{
    for (const auto& c : knobKeyCases)
    {
        SCOPED_TRACE (juce::String (c.parameterId) + " from " + juce::String (c.start) + ", key "
                      + juce::KeyPress (c.keyCode, c.modifiers, 0).getTextDescription());
        setParameter (open.processor, c.parameterId, c.start);
        focus (c.parameterId);
        GestureCounter host (parameter (open.processor, c.parameterId));

        EXPECT_TRUE (press (open, c.keyCode, c.modifiers));
        EXPECT_NEAR (parameterValue (open.processor, c.parameterId), c.expected, 1.0e-5f);
        EXPECT_EQ (host.begins, 1);
        EXPECT_EQ (host.ends, 1);
    }
}

// Arrows move a switch by one position: Right and Down to the next (rightwards or lower), Left
// and Up to the one before; Home and End to the ends. Values are choice indices.
struct SwitchKeyCase
{
    const char* parameterId;
    float start;
    int keyCode;
    float expected;
};

const SwitchKeyCase switchKeyCases[] {
    // The selector: LINE 1 (1) at the left, MIC (0) in the middle, LINE 2 (2) at the right.
    { ParameterIds::inputSource, 0.0f, juce::KeyPress::leftKey, 1.0f },
    { ParameterIds::inputSource, 0.0f, juce::KeyPress::rightKey, 2.0f },
    { ParameterIds::inputSource, 1.0f, juce::KeyPress::rightKey, 0.0f },
    { ParameterIds::inputSource, 1.0f, juce::KeyPress::endKey, 2.0f },
    { ParameterIds::inputSource, 2.0f, juce::KeyPress::homeKey, 1.0f },
    // The filter switches: choice 0 at the top, 2 at the bottom.
    { ParameterIds::hpfState, 2.0f, juce::KeyPress::upKey, 1.0f },
    { ParameterIds::hpfState, 1.0f, juce::KeyPress::upKey, 0.0f },
    { ParameterIds::hpfState, 0.0f, juce::KeyPress::downKey, 1.0f },
    { ParameterIds::lpfState, 2.0f, juce::KeyPress::homeKey, 0.0f },
    { ParameterIds::lpfState, 0.0f, juce::KeyPress::endKey, 2.0f },
    { ParameterIds::lpfState, 1.0f, juce::KeyPress::leftKey, 0.0f },
    // Routing: Pre (0) at the left, Post (1) at the right.
    { ParameterIds::compRouting, 1.0f, juce::KeyPress::leftKey, 0.0f },
    { ParameterIds::compRouting, 0.0f, juce::KeyPress::rightKey, 1.0f },
};

TEST_F (Accessible, ArrowsMoveTheSwitchesOnePositionAsOneGestureEach)
{
    for (const auto& c : switchKeyCases)
    {
        SCOPED_TRACE (juce::String (c.parameterId) + " from " + juce::String (c.start) + ", key "
                      + juce::KeyPress (c.keyCode).getTextDescription());
        setParameter (open.processor, c.parameterId, c.start);
        focus (c.parameterId);
        GestureCounter host (parameter (open.processor, c.parameterId));

        EXPECT_TRUE (press (open, c.keyCode));
        EXPECT_EQ (parameterValue (open.processor, c.parameterId), c.expected);
        EXPECT_EQ (host.begins, 1);
        EXPECT_EQ (host.ends, 1);
    }

    // At an end the arrow is used up but moves nothing and tells the host nothing.
    setParameter (open.processor, ParameterIds::hpfState, 0.0f);
    focus (ParameterIds::hpfState);
    GestureCounter host (parameter (open.processor, ParameterIds::hpfState));
    EXPECT_TRUE (press (open, juce::KeyPress::upKey));
    EXPECT_EQ (parameterValue (open.processor, ParameterIds::hpfState), 0.0f);
    EXPECT_EQ (host.begins, 0);
}

TEST_F (Accessible, SpaceAndEnterPressTheFootswitch)
{
    focus (ParameterIds::bypass);
    GestureCounter host (parameter (open.processor, ParameterIds::bypass));

    EXPECT_TRUE (press (open, juce::KeyPress::spaceKey, {}, ' '));
    EXPECT_EQ (parameterValue (open.processor, ParameterIds::bypass), 1.0f);
    EXPECT_TRUE (press (open, juce::KeyPress::returnKey));
    EXPECT_EQ (parameterValue (open.processor, ParameterIds::bypass), 0.0f);
    EXPECT_EQ (host.begins, 2);
    EXPECT_EQ (host.ends, 2);
}

TEST_F (Accessible, KeysTheControlsDoNotUseGoOnToTheHost)
{
    const std::pair<int, juce::ModifierKeys> hostKeys[] {
        { juce::KeyPress::spaceKey, {} }, // transport in REAPER and Ardour, except on the footswitch
        { 'r', {} },
        { juce::KeyPress::F5Key, {} },
        { 'z', ctrl },
        { juce::KeyPress::upKey, ctrl },
        { juce::KeyPress::homeKey, juce::ModifierKeys (juce::ModifierKeys::altModifier) },
        { juce::KeyPress::escapeKey, {} },
    };

    for (const auto& c : controlCases)
    {
        focus (c.parameterId);

        for (const auto& [keyCode, modifiers] : hostKeys)
        {
            if (juce::String (c.parameterId) == ParameterIds::bypass && keyCode == juce::KeyPress::spaceKey)
                continue;

            SCOPED_TRACE (juce::String (c.parameterId) + ", key "
                          + juce::KeyPress (keyCode, modifiers, 0).getTextDescription());
            const auto before = parameterValue (open.processor, c.parameterId);
            EXPECT_FALSE (press (open, keyCode, modifiers));
            EXPECT_EQ (parameterValue (open.processor, c.parameterId), before);
        }
    }

    // The footswitch leaves the arrows to the host too.
    focus (ParameterIds::bypass);
    EXPECT_FALSE (press (open, juce::KeyPress::upKey));

    // With nothing of ours focused every key but Tab goes to the host.
    juce::Component::unfocusAllComponents();
    EXPECT_FALSE (press (open, juce::KeyPress::spaceKey, {}, ' '));
    EXPECT_FALSE (press (open, juce::KeyPress::upKey));
}

TEST_F (Accessible, MetersLampAndLogoAreReadOnRequest)
{
    auto& panel = canvas();
    auto& inputMeter = *childrenOfType<OruLedMeter> (panel).at (0);
    auto& outputMeter = *childrenOfType<OruLedMeter> (panel).at (1);
    auto& grMeter = *childrenOfType<OruGrMeter> (panel).at (0);
    auto& lamp = *childrenOfType<BypassLed> (panel).at (0);

    EXPECT_EQ (handlerOf (inputMeter).getTitle(), "Input level");
    EXPECT_EQ (handlerOf (outputMeter).getTitle(), "Output level");
    EXPECT_EQ (handlerOf (grMeter).getTitle(), "Gain reduction");
    EXPECT_EQ (handlerOf (lamp).getTitle(), "Status lamp");

    for (auto* display : std::initializer_list<juce::Component*> { &inputMeter, &outputMeter, &grMeter, &lamp })
    {
        EXPECT_TRUE (valueOf (*display).isReadOnly());
        EXPECT_FALSE (display->getWantsKeyboardFocus());
        EXPECT_EQ (handlerOf (*display).getRole(), display == &lamp ? Role::staticText : Role::progressBar);
    }

    // Values in whole dB below full scale, as the processor reports them.
    const std::pair<MeterValues, std::array<const char*, 3>> readings[] {
        { { -18.0f, false, -100.0f, false, 0.0f }, { "-18 dB", "no signal", "0 dB" } },
        { { -3.2f, true, -12.6f, false, -6.4f }, { "-3 dB, clip", "-13 dB", "-6 dB" } },
        { { 0.0f, true, -0.4f, true, -12.0f }, { "0 dB, clip", "0 dB, clip", "-12 dB" } },
    };

    for (const auto& [values, texts] : readings)
    {
        open.processor.showMeterValues (values);
        panel.timerCallback();
        EXPECT_EQ (valueOf (inputMeter).getCurrentValueAsString(), texts[0]);
        EXPECT_EQ (valueOf (outputMeter).getCurrentValueAsString(), texts[1]);
        EXPECT_EQ (valueOf (grMeter).getCurrentValueAsString(), texts[2]);
    }

    EXPECT_EQ (valueOf (lamp).getCurrentValueAsString(), "active");
    setParameter (open.processor, ParameterIds::bypass, 1.0f);
    panel.timerCallback();
    EXPECT_EQ (valueOf (lamp).getCurrentValueAsString(), "bypassed");

    // A display cannot be set.
    valueOf (inputMeter).setValueAsString ("0 dB");
    EXPECT_EQ (valueOf (inputMeter).getCurrentValueAsString(), "0 dB, clip");

    auto& logo = handlerOf (panel.getLogoTarget());
    EXPECT_EQ (logo.getTitle(), "Turn the panel over");
    EXPECT_EQ (logo.getRole(), Role::button);
}

TEST_F (Accessible, TheLogoTurnsThePanelOverAndTheFocusComesBack)
{
    auto& panel = canvas();

    // Tab to the logo: the thirteenth stop.
    for (size_t i = 0; i < tabOrder.size(); ++i)
        press (open, juce::KeyPress::tabKey);

    ASSERT_EQ (focusedStop (panel), "logo");
    EXPECT_TRUE (press (open, juce::KeyPress::spaceKey, {}, ' '));
    EXPECT_TRUE (panel.isShowingBack());

    // The rear side has the focus and says how to turn back; Tab stays on it.
    auto& rear = panel.getRearTarget();
    EXPECT_TRUE (rear.isVisible());
    EXPECT_FALSE (panel.getLogoTarget().isVisible());
    EXPECT_TRUE (rear.hasKeyboardFocus (false));
    EXPECT_TRUE (handlerOf (rear).getTitle().startsWith ("Rear panel"));
    EXPECT_TRUE (handlerOf (rear).getTitle().contains ("turns the panel back over"));
    EXPECT_TRUE (press (open, juce::KeyPress::tabKey));
    EXPECT_TRUE (rear.hasKeyboardFocus (false));

    EXPECT_TRUE (press (open, juce::KeyPress::escapeKey));
    EXPECT_FALSE (panel.isShowingBack());
    EXPECT_FALSE (rear.isVisible());
    EXPECT_EQ (focusedStop (panel), "logo");

    // The screen reader's press does the same, and Enter turns back.
    EXPECT_TRUE (handlerOf (panel.getLogoTarget()).getActions().invoke (juce::AccessibilityActionType::press));
    EXPECT_TRUE (panel.isShowingBack());
    EXPECT_TRUE (press (open, juce::KeyPress::returnKey));
    EXPECT_FALSE (panel.isShowingBack());

    // A window resize leaves the focus where it was.
    for (const auto width : { 480, 1600, 1000 })
    {
        open.editor->setSize (width, width * 3 / 4);
        open.flushRepaints();
        EXPECT_EQ (focusedStop (panel), "logo") << width;
    }

    // A mouse click on the logo turns the panel over too, and the focus follows onto the back.
    click (panel, OruCanvas::logoBounds.getCentre().toFloat());
    EXPECT_TRUE (panel.isShowingBack());
    EXPECT_TRUE (panel.getRearTarget().hasKeyboardFocus (false));
}

class UpdateNoticeAccess : public testing::Test
{
protected:
    const juce::File cacheFolder = test_support::isolatedHome().getNonexistentChildFile ("version-cache", {});
};

TEST_F (UpdateNoticeAccess, TheLogoReadsTheOfferAndEnterOpensIt)
{
    constexpr auto downloadAddress = "https://oru-audio.example/download/ambrel-acoustic";
    LoopbackHttpServer server ({ LoopbackHttpServer::Behaviour::answer, 200,
                                 std::string (R"({"hay_actualizacion": true, "version_disponible": "1.1.0", )")
                                     + R"("url_descarga": ")" + downloadAddress + "\"}" });
    OpenEditor open (1200, true, {}, UpdateService { server.getEndpoint(), cacheFolder });
    juce::StringArray opened;
    open.canvas().setAddressOpener ([&] (const juce::URL& address) { opened.add (address.toString (true)); });

    auto& logo = open.canvas().getLogoTarget();
    ASSERT_TRUE (
        hosting::pumpMessagesUntil ([&] { return handlerOf (logo).getTitle() != "Turn the panel over"; }, 20000));
    EXPECT_EQ (handlerOf (logo).getTitle(), "Update available: version 1.1.0, opens the download page");

    logo.grabKeyboardFocus();
    EXPECT_TRUE (open.editor->getPeer()->handleKeyPress (juce::KeyPress (juce::KeyPress::returnKey)));
    EXPECT_TRUE (handlerOf (logo).getActions().invoke (juce::AccessibilityActionType::press));
    EXPECT_EQ (opened, juce::StringArray ({ downloadAddress, downloadAddress }));
    EXPECT_FALSE (open.canvas().isShowingBack());
}

/** The box round every pixel that differs between two pictures of the same size. */
juce::Rectangle<int> differingArea (const juce::Image& a, const juce::Image& b)
{
    juce::Rectangle<int> area;

    for (int y = 0; y < a.getHeight(); ++y)
        for (int x = 0; x < a.getWidth(); ++x)
            if (a.getPixelAt (x, y) != b.getPixelAt (x, y))
                area = area.isEmpty() ? juce::Rectangle<int> (x, y, 1, 1)
                                      : area.getUnion (juce::Rectangle<int> (x, y, 1, 1));

    return area;
}

/** A press and release of the left button delivered by the window, as a real click is. */
void clickThroughWindow (OpenEditor& open, juce::Point<float> panelPoint)
{
    auto& peer = *open.editor->getPeer();
    const auto inWindow = open.editor->getLocalPoint (&open.canvas(), panelPoint);
    static juce::int64 time = juce::Time::currentTimeMillis();
    time += 1000; // never a double click

    peer.handleMouseEvent (juce::MouseInputSource::InputSourceType::mouse, inWindow, leftButton(),
                           juce::MouseInputSource::defaultPressure, juce::MouseInputSource::defaultOrientation, time);
    peer.handleMouseEvent (juce::MouseInputSource::InputSourceType::mouse, inWindow, juce::ModifierKeys(),
                           juce::MouseInputSource::defaultPressure, juce::MouseInputSource::defaultOrientation,
                           time + 50);
}

// Bare panel above the meters, where a click does nothing.
const juce::Point<float> barePanel { 600.0f, 150.0f };

TEST_F (Accessible, TheFocusRingIsDrawnOnlyWhileTheKeyboardIsInUse)
{
    auto& editor = *open.editor;
    const auto snapshot = [&] { return editor.createComponentSnapshot (editor.getLocalBounds()); };
    const auto withoutFocus = snapshot();

    // Clicks with the mouse on a switch and on the bare panel take no focus and draw nothing new.
    clickThroughWindow (open, control (ParameterIds::compRouting).getBounds().getCentre().toFloat());
    clickThroughWindow (open, control (ParameterIds::compRouting).getBounds().getCentre().toFloat());
    clickThroughWindow (open, barePanel);
    EXPECT_EQ (juce::Component::getCurrentlyFocusedComponent(), nullptr);
    open.flushRepaints();
    EXPECT_TRUE (differingArea (snapshot(), withoutFocus).isEmpty());

    // Tab onto the input knob: the ring appears round that knob and nowhere else.
    press (open, juce::KeyPress::tabKey);
    ASSERT_EQ (focusedStop (canvas()), ParameterIds::inGain);
    const auto ring = differingArea (snapshot(), withoutFocus);
    const auto knobOnScreen = control (ParameterIds::inGain)
                                  .getBoundsInParent()
                                  .toFloat()
                                  .transformedBy (canvas().getTransform())
                                  .getSmallestIntegerContainer();
    EXPECT_FALSE (ring.isEmpty());
    EXPECT_TRUE (knobOnScreen.expanded (4).contains (ring))
        << ring.toString() << " not round " << knobOnScreen.toString();
    EXPECT_GT (ring.getWidth(), knobOnScreen.getWidth() * 3 / 4);

    // The mouse takes the ring away while the focus stays; the next key brings it back.
    clickThroughWindow (open, barePanel);
    EXPECT_TRUE (control (ParameterIds::inGain).hasKeyboardFocus (false));
    EXPECT_EQ (canvas().getFocusRingTarget(), nullptr);
    EXPECT_TRUE (differingArea (snapshot(), withoutFocus).isEmpty());

    press (open, juce::KeyPress::F5Key);
    EXPECT_EQ (canvas().getFocusRingTarget(), &control (ParameterIds::inGain));
    EXPECT_EQ (differingArea (snapshot(), withoutFocus), ring);

    // The ring follows Tab to the next control, once the desktop's focus notice has come.
    press (open, juce::KeyPress::tabKey);
    auto& selector = control (ParameterIds::inputSource);
    hosting::pumpMessagesUntil ([&] { return canvas().getFocusRingTarget() == &selector; }, 2000);
    EXPECT_EQ (canvas().getFocusRingTarget(), &selector);
    open.flushRepaints();
    const auto selectorOnScreen =
        selector.getBoundsInParent().toFloat().transformedBy (canvas().getTransform()).getSmallestIntegerContainer();
    const auto moved = differingArea (snapshot(), withoutFocus);
    EXPECT_TRUE (selectorOnScreen.expanded (6).contains (moved)) << moved.toString();
    EXPECT_FALSE (moved.intersects (knobOnScreen.reduced (2)));
}

TEST_F (Accessible, TheRingStaysInsideThePanelAtTheSmallestAndLargestWindow)
{
    auto& editor = *open.editor;

    for (const auto width : { 480, 1600 })
    {
        SCOPED_TRACE (width);
        editor.setSize (width, width * 3 / 4);
        open.flushRepaints();

        // The filter switches stand close to the panel's edges; the rear side's ring runs round it.
        for (const auto* stop : { ParameterIds::hpfState, ParameterIds::lpfState, "rear" })
        {
            SCOPED_TRACE (stop);
            const auto rear = juce::String (stop) == "rear";

            if (rear)
            {
                canvas().getLogoTarget().grabKeyboardFocus();
                press (open, juce::KeyPress::returnKey);
                ASSERT_TRUE (canvas().isShowingBack());

                // A move of the focus between two of the panel's parts reaches the ring through
                // the desktop's focus notice, which comes with the next message.
                hosting::pumpMessagesUntil ([&] { return canvas().getFocusRingTarget() == &canvas().getRearTarget(); },
                                            2000);
                ASSERT_EQ (canvas().getFocusRingTarget(), &canvas().getRearTarget());
            }
            else
            {
                control (stop).grabKeyboardFocus();
                press (open, juce::KeyPress::F5Key);
            }

            ASSERT_NE (canvas().getFocusRingTarget(), nullptr);
            const auto withRing = editor.createComponentSnapshot (editor.getLocalBounds());
            juce::Component::unfocusAllComponents();
            ASSERT_EQ (canvas().getFocusRingTarget(), nullptr);
            const auto ring = differingArea (withRing, editor.createComponentSnapshot (editor.getLocalBounds()));

            EXPECT_FALSE (ring.isEmpty());
            EXPECT_TRUE (editor.getLocalBounds().reduced (1).contains (ring))
                << ring.toString() << " in " << editor.getLocalBounds().toString();

            if (rear)
            {
                // All four sides of the ring are on the panel.
                EXPECT_LT (ring.getX(), width / 20);
                EXPECT_GT (ring.getRight(), width - width / 20);
                EXPECT_LT (ring.getY(), width / 20);
                EXPECT_GT (ring.getBottom(), width * 3 / 4 - width / 20);
                clickThroughWindow (open, barePanel);
            }
        }
    }
}
} // namespace
