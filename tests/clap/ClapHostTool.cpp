// Our CLAP host as a command, built for Windows too so that the Windows .clap can be run under
// Wine. It prints what a host sees of the plug-in (and its latency once active), then does what
// the options ask, in this order:
//   clap_host_tool PLUGIN.clap [--load-state FILE] [--set ID=VALUE]... [--save-state FILE]
//                  [--print-values] [--render IN.wav OUT.wav]
// The state is clap.state's bytes; the settings reach the plug-in by params.flush before
// activation, VALUE in real units (dB, amount, choice index) or a choice's text; --print-values
// prints ID=value per parameter in real units; --render puts a 32-bit float WAV file through the
// plug-in in blocks on an audio thread and takes the plug-in's latency off the front.

#include "ClapParameters.h"
#include "ExpectedParameters.h"
#include "FloatWav.h"
#include "HostedPlugin.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iterator>

using namespace ambrel_clap_host;

namespace
{
constexpr uint32_t blockSize = 512;

struct Options
{
    std::string plugin, loadState, saveState, renderIn, renderOut;
    std::vector<ParamChange> settings;
    bool printValues = false;
};

/** A "--set" argument's ID=VALUE as a parameter change, or false when it names no parameter or
    value. */
bool parseSetting (const std::string& assignment, ParamChange& change)
{
    const auto equals = assignment.find ('=');
    if (equals == std::string::npos)
        return false;
    const auto id = assignment.substr (0, equals), text = assignment.substr (equals + 1);
    const auto index = indexOfParameter (id);
    if (index < 0)
        return false;

    const auto& choices = expectedParameters()[static_cast<size_t> (index)].choices;
    float realValue = 0.0f;
    if (const auto choice = std::find (choices.begin(), choices.end(), text); choice != choices.end())
        realValue = static_cast<float> (choice - choices.begin());
    else
    {
        char* end = nullptr;
        realValue = std::strtof (text.c_str(), &end);
        if (text.empty() || *end != '\0')
            return false;
    }
    change = { 0, clapIdOf (id), clapValueOf (id, realValue) };
    return true;
}

/** The command line as options; an empty plug-in path when it is not one. */
Options parseOptions (int argc, char** argv, std::string& error)
{
    Options options;
    if (argc < 2)
        return options;
    options.plugin = argv[1];

    for (int i = 2; i < argc && error.empty(); ++i)
    {
        const std::string option = argv[i];
        const auto remaining = argc - 1 - i;
        if (option == "--load-state" && remaining >= 1)
            options.loadState = argv[++i];
        else if (option == "--save-state" && remaining >= 1)
            options.saveState = argv[++i];
        else if (option == "--set" && remaining >= 1)
        {
            ParamChange change {};
            if (! parseSetting (argv[++i], change))
                error = std::string ("not a setting: ") + argv[i];
            options.settings.push_back (change);
        }
        else if (option == "--print-values")
            options.printValues = true;
        else if (option == "--render" && remaining >= 2)
        {
            options.renderIn = argv[++i];
            options.renderOut = argv[++i];
        }
        else
            error = "not an option: " + option;
    }
    return options;
}

std::vector<uint8_t> readBytes (const std::string& path)
{
    std::ifstream file (path, std::ios::binary);
    return { std::istreambuf_iterator<char> (file), std::istreambuf_iterator<char>() };
}

bool writeBytes (const std::string& path, const std::vector<uint8_t>& bytes)
{
    std::ofstream file (path, std::ios::binary);
    file.write (reinterpret_cast<const char*> (bytes.data()), static_cast<std::streamsize> (bytes.size()));
    return file.good();
}

/** The input file through the activated plug-in, or an empty error string on success. */
std::string render (HostedPlugin& plugin, const std::string& inPath, const std::string& outPath)
{
    Signal signal;
    uint32_t sampleRate = 0;
    if (! readFloatWav (inPath, signal, sampleRate) || signal.empty())
        return "not a 32-bit float WAV file: " + inPath;
    if (! plugin.activate (sampleRate, 1, blockSize))
        return "clap_plugin.activate returned false";

    const auto* latencyExtension = plugin.extension<clap_plugin_latency> (CLAP_EXT_LATENCY);
    if (latencyExtension == nullptr)
        return "the plug-in offers no clap.latency";
    const auto latency = latencyExtension->get (&plugin.plugin());
    std::printf ("latency %u frames at %u Hz\n", latency, sampleRate);
    // The latency's worth of silence after the input brings out the input's last frames.
    for (auto& channel : signal)
        channel.resize (channel.size() + latency, 0.0f);

    std::string error;
    auto output = plugin.process (signal, blockSize, {}, error);
    for (auto& channel : output)
        channel.erase (channel.begin(), channel.begin() + latency);
    if (error.empty() && ! writeFloatWav (outPath, output, sampleRate))
        error = "could not write " + outPath;
    return error;
}

/** Every step the options ask for; the first failure's reason, or an empty string. */
std::string run (const ClapModule& module, HostedPlugin& plugin, const Options& options)
{
    const auto* descriptor = module.factory().get_plugin_descriptor (&module.factory(), 0);
    const auto* params = plugin.extension<clap_plugin_params> (CLAP_EXT_PARAMS);
    if (params == nullptr)
        return "the plug-in offers no clap.params";
    std::printf ("%s \"%s\" by %s, %u parameters\n", descriptor->id, descriptor->name, descriptor->vendor,
                 params->count (&plugin.plugin()));

    if (! options.loadState.empty() && ! plugin.loadState (readBytes (options.loadState)))
        return "clap.state refused " + options.loadState;
    plugin.flush (options.settings);

    std::vector<uint8_t> state;
    if (! options.saveState.empty() && ! (plugin.saveState (state) && writeBytes (options.saveState, state)))
        return "could not save the state into " + options.saveState;

    if (options.printValues)
        for (const auto& parameter : expectedParameters())
        {
            const auto value = static_cast<float> (plugin.value (clapIdOf (parameter.id)));
            std::printf ("%s=%g\n", parameter.id, static_cast<double> (parameter.realValue (value)));
        }

    return options.renderIn.empty() ? std::string() : render (plugin, options.renderIn, options.renderOut);
}

/** Any thread-rule breach, and any complaint the plug-in logged about itself or about us. */
std::string hostComplaints (TestHost& host)
{
    std::string complaints;
    for (const auto& breach : host.threadRuleBreaches())
        complaints += "thread rule: " + breach + "\n";
    for (const auto& line : host.takeLog())
        if (line.find ("misbehaving") != std::string::npos)
            complaints += line + "\n";
    return complaints;
}
} // namespace

int main (int argc, char** argv)
{
    std::string error;
    const auto options = parseOptions (argc, argv, error);
    if (options.plugin.empty() || ! error.empty())
    {
        std::fprintf (stderr,
                      "%s\nusage: clap_host_tool PLUGIN.clap [--load-state FILE] [--set ID=VALUE]... "
                      "[--save-state FILE] [--print-values] [--render IN.wav OUT.wav]\n",
                      error.c_str());
        return 2;
    }

    const auto module = ClapModule::open (options.plugin, error);
    TestHost host;
    if (module != nullptr)
    {
        HostedPlugin plugin (*module, host, error);
        if (error.empty())
            error = run (*module, plugin, options);
    }

    error += hostComplaints (host);
    if (error.empty())
        return 0;
    std::fprintf (stderr, "clap_host_tool: %s\n", error.c_str());
    return 1;
}
