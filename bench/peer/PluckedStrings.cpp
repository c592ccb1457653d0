/*
 * Synthesises a strummed stereo guitar by Karplus-Strong. Each channel runs its own six
 * PluckedString delay lines. strumChannel re-plucks them one at a time at each strum and sums them
 * frame by frame, and pluckedStrings then scales the stereo result to a fixed peak. Fixed seeds
 * make every call give the same samples.
 */
#include "PluckedStrings.h"

#include <array>
#include <cmath>
#include <vector>

namespace peer_bench
{
namespace
{
constexpr int stringsPerChord = 6;
constexpr double strumSeconds = 0.5;
constexpr int strumsPerChord = 4;
constexpr double strumSpreadSeconds = 0.012;
constexpr float peakLevel = 0.5f;

// MIDI notes of open-position E, A, D and G chords, low string first.
constexpr std::array<std::array<int, stringsPerChord>, 4> chords { {
    { 40, 47, 52, 56, 59, 64 },
    { 40, 45, 52, 57, 61, 64 },
    { 45, 50, 57, 62, 66, 69 },
    { 43, 47, 50, 55, 59, 67 },
} };

double hzOfNote (int note) { return 440.0 * std::pow (2.0, (note - 69) / 12.0); }

/** One string: a delay line one period long, averaged and damped as it circulates. */
class PluckedString
{
public:
    void pluck (double sampleRate, double hz, float velocity, juce::Random& noise)
    {
        // The line is one period long, rounded to whole samples and at least 2: at 48 kHz a 110 Hz
        // string gets round(436.4) = 436 samples, which quantises the pitch. Re-plucking discards
        // whatever the string was still ringing.
        line.assign (static_cast<size_t> (std::max (2.0, std::round (sampleRate / hz))), 0.0f);
        float smoothed = 0.0f;
        for (auto& sample : line)
        {
            // A pick is softer than white noise: a gentle low-pass on the excitation.
            smoothed += 0.5f * (velocity * (2.0f * noise.nextFloat() - 1.0f) - smoothed);
            sample = smoothed;
        }
        position = 0;
    }

    float next() noexcept
    {
        // A string that has never been plucked has an empty line and stays silent.
        if (line.empty())
            return 0.0f;

        const auto following = (position + 1) % line.size();
        const auto out = line[position];
        // Averaging each sample with the next one before writing it back takes more from high
        // partials than low ones on every trip round the line, and damping takes a further 0.2%
        // from all of them.
        line[position] = damping * 0.5f * (out + line[following]);
        position = following;
        return out;
    }

private:
    static constexpr float damping = 0.998f;
    std::vector<float> line;
    size_t position = 0;
};

void strumChannel (float* out, double sampleRate, int numFrames, juce::int64 seed)
{
    juce::Random noise (seed);
    std::array<PluckedString, stringsPerChord> strings;
    // At 48 kHz a strum lasts 24000 frames and the strings are spread 576 frames apart; at 44.1
    // kHz the spread is lround(529.2) = 529.
    const auto framesPerStrum = static_cast<int> (std::lround (strumSeconds * sampleRate));
    const auto spreadFrames = static_cast<int> (std::lround (strumSpreadSeconds * sampleRate));

    for (int i = 0; i < numFrames; ++i)
    {
        const auto strum = i / framesPerStrum;
        const auto intoStrum = i % framesPerStrum;
        const auto downStroke = strum % 2 == 0;
        // The chord changes every four strums, which is two seconds, and the four chords repeat
        // every eight seconds.
        const auto& chord = chords[static_cast<size_t> (strum / strumsPerChord) % chords.size()];

        // Strings sound at frames 0, spread, 2 × spread and so on up to 5 × spread of each strum.
        // A down stroke goes from the low string to the high one, an up stroke the other way.
        if (intoStrum % spreadFrames == 0 && intoStrum / spreadFrames < stringsPerChord)
        {
            const auto order = intoStrum / spreadFrames;
            const auto string = static_cast<size_t> (downStroke ? order : stringsPerChord - 1 - order);
            // Down strokes land harder than up strokes.
            const auto velocity = (downStroke ? 1.0f : 0.6f) * (0.8f + 0.2f * noise.nextFloat());
            // The velocity and the excitation draw from the same generator, so changing the order
            // or number of draws changes every later pluck.
            strings[string].pluck (sampleRate, hzOfNote (chord[string]), velocity, noise);
        }

        float sum = 0.0f;
        for (auto& string : strings)
            sum += string.next();
        // The six strings are summed without scaling; pluckedStrings sets the level afterwards.
        out[i] = sum;
    }
}
} // namespace

juce::AudioBuffer<float> pluckedStrings (double sampleRate, int numFrames)
{
    juce::AudioBuffer<float> buffer (2, numFrames);
    for (int channel = 0; channel < 2; ++channel)
        strumChannel (buffer.getWritePointer (channel), sampleRate, numFrames, 0x5eed + channel);

    // The peak is taken over both channels, so both get one gain that sets it to 0.5. An
    // all-silent or empty buffer is left as it is, which avoids dividing by zero.
    const auto peak = buffer.getMagnitude (0, numFrames);
    if (peak > 0.0f)
        buffer.applyGain (peakLevel / peak);
    return buffer;
}
} // namespace peer_bench
