/*
 * Runs two checks on each embedded picture, with one test instance per table entry, named by its
 * identifier. Each picture must decode through JUCE to its stated width and height, with PNGs
 * carrying alpha. Its raw header, read by JpegStructure or PngHeader, must declare the stated
 * format. A separate test bounds the summed byte size of all the pictures.
 */
#include "ArtworkResources.h"
#include "JpegStructure.h"
#include "PngHeader.h"

#include <juce_graphics/juce_graphics.h>

#include <gtest/gtest.h>

namespace
{
class EmbeddedPicture : public testing::TestWithParam<ArtworkResource>
{
};

// Instance names come from the identifiers, which use only letters, digits and underscores.
std::string testName (const testing::TestParamInfo<ArtworkResource>& info) { return info.param.identifier; }
} // namespace

TEST_P (EmbeddedPicture, DecodesToItsStatedSize)
{
    const auto& resource = GetParam();
    const auto image = juce::ImageFileFormat::loadFrom (resource.data, (size_t) resource.size);

    ASSERT_TRUE (image.isValid());
    EXPECT_EQ (image.getWidth(), resource.width);
    EXPECT_EQ (image.getHeight(), resource.height);

    if (resource.format == ArtworkResource::Format::rgbaPng)
    {
        EXPECT_TRUE (image.hasAlphaChannel());
    }
}

TEST_P (EmbeddedPicture, IsStoredInItsStatedFormat)
{
    const auto& resource = GetParam();

    if (resource.format == ArtworkResource::Format::progressiveJpeg)
    {
        const auto jpeg = JpegStructure::parse (resource.data, (size_t) resource.size);
        EXPECT_TRUE (jpeg.startsWithImageMarker);
        EXPECT_TRUE (jpeg.reachedScan);
        EXPECT_TRUE (jpeg.hasProgressiveFrame);
        // SOF2 must be the only frame marker, so a baseline frame anywhere before the scan fails.
        EXPECT_FALSE (jpeg.hasOtherFrame);
        EXPECT_EQ (jpeg.componentCount, 3);
        EXPECT_EQ (jpeg.width, resource.width);
        EXPECT_EQ (jpeg.height, resource.height);
        EXPECT_TRUE (jpeg.hasIccProfile);
        EXPECT_TRUE (jpeg.iccProfileNamesSrgb);
    }
    else
    {
        const auto png = PngHeader::parse (resource.data, (size_t) resource.size);
        EXPECT_TRUE (png.hasSignature);
        // ASSERT, because without an IHDR every size field stays 0.
        ASSERT_TRUE (png.hasImageHeader);
        EXPECT_EQ (png.width, resource.width);
        EXPECT_EQ (png.height, resource.height);
        EXPECT_EQ (png.bitDepth, 8);
        // Colour type 6 at bit depth 8 is RGBA with one byte per channel.
        EXPECT_EQ (png.colourType, 6);
    }
}

INSTANTIATE_TEST_SUITE_P (Artwork, EmbeddedPicture, testing::ValuesIn (artworkResources()), testName);

TEST (EmbeddedPicture, AllTogetherStayNearTheirBudget)
{
    // The plug-in carries the pictures in its binary: about 2.4 MB in all.
    size_t total = 0;

    for (const auto& resource : artworkResources())
        total += (size_t) resource.size;

    // The bounds are half and one and a half times the stated 2.4 MB.
    EXPECT_GT (total, 1'200'000u);
    EXPECT_LT (total, 3'600'000u);
}
