/*
 * Paints the panel's layers: the unlit front photograph, the lit one faded in by the warm glow, an
 * amber halo scaled by the hot glow, the pulsing logo and the rear photograph, each laid through a
 * PrescaledPicture with a callback that paints it in panel coordinates. A plain colour stands in
 * for a missing photograph. differenceBox, haloBox and glowRepaintArea find how little must be
 * repainted as the glow changes, and isUsableRepaintArea rejects an area too big to be worth it.
 */
#include "OruPanelPainter.h"

namespace
{
// Fill colours drawPhotograph uses when a photograph is invalid.
const juce::Colour frontFallback { 0xFF3B2410 };
const juce::Colour rearFallback { 0xFF1C1C1E };

// Per-channel step at which two pixels count as different, alpha ignored: 100 and 101 match, 100
// and 102 differ.
constexpr int differenceThreshold = 2;
// At or below this glow the lit and halo layers are not drawn at all.
constexpr float layerThreshold = 0.001f;

// Halo geometry, relative to the tube windows' width: radius, inner and outer ellipses.
constexpr float haloRadiusFactor = 0.425f;
constexpr float innerHaloWidth = 2.2f, innerHaloHeight = 1.6f;
constexpr float outerHaloWidth = 3.6f, outerHaloHeight = 2.6f, outerHaloReach = 1.8f;
// Spare pixels round the halo's ellipse and round the repaint area.
constexpr int haloSpare = 3;
constexpr int repaintSpare = 2;
// A repaint area must cover under 85% of the panel; 1200 by 900 allows under 918,000 pixels.
constexpr double largestUsableShare = 0.85;

const juce::Colour haloAmber { 0xFFFFB347 }, haloOrange { 0xFFFF8C1A }, haloOuter { 0xFFFF9D3D };

bool pixelsDiffer (juce::PixelARGB a, juce::PixelARGB b) noexcept
{
    const auto differs = [] (juce::uint8 x, juce::uint8 y)
    { return std::abs (int (x) - int (y)) >= differenceThreshold; };
    return differs (a.getRed(), b.getRed()) || differs (a.getGreen(), b.getGreen())
           || differs (a.getBlue(), b.getBlue());
}

/** The photograph stretched over bounds, or a plain fill when it is missing or undecodable. */
void drawPhotograph (juce::Graphics& g, const juce::Image& photograph, juce::Rectangle<float> bounds,
                     juce::Colour fallback)
{
    if (photograph.isValid())
    {
        g.drawImage (photograph, bounds);
        return;
    }

    g.setColour (fallback);
    g.fillRect (bounds);
}

juce::Rectangle<float> ellipseAround (juce::Point<float> centre, float width, float height)
{
    return juce::Rectangle<float> (width, height).withCentre (centre);
}
} // namespace

