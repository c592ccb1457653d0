/*
 * Three-position selector shown as one photograph per choice: positions are physical (0 left, 1
 * middle, 2 right) and go to and from choice indices through physicalToParam, which is its own
 * inverse, so the one lookup serves both ways. Each mouse press is one host gesture; a drag picks
 * the third of the width under the mouse and a click steps back and forth.
 */
#include "OruInputSourceSwitch.h"

#include "SwitchParameter.h"

namespace
{
constexpr int numPositions = 3;
constexpr int lastPosition = numPositions - 1;

// physicalPosition must lie in 0 to 2, since it indexes the three-entry table unchecked.
int choiceAt (int physicalPosition)
{
    return OruInputSourceSwitch::physicalToParam[static_cast<size_t> (physicalPosition)];
}
} // namespace

OruInputSourceSwitch::OruInputSourceSwitch (juce::AudioProcessorValueTreeState& tree, const juce::String& parameterId,
                                            const juce::Image& micImage, const juce::Image& line1Image,
                                            const juce::Image& line2Image) :
    attachment (SwitchParameter::require (tree, parameterId), [this] (float value) { parameterChanged (value); }),
    images { micImage, line1Image, line2Image }
{
    attachment.sendInitialUpdate();
}

void OruInputSourceSwitch::parameterChanged (float value)
{
    // Choice 0 (MIC) lands on physical 1, the middle; choice 1 lands on the left.
    position = choiceAt (SwitchParameter::nearestChoice (value, lastPosition));
    repaint();
}

void OruInputSourceSwitch::select (int physicalPosition)
{
    position = physicalPosition;
    attachment.setValueAsPartOfGesture (static_cast<float> (choiceAt (physicalPosition)));
    repaint();
}

void OruInputSourceSwitch::mouseDown (const juce::MouseEvent&)
{
    attachment.beginGesture();
    dragged = false;
}

void OruInputSourceSwitch::mouseDrag (const juce::MouseEvent& e)
{
    if (! dragged && ! e.mouseWasDraggedSinceMouseDown())
        return;

    dragged = true;
    select (SwitchParameter::segmentAt (e.position.x, static_cast<float> (getWidth()), numPositions));
}

void OruInputSourceSwitch::mouseUp (const juce::MouseEvent&)
{
    if (! dragged)
    {
        const auto next = SwitchParameter::stepBackAndForth (position, stepDirection, lastPosition);
        select (next);
    }

    attachment.endGesture();
}

void OruInputSourceSwitch::paint (juce::Graphics& g)
{
    const auto& image = images[static_cast<size_t> (choiceAt (position))];

    if (image.isValid())
        g.drawImage (image, getLocalBounds().toFloat(), juce::RectanglePlacement::centred);
}
