#pragma once

#include "OruSlideSwitch.h"

/** The vertical three-position slide switch of the filter selectors. Position 0 is at the top
    and equals the choice index; a drag selects the third under the mouse inside the margin.
    The drawn knob follows the parameter, not the mouse.
*/
class OruToggleSwitch final : public OruSlideSwitch
{
public:
    OruToggleSwitch (juce::AudioProcessorValueTreeState& tree, const juce::String& parameterId);
    ~OruToggleSwitch() override = default;

    void paint (juce::Graphics&) override;

private:
    int positionAt (juce::Point<float> mouse) const override;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (OruToggleSwitch)
};
