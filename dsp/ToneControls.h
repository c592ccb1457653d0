#pragma once

#include "BrilloShelf.h"
#include "DynamicBell.h"
#include "SvfEqBand.h"

#include <juce_dsp/juce_dsp.h>

#include <tuple>
#include <vector>

/** CUERPO, MADERA, FOCO and BRILLO in series: four tone controls, each a band with the companion
    cuts that keep its boost from piling up next to it, MADERA's bell held back by a dynamic band
    while it boosts. Gains glide sample by sample from one sub-block's settings to the next. The
    bands' numbers are in ToneDesign. */
class ToneControls
{
public:
    struct Settings
    {
        float cuerpoDb = 0.0f, maderaDb = 0.0f, focoDb = 0.0f, brilloDb = 0.0f;
    };

    /** Allocates; call while audio is stopped. */
    void prepare (const juce::dsp::ProcessSpec& spec);

    /** Clears every filter's state; the settings the next sub-block glides from stay. */
    void reset() noexcept;

    /** Makes the next sub-block start from these settings without a glide. */
    void snapTo (const Settings& settings) noexcept;

    /** The first one or two channels in place, gliding from the previous settings to these;
        nothing before prepare. */
    void process (const juce::dsp::AudioBlock<float>& block, const Settings& settings) noexcept;

private:
    /** What each control keeps from one sub-block to the next: whether its filters ran, and the
        level its gains glide from. */
    struct Control
    {
        bool active = true;
        float previousDb = 0.0f;

        /** Whether the level stands still while the control is idle, rather than follow the
            settings, so that the next glide starts from where it came to rest. */
        static constexpr bool keepsLevelWhileIdle = false;

        /** How many gains glide in its filters, each with its tables in rampTables. */
        static constexpr int numRamps = 1;

        void snapTo (float levelDb) noexcept { previousDb = levelDb; }
    };

    // Each control: its level in the settings, its filters, and a Running copy of them for one
    // sub-block (in ToneControls.cpp) whose stages join the pipeline and which writes itself back.
    // clear() is what a control coming to rest clears.
    struct Cuerpo : Control
    {
        static constexpr auto level = &Settings::cuerpoDb;
        static constexpr bool keepsLevelWhileIdle = true;
        SvfEqBand bell[2];

        void prepare (const juce::dsp::ProcessSpec& spec);
        void reset() noexcept;
        void clear() noexcept { reset(); }
        class Running;
    };

    struct Madera : Control
    {
        static constexpr auto level = &Settings::maderaDb;
        static constexpr int numRamps = 2;
        DynamicBell bell;
        SvfEqBand lowTrim[2], highTrim[2];

        void prepare (const juce::dsp::ProcessSpec& spec);
        void reset() noexcept;
        void clear() noexcept;
        class Running;
    };

    struct Foco : Control
    {
        static constexpr auto level = &Settings::focoDb;
        static constexpr int numRamps = 2;
        SvfEqBand bell[2], trim[2];

        void prepare (const juce::dsp::ProcessSpec& spec);
        void reset() noexcept;
        void clear() noexcept { reset(); }
        class Running;
    };

    struct Brillo : Control
    {
        static constexpr auto level = &Settings::brilloDb;
        BrilloShelf shelf;
        SvfEqBand trim[2];

        void prepare (const juce::dsp::ProcessSpec& spec);
        void reset() noexcept;
        void clear() noexcept { reset(); }
        void snapTo (float levelDb) noexcept;
        class Running;
    };

    /** The controls in the order the signal passes them: the list to extend with a new control. */
    auto controls() noexcept { return std::tie (cuerpo, madera, foco, brillo); }

    template <typename... Controls>
    void processFrames (float* const* channels, int numChannels, int numSamples, const Settings& settings,
                        Controls&... controls) noexcept;

    Cuerpo cuerpo;
    Madera madera;
    Foco foco;
    Brillo brillo;

    /** The glides' values for a piece of a sub-block of up to rampCapacity frames. */
    std::vector<float> rampTables;
    int rampCapacity = 1;
};
