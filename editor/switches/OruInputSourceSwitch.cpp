/*
 * A three-position input selector that starts in the middle. It maps mouse x over the whole width
 * to a third, swaps positions 0 and 1 against the choice order, and paints the photograph of the
 * shown choice.
 */
#include "OruInputSourceSwitch.h"

#include "SwitchParameter.h"

namespace
{
constexpr int numPositions = static_cast<int> (OruInputSourceSwitch::physicalToParam.size());
constexpr int middle = 1;
} // namespace

OruInputSourceSwitch::OruInputSourceSwitch (juce::AudioProcessorValueTreeState& tree, const juce::String& parameterId,
                                            const juce::Image& micImage, const juce::Image& line1Image,
                                            const juce::Image& line2Image) :
    OruChoiceSwitch (tree, parameterId, numPositions, middle),
    images { micImage, line1Image, line2Image }
{
    showCurrentValue();
}

int OruInputSourceSwitch::positionAt (juce::Point<float> mouse) const
{
    // Uses the full width with no margin, unlike the slide switches.
    return SwitchParameter::segmentAt (mouse.x, static_cast<float> (getWidth()), numPositions);
}

int OruInputSourceSwitch::choiceOf (int physicalPosition) const
{
    // Left gives choice 1, middle choice 0 and right choice 2. Applying the map twice returns the
    // original position.
    return physicalToParam[static_cast<size_t> (physicalPosition)];
}

// Repaints at once rather than waiting for the parameter's answer.
void OruInputSourceSwitch::positionSelectedByMouse() { repaint(); }

void OruInputSourceSwitch::paint (juce::Graphics& g)
{
    // images is indexed by choice, so the position goes through choiceOf first.
    const auto& image = images[static_cast<size_t> (choiceOf (getPosition()))];

    // An invalid image is skipped, leaving the area unpainted.
    if (image.isValid())
        g.drawImage (image, getLocalBounds().toFloat(), juce::RectanglePlacement::centred);
}
