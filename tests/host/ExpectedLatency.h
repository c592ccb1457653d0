#pragma once

namespace host_test
{
/** The latency the plug-in must report, from first principles: what JUCE's two half-band
    polyphase IIR oversamplers at maximum quality, without integer-latency compensation, add
    (two 2x stages before the saturator, one 2x stage inside the compressor), summed and
    rounded to whole samples. */
int expectedLatencySamples();
} // namespace host_test
