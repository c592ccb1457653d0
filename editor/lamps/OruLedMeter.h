#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <array>

/** A row of six LEDs under the printed scale -20, -10, -6, -3, 0 and CLIP. The scale's 0 stands
    18 dB below full scale. The canvas writes levelDb and clip, then calls tick. */
class OruLedMeter final : public juce::Component
{
public:
    static constexpr int numLeds = 6;

    OruLedMeter();
    ~OruLedMeter() override = default;

    /** Advances the LED levels by one timer tick; returns true when the meter needs a repaint. */
    bool tick();

    /** tick with an explicit reading of the high-resolution millisecond clock. */
    bool tickAt (double nowMs);

    const std::array<float, numLeds>& getLedLevels() const noexcept { return ledLevels; }

    void paint (juce::Graphics&) override;

    /** What a screen reader reads for the display. */
    juce::String readingText() const;

    std::unique_ptr<juce::AccessibilityHandler> createAccessibilityHandler() override;

    float levelDb = -100.0f;
    bool clip = false;

private:
    std::array<float, numLeds> ledLevels {};
    double lastTickMs = 0.0;
    bool hasLastTick = false;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (OruLedMeter)
};
