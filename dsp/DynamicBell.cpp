/*
 * Prepares each channel's bell and side-chain band-pass with the same settings, and clears either
 * the filters alone or also the shared dynamics' running state.
 */
#include "DynamicBell.h"

void DynamicBell::prepare (const juce::dsp::ProcessSpec& spec, const Settings& settings)
{
    for (int ch = 0; ch < 2; ++ch)
    {
        bands[ch].prepare (spec, { settings.bellHz, settings.bellQ, SvfEqBand::Type::Bell });
        sidechainFilters[ch].prepare (spec, { settings.sidechainHz, settings.sidechainQ });
    }

    dynamics.prepare (spec, { settings.attackSeconds, settings.releaseSeconds, settings.rmsSeconds });
}

void DynamicBell::clearFilters() noexcept
{
    for (auto& band : bands)
        band.reset();

    for (auto& filter : sidechainFilters)
        filter.reset();
}

void DynamicBell::reset() noexcept
{
    clearFilters();
    // Only this path clears the side chain's level and threshold.
    dynamics.reset();
}
