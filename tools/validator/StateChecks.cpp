/*
 * Checks that saved state carries every parameter value, at 48 kHz with 512-sample blocks. One
 * instance is prepared and set to one set of values, then saved twice, set to others, restored and
 * saved again, with each step read back through the host. A second instance then receives the
 * saved bytes before any preparation. Both instances finally render the same noise, which must
 * match sample for sample.
 */
#include "StateChecks.h"

#include "ExpectedParameters.h"
#include "Signals.h"

namespace validation
{
namespace
{
constexpr double rate = 48000.0;
constexpr int block = 512;

// Every parameter away from its default, and then every one somewhere else again.
const std::vector<float> savedValues { 0.0f, 4.5f, -3.2f, 1.0f, 1.0f, 0.0f, 3.5f, -2.4f, 6.1f, -7.5f, 0.35f, 0.0f };
// Both lists hold one plain value per expected parameter in table order, and every entry differs
// between the two, so a restore that misses a parameter is caught.
const std::vector<float> otherValues { 1.0f, -10.0f, 5.0f, 2.0f, 0.0f, 2.0f, -6.0f, 9.0f, -11.0f, 12.5f, 0.9f, 1.0f };

void setAll (hosting::PluginUnderTest& plugin, const std::vector<float>& values)
{
    for (size_t i = 0; i < values.size(); ++i)
        plugin.set (static_cast<int> (i), values[i]);
}

/** The parameters whose host value differs from the given ones by more than half a step. */
juce::StringArray differences (const hosting::PluginUnderTest& plugin, const std::vector<float>& values)
{
    juce::StringArray wrong;
    for (size_t i = 0; i < values.size(); ++i)
    {
        const auto& expected = expectedParameters()[i];
        const auto value = plugin.get (static_cast<int> (i));
        // Written as "not within half a step", so a NaN read back is also reported; a step of 0.1
        // allows 0.05.
        if (! (std::abs (value - values[i]) <= 0.5f * expected.step))
            wrong.add (juce::String (expected.id) + " " + juce::String (value) + " instead of "
                       + juce::String (values[i]));
    }
    return wrong;
}

juce::String valuesFigure (const juce::StringArray& wrong)
{
    // The count takes twelve values as given: three wrong gives "9 of 12".
    return wrong.isEmpty() ? "all 12 values"
                           : juce::String (12 - wrong.size()) + " of 12; " + wrong.joinIntoString (", ");
}

juce::AudioBuffer<float> renderNoise (hosting::PluginUnderTest& plugin)
{
    // 0.3 s at 48 kHz is 14400 samples of noise, seeded with 99, so both instances get identical
    // input.
    return plugin.renderFresh (noiseBuffer (plugin.channels(), static_cast<int> (0.3 * rate), 0.25f, 99), rate, block);
}
} // namespace

void checkState (ValidationContext& context)
{
    auto& report = context.report;
    report.section ("Saved state");

    auto original = context.openPlugin ("for its state");
    if (original == nullptr)
        return;

    original->prepare (rate, block);
    setAll (*original, savedValues);
    original->settle();
    const auto set = differences (*original, savedValues);
    report.expect (set.isEmpty(), "values set through the host", valuesFigure (set));

    // Two saves with no change between them must give equal, non-empty bytes.
    const auto saved = original->saveState();
    const auto savedAgain = original->saveState();
    report.expect (saved.getSize() > 0 && saved == savedAgain, "the same state saved twice gives the same bytes",
                   juce::String (saved.getSize()) + " bytes");

    setAll (*original, otherValues);
    original->settle();
    const auto changed = differences (*original, otherValues);
    report.expect (changed.isEmpty(), "every value changed after saving", valuesFigure (changed));

    original->restoreState (saved);
    original->settle();
    const auto restored = differences (*original, savedValues);
    report.expect (restored.isEmpty(), "state restored: every value back", valuesFigure (restored));

    // Saving after the restore must reproduce the first bytes exactly.
    const auto resaved = original->saveState();
    report.expect (resaved == saved, "the restored state saves back unchanged",
                   juce::String (resaved.getSize()) + " bytes, " + (resaved == saved ? "identical" : "different"));

    auto fresh = context.openPlugin ("to restore the state into");
    if (fresh == nullptr)
        return;

    // Hosts restore a project's state before they start the audio.
    fresh->restoreState (saved);
    fresh->settle();
    const auto inFresh = differences (*fresh, savedValues);
    report.expect (inFresh.isEmpty(), "state restored into a fresh instance: every value", valuesFigure (inFresh));

    const auto originalOutput = renderNoise (*original);
    const auto freshOutput = renderNoise (*fresh);
    // The difference must be exactly zero, not within a tolerance.
    const auto difference = largestDifference (originalOutput, freshOutput);
    report.expect (difference == 0.0f && countNonFinite (freshOutput) == 0,
                   "the fresh instance sounds exactly like the original",
                   "largest difference " + juce::String (difference) + " over 0.3 s of noise at "
                       + decibelText (rmsOf (freshOutput, 0, freshOutput.getNumSamples())) + " rms out");
}
} // namespace validation
