#pragma once

#include "OruChoiceSwitch.h"

/** The horizontal two-position slide switch that places the compressor before ("Pre", left) or
    after ("Post", right) the tone controls. A click toggles; a drag selects the half under the
    mouse inside the margin. The drawn knob follows the parameter, not the mouse.
*/
class OruCompRoutingSwitch final : public OruChoiceSwitch
{
public:
    OruCompRoutingSwitch (juce::AudioProcessorValueTreeState& tree, const juce::String& parameterId);
    ~OruCompRoutingSwitch() override = default;

    bool hitTest (int x, int y) override;
    void paint (juce::Graphics&) override;

private:
    int positionAt (juce::Point<float> mouse) const override;
    void positionFollowedParameter() override;

    float knobPosition = 1.0f;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (OruCompRoutingSwitch)
};
