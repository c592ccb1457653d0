#include "ToneControls.h"

#include "FloatLanes.h"
#include "SkewedStages.h"
#include "WideLoops.h"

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
    one; the last sample of the sub-block lands exactly on the new value. */
class DecibelRamp
{
public:
    DecibelRamp (float previousDb, float nextDb, int numSamples) noexcept :
        previous (previousDb), next (nextDb), step ((nextDb - previousDb) / static_cast<float> (numSamples)),
        last (numSamples - 1)
    {
    }

    float at (int i) const noexcept { return i == last ? next : previous + static_cast<float> (i + 1) * step; }

private:
    float previous, next, step;
    int last;
};

// The companion cuts that keep a boost from piling up next to its band.
float maderaTrimDb (float db) noexcept { return db > 0.0f ? db / 12.0f * -3.5f : 0.0f; }
float focoTrimDb (float db) noexcept { return db > 0.0f ? db / 12.0f * -3.0f : 0.0f; }
float brilloTrimDb (float db) noexcept { return db > 0.0f ? db / 15.0f * -3.0f : 0.0f; }

void setupPair (SvfEqBand (&bands)[2], double sampleRate, float frequencyHz, float q)
{
    for (auto& band : bands)
        band.setup (sampleRate, frequencyHz, q, SvfEqBand::Type::Bell);
}

void resetPair (SvfEqBand (&bands)[2]) noexcept
{
    for (auto& band : bands)
        band.reset();
}
} // namespace

void ToneControls::prepare (const juce::dsp::ProcessSpec& spec)
{
    const auto sampleRate = spec.sampleRate;
    setupPair (cuerpoBands, sampleRate, 120.0f, 0.92f);
    setupPair (maderaBands, sampleRate, 400.0f, 0.92f);
    setupPair (maderaLowTrimBands, sampleRate, 150.0f, 0.92f);
    setupPair (maderaHighTrimBands, sampleRate, 990.0f, 0.92f);

    for (auto& filter : maderaSidechain)
        filter.prepare (sampleRate, 400.0f, 1.5f);

    maderaDynamics.prepare (sampleRate, 0.03, 0.3, 0.0113);

    setupPair (focoBands, sampleRate, 4000.0f, 1.41f);
    setupPair (focoTrimBands, sampleRate, 8800.0f, 0.44f);
    brilloShelf.prepare (sampleRate, previous.brilloDb);
    setupPair (brilloTrimBands, sampleRate, 6600.0f, 0.92f);
}

