#include "ToneControls.h"

#include "BlockChannels.h"
#include "DecibelGain.h"
#include "EqBandStage.h"
#include "FloatLanes.h"
#include "LinearRamp.h"
#include "StagePipeline.h"
#include "ToneDesign.h"

#include <algorithm>
#include <cmath>

namespace
{
constexpr float idleThresholdDb = 0.001f;

/** Each gain's tables: its values in dB and their conversions (GainTable). */
constexpr int tablesPerGain = 2;

/** A gain in dB for each frame of a piece of a sub-block, worked out in one pass ahead of the
    pipeline, several frames an instruction, rather than frame by frame in every stage that reads
    it: at (i) is the piece's frame i. Where it moves, the pass converts it for the equaliser bands
    as well (linearAt), which would otherwise convert it frame by frame; where it stands still, a
    band converts it once. */
class GainTable
{
public:
    GainTable (float* storage, int capacity) noexcept : db (storage), linear (storage + capacity) {}

    float at (int i) const noexcept { return db[i]; }
    float linearAt (int i) const noexcept { return moving ? linear[i] : DecibelGain::ofBand (db[i]); }

    /** The piece's gains as a function of another table's, with their conversions. */
    template <typename Function>
    void fillFrom (const GainTable& source, int length, Function&& function) noexcept
    {
        for (int i = 0; i < length; ++i)
            db[i] = function (source.db[i]);

        moving = source.moving;
        convert (length);
    }

protected:
    void convert (int length) noexcept
    {
        if (moving)
            for (int i = 0; i < length; ++i)
                linear[i] = DecibelGain::ofBand (db[i]);
    }

    float* db;
    bool moving = false;

private:
    float* linear;
};

/** A per-sample ramp from the value reached at the end of the previous sub-block to the new
    one: sample i is one step further than i steps, so the last sample of the sub-block lands
    exactly on the new value. */
class DecibelRamp : public GainTable
{
public:
    DecibelRamp (float previousDb, float nextDb, int numSamples, float* storage, int capacity) noexcept :
        GainTable (storage, capacity), ramp (previousDb, nextDb, numSamples)
    {
    }

    /** Works out frames start to start + length - 1 of the sub-block, with their conversions. */
    void fill (int start, int length) noexcept
    {
        fillDecibels (start, length);
        convert (length);
    }

    /** fill without the conversions, for a ramp that no band takes as its gain. */
    void fillDecibels (int start, int length) noexcept
    {
        for (int i = 0; i < length; ++i)
            db[i] = ramp.before (start + i + 1);

        // Only the sub-block's last sample can be the end, which lands exactly.
        db[length - 1] = ramp.at (start + length);
        moving = ramp.moves();
    }

private:
    LinearRamp ramp;
};

/** One control's part of a sub-block: the level it glides from and to, and whether its filters
    run. */
template <typename Control>
struct SubBlock
{
    Control& control;
    float previousDb, nowDb;
    bool on;
    int numSamples, numChannels;
    /** Room for the control's gain tables (Control::numRamps of them, two tables of a piece each). */
    float* rampTables;
    int rampCapacity;

    float* rampTable (int index) const noexcept { return rampTables + tablesPerGain * index * rampCapacity; }
};

/** Whether a tone control's filters run in this sub-block: not while both its previous and its
    new value are at 0 dB. The sub-block that comes to rest clears the filters' states, once, so
    that the control starts from silence when it is raised again. */
template <typename Control>
SubBlock<Control> startSubBlock (Control& control, float nowDb, int numSamples, int numChannels, float* rampTables,
                                 int rampCapacity) noexcept
{
    const auto previousDb = control.previousDb;
    const auto idle = std::abs (previousDb) < idleThresholdDb && std::abs (nowDb) < idleThresholdDb;

    if (! idle)
        control.active = true;
    else if (control.active)
    {
        control.clear();
        control.active = false;
    }

    return { control, previousDb, nowDb, ! idle, numSamples, numChannels, rampTables, rampCapacity };
}

/** What every control's running copy holds besides its filters: whether the control runs, the
    control to write back to, and the channels in use. Never copied: the stages refer to it. */
template <typename Control>
struct RunningCopy
{
    explicit RunningCopy (const SubBlock<Control>& subBlock) noexcept :
        on (subBlock.on), owner (subBlock.control), numChannels (subBlock.numChannels)
    {
    }

