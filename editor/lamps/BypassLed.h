#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

/** The status lamp above the footswitch: green while the effect is active, red while bypassed.
    The canvas writes bypassed, then calls tick. */
class BypassLed final : public juce::Component
{
public:
    BypassLed();
    ~BypassLed() override = default;

    /** Advances the red level by one timer tick; returns true when the lamp needs a repaint. */
    bool tick();

    float getLevel() const noexcept { return level; }

    void paint (juce::Graphics&) override;

    /** What a screen reader reads for the display. */
    juce::String readingText() const;

    std::unique_ptr<juce::AccessibilityHandler> createAccessibilityHandler() override;

    bool bypassed = false;

private:
    float level = 0.0f;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (BypassLed)
};
