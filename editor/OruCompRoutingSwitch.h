#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

/** The horizontal two-position slide switch that places the compressor before ("Pre", left) or
    after ("Post", right) the tone controls. A click toggles; a drag selects the half under the
    mouse. The drawn knob follows the parameter, whoever moves it.
*/
class OruCompRoutingSwitch final : public juce::Component
{
public:
    OruCompRoutingSwitch (juce::AudioProcessorValueTreeState& tree, const juce::String& parameterId);
    ~OruCompRoutingSwitch() override = default;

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
    int position = 1;
    bool dragged = false;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (OruCompRoutingSwitch)
};
