/*
 * Drives the six-LED level row. On each tick, levelDb is shifted onto the printed scale: the first
 * five LEDs light by threshold and the sixth from clip. LampFall then raises or fades the levels
 * by the elapsed time. readingText gives the level in dB or "no signal", plus clip.
 */
#include "OruLedMeter.h"

#include "../access/ReadingHandler.h"
#include "LampFall.h"
#include "OruLed.h"

namespace
{
// Thresholds of the LEDs -20 .. 0 on the printed scale, whose 0 is -18 dB RMS.
constexpr float scaleOffsetDb = 18.0f;
constexpr std::array<float, 5> levelThresholds { -20.0f, -10.0f, -6.0f, -3.0f, 0.0f };
// Index of the sixth LED, which follows clip alone rather than a threshold.
constexpr int clipLed = 5;

// The processor's reading for silence.
constexpr float silenceDb = -100.0f;

constexpr float ledDiameter = 32.0f;
constexpr float firstLedX = 40.0f;
constexpr float ledSpacing = 38.0f;
constexpr float ledY = 40.0f;

const juce::Colour greenOn { 0xFF05C549 }, greenOff { 0xFF0E331B };
const juce::Colour yellowOn { 0xFFCBCB04 }, yellowOff { 0xFF4D4D13 };
const juce::Colour redOn { 0xFFCE0A03 }, redOff { 0xFF330B0A };
} // namespace

// A display only: clicks go to what lies beneath, such as the footswitch's top edge under the lamp.
OruLedMeter::OruLedMeter() { setInterceptsMouseClicks (false, false); }

bool OruLedMeter::tick() { return tickAt (juce::Time::getMillisecondCounterHiRes()); }

bool OruLedMeter::tickAt (double nowMs)
{
    const auto step = LampFall::stepForTick (lastTickMs, hasLastTick, nowMs);

    std::array<float, numLeds> targets {};
    // A levelDb of -18 reads 0 on the scale. A levelDb of -25 reads -7, which lights -20 and -10
    // but not -6.
    const auto scaleDb = levelDb + scaleOffsetDb;

    for (size_t i = 0; i < levelThresholds.size(); ++i)
        targets[i] = scaleDb >= levelThresholds[i] ? 1.0f : 0.0f;

    // The clip LED lights or fades independently of the level, so it can glow while the row is
    // dark.
    targets[clipLed] = clip ? 1.0f : 0.0f;

    return LampFall::approach (ledLevels.data(), targets.data(), ledLevels.size(), step);
}

void OruLedMeter::paint (juce::Graphics& g)
{
    for (int i = 0; i < numLeds; ++i)
    {
        // LEDs 0 to 3 are green, the 0 dB LED is yellow and the clip LED is red.
        const auto colours = i < 4 ? std::pair (greenOn, greenOff)
                                   : (i == 4 ? std::pair (yellowOn, yellowOff) : std::pair (redOn, redOff));
        OruLed::draw (g, { firstLedX + ledSpacing * static_cast<float> (i), ledY }, ledDiameter, colours.first,
                      colours.second, ledLevels[static_cast<size_t> (i)]);
    }
}

juce::String OruLedMeter::readingText() const
{
    // Non-finite readings, and readings at or below the silence value of -100 dB, read "no
    // signal". A reading of -12.4 reads "-12 dB", and ", clip" is added while clip is set.
    const auto level = std::isfinite (levelDb) && levelDb > silenceDb
                           ? juce::String (juce::roundToInt (levelDb)) + " dB"
                           : juce::String ("no signal");
    return clip ? level + ", clip" : level;
}

std::unique_ptr<juce::AccessibilityHandler> OruLedMeter::createAccessibilityHandler()
{
    return createReadingHandler (*this, juce::AccessibilityRole::progressBar, [this] { return readingText(); });
}
