/*
 * Compares the lit and unlit front-panel pictures pixel by pixel. The fixture decodes both JPEGs
 * once per suite into static images and releases them when the suite ends. Before each test it
 * asserts that both decoded and that they share bounds. One test requires every colour channel
 * outside the tube rectangle to differ by at most 1, and requires each pixel that differs by 2 or
 * more to lie inside that rectangle. The other requires the lit picture to gain much more red than
 * blue inside it.
 */
#include <BinaryData.h>

#include <juce_graphics/juce_graphics.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>

namespace
{
// The tube windows: the lit and the unlit front may differ only in here.
const juce::Rectangle<int> tubeRectangle { 448, 704, 304, 160 };

// The largest absolute difference over red, green and blue, with alpha ignored; for example
// (10,20,30) against (12,17,30) gives 3.
int largestComponentDifference (juce::Colour a, juce::Colour b)
{
    return std::max ({ std::abs (a.getRed() - b.getRed()), std::abs (a.getGreen() - b.getGreen()),
                       std::abs (a.getBlue() - b.getBlue()) });
}

class FrontPanelPair : public testing::Test
{
protected:
    static void SetUpTestSuite()
    {
        unlit = juce::ImageFileFormat::loadFrom (BinaryData::oru_panel_front_off_jpg,
                                                 (size_t) BinaryData::oru_panel_front_off_jpgSize);
        lit = juce::ImageFileFormat::loadFrom (BinaryData::oru_panel_front_on_jpg,
                                               (size_t) BinaryData::oru_panel_front_on_jpgSize);
    }

    // Clearing the static images here frees them when the suite ends instead of when the program
    // exits.
    static void TearDownTestSuite()
    {
        unlit = {};
        lit = {};
    }

    void SetUp() override
    {
        ASSERT_TRUE (unlit.isValid());
        ASSERT_TRUE (lit.isValid());
        // Equal bounds let both tests index the two images with the same coordinates.
        ASSERT_EQ (unlit.getBounds(), lit.getBounds());
    }

    static inline juce::Image unlit, lit;
};
} // namespace

TEST_F (FrontPanelPair, IsIdenticalOutsideTheTubeWindows)
{
    const juce::Image::BitmapData a (unlit, juce::Image::BitmapData::readOnly);
    const juce::Image::BitmapData b (lit, juce::Image::BitmapData::readOnly);
    int largestOutside = 0;
    juce::Rectangle<int> differing;

    for (int y = 0; y < a.height; ++y)
    {
        for (int x = 0; x < a.width; ++x)
        {
            const auto difference = largestComponentDifference (a.getPixelColour (x, y), b.getPixelColour (x, y));

            if (! tubeRectangle.contains (x, y))
                largestOutside = std::max (largestOutside, difference);

            // Grows a bounding box over every pixel that differs by 2 or more, seeded by the first
            // such pixel.
            if (difference >= 2)
                differing =
                    differing.isEmpty() ? juce::Rectangle<int> (x, y, 1, 1) : differing.getUnion ({ x, y, 1, 1 });
        }
    }

    EXPECT_LE (largestOutside, 1);
    // The box must be non-empty, so the lit picture has to differ somewhere, and it must fit
    // wholly inside the tube rectangle.
    EXPECT_FALSE (differing.isEmpty());
    EXPECT_TRUE (tubeRectangle.contains (differing)) << differing.toString();
}

TEST_F (FrontPanelPair, LitTubesGlowWarmInsideTheWindows)
{
    const juce::Image::BitmapData a (unlit, juce::Image::BitmapData::readOnly);
    const juce::Image::BitmapData b (lit, juce::Image::BitmapData::readOnly);
    double unlitRed = 0.0, litRed = 0.0, litBlue = 0.0, unlitBlue = 0.0;
    int brightWarmPixels = 0;

    for (int y = tubeRectangle.getY(); y < tubeRectangle.getBottom(); ++y)
    {
        for (int x = tubeRectangle.getX(); x < tubeRectangle.getRight(); ++x)
        {
            const auto off = a.getPixelColour (x, y);
            const auto on = b.getPixelColour (x, y);
            unlitRed += off.getRed();
            unlitBlue += off.getBlue();
            litRed += on.getRed();
            litBlue += on.getBlue();

            // Red must be above 200 and more than 80 above blue. Red 230 with blue 140 counts;
            // with blue 150 it does not, since 230 is not greater than 230.
            if (on.getRed() > 200 && on.getRed() > on.getBlue() + 80)
                ++brightWarmPixels;
        }
    }

    // The window holds 304 × 160 = 48,640 pixels, so the summed red rise must exceed about 389,000
    // for the mean rise to pass 8.
    const auto pixels = (double) tubeRectangle.getWidth() * tubeRectangle.getHeight();
    // The heaters add mostly red light: red rises far more than blue.
    EXPECT_GT ((litRed - unlitRed) / pixels, 8.0);
    EXPECT_GT (litRed - unlitRed, 3.0 * (litBlue - unlitBlue));
    // Five glowing filaments, each some dozens of pixels.
    EXPECT_GT (brightWarmPixels, 5 * 40);
}
