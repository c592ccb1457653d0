#pragma once

#include "OruKnob.h"

/** A panel knob that can also move two parameters in opposite directions with one drag: a
    right-button drag, or a left-button drag with the command key, raises the primary parameter
    and lowers the mirrored one by the same normalised amount (and the other way round).
    Each such drag is one change gesture on each parameter.
*/
class OruMirrorDragKnob final : public OruKnob
{
public:
    OruMirrorDragKnob() = default;
    ~OruMirrorDragKnob() override;

    void mouseDown (const juce::MouseEvent&) override;
    void mouseDrag (const juce::MouseEvent&) override;
    void mouseUp (const juce::MouseEvent&) override;
    void visibilityChanged() override;

    /** Vertical travel, in the knob's pixels, that moves each normalised value by 1.0. */
    float mirrorDragPixels = 250.0f;

    /** Not owned; the mirrored drag is available only while both are set. */
    juce::AudioProcessorParameter* primaryParameter = nullptr;
    juce::AudioProcessorParameter* mirroredParameter = nullptr;

private:
    void endMirrorDrag();

    bool mirrorDragActive = false;
    float dragStartY = 0.0f;
    float primaryStartValue = 0.0f;
    float mirroredStartValue = 0.0f;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (OruMirrorDragKnob)
};
