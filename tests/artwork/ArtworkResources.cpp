/*
 * Builds once, and returns by reference, a table of the seven embedded pictures. Each entry pairs
 * a BinaryData identifier and original filename with its data pointer, byte size, expected format
 * and pixel dimensions, and the other artwork tests check BinaryData and the decoded images
 * against it.
 */
#include "ArtworkResources.h"

#include <BinaryData.h>

const std::vector<ArtworkResource>& artworkResources()
{
    using Format = ArtworkResource::Format;
    // A function-local static: it is built on the first call and the returned reference stays
    // valid for the rest of the program. Its order must match BinaryData's name lists.
    static const std::vector<ArtworkResource> resources {
        { "oru_panel_front_off_jpg", "oru_panel_front_off.jpg", BinaryData::oru_panel_front_off_jpg,
          BinaryData::oru_panel_front_off_jpgSize, Format::progressiveJpeg, 1200, 900 },
        { "oru_panel_front_on_jpg", "oru_panel_front_on.jpg", BinaryData::oru_panel_front_on_jpg,
          BinaryData::oru_panel_front_on_jpgSize, Format::progressiveJpeg, 1200, 900 },
        { "oru_panel_back_jpg", "oru_panel_back.jpg", BinaryData::oru_panel_back_jpg,
          BinaryData::oru_panel_back_jpgSize, Format::progressiveJpeg, 1200, 900 },
        { "oru_logo_rojo_png", "oru_logo_rojo.png", BinaryData::oru_logo_rojo_png, BinaryData::oru_logo_rojo_pngSize,
          Format::rgbaPng, 210, 106 },
        { "oru_switch_mic_png", "oru_switch_mic.png", BinaryData::oru_switch_mic_png,
          BinaryData::oru_switch_mic_pngSize, Format::rgbaPng, 433, 434 },
        { "oru_switch_di1_png", "oru_switch_di1.png", BinaryData::oru_switch_di1_png,
          BinaryData::oru_switch_di1_pngSize, Format::rgbaPng, 433, 434 },
        { "oru_switch_di2_png", "oru_switch_di2.png", BinaryData::oru_switch_di2_png,
          BinaryData::oru_switch_di2_pngSize, Format::rgbaPng, 433, 434 },
    };
    return resources;
}

// Lets GoogleTest print a resource parameter by its filename rather than by its raw bytes.
void PrintTo (const ArtworkResource& resource, std::ostream* stream) { *stream << resource.fileName; }
