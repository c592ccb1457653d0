#pragma once

#include <ostream>
#include <vector>

/** The seven embedded pictures with the size and format each must have. */
struct ArtworkResource
{
    enum class Format
    {
        progressiveJpeg,
        rgbaPng
    };

    const char* identifier;
    const char* fileName;
    const char* data;
    int size;
    Format format;
    int width;
    int height;
};

/** In the order of BinaryData's name lists. */
const std::vector<ArtworkResource>& artworkResources();

void PrintTo (const ArtworkResource& resource, std::ostream* stream);
