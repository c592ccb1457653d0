/*
 * Checks the red logo picture two ways. One decodes it and requires every pixel to equal pure red
 * premultiplied by that pixel's alpha, with fully transparent pixels, fully opaque pixels and more
 * than 32 distinct alpha levels. The other draws the logo into a transparent canvas the size of
 * the unlit front panel, at the editor's logo bounds. It then compares the panel's brightness
 * under opaque logo pixels with its brightness where nothing was drawn.
 */
#include <BinaryData.h>

#include <juce_graphics/juce_graphics.h>

#include <gtest/gtest.h>

#include <set>

namespace
{
// Where the editor draws the red logo, scaled to fit and centred.
const juce::Rectangle<int> logoBounds { 950, 769, 176, 89 };

juce::Image loadLogo()
{
    return juce::ImageFileFormat::loadFrom (BinaryData::oru_logo_rojo_png, (size_t) BinaryData::oru_logo_rojo_pngSize);
}

// Rec. 709 luma weights on 0–255 channels: white gives 255 and pure red about 54.
float luminance (juce::Colour c) { return 0.2126f * c.getRed() + 0.7152f * c.getGreen() + 0.0722f * c.getBlue(); }
} // namespace

TEST (RedLogo, IsPureRedWithVaryingAlpha)
{
    const auto logo = loadLogo();
    ASSERT_TRUE (logo.isValid());
    ASSERT_EQ (logo.getFormat(), juce::Image::ARGB);

    const juce::Image::BitmapData pixels (logo, juce::Image::BitmapData::readOnly);
    std::set<int> alphas;
    int pixelsNotPureRed = 0;

    for (int y = 0; y < pixels.height; ++y)
    {
        for (int x = 0; x < pixels.width; ++x)
        {
            // JUCE keeps ARGB images premultiplied: compare with pure red premultiplied the same way.
            const auto stored = *reinterpret_cast<const juce::PixelARGB*> (pixels.getPixelPointer (x, y));
            // Premultiplied pure red at alpha 128 stores red 128 with green and blue 0, so one
            // native-ARGB comparison checks colour and premultiplication together.
            const auto expected = juce::Colour ((juce::uint8) 255, 0, 0, stored.getAlpha()).getPixelARGB();

            if (stored.getNativeARGB() != expected.getNativeARGB())
                ++pixelsNotPureRed;

            alphas.insert (stored.getAlpha());
        }
    }

    EXPECT_EQ (pixelsNotPureRed, 0);
    EXPECT_EQ (alphas.count (0), 1u) << "a transparent ground";
    EXPECT_EQ (alphas.count (255), 1u) << "solid strokes";
    EXPECT_GT (alphas.size(), 32u) << "smooth, antialiased edges";
}

TEST (RedLogo, LiesOverThePrintedWhiteLogo)
{
    const auto logo = loadLogo();
    const auto front = juce::ImageFileFormat::loadFrom (BinaryData::oru_panel_front_off_jpg,
                                                        (size_t) BinaryData::oru_panel_front_off_jpgSize);
    ASSERT_TRUE (logo.isValid());
    ASSERT_TRUE (front.isValid());

    // The canvas starts cleared to transparent, so alpha afterwards shows exactly where the logo
    // landed.
    juce::Image drawn (juce::Image::ARGB, front.getWidth(), front.getHeight(), true);
    {
        juce::Graphics g (drawn);
        g.drawImage (logo, logoBounds.toFloat(), juce::RectanglePlacement::centred);
    }

    double coveredLuminance = 0.0, bareLuminance = 0.0;
    int covered = 0, coveredAndBright = 0, bare = 0;

    for (int y = logoBounds.getY(); y < logoBounds.getBottom(); ++y)
    {
        for (int x = logoBounds.getX(); x < logoBounds.getRight(); ++x)
        {
            const auto alpha = drawn.getPixelAt (x, y).getAlpha();
            const auto l = luminance (front.getPixelAt (x, y));

            // Alpha of 230 or more counts as covered and alpha 0 as bare; antialiased edge pixels
            // in between count as neither.
            if (alpha >= 230)
            {
                ++covered;
                coveredLuminance += l;
                coveredAndBright += l > 150.0f ? 1 : 0;
            }
            else if (alpha == 0)
            {
                ++bare;
                bareLuminance += l;
            }
        }
    }

    // The minimum counts keep the averages below from resting on a handful of pixels.
    ASSERT_GT (covered, 500);
    ASSERT_GT (bare, 5000);
    // More than 95% of covered pixels must have luminance above 150, and covered pixels must
    // average more than 100 brighter than bare ones.
    EXPECT_GT ((double) coveredAndBright / covered, 0.95);
    EXPECT_GT (coveredLuminance / covered - bareLuminance / bare, 100.0);
}
