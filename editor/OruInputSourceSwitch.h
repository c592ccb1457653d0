#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

#include <array>

/** The three-position rotary input selector, shown as a photograph of the knob in each position.
    Left is LINE 1 (printed DI1), middle MIC, right LINE 2 (printed DI2). A click steps back and
    forth through the positions; a drag selects the third under the mouse.
*/
class OruInputSourceSwitch final : public juce::Component
{
public:
    /** The images are indexed by choice: MIC, LINE 1, LINE 2. */
    OruInputSourceSwitch (juce::AudioProcessorValueTreeState& tree, const juce::String& parameterId,
                          const juce::Image& micImage, const juce::Image& line1Image, const juce::Image& line2Image);
    ~OruInputSourceSwitch() override = default;

    /** Physical position to choice index; its own inverse. */
    static constexpr std::array<int, 3> physicalToParam { 1, 0, 2 };

    /** Physical position: 0 left, 1 middle, 2 right. */
    int getPosition() const noexcept { return position; }

    void mouseDown (const juce::MouseEvent&) override;
    void mouseDrag (const juce::MouseEvent&) override;
    void mouseUp (const juce::MouseEvent&) override;
    void paint (juce::Graphics&) override;

private:
    void parameterChanged (float value);
    void select (int physicalPosition);

    juce::ParameterAttachment attachment;
    std::array<juce::Image, 3> images;
    int position = 1;
    int stepDirection = -1;
    bool dragged = false;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (OruInputSourceSwitch)
};
