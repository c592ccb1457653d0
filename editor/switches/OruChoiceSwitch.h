#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

/** A panel switch bound to one choice parameter. A click without a drag steps back and forth
    through the positions, a drag selects the position under the mouse, and every press is one
    change gesture for the host. The switch keeps in step with its parameter, whoever moves it.
    A derived switch says how many positions it has, where they lie and how it looks.
*/
class OruChoiceSwitch : public juce::Component
{
public:
    ~OruChoiceSwitch() override = default;

    /** The physical position shown, 0 .. number of positions - 1. */
    int getPosition() const noexcept { return position; }

    int getNumPositions() const noexcept { return lastPosition + 1; }

    /** The physical position that shows a choice index. */
    int positionOfChoice (int choiceIndex) const { return choiceOf (choiceIndex); }

    const juce::RangedAudioParameter& getParameter() const noexcept { return parameter; }

    /** Names the switch for a screen reader: the host's name and the panel's word. */
    void describe (const juce::String& panelWord);

    /** Moves to a physical position, limited to the switch's ends, as one change gesture. */
    void selectAsGesture (int physicalPosition);

    /** Right or Down to the next position, Left or Up to the one before, Home and End to the
        ends; other keys, and keys with Ctrl, Alt or Command, are left to the host. */
    bool keyPressed (const juce::KeyPress&) override;

    std::unique_ptr<juce::AccessibilityHandler> createAccessibilityHandler() override;

    void mouseDown (const juce::MouseEvent&) final;
    void mouseDrag (const juce::MouseEvent&) final;
    void mouseUp (const juce::MouseEvent&) final;

protected:
    /** The tree must hold the parameter. A derived constructor ends with showCurrentValue(). */
    OruChoiceSwitch (juce::AudioProcessorValueTreeState& tree, const juce::String& parameterId, int numPositions,
                     int initialPosition);

    /** Moves the switch to the parameter's current value; needs the derived class complete. */
    void showCurrentValue();

private:
    /** The position under a point in the switch's own coordinates; points outside go to the nearer end. */
    virtual int positionAt (juce::Point<float> mouse) const = 0;

    /** The choice index of a physical position. The mapping is its own inverse, so it also gives
        the position of a choice. */
    virtual int choiceOf (int physicalPosition) const { return physicalPosition; }

    /** The parameter has set position; the default redraws. */
    virtual void positionFollowedParameter() { repaint(); }

    /** A press has set position ahead of the parameter's answer; the default waits for the answer. */
    virtual void positionSelectedByMouse() {}

    void parameterChanged (float value);
    void select (int physicalPosition);

    juce::RangedAudioParameter& parameter;
    juce::ParameterAttachment attachment;
    const int lastPosition;
    int position;
    int stepDirection = -1;
    bool dragged = false;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (OruChoiceSwitch)
};
