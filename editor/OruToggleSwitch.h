#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

/** The vertical three-position slide switch of the filter selectors. Position 0 is at the top
    and equals the choice index. A click steps back and forth through the positions; a drag
    selects the third under the mouse. The drawn knob follows the parameter, whoever moves it.
*/
class OruToggleSwitch final : public juce::Component
{
public:
    OruToggleSwitch (juce::AudioProcessorValueTreeState& tree, const juce::String& parameterId);
    ~OruToggleSwitch() override = default;

    int getPosition() const noexcept { return position; }

    void mouseDown (const juce::MouseEvent&) override;
    void mouseDrag (const juce::MouseEvent&) override;
    void mouseUp (const juce::MouseEvent&) override;
    bool hitTest (int x, int y) override;
    void paint (juce::Graphics&) override;

private:
    void parameterChanged (float value);

    juce::ParameterAttachment attachment;
    float knobPosition = 1.0f;
    int position = 2;
    int stepDirection = -1;
    bool dragged = false;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (OruToggleSwitch)
};
