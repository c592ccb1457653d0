#include "../../dsp/BrilloShelf.h"
#include "TestSignals.h"
#include "WideLoopCheck.h"

#include <gtest/gtest.h>

#include <array>
#include <vector>

namespace
{
constexpr double rate = 48000.0;
constexpr int subBlock = 64;
// BRILLO's shelf: a 9 kHz corner with a gentle (Q 0.5) transition.
constexpr BrilloShelf::Settings shelfSettings { 9000.0f, 0.5f };

using test_support::sameBits;

/** Runs the shelf over stereo frames, gliding to the design for gainDb over each sub-block of
    subBlock frames as the tone chain does, and returns the frames as { left, right }. */
std::vector<std::array<float, 2>> runSubBlocks (BrilloShelf& shelf, float gainDb, const std::vector<float>& left,
                                                const std::vector<float>& right)
{
    std::vector<std::array<float, 2>> out;
    for (size_t start = 0; start < left.size(); start += subBlock)
    {
        BrilloShelf::Pair pair (shelf);
        pair.glideTo (shelf.design (gainDb), subBlock);
        for (size_t i = start; i < start + subBlock && i < left.size(); ++i)
        {
            const auto y = pair.process (FloatLanes { left[i], right[i], 0.0f, 0.0f });
            out.push_back ({ y[0], y[1] });
        }
        pair.store (shelf, 2);
    }
    return out;
}
} // namespace

// A glide started from one design must end on the new design itself, not on the sum of its
// steps, and must end there even when the sub-block ran no frame (the control was idle): the next
// sub-block then runs exactly as a shelf that was set to the new gain from the start.
TEST (BrilloShelfPair, TheGlideEndsExactlyOnTheNewDesign)
{
    const auto impulses = []
    {
        std::vector<float> x (4 * subBlock, 0.0f);
        for (size_t i = 0; i < x.size(); i += 37)
            x[i] = 0.5f;
        return x;
    }();

    for (const auto framesRun : { 0, 1, subBlock })
    {
        for (const auto& [fromDb, toDb] : { std::pair { 0.0f, 12.0f }, { -15.0f, 15.0f }, { 7.3f, -4.1f } })
        {
            BrilloShelf glided;
            glided.prepare (test_signals::spec (rate), shelfSettings);
            glided.snapTo (fromDb);
            {
                BrilloShelf::Pair pair (glided);
                pair.glideTo (glided.design (toDb), subBlock);
                for (int i = 0; i < framesRun; ++i)
                    pair.process (FloatLanes {}); // silence leaves the states at zero
                pair.store (glided, 2);
            }

            BrilloShelf settled;
            settled.prepare (test_signals::spec (rate), shelfSettings);
            settled.snapTo (toDb);

            const auto a = runSubBlocks (glided, toDb, impulses, impulses);
            const auto b = runSubBlocks (settled, toDb, impulses, impulses);
            int differing = 0;
            for (size_t i = 0; i < a.size(); ++i)
                differing += sameBits (a[i][0], b[i][0]) && sameBits (a[i][1], b[i][1]) ? 0 : 1;

            EXPECT_EQ (differing, 0) << "frames run " << framesRun << ", " << fromDb << " -> " << toDb << " dB";
        }
    }
}

// Both channels run in one register; each must see only its own signal and keep its own states
// from one sub-block to the next.
TEST (BrilloShelfPair, EachChannelKeepsItsOwnSignalAndStates)
{
    const auto left = test_signals::sine (9000.0, rate, 8 * subBlock, 0.5f);
    const auto right = test_signals::sine (300.0, rate, 8 * subBlock, 0.5f, 1.0);
    const std::vector<float> silence (left.size(), 0.0f);

    BrilloShelf both, leftOnly, rightOnly;
    for (auto* shelf : { &both, &leftOnly, &rightOnly })
    {
        shelf->prepare (test_signals::spec (rate), shelfSettings);
        shelf->snapTo (9.0f);
    }

    const auto stereo = runSubBlocks (both, 9.0f, left, right);
    const auto fromLeft = runSubBlocks (leftOnly, 9.0f, left, silence);
    const auto fromRight = runSubBlocks (rightOnly, 9.0f, silence, right);

    for (size_t i = 0; i < stereo.size(); ++i)
        ASSERT_TRUE (sameBits (stereo[i][0], fromLeft[i][0]) && sameBits (stereo[i][1], fromRight[i][1]))
            << "frame " << i;
}
