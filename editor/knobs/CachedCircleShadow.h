#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

/** The drop shadow of a circle, blurred once and then stamped wherever a circle of the same size
    is drawn again: the picture juce::DropShadow::drawForPath gives, without a fresh blur at every
    repaint. Knobs turning under automation repaint at the display's rate, and the blur is the
    dearest part of their drawing. */
class CachedCircleShadow
{
public:
    explicit CachedCircleShadow (juce::DropShadow shadowToDraw);

    void draw (juce::Graphics&, juce::Rectangle<float> circle);

private:
    void render (juce::Rectangle<float> circle);

    juce::DropShadow shadow;
    juce::Image blurred;
    juce::Point<int> originFromContainer;
    juce::Rectangle<float> renderedFor;
};
