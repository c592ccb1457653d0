/*
 * Tests OruPanelPainter's static drawing functions on images the tests build themselves, with no
 * editor open. The glow tests find the halo's drawn pixels by comparing a black render with one
 * carrying the halo at full intensity. They then check that haloBox and glowRepaintArea cover
 * those pixels with at most sparePixels to spare, that differenceBox finds where two front
 * pictures differ, and that isUsableRepaintArea rejects areas that are too large. The fallback and
 * layer tests render the front and rear with photographs missing, solid or differing, and read
 * single pixels to check the plain fills, the warm-glow blend, the lit-area clipping and the
 * halo's colour and reach.
 */
#include "../../editor/OruCanvas.h"
#include "../../editor/OruPanelPainter.h"
#include "ImageComparison.h"

#include <gtest/gtest.h>

using editor_test::changedArea;

namespace
{
// Panel coordinates at one to one: every render here is a 1200 x 900 image matching this
// rectangle.
const juce::Rectangle<int> panel { 0, 0, 1200, 900 };
const juce::Colour wood { 0xFF6B4423 };

// An opaque RGB image, so pixels read back with full alpha and compare equal to opaque colours.
juce::Image solidImage (juce::Colour colour, int width = 1200, int height = 900)
{
    juce::Image image (juce::Image::RGB, width, height, false);
    image.clear (image.getBounds(), colour);
    return image;
}

// Takes the image by value and copies its pixels before clearing, because juce::Image copies share
// pixel data; without createCopy the patch would also land in the caller's picture, such as
// frontOff in the area cases.
juce::Image withPatch (juce::Image image, juce::Rectangle<int> patch, juce::Colour colour)
{
    image = image.createCopy();
    image.clear (patch, colour);
    return image;
}

// A transparent ARGB image cleared to zero, so pixels that nothing draws read back with alpha 0.
juce::Image render (const std::function<void (juce::Graphics&)>& draw)
{
    juce::Image image (juce::Image::ARGB, 1200, 900, true);
    juce::Graphics g (image);
    draw (g);
    return image;
}

/** The front at one to one, laid from pictures of its own. */
void drawFront (juce::Graphics& g, const juce::Image& frontOff, const juce::Image& frontOn, float warmGlow,
                juce::Rectangle<int> litArea)
{
    OruPanelPainter::FrontPictures pictures;
    OruPanelPainter::drawFront (g, {}, panel, frontOff, frontOn, warmGlow, litArea, pictures);
}

/** The halo at full intensity over black, as the canvas paints it. */
juce::Image fullHalo()
{
    // Full intensity, so every pixel the halo can change at that intensity shows up as different
    // from black.
    PrescaledPicture picture;
    return render (
        [&picture] (juce::Graphics& g)
        {
            g.fillAll (juce::Colours::black);
            OruPanelPainter::drawHalo (g, {}, OruCanvas::tubeGlowRegion, 1.0f, picture);
        });
}

juce::Rectangle<int> haloPixels()
{
    // The smallest rectangle around all pixels that differ between plain black and the full halo,
    // computed afresh on each call.
    return changedArea (render ([] (juce::Graphics& g) { g.fillAll (juce::Colours::black); }), fullHalo());
}

// How far beyond the pixels it must hold a repaint area may reach: the halo's rim fades below one
// step of 8-bit alpha some 20 pixels inside its ellipse, and the edges need a few pixels for
// antialiasing; anything wider is a band of the panel repainted for nothing.
constexpr int sparePixels = 32;

TEST (GlowRepaintArea, HaloBoxHoldsTheWholeHaloUncut)
{
    const auto drawn = haloPixels();
    const auto box = OruPanelPainter::haloBox (OruCanvas::tubeGlowRegion);

    // Inside the box with a pixel to spare on every side, so that no edge of it cuts the halo off.
    EXPECT_TRUE (box.reduced (1).contains (drawn)) << box.toString() << " for " << drawn.toString();
    // Clipped to the panel first, since the box may run past the panel's edge and only the part on
    // the panel has to be tight.
    EXPECT_TRUE (drawn.expanded (sparePixels).contains (box.getIntersection (panel)))
        << box.toString() << " for " << drawn.toString();
}

// usable is whether isUsableRepaintArea must accept the area that glowRepaintArea returns for this
// case.
struct AreaCase
{
    const char* name;
    juce::Image frontOn;
    juce::Rectangle<int> differing; // where the lit picture differs by 2 or more from the unlit one
    bool usable;
};

TEST (GlowRepaintArea, CoversTheDifferingPixelsAndTheHalo)
{
    const auto frontOff = solidImage (wood);
    const auto tubes = juce::Rectangle<int> (448, 704, 304, 160);
    const auto far = juce::Rectangle<int> (10, 20, 1, 1);
    const auto halo = haloPixels();

    // The last four cases give differenceBox nothing to report: a difference of 1 per channel is
    // below the threshold of 2, and a picture of another size or a missing picture yields no box,
    // so the halo alone decides the area. When the pictures differ everywhere, the area grows to
    // the whole panel and is not usable.
    const std::vector<AreaCase> cases {
        { "lit only inside the tube windows", withPatch (frontOff, tubes, juce::Colours::orange), tubes, true },
        { "identical pictures", frontOff, {}, true },
        { "one pixel far away", withPatch (frontOff, far, juce::Colours::white), far, true },
        { "a difference of 1 in every channel", solidImage (juce::Colour (0xFF6C4524)), {}, true },
        { "different everywhere", solidImage (juce::Colours::black), panel, false },
        { "a different size", solidImage (juce::Colours::black, 600, 450), {}, true },
        { "missing", juce::Image(), {}, true },
    };

    for (const auto& c : cases)
    {
        // Each case's lit picture is compared with the same unlit wood, and the box feeds
        // glowRepaintArea together with the tube glow region.
        const auto difference = OruPanelPainter::differenceBox (frontOff, c.frontOn);
        const auto area = OruPanelPainter::glowRepaintArea (difference, OruCanvas::tubeGlowRegion, panel);
        // When nothing differs, the halo alone is needed.
        const auto needed = c.differing.isEmpty() ? halo : halo.getUnion (c.differing);

        // Three bounds on the area: it covers what is needed, stays on the panel, and reaches no
        // more than sparePixels beyond what is needed on any side.
        EXPECT_TRUE (area.contains (needed)) << c.name << ": " << area.toString();
        EXPECT_TRUE (panel.contains (area)) << c.name << ": " << area.toString();
        EXPECT_TRUE (needed.expanded (sparePixels).contains (area)) << c.name << ": " << area.toString();
        EXPECT_EQ (OruPanelPainter::isUsableRepaintArea (area, panel), c.usable) << c.name;
    }
}

TEST (GlowRepaintArea, DifferenceBoxIgnoresAlphaAndSmallDifferences)
{
    // Both images are filled opaque, so only differences in the colour channels can count here.
    juce::Image a (juce::Image::ARGB, 50, 40, true), b (juce::Image::ARGB, 50, 40, true);
    a.clear (a.getBounds(), juce::Colour (0xFF808080));
    b.clear (b.getBounds(), juce::Colour (0xFF818181));
    EXPECT_TRUE (OruPanelPainter::differenceBox (a, b).isEmpty()) << "1 is below the threshold of 2";

    b.clear ({ 5, 6, 3, 2 }, juce::Colour (0xFF828080));
    b.clear ({ 30, 30, 4, 4 }, juce::Colour (0xFF808082));
    // Patch one differs by 2 in red over x 5..7, y 6..7, and patch two by 2 in blue over x 30..33,
    // y 30..33; everything else differs by 1. The box spans x 5..33 and y 6..33, giving (5, 6, 29,
    // 28).
    EXPECT_EQ (OruPanelPainter::differenceBox (a, b), juce::Rectangle<int> (5, 6, 29, 28));
}

TEST (GlowRepaintArea, FifteenPercentOfThePanelMustBeSpared)
{
    // 1200 x 765 = 918000 is 85 % of 1080000 and fails; 1199 x 765 = 917235 is just under and
    // passes. An empty area fails as well.
    EXPECT_FALSE (OruPanelPainter::isUsableRepaintArea ({ 0, 0, 1200, 765 }, panel)) << "exactly 85 %";
    EXPECT_TRUE (OruPanelPainter::isUsableRepaintArea ({ 0, 0, 1199, 765 }, panel));
    EXPECT_FALSE (OruPanelPainter::isUsableRepaintArea ({}, panel));
}

TEST (PanelFallbacks, MissingPhotographsGiveThePlainFills)
{
    // Both photographs are empty images, so the front must fall back to its plain fill everywhere,
    // the tube area included.
    const auto front = render ([] (juce::Graphics& g) { drawFront (g, {}, {}, 1.0f, {}); });
    const auto rear = render (
        [] (juce::Graphics& g)
        {
            PrescaledPicture picture;
            OruPanelPainter::drawRear (g, {}, panel, {}, picture);
        });

    // Two opposite corners and a point in the tube area, so the fill must cover the whole panel.
    for (const auto point : { juce::Point<int> (0, 0), juce::Point<int> (600, 780), juce::Point<int> (1199, 899) })
    {
        EXPECT_EQ (front.getPixelAt (point.x, point.y), juce::Colour (0xFF3B2410));
        EXPECT_EQ (rear.getPixelAt (point.x, point.y), juce::Colour (0xFF1C1C1E));
    }
}

TEST (PanelFallbacks, MissingLitPhotographOrLogoOmitsThatLayer)
{
    const auto unlit = solidImage (wood);
    // With no lit photograph, even full warm glow leaves the unlit wood in the tube area.
    const auto front = render ([&] (juce::Graphics& g) { drawFront (g, unlit, {}, 1.0f, {}); });
    EXPECT_EQ (front.getPixelAt (600, 780), wood);

    const auto notice =
        render ([] (juce::Graphics& g) { OruPanelPainter::drawUpdateNotice (g, {}, OruCanvas::logoBounds, 1.0f); });
    // With no logo picture, nothing is drawn over the transparent render at the logo's centre.
    EXPECT_EQ (notice.getPixelAt (1038, 813).getAlpha(), 0);
}

TEST (PanelLayers, LitPhotographFadesInWithTheWarmGlow)
{
    const auto unlit = solidImage (juce::Colour (0xFF000000));
    const auto lit = solidImage (juce::Colour (0xFFC86400));

    // The lit picture is (200, 100, 0) over black. At warm 0.25 the pixel should read about red 50
    // and green 25; the tolerance of 1.5 allows for 8-bit rounding.
    for (const auto warm : { 0.0f, 0.25f, 0.5f, 1.0f })
    {
        const auto image = render ([&] (juce::Graphics& g) { drawFront (g, unlit, lit, warm, {}); });
        EXPECT_NEAR (image.getPixelAt (600, 780).getRed(), 200 * warm, 1.5) << warm;
        EXPECT_NEAR (image.getPixelAt (600, 780).getGreen(), 100 * warm, 1.5) << warm;
    }
}

TEST (PanelLayers, LitPhotographIsLaidOnlyWhereThePhotographsDiffer)
{
    const auto unlit = solidImage (juce::Colour (0xFF000000));
    const auto lit = solidImage (juce::Colour (0xFFC86400));
    const juce::Rectangle<int> tubes { 448, 704, 304, 160 };

    // Full warm glow with the lit layer limited to the tube rectangle.
    const auto image = render ([&] (juce::Graphics& g) { drawFront (g, unlit, lit, 1.0f, tubes); });

    // The first and last pixels inside x 448..751, y 704..863 take the lit colour, while the pixel
    // just left of the rectangle and the one just below it stay unlit, so the edge must be exact
    // to the pixel.
    EXPECT_EQ (image.getPixelAt (448, 704), juce::Colour (0xFFC86400));
    EXPECT_EQ (image.getPixelAt (751, 863), juce::Colour (0xFFC86400));
    EXPECT_EQ (image.getPixelAt (447, 780), juce::Colour (0xFF000000));
    EXPECT_EQ (image.getPixelAt (600, 864), juce::Colour (0xFF000000));
}

TEST (PanelLayers, HaloWarmsTheTubesOnlyWhenHot)
{
    // One picture for every intensity, as the canvas keeps it from paint to paint.
    PrescaledPicture picture;
    // Captures the single picture by reference, so every call reuses it with a new intensity.
    const auto haloAt = [&picture] (float hot)
    {
        return render (
            [&picture, hot] (juce::Graphics& g)
            {
                g.fillAll (juce::Colours::black);
                OruPanelPainter::drawHalo (g, {}, OruCanvas::tubeGlowRegion, hot, picture);
            });
    };

    // At intensity 0 the centre stays black.
    EXPECT_EQ (haloAt (0.0f).getPixelAt (600, 783), juce::Colours::black);

    // Going 1, 0.5, 0.25 and back to 1 checks that the kept picture is redrawn for each new
    // intensity rather than shown at an earlier one.
    for (const auto hot : { 1.0f, 0.5f, 0.25f, 1.0f })
    {
        const auto image = haloAt (hot);

        // At the centre: amber at alpha 0.11 plus the outer orange at 0.04 over black, both scaled
        // by the intensity (8-bit blending).
        const auto centre = image.getPixelAt (600, 783);
        // At hot 1: 0.11 x 255 = 28.1 plus 0.89 x 0.04 x 255 = 9.1, about 37. At hot 0.5: 14.0 +
        // 0.945 x 0.02 x 255 = 4.8, about 19. Three levels of tolerance allow for rounding.
        EXPECT_NEAR (centre.getRed(), 0.11 * hot * 255 + (1.0 - 0.11 * hot) * 0.04 * hot * 255, 3.0) << hot;
        EXPECT_GT (centre.getRed(), centre.getGreen()) << hot;

        // Nothing beyond the larger ellipse.
        EXPECT_EQ (image.getPixelAt (369, 783), juce::Colours::black) << hot;
        // One point left of the halo and one above it, both outside the larger ellipse, must stay
        // black at every intensity.
        EXPECT_EQ (image.getPixelAt (600, 615), juce::Colours::black) << hot;
    }
}
} // namespace
