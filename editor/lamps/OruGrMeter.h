#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <array>

/** A column of four red LEDs under the printed scale -3, -6, -9, -12: the compressor's gain
    reduction. The canvas writes gainReductionDb, then calls tick. */
class OruGrMeter final : public juce::Component
{
public:
    static constexpr int numLeds = 4;
    static const juce::Colour onColour;
    static const juce::Colour offColour;

    OruGrMeter();
    ~OruGrMeter() override = default;

    /** Advances the LED levels by one timer tick; returns true when the meter needs a repaint. */
    bool tick();

    /** tick with an explicit reading of the high-resolution millisecond clock. */
    bool tickAt (double nowMs);

    const std::array<float, numLeds>& getLedLevels() const noexcept { return ledLevels; }

    void paint (juce::Graphics&) override;

    /** What a screen reader reads for the display. */
    juce::String readingText() const;

    std::unique_ptr<juce::AccessibilityHandler> createAccessibilityHandler() override;

    float gainReductionDb = 0.0f;

private:
    std::array<float, numLeds> ledLevels {};
    double lastTickMs = 0.0;
    bool hasLastTick = false;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (OruGrMeter)
};
