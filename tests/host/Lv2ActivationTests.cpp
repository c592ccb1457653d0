// A bare LV2 host on lilv, driving the built bundle the way Ardour and jalv do: one instance, its
// parameters set through patch:Set messages, and a deactivate/activate between two playbacks. JUCE's
// own LV2 host cannot show this, because it makes a new instance in every prepareToPlay.
#include <lilv/lilv.h>
#include <lv2/atom/forge.h>
#include <lv2/atom/util.h>
#include <lv2/buf-size/buf-size.h>
#include <lv2/options/options.h>
#include <lv2/patch/patch.h>
#include <lv2/urid/urid.h>

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <memory>
#include <random>
#include <string>
#include <utility>
#include <vector>

namespace
{
// The rate is passed to lilv_plugin_instantiate, and blockSize sets both the maxBlockLength option
// and the per-channel audio buffers. play never runs more than blockSize frames at once, which
// keeps the bounded-block-length promise.
constexpr double sampleRate = 48000.0;
constexpr int blockSize = 512;
constexpr int numChannels = 2;
constexpr double pi = 3.14159265358979323846;

// Gives each distinct URI the id of its position plus one, so ids start at 1 and 0 is never handed
// out. A repeated URI finds its earlier entry by linear search and gets the same id again.
class UridMap
{
public:
    LV2_URID map (const char* uri)
    {
        for (size_t i = 0; i < uris.size(); ++i)
            if (uris[i] == uri)
                return static_cast<LV2_URID> (i + 1);
        uris.emplace_back (uri);
        return static_cast<LV2_URID> (uris.size());
    }

    // The C struct given to the plug-in and to the forge. Its handle is this object's address, so
    // the UridMap must stay where it is once the feature has been handed out.
    LV2_URID_Map feature { this, [] (LV2_URID_Map_Handle handle, const char* uri)
                           { return static_cast<UridMap*> (handle)->map (uri); } };

private:
    std::vector<std::string> uris;
};

struct WorldDeleter
{
    void operator() (LilvWorld* world) const { lilv_world_free (world); }
};

struct InstanceDeleter
{
    void operator() (LilvInstance* instance) const { lilv_instance_free (instance); }
};

struct NodeDeleter
{
    void operator() (LilvNode* node) const { lilv_node_free (node); }
};

using Node = std::unique_ptr<LilvNode, NodeDeleter>;

/** An atom sequence buffer, aligned as LV2 asks. */
struct AtomBuffer
{
    // 1024 words of uint64_t give 8192 bytes with the 8-byte alignment that LV2 atoms need.
    std::vector<uint64_t> words = std::vector<uint64_t> (1024);

    LV2_Atom_Sequence* sequence() { return reinterpret_cast<LV2_Atom_Sequence*> (words.data()); }
    uint32_t capacity() const { return static_cast<uint32_t> (words.size() * sizeof (uint64_t)); }
};

/** The plug-in hosted on its own ports, with stereo input and output buffers of one block. */
class BareLv2Host
{
public:
    // Loads the bundle and looks up the plug-in by URI. If it is not found, the constructor
    // returns before instantiating, so instance stays null and isLoaded reports false. The bundle
    // path gets a trailing slash so that it names a directory.
    explicit BareLv2Host (bool enabled = true) : enabledValue (enabled ? 1.0f : 0.0f)
    {
        world.reset (lilv_world_new());
        const auto bundlePath = std::string (AMBREL_LV2_BUNDLE) + "/";
        Node bundle (lilv_new_file_uri (world.get(), nullptr, bundlePath.c_str()));
        lilv_world_load_bundle (world.get(), bundle.get());

        Node uri (lilv_new_uri (world.get(), AMBREL_LV2_URI));
        plugin = lilv_plugins_get_by_uri (lilv_world_get_all_plugins (world.get()), uri.get());
        if (plugin == nullptr)
            return;

        // One instance-scoped option gives the maximum block length as an Int, read through a
        // pointer to the member maxBlockLength. The all-zero entry ends the list.
        options = { { LV2_OPTIONS_INSTANCE, 0, urids.map (LV2_BUF_SIZE__maxBlockLength), sizeof (int32_t),
                      urids.map (LV2_ATOM__Int), &maxBlockLength },
                    { LV2_OPTIONS_INSTANCE, 0, 0, 0, 0, nullptr } };
        const LV2_Feature mapFeature { LV2_URID__map, &urids.feature };
        const LV2_Feature boundedFeature { LV2_BUF_SIZE__boundedBlockLength, nullptr };
        const LV2_Feature optionsFeature { LV2_OPTIONS__options, options.data() };
        const LV2_Feature* features[] { &mapFeature, &boundedFeature, &optionsFeature, nullptr };

        instance.reset (lilv_plugin_instantiate (plugin, sampleRate, features));
        if (instance != nullptr)
            connectPorts();
        lv2_atom_forge_init (&forge, &urids.feature);
    }

