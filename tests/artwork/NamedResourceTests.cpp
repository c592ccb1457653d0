/*
 * Checks BinaryData's lookup functions against the artwork table. The name lists must match the
 * table entry by entry and in order, and each identifier must resolve to the table's data pointer,
 * size and filename. Two resources must start with their format's signature bytes. Unknown,
 * altered, empty or null names must give null with size set to 0, and the original-filename lookup
 * accepts identifiers only.
 */
#include "ArtworkResources.h"

#include <BinaryData.h>

#include <gtest/gtest.h>

#include <cstring>

TEST (NamedResources, ListTheSevenPicturesInOrder)
{
    const auto& resources = artworkResources();
    // ASSERT stops the test on a count mismatch before the loop could index past either list.
    ASSERT_EQ (BinaryData::namedResourceListSize, (int) resources.size());

    for (size_t i = 0; i < resources.size(); ++i)
    {
        EXPECT_STREQ (BinaryData::namedResourceList[i], resources[i].identifier);
        EXPECT_STREQ (BinaryData::originalFilenames[i], resources[i].fileName);
    }
}

TEST (NamedResources, LookUpEveryIdentifier)
{
    for (const auto& resource : artworkResources())
    {
        // Seeded with -1 so that a lookup which never writes the size fails the check.
        int size = -1;
        EXPECT_EQ (BinaryData::getNamedResource (resource.identifier, size), resource.data) << resource.identifier;
        EXPECT_EQ (size, resource.size) << resource.identifier;
        EXPECT_STREQ (BinaryData::getNamedResourceOriginalFilename (resource.identifier), resource.fileName);
    }
}

TEST (NamedResources, LogoStartsWithThePngSignature)
{
    int size = 0;
    const auto* data = BinaryData::getNamedResource ("oru_logo_rojo_png", size);

    ASSERT_NE (data, nullptr);
    EXPECT_EQ (size, BinaryData::oru_logo_rojo_pngSize);
    ASSERT_GE (size, 8);
    EXPECT_EQ (std::memcmp (data, "\x89PNG\r\n\x1A\n", 8), 0);
}

TEST (NamedResources, RearPanelStartsWithTheJpegStartOfImage)
{
    int size = 0;
    const auto* data = BinaryData::getNamedResource ("oru_panel_back_jpg", size);

    ASSERT_NE (data, nullptr);
    EXPECT_EQ (size, BinaryData::oru_panel_back_jpgSize);
    ASSERT_GE (size, 2);
    EXPECT_EQ ((unsigned char) data[0], 0xFF);
    EXPECT_EQ ((unsigned char) data[1], 0xD8);
}

TEST (NamedResources, UnknownNamesGiveNothing)
{
    // Filenames, a trailing space, upper case and the empty string must all miss, so matching is
    // exact and case-sensitive.
    for (const char* name :
         { "oru_panel_front.jpg", "oru_logo_rojo.png", "oru_logo_rojo_png ", "ORU_LOGO_ROJO_PNG", "" })
    {
        // Seeded non-zero so the test shows that a failed lookup resets size to 0.
        int size = 1234;
        EXPECT_EQ (BinaryData::getNamedResource (name, size), nullptr) << '"' << name << '"';
        EXPECT_EQ (size, 0) << '"' << name << '"';
    }

    int size = 1234;
    EXPECT_EQ (BinaryData::getNamedResource (nullptr, size), nullptr);
    EXPECT_EQ (size, 0);
}

TEST (NamedResources, OriginalFilenameNeedsTheIdentifier)
{
    EXPECT_STREQ (BinaryData::getNamedResourceOriginalFilename ("oru_switch_di2_png"), "oru_switch_di2.png");
    EXPECT_EQ (BinaryData::getNamedResourceOriginalFilename ("oru_switch_di2.png"), nullptr);
    EXPECT_EQ (BinaryData::getNamedResourceOriginalFilename (""), nullptr);
}
