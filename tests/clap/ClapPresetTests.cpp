// The factory presets as a CLAP host finds and loads them: preset discovery lists the ten inside the
// plug-in, preset-load sets what the release's golden states of the same presets hold and sounds as
// the renderer's --preset, and loads that name nothing of ours are refused without a change.

#include "ClapTestSupport.h"
#include "RendererReference.h"

#include <cmath>
#include <fstream>
#include <map>

using namespace ambrel_clap_host;

namespace
{
/** The factory presets in their order, each with the load key a saved session may hold. The values
    each sets are the release's golden state files of the same name (tests/golden/states). */
struct ExpectedPreset
{
    // The display name that discovery must list and that the renderer's --preset takes.
    const char* name;
    // The key that preset-load accepts, which is also the stem of the golden values file's name.
    const char* loadKey;
};

// Order matters: the discovery test compares the listed presets with this list by position.
const std::vector<ExpectedPreset> expectedPresets {
    { "Dreadnought Mic", "dreadnought-mic" },
    { "Small Body Fingerstyle", "small-body-fingerstyle" },
    { "Nylon String", "nylon-string" },
    { "Piezo Bridge Pickup", "piezo-bridge-pickup" },
    { "Magnetic Soundhole Pickup", "magnetic-soundhole-pickup" },
    { "Mandolin", "mandolin" },
    { "Banjo", "banjo" },
    { "Ukulele", "ukulele" },
    { "Upright Bass Pickup", "upright-bass-pickup" },
    { "Strum In The Mix", "strum-in-the-mix" },
};

/** The real values (dB, choice index, 0 or 1) a golden state of that preset restores, by our ID. */
std::map<std::string, float> goldenValuesOf (const ExpectedPreset& preset)
{
    // For example, the banjo preset reads AMBREL_GOLDEN_STATES/preset-banjo.values. A missing file
    // gives an empty map, which the caller's size check catches.
    std::ifstream file (std::string (AMBREL_GOLDEN_STATES) + "/preset-" + preset.loadKey + ".values");
    std::map<std::string, float> values;
    // Lines without '=' are skipped, a repeated ID keeps its last value, and stof throws on a
    // value that does not start with a number.
    for (std::string line; std::getline (file, line);)
        if (const auto equals = line.find ('='); equals != std::string::npos)
            values[line.substr (0, equals)] = std::stof (line.substr (equals + 1));
    return values;
}

// One begin_preset's record, filled in by the metadata callbacks that follow it.
struct ListedPreset
{
    std::string name, loadKey, description;
    std::vector<std::string> pluginIds; // "abi:id"
};

/** A preset indexer as a host's browser is: it keeps what the provider declares and lists. */
struct Indexer
{
    // Each callback is a captureless lambda that finds this object again through indexer_data, so
    // the Indexer has to stay where it is while a provider holds it.
    Indexer()
    {
        clap.indexer_data = this;
        // File types and soundpacks are accepted and forgotten; only locations are kept.
        clap.declare_filetype = [] (const clap_preset_discovery_indexer*, const clap_preset_discovery_filetype*)
        { return true; };
        clap.declare_location = [] (const clap_preset_discovery_indexer* i, const clap_preset_discovery_location* l)
        {
            // Only the struct is copied, so its string members are still the provider's pointers.
            from (i).locations.push_back (*l);
            return true;
        };
        clap.declare_soundpack = [] (const clap_preset_discovery_indexer*, const clap_preset_discovery_soundpack*)
        { return true; };
        clap.get_extension = [] (const clap_preset_discovery_indexer*, const char*) -> const void* { return nullptr; };
    }

