#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>

/** Whether the keyboard is in use on a panel: from the first key that reaches one of its controls,
    or a Tab into them, until the next mouse press anywhere on the panel. */
class KeyboardUse final : private juce::KeyListener, private juce::MouseListener, private juce::FocusChangeListener
{
public:
    /** Watches the mouse over the whole panel; calls changed when the answer changes, and after
        the keyboard focus has moved anywhere (a move between two controls of the panel tells the
        panel nothing by itself). */
    KeyboardUse (juce::Component& panel, std::function<void()> changed);
    ~KeyboardUse() override;

    /** Keys that reach this control count as keyboard use. */
    void watchKeysOf (juce::Component& control);

    /** Focus moved from the keyboard (Tab), not by a click. */
    void noteKeyboard();

    bool inUse() const noexcept { return keyboardInUse; }

private:
    bool keyPressed (const juce::KeyPress&, juce::Component*) override;
    void mouseDown (const juce::MouseEvent&) override;
    void globalFocusChanged (juce::Component*) override;
    void set (bool shouldBeInUse);

    juce::Component& watchedPanel;
    std::function<void()> onChange;
    juce::Array<juce::Component::SafePointer<juce::Component>> watchedControls;
    bool keyboardInUse = false;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (KeyboardUse)
};
