/*
 * Base for the panel's multi-position switches: each mouse press is one host gesture, a drag picks
 * the position under the mouse once the mouse has really moved, and a plain click steps onward
 * with stepBackAndForth. Parameter changes come back through the attachment's callback into the
 * hooks positionFollowedParameter and positionSelectedByMouse.
 */
#include "OruChoiceSwitch.h"

#include "../processor/ChoiceIndex.h"
#include "SwitchParameter.h"

OruChoiceSwitch::OruChoiceSwitch (juce::AudioProcessorValueTreeState& tree, const juce::String& parameterId,
                                  int numPositions, int initialPosition) :
    attachment (SwitchParameter::require (tree, parameterId), [this] (float value) { parameterChanged (value); }),
    lastPosition (numPositions - 1), position (initialPosition)
{
}

// Pushes the stored value through parameterChanged; called from the constructor instead, the
// virtual hooks would not yet reach a derived class's overrides.
void OruChoiceSwitch::showCurrentValue() { attachment.sendInitialUpdate(); }

void OruChoiceSwitch::parameterChanged (float value)
{
    position = choiceOf (nearestChoice (value, lastPosition));
    positionFollowedParameter();
}

void OruChoiceSwitch::select (int physicalPosition)
{
    position = physicalPosition;
    attachment.setValueAsPartOfGesture (static_cast<float> (choiceOf (physicalPosition)));
    positionSelectedByMouse();
}

void OruChoiceSwitch::mouseDown (const juce::MouseEvent&)
{
    attachment.beginGesture();
    dragged = false;
}

void OruChoiceSwitch::mouseDrag (const juce::MouseEvent& e)
{
    if (! dragged && ! e.mouseWasDraggedSinceMouseDown())
        return;

    dragged = true;
    select (positionAt (e.position));
}

void OruChoiceSwitch::mouseUp (const juce::MouseEvent&)
{
    if (! dragged)
        select (SwitchParameter::stepBackAndForth (position, stepDirection, lastPosition));

    attachment.endGesture();
}