    // Every other public method calls lilv on the instance, so callers check this first.
    bool isLoaded() const { return instance != nullptr; }

    /** Queues a parameter change, in the parameter's own units, for the next block. */
    void set (const char* parameterId, float value)
    {
        pendingChanges.emplace_back (std::string (AMBREL_LV2_URI) + ":" + parameterId, value);
    }

    void activate() { lilv_instance_activate (instance.get()); }
    void deactivate() { lilv_instance_deactivate (instance.get()); }

    /** Runs the whole input through the plug-in, block by block, and returns the left and right
        outputs one after the other. */
    std::vector<float> play (const std::vector<float>& input)
    {
        std::vector<float> output (input.size() * numChannels);
        const auto numFrames = static_cast<int> (input.size());

        for (int start = 0; start < numFrames; start += blockSize)
        {
            const auto length = std::min (blockSize, numFrames - start);
            for (auto& channel : audioIn)
                std::copy_n (input.begin() + start, length, channel.begin());

            writeControlEvents();
            writeEmptyOutputSequence();
            lilv_instance_run (instance.get(), static_cast<uint32_t> (length));

            for (int ch = 0; ch < numChannels; ++ch)
                std::copy_n (audioOut[static_cast<size_t> (ch)].begin(), length,
                             output.begin() + ch * numFrames + start);
        }

        return output;
    }

private:
    // Connects ports by index. Audio ports fill audioIn and audioOut in port order. The atom input
    // gets controlEvents and the atom output gets outputEvents. Every remaining port gets a float
    // in controls; these start at zero, except an input designated lv2:enabled, which gets
    // enabledValue.
    void connectPorts()
    {
        Node audioClass (lilv_new_uri (world.get(), LV2_CORE__AudioPort));
        Node atomClass (lilv_new_uri (world.get(), LV2_ATOM__AtomPort));
        Node inputClass (lilv_new_uri (world.get(), LV2_CORE__InputPort));
        Node designationPredicate (lilv_new_uri (world.get(), LV2_CORE__designation));
        Node enabledDesignation (lilv_new_uri (world.get(), LV2_CORE_PREFIX "enabled"));

        const auto numPorts = lilv_plugin_get_num_ports (plugin);
        // Sized once, before any address is taken, so the pointers handed to connect_port stay
        // valid.
        controls.resize (numPorts, 0.0f);
        size_t audioInputs = 0, audioOutputs = 0;

        for (uint32_t index = 0; index < numPorts; ++index)
        {
            const auto* port = lilv_plugin_get_port_by_index (plugin, index);
            const auto isInput = lilv_port_is_a (plugin, port, inputClass.get());

            if (lilv_port_is_a (plugin, port, audioClass.get()))
            {
                auto& buffer = isInput ? audioIn[audioInputs++] : audioOut[audioOutputs++];
                lilv_instance_connect_port (instance.get(), index, buffer.data());
            }
            else if (lilv_port_is_a (plugin, port, atomClass.get()))
            {
                lilv_instance_connect_port (instance.get(), index,
                                            isInput ? controlEvents.sequence() : outputEvents.sequence());
            }
            else
            {
                Node designation (lilv_port_get (plugin, port, designationPredicate.get()));
                if (isInput && designation != nullptr && lilv_node_equals (designation.get(), enabledDesignation.get()))
                    controls[index] = enabledValue;
                lilv_instance_connect_port (instance.get(), index, &controls[index]);
            }
        }
    }

    // Rewrites the input sequence from the start of the buffer each block, so earlier events never
    // replay. Each queued change becomes a patch:Set object at frame 0 holding a property URID and
    // a float value. Popping the frames fills in the atom sizes, and with nothing queued the
    // result is an empty sequence.
    void writeControlEvents()
    {
        lv2_atom_forge_set_buffer (&forge, reinterpret_cast<uint8_t*> (controlEvents.words.data()),
                                   controlEvents.capacity());
        LV2_Atom_Forge_Frame sequenceFrame;
        lv2_atom_forge_sequence_head (&forge, &sequenceFrame, 0);

        for (const auto& [uri, value] : pendingChanges)
        {
            lv2_atom_forge_frame_time (&forge, 0);
            LV2_Atom_Forge_Frame objectFrame;
            lv2_atom_forge_object (&forge, &objectFrame, 0, urids.map (LV2_PATCH__Set));
            lv2_atom_forge_key (&forge, urids.map (LV2_PATCH__property));
            lv2_atom_forge_urid (&forge, urids.map (uri.c_str()));
            lv2_atom_forge_key (&forge, urids.map (LV2_PATCH__value));
            lv2_atom_forge_float (&forge, value);
            lv2_atom_forge_pop (&forge, &objectFrame);
        }

        lv2_atom_forge_pop (&forge, &sequenceFrame);
        pendingChanges.clear();
    }

