/*
 * Checks that CachedCircleShadow, which blurs once and then stamps, paints what a fresh drop
 * shadow paints for each circle. Each circle is drawn both ways on a white 180 by 180 image, and
 * the two images may differ by at most 1 per pixel.
 */
#include "../../editor/knobs/CachedCircleShadow.h"
#include "ImageComparison.h"

#include <gtest/gtest.h>

using editor_test::largestDifference;

namespace
{
// Half-transparent black, radius 11, offset 3 right and 5 down; the fresh and the cached drawings
// both use it.
const juce::DropShadow shadow { juce::Colour (0x80000000), 11, { 3, 5 } };

juce::Image drawnWith (const std::function<void (juce::Graphics&)>& draw)
{
    juce::Image image (juce::Image::ARGB, 180, 180, true);
    juce::Graphics g (image);
    g.fillAll (juce::Colours::white);
    draw (g);
    return image;
}

TEST (CachedCircleShadow, StampsTheSamePictureAsAFreshShadow)
{
    CachedCircleShadow cached (shadow);

    // The first call blurs, the later ones stamp; circles move and change size in between.
    for (const auto circle : { juce::Rectangle<float> (16, 16, 108, 108), juce::Rectangle<float> (40, 30, 108, 108),
                               juce::Rectangle<float> (20.5f, 17.25f, 108, 108),
                               juce::Rectangle<float> (30, 30, 60, 60), juce::Rectangle<float> (16, 16, 108, 108) })
    {
        const auto fresh = drawnWith (
            [circle] (juce::Graphics& g)
            {
                juce::Path path;
                path.addEllipse (circle);
                shadow.drawForPath (g, path);
            });
        const auto stamped = drawnWith ([&] (juce::Graphics& g) { cached.draw (g, circle); });

        EXPECT_LE (largestDifference (fresh, stamped), 1) << circle.toString();
        // 3 right of the centre and 2 below the bottom edge lies inside the shadow, which the
        // offset pushes 5 down, so this pixel must read darker than white.
        EXPECT_LT (
            fresh.getPixelAt (juce::roundToInt (circle.getCentreX()) + 3, juce::roundToInt (circle.getBottom()) + 2)
                .getBrightness(),
            0.9f)
            << "the shadow is there at all";
    }
}
} // namespace
