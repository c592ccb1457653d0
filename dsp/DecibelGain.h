#pragma once

#include "LevelMaths.h"

#include <juce_audio_basics/juce_audio_basics.h>

#include <cmath>

/** Decibels to a linear factor. The forms differ in their last bits, and each use keeps the one
    it was tuned with; they live here together so that a new use picks one of them. */
namespace DecibelGain
{
/** JUCE's conversion, with -100 dB and below as silence: the level controls and voicing trims. */
inline float ofLevel (float dB) noexcept { return juce::Decibels::decibelsToGain (dB, -100.0f); }

/** exp with the single-precision ln (10) / 20: the equaliser bands, which convert on every change. */
[[gnu::always_inline]] inline float ofBand (float dB) noexcept
{
    constexpr float ln10Over20 = 0.115129255f;
    return LevelMaths::exp (dB * ln10Over20);
}

/** powf (10, dB / 20): the BRILLO shelf's design. */
inline float ofShelf (float dB) noexcept { return std::pow (10.0f, dB / 20.0f); }

/** exp10f (dB / 20): the compressor's make-up. */
inline float ofMakeup (float dB) noexcept
{
#if defined(__APPLE__)
    return __exp10f (dB / 20.0f);
#elif defined(_WIN32)
    // Windows's C library has no exp10f. The double-precision power rounded to float gives glibc's
    // exp10f for all but one float in 15000 in -7 .. 7, which it misses by one unit in the last place.
    return static_cast<float> (std::pow (10.0, static_cast<double> (dB / 20.0f)));
#else
    return exp10f (dB / 20.0f);
#endif
}
} // namespace DecibelGain
