// The VST3 side of the CLAP state tests, hosted through JUCE as tests/host does, so that the CLAP
// host itself stays free of JUCE. It moves the VST3's component state, the bytes a VST3 host
// keeps in its project, through files:
//   vst3-state save VST3_BINARY OUT_FILE [ID=value ...]   settings in real units, then the state
//   vst3-state load VST3_BINARY IN_FILE                   the state, then ID=value per parameter

#include "ExpectedParameters.h"
#include "PluginUnderTest.h"

#include <iostream>

namespace
{
// JUCE's VST3 host keeps the component's state as base64 text in an element of this name.
constexpr auto componentElement = "IComponent";
constexpr auto hostStateElement = "VST3PluginState";

juce::MemoryBlock componentStateOf (const juce::MemoryBlock& hostState)
{
    juce::MemoryBlock component;
    if (const auto xml =
            juce::AudioProcessor::getXmlFromBinary (hostState.getData(), static_cast<int> (hostState.getSize())))
        if (const auto* element = xml->getChildByName (componentElement))
            component.fromBase64Encoding (element->getAllSubText());
    return component;
}

juce::MemoryBlock hostStateFor (const juce::MemoryBlock& component)
{
    juce::XmlElement xml (hostStateElement);
    xml.createNewChildElement (componentElement)->addTextElement (component.toBase64Encoding());
    juce::MemoryBlock hostState;
    juce::AudioProcessor::copyXmlToBinary (xml, hostState);
    return hostState;
}

int run (const juce::StringArray& args)
{
    if (args.size() < 3 || (args[0] != "save" && args[0] != "load"))
    {
        std::cerr << "usage: vst3-state save|load VST3_BINARY FILE [ID=value ...]\n";
        return 2;
    }

    hosting::PluginLoader loader;
    juce::String error;
    auto plugin = hosting::PluginUnderTest::open (
        loader, { hosting::PluginFormat::vst3, hosting::bundleContaining (juce::File (args[1])), {} }, error);
    if (plugin == nullptr)
    {
        std::cerr << "vst3-state: " << error << "\n";
        return 1;
    }

    const juce::File file (args[2]);
    if (args[0] == "save")
    {
        for (int i = 3; i < args.size(); ++i)
        {
            const auto index = indexOfParameter (args[i].upToFirstOccurrenceOf ("=", false, false).toStdString());
            if (index < 0)
            {
                std::cerr << "vst3-state: unknown parameter in " << args[i] << "\n";
                return 2;
            }
            plugin->set (index, args[i].fromFirstOccurrenceOf ("=", false, false).getFloatValue());
        }
        plugin->settle();
        const auto component = componentStateOf (plugin->saveState());
        return component.getSize() > 0 && file.replaceWithData (component.getData(), component.getSize()) ? 0 : 1;
    }

    juce::MemoryBlock component;
    if (! file.loadFileAsData (component))
        return 1;
    plugin->restoreState (hostStateFor (component));
    plugin->settle();
    for (size_t i = 0; i < expectedParameters().size(); ++i)
        std::cout << expectedParameters()[i].id << "=" << plugin->get (static_cast<int> (i)) << "\n";
    return 0;
}
} // namespace

int main (int argc, char** argv)
{
    juce::StringArray args;
    for (int i = 1; i < argc; ++i)
        args.add (juce::String (juce::CharPointer_UTF8 (argv[i])));

    const juce::ScopedJuceInitialiser_GUI juceInitialiser;
    return run (args);
}