    RunningCopy (const RunningCopy&) = delete;

    const bool on;
    Control& owner;
    const int numChannels;
};

void preparePair (SvfEqBand (&bands)[2], const juce::dsp::ProcessSpec& spec, const ToneDesign::Band& design)
{
    for (auto& band : bands)
        band.prepare (spec, { design.frequencyHz, design.q, SvfEqBand::Type::Bell });
}

void resetPair (SvfEqBand (&bands)[2]) noexcept
{
    for (auto& band : bands)
        band.reset();
}
} // namespace

//==============================================================================
// Each Running copy holds its control's filters for one sub-block, both channels in the lanes of
// one register, whose states the loop keeps in registers; it writes them back as it goes, where
// they ran. It is never moved: its stages refer to it.

void ToneControls::Cuerpo::prepare (const juce::dsp::ProcessSpec& spec)
{
    preparePair (bell, spec, ToneDesign::cuerpoBell);
}
void ToneControls::Cuerpo::reset() noexcept { resetPair (bell); }

class ToneControls::Cuerpo::Running : public RunningCopy<Cuerpo>
{
public:
    explicit Running (const SubBlock<Cuerpo>& subBlock) noexcept :
        RunningCopy (subBlock), bell (owner.bell),
        gain (subBlock.previousDb, subBlock.nowDb, subBlock.numSamples, subBlock.rampTable (0), subBlock.rampCapacity)
    {
    }

    ~Running()
    {
        if (on)
            bell.store (owner.bell, numChannels);
    }

    void fill (int start, int length) noexcept { gain.fill (start, length); }

    auto stages() noexcept { return std::tuple { EqBandStage<const DecibelRamp&> { bell, on, gain } }; }

private:
    SvfEqBand::Pair bell;
    DecibelRamp gain;
};

void ToneControls::Madera::prepare (const juce::dsp::ProcessSpec& spec)
{
    const auto& bellBand = ToneDesign::maderaBell;
    const auto& sidechain = ToneDesign::maderaSidechain;
    bell.prepare (spec,
                  { bellBand.frequencyHz, bellBand.q, sidechain.frequencyHz, sidechain.q,
                    ToneDesign::maderaAttackSeconds, ToneDesign::maderaReleaseSeconds, ToneDesign::maderaRmsSeconds });
    preparePair (lowTrim, spec, ToneDesign::maderaLowTrim);
    preparePair (highTrim, spec, ToneDesign::maderaHighTrim);
}

void ToneControls::Madera::reset() noexcept
{
    clear();
    bell.reset();
}

// The dynamic band's side-chain level and threshold stay.
void ToneControls::Madera::clear() noexcept
{
    bell.clearFilters();
    resetPair (lowTrim);
    resetPair (highTrim);
}

class ToneControls::Madera::Running : public RunningCopy<Madera>
{
public:
    explicit Running (const SubBlock<Madera>& subBlock) noexcept :
        RunningCopy (subBlock), bell (owner.bell), lowTrim (owner.lowTrim), highTrim (owner.highTrim),
        boost (subBlock.previousDb, subBlock.nowDb, subBlock.numSamples, subBlock.rampTable (0), subBlock.rampCapacity),
        trimGain (subBlock.rampTable (1), subBlock.rampCapacity), depth { on, boost }
    {
    }

