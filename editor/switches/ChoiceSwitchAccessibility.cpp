/*
 * Exposes a choice switch to screen readers as a slider. Its number is the physical position and
 * its text is the parameter's choice text. Every write goes through the switch's selectAsGesture,
 * so it lands as one host gesture.
 */
#include "ChoiceSwitchAccessibility.h"

#include "../access/ParameterWords.h"
#include "OruChoiceSwitch.h"

#include <cmath>

namespace ChoiceSwitchAccessibility
{
namespace
{
class SwitchValue final : public juce::AccessibilityValueInterface
{
public:
    explicit SwitchValue (OruChoiceSwitch& switchToRead) : choiceSwitch (switchToRead) {}

    bool isReadOnly() const override { return false; }
    double getCurrentValue() const override { return choiceSwitch.getPosition(); }
    juce::String getCurrentValueAsString() const override
    {
        return ParameterWords::valueText (choiceSwitch.getParameter());
    }

    void setValue (double newValue) override
    {
        // Non-finite values are ignored. Others are clamped to the positions and rounded, so 1.6
        // on a three-position switch selects position 2.
        if (std::isfinite (newValue))
            choiceSwitch.selectAsGesture (juce::roundToInt (
                juce::jlimit (0.0, static_cast<double> (choiceSwitch.getNumPositions() - 1), newValue)));
    }

    void setValueAsString (const juce::String& typed) override
    {
        // Typed text is matched to a choice index, then mapped to the physical position that shows
        // it. Text with no match changes nothing.
        if (const auto choice = ParameterWords::typedChoice (choiceSwitch.getParameter(), typed))
            choiceSwitch.selectAsGesture (choiceSwitch.positionOfChoice (*choice));
    }

    AccessibleValueRange getRange() const override
    {
        // The range is 0 to positions - 1 with an interval of 1, so increment and decrement move
        // one notch.
        return { { 0.0, static_cast<double> (choiceSwitch.getNumPositions() - 1) }, 1.0 };
    }

private:
    OruChoiceSwitch& choiceSwitch;
};
} // namespace

std::unique_ptr<juce::AccessibilityHandler> createHandler (OruChoiceSwitch& choiceSwitch)
{
    return std::make_unique<juce::AccessibilityHandler> (
        choiceSwitch, juce::AccessibilityRole::slider, juce::AccessibilityActions {},
        juce::AccessibilityHandler::Interfaces { std::make_unique<SwitchValue> (choiceSwitch) });
}
} // namespace ChoiceSwitchAccessibility
