#include "../../editor/OruCanvas.h"
#include "../../editor/OruPanelPainter.h"

#include <gtest/gtest.h>

namespace
{
const juce::Rectangle<int> panel { 0, 0, 1200, 900 };
const juce::Colour wood { 0xFF6B4423 };

juce::Image solidImage (juce::Colour colour, int width = 1200, int height = 900)
{
    juce::Image image (juce::Image::RGB, width, height, false);
    image.clear (image.getBounds(), colour);
    return image;
}

juce::Image withPatch (juce::Image image, juce::Rectangle<int> patch, juce::Colour colour)
{
    image = image.createCopy();
    image.clear (patch, colour);
    return image;
}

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

struct AreaCase
{
    const char* name;
    juce::Image frontOn;
    juce::Rectangle<int> area;
    bool usable;
};

TEST (GlowRepaintArea, CoversTheDifferingPixelsAndTheHalo)
{
    const auto frontOff = solidImage (wood);
    const auto tubes = juce::Rectangle<int> (448, 704, 304, 160);

    const std::vector<AreaCase> cases {
        { "lit only inside the tube windows",
          withPatch (frontOff, tubes, juce::Colours::orange),
          { 368, 614, 464, 286 },
          true },
        { "identical pictures", frontOff, { 368, 614, 464, 286 }, true },
        { "one pixel far away",
          withPatch (frontOff, { 10, 20, 1, 1 }, juce::Colours::white),
          { 8, 18, 824, 882 },
          true },
        { "a difference of 1 in every channel", solidImage (juce::Colour (0xFF6C4524)), { 368, 614, 464, 286 }, true },
        { "different everywhere", solidImage (juce::Colours::black), panel, false },
        { "a different size", solidImage (juce::Colours::black, 600, 450), { 368, 614, 464, 286 }, true },
        { "missing", juce::Image(), { 368, 614, 464, 286 }, true },
    };

    for (const auto& c : cases)
    {
        const auto difference = OruPanelPainter::differenceBox (frontOff, c.frontOn);
        const auto area = OruPanelPainter::glowRepaintArea (difference, OruCanvas::tubeGlowRegion, panel);
        EXPECT_EQ (area, c.area) << c.name;
        EXPECT_EQ (OruPanelPainter::isUsableRepaintArea (area, panel), c.usable) << c.name;
    }
}

TEST (GlowRepaintArea, HaloBoxBoundsTheLargerHaloEllipse)
{
    EXPECT_EQ (OruPanelPainter::haloBox (OruCanvas::tubeGlowRegion), juce::Rectangle<int> (370, 616, 460, 335));
}

TEST (GlowRepaintArea, DifferenceBoxIgnoresAlphaAndSmallDifferences)
{
    juce::Image a (juce::Image::ARGB, 50, 40, true), b (juce::Image::ARGB, 50, 40, true);
    a.clear (a.getBounds(), juce::Colour (0xFF808080));
    b.clear (b.getBounds(), juce::Colour (0xFF818181));
    EXPECT_TRUE (OruPanelPainter::differenceBox (a, b).isEmpty()) << "1 is below the threshold of 2";

    b.clear ({ 5, 6, 3, 2 }, juce::Colour (0xFF828080));
    b.clear ({ 30, 30, 4, 4 }, juce::Colour (0xFF808082));
    EXPECT_EQ (OruPanelPainter::differenceBox (a, b), juce::Rectangle<int> (5, 6, 29, 28));
}

TEST (GlowRepaintArea, FifteenPercentOfThePanelMustBeSpared)
{
    EXPECT_FALSE (OruPanelPainter::isUsableRepaintArea ({ 0, 0, 1200, 765 }, panel)) << "exactly 85 %";
    EXPECT_TRUE (OruPanelPainter::isUsableRepaintArea ({ 0, 0, 1199, 765 }, panel));
    EXPECT_FALSE (OruPanelPainter::isUsableRepaintArea ({}, panel));
}

TEST (PanelFallbacks, MissingPhotographsGiveThePlainFills)
{
    const auto front = render ([] (juce::Graphics& g) { drawFront (g, {}, {}, 1.0f, {}); });
    const auto rear = render (
        [] (juce::Graphics& g)
        {
            PrescaledPicture picture;
            OruPanelPainter::drawRear (g, {}, panel, {}, picture);
        });

    for (const auto point : { juce::Point<int> (0, 0), juce::Point<int> (600, 780), juce::Point<int> (1199, 899) })
    {
        EXPECT_EQ (front.getPixelAt (point.x, point.y), juce::Colour (0xFF3B2410));
        EXPECT_EQ (rear.getPixelAt (point.x, point.y), juce::Colour (0xFF1C1C1E));
    }
}

TEST (PanelFallbacks, MissingLitPhotographOrLogoOmitsThatLayer)
{
    const auto unlit = solidImage (wood);
    const auto front = render ([&] (juce::Graphics& g) { drawFront (g, unlit, {}, 1.0f, {}); });
    EXPECT_EQ (front.getPixelAt (600, 780), wood);

    const auto notice =
        render ([] (juce::Graphics& g) { OruPanelPainter::drawUpdateNotice (g, {}, OruCanvas::logoBounds, 1.0f); });
    EXPECT_EQ (notice.getPixelAt (1038, 813).getAlpha(), 0);
}

TEST (PanelLayers, LitPhotographFadesInWithTheWarmGlow)
{
    const auto unlit = solidImage (juce::Colour (0xFF000000));
    const auto lit = solidImage (juce::Colour (0xFFC86400));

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

    const auto image = render ([&] (juce::Graphics& g) { drawFront (g, unlit, lit, 1.0f, tubes); });

    EXPECT_EQ (image.getPixelAt (448, 704), juce::Colour (0xFFC86400));
    EXPECT_EQ (image.getPixelAt (751, 863), juce::Colour (0xFFC86400));
    EXPECT_EQ (image.getPixelAt (447, 780), juce::Colour (0xFF000000));
    EXPECT_EQ (image.getPixelAt (600, 864), juce::Colour (0xFF000000));
}

TEST (PanelLayers, HaloWarmsTheTubesOnlyWhenHot)
{
    // One picture for every intensity, as the canvas keeps it from paint to paint.
    PrescaledPicture picture;
    const auto haloAt = [&picture] (float hot)
    {
        return render (
            [&picture, hot] (juce::Graphics& g)
            {
                g.fillAll (juce::Colours::black);
                OruPanelPainter::drawHalo (g, {}, OruCanvas::tubeGlowRegion, hot, picture);
            });
    };

    EXPECT_EQ (haloAt (0.0f).getPixelAt (600, 783), juce::Colours::black);

    for (const auto hot : { 1.0f, 0.5f, 0.25f, 1.0f })
    {
        const auto image = haloAt (hot);

        // At the centre: amber at alpha 0.11 plus the outer orange at 0.04 over black, both scaled
        // by the intensity (8-bit blending).
        const auto centre = image.getPixelAt (600, 783);
        EXPECT_NEAR (centre.getRed(), 0.11 * hot * 255 + (1.0 - 0.11 * hot) * 0.04 * hot * 255, 3.0) << hot;
        EXPECT_GT (centre.getRed(), centre.getGreen()) << hot;

        // Nothing beyond the larger ellipse.
        EXPECT_EQ (image.getPixelAt (369, 783), juce::Colours::black) << hot;
        EXPECT_EQ (image.getPixelAt (600, 615), juce::Colours::black) << hot;
    }
}
} // namespace
