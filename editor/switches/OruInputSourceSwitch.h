#pragma once

#include "OruChoiceSwitch.h"

#include <array>

/** The three-position rotary input selector, shown as a photograph of the knob in each position.
    Left is LINE 1 (printed DI1), middle MIC, right LINE 2 (printed DI2). A drag selects the third
    of the whole width under the mouse, and the photograph follows the mouse at once.
*/
class OruInputSourceSwitch final : public OruChoiceSwitch
{
public:
    /** The images are indexed by choice: MIC, LINE 1, LINE 2. */
    OruInputSourceSwitch (juce::AudioProcessorValueTreeState& tree, const juce::String& parameterId,
                          const juce::Image& micImage, const juce::Image& line1Image, const juce::Image& line2Image);
    ~OruInputSourceSwitch() override = default;

    /** Physical position (0 left, 1 middle, 2 right) to choice index; its own inverse. */
    static constexpr std::array<int, 3> physicalToParam { 1, 0, 2 };

    void paint (juce::Graphics&) override;

private:
    int positionAt (juce::Point<float> mouse) const override;
    int choiceOf (int physicalPosition) const override;
    void positionSelectedByMouse() override;

    std::array<juce::Image, 3> images;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (OruInputSourceSwitch)
};
