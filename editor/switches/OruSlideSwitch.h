#pragma once

#include "OruChoiceSwitch.h"

/** A slide switch: a knob in a slot, drawn where the parameter puts it, not where the mouse is.
    Only the area inside the margin around the slot belongs to the switch. */
class OruSlideSwitch : public OruChoiceSwitch
{
public:
    bool hitTest (int x, int y) override;

protected:
    OruSlideSwitch (juce::AudioProcessorValueTreeState& tree, const juce::String& parameterId, int numPositions,
                    int initialPosition);

    /** Where the knob is drawn along its slot: 0 at the first position, 1 at the last. */
    float knobPosition = 1.0f;

private:
    void positionFollowedParameter() override;

    const float lastPosition;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (OruSlideSwitch)
};
