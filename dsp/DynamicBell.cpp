#include "DynamicBell.h"

void DynamicBell::prepare (double sampleRate, const Settings& settings)
{
    for (int ch = 0; ch < 2; ++ch)
    {
        bands[ch].setup (sampleRate, settings.bellHz, settings.bellQ, SvfEqBand::Type::Bell);
        sidechainFilters[ch].prepare (sampleRate, settings.sidechainHz, settings.sidechainQ);
    }

    dynamics.prepare (sampleRate, settings.attackSeconds, settings.releaseSeconds, settings.rmsSeconds);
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
    dynamics.reset();
}
