#pragma once

#include "OruSlideSwitch.h"

/** The horizontal two-position slide switch that places the compressor before ("Pre", left) or
    after ("Post", right) the tone controls. A click toggles; a drag selects the half under the
    mouse inside the margin. The drawn knob follows the parameter, not the mouse.
*/
class OruCompRoutingSwitch final : public OruSlideSwitch
{
public:
    OruCompRoutingSwitch (juce::AudioProcessorValueTreeState& tree, const juce::String& parameterId);
    ~OruCompRoutingSwitch() override = default;

    void paint (juce::Graphics&) override;

private:
    int positionAt (juce::Point<float> mouse) const override;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (OruCompRoutingSwitch)
};