namespace OruPanelPainter
{
juce::Rectangle<int> differenceBox (const juce::Image& first, const juce::Image& second)
{
    // Invalid images or unequal sizes give an empty box.
    if (! first.isValid() || ! second.isValid() || first.getBounds() != second.getBounds())
        return {};

    const juce::Image::BitmapData a (first, juce::Image::BitmapData::readOnly);
    const juce::Image::BitmapData b (second, juce::Image::BitmapData::readOnly);

    // Starting values no pixel can keep: right stays -1 only when no pixel differs. Every pixel is
    // read, so the cost grows with the image area.
    auto left = a.width, top = a.height, right = -1, bottom = -1;

    for (int y = 0; y < a.height; ++y)
    {
        for (int x = 0; x < a.width; ++x)
        {
            if (pixelsDiffer (a.getPixelColour (x, y).getPixelARGB(), b.getPixelColour (x, y).getPixelARGB()))
            {
                left = std::min (left, x);
                right = std::max (right, x);
                top = std::min (top, y);
                bottom = std::max (bottom, y);
            }
        }
    }

    if (right < 0)
        return {};

    // Right and bottom are inclusive indices, hence the +1: one differing pixel at (5, 7) gives a
    // 1 by 1 box at (5, 7).
    return juce::Rectangle<int>::leftTopRightBottom (left, top, right + 1, bottom + 1);
}

juce::Rectangle<int> haloBox (juce::Rectangle<int> tubeGlowRegion)
{
    // A region 100 wide gives radius 42.5 and an outer ellipse 153 by 110.5 round its centre, then
    // 3 spare pixels on each side.
    const auto radius = haloRadiusFactor * static_cast<float> (tubeGlowRegion.getWidth());
    const auto halo =
        ellipseAround (tubeGlowRegion.toFloat().getCentre(), outerHaloWidth * radius, outerHaloHeight * radius);
    return halo.getSmallestIntegerContainer().expanded (haloSpare);
}

juce::Rectangle<int> glowRepaintArea (juce::Rectangle<int> difference, juce::Rectangle<int> tubeGlowRegion,
                                      juce::Rectangle<int> panel)
{
    const auto halo = haloBox (tubeGlowRegion);
    // An empty difference leaves the halo alone and the reverse; the union is widened by 2 and
    // clipped to the panel.
    const auto both = difference.isEmpty() ? halo : (halo.isEmpty() ? difference : difference.getUnion (halo));
    return both.expanded (repaintSpare).getIntersection (panel);
}

bool isUsableRepaintArea (juce::Rectangle<int> area, juce::Rectangle<int> panel)
{
    const auto areaPixels = static_cast<double> (area.getWidth()) * area.getHeight();
    const auto panelPixels = static_cast<double> (panel.getWidth()) * panel.getHeight();
    return ! area.isEmpty() && areaPixels < largestUsableShare * panelPixels;
}

void drawFront (juce::Graphics& g, const juce::AffineTransform& toDevice, juce::Rectangle<int> panel,
                const juce::Image& frontOff, const juce::Image& frontOn, float warmGlow, juce::Rectangle<int> litArea,
                FrontPictures& pictures)
{
    const auto bounds = panel.toFloat();

    pictures.unlit.draw (g, toDevice, panel,
                         [&] (juce::Graphics& pg) { drawPhotograph (pg, frontOff, bounds, frontFallback); });

    // Without a lit photograph, or with the glow at 0.001 or less, only the unlit layer shows.
    if (! frontOn.isValid() || warmGlow <= layerThreshold)
        return;

    // Outside the tube windows the lit photograph equals the unlit one: drawing it there would
    // only cost time at every glow repaint.
    const juce::Graphics::ScopedSaveState savedState (g);
    // The clamped opacity is undone when the saved state goes out of scope; an empty litArea lays
    // the lit layer over the whole panel.
    g.setOpacity (juce::jlimit (0.0f, 1.0f, warmGlow));
    pictures.lit.draw (g, toDevice, litArea.isEmpty() ? panel : litArea,
                       [&] (juce::Graphics& pg) { pg.drawImage (frontOn, bounds); });
}

void drawHalo (juce::Graphics& g, const juce::AffineTransform& toDevice, juce::Rectangle<int> tubeGlowRegion,
               float hotGlow, PrescaledPicture& picture)
{
    if (hotGlow <= layerThreshold)
        return;

    // Every alpha of the halo is proportional to its intensity, so the halo at full intensity,
    // kept in the window's pixels, laid at that opacity is the same picture up to 8-bit rounding,
    // without two radial gradients to compute at every glow repaint.
    const juce::Graphics::ScopedSaveState savedState (g);
    g.setOpacity (juce::jlimit (0.0f, 1.0f, hotGlow));
    picture.draw (g, toDevice, haloBox (tubeGlowRegion),
                  [tubeGlowRegion] (juce::Graphics& pg)
                  {
                      const auto radius = haloRadiusFactor * static_cast<float> (tubeGlowRegion.getWidth());
                      const auto centre = tubeGlowRegion.toFloat().getCentre();

                      // Radial fill: amber at 0.11 alpha in the centre fading to none at one
                      // radius, through orange at 0.07 at 40% of the way.
                      juce::ColourGradient inner (haloAmber.withAlpha (0.11f), centre, haloAmber.withAlpha (0.0f),
                                                  { centre.x, centre.y - radius }, true);
                      inner.addColour (0.4, haloOrange.withAlpha (0.07f));
                      pg.setGradientFill (inner);
                      pg.fillEllipse (ellipseAround (centre, innerHaloWidth * radius, innerHaloHeight * radius));

                      // A fainter outer fill reaching 1.8 radii, over the 3.6 by 2.6 radius
                      // ellipse that haloBox bounds.
                      pg.setGradientFill (
                          juce::ColourGradient (haloOuter.withAlpha (0.04f), centre, haloOuter.withAlpha (0.0f),
                                                { centre.x, centre.y - outerHaloReach * radius }, true));
                      pg.fillEllipse (ellipseAround (centre, outerHaloWidth * radius, outerHaloHeight * radius));
                  });
}

void drawUpdateNotice (juce::Graphics& g, const juce::Image& logo, juce::Rectangle<int> logoBounds, float opacity)
{
    if (! logo.isValid())
        return;

    // Opacity is set back to 1 by hand afterwards; the logo keeps its proportions, centred in
    // logoBounds.
    g.setOpacity (juce::jlimit (0.0f, 1.0f, opacity));
    g.drawImage (logo, logoBounds.toFloat(), juce::RectanglePlacement::centred);
    g.setOpacity (1.0f);
}

void drawRear (juce::Graphics& g, const juce::AffineTransform& toDevice, juce::Rectangle<int> panel,
               const juce::Image& back, PrescaledPicture& picture)
{
    const auto bounds = panel.toFloat();

    picture.draw (g, toDevice, panel, [&] (juce::Graphics& pg) { drawPhotograph (pg, back, bounds, rearFallback); });
}
} // namespace OruPanelPainter