    /** get_metadata for a location, into presets and errors. */
    bool list (const clap_preset_discovery_provider& provider, uint32_t kind, const char* location)
    {
        clap_preset_discovery_metadata_receiver receiver {};
        receiver.receiver_data = this;
        // Null messages and names are stored as "(null)" so that a std::string is never built from
        // a null pointer.
        receiver.on_error = [] (const clap_preset_discovery_metadata_receiver* r, int32_t, const char* message)
        { from (r).errors.push_back (message != nullptr ? message : "(null)"); };
        receiver.begin_preset = [] (const clap_preset_discovery_metadata_receiver* r, const char* name, const char* key)
        {
            from (r).presets.push_back ({ name != nullptr ? name : "(null)", key != nullptr ? key : "(null)", {}, {} });
            return true;
        };
        // Plug-in IDs are kept as "abi:id", the form the discovery test compares with "clap:" plus
        // the descriptor's id.
        receiver.add_plugin_id =
            [] (const clap_preset_discovery_metadata_receiver* r, const clap_universal_plugin_id* id)
        { from (r).current().pluginIds.push_back (std::string (id->abi) + ":" + id->id); };
        // Soundpack, flags, creators, timestamps, features and extra info are accepted and
        // ignored.
        receiver.set_soundpack_id = [] (const clap_preset_discovery_metadata_receiver*, const char*) {};
        receiver.set_flags = [] (const clap_preset_discovery_metadata_receiver*, uint32_t) {};
        receiver.add_creator = [] (const clap_preset_discovery_metadata_receiver*, const char*) {};
        // Attached to the most recent preset through current().
        receiver.set_description = [] (const clap_preset_discovery_metadata_receiver* r, const char* description)
        { from (r).current().description = description; };
        receiver.set_timestamps = [] (const clap_preset_discovery_metadata_receiver*, clap_timestamp, clap_timestamp) {
        };
        receiver.add_feature = [] (const clap_preset_discovery_metadata_receiver*, const char*) {};
        receiver.add_extra_info = [] (const clap_preset_discovery_metadata_receiver*, const char*, const char*) {};
        // Returns get_metadata's own answer. The presets and errors collected along the way stay
        // in this object across calls.
        return provider.get_metadata (&provider, kind, location, &receiver);
    }

    // Metadata that arrives before any begin_preset goes to a placeholder entry, so the test's
    // count and names show the misordering instead of indexing an empty vector.
    ListedPreset& current()
    {
        if (presets.empty())
            presets.push_back ({ "(metadata before begin_preset)", "", {}, {} });
        return presets.back();
    }

    // These overloads recover the Indexer from either C struct's user-data pointer.
    static Indexer& from (const clap_preset_discovery_indexer* i) { return *static_cast<Indexer*> (i->indexer_data); }
    static Indexer& from (const clap_preset_discovery_metadata_receiver* r)
    {
        return *static_cast<Indexer*> (r->receiver_data);
    }

    // Vendor, url, version, indexer_data and the four callbacks start null; the constructor fills
    // in the data pointer and the callbacks.
    clap_preset_discovery_indexer clap {
        CLAP_VERSION_INIT, "Ambrel test host", nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr
    };
    std::vector<clap_preset_discovery_location> locations;
    std::vector<ListedPreset> presets;
    std::vector<std::string> errors;
};

// Asks the built module's entry for the preset discovery factory, which is null when the plug-in
// offers none.
const clap_preset_discovery_factory* presetDiscoveryFactory()
{
    const auto& entry = builtClap()->entry();
    return static_cast<const clap_preset_discovery_factory*> (entry.get_factory (CLAP_PRESET_DISCOVERY_FACTORY_ID));
}

/** The factory's one provider, created and initialised for the indexer; destroyed with the pointer. */
using ProviderPointer =
    std::unique_ptr<const clap_preset_discovery_provider, void (*) (const clap_preset_discovery_provider*)>;
// Creates the provider of descriptor 0 and runs its init. Locations the provider declares there
// land in indexer.locations, which the discovery test relies on. Failures are non-fatal
// expectations, so callers still have to ASSERT on the returned pointer.
ProviderPointer createProvider (Indexer& indexer)
{
    const auto* factory = presetDiscoveryFactory();
    const auto* descriptor = factory->get_descriptor (factory, 0);
    // unique_ptr calls the deleter only for a non-null pointer, so destroy never gets null.
    ProviderPointer provider (factory->create (factory, &indexer.clap, descriptor->id),
                              [] (const clap_preset_discovery_provider* p) { p->destroy (p); });
    EXPECT_NE (provider, nullptr) << "the factory did not create the provider it describes";
    if (provider != nullptr)
        EXPECT_TRUE (provider->init (provider.get())) << "the provider's init failed";
    return provider;
}

// The current value of each expected parameter, in expectedParameters order, so that whole states
// can be compared at once.
std::vector<double> allValues (const HostedPlugin& plugin)
{
    std::vector<double> values;
    for (const auto& parameter : expectedParameters())
        values.push_back (plugin.value (clapIdOf (parameter.id)));
    return values;
}

// A missing clap.preset-load fails the test and returns false without calling anything.
bool loadPreset (const HostedPlugin& plugin, uint32_t kind, const char* location, const char* key)
{
    const auto* presetLoad = plugin.extension<clap_plugin_preset_load> (CLAP_EXT_PRESET_LOAD);
    EXPECT_NE (presetLoad, nullptr) << "the plug-in offers no clap.preset-load";
    return presetLoad != nullptr && presetLoad->from_location (&plugin.plugin(), kind, location, key);
}
} // namespace

using ClapPresets = ClapPluginTest;

