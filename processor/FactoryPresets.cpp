#include "FactoryPresets.h"

#include "ParameterAssignment.h"

namespace
{
/** One preset's values in the parameters' order and units; BYPASS is always Off. */
struct Values
{
    float inGainDb, outGainDb;
    const char *inputSource, *hpf, *lpf;
    float cuerpoDb, maderaDb, focoDb, brilloDb, compresor;
    const char* compRouting;
};

juce::StringArray settingsOf (const Values& v)
{
    const auto number = [] (float x)
    { return juce::String (x, 2).trimCharactersAtEnd ("0").trimCharactersAtEnd ("."); };
    return { "BYPASS=Off",
             "IN_GAIN=" + number (v.inGainDb),
             "OUT_GAIN=" + number (v.outGainDb),
             juce::String ("INPUT_SOURCE=") + v.inputSource,
             juce::String ("HPF_STATE=") + v.hpf,
             juce::String ("LPF_STATE=") + v.lpf,
             "CUERPO=" + number (v.cuerpoDb),
             "MADERA=" + number (v.maderaDb),
             "FOCO=" + number (v.focoDb),
             "BRILLO=" + number (v.brilloDb),
             "COMPRESOR=" + number (v.compresor),
             juce::String ("COMP_ROUTING=") + v.compRouting };
}

constexpr auto mic = "MIC", line1 = "LINE 1", line2 = "LINE 2";
constexpr auto hp125 = "125 Hz (6 dB/oct)", hp80 = "80 Hz (18 dB/oct)", hp50 = "50 Hz (18 dB/oct)";
constexpr auto lp8k = "8 kHz (12 dB/oct)", lp12k = "12 kHz (18 dB/oct)", lp16k = "16 kHz (18 dB/oct)";
constexpr auto pre = "Pre", post = "Post";
} // namespace

// OUT_GAIN brings each preset within 1 dB of its material's own loudness (tools/presets measures it).
const std::vector<FactoryPreset>& factoryPresets()
{
    // clang-format off
    static const std::vector<FactoryPreset> presets {
        //                         IN     OUT   source  HPF     LPF      CUERPO  MADERA    FOCO  BRILLO   COMP  routing
        { "Dreadnought Mic", "Steel-string dreadnought on a microphone: less boom, a clearer top, gentle levelling",
          settingsOf ({  0.0f,  0.0f, mic,    hp80,   lp16k,   -2.0f,  -2.0f,   1.5f,   2.0f,  0.30f, post }) },
        { "Small Body Fingerstyle", "Small-body guitar played fingerstyle: more body, the soft attack kept",
          settingsOf ({  0.0f, -0.5f, mic,    hp80,   lp16k,    2.0f,  -1.0f,   1.0f,   1.5f,  0.25f, post }) },
        { "Nylon String", "Nylon-string guitar: warmth and a rounded top without string noise",
          settingsOf ({  0.0f, -0.5f, mic,    hp80,   lp12k,    1.0f,   1.5f,  -1.0f,  -1.0f,  0.20f, post }) },
        { "Piezo Bridge Pickup", "Under-saddle piezo on LINE 1: quack and harshness tamed before the compressor",
          settingsOf ({  0.0f,  3.0f, line1,  hp80,   lp16k,    0.0f,  -2.0f,  -2.0f,  -3.0f,  0.40f, pre }) },
        { "Magnetic Soundhole Pickup", "Magnetic soundhole pickup on LINE 2: the air and presence it lacks",
          settingsOf ({  0.0f, -0.5f, line2,  hp80,   lp16k,    1.0f,   0.0f,   2.0f,   3.0f,  0.35f, post }) },
        { "Mandolin", "Mandolin: boom out, chop and sparkle forward",
          settingsOf ({  0.0f,  1.0f, mic,    hp125,  lp16k,   -4.0f,  -2.0f,  -1.0f,   2.0f,  0.40f, post }) },
        { "Banjo", "Banjo: ring and honk tamed, bright but not piercing",
          settingsOf ({  0.0f,  2.0f, mic,    hp125,  lp12k,    0.0f,  -3.0f,  -3.0f,  -2.0f,  0.45f, post }) },
        { "Ukulele", "Ukulele: a fuller body and a sweet top",
          settingsOf ({  0.0f,  0.0f, mic,    hp125,  lp16k,    2.0f,  -1.0f,   1.0f,   2.0f,  0.30f, post }) },
        { "Upright Bass Pickup", "Upright bass through a piezo pickup on LINE 1: deep and even, no boxiness",
          settingsOf ({  0.0f,  3.0f, line1,  hp50,   lp8k,     3.0f,  -3.0f,   1.0f,  -4.0f,  0.50f, pre }) },
        { "Strum In The Mix", "Strummed rhythm part that sits back behind a vocal: lean lows, a steady level",
          settingsOf ({  0.0f,  4.0f, mic,    hp125,  lp12k,   -3.0f,  -3.0f,  -1.0f,   1.0f,  0.60f, post }) },
    };
    // clang-format on
    return presets;
}

const FactoryPreset* findFactoryPreset (const juce::String& name)
{
    for (const auto& preset : factoryPresets())
        if (name.trim().equalsIgnoreCase (preset.name))
            return &preset;
    return nullptr;
}

juce::String factoryPresetSlug (const FactoryPreset& preset)
{
    return juce::String (preset.name)
        .toLowerCase()
        .retainCharacters ("abcdefghijklmnopqrstuvwxyz0123456789 ")
        .replaceCharacter (' ', '-');
}

juce::Result applyFactoryPreset (const FactoryPreset& preset, juce::AudioProcessorValueTreeState& parameters)
{
    return ParameterAssignment::applyAll (preset.settings, parameters);
}
