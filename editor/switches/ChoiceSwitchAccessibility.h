#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <memory>

class OruChoiceSwitch;

namespace ChoiceSwitchAccessibility
{
/** A choice switch as a screen reader sees it: a slider over its physical positions that reads
    the parameter's choice text ("LINE 1", "80 Hz (18 dB/oct)"). A slider, because increment and
    decrement move a real switch one notch, which NVDA and VoiceOver offer for sliders without a
    list to open. Setting a value takes a position or a choice's text; anything else is refused. */
std::unique_ptr<juce::AccessibilityHandler> createHandler (OruChoiceSwitch& choiceSwitch);
} // namespace ChoiceSwitchAccessibility
