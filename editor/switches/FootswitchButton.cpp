/*
 * Draws the bypass footswitch as a shaded base with a cap that sinks while pressed. Keyboard
 * presses and screen-reader press or toggle actions all go through toggleAsClick.
 * FootswitchHandler reports the button as a checkable toggle, checked while the toggle state is
 * on. Its StateText reads stateText's "Bypassed" or "Active".
 */
#include "FootswitchButton.h"

namespace
{
const juce::Colour baseLight { 0xFFD6D6D9 }, baseDark { 0xFF3C3C3F };
const juce::Colour baseRim { 0x8C000000 };
const juce::Colour capTop { 0xFFECECEE }, capBottom { 0xFF8D8D91 };
const juce::Colour capRim { 0x66000000 };
const juce::Colour capShadow { 0x80000000 };

constexpr float baseRimThickness = 1.5f;
constexpr float capRimThickness = 1.2f;

// A new handler is built on each call to createAccessibilityHandler. The handler, its actions and
// its text interface all hold references to the button.
class FootswitchHandler final : public juce::AccessibilityHandler
{
public:
    explicit FootswitchHandler (FootswitchButton& footswitchToWrap) :
        AccessibilityHandler (footswitchToWrap, juce::AccessibilityRole::toggleButton, actionsOf (footswitchToWrap),
                              { std::make_unique<StateText> (footswitchToWrap) }),
        footswitch (footswitchToWrap)
    {
    }

    juce::AccessibleState getCurrentState() const override
    {
        // The state is always reported as checkable, and as checked only while the toggle state is
        // on, which stateText calls "Bypassed".
        const auto state = AccessibilityHandler::getCurrentState().withCheckable();
        return footswitch.getToggleState() ? state.withChecked() : state;
    }

private:
    class StateText final : public juce::AccessibilityTextValueInterface
    {
    public:
        explicit StateText (FootswitchButton& footswitchToRead) : footswitch (footswitchToRead) {}

        bool isReadOnly() const override { return true; }
        juce::String getCurrentValueAsString() const override { return footswitch.stateText(); }
        // Read only: text a screen reader writes is dropped.
        void setValueAsString (const juce::String&) override {}

    private:
        FootswitchButton& footswitch;
    };

    static juce::AccessibilityActions actionsOf (FootswitchButton& footswitch)
    {
        // Press and toggle both flip the state, so whichever action a reader offers turns the
        // switch over.
        const auto toggle = [&footswitch] { footswitch.toggleAsClick(); };
        return juce::AccessibilityActions()
            .addAction (juce::AccessibilityActionType::press, toggle)
            .addAction (juce::AccessibilityActionType::toggle, toggle);
    }

    FootswitchButton& footswitch;
};
} // namespace

FootswitchButton::FootswitchButton() : Button ("Footswitch")
{
    // The mouse leaves the keyboard focus where it is, so that Space goes on reaching the host's
    // transport after a click on the footswitch.
    setMouseClickGrabsKeyboardFocus (false);
}

// The notification is sent synchronously, so listeners see the new state before this returns.
void FootswitchButton::toggleAsClick() { setToggleState (! getToggleState(), juce::sendNotificationSync); }

juce::String FootswitchButton::stateText() const { return getToggleState() ? "Bypassed" : "Active"; }

bool FootswitchButton::keyPressed (const juce::KeyPress& key)
{
    const auto mods = key.getModifiers();

    // Keys with Ctrl, Alt or Command, and any key while disabled, go back unhandled so they reach
    // the host. Shift alone does not block the press.
    if (mods.isCtrlDown() || mods.isAltDown() || mods.isCommandDown() || ! isEnabled())
        return false;

    // Only Space and Return toggle. Other keys are left unhandled.
    if (key.getKeyCode() != juce::KeyPress::spaceKey && key.getKeyCode() != juce::KeyPress::returnKey)
        return false;

    toggleAsClick();
    return true;
}

std::unique_ptr<juce::AccessibilityHandler> FootswitchButton::createAccessibilityHandler()
{
    return std::make_unique<FootswitchHandler> (*this);
}

void FootswitchButton::paintButton (juce::Graphics& g, bool, bool shouldDrawButtonAsDown)
{
    const auto w = static_cast<float> (getWidth());
    const auto h = static_cast<float> (getHeight());
    const juce::Point<float> c { w * 0.5f, h * 0.5f };
    // The radius comes from the width alone, while the base ellipse fills the full width and
    // height.
    const auto radius = w * 0.5f;
    // pressed is 0 or 1 and scales every pressed-state change below. The cap radius drops from 0.8
    // to 0.74 of the radius, and the shadow from radius 9 with offset 3 to radius 4 with offset 1.
    // The highlight alpha drops from 0.6 to 0.2.
    const auto pressed = shouldDrawButtonAsDown ? 1.0f : 0.0f;

    g.setGradientFill (juce::ColourGradient (baseLight, c + juce::Point<float> (-0.4f, -0.5f) * radius, baseDark,
                                             c + juce::Point<float> (0.5f, 0.6f) * radius, true));
    g.fillEllipse (0.0f, 0.0f, w, h);

    g.setColour (baseRim);
    // The rim is inset by 0.75, half its 1.5 thickness, so the stroke stays inside the bounds. The
    // max keeps the size from going negative on a tiny component.
    g.drawEllipse (0.75f, 0.75f, std::max (0.0f, w - 1.5f), std::max (0.0f, h - 1.5f), baseRimThickness);

    // The cap sinks into the base while pressed: smaller, with a tighter shadow.
    const auto capRadius = (0.8f - 0.06f * pressed) * radius;
    const juce::Rectangle<float> cap { c.x - capRadius, c.y - capRadius, 2.0f * capRadius, 2.0f * capRadius };
    juce::Path capPath;
    capPath.addEllipse (cap);

    // The shadow is drawn before the cap fill, so the cap covers its inner part and only the edge
    // shows.
    juce::DropShadow (capShadow, static_cast<int> (9.0f - 5.0f * pressed),
                      { 0, static_cast<int> (3.0f - 2.0f * pressed) })
        .drawForPath (g, capPath);

    // A vertical linear gradient runs light at the cap's top edge to dark at its bottom.
    g.setGradientFill (
        juce::ColourGradient (capTop, { c.x, c.y - capRadius }, capBottom, { c.x, c.y + capRadius }, false));
    g.fillPath (capPath);

    const auto highlight = juce::Colours::white.withAlpha (0.6f - 0.4f * pressed);
    // The radial highlight is centred up and left of the cap centre. Since (-0.3, -0.4) has length
    // 0.5, it fades to clear over half the cap radius.
    g.setGradientFill (juce::ColourGradient (highlight, c + juce::Point<float> (-0.3f, -0.4f) * capRadius,
                                             juce::Colours::white.withAlpha (0.0f), c, true));
    g.fillPath (capPath);

    g.setColour (capRim);
    // The rim is drawn last, over both fills.
    g.drawEllipse (cap, capRimThickness);
}
