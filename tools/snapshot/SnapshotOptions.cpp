/*
 * Turns the snapshot command's argument list into a SnapshotOptions value and supplies its usage
 * text. parse walks the arguments once, from left to right. An option that takes a value reads the
 * next argument and then moves the index past it, so that value is never read again as an option.
 * The first problem stops parsing, writes a message into error and yields no options. A repeated
 * option overwrites the earlier one, except --set, which adds to a list.
 */
#include "SnapshotOptions.h"

#include "CommandLineNumber.h"

std::optional<SnapshotOptions> SnapshotOptions::parse (const juce::StringArray& arguments, juce::String& error)
{
    SnapshotOptions options;

    for (int i = 0; i < arguments.size(); ++i)
    {
        const auto& argument = arguments[i];
        // The value is only ever the following argument, so an option at the end of the list has
        // none; value is then empty and is used only after needsValue has checked.
        const auto hasValue = i + 1 < arguments.size();
        const auto value = hasValue ? arguments[i + 1] : juce::String();

        // Sets error when the option is the last argument, so each caller can return nullopt
        // straight away.
        const auto needsValue = [&]
        {
            if (! hasValue)
                error = argument + " needs a value";

            return hasValue;
        };

        // Parses value into target and consumes it by advancing the loop index. On a missing or
        // non-numeric value, target is left unchanged and error is set.
        const auto readNumber = [&] (float& target)
        {
            if (! needsValue())
                return false;

            const auto number = CommandLineNumber::real (value);

            if (! number.has_value())
            {
                error = argument + " expects a number, not \"" + value + "\"";
                return false;
            }

            target = static_cast<float> (*number);
            ++i;
            return true;
        };

        if (argument == "--help" || argument == "-h")
        {
            options.helpRequested = true;
        }
        else if (argument == "--width")
        {
            float width = 0.0f;

            if (! readNumber (width))
                return std::nullopt;

            // Out-of-range widths are clamped rather than refused: --width 0 gives 1, --width
            // 250000 gives 100000, and 640.7 truncates to 640.
            options.width = static_cast<int> (juce::jlimit (1.0f, 100000.0f, width));
        }
        else if (argument == "--output" || argument == "-o")
        {
            if (! needsValue())
                return std::nullopt;

            // A relative path resolves against the working directory at parse time, so
            // "shots/a.png" becomes that directory's shots/a.png.
            options.output = juce::File::getCurrentWorkingDirectory().getChildFile (value);
            ++i;
        }
        else if (argument == "--side")
        {
            if (! needsValue())
                return std::nullopt;

            // The comparison is case-sensitive, so "Rear" is refused.
            if (value != "front" && value != "rear")
            {
                error = "--side is front or rear";
                return std::nullopt;
            }

            options.rear = value == "rear";
            ++i;
        }
        else if (argument == "--set")
        {
            if (! needsValue())
                return std::nullopt;

            // Only the presence of '=' is checked; the text is kept whole, and each repeated --set
            // adds another entry in order.
            if (! value.containsChar ('='))
            {
                error = "--set expects ID=VALUE, not \"" + value + "\"";
                return std::nullopt;
            }

            options.parameterAssignments.add (value);
            ++i;
        }
        else if (argument == "--input-level")
        {
            if (! readNumber (options.inputLevelDb))
                return std::nullopt;
        }
        else if (argument == "--output-level")
        {
            if (! readNumber (options.outputLevelDb))
                return std::nullopt;
        }
        else if (argument == "--gain-reduction")
        {
            if (! readNumber (options.gainReductionDb))
                return std::nullopt;
        }
        else if (argument == "--input-clip")
        {
            options.inputClip = true;
        }
        else if (argument == "--output-clip")
        {
            options.outputClip = true;
        }
        else
        {
            error = "unknown option " + argument;
            return std::nullopt;
        }
    }

    // Checked after the loop so that --output may appear anywhere. A default File() stands for not
    // given, and --help alone is enough.
    if (! options.helpRequested && options.output == juce::File())
    {
        error = "--output is required";
        return std::nullopt;
    }

    return options;
}

juce::String SnapshotOptions::helpText()
{
    // The defaults and flags listed here must stay in step with the parsing above and the member
    // initialisers.
    return "Renders the ORU Ambrel Acoustic editor to a PNG file.\n"
           "\n"
           "Usage: ambrel_snapshot --output FILE.png [options]\n"
           "\n"
           "  --output, -o FILE      PNG file to write (required)\n"
           "  --width PIXELS         window width; the editor keeps it within 480 .. 1600 and 4:3 (default 1200)\n"
           "  --side front|rear      which side of the panel to show (default front)\n"
           "  --set ID=VALUE         a parameter by ID in its own units, e.g. IN_GAIN=6.5, BYPASS=On,\n"
           "                         INPUT_SOURCE=\"LINE 1\", HPF_STATE=\"80 Hz (18 dB/oct)\", COMP_ROUTING=Pre;\n"
           "                         repeat for several parameters\n"
           "  --input-level DB       RMS level shown by the input meter (default -100)\n"
           "  --input-clip           light the input meter's CLIP LED\n"
           "  --output-level DB      RMS level shown by the output meter (default -100)\n"
           "  --output-clip          light the output meter's CLIP LED\n"
           "  --gain-reduction DB    compressor gain reduction, 0 or negative (default 0)\n"
           "  --help, -h             this text\n"
           "\n"
           "Needs an X display; run it under xvfb-run -a when there is none.\n";
}
