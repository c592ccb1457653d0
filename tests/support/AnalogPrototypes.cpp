/*
 * Computes the magnitude responses that tests hold digital filters to: each public function maps
 * the test frequency to a prewarped normalised frequency and evaluates the analog formula there,
 * with the bell and low shelf sharing one second-order evaluator that differs only in its
 * numerator.
 */
#include "AnalogPrototypes.h"

#include <cmath>
#include <complex>

namespace analog_prototype
{
namespace
{
using Complex = std::complex<double>;

/** The response of 1 + (A - 1) numerator / (s^2 + s/Q + 1) at s = jW. */
double secondOrderBand (Complex numerator, Complex s, double q, double gainDb)
{
    const auto denominator = s * s + s / q + 1.0;
    return std::abs (1.0 + (fromDb (gainDb) - 1.0) * numerator / denominator);
}

Complex jw (double frequencyHz, double cornerHz, double sampleRate)
{
    return { 0.0, normalisedFrequency (frequencyHz, cornerHz, sampleRate) };
}
} // namespace

double normalisedFrequency (double frequencyHz, double cornerHz, double sampleRate)
{
    // A ratio of prewarped tangents: f equal to the corner gives exactly 1, f = 0 gives 0, and the
    // value grows without bound as f nears fs / 2.
    return std::tan (M_PI * frequencyHz / sampleRate) / std::tan (M_PI * cornerHz / sampleRate);
}

double butterworthHighPass (double frequencyHz, double cutoffHz, int order, double sampleRate)
{
    // Inverting W turns the low-pass into the high-pass, so at the cutoff both give 1 / sqrt 2,
    // about -3 dB.
    const auto w = 1.0 / normalisedFrequency (frequencyHz, cutoffHz, sampleRate);
    return 1.0 / std::sqrt (1.0 + std::pow (w, 2 * order));
}

double butterworthLowPass (double frequencyHz, double cutoffHz, int order, double sampleRate)
{
    const auto w = normalisedFrequency (frequencyHz, cutoffHz, sampleRate);
    return 1.0 / std::sqrt (1.0 + std::pow (w, 2 * order));
}

double bell (double frequencyHz, double centreHz, double q, double gainDb, double sampleRate)
{
    const auto s = jw (frequencyHz, centreHz, sampleRate);
    // At the centre W = 1 and s = j, so the denominator becomes j / q, equal to the numerator s /
    // q, and the result is A for any q.
    return secondOrderBand (s / q, s, q, gainDb);
}

double lowShelf (double frequencyHz, double cornerHz, double q, double gainDb, double sampleRate)
{
    const auto s = jw (frequencyHz, cornerHz, sampleRate);
    // With numerator 1, s = 0 at DC makes the ratio 1 and the gain A.
    return secondOrderBand (1.0, s, q, gainDb);
}

double toDb (double linear) { return 20.0 * std::log10 (linear); }

double fromDb (double db) { return std::pow (10.0, db / 20.0); }
} // namespace analog_prototype
