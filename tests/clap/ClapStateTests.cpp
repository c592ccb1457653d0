// clap.state in the plug-in's own format: saved and restored between CLAP instances, and across
// to the VST3 and back. params.flush sets values without audio.

#include "ClapTestSupport.h"
#include "RunCommand.h"

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>

using namespace ambrel_clap_host;

namespace
{
// A setting away from every default.
const std::vector<std::pair<const char*, float>> awayFromDefaults {
    { "IN_GAIN", 7.5f },  { "OUT_GAIN", -4.2f },   { "INPUT_SOURCE", 2 }, { "HPF_STATE", 0 },
    { "LPF_STATE", 1 },   { "CUERPO", 3.3f },      { "MADERA", -9.1f },   { "FOCO", 11.9f },
    { "BRILLO", -14.5f }, { "COMPRESOR", 0.625f }, { "COMP_ROUTING", 0 }, { "BYPASS", 1 },
};

// Sends every setting in one params.flush, all at frame 0, with no activation needed.
void setAwayFromDefaults (HostedPlugin& plugin)
{
    std::vector<ParamChange> changes;
    for (const auto& [id, real] : awayFromDefaults)
        changes.push_back ({ 0, clapIdOf (id), clapValueOf (id, real) });
    plugin.flush (changes);
}

// Reads each value back through params.get_value and compares in the CLAP value space to within
// 1e-6; a value the plug-in won't give comes back NaN and fails.
void expectAwayFromDefaults (const HostedPlugin& plugin)
{
    for (const auto& [id, real] : awayFromDefaults)
        EXPECT_NEAR (plugin.value (clapIdOf (id)), clapValueOf (id, real), 1e-6) << id;
}

// The whole file as bytes; a file that cannot be opened gives an empty vector.
std::vector<uint8_t> readFile (const std::string& path)
{
    std::ifstream file (path, std::ios::binary);
    return { std::istreambuf_iterator<char> (file), std::istreambuf_iterator<char>() };
}

struct TemporaryFolder
{
    std::filesystem::path path;
    TemporaryFolder()
    {
        // mkdtemp replaces the six X's in place, so the template must be a writable array.
        char folderTemplate[] = "/tmp/ambrel-clap-state-XXXXXX";
        path = mkdtemp (folderTemplate);
    }
    // Removes the folder and everything the tool wrote into it when the test ends, pass or fail.
    ~TemporaryFolder() { std::filesystem::remove_all (path); }
};
} // namespace

using ClapState = ClapPluginTest;

TEST_F (ClapState, FlushSetsValuesWithoutAudio)
{
    setAwayFromDefaults (*plugin);
    expectAwayFromDefaults (*plugin);
}

TEST_F (ClapState, SavedInThePluginsOwnFormatAndRestored)
{
    setAwayFromDefaults (*plugin);
    std::vector<uint8_t> bytes;
    ASSERT_TRUE (plugin->saveState (bytes));

    // The plug-in's own envelope: "VC2!", the text's length, then the XML.
    ASSERT_GT (bytes.size(), 8u);
    EXPECT_EQ (std::string (bytes.begin(), bytes.begin() + 4), "VC2!");
    // Skips the magic and the four length bytes; only the XML declaration is checked, not the
    // length's value.
    const std::string text (bytes.begin() + 8, bytes.end());
    EXPECT_NE (text.find ("<?xml"), std::string::npos);

    std::string error;
    HostedPlugin restored (*builtClap(), host, error);
    ASSERT_TRUE (error.empty()) << error;
    // With pieces of 7, the first read stops inside the length, and later reads fall across the
    // XML at no fixed place.
    ASSERT_TRUE (restored.loadState (bytes, 7)) << "read back seven bytes at a time";
    expectAwayFromDefaults (restored);
}

TEST_F (ClapState, CrossesToTheVst3AndBack)
{
    TemporaryFolder folder;
    const auto fromVst3 = (folder.path / "vst3.state").string();
    const auto fromClap = (folder.path / "clap.state").string();
    const auto log = (folder.path / "tool.log").string();

    // The tool, the save command, the VST3 binary and the file to write, then one id=real argument
    // per setting.
    std::vector<std::string> save { AMBREL_VST3_STATE_TOOL, "save", AMBREL_VST3_BINARY, fromVst3 };
    for (const auto& [id, real] : awayFromDefaults)
    {
        std::ostringstream setting;
        // The stream's default six significant digits give, for example, "FOCO=11.9" and
        // "COMPRESOR=0.625".
        setting << id << "=" << real;
        save.push_back (setting.str());
    }
    ASSERT_EQ (runCommand (save, log), 0) << "the VST3 did not save its state, see " << log;

    // The VST3's file goes straight into the CLAP's clap.state load, so the CLAP must read it as
    // it stands.
    ASSERT_TRUE (plugin->loadState (readFile (fromVst3))) << "the CLAP refused the VST3's state";
    expectAwayFromDefaults (*plugin);

    std::vector<uint8_t> bytes;
    ASSERT_TRUE (plugin->saveState (bytes));
    std::ofstream (fromClap, std::ios::binary)
        .write (reinterpret_cast<const char*> (bytes.data()), static_cast<std::streamsize> (bytes.size()));
    ASSERT_EQ (runCommand ({ AMBREL_VST3_STATE_TOOL, "load", AMBREL_VST3_BINARY, fromClap }, log), 0)
        << "the VST3 did not load the CLAP's state, see " << log;

    std::ifstream values (log);
    std::string line;
    size_t seen = 0;
    // The tool's log is read as name=value lines; other lines, and names that are not parameters,
    // are skipped.
    while (std::getline (values, line))
    {
        const auto equals = line.find ('=');
        if (equals == std::string::npos || indexOfParameter (line.substr (0, equals)) < 0)
            continue;
        const auto id = line.substr (0, equals);
        for (const auto& [ourId, real] : awayFromDefaults)
            if (id == ourId)
                EXPECT_NEAR (std::stof (line.substr (equals + 1)), real, 1e-4) << id << " in the VST3";
        // Counts every parameter line, including those left at their defaults, so the count checks
        // that the VST3 reported all of them.
        ++seen;
    }
    EXPECT_EQ (seen, expectedParameters().size()) << "the VST3 did not report every parameter";
}
