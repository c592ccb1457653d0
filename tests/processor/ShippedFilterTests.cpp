#include "AnalogPrototypes.h"
#include "ProcessorHarness.h"
#include "TestSignals.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <optional>
#include <string>
#include <vector>

// The voicings and selector filters the processor ships, measured through the whole processor:
// each case's gain at a frequency relative to a reference setting, against the analog
// prototypes of the voicings' and choices' own figures.
namespace
{
using namespace analog_prototype;
using test_support::Settings;

constexpr double rate = 48000.0;
constexpr int blockSize = 512;
constexpr float level = 0.01f; // small enough for the saturator to act as a gain

/** Mono processor gain in dB at the frequency, compressor at 0, measured over the second that
    follows half a second of settling. */
double processorGainDb (double frequencyHz, Settings settings)
{
    settings.push_back ({ "COMPRESOR", 0.0f });
    auto processor = test_support::makePreparedProcessor (rate, blockSize, 1, settings);
    const auto input =
        test_support::multichannel (test_signals::sine (frequencyHz, rate, static_cast<int> (1.5 * rate), level), 1);
    const auto output = test_support::render (*processor, input, blockSize);

    const auto from = static_cast<int> (0.5 * rate);
    return test_signals::toDb (
        test_signals::amplitudeAt (output.getReadPointer (0) + from, static_cast<int> (rate), frequencyHz, rate)
        / level);
}

struct Bell
{
    double hz, q, db;
};

/** A line input's voicing. Within the first seconds after a reset the dynamic band's
    threshold is still far below any signal, so its cut sits at its limit: the presence band is
    at its base gain minus the maximum cut. */
struct Voicing
{
    double highPassHz;
    int highPassOrder;
    double lowPassHz;
    int lowPassOrder;
    std::optional<Bell> lowShelf;
    std::vector<Bell> bells;
    double outputDb;

    double gainDb (double f) const
    {
        auto gain = butterworthHighPass (f, highPassHz, highPassOrder, rate)
                    * butterworthLowPass (f, lowPassHz, lowPassOrder, rate) * fromDb (outputDb);
        if (lowShelf)
            gain *= analog_prototype::lowShelf (f, lowShelf->hz, lowShelf->q, lowShelf->db, rate);
        for (const auto& b : bells)
            gain *= bell (f, b.hz, b.q, b.db, rate);
        return toDb (gain);
    }
};

const Voicing line1 { 80.0,
                      3,
                      10000.0,
                      2,
                      Bell { 150.0, 0.7071, 3.0 },
                      { { 350.0, 1.0, -7.0 }, { 1000.0, 1.0, -3.0 }, { 3121.0, 1.0, -1.0 - 6.0 } },
                      2.0 };
const Voicing line2 {
    75.0,         4,
    12000.0,      2,
    std::nullopt, { { 120.0, 2.0, 6.0 }, { 300.0, 0.75, -12.0 }, { 1000.0, 1.0, -9.0 }, { 3121.0, 1.0, -7.0 } },
    6.0
};

struct SelectorRow
{
    double cutoffHz;
    int order;
};

// Choices 0, 1 and 2 of "HPF_STATE" and "LPF_STATE".
const SelectorRow highPassRows[] { { 125.0, 1 }, { 80.0, 3 }, { 50.0, 3 } };
const SelectorRow lowPassRows[] { { 8000.0, 2 }, { 12000.0, 3 }, { 16000.0, 3 } };

struct Case
{
    std::string name;
    Settings settings, reference;
    double frequencyHz;
    double expectedDb;
};

void PrintTo (const Case& c, std::ostream* os) { *os << c.name; }

std::string hz (double f) { return std::to_string (static_cast<int> (f)) + "Hz"; }

std::vector<Case> cases()
{
    std::vector<Case> all;

    // Each band's centre and half an octave either side, the corners and the presence band.
    for (auto f : { 100.0, 150.0, 212.0, 300.0, 350.0, 424.0, 495.0, 707.0, 1000.0, 1414.0, 3121.0, 8000.0, 12000.0 })
    {
        all.push_back ({ "Line1At" + hz (f), { { "INPUT_SOURCE", 1.0f } }, {}, f, line1.gainDb (f) });
        all.push_back ({ "Line2At" + hz (f), { { "INPUT_SOURCE", 2.0f } }, {}, f, line2.gainDb (f) });
    }

    // Each choice against choice 0 of its bank, the other bank left at its default.
    for (int choice : { 1, 2 })
    {
        const auto c = static_cast<float> (choice);
        for (auto f : { 40.0, 63.0, 100.0, 250.0 })
        {
            const auto& row = highPassRows[choice];
            const auto& first = highPassRows[0];
            all.push_back ({ "HighPass" + std::to_string (choice) + "At" + hz (f),
                             { { "HPF_STATE", c } },
                             { { "HPF_STATE", 0.0f } },
                             f,
                             toDb (butterworthHighPass (f, row.cutoffHz, row.order, rate)
                                   / butterworthHighPass (f, first.cutoffHz, first.order, rate)) });
        }
        for (auto f : { 6000.0, 10000.0, 14000.0, 20000.0 })
        {
            const auto& row = lowPassRows[choice];
            const auto& first = lowPassRows[0];
            all.push_back ({ "LowPass" + std::to_string (choice) + "At" + hz (f),
                             { { "LPF_STATE", c } },
                             { { "LPF_STATE", 0.0f } },
                             f,
                             toDb (butterworthLowPass (f, row.cutoffHz, row.order, rate)
                                   / butterworthLowPass (f, first.cutoffHz, first.order, rate)) });
        }
    }
    return all;
}

class ShippedFilters : public testing::TestWithParam<Case>
{
};

TEST_P (ShippedFilters, GainRelativeToTheReferenceMatchesThePrototype)
{
    const auto& c = GetParam();
    const auto measuredDb = processorGainDb (c.frequencyHz, c.settings) - processorGainDb (c.frequencyHz, c.reference);

    EXPECT_NEAR (measuredDb, c.expectedDb, 0.05);
}

INSTANTIATE_TEST_SUITE_P (VoicingsAndSelectors, ShippedFilters, testing::ValuesIn (cases()),
                          [] (const auto& testCase) { return testCase.param.name; });
} // namespace