    // Before each run the output port is offered as a Chunk atom whose size is the free space:
    // 8192 minus the 8-byte atom header. This must be reset every block, because the plug-in
    // writes its own sequence header over it.
    void writeEmptyOutputSequence()
    {
        auto* sequence = outputEvents.sequence();
        sequence->atom.type = urids.map (LV2_ATOM__Chunk);
        sequence->atom.size = outputEvents.capacity() - static_cast<uint32_t> (sizeof (LV2_Atom));
    }

    // Members are destroyed in reverse order, so instance is freed before world, which owns the
    // plugin pointer.
    UridMap urids;
    std::unique_ptr<LilvWorld, WorldDeleter> world;
    const LilvPlugin* plugin = nullptr;
    // Kept as a member because the option entry points at it.
    int32_t maxBlockLength = blockSize;
    std::vector<LV2_Options_Option> options;
    std::unique_ptr<LilvInstance, InstanceDeleter> instance;
    // 1 or 0 from the constructor flag, written to the enable port.
    float enabledValue;
    std::vector<float> controls;
    std::vector<float> audioIn[numChannels] { std::vector<float> (blockSize), std::vector<float> (blockSize) };
    std::vector<float> audioOut[numChannels] { std::vector<float> (blockSize), std::vector<float> (blockSize) };
    AtomBuffer controlEvents, outputEvents;
    LV2_Atom_Forge forge {};
    std::vector<std::pair<std::string, float>> pendingChanges;
};

/** Plucked notes: decaying low and mid partials with a noisy attack, loud enough to make the
    dynamic bands work. */
std::vector<float> pluckedPhrase (double seconds)
{
    // Notes last 12000 samples and cycle through the four pitches, so 3 s plays each pitch three
    // times. t restarts at every note. Each note is a fundamental plus a 0.6 second harmonic that
    // decays as exp(-6t), with a noise burst that decays as exp(-60t). The fixed seed makes every
    // call return identical samples, so both passes get the same input.
    std::vector<float> samples (static_cast<size_t> (seconds * sampleRate));
    std::mt19937 random (17);
    std::uniform_real_distribution<float> noise (-1.0f, 1.0f);
    const double notesHz[] { 110.0, 196.0, 247.0, 330.0 };
    const auto noteLength = static_cast<size_t> (0.25 * sampleRate);

    for (size_t i = 0; i < samples.size(); ++i)
    {
        const auto t = static_cast<double> (i % noteLength) / sampleRate;
        const auto f = notesHz[(i / noteLength) % 4];
        const auto body = std::sin (2.0 * pi * f * t) + 0.6 * std::sin (2.0 * pi * 2.0 * f * t);
        samples[i] = static_cast<float> (0.4 * std::exp (-6.0 * t) * body
                                         + 0.1 * std::exp (-60.0 * t) * static_cast<double> (noise (random)));
    }

    return samples;
}
} // namespace

TEST (BareLv2Host, PlaysTheSameAudioTheSameWayAfterDeactivateAndActivate)
{
    // One instance plays the same phrase twice, with a deactivate/activate in between. The outputs
    // must match bit for bit, so activation has to clear everything the plug-in learned during the
    // first pass.
    BareLv2Host host;
    ASSERT_TRUE (host.isLoaded()) << "could not load " << AMBREL_LV2_URI << " from " << AMBREL_LV2_BUNDLE;

    // The line voicings and MADERA's dynamic band learn from what they hear; the compressor too.
    host.set ("INPUT_SOURCE", 1.0f);
    host.set ("MADERA", 6.0f);
    host.set ("COMPRESOR", 0.5f);
    host.activate();
    // The queued patch:Set messages go out in the first of these 2048 silent frames, so both
    // compared passes start with the settings already applied. The output is discarded.
    host.play (std::vector<float> (blockSize * 4, 0.0f)); // lets the settings land before the passes
    host.deactivate();

    const auto phrase = pluckedPhrase (3.0);
    host.activate();
    const auto first = host.play (phrase);
    host.deactivate();
    host.activate();
    const auto second = host.play (phrase);
    host.deactivate();

    double signalEnergy = 0.0;
    size_t differing = 0;
    for (size_t i = 0; i < first.size(); ++i)
    {
        signalEnergy += static_cast<double> (first[i]) * first[i];
        // An exact float comparison: any difference, however small, counts.
        differing += first[i] != second[i] ? 1 : 0;
    }

    // Two silent passes would also be identical, so the first pass must carry real energy.
    EXPECT_GT (signalEnergy, 1.0);
    EXPECT_EQ (differing, 0u) << "of " << first.size() << " samples";
}
