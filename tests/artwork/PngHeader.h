#pragma once

#include <cstddef>

/** The signature and IHDR chunk of a PNG stream. */
struct PngHeader
{
    bool hasSignature = false;
    bool hasImageHeader = false;
    int width = 0;
    int height = 0;
    int bitDepth = 0;
    int colourType = 0; // 6: truecolour with alpha

    static PngHeader parse (const void* data, size_t size);
};
