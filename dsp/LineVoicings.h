#pragma once

/** The fixed voicing of a line (pickup) input, as LineInputEqChain runs it: a high-pass and a
    low-pass filter, a low shelf and three bells, a presence bell that cuts when it gets loud
    relative to its own long-term level, and an output trim. The chart in the README
    (docs/line-voicings.png) is drawn from these tables. */
struct LineVoicing
{
    struct Band
    {
        bool enabled;
        float frequencyHz;
        float q;
        float gainDb;
    };

    /** A bell at baseGainDb that its side chain pulls down by up to maxCutDb more. */
    struct PresenceBand
    {
        float frequencyHz;
        float q;
        float baseGainDb;
        float maxCutDb;
        double attackSeconds;
        double releaseSeconds;
        double rmsSeconds;
    };

    struct Slope
    {
        float cutoffHz;
        int order;
    };

    Slope highPass;
    Slope lowPass;
    Band lowShelf;
    Band bells[3];
    PresenceBand presence;
    float outputTrimDb;
};

namespace LineVoicings
{
/** Both inputs tame the same quacky pickup peak: frequencyHz, q, baseGainDb, maxCutDb, then the
    side chain's attackSeconds, releaseSeconds and rmsSeconds. */
inline constexpr LineVoicing::PresenceBand presence { 3121.0f, 1.0f, -1.0f, 6.0f, 0.01, 0.2, 0.045 };

/** LINE 1: a pickup that wants body and less boxiness. */
inline constexpr LineVoicing line1 {
    { 80.0f, 3 }, // high-pass: cutoffHz, order
    { 10000.0f, 2 }, // low-pass: cutoffHz, order
    { true, 150.0f, 0.7071f, 3.0f }, // low shelf: enabled, frequencyHz, q, gainDb
    { { true, 350.0f, 1.0f, -7.0f }, // bells: enabled, frequencyHz, q, gainDb
      { true, 1000.0f, 1.0f, -3.0f },
      { false, 0.0f, 0.0f, 0.0f } },
    presence,
    2.0f // output trim dB
};

/** LINE 2: a brighter, thinner pickup that needs its low mids carved harder. */
inline constexpr LineVoicing line2 {
    { 75.0f, 4 }, // high-pass: cutoffHz, order
    { 12000.0f, 2 }, // low-pass: cutoffHz, order
    { false, 0.0f, 0.0f, 0.0f }, // low shelf: enabled, frequencyHz, q, gainDb
    { { true, 120.0f, 2.0f, 6.0f }, // bells: enabled, frequencyHz, q, gainDb
      { true, 300.0f, 0.75f, -12.0f },
      { true, 1000.0f, 1.0f, -9.0f } },
    presence,
    6.0f // output trim dB
};
} // namespace LineVoicings
