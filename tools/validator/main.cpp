/*
 * Turns the command-line arguments into options, opens the plug-in once and, only if that works,
 * runs the check groups in a fixed order on one shared context, then prints a summary. The exit
 * status is 2 for unusable arguments, 0 for help or no failures, and 1 otherwise.
 */
#include "AutomationChecks.h"
#include "ConsoleHost.h"
#include "EditorChecks.h"
#include "LifecycleChecks.h"
#include "ParameterChecks.h"
#include "PreparationChecks.h"
#include "RecoveryChecks.h"
#include "StateChecks.h"
#include "ValidatorOptions.h"

#include <iostream>

int main (int argc, char** argv)
{
    // argv[0] is the program name, so the arguments start at index 1.
    juce::StringArray arguments;
    for (int i = 1; i < argc; ++i)
        arguments.add (juce::String (juce::CharPointer_UTF8 (argv[i])));

    juce::String error;
    const auto options = validation::ValidatorOptions::parse (arguments, error);
    if (! options.has_value())
    {
        std::cerr << "ambrel-validator: " << error << "\n";
        return 2;
    }
    if (options->helpRequested)
    {
        std::cout << validation::ValidatorOptions::helpText();
        return 0;
    }

    // Editor checks need both the option and a non-empty DISPLAY, and the X11 setup runs before
    // the JUCE initialiser below.
    const auto wantsEditor = options->editor && juce::SystemStats::getEnvironmentVariable ("DISPLAY", {}).isNotEmpty();
    if (wantsEditor)
        hosting::initialiseX11ForConsoleHost();

    const juce::ScopedJuceInitialiser_GUI juceInitialiser;
    const auto start = juce::Time::getMillisecondCounterHiRes();

    hosting::PluginLoader loader;
    validation::CheckReport report (std::cout);
    validation::ValidationContext context { loader, options->location, report, options->quick };

    std::cout << "Validating the " << hosting::toString (options->location.format) << " in "
              << options->location.bundle.getFullPathName() << (options->quick ? " (quick)" : "") << "\n";

    // When the plug-in cannot be opened, no check group runs, but the summary is still printed.
    if (context.openPlugin ("at all") != nullptr)
    {
        validation::checkLifecycle (context);
        validation::checkParameters (context);
        validation::checkPreparations (context);
        validation::checkAutomation (context);
        validation::checkState (context);
        validation::checkRecovery (context);

        if (wantsEditor)
            validation::checkEditor (context);
        else
            std::cout << "\nEditor checks skipped: " << (options->editor ? "no X display" : "--no-editor") << "\n";
    }

    // Elapsed milliseconds become seconds, so 2500 ms gives 2.5.
    report.printSummary ((juce::Time::getMillisecondCounterHiRes() - start) / 1000.0);
    return report.failureCount() == 0 ? 0 : 1;
}
