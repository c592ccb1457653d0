#include "ToneControls.h"

#include "BlockChannels.h"
#include "EqBandStage.h"
#include "FloatLanes.h"
#include "LinearRamp.h"
#include "StagePipeline.h"
#include "ToneDesign.h"

namespace
{
constexpr float idleThresholdDb = 0.001f;

/** Whether a tone control's filters run in this sub-block: not while both its previous and its
    new value are at 0 dB. The sub-block that comes to rest clears the filters' states, once, so
    that the control starts from silence when it is raised again. */
template <typename ClearFilters>
bool toneControlRuns (bool& active, float previousDb, float newDb, ClearFilters&& clearFilters) noexcept
{
    const auto idle = std::abs (previousDb) < idleThresholdDb && std::abs (newDb) < idleThresholdDb;

    if (! idle)
    {
        active = true;
        return true;
    }

    if (active)
    {
        clearFilters();
        active = false;
    }

    return false;
}

/** A per-sample ramp from the value reached at the end of the previous sub-block to the new
    one: sample i is one step further than i steps, so the last sample of the sub-block lands
    exactly on the new value. */
class DecibelRamp
{
public:
    DecibelRamp (float previousDb, float nextDb, int numSamples) noexcept : ramp (previousDb, nextDb, numSamples) {}

