/*
 * Reads a PNG stream's eight-byte signature and, if it matches, the first chunk, which must be a
 * 13-byte IHDR. It takes width and height from that chunk as big-endian 32-bit values, then the
 * bit depth and colour type from the two bytes after them.
 */
#include "PngHeader.h"

#include <cstring>

namespace
{
constexpr unsigned char signature[] = { 0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n' };
// 8 + 8 + 13 = 29 bytes must be present before any IHDR field is read.
constexpr size_t imageHeaderEnd = sizeof (signature) + 8 + 13; // length, type, then the 13 data bytes

int readBigEndian32 (const unsigned char* p)
{
    // Assembles the value in unsigned arithmetic and only then converts it to int.
    return (int) (((unsigned) p[0] << 24) | ((unsigned) p[1] << 16) | ((unsigned) p[2] << 8) | (unsigned) p[3]);
}
} // namespace

PngHeader PngHeader::parse (const void* data, size_t size)
{
    PngHeader result;
    const auto* bytes = static_cast<const unsigned char*> (data);

    if (bytes == nullptr || size < sizeof (signature) || std::memcmp (bytes, signature, sizeof (signature)) != 0)
        return result;

    result.hasSignature = true;

    const auto* chunk = bytes + sizeof (signature);

    if (size < imageHeaderEnd || readBigEndian32 (chunk) != 13 || std::memcmp (chunk + 4, "IHDR", 4) != 0)
        return result;

    result.hasImageHeader = true;
    // The chunk data starts after the 4-byte length and the 4-byte type, so width is at offset 8,
    // height at 12, bit depth at 16 and colour type at 17.
    result.width = readBigEndian32 (chunk + 8);
    result.height = readBigEndian32 (chunk + 12);
    result.bitDepth = chunk[16];
    result.colourType = chunk[17];
    return result;
}
