#pragma once

/** Magnitude responses of analog filter prototypes mapped by the bilinear transform, in double
    precision: the figures a digital filter built from them must measure. Each prototype is
    prewarped at its own frequency, so its response at f is the analog one at the normalised
    frequency tan (pi f / fs) / tan (pi f0 / fs). */
namespace analog_prototype
{
double normalisedFrequency (double frequencyHz, double cornerHz, double sampleRate);

/** Butterworth of the order: |H|^2 = 1 / (1 + W^2n), with W inverted for the high-pass. */
double butterworthHighPass (double frequencyHz, double cutoffHz, int order, double sampleRate);
double butterworthLowPass (double frequencyHz, double cutoffHz, int order, double sampleRate);

/** 1 + (A - 1) s/Q / (s^2 + s/Q + 1), A the linear gain: exactly A at f0. */
double bell (double frequencyHz, double centreHz, double q, double gainDb, double sampleRate);

/** 1 + (A - 1) / (s^2 + s/Q + 1): A at DC, 1 at Nyquist. */
double lowShelf (double frequencyHz, double cornerHz, double q, double gainDb, double sampleRate);

double toDb (double linear);
double fromDb (double db);
} // namespace analog_prototype
