/*
 * Builds two charts, one with a curve per line-input voicing and one with a curve per high-pass
 * and low-pass row, and writes each as a PNG into the folder named on the command line, printing
 * each written path. Every curve comes from a freshly prepared DSP object wrapped in a one-sample
 * lambda that ResponsePlot::measure drives, so the chart shows the processing code itself. Both
 * charts use the same sample rate for measuring and for drawing, which keeps each FFT bin at the
 * frequency the chart assumes.
 */
#include "../../dsp/FixedSlopeFilter.h"
#include "../../dsp/LineInputEqChain.h"
#include "../../dsp/SelectorFilters.h"
#include "ResponsePlot.h"

#include <juce_events/juce_events.h>

#include <iostream>

// Draws the frequency responses of the line-input voicings and of the high-pass and low-pass
// choices from the plug-in's own DSP classes, as PNG charts for the documentation.

namespace
{
constexpr double sampleRate = 48000.0;
// An order of 16 means a 65536-point FFT; at 48 kHz the bins are 48000 / 65536 ≈ 0.73 Hz apart.
constexpr int fftOrder = 16;

std::vector<float> voicingResponse (const LineVoicing& voicing)
{
    // A new chain per voicing, prepared for one channel and a block of one frame, so no state
    // carries over from an earlier curve.
    LineInputEqChain chain;
    chain.prepare ({ sampleRate, 1, 1 }, voicing);
    return ResponsePlot::measure (
        [&chain] (float x)
        {
            // The chain takes an array of channel pointers; wrapping the single sample as a
            // one-channel, one-frame block lets it process in place, so x holds the output
            // afterwards.
            float* channels[] { &x };
            chain.processBlock (channels, 1, 1);
            return x;
        },
        fftOrder);
}

std::vector<float> filterResponse (const SelectorFilters::Row& row)
{
    FixedSlopeFilter filter;
    filter.prepare ({ sampleRate, 1, 1 }, { row.kind, row.cutoffHz, row.order });
    return ResponsePlot::measure (
        [&filter] (float x) {
            // Only lane 0 carries the signal; the other three lanes are fed zero and their outputs
            // are dropped.
            return filter.processFrame (FloatLanes { x, 0.0f, 0.0f, 0.0f })[0];
        },
        fftOrder);
}

bool save (const juce::Image& image, const juce::File& file)
{
    // A JUCE FileOutputStream opened on an existing file writes at its end, so an older chart is
    // removed first.
    file.deleteFile();
    juce::FileOutputStream stream (file);
    return stream.openedOk() && juce::PNGImageFormat().writeImageToStream (image, stream);
}
} // namespace

int main (int argc, char** argv)
{
    if (argc != 2 || juce::String (argv[1]) == "--help")
    {
        std::cerr << "Usage: ambrel-response-plots OUTPUT_FOLDER\n"
                     "Writes line-voicings.png and selector-filters.png: magnitude responses at 48 kHz.\n";
        // "--help" alone exits with 0; a wrong argument count prints the same text and exits with
        // 2.
        return argc == 2 ? 0 : 2;
    }

    const juce::ScopedJuceInitialiser_GUI juce;
    // A relative argument is taken from the working directory; an absolute one is used as it
    // stands.
    const auto folder = juce::File::getCurrentWorkingDirectory().getChildFile (argv[1]);
    // Succeeds when the folder already exists.
    if (! folder.createDirectory())
    {
        std::cerr << "ambrel-response-plots: error: cannot create " << folder.getFullPathName() << "\n";
        return 1;
    }

    ResponsePlot voicings ("Line-input voicings (INPUT_SOURCE)", -24.0f, 12.0f);
    voicings.add ({ "LINE 1", juce::Colour (0xffe8a33d), voicingResponse (LineVoicings::line1) });
    voicings.add ({ "LINE 2", juce::Colour (0xff5fb3e6), voicingResponse (LineVoicings::line2) });

    ResponsePlot filters ("High-pass (HPF) and low-pass (LPF) choices", -36.0f, 6.0f);
    const juce::Colour highPassColours[] { juce::Colour (0xffd9534f), juce::Colour (0xffe8a33d),
                                           juce::Colour (0xfff0d264) };
    const juce::Colour lowPassColours[] { juce::Colour (0xff3e8ed0), juce::Colour (0xff5fb3e6),
                                          juce::Colour (0xff9fd6f2) };
    // i indexes both the row table and the colour array, so colours follow the table's order.
    for (int i = 0; i < 3; ++i)
    {
        const auto& row = SelectorFilters::highPass[i];
        filters.add ({ juce::String ("HPF ") + row.choiceText, highPassColours[i], filterResponse (row) });
    }
    for (int i = 0; i < 3; ++i)
    {
        const auto& row = SelectorFilters::lowPass[i];
        filters.add ({ juce::String ("LPF ") + row.choiceText, lowPassColours[i], filterResponse (row) });
    }

    // Stops at the first chart that cannot be written, leaving the later one unwritten and exiting
    // with 1.
    for (const auto& [plot, name] : { std::pair<const ResponsePlot*, const char*> { &voicings, "line-voicings.png" },
                                      { &filters, "selector-filters.png" } })
    {
        const auto file = folder.getChildFile (name);
        if (! save (plot->draw (sampleRate, 1000, 520), file))
        {
            std::cerr << "ambrel-response-plots: error: cannot write " << file.getFullPathName() << "\n";
            return 1;
        }
        std::cout << file.getFullPathName() << "\n";
    }
    return 0;
}