    ~Running()
    {
        if (on)
        {
            bell.store (owner.bell, numChannels);
            lowTrim.store (owner.lowTrim, numChannels);
            highTrim.store (owner.highTrim, numChannels);
        }
    }

    void fill (int start, int length) noexcept
    {
        boost.fillDecibels (start, length);
        trimGain.fillFrom (boost, length, [] (float boostDb) { return ToneDesign::maderaTrimSlope.trimFor (boostDb); });
    }

    /** The bell and its dynamic band, then the two trims. */
    auto stages() noexcept
    {
        return std::tuple_cat (bell.stages (depth, numChannels),
                               std::tuple { EqBandStage<const GainTable&> { lowTrim, on, trimGain },
                                            EqBandStage<const GainTable&> { highTrim, on, trimGain } });
    }

private:
    DynamicBell::Running bell;
    SvfEqBand::Pair lowTrim, highTrim;
    DecibelRamp boost;
    /** The trims' gain, which follows the boost. */
    GainTable trimGain;
    const BoostDepth<DecibelRamp> depth;
};

void ToneControls::Foco::prepare (const juce::dsp::ProcessSpec& spec)
{
    preparePair (bell, spec, ToneDesign::focoBell);
    preparePair (trim, spec, ToneDesign::focoTrim);
}

void ToneControls::Foco::reset() noexcept
{
    resetPair (bell);
    resetPair (trim);
}

class ToneControls::Foco::Running : public RunningCopy<Foco>
{
public:
    explicit Running (const SubBlock<Foco>& subBlock) noexcept :
        RunningCopy (subBlock), bell (owner.bell), trim (owner.trim),
        gain (subBlock.previousDb, subBlock.nowDb, subBlock.numSamples, subBlock.rampTable (0), subBlock.rampCapacity),
        trimGain (ToneDesign::focoTrimSlope.trimFor (subBlock.previousDb),
                  ToneDesign::focoTrimSlope.trimFor (subBlock.nowDb), subBlock.numSamples, subBlock.rampTable (1),
                  subBlock.rampCapacity)
    {
    }

    ~Running()
    {
        if (on)
        {
            bell.store (owner.bell, numChannels);
            trim.store (owner.trim, numChannels);
        }
    }

    void fill (int start, int length) noexcept
    {
        gain.fill (start, length);
        trimGain.fill (start, length);
    }

    auto stages() noexcept
    {
        return std::tuple { EqBandStage<const DecibelRamp&> { bell, on, gain },
                            EqBandStage<const DecibelRamp&> { trim, on, trimGain } };
    }

private:
    SvfEqBand::Pair bell, trim;
    DecibelRamp gain, trimGain;
};

void ToneControls::Brillo::prepare (const juce::dsp::ProcessSpec& spec)
{
    shelf.prepare (spec, { ToneDesign::brilloShelf.frequencyHz, ToneDesign::brilloShelf.q });
    shelf.snapTo (previousDb);
    preparePair (trim, spec, ToneDesign::brilloTrim);
}

void ToneControls::Brillo::reset() noexcept
{
    shelf.reset();
    resetPair (trim);
}

void ToneControls::Brillo::snapTo (float levelDb) noexcept
{
    Control::snapTo (levelDb);
    shelf.snapTo (levelDb);
}

class ToneControls::Brillo::Running : public RunningCopy<Brillo>
{
public:
    explicit Running (const SubBlock<Brillo>& subBlock) noexcept :
        RunningCopy (subBlock), shelf (owner.shelf), trim (owner.trim),
        trimGain (ToneDesign::brilloTrimSlope.trimFor (subBlock.previousDb),
                  ToneDesign::brilloTrimSlope.trimFor (subBlock.nowDb), subBlock.numSamples, subBlock.rampTable (0),
                  subBlock.rampCapacity)
    {
        shelf.glideTo (owner.shelf.design (subBlock.nowDb), subBlock.numSamples);
    }