void ToneControls::reset() noexcept
{
    for (auto* bands : { &cuerpoBands, &maderaBands, &maderaLowTrimBands, &maderaHighTrimBands, &focoBands,
                         &focoTrimBands, &brilloTrimBands })
        resetPair (*bands);

    for (auto& filter : maderaSidechain)
        filter.reset();

    maderaDynamics.reset();
    brilloShelf.clearState();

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
        resetPair (maderaBands);
        resetPair (maderaLowTrimBands);
        resetPair (maderaHighTrimBands);
        for (auto& filter : maderaSidechain)
            filter.reset();
    };
    const auto clearFoco = [this]
    {
        resetPair (focoBands);
        resetPair (focoTrimBands);
    };
    const auto clearBrillo = [this]
    {
        brilloShelf.clearState();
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

        // Local copies of the filters, both channels in the lanes of one register (see runFilterStage).
        SvfEqBand::Pair cuerpo (cuerpoBands);
        SvfEqBand::Pair bell (maderaBands), lowTrim (maderaLowTrimBands), highTrim (maderaHighTrimBands);
        TptBandPass::Pair sidechain (maderaSidechain);
        auto dynamics = maderaDynamics;
        SvfEqBand::Pair focoBand (focoBands), focoTrimBand (focoTrimBands), brilloTrimBand (brilloTrimBands);

        // The four controls in series as one chain of stages, skewed in time (see runSkewedStages);
        // a control at rest passes its input on. What each stage handed to the next one step ago:
        FloatLanes afterCuerpo {}, afterBell {}, afterLowTrim {}, afterMadera {}, afterFoco {}, afterFocoTrim {},
            afterShelf {};
        // MADERA's side chain and its bell's gain take six stages; the bell's audio waits beside them.
        FloatLanes waiting[6] {};
        float sidechainInput = 0.0f, detector = 0.0f, envelope = 0.0f, cutTarget = 0.0f, bellDb = 0.0f, trimDb = 0.0f;

        runSkewedStages<14> (
            numSamples, [&](int t, auto has) __attribute__ ((always_inline)) {
                if (has (13))
                    storeFrame (brilloOn ? brilloTrimBand.process (afterShelf, brilloTrim.at (t - 13)) : afterShelf,
                                channels, numChannels, t - 13);

                if (has (12))
                    afterShelf = brilloOn ? shelf.process (afterFocoTrim) : afterFocoTrim;

                if (has (11))
                    afterFocoTrim = focoOn ? focoTrimBand.process (afterFoco, focoTrim.at (t - 11)) : afterFoco;

                if (has (10))
                    afterFoco = focoOn ? focoBand.process (afterMadera, focoGain.at (t - 10)) : afterMadera;

                if (has (9))
                    afterMadera = maderaOn ? highTrim.process (afterLowTrim, trimDb) : afterLowTrim;

                if (has (8))
                {
                    // Both trims of a frame take the same value, worked out once.
                    trimDb = maderaTrimDb (boost.at (t - 8));
                    afterLowTrim = maderaOn ? lowTrim.process (afterBell, trimDb) : afterBell;
                }

                if (has (7))
                    afterBell = maderaOn ? bell.processAtGain (waiting[5]) : waiting[5];

                if (has (6))
                {
                    if (maderaOn)
                        bell.takeGain (bellDb);
                    waiting[5] = waiting[4];
                }

                // The dynamic band pulls a boost back towards 0 dB, never below it, and runs only
                // while there is a boost. Its offset glides, so while the boost itself is being
                // turned down the glide can lag behind; held at -d, the bell lands on exactly 0 dB
                // when the boost ends instead of jumping there.
                if (has (5))
                {
                    if (maderaOn)
                    {
                        const auto d = boost.at (t - 5);
                        const auto dynamicDb = d > 0.0f ? juce::jmax (-d, dynamics.glideTowards (cutTarget)) : 0.0f;
                        bellDb = d + dynamicDb;
                    }
                    waiting[4] = waiting[3];
                }

                if (has (4))
                {
                    if (maderaOn)
                    {
                        const auto d = boost.at (t - 4);
                        if (d > 0.0f)
                            cutTarget = dynamics.cutFor (envelope, d);
                    }
                    waiting[3] = waiting[2];
                }

                if (has (3))
                {
                    if (maderaOn && boost.at (t - 3) > 0.0f)
                        envelope = dynamics.follow (detector);
                    waiting[2] = waiting[1];
                }

                if (has (2))
                {
                    if (maderaOn && boost.at (t - 2) > 0.0f)
                        detector = dynamics.detect (sidechainInput);
                    waiting[1] = waiting[0];
                }

                if (has (1))
                {
                    if (maderaOn)
                    {
                        // The side chain takes one value per frame from both channels.
                        const auto detected = sidechain.process (afterCuerpo);
                        sidechainInput = detected[0];
                        if (numChannels > 1)
                            sidechainInput = (sidechainInput + detected[1]) * 0.5f;
                    }
                    waiting[0] = afterCuerpo;
                }

                if (has (0))
                {
                    const auto x = loadFrame (channels, numChannels, t);
                    afterCuerpo = cuerpoOn ? cuerpo.process (x, cuerpoGain.at (t)) : x;
                }
            });

        if (cuerpoOn)
            cuerpo.store (cuerpoBands, numChannels);

        if (maderaOn)
        {
            bell.store (maderaBands, numChannels);
            lowTrim.store (maderaLowTrimBands, numChannels);
            highTrim.store (maderaHighTrimBands, numChannels);
            sidechain.store (maderaSidechain, numChannels);
            maderaDynamics = dynamics;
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

void ToneControls::processBaseline (float* const* channels, int numChannels, int numSamples,
                                    const Settings& settings) noexcept
{
    processFrames (channels, numChannels, numSamples, settings);
}

AMBREL_WIDE_LOOP void ToneControls::processWide (float* const* channels, int numChannels, int numSamples,
                                                 const Settings& settings) noexcept
{
    processFrames (channels, numChannels, numSamples, settings);
}

AMBREL_AVX512_LOOP void ToneControls::processAvx512 (float* const* channels, int numChannels, int numSamples,
                                                     const Settings& settings) noexcept
{
    processFrames (channels, numChannels, numSamples, settings);
}

namespace
{
const auto chosenProcess =
    WideLoops::choose (&ToneControls::processBaseline, &ToneControls::processWide, &ToneControls::processAvx512);
} // namespace

void ToneControls::process (float* const* channels, int numChannels, int numSamples, const Settings& settings) noexcept
{
    (this->*chosenProcess) (channels, numChannels, numSamples, settings);
}
