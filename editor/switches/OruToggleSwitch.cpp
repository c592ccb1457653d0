/*
 * Builds the three-position vertical switch on top of OruSlideSwitch. A press or drag picks one of
 * three equal thirds by the mouse's height inside the inner area. Painting draws a slot centred
 * across the width and places the knob along the slot by knobPosition.
 */
#include "OruToggleSwitch.h"

#include "OruSlideSwitchLook.h"
#include "SwitchParameter.h"

namespace
{
constexpr int numPositions = 3;
// The last of the three positions, passed to OruSlideSwitch together with the count.
constexpr int bottom = numPositions - 1;
} // namespace

OruToggleSwitch::OruToggleSwitch (juce::AudioProcessorValueTreeState& tree, const juce::String& parameterId) :
    OruSlideSwitch (tree, parameterId, numPositions, bottom)
{
    showCurrentValue();
}

int OruToggleSwitch::positionAt (juce::Point<float> mouse) const
{
    const auto inner = OruSlideSwitchLook::innerArea (getWidth(), getHeight());
    // Measured from the inner area's top, so a press in the upper margin gives a negative position
    // and falls to segment 0. For example, inner height 90 and a mouse 70 below the top gives 70 /
    // 30 = 2.33, which is position 2.
    return SwitchParameter::segmentAt (mouse.y - inner.getY(), inner.getHeight(), numPositions);
}

void OruToggleSwitch::paint (juce::Graphics& g)
{
    const auto inner = OruSlideSwitchLook::innerArea (getWidth(), getHeight());
    const auto w = inner.getWidth();
    const auto h = inner.getHeight();
    // The knob takes at most 92% of the width and 30% of the height. For example, w 40 and h 100
    // give min(36.8, 30) = 30, and the slot is then min(20, 15) = 15 wide.
    const auto diameter = std::min (0.92f * w, 0.3f * h);
    const auto slotWidth = std::min (w * 0.5f, diameter * 0.5f);
    const auto centreX = inner.getX() + w * 0.5f;

    OruSlideSwitchLook::drawSlot (g, { centreX - slotWidth * 0.5f, inner.getY(), slotWidth, h }, slotWidth * 0.5f);
    // The centre starts half a diameter below the top and moves by knobPosition times the free
    // travel h - diameter. A knobPosition of 0 touches the top and 1 touches the bottom.
    OruSlideSwitchLook::drawKnob (g, { centreX, inner.getY() + diameter * 0.5f + knobPosition * (h - diameter) },
                                  diameter);
}
