/*
 * Writes and reads 32-bit float WAV files by hand. Values are copied byte for byte into or out of
 * a string in host order. writeFloatWav lays out a 44-byte RIFF header followed by the samples
 * interleaved frame by frame. readFloatWav walks the chunks, takes the format from "fmt " and
 * reads the samples from the first "data" chunk.
 */
#include "FloatWav.h"

#include <cstring>
#include <fstream>
#include <iterator>

namespace ambrel_clap_host
{
namespace
{
constexpr uint16_t ieeeFloat = 3;
constexpr uint16_t extensible = 0xfffe;

template <typename Value>
void put (std::string& out, Value value)
{
    out.append (reinterpret_cast<const char*> (&value), sizeof value); // WAV is little-endian, as is x86
}

template <typename Value>
Value take (const std::string& bytes, size_t offset)
{
    // A read past the end yields zero instead of touching memory beyond the bytes.
    Value value {};
    if (offset + sizeof value <= bytes.size())
        std::memcpy (&value, bytes.data() + offset, sizeof value);
    return value;
}
} // namespace

bool writeFloatWav (const std::string& path, const Signal& signal, uint32_t sampleRate)
{
    const auto channels = static_cast<uint16_t> (signal.size());
    const auto frames = static_cast<uint32_t> (signal.front().size());
    // Example: 2 channels of 1000 frames give 8000 data bytes and a RIFF size of 8036, the 36
    // being the rest of the 44-byte header after its first 8.
    const auto dataBytes = frames * channels * 4u;

    std::string out;
    out += "RIFF";
    put<uint32_t> (out, 36 + dataBytes);
    out += "WAVEfmt ";
    put<uint32_t> (out, 16);
    put<uint16_t> (out, ieeeFloat);
    put<uint16_t> (out, channels);
    put<uint32_t> (out, sampleRate);
    put<uint32_t> (out, sampleRate * channels * 4u);
    // Bytes per frame (8 for stereo); the byte rate before it is the sample rate times this.
    put<uint16_t> (out, static_cast<uint16_t> (channels * 4));
    put<uint16_t> (out, 32);
    out += "data";
    put<uint32_t> (out, dataBytes);
    for (uint32_t i = 0; i < frames; ++i)
        for (const auto& channel : signal)
            put<float> (out, channel[i]);

    std::ofstream file (path, std::ios::binary);
    file.write (out.data(), static_cast<std::streamsize> (out.size()));
    return file.good();
}

bool readFloatWav (const std::string& path, Signal& signal, uint32_t& sampleRate)
{
    std::ifstream file (path, std::ios::binary);
    const std::string bytes ((std::istreambuf_iterator<char> (file)), std::istreambuf_iterator<char>());
    if (bytes.size() < 12 || bytes.compare (0, 4, "RIFF") != 0 || bytes.compare (8, 4, "WAVE") != 0)
        return false;

    uint16_t format = 0, channels = 0, bits = 0;
    // Each chunk is a four-letter id, a 32-bit size and the body; the walk stops when fewer than 8
    // bytes remain for a header.
    for (size_t chunk = 12; chunk + 8 <= bytes.size();)
    {
        const auto size = take<uint32_t> (bytes, chunk + 4);
        const auto body = chunk + 8;

        if (bytes.compare (chunk, 4, "fmt ") == 0)
        {
            format = take<uint16_t> (bytes, body);
            channels = take<uint16_t> (bytes, body + 2);
            sampleRate = take<uint32_t> (bytes, body + 4);
            bits = take<uint16_t> (bytes, body + 14);
            // An extensible header keeps the real format tag in its sub-format, which replaces the
            // marker here.
            if (format == extensible)
                format = take<uint16_t> (bytes, body + 24); // the sub-format GUID's first two bytes
        }
        else if (bytes.compare (chunk, 4, "data") == 0)
        {
            // The fmt chunk must come first: a data chunk met before it finds format still 0, and
            // the read fails.
            if (format != ieeeFloat || bits != 32 || channels == 0 || body + size > bytes.size())
                return false;

            // Bytes short of a whole frame are dropped, so 8003 bytes of stereo give 1000 frames.
            const auto frames = size / (4u * channels);
            signal.assign (channels, std::vector<float> (frames));
            for (uint32_t i = 0; i < frames; ++i)
                for (uint16_t ch = 0; ch < channels; ++ch)
                    signal[ch][i] = take<float> (bytes, body + (i * channels + ch) * 4u);
            return true;
        }

        // An odd-sized body is followed by one pad byte, so a 3-byte chunk advances 8 + 3 + 1 =
        // 12.
        chunk = body + size + (size & 1u);
    }
    return false;
}
} // namespace ambrel_clap_host
