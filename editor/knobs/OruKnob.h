#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

/** A panel knob that the keyboard and a screen reader can turn as well as the mouse.

    It reads out its parameter's own text and unit, not the panel's printed scale. Every change
    it makes from a key or from an accessibility client is one change gesture for the host, as a
    mouse drag is.
*/
class OruKnob : public juce::Slider
{
public:
    /** How far one key press moves the value, in the parameter's unit. */
    struct KeySteps
    {
        double fine; // with Shift
        double normal; // the arrow keys alone; also a screen reader's increment
        double coarse; // Page Up and Page Down
    };

    OruKnob();
    ~OruKnob() override;

    /** The parameter it reads from, the panel word printed beside it and its key steps; the
        slider must already be attached to the parameter. */
    void describe (const juce::RangedAudioParameter& parameterToRead, const juce::String& panelWord, KeySteps steps);

    /** Arrows step, Shift finer, Page Up/Down coarse, Home/End to the ends, Delete or Backspace
        back to the default; any other key, or any key with Ctrl, Alt or Command, is left to the
        host. */
    bool keyPressed (const juce::KeyPress&) override;

    /** Moves to a value in the parameter's unit, limited to its range, as one gesture; a value
        that is not a number changes nothing. */
    void setValueAsGesture (double value);

    const juce::RangedAudioParameter* getDescribedParameter() const noexcept { return parameter; }
    KeySteps getKeySteps() const noexcept { return keySteps; }

    std::unique_ptr<juce::AccessibilityHandler> createAccessibilityHandler() override;

private:
    const juce::RangedAudioParameter* parameter = nullptr;
    KeySteps keySteps { 0.1, 1.0, 6.0 };

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (OruKnob)
};