TEST_F (ClapPresets, DiscoveryListsTheTenInsideThePlugin)
{
    const auto* factory = presetDiscoveryFactory();
    ASSERT_NE (factory, nullptr) << "get_factory (" << CLAP_PRESET_DISCOVERY_FACTORY_ID << ") answered null";
    ASSERT_EQ (factory->count (factory), 1u) << "one provider, for the factory presets";
    ASSERT_NE (factory->get_descriptor (factory, 0), nullptr);
    // Index 1 is past the single provider, so it must answer null.
    EXPECT_EQ (factory->get_descriptor (factory, 1), nullptr);

    Indexer indexer;
    const auto provider = createProvider (indexer);
    ASSERT_NE (provider, nullptr);
    ASSERT_EQ (indexer.locations.size(), 1u) << "one location: the plug-in itself";
    const auto& location = indexer.locations.front();
    EXPECT_EQ (location.kind, static_cast<uint32_t> (CLAP_PRESET_DISCOVERY_LOCATION_PLUGIN));
    EXPECT_EQ (location.location, nullptr) << "a location of the plug-in kind has no path";
    EXPECT_TRUE (location.flags & CLAP_PRESET_DISCOVERY_IS_FACTORY_CONTENT);

    // The listing uses exactly the kind and location the provider declared.
    ASSERT_TRUE (indexer.list (*provider, location.kind, location.location));
    // gtest evaluates the streamed errors.front() only when the expectation fails, which is when
    // errors is non-empty.
    EXPECT_TRUE (indexer.errors.empty()) << indexer.errors.front();
    ASSERT_EQ (indexer.presets.size(), expectedPresets.size());

    const auto& pluginFactory = builtClap()->factory();
    // Each preset must name exactly this one plug-in: "clap:" followed by descriptor 0's id.
    const auto pluginId = std::string ("clap:") + pluginFactory.get_plugin_descriptor (&pluginFactory, 0)->id;
    for (size_t i = 0; i < expectedPresets.size(); ++i)
    {
        SCOPED_TRACE (expectedPresets[i].name);
        const auto& listed = indexer.presets[i];
        EXPECT_EQ (listed.name, expectedPresets[i].name) << "listed at " << i;
        EXPECT_EQ (listed.loadKey, expectedPresets[i].loadKey);
        EXPECT_EQ (listed.pluginIds, std::vector<std::string> { pluginId });
        EXPECT_FALSE (listed.description.empty()) << "the preset's purpose is its description";
    }
}

TEST_F (ClapPresets, DiscoveryRefusesWhatIsNotOurs)
{
    const auto* factory = presetDiscoveryFactory();
    ASSERT_NE (factory, nullptr);
    Indexer indexer;
    // An unknown id, a null id and a null indexer must each give no provider.
    EXPECT_EQ (factory->create (factory, &indexer.clap, "com.example.no-such-provider"), nullptr);
    EXPECT_EQ (factory->create (factory, &indexer.clap, nullptr), nullptr);
    EXPECT_EQ (factory->create (factory, nullptr, factory->get_descriptor (factory, 0)->id), nullptr);

    const auto provider = createProvider (indexer);
    ASSERT_NE (provider, nullptr);
    EXPECT_FALSE (indexer.list (*provider, CLAP_PRESET_DISCOVERY_LOCATION_FILE, "/tmp/presets"));
    EXPECT_FALSE (indexer.list (*provider, CLAP_PRESET_DISCOVERY_LOCATION_PLUGIN, "/tmp/presets"));
    // With a null receiver there is nowhere to report an error, so only the two list calls above
    // add errors, which gives the count of two.
    EXPECT_FALSE (provider->get_metadata (provider.get(), CLAP_PRESET_DISCOVERY_LOCATION_PLUGIN, nullptr, nullptr));
    EXPECT_EQ (indexer.errors.size(), 2u) << "each refused location is told to the receiver";
    EXPECT_TRUE (indexer.presets.empty());
}

TEST_F (ClapPresets, EachLoadSetsTheValuesOfItsGoldenState)
{
    for (const auto& preset : expectedPresets)
    {
        SCOPED_TRACE (preset.name);
        const auto golden = goldenValuesOf (preset);
        // Every parameter must appear in the golden file, or missing values would go unchecked
        // below.
        ASSERT_EQ (golden.size(), expectedParameters().size()) << "the golden state of " << preset.loadKey;

        ASSERT_TRUE (loadPreset (*plugin, CLAP_PRESET_DISCOVERY_LOCATION_PLUGIN, nullptr, preset.loadKey));
        const auto reports = host.takePresetLoadReports();
        // Each load must produce exactly one report, or the previous preset's report is leaking
        // into this one.
        ASSERT_EQ (reports.size(), 1u);
        EXPECT_TRUE (reports[0].loaded) << reports[0].message;
        EXPECT_EQ (reports[0].loadKey, preset.loadKey);
        // A load of the plug-in kind carries no location.
        EXPECT_FALSE (reports[0].hasLocation);

        for (const auto& [id, real] : golden)
            EXPECT_NEAR (plugin->value (clapIdOf (id)), clapValueOf (id, real), 1.0e-6) << id;
    }
}

