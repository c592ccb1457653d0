#pragma once

#include "AutoThresholdDynamicBand.h"
#include "FloatLanes.h"
#include "SvfEqBand.h"
#include "TptBandPass.h"

#include <algorithm>
#include <tuple>

/** A stereo bell whose gain a side chain pulls down when its band gets loud relative to its own
    long-term level (AutoThresholdDynamicBand), run as stages of a skewed pipeline
    (StagePipeline): the side chain's long chain of dependent steps from the band-passed sample to
    the bell's gain is split into stages, with the bell's audio waiting beside them, so that the
    processor overlaps it with the other stages' work.

    How deep it cuts and what gain the bell gets around the cut are the owner's (a Depth policy,
    such as FixedDepth or BoostDepth below). */
class DynamicBell
{
public:
    struct Settings
    {
        float bellHz, bellQ;
        float sidechainHz, sidechainQ;
        double attackSeconds, releaseSeconds, rmsSeconds;
    };

    void prepare (const juce::dsp::ProcessSpec& spec, const Settings& settings);

    /** Clears the filters' states; the side chain's level and threshold stay. */
    void clearFilters() noexcept;

    /** Clears all running state. */
    void reset() noexcept;

    /** What one stage hands the next: the bell's audio, waiting, beside a side-chain value. */
    struct Handoff
    {
        FloatLanes audio;
        float value;
    };

    /** A copy for the length of a block, both channels in the lanes of one register, whose
        states a loop keeps in registers; store() writes them back. */
    class Running;

private:
    SvfEqBand bands[2];
    TptBandPass sidechainFilters[2];
    AutoThresholdDynamicBand dynamics;
};

class DynamicBell::Running
{
public:
    explicit Running (const DynamicBell& owner) noexcept :
        bell (owner.bands), sidechain (owner.sidechainFilters), dynamics (owner.dynamics)
    {
    }

    void store (DynamicBell& owner, int numChannels) const noexcept
    {
        bell.store (owner.bands, numChannels);
        sidechain.store (owner.sidechainFilters, numChannels);
        owner.dynamics = dynamics;
    }

    /** The stages, in order, for a pipeline of frames with numChannels channels in use: they take
        the bell's input and return its output. While depth.enabled() is false they pass the audio
        on and touch no state; on a frame where depth.runsAt (frame) is false the side chain
        stands still. */
    template <typename Depth>
    [[gnu::always_inline]] auto stages (const Depth& depth, int numChannels) noexcept
    {
        const Stage<Depth> stage { *this, depth };
        return std::tuple { Listen<Depth> { stage, numChannels },
                            Detect<Depth> { stage },
                            Follow<Depth> { stage },
                            Cut<Depth> { stage },
                            Glide<Depth> { stage },
                            TakeGain<Depth> { stage },
                            Ring<Depth> { stage } };
    }

private:
    template <typename Depth>
    struct Stage
    {
        Running& running;
        const Depth& depth;

        [[gnu::always_inline]] bool sidechainRunsAt (int frame) const noexcept
        {
            return depth.enabled() && depth.runsAt (frame);
        }
    };

    /** The side chain takes one value per frame, the mean of the channels. */
    template <typename Depth>
    struct Listen : Stage<Depth>
    {
        int numChannels;

        [[gnu::always_inline]] Handoff operator() (FloatLanes audio, int) const noexcept
        {
            auto mean = 0.0f;
            if (this->depth.enabled())
            {
                const auto detected = this->running.sidechain.process (audio);
                mean = numChannels > 1 ? (detected[0] + detected[1]) * 0.5f : detected[0];
            }
            return { audio, mean };
        }
    };

    template <typename Depth>
    struct Detect : Stage<Depth>
    {
        [[gnu::always_inline]] Handoff operator() (Handoff in, int frame) const noexcept
        {
            return { in.audio, this->sidechainRunsAt (frame) ? this->running.dynamics.detect (in.value) : 0.0f };
        }
    };

    template <typename Depth>
    struct Follow : Stage<Depth>
    {
        [[gnu::always_inline]] Handoff operator() (Handoff in, int frame) const noexcept
        {
            return { in.audio, this->sidechainRunsAt (frame) ? this->running.dynamics.follow (in.value) : 0.0f };
        }
    };

    template <typename Depth>
    struct Cut : Stage<Depth>
    {
        [[gnu::always_inline]] Handoff operator() (Handoff in, int frame) const noexcept
        {
            return { in.audio, this->sidechainRunsAt (frame)
                                   ? this->running.dynamics.cutFor (in.value, this->depth.maxCutDbAt (frame))
                                   : 0.0f };
        }
    };

    /** The cut glides; the bell's gain in dB around it is the depth's. */
    template <typename Depth>
    struct Glide : Stage<Depth>
    {
        [[gnu::always_inline]] Handoff operator() (Handoff in, int frame) const noexcept
        {
            auto& dynamics = this->running.dynamics;
            const auto glide = [&]() __attribute__ ((always_inline)) { return dynamics.glideTowards (in.value); };
            return { in.audio, this->depth.enabled() ? this->depth.bellDbAt (frame, glide) : 0.0f };
        }
    };

    /** The gain's conversion, a frame ahead of the bell that uses it. */
    template <typename Depth>
    struct TakeGain : Stage<Depth>
    {
        [[gnu::always_inline]] FloatLanes operator() (Handoff in, int) const noexcept
        {
            if (this->depth.enabled())
                this->running.bell.takeGain (in.value);
            return in.audio;
        }
    };

    template <typename Depth>
    struct Ring : Stage<Depth>
    {
        [[gnu::always_inline]] FloatLanes operator() (FloatLanes audio, int) const noexcept
        {
            return this->depth.enabled() ? this->running.bell.processAtGain (audio) : audio;
        }
    };

    SvfEqBand::Pair bell;
    TptBandPass::Pair sidechain;
    AutoThresholdDynamicBand dynamics;
};

/** Always on: the bell sits at a base gain and cuts up to maxCutDb below it. */
struct FixedDepth
{
    float baseGainDb, maxCutDb;

    bool enabled() const noexcept { return true; }
    bool runsAt (int) const noexcept { return true; }
    float maxCutDbAt (int) const noexcept { return maxCutDb; }

    template <typename Glide>
    float bellDbAt (int, Glide&& glide) const noexcept
    {
        return glide() + baseGainDb;
    }
};

/** A boost that the cut pulls back towards 0 dB, never below it; the side chain runs only while
    there is a boost. boost.at (frame) is the boost in dB at each frame. */
template <typename Ramp>
struct BoostDepth
{
    bool on;
    const Ramp& boost;

    bool enabled() const noexcept { return on; }
    bool runsAt (int frame) const noexcept { return boost.at (frame) > 0.0f; }
    float maxCutDbAt (int frame) const noexcept { return boost.at (frame); }

    /** The offset glides, so while the boost itself is being turned down the glide can lag
        behind; held at -boost, the bell lands on exactly 0 dB when the boost ends instead of
        jumping there. */
    template <typename Glide>
    float bellDbAt (int frame, Glide&& glide) const noexcept
    {
        const auto d = boost.at (frame);
        const auto dynamicDb = d > 0.0f ? std::max (-d, glide()) : 0.0f;
        return d + dynamicDb;
    }
};
