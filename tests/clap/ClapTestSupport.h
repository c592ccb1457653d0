#pragma once

#include "ClapParameters.h"
#include "ExpectedParameters.h"
#include "HostedPlugin.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace ambrel_clap_host
{
/** The built .clap, opened once for the whole test program as a host keeps a module open. */
const ClapModule* builtClap();

/** A test signal: tones, a swell and noise bursts, different on every channel, repeatable. */
Signal testSignal (uint32_t numChannels, uint32_t numFrames, double sampleRate);

/** A fresh instance of the built plug-in in a host of its own. Every test ends by checking that
    the plug-in kept the thread rules in its calls to the host and did not find the host
    misbehaving, unless the test expects that. */
class ClapPluginTest : public ::testing::Test
{
protected:
    void SetUp() override;
    void TearDown() override;

    /** A bad call is about to be made on purpose: the plug-in may say so in the host's log. */
    void expectComplaints() { complaintsExpected = true; }

    TestHost host;
    std::unique_ptr<HostedPlugin> plugin;

private:
    bool complaintsExpected = false;
};
} // namespace ambrel_clap_host
