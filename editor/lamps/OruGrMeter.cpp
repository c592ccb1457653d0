/*
 * Drives the four-LED gain-reduction column. On each tick, gainReductionDb becomes on/off targets
 * at 3 dB steps, and LampFall raises or fades the LED levels by the elapsed time. paint draws each
 * level through OruLed, and readingText gives a screen reader the rounded reduction.
 */
#include "OruGrMeter.h"

#include "../access/ReadingHandler.h"
#include "LampFall.h"
#include "OruLed.h"

namespace
{
// Each LED lights at a further 3 dB of reduction: -3, -6, -9, -12.
constexpr float dbPerLed = 3.0f;

constexpr float ledDiameter = 24.0f;
constexpr float ledX = 24.0f;
constexpr float firstLedY = 24.0f;
constexpr float ledSpacing = 30.0f;
} // namespace

const juce::Colour OruGrMeter::onColour { 0xFFCE0A03 };
const juce::Colour OruGrMeter::offColour { 0xFF330B0A };

// A display only: clicks go to what lies beneath, such as the footswitch's top edge under the lamp.
OruGrMeter::OruGrMeter() { setInterceptsMouseClicks (false, false); }

bool OruGrMeter::tick() { return tickAt (juce::Time::getMillisecondCounterHiRes()); }

bool OruGrMeter::tickAt (double nowMs)
{
    const auto step = LampFall::stepForTick (lastTickMs, hasLastTick, nowMs);

    std::array<float, numLeds> targets {};

    for (size_t i = 0; i < targets.size(); ++i)
        targets[i] = gainReductionDb <= -dbPerLed * static_cast<float> (i + 1) ? 1.0f : 0.0f;

    return LampFall::approach (ledLevels.data(), targets.data(), ledLevels.size(), step);
}

void OruGrMeter::paint (juce::Graphics& g)
{
    for (int i = 0; i < numLeds; ++i)
        OruLed::draw (g, { ledX, firstLedY + ledSpacing * static_cast<float> (i) }, ledDiameter, onColour, offColour,
                      ledLevels[static_cast<size_t> (i)]);
}

juce::String OruGrMeter::readingText() const
{
    // Non-finite readings count as 0, and positive ones are cut to 0. So -4.6 reads "-5 dB" and +1
    // reads "0 dB".
    const auto reductionDb = std::isfinite (gainReductionDb) ? juce::roundToInt (std::min (gainReductionDb, 0.0f)) : 0;
    return juce::String (reductionDb) + " dB";
}

std::unique_ptr<juce::AccessibilityHandler> OruGrMeter::createAccessibilityHandler()
{
    return createReadingHandler (*this, juce::AccessibilityRole::progressBar, [this] { return readingText(); });
}