TEST_F (ClapPresets, ALoadedPresetSoundsAsTheRenderersPreset)
{
    constexpr double rate = 48000.0;
    // 447 does not divide the 24000 frames: 53 full blocks leave 309, so a partial last block is
    // processed too.
    constexpr uint32_t block = 447, latency = 8;
    const auto& preset = expectedPresets[3]; // LINE 1 and the compressor before the tone controls
    const auto input = testSignal (2, 24000, rate);
    std::string error;
    // The renderer is given the preset's display name, not its load key.
    const auto reference = renderedByTheRenderer (input, rate, { "--preset", preset.name }, error);
    ASSERT_TRUE (error.empty()) << error;

    ASSERT_TRUE (loadPreset (*plugin, CLAP_PRESET_DISCOVERY_LOCATION_PLUGIN, nullptr, preset.loadKey));
    ASSERT_TRUE (plugin->activate (rate, 1, block));
    const auto output = plugin->process (input, block, {}, error);
    ASSERT_TRUE (error.empty()) << error;
    // firstDifference receives the latency; -1 means it found no differing sample.
    EXPECT_EQ (firstDifference (output, reference, latency), -1)
        << "after loading " << preset.name << ", the CLAP's output leaves the renderer's at this sample";
}

TEST_F (ClapPresets, LoadsThatNameNothingOfOursAreRefusedAndChangeNothing)
{
    expectComplaints();
    // 100000 characters, far longer than any listed key.
    const std::string longKey (100000, 'x');
    struct BadLoad
    {
        const char* what;
        uint32_t kind;
        const char* location;
        const char* key;
        bool toldToTheHost; // a null file path is refused before it reaches the plug-in's code
    };
    const std::vector<BadLoad> badLoads {
        { "an unknown key", CLAP_PRESET_DISCOVERY_LOCATION_PLUGIN, nullptr, "tuba", true },
        { "a key in another case", CLAP_PRESET_DISCOVERY_LOCATION_PLUGIN, nullptr, "BANJO", true },
        { "the name for the key", CLAP_PRESET_DISCOVERY_LOCATION_PLUGIN, nullptr, "Piezo Bridge Pickup", true },
        { "a null key", CLAP_PRESET_DISCOVERY_LOCATION_PLUGIN, nullptr, nullptr, true },
        { "an empty key", CLAP_PRESET_DISCOVERY_LOCATION_PLUGIN, nullptr, "", true },
        { "bytes that are no text", CLAP_PRESET_DISCOVERY_LOCATION_PLUGIN, nullptr, "\xff\xfe\x80%s%n\x01", true },
        { "a very long key", CLAP_PRESET_DISCOVERY_LOCATION_PLUGIN, nullptr, longKey.c_str(), true },
        { "a file location", CLAP_PRESET_DISCOVERY_LOCATION_FILE, "/tmp/banjo.preset", "banjo", true },
        { "a file location without a path", CLAP_PRESET_DISCOVERY_LOCATION_FILE, nullptr, "banjo", false },
        { "a path with the plug-in kind", CLAP_PRESET_DISCOVERY_LOCATION_PLUGIN, "/tmp", "banjo", true },
        { "an unknown location kind", 77, nullptr, "banjo", true },
    };

    // A setting is made before the snapshot so that the values checked are not only those of a
    // fresh instance.
    plugin->flush ({ { 0, clapIdOf ("CUERPO"), clapValueOf ("CUERPO", 4) } });
    const auto before = allValues (*plugin);
    for (const auto& bad : badLoads)
    {
        SCOPED_TRACE (bad.what);
        EXPECT_FALSE (loadPreset (*plugin, bad.kind, bad.location, bad.key));
        const auto reports = host.takePresetLoadReports();
        // Only the file kind with a null path produces no report; every other refusal produces
        // exactly one.
        ASSERT_EQ (reports.size(), bad.toldToTheHost ? 1u : 0u);
        if (bad.toldToTheHost)
        {
            EXPECT_FALSE (reports[0].loaded);
            EXPECT_FALSE (reports[0].message.empty()) << "a refusal says why";
        }
        // The whole value vector is compared after each attempt, so a parameter changed by any
        // refused load fails here.
        EXPECT_EQ (allValues (*plugin), before) << "a refused load changed a parameter";
    }
}
