/*
 * Walks a JPEG stream's marker segments from the start-of-image marker to the first start-of-scan.
 * Along the way it records the frame type, dimensions and component count, and whether an APP2 ICC
 * profile is present and names sRGB. For each segment it checks the 0xFF prefix and reads the
 * two-byte big-endian length, which counts its own two bytes. At the first segment that does not
 * fit, it returns whatever it has gathered so far.
 */
#include "JpegStructure.h"

#include <cstring>
#include <string_view>

namespace
{
constexpr unsigned char markerPrefix = 0xFF;
constexpr unsigned char startOfImage = 0xD8;
constexpr unsigned char startOfScan = 0xDA;
constexpr unsigned char progressiveFrame = 0xC2;
constexpr unsigned char app2 = 0xE2;

bool isFrameMarker (unsigned char marker)
{
    // SOF0..SOF15, leaving out DHT (C4), JPG (C8) and DAC (CC).
    return marker >= 0xC0 && marker <= 0xCF && marker != 0xC4 && marker != 0xC8 && marker != 0xCC;
}

// Big-endian 16-bit read; the bytes 0x01 0x2C give 300.
int readBigEndian16 (const unsigned char* p) { return (p[0] << 8) | p[1]; }
} // namespace

JpegStructure JpegStructure::parse (const void* data, size_t size)
{
    JpegStructure result;
    const auto* bytes = static_cast<const unsigned char*> (data);

    // Input shorter than 4 bytes, or input without the start-of-image pair, leaves every field
    // false or zero.
    if (bytes == nullptr || size < 4 || bytes[0] != markerPrefix || bytes[1] != startOfImage)
        return result;

    result.startsWithImageMarker = true;
    size_t pos = 2;

    // A segment header needs a prefix, a marker and two length bytes before anything else is read.
    while (pos + 4 <= size)
    {
        if (bytes[pos] != markerPrefix)
            return result;

        // Skips a run of 0xFF fill bytes so that pos lands on the marker code itself.
        while (pos < size && bytes[pos] == markerPrefix)
            ++pos;

        if (pos + 3 > size)
            return result;

        const auto marker = bytes[pos];
        const auto length = (size_t) readBigEndian16 (bytes + pos + 1);
        const auto* payload = bytes + pos + 3;

        // The segment spans from pos to pos + 1 + length. For example, a marker at pos 2 with
        // length 17 ends at 20, where the next prefix must start.
        if (length < 2 || pos + 1 + length > size)
            return result;

        const auto payloadSize = length - 2;

        // Parsing ends at the first scan; the image data after it is never walked, so reachedScan
        // marks a header that was read through completely.
        if (marker == startOfScan)
        {
            result.reachedScan = true;
            return result;
        }

        if (isFrameMarker (marker) && payloadSize >= 6)
        {
            if (marker == progressiveFrame)
                result.hasProgressiveFrame = true;
            else
                result.hasOtherFrame = true;

            // A frame payload holds a precision byte, then height and width as 16-bit values, then
            // the component count at offset 5. That is why at least 6 bytes are required.
            result.height = readBigEndian16 (payload + 1);
            result.width = readBigEndian16 (payload + 3);
            result.componentCount = payload[5];
        }

        static constexpr char iccIdentifier[] = "ICC_PROFILE"; // followed by its terminating zero

        // The 12-byte identifier, including its zero, must match, and at least one byte must
        // follow it.
        if (marker == app2 && payloadSize > sizeof (iccIdentifier)
            && std::memcmp (payload, iccIdentifier, sizeof (iccIdentifier)) == 0)
        {
            result.hasIccProfile = true;
            // The profile's description names it, in ASCII (ICC v2) or UTF-16 (ICC v4).
            const std::string_view profile (reinterpret_cast<const char*> (payload), payloadSize);
            static constexpr char utf16Name[] = { 0, 's', 0, 'R', 0, 'G', 0, 'B' };
            // Searches the whole APP2 payload for sRGB written either as ASCII or as big-endian
            // UTF-16.
            result.iccProfileNamesSrgb =
                profile.find ("sRGB") != std::string_view::npos
                || profile.find (std::string_view (utf16Name, sizeof (utf16Name))) != std::string_view::npos;
        }

        pos += 1 + length;
    }

    return result;
}
