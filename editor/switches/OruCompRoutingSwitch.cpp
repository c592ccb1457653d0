/*
 * A two-position horizontal slide switch that starts at position 1. positionAt splits the area
 * inside the margin into halves, and paint draws the slot and a knob placed by knobPosition, which
 * the base class sets from the parameter.
 */
#include "OruCompRoutingSwitch.h"

#include "OruSlideSwitchLook.h"
#include "SwitchParameter.h"

namespace
{
constexpr int numPositions = 2;
constexpr int post = 1;
} // namespace

OruCompRoutingSwitch::OruCompRoutingSwitch (juce::AudioProcessorValueTreeState& tree, const juce::String& parameterId) :
    OruSlideSwitch (tree, parameterId, numPositions, post)
{
    showCurrentValue();
}

int OruCompRoutingSwitch::positionAt (juce::Point<float> mouse) const
{
    const auto inner = OruSlideSwitchLook::innerArea (getWidth(), getHeight());
    // x is made relative to the inner area, so the margin does not shift the split point.
    return SwitchParameter::segmentAt (mouse.x - inner.getX(), inner.getWidth(), numPositions);
}

void OruCompRoutingSwitch::paint (juce::Graphics& g)
{
    const auto inner = OruSlideSwitchLook::innerArea (getWidth(), getHeight());
    const auto w = inner.getWidth();
    const auto h = inner.getHeight();
    // The knob diameter is the lesser of 55% of the width and 92% of the height. The slot is half
    // as thick as the knob, or half the height if that is less.
    const auto diameter = std::min (0.55f * w, 0.92f * h);
    const auto slotThickness = std::min (h * 0.5f, diameter * 0.5f);
    const auto centreY = inner.getY() + h * 0.5f;

    OruSlideSwitchLook::drawSlot (g, { inner.getX(), centreY - slotThickness * 0.5f, w, slotThickness },
                                  slotThickness * 0.5f);
    // The knob centre runs from one radius in from the left edge at knobPosition 0 to one radius
    // in from the right at 1.
    OruSlideSwitchLook::drawKnob (g, { inner.getX() + diameter * 0.5f + knobPosition * (w - diameter), centreY },
                                  diameter);
}
