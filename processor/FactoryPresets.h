#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

#include <vector>

/** The factory presets: where to start for an instrument and a source. Each is a complete setting
    of the twelve parameters, in the "ID=value" form of ParameterAssignment. Every place a preset
    reaches users (the LV2 bundle, the VST3 preset files, the CLAP, the renderer) is written from this
    table. */
struct FactoryPreset
{
    const char* name;
    const char* purpose;
    juce::StringArray settings;
};

const std::vector<FactoryPreset>& factoryPresets();

/** The preset of that name (case ignored), or nullptr. */
const FactoryPreset* findFactoryPreset (const juce::String& name);

/** The name in lower case with dashes for spaces, for URIs and file names. */
juce::String factoryPresetSlug (const FactoryPreset& preset);

/** Applies the preset's settings through ParameterAssignment. */
juce::Result applyFactoryPreset (const FactoryPreset& preset, juce::AudioProcessorValueTreeState& parameters);
