#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

/** The round metal bypass footswitch. Its cap sinks while pressed; the toggle state is shown by
    the status lamp, not by the switch. Space or Enter presses it from the keyboard, and a screen
    reader sees a toggle that reads "Bypassed" or "Active". */
class FootswitchButton final : public juce::Button
{
public:
    FootswitchButton();
    ~FootswitchButton() override = default;

    void paintButton (juce::Graphics&, bool shouldDrawButtonAsHighlighted, bool shouldDrawButtonAsDown) override;

    /** Turns the toggle over at once, as a click does: one complete gesture through the attachment. */
    void toggleAsClick();

    /** What the state means on this panel. */
    juce::String stateText() const;

    /** Space or Enter toggles; every other key is left to the host. */
    bool keyPressed (const juce::KeyPress&) override;

    std::unique_ptr<juce::AccessibilityHandler> createAccessibilityHandler() override;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (FootswitchButton)
};
