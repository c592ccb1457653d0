/*
 * Gives a parameter-bound slider keyboard and screen-reader control. describe stores the parameter
 * and key steps and builds the title and help text. keyPressed maps keys to target values, and the
 * accessibility value interface reads and writes through the same knob. Every write goes through
 * setValueAsGesture, which drops non-finite values, clamps to the slider range and wraps the set
 * in one drag notification.
 */
#include "OruKnob.h"

#include "../access/ParameterWords.h"

#include <cmath>

namespace
{
// Ctrl, Alt or Command makes the key a shortcut for the host, so the knob declines it.
bool hasCommandModifier (const juce::KeyPress& key)
{
    const auto mods = key.getModifiers();
    return mods.isCtrlDown() || mods.isAltDown() || mods.isCommandDown();
}

class KnobValue final : public juce::AccessibilityValueInterface
{
public:
    explicit KnobValue (OruKnob& knobToRead) : knob (knobToRead) {}

    bool isReadOnly() const override { return false; }
    double getCurrentValue() const override { return knob.getValue(); }

    juce::String getCurrentValueAsString() const override
    {
        const auto* parameter = knob.getDescribedParameter();
        // With no described parameter, the raw slider value is read out as a plain number.
        return parameter != nullptr ? ParameterWords::valueText (*parameter) : juce::String (knob.getValue());
    }

    void setValue (double newValue) override { knob.setValueAsGesture (newValue); }

    void setValueAsString (const juce::String& typed) override
    {
        // Text that typedValue rejects, or a knob with no parameter, leaves the value unchanged.
        if (const auto* parameter = knob.getDescribedParameter())
            if (const auto value = ParameterWords::typedValue (*parameter, typed))
                knob.setValueAsGesture (*value);
    }

    AccessibleValueRange getRange() const override
    {
        // The screen reader's step is the arrow-key step, so both move the value by the same
        // amount.
        return { { knob.getMinimum(), knob.getMaximum() }, knob.getKeySteps().normal };
    }

private:
    OruKnob& knob;
};

class KnobHandler final : public juce::AccessibilityHandler
{
public:
    explicit KnobHandler (OruKnob& knob) :
        AccessibilityHandler (knob, juce::AccessibilityRole::slider, {}, { std::make_unique<KnobValue> (knob) })
    {
    }
};
} // namespace

OruKnob::OruKnob()
{
    setWantsKeyboardFocus (true);

    // The mouse leaves the keyboard focus where it is, so that keys go on reaching the host.
    setMouseClickGrabsKeyboardFocus (false);
}

OruKnob::~OruKnob() = default;

void OruKnob::describe (const juce::RangedAudioParameter& parameterToRead, const juce::String& panelWord,
                        KeySteps steps)
{
    parameter = &parameterToRead;
    keySteps = steps;
    setTitle (ParameterWords::title (parameterToRead, panelWord));

    // An empty label adds no space, so a unitless parameter's help reads as bare numbers.
    const auto unit = parameterToRead.getLabel().isEmpty() ? juce::String() : " " + parameterToRead.getLabel();
    const auto amount = [&unit] (double step) { return juce::String (step) + unit; };
    setHelpText ("Arrow keys " + amount (steps.normal) + ", with Shift " + amount (steps.fine) + "; Page Up and Down "
                 + amount (steps.coarse) + "; Home and End the ends; Delete the default.");
}

void OruKnob::setValueAsGesture (double value)
{
    if (! std::isfinite (value))
        return;

    // Started before the set and ended when it leaves scope, so the change falls inside one drag
    // for the slider's listeners.
    const ScopedDragNotification gesture (*this);
    // Clamping lets overshooting steps land on the ends: 9.5 plus a step of 1 with maximum 10
    // gives 10.
    setValue (juce::jlimit (getMinimum(), getMaximum(), value), juce::sendNotificationSync);
}

bool OruKnob::keyPressed (const juce::KeyPress& key)
{
    if (hasCommandModifier (key) || ! isEnabled())
        return false;

    const auto code = key.getKeyCode();
    // Shift picks the fine step for the arrows only; Page Up and Page Down always use the coarse
    // step.
    const auto step = key.getModifiers().isShiftDown() ? keySteps.fine : keySteps.normal;

    if (code == juce::KeyPress::upKey || code == juce::KeyPress::rightKey)
        setValueAsGesture (getValue() + step);
    else if (code == juce::KeyPress::downKey || code == juce::KeyPress::leftKey)
        setValueAsGesture (getValue() - step);
    else if (code == juce::KeyPress::pageUpKey)
        setValueAsGesture (getValue() + keySteps.coarse);
    else if (code == juce::KeyPress::pageDownKey)
        setValueAsGesture (getValue() - keySteps.coarse);
    else if (code == juce::KeyPress::homeKey)
        setValueAsGesture (getMinimum());
    else if (code == juce::KeyPress::endKey)
        setValueAsGesture (getMaximum());
    else if (code == juce::KeyPress::deleteKey || code == juce::KeyPress::backspaceKey)
        setValueAsGesture (getDoubleClickReturnValue());
    else
        return false;

    return true;
}

std::unique_ptr<juce::AccessibilityHandler> OruKnob::createAccessibilityHandler()
{
    return std::make_unique<KnobHandler> (*this);
}
