/*
 * Replaces a slider's value source with one that stores a var and broadcasts synchronously when it
 * changes.
 */
#include "SynchronousSliderValue.h"

namespace
{
/** The framework's plain value source, but with synchronous change notices. */
class SynchronousValueSource final : public juce::Value::ValueSource
{
public:
    explicit SynchronousValueSource (const juce::var& initialValue) : value (initialValue) {}

    juce::var getValue() const override { return value; }

    void setValue (const juce::var& newValue) override
    {
        // Types count too: int 1 replacing double 1.0 is a change, while an equal value sends
        // nothing.
        if (! newValue.equalsWithSameType (value))
        {
            value = newValue;
            sendChangeMessage (true);
        }
    }

private:
    juce::var value;
};
} // namespace

void makeValueNoticesSynchronous (juce::Slider& slider)
{
    auto& value = slider.getValueObject();
    // Seeded with the current value, so the slider keeps its position.
    value.referTo (juce::Value (new SynchronousValueSource (value.getValue())));
}
