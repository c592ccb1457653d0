#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

class OruCanvas;

/** Lets Tab and Shift+Tab enter the panel from a window where nothing on it has the keyboard
    focus yet. It listens at the window's top-level component, the first to see a key when no
    component has the focus (in a host that is the plug-in wrapper's, not the editor). */
class TabIntoPanel final : private juce::KeyListener
{
public:
    explicit TabIntoPanel (OruCanvas& panelToEnter);
    ~TabIntoPanel() override;

    /** Listens at this top-level component from now on (null: nowhere). */
    void listenAt (juce::Component* topLevel);

private:
    bool keyPressed (const juce::KeyPress&, juce::Component*) override;

    OruCanvas& panel;
    juce::Component::SafePointer<juce::Component> listenedAt;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (TabIntoPanel)
};
