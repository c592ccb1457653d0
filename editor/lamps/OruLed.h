#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

/** The glass-bead lamp that every meter LED and the status lamp are drawn with. */
class OruLed
{
public:
    /** Draws one lamp whose colour moves from offColour to onColour with level (0..1); a lit
        lamp gets a soft glow around it. */
    static void draw (juce::Graphics& g, juce::Point<float> centre, float diameter, juce::Colour onColour,
                      juce::Colour offColour, float level);

    OruLed() = delete;
};
