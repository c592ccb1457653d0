#pragma once

#include "PrescaledPicture.h"

#include <juce_gui_basics/juce_gui_basics.h>

/** The panel's background layers and the area a change of the tube glow touches. Each layer has
    a fallback for a missing or undecodable image, so the panel stays usable without its artwork. */
namespace OruPanelPainter
{
/** Smallest rectangle holding every pixel whose colour differs by 2 or more in any component;
    empty when nothing differs, an image is missing or the sizes differ. */
juce::Rectangle<int> differenceBox (const juce::Image& first, const juce::Image& second);

/** Integer bounding box of the larger halo ellipse around the tube windows, with 3 pixels to spare. */
juce::Rectangle<int> haloBox (juce::Rectangle<int> tubeGlowRegion);

/** The area a glow change repaints: the difference box of the two front photographs and the halo
    box, 2 pixels to spare, clipped to the panel. */
juce::Rectangle<int> glowRepaintArea (juce::Rectangle<int> differenceBox, juce::Rectangle<int> tubeGlowRegion,
                                      juce::Rectangle<int> panel);

/** Worth using instead of a full repaint: not empty and under 85 % of the panel. */
bool isUsableRepaintArea (juce::Rectangle<int> area, juce::Rectangle<int> panel);

/** The front photographs and the halo as laid at the last paint, kept in the window's pixels. */
struct FrontPictures
{
    PrescaledPicture unlit, lit, halo;
};

/** Unlit front, with the lit front faded in by warmGlow. The lit front is drawn only within
    litArea, where the two photographs differ, or everywhere when litArea is empty. toDevice maps
    the panel to the pixels g paints; the photographs are scaled to those pixels once, in pictures,
    and copied from there. */
void drawFront (juce::Graphics&, const juce::AffineTransform& toDevice, juce::Rectangle<int> panel,
                const juce::Image& frontOff, const juce::Image& frontOn, float warmGlow, juce::Rectangle<int> litArea,
                FrontPictures& pictures);

/** The warm halo over the tube windows at intensity hotGlow, laid from picture, which keeps it
    at full intensity in the pixels toDevice maps the panel to. */
void drawHalo (juce::Graphics&, const juce::AffineTransform& toDevice, juce::Rectangle<int> tubeGlowRegion,
               float hotGlow, PrescaledPicture& picture);

/** The red logo over the printed one at the given opacity. */
void drawUpdateNotice (juce::Graphics&, const juce::Image& logo, juce::Rectangle<int> logoBounds, float opacity);

/** The rear photograph, laid like the front ones from a picture scaled to the pixels g paints. */
void drawRear (juce::Graphics&, const juce::AffineTransform& toDevice, juce::Rectangle<int> panel,
               const juce::Image& back, PrescaledPicture& picture);
} // namespace OruPanelPainter
