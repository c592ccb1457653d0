#include "BypassLed.h"

#include "../access/ReadingHandler.h"
#include "OruLed.h"

namespace
{
// A fixed fall per tick, the 90 ms fall at the nominal 30 ticks a second: dark in three ticks.
constexpr float fallPerTick = (1.0f / 30.0f) / 0.09f;

constexpr float lampDiameter = 25.0f;
const juce::Colour bypassedRed { 0xFFCE0A03 };
const juce::Colour activeGreen { 0xFF05C549 };
} // namespace

// A display only: clicks go to what lies beneath, such as the footswitch's top edge under the lamp.
BypassLed::BypassLed() { setInterceptsMouseClicks (false, false); }

bool BypassLed::tick()
{
    const auto target = bypassed ? 1.0f : 0.0f;
    const auto before = level;

    if (target > level)
        level = target;
    else if (target < level)
        level = std::max (level - fallPerTick, 0.0f);

    return level != before;
}

void BypassLed::paint (juce::Graphics& g)
{
    OruLed::draw (g, getLocalBounds().toFloat().getCentre(), lampDiameter, bypassedRed, activeGreen, level);
}

juce::String BypassLed::readingText() const { return bypassed ? "bypassed" : "active"; }

std::unique_ptr<juce::AccessibilityHandler> BypassLed::createAccessibilityHandler()
{
    return createReadingHandler (*this, juce::AccessibilityRole::staticText, [this] { return readingText(); });
}