    // The shelf's design for this value is where the next sub-block starts, whether or not it ran.
    ~Running()
    {
        shelf.store (owner.shelf, numChannels);

        if (on)
            trim.store (owner.trim, numChannels);
    }

    void fill (int start, int length) noexcept { trimGain.fill (start, length); }

    auto stages() noexcept
    {
        const auto shelfStage = [this] (FloatLanes x, int) { return on ? shelf.process (x) : x; };
        return std::tuple { shelfStage, EqBandStage<const DecibelRamp&> { trim, on, trimGain } };
    }

private:
    BrilloShelf::Pair shelf;
    SvfEqBand::Pair trim;
    DecibelRamp trimGain;
};

//==============================================================================
void ToneControls::prepare (const juce::dsp::ProcessSpec& spec)
{
    std::apply ([&spec] (auto&... control) { (control.prepare (spec), ...); }, controls());

    rampCapacity = std::max (1, static_cast<int> (spec.maximumBlockSize));
    const auto numRamps = std::apply ([] (auto&... control) { return (control.numRamps + ...); }, controls());
    rampTables.assign (static_cast<size_t> (tablesPerGain * numRamps * rampCapacity), 0.0f);
}

void ToneControls::reset() noexcept
{
    std::apply (
        [] (auto&... control)
        {
            (control.reset(), ...);
            ((control.active = true), ...);
        },
        controls());
}

void ToneControls::snapTo (const Settings& settings) noexcept
{
    std::apply ([&settings] (auto&... control) { (control.snapTo (settings.*control.level), ...); }, controls());
}

template <typename... Controls>
[[gnu::always_inline]] inline void ToneControls::processFrames (float* const* channels, int numChannels, int numSamples,
                                                                const Settings& settings, Controls&... control) noexcept
{
    // Each control's ramps in its own part of rampTables, the controls in order (braces run the
    // initialisers in order).
    auto* tables = rampTables.data();
    const auto tablesFor = [&tables, this] (const auto& oneControl)
    {
        auto* own = tables;
        tables += tablesPerGain * oneControl.numRamps * rampCapacity;
        return own;
    };

    std::tuple<typename Controls::Running...> running { startSubBlock (
        control, settings.*control.level, numSamples, numChannels, tablesFor (control), rampCapacity)... };

    // The controls in series, as one pipeline of stages; a control at rest passes its input on. A
    // sub-block longer than the ramps' tables runs in pieces, which gives the same output.
    if ((std::get<typename Controls::Running> (running).on || ...))
        for (int start = 0; start < numSamples; start += rampCapacity)
        {
            const auto length = std::min (rampCapacity, numSamples - start);
            (std::get<typename Controls::Running> (running).fill (start, length), ...);

            StagePipeline::run (
                length,
                [channels, numChannels, start] (int frame) { return loadFrame (channels, numChannels, start + frame); },
                [channels, numChannels, start] (FloatLanes out, int frame)
                { storeFrame (out, channels, numChannels, start + frame); },
                std::tuple_cat (std::get<typename Controls::Running> (running).stages()...));
        }

    // An idle control that keeps its level glides from where it came to rest.
    const auto advance = [&settings] (auto& oneControl, const auto& ran)
    {
        if (ran.on || ! oneControl.keepsLevelWhileIdle)
            oneControl.previousDb = settings.*oneControl.level;
    };
    (advance (control, std::get<typename Controls::Running> (running)), ...);
}

// Flattened, so that every stage is inlined into the loop and the states stay in registers.
[[gnu::flatten]] void ToneControls::process (const juce::dsp::AudioBlock<float>& block,
                                             const Settings& settings) noexcept
{
    // Before preparation there is nowhere to put the glides.
    if (rampTables.empty())
        return;

    const BlockChannels channels (block);
    std::apply ([&] (auto&... control)
                { processFrames (channels.pointers, channels.numChannels, channels.numSamples, settings, control...); },
                controls());
}
