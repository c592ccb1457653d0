/*
 * Turns command-line arguments into validator options and supplies the usage text. parse reads the
 * arguments in one pass, then checks the combination. A bundle is required, the format comes from
 * --format or else from the bundle's extension, and LV2 also needs a URI. Any failure returns no
 * options, with a message in error.
 */
#include "ValidatorOptions.h"

namespace validation
{
std::optional<ValidatorOptions> ValidatorOptions::parse (const juce::StringArray& arguments, juce::String& error)
{
    ValidatorOptions options;
    juce::String format;

    for (int i = 0; i < arguments.size(); ++i)
    {
        const auto& argument = arguments[i];
        // Takes the argument after the option by advancing the loop index, so the value is not
        // read again as an option; at the end of the list it sets the error instead.
        const auto value = [&]() -> std::optional<juce::String>
        {
            if (i + 1 >= arguments.size())
            {
                error = argument + " needs a value";
                return std::nullopt;
            }
            return arguments[++i];
        };

        if (argument == "--help" || argument == "-h")
        {
            options.helpRequested = true;
        }
        else if (argument == "--quick")
        {
            options.quick = true;
        }
        else if (argument == "--no-editor")
        {
            options.editor = false;
        }
        else if (argument == "--format" || argument == "--bundle" || argument == "--uri")
        {
            const auto given = value();
            if (! given.has_value())
                return std::nullopt;
            // A repeated option overwrites the earlier value.
            if (argument == "--format")
                format = given->toLowerCase();
            else if (argument == "--bundle")
                options.location.bundle =
                    hosting::bundleContaining (juce::File::getCurrentWorkingDirectory().getChildFile (*given));
            else
                options.location.lv2Uri = *given;
        }
        else
        {
            // Unknown arguments fail at once, even when --help came earlier.
            error = "unknown option " + argument + " (see --help)";
            return std::nullopt;
        }
    }

    // Help skips every later requirement, so --help alone parses without a bundle.
    if (options.helpRequested)
        return options;

    if (options.location.bundle == juce::File())
    {
        error = "--bundle is needed";
        return std::nullopt;
    }

    if (format.isEmpty())
        format = options.location.bundle.getFileExtension().substring (1).toLowerCase();

    if (format == "vst3")
        options.location.format = hosting::PluginFormat::vst3;
    else if (format == "lv2")
        options.location.format = hosting::PluginFormat::lv2;
    else
    {
        error = "--format must be vst3 or lv2";
        return std::nullopt;
    }

    if (options.location.format == hosting::PluginFormat::lv2 && options.location.lv2Uri.isEmpty())
    {
        error = "an LV2 bundle needs the plug-in's --uri";
        return std::nullopt;
    }

    return options;
}

juce::String ValidatorOptions::helpText()
{
    // The options listed here must stay in step with those parse accepts.
    return "Usage: ambrel-validator --bundle PATH [--format vst3|lv2] [--uri URI] [--quick] [--no-editor]\n"
           "Loads the built ORU Ambrel Acoustic the way a host does and checks what hosts rely on:\n"
           "lifecycle and identity, parameters, latency and audio at every sample rate and block size,\n"
           "automation from a second thread, saved state, bad input and the editor.\n\n"
           "  --bundle PATH   the .vst3 or .lv2 bundle, or any file inside it\n"
           "  --format F      vst3 or lv2 (default: from the bundle's extension)\n"
           "  --uri URI       the LV2 plug-in's URI (needed for LV2)\n"
           "  --quick         a subset: fewer rates, block sizes, rounds and changes\n"
           "  --no-editor     skip the editor checks (they need an X display)\n"
           "  --help          this text\n\n"
           "Prints one line per check with its figure and a summary; exits with 1 when a check fails\n"
           "and 2 when the options are wrong.\n";
}
} // namespace validation
