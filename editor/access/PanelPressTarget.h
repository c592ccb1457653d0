#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>

/** A printed part of the panel that the mouse clicks through the canvas (the maker logo, the rear
    side), given to the keyboard and to screen readers as a button. It draws nothing and takes
    no mouse clicks, so the mouse meets the panel exactly as before. */
class PanelPressTarget final : public juce::Component
{
public:
    /** The title is read each time it is asked for, as it may change (an update notice). */
    PanelPressTarget (std::function<juce::String()> titleToRead, std::function<void()> pressAction, bool escapePresses);
    ~PanelPressTarget() override;

    /** Space or Enter presses, and Escape too where asked; every other key is left to the host. */
    bool keyPressed (const juce::KeyPress&) override;

    std::unique_ptr<juce::AccessibilityHandler> createAccessibilityHandler() override;

    juce::String currentTitle() const { return title(); }
    void press() const { onPress(); }

private:
    std::function<juce::String()> title;
    std::function<void()> onPress;
    const bool escapeToo;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (PanelPressTarget)
};
