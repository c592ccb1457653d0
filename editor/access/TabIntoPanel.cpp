/*
 * Listens for keys on one top-level component at a time, moving focus into the panel on a plain or
 * Shift Tab. listenAt moves the listener and the destructor detaches it.
 */
#include "TabIntoPanel.h"

#include "../OruCanvas.h"

TabIntoPanel::TabIntoPanel (OruCanvas& panelToEnter) : panel (panelToEnter) {}

TabIntoPanel::~TabIntoPanel() { listenAt (nullptr); }

void TabIntoPanel::listenAt (juce::Component* topLevel)
{
    // The same component again returns early, so the listener is never added twice.
    if (topLevel == listenedAt.getComponent())
        return;

    if (listenedAt != nullptr)
        listenedAt->removeKeyListener (this);

    listenedAt = topLevel;

    if (topLevel != nullptr)
        topLevel->addKeyListener (this);
}

bool TabIntoPanel::keyPressed (const juce::KeyPress& key, juce::Component*)
{
    const auto mods = key.getModifiers();

    // With the focus already on the panel, Tab is the window's own traversal.
    if (key.getKeyCode() != juce::KeyPress::tabKey || mods.isCtrlDown() || mods.isAltDown() || mods.isCommandDown()
        || panel.hasKeyboardFocus (true) || ! panel.isShowing())
        return false;

    panel.focusFromKeyboard (! mods.isShiftDown());
    return true;
}
