#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

/** The round metal bypass footswitch. Its cap sinks while pressed; the toggle state is shown by
    the status lamp, not by the switch. */
class FootswitchButton final : public juce::Button
{
public:
    FootswitchButton();
    ~FootswitchButton() override = default;

    void paintButton (juce::Graphics&, bool shouldDrawButtonAsHighlighted, bool shouldDrawButtonAsDown) override;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (FootswitchButton)
};