    float at (int i) const noexcept { return ramp.at (i + 1); }

private:
    LinearRamp ramp;
};

float maderaTrimDb (float db) noexcept { return ToneDesign::maderaTrimSlope.trimFor (db); }
float focoTrimDb (float db) noexcept { return ToneDesign::focoTrimSlope.trimFor (db); }
float brilloTrimDb (float db) noexcept { return ToneDesign::brilloTrimSlope.trimFor (db); }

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

void ToneControls::prepare (const juce::dsp::ProcessSpec& spec)
{
    preparePair (cuerpoBands, spec, ToneDesign::cuerpoBell);

    const auto& bell = ToneDesign::maderaBell;
    const auto& sidechain = ToneDesign::maderaSidechain;
    madera.prepare (spec,
                    { bell.frequencyHz, bell.q, sidechain.frequencyHz, sidechain.q, ToneDesign::maderaAttackSeconds,
                      ToneDesign::maderaReleaseSeconds, ToneDesign::maderaRmsSeconds });
    preparePair (maderaLowTrimBands, spec, ToneDesign::maderaLowTrim);
    preparePair (maderaHighTrimBands, spec, ToneDesign::maderaHighTrim);

    preparePair (focoBands, spec, ToneDesign::focoBell);
    preparePair (focoTrimBands, spec, ToneDesign::focoTrim);
    brilloShelf.prepare (spec, { ToneDesign::brilloShelf.frequencyHz, ToneDesign::brilloShelf.q });
    brilloShelf.snapTo (previous.brilloDb);
    preparePair (brilloTrimBands, spec, ToneDesign::brilloTrim);
}

void ToneControls::reset() noexcept
{
    for (auto* bands :
         { &cuerpoBands, &maderaLowTrimBands, &maderaHighTrimBands, &focoBands, &focoTrimBands, &brilloTrimBands })
        resetPair (*bands);

    madera.reset();
    brilloShelf.reset();

    cuerpoActive = focoActive = brilloActive = maderaActive = true;
}

void ToneControls::snapTo (const Settings& settings) noexcept
{
    previous = settings;
    prevFocoTrimDb = focoTrimDb (settings.focoDb);
    prevBrilloTrimDb = brilloTrimDb (settings.brilloDb);
    brilloShelf.snapTo (settings.brilloDb);
}

[[gnu::always_inline]] inline void ToneControls::processFrames (float* const* channels, int numChannels, int numSamples,
                                                                const Settings& settings) noexcept
{
    const auto cuerpoDbNow = settings.cuerpoDb;
    const auto maderaDbNow = settings.maderaDb;
    const auto focoDbNow = settings.focoDb;
    const auto brilloDbNow = settings.brilloDb;
    const auto focoTrimNow = focoTrimDb (focoDbNow);
    const auto brilloTrimNow = brilloTrimDb (brilloDbNow);

    const auto clearMadera = [this]
    {
        madera.clearFilters();
        resetPair (maderaLowTrimBands);
        resetPair (maderaHighTrimBands);
    };
    const auto clearFoco = [this]
    {
        resetPair (focoBands);
        resetPair (focoTrimBands);
    };
    const auto clearBrillo = [this]
    {
        brilloShelf.reset();
        resetPair (brilloTrimBands);
    };

    const auto cuerpoOn =
        toneControlRuns (cuerpoActive, previous.cuerpoDb, cuerpoDbNow, [this] { resetPair (cuerpoBands); });
    const auto maderaOn = toneControlRuns (maderaActive, previous.maderaDb, maderaDbNow, clearMadera);
    const auto focoOn = toneControlRuns (focoActive, previous.focoDb, focoDbNow, clearFoco);
    const auto brilloOn = toneControlRuns (brilloActive, previous.brilloDb, brilloDbNow, clearBrillo);

    BrilloShelf::Pair shelf (brilloShelf);
    shelf.glideTo (brilloShelf.design (brilloDbNow), numSamples);

    if (cuerpoOn || maderaOn || focoOn || brilloOn)
    {
        const DecibelRamp cuerpoGain (previous.cuerpoDb, cuerpoDbNow, numSamples);
        const DecibelRamp boost (previous.maderaDb, maderaDbNow, numSamples);
        const DecibelRamp focoGain (previous.focoDb, focoDbNow, numSamples);
        const DecibelRamp focoTrim (prevFocoTrimDb, focoTrimNow, numSamples);
        const DecibelRamp brilloTrim (prevBrilloTrimDb, brilloTrimNow, numSamples);

        // Local copies of the filters, both channels in the lanes of one register, whose states
        // the loop keeps in registers.
        SvfEqBand::Pair cuerpo (cuerpoBands);
        DynamicBell::Running bell (madera);
        SvfEqBand::Pair lowTrim (maderaLowTrimBands), highTrim (maderaHighTrimBands);
        SvfEqBand::Pair focoBand (focoBands), focoTrimBand (focoTrimBands), brilloTrimBand (brilloTrimBands);
        const BoostDepth<DecibelRamp> maderaDepth { maderaOn, boost };

        // MADERA's trims, both of a frame at the same gain, worked out once.
        struct Trimmed
        {
            FloatLanes audio;
            float trimDb;
        };
        const auto maderaLowTrim = [&] (FloatLanes x, int frame)
        {
            const auto trimDb = maderaTrimDb (boost.at (frame));
            return Trimmed { maderaOn ? lowTrim.process (x, trimDb) : x, trimDb };
        };
        const auto maderaHighTrim = [&] (Trimmed in, int)
        { return maderaOn ? highTrim.process (in.audio, in.trimDb) : in.audio; };
        const auto brillo = [&] (FloatLanes x, int) { return brilloOn ? shelf.process (x) : x; };

        // The four controls in series, as one pipeline of stages; a control at rest passes its
        // input on.
        StagePipeline::run (
            numSamples, [channels, numChannels] (int frame) { return loadFrame (channels, numChannels, frame); },
            [channels, numChannels] (FloatLanes out, int frame) { storeFrame (out, channels, numChannels, frame); },
            std::tuple_cat (std::tuple { EqBandStage<const DecibelRamp&> { cuerpo, cuerpoOn, cuerpoGain } },
                            bell.stages (maderaDepth, numChannels),
                            std::tuple { maderaLowTrim, maderaHighTrim,
                                         EqBandStage<const DecibelRamp&> { focoBand, focoOn, focoGain },
                                         EqBandStage<const DecibelRamp&> { focoTrimBand, focoOn, focoTrim }, brillo,
                                         EqBandStage<const DecibelRamp&> { brilloTrimBand, brilloOn, brilloTrim } }));

        if (cuerpoOn)
            cuerpo.store (cuerpoBands, numChannels);

        if (maderaOn)
        {
            bell.store (madera, numChannels);
            lowTrim.store (maderaLowTrimBands, numChannels);
            highTrim.store (maderaHighTrimBands, numChannels);
        }

        if (focoOn || brilloOn)
        {
            focoBand.store (focoBands, numChannels);
            focoTrimBand.store (focoTrimBands, numChannels);
            brilloTrimBand.store (brilloTrimBands, numChannels);
        }
    }

    // An idle CUERPO keeps the value it came to rest at as its starting point.
    if (cuerpoOn)
        previous.cuerpoDb = cuerpoDbNow;

    // The shelf's design for this value is where the next sub-block starts, whether or not it ran.
    shelf.store (brilloShelf, numChannels);
    previous.maderaDb = maderaDbNow;
    previous.focoDb = focoDbNow;
    prevFocoTrimDb = focoTrimNow;
    prevBrilloTrimDb = brilloTrimNow;
    previous.brilloDb = brilloDbNow;
}

// Flattened, so that every stage is inlined into the loop and the states stay in registers.
[[gnu::flatten]] void ToneControls::process (const juce::dsp::AudioBlock<float>& block,
                                             const Settings& settings) noexcept
{
    const BlockChannels channels (block);
    processFrames (channels.pointers, channels.numChannels, channels.numSamples, settings);
}
