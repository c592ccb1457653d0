/*
 * Gives a printed part of the panel a focusable, screen-reader-visible button that never takes the
 * mouse. Keys and the accessibility press action both end in the same onPress, and the title is
 * fetched from title() each time a reader asks, so it follows changes.
 */
#include "PanelPressTarget.h"

namespace
{
class PressTargetHandler final : public juce::AccessibilityHandler
{
public:
    explicit PressTargetHandler (PanelPressTarget& target) :
        AccessibilityHandler (target, juce::AccessibilityRole::button,
                              juce::AccessibilityActions().addAction (juce::AccessibilityActionType::press,
                                                                      [&target] { target.press(); })),
        pressTarget (target)
    {
    }

    juce::String getTitle() const override { return pressTarget.currentTitle(); }

private:
    PanelPressTarget& pressTarget;
};
} // namespace

PanelPressTarget::PanelPressTarget (std::function<juce::String()> titleToRead, std::function<void()> pressAction,
                                    bool escapePresses) :
    title (std::move (titleToRead)),
    onPress (std::move (pressAction)), escapeToo (escapePresses)
{
    setInterceptsMouseClicks (false, false);
    setWantsKeyboardFocus (true);
}

PanelPressTarget::~PanelPressTarget() = default;

bool PanelPressTarget::keyPressed (const juce::KeyPress& key)
{
    const auto mods = key.getModifiers();

    // Shortcuts with Ctrl, Alt or Command go back to the host; Shift alone does not stop a press.
    if (mods.isCtrlDown() || mods.isAltDown() || mods.isCommandDown())
        return false;

    const auto code = key.getKeyCode();

    // Any other key returns false, so it travels on to the parent and the host.
    if (code != juce::KeyPress::spaceKey && code != juce::KeyPress::returnKey
        && ! (escapeToo && code == juce::KeyPress::escapeKey))
        return false;

    onPress();
    return true;
}

std::unique_ptr<juce::AccessibilityHandler> PanelPressTarget::createAccessibilityHandler()
{
    return std::make_unique<PressTargetHandler> (*this);
}
