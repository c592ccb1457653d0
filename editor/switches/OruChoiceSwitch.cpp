/*
 * Binds a panel switch to one choice parameter through a ParameterAttachment. Mouse, keys and
 * screen reader all end in select, which sets the shown position and sends its choice index. The
 * attachment's callback runs parameterChanged to bring position back in line whenever the
 * parameter moves. A press opens the gesture on mouseDown and closes it on mouseUp, while keys and
 * screen-reader writes wrap their own gesture in selectAsGesture. Derived switches supply the
 * position mapping and the hooks.
 */
#include "OruChoiceSwitch.h"

#include "../../processor/ChoiceIndex.h"
#include "../access/ParameterWords.h"
#include "ChoiceSwitchAccessibility.h"
#include "SwitchParameter.h"

// parameter is declared before attachment, so it is bound before the attachment is built from it.
OruChoiceSwitch::OruChoiceSwitch (juce::AudioProcessorValueTreeState& tree, const juce::String& parameterId,
                                  int numPositions, int initialPosition) :
    parameter (SwitchParameter::require (tree, parameterId)),
    attachment (parameter, [this] (float value) { parameterChanged (value); }), lastPosition (numPositions - 1),
    position (initialPosition)
{
    setWantsKeyboardFocus (true);

    // The mouse leaves the keyboard focus where it is, so that keys go on reaching the host.
    setMouseClickGrabsKeyboardFocus (false);
}

void OruChoiceSwitch::showCurrentValue() { attachment.sendInitialUpdate(); }

void OruChoiceSwitch::parameterChanged (float value)
{
    // The parameter's value becomes a choice index through nearestChoice, then a physical position
    // through choiceOf, which the header gives as its own inverse.
    position = choiceOf (nearestChoice (value, lastPosition));
    positionFollowedParameter();

    // A screen reader is told of every change, whoever made it.
    if (auto* handler = getAccessibilityHandler())
        handler->notifyAccessibilityEvent (juce::AccessibilityEvent::valueChanged);
}

void OruChoiceSwitch::select (int physicalPosition)
{
    // position is set before the value is sent, so the hook after it already sees the new
    // position.
    position = physicalPosition;
    attachment.setValueAsPartOfGesture (static_cast<float> (choiceOf (physicalPosition)));
    positionSelectedByMouse();
}

void OruChoiceSwitch::mouseDown (const juce::MouseEvent&)
{
    attachment.beginGesture();
    // A fresh press starts as a click. mouseDrag decides whether it becomes a drag.
    dragged = false;
}

void OruChoiceSwitch::mouseDrag (const juce::MouseEvent& e)
{
    // Drag events are ignored until the mouse has moved far enough to count as a drag. After that,
    // every later event selects the position under the mouse, even if it returns to the start.
    if (! dragged && ! e.mouseWasDraggedSinceMouseDown())
        return;

    dragged = true;
    select (positionAt (e.position));
}

void OruChoiceSwitch::mouseUp (const juce::MouseEvent&)
{
    // A click hands position, stepDirection and lastPosition to SwitchParameter::stepBackAndForth
    // and selects the result. The gesture closes on every release, click or drag.
    if (! dragged)
        select (SwitchParameter::stepBackAndForth (position, stepDirection, lastPosition));

    attachment.endGesture();
}

void OruChoiceSwitch::describe (const juce::String& panelWord)
{
    setTitle (ParameterWords::title (parameter, panelWord));
    setHelpText ("Arrow keys move the switch; Home and End go to its ends.");
}

void OruChoiceSwitch::selectAsGesture (int physicalPosition)
{
    // On a three-position switch, a request for 3 becomes 2 and a request for -1 becomes 0.
    const auto target = juce::jlimit (0, lastPosition, physicalPosition);

    // A key pressed against an end changes nothing and tells the host nothing.
    if (target == position)
        return;

    attachment.beginGesture();
    select (target);
    attachment.endGesture();
}

bool OruChoiceSwitch::keyPressed (const juce::KeyPress& key)
{
    const auto mods = key.getModifiers();

    if (mods.isCtrlDown() || mods.isAltDown() || mods.isCommandDown() || ! isEnabled())
        return false;

    const auto code = key.getKeyCode();

    // Steps count from the position shown, not from the parameter, and are clamped in
    // selectAsGesture.
    if (code == juce::KeyPress::rightKey || code == juce::KeyPress::downKey)
        selectAsGesture (position + 1);
    else if (code == juce::KeyPress::leftKey || code == juce::KeyPress::upKey)
        selectAsGesture (position - 1);
    else if (code == juce::KeyPress::homeKey)
        selectAsGesture (0);
    else if (code == juce::KeyPress::endKey)
        selectAsGesture (lastPosition);
    else
        return false;

    return true;
}

std::unique_ptr<juce::AccessibilityHandler> OruChoiceSwitch::createAccessibilityHandler()
{
    return ChoiceSwitchAccessibility::createHandler (*this);
}
