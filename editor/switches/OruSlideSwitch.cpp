/*
 * Shared rules for slide switches: hitTest admits only points inside the margin. Each parameter
 * change sets knobPosition to position / (positions - 1), so on two positions, position 1 gives
 * 1.0 and position 0 gives 0.0.
 */
#include "OruSlideSwitch.h"

#include "OruSlideSwitchLook.h"

OruSlideSwitch::OruSlideSwitch (juce::AudioProcessorValueTreeState& tree, const juce::String& parameterId,
                                int numPositions, int initialPosition) :
    OruChoiceSwitch (tree, parameterId, numPositions, initialPosition),
    lastPosition (static_cast<float> (numPositions - 1))
{
}

bool OruSlideSwitch::hitTest (int x, int y)
{
    return OruSlideSwitchLook::hitsInnerArea (x, y, getWidth(), getHeight());
}

void OruSlideSwitch::positionFollowedParameter()
{
    knobPosition = static_cast<float> (getPosition()) / lastPosition;
    repaint();
}
