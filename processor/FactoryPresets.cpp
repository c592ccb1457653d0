/*
 * Defines the factory presets as rows of cells in the parameter table's order and turns each row
 * into "id=value" lines, which ParameterAssignment applies to the tree. Columns has one cell per
 * non-toggle row of the table, and settingsOf writes Off for every toggle row itself. Presets can
 * also be looked up by name, ignoring case and surrounding spaces, or keyed by a lowercase slug.
 */
#include "FactoryPresets.h"

#include "ParameterAssignment.h"
#include "ParameterTable.h"

#include <array>

namespace
{
/** One column of a preset: a number in the parameter's units, or a choice's text. */
struct Cell
{
    // Formats to two decimals, then trims trailing zeros and a bare point: 0.30f gives "0.3", 2.0f
    // gives "2", 0.0f gives "0" and -0.5f gives "-0.5". Both constructors are implicit, so one
    // braced row can mix numbers and choice texts.
    Cell (float number) : text (juce::String (number, 2).trimCharactersAtEnd ("0").trimCharactersAtEnd (".")) {}
    Cell (const char* choiceText) : text (choiceText) {}

    juce::String text;
};

namespace table = ParameterTable;

/** A preset never switches the effect off: its columns are the parameters other than the switch. */
constexpr std::size_t numColumns()
{
    // Because Cell has no default constructor, a preset row with more or fewer cells than this
    // count does not compile.
    std::size_t count = 0;
    for (const auto& row : table::rows)
        count += row.kind == table::Kind::toggle ? 0 : 1;
    return count;
}

/** A preset's columns in the table's order. */
using Columns = std::array<Cell, numColumns()>;

juce::StringArray settingsOf (const Columns& columns)
{
    juce::StringArray settings;
    auto column = columns.begin();

    for (const auto& row : table::rows)
        settings.add (juce::String (row.id) + "=" + (row.kind == table::Kind::toggle ? "Off" : (column++)->text));

    return settings;
}

// Choice texts are taken from the table itself, so the preset rows spell each choice exactly as
// its parameter defines it.
constexpr auto mic = table::inputSource.choices[0], line1 = table::inputSource.choices[1],
               line2 = table::inputSource.choices[2];
constexpr auto hp125 = table::hpfState.choices[0], hp80 = table::hpfState.choices[1], hp50 = table::hpfState.choices[2];
constexpr auto lp8k = table::lpfState.choices[0], lp12k = table::lpfState.choices[1],
               lp16k = table::lpfState.choices[2];
constexpr auto pre = table::compRouting.choices[0], post = table::compRouting.choices[1];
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
    // For example, "Dreadnought Mic" becomes "dreadnought-mic". Only lowercase letters, digits and
    // spaces survive before spaces turn into hyphens, so a hyphen or apostrophe in a name is
    // dropped and two spaces give two hyphens.
    return juce::String (preset.name)
        .toLowerCase()
        .retainCharacters ("abcdefghijklmnopqrstuvwxyz0123456789 ")
        .replaceCharacter (' ', '-');
}

juce::Result applyFactoryPreset (const FactoryPreset& preset, juce::AudioProcessorValueTreeState& parameters)
{
    // The returned Result carries whatever ParameterAssignment::applyAll reports about the
    // preset's lines.
    return ParameterAssignment::applyAll (preset.settings, parameters);
}
