/*
 * Keeps one flag of keyboard use: a key reaching any watched control sets it, a mouse press on the
 * panel or any of its children clears it, and onChange runs only when it flips, plus after every
 * focus move anywhere on the desktop.
 */
#include "KeyboardUse.h"

KeyboardUse::KeyboardUse (juce::Component& panel, std::function<void()> changed) :
    watchedPanel (panel), onChange (std::move (changed))
{
    watchedPanel.addMouseListener (this, true);
    juce::Desktop::getInstance().addFocusChangeListener (this);
}

KeyboardUse::~KeyboardUse()
{
    juce::Desktop::getInstance().removeFocusChangeListener (this);
    watchedPanel.removeMouseListener (this);

    // SafePointers skip controls already deleted, whose listener lists went with them.
    for (auto& control : watchedControls)
        if (control != nullptr)
            control->removeKeyListener (this);
}

void KeyboardUse::watchKeysOf (juce::Component& control)
{
    control.addKeyListener (this);
    watchedControls.add (&control);
}

void KeyboardUse::noteKeyboard() { set (true); }

bool KeyboardUse::keyPressed (const juce::KeyPress&, juce::Component*)
{
    set (true);

    // Only watches: the control itself decides whether it uses the key.
    return false;
}

void KeyboardUse::mouseDown (const juce::MouseEvent&) { set (false); }

void KeyboardUse::globalFocusChanged (juce::Component*)
{
    if (onChange != nullptr)
        onChange();
}

void KeyboardUse::set (bool shouldBeInUse)
{
    if (keyboardInUse == shouldBeInUse)
        return;

    keyboardInUse = shouldBeInUse;

    if (onChange != nullptr)
        onChange();
}
