/*
 * Wraps a value-reading callback in a read-only text-value interface and gives it to a plain
 * accessibility handler with no actions. The callback runs each time a client asks for the
 * display's text.
 */
#include "ReadingHandler.h"

namespace
{
class Reading final : public juce::AccessibilityTextValueInterface
{
public:
    explicit Reading (std::function<juce::String()> readValueToUse) : readValue (std::move (readValueToUse)) {}

    bool isReadOnly() const override { return true; }
    juce::String getCurrentValueAsString() const override { return readValue(); }
    // Read-only: any text a client tries to set is dropped.
    void setValueAsString (const juce::String&) override {}

private:
    std::function<juce::String()> readValue;
};
} // namespace

std::unique_ptr<juce::AccessibilityHandler> createReadingHandler (juce::Component& display,
                                                                  juce::AccessibilityRole role,
                                                                  std::function<juce::String()> readValue)
{
    return std::make_unique<juce::AccessibilityHandler> (
        display, role, juce::AccessibilityActions {},
        juce::AccessibilityHandler::Interfaces { std::make_unique<Reading> (std::move (readValue)) });
}
