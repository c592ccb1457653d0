/*
 * Measures our plug-in and, when its bundles are installed, a chain of peer LV2 plug-ins as
 * real-time factors: seconds of audio over seconds of process CPU time to push a plucked-string
 * programme through in 512-frame blocks. main parses the options and prints either the help or an
 * error. run opens ours with every stage set, then the peer chain, then builds one input and
 * alternates the two chains round by round. It prints each round, then the median and range of
 * each factor and of their per-round ratio.
 */
#include "PeerChain.h"
#include "PluckedStrings.h"
#include "PluginUnderTest.h"

#include "ExpectedParameters.h"

#include <algorithm>
#include <cmath>
#include <ctime>
#include <functional>
#include <iostream>
#include <optional>

// Our plug-in against the open-source chain that does the same job, both hosted as LV2 plug-ins
// the way a DAW hosts them, alternately in one process on the same guitar-like programme. A plain
// program rather than a Google Benchmark: the two must alternate, pass by pass, so that the
// machine's drift falls on both alike.

namespace
{
constexpr double sampleRate = 48000.0;
constexpr int blockSize = 512;

// These are the defaults for a run; parse rejects seconds outside 0.1 to 3600 and rounds outside 1
// to 1000.
struct Options
{
    double seconds = 60.0;
    int rounds = 5;
    hosting::PluginFormat format = hosting::PluginFormat::lv2;
};

const char* const helpText = "Usage: peer_benchmark [--seconds S] [--rounds N] [--vst3]\n"
                             "Runs S seconds (default 60) of 48 kHz stereo audio in blocks of 512 through\n"
                             "the built plug-in (LV2, or the VST3 with --vst3) and through LSP Parametric\n"
                             "Equalizer x16 -> LSP Compressor -> Calf Saturator (LV2), alternately, N rounds\n"
                             "(default 5), and prints the real-time factors (audio time / process CPU time)\n"
                             "and their ratio. Without the peer plug-ins installed it measures ours alone.\n";

// An unknown argument, or a flag given as the last argument with no value after it, makes the
// result empty. --help or -h only sets help and parsing goes on, so main shows the help even when
// other arguments are bad.
std::optional<Options> parse (int argc, char** argv, bool& help)
{
    Options options;
    for (int i = 1; i < argc; ++i)
    {
        const juce::String argument (argv[i]);
        const auto hasValue = i + 1 < argc;

        if (argument == "--help" || argument == "-h")
            help = true;
        else if (argument == "--vst3")
            options.format = hosting::PluginFormat::vst3;
        else if (argument == "--seconds" && hasValue)
            options.seconds = juce::String (argv[++i]).getDoubleValue();
        else if (argument == "--rounds" && hasValue)
            options.rounds = juce::String (argv[++i]).getIntValue();
        else
            return {};
    }

    // The negated form also rejects a NaN seconds value. Text that is not a number parses to 0,
    // which fails both bounds.
    if (! (options.seconds >= 0.1 && options.seconds <= 3600.0) || options.rounds < 1 || options.rounds > 1000)
        return {};
    return options;
}

/** CPU time of the whole process: work a plug-in hands to a thread of its own counts too. */
double processCpuSeconds()
{
    timespec now {};
    // Time the process spends waiting or descheduled does not count, unlike wall time.
    clock_gettime (CLOCK_PROCESS_CPUTIME_ID, &now);
    return static_cast<double> (now.tv_sec) + 1.0e-9 * static_cast<double> (now.tv_nsec);
}

/** The input through one chain in host blocks; gives the real-time factor. The output's level is
    kept so that a chain that went silent or blew up shows in the report. */
double realTimeFactor (const juce::AudioBuffer<float>& input,
                       const std::function<void (juce::AudioBuffer<float>&)>& processBlock, double& outputRmsDb)
{
    // The sample memory is allocated once here, before the timing starts. Each block below refers
    // to it rather than owning samples of its own.
    juce::AudioBuffer<float> work (2, blockSize);
    double sumOfSquares = 0.0;
    int sampledFrames = 0;
    const auto numFrames = input.getNumSamples();
    const auto start = processCpuSeconds();

    for (int frame = 0; frame < numFrames; frame += blockSize)
    {
        // The last block may be short. 60 s is 2 880 000 frames, exactly 5625 blocks, while 0.1 s
        // is 4800 frames: 9 full blocks and one of 192.
        const auto length = std::min (blockSize, numFrames - frame);
        juce::AudioBuffer<float> block (work.getArrayOfWritePointers(), 2, 0, length);
        for (int channel = 0; channel < 2; ++channel)
            block.copyFrom (channel, 0, input, channel, frame, length);

        processBlock (block);

        // Every 64th block is enough for the level and adds nothing measurable to either chain.
        if ((frame / blockSize) % 64 == 0)
            for (int channel = 0; channel < 2; ++channel)
            {
                const auto* samples = block.getReadPointer (channel);
                for (int i = 0; i < length; ++i)
                    sumOfSquares += static_cast<double> (samples[i]) * samples[i];
                // Frames are counted once per block, on channel 0, while the sum covers both
                // channels, hence the 2 in the mean below.
                sampledFrames += channel == 0 ? length : 0;
            }
    }

    const auto cpuSeconds = processCpuSeconds() - start;
    // Ten times log10 of the mean square is the RMS level in dB. The 1e-30 floor turns a silent
    // output into -300 dB rather than the log of zero.
    outputRmsDb = 10.0 * std::log10 (sumOfSquares / (2.0 * sampledFrames) + 1.0e-30);
    // Audio seconds over CPU seconds: 60 s processed in 0.5 s of CPU time gives 120x real time.
    return numFrames / sampleRate / cpuSeconds;
}

std::unique_ptr<hosting::PluginUnderTest> openOurs (hosting::PluginLoader& loader, hosting::PluginFormat format,
                                                    juce::String& error)
{
    // The VST3 is located from its binary alone, while LV2 also needs its URI, so the VST3 case
    // passes an empty string.
    const auto vst3 = format == hosting::PluginFormat::vst3;
    const hosting::PluginLocation location {
        format, hosting::bundleContaining (juce::File (vst3 ? AMBREL_VST3_BINARY : AMBREL_LV2_BINARY)),
        vst3 ? juce::String() : juce::String (AMBREL_LV2_URI)
    };

    auto plugin = hosting::PluginUnderTest::open (loader, location, error);
    if (plugin == nullptr)
        return {};
    if (! plugin->setChannels (2))
    {
        error = "our plug-in refuses a stereo layout";
        return {};
    }

    // Every stage in use, as processor_benchmarks' AllStagesActive: LINE 1, both filters, the
    // compressor, all four tone controls away from 0 dB.
    const std::pair<const char*, float> settings[] { { "INPUT_SOURCE", 1.0f }, { "HPF_STATE", 1.0f },
                                                     { "LPF_STATE", 1.0f },    { "COMPRESOR", 0.7f },
                                                     { "CUERPO", 3.0f },       { "MADERA", 4.0f },
                                                     { "FOCO", -2.5f },        { "BRILLO", 5.0f } };
    plugin->prepare (sampleRate, blockSize);
    for (const auto& [id, value] : settings)
    {
        // A negative index means the plug-in does not expose this id, and opening stops with an
        // error that names it.
        if (indexOfParameter (id) < 0)
        {
            error = juce::String ("no parameter ") + id;
            return {};
        }
        plugin->set (indexOfParameter (id), value);
    }
    plugin->settle();

    // Read back as the host shows them: a parameter the host does not show reads as NaN.
    for (const auto& [id, value] : settings)
        if (! (std::abs (plugin->get (indexOfParameter (id)) - value) <= 1.0e-3f))
        {
            // The negated comparison also fails on NaN, so a parameter that reads back as NaN
            // counts as not taken.
            error = juce::String ("our plug-in did not take ") + id;
            return {};
        }
    return plugin;
}

double median (std::vector<double> values)
{
    // values is taken by copy, so sorting leaves the caller's list in order. For 1, 2, 3, 4 the
    // median is 2.5, and for five values it is the third smallest.
    std::sort (values.begin(), values.end());
    const auto middle = values.size() / 2;
    return values.size() % 2 == 1 ? values[middle] : 0.5 * (values[middle - 1] + values[middle]);
}

juce::String summary (const std::vector<double>& values)
{
    // The iterators are dereferenced, so values must not be empty; rounds is at least 1, so every
    // list passed here has an entry.
    const auto [lowest, highest] = std::minmax_element (values.begin(), values.end());
    return juce::String (median (values), 2) + " (" + juce::String (*lowest, 2) + " to " + juce::String (*highest, 2)
           + ")";
}

int run (const Options& options)
{
    hosting::PluginLoader loader;
    juce::String error;

    // Without our plug-in there is nothing to measure, so the program ends with status 1.
    auto ours = openOurs (loader, options.format, error);
    if (ours == nullptr)
    {
        std::cerr << "peer_benchmark: " << error << "\n";
        return 1;
    }

    std::unique_ptr<peer_bench::PeerChain> peer;
    // When the peer bundles are absent, peer stays null and every later use checks it, so only
    // ours is measured.
    if (peer_bench::PeerChain::isInstalled())
    {
        peer = peer_bench::PeerChain::open (loader, sampleRate, blockSize, error);
        if (peer == nullptr)
        {
            std::cerr << "peer_benchmark: " << error << "\n";
            return 1;
        }
        for (const auto& line : peer->describeSettings())
            std::cout << line << "\n";
    }
    else
    {
        std::cout << "Peer chain skipped: " << peer_bench::PeerChain::installHint() << ". Measuring ours alone.\n";
    }

    // One programme serves every round and both chains; 60 s at 48 kHz is 2 880 000 frames.
    const auto input = peer_bench::pluckedStrings (sampleRate, static_cast<int> (options.seconds * sampleRate));
    const auto runOurs = [&] (juce::AudioBuffer<float>& block) { ours->processBlock (block); };
    // runPeer dereferences peer, so it is only run when peer is set.
    const auto runPeer = [&] (juce::AudioBuffer<float>& block) { peer->processBlock (block); };

    std::cout << "Real-time factors, " << options.seconds << " s of 48 kHz stereo in blocks of " << blockSize
              << ", ours as " << hosting::toString (options.format) << " (process CPU time):\n";

    std::vector<double> oursFactors, peerFactors, ratios;
    for (int round = 0; round < options.rounds; ++round)
    {
        double oursDb = 0.0, peerDb = 0.0, peerFactor = 0.0, oursFactor = 0.0;
        // Each round swaps which goes first, so that a drift within a round falls on both.
        const auto peerFirst = peer != nullptr && round % 2 == 1;
        // The second, fourth and later printed rounds run the peer first; with no peer, ours runs
        // alone in every round.
        if (peerFirst)
            peerFactor = realTimeFactor (input, runPeer, peerDb);
        oursFactor = realTimeFactor (input, runOurs, oursDb);
        if (peer != nullptr && ! peerFirst)
            peerFactor = realTimeFactor (input, runPeer, peerDb);

        oursFactors.push_back (oursFactor);
        auto line = "round " + juce::String (round + 1) + ": ours " + juce::String (oursFactor, 1) + "x (out "
                    + juce::String (oursDb, 1) + " dBFS rms)";
        if (peer != nullptr)
        {
            peerFactors.push_back (peerFactor);
            // The ratio is taken within each round, so its median is the median of paired ratios,
            // not the ratio of the two medians.
            ratios.push_back (oursFactor / peerFactor);
            line << ", peer " << juce::String (peerFactor, 1) << "x (out " << juce::String (peerDb, 1)
                 << " dBFS rms), ratio " << juce::String (oursFactor / peerFactor, 3);
        }
        std::cout << line << "\n";
    }

    std::cout << "Median (range) of " << options.rounds << " rounds:\n  ours " << summary (oursFactors)
              << "x real time\n";
    if (peer != nullptr)
        std::cout << "  peer " << summary (peerFactors) << "x real time\n  ratio ours/peer " << summary (ratios)
                  << "\n";
    return 0;
}
} // namespace

int main (int argc, char** argv)
{
    auto help = false;
    // help is checked before the options, so --help prints the usage and exits with 0 even
    // alongside bad arguments.
    const auto options = parse (argc, argv, help);
    if (help)
    {
        std::cout << helpText;
        return 0;
    }
    if (! options.has_value())
    {
        std::cerr << "peer_benchmark: bad arguments\n" << helpText;
        return 2;
    }

    // JUCE is set up only once the arguments are accepted, and it stays up through the run that
    // loads and hosts the plug-ins.
    const juce::ScopedJuceInitialiser_GUI juceInitialiser;
    return run (*options);
}
