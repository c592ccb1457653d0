/*
 * Two-position slide switch drawn as a slot with a round knob: the attachment's callback sets the
 * position and the knob's drawn place, each mouse press is one host gesture, a drag picks the half
 * under the mouse and a click toggles.
 */
#include "OruCompRoutingSwitch.h"

#include "OruSlideSwitchLook.h"
#include "SwitchParameter.h"

OruCompRoutingSwitch::OruCompRoutingSwitch (juce::AudioProcessorValueTreeState& tree, const juce::String& parameterId) :
    attachment (SwitchParameter::require (tree, parameterId), [this] (float value) { parameterChanged (value); })
{
    attachment.sendInitialUpdate();
}

void OruCompRoutingSwitch::parameterChanged (float value)
{
    // nearestChoice with last index 1 yields only 0 or 1; knobPosition, the knob's drawn place,
    // changes only here.
    position = SwitchParameter::nearestChoice (value, 1);
    knobPosition = static_cast<float> (position);
    repaint();
}

void OruCompRoutingSwitch::mouseDown (const juce::MouseEvent&)
{
    attachment.beginGesture();
    dragged = false;
}

void OruCompRoutingSwitch::mouseDrag (const juce::MouseEvent& e)
{
    if (! dragged && ! e.mouseWasDraggedSinceMouseDown())
        return;

    dragged = true;
    const auto inner = OruSlideSwitchLook::innerArea (getWidth(), getHeight());
    position = SwitchParameter::segmentAt (e.position.x - inner.getX(), inner.getWidth(), 2);
    attachment.setValueAsPartOfGesture (static_cast<float> (position));
}

void OruCompRoutingSwitch::mouseUp (const juce::MouseEvent&)
{
    if (! dragged)
    {
        // A click without a drag toggles: 0 becomes 1, and 1 becomes 0.
        position = position <= 0 ? 1 : 0;
        attachment.setValueAsPartOfGesture (static_cast<float> (position));
    }

    attachment.endGesture();
}

bool OruCompRoutingSwitch::hitTest (int x, int y)
{
    return OruSlideSwitchLook::hitsInnerArea (x, y, getWidth(), getHeight());
}

void OruCompRoutingSwitch::paint (juce::Graphics& g)
{
    const auto inner = OruSlideSwitchLook::innerArea (getWidth(), getHeight());
    const auto w = inner.getWidth();
    const auto h = inner.getHeight();
    // An inner area 100 by 40 gives a diameter of min(55, 36.8) = 36.8 and a slot 18.4 thick, so
    // the knob centre sits at x + 18.4 for position 0 or x + 81.6 for position 1.
    const auto diameter = std::min (0.55f * w, 0.92f * h);
    const auto slotThickness = std::min (h * 0.5f, diameter * 0.5f);
    const auto centreY = inner.getY() + h * 0.5f;

    OruSlideSwitchLook::drawSlot (g, { inner.getX(), centreY - slotThickness * 0.5f, w, slotThickness },
                                  slotThickness * 0.5f);
    OruSlideSwitchLook::drawKnob (g, { inner.getX() + diameter * 0.5f + knobPosition * (w - diameter), centreY },
                                  diameter);
}
