#include "EditorChecks.h"

#include "BackgroundAudio.h"
#include "MessagePump.h"

#include <optional>

namespace validation
{
namespace
{
constexpr int minWidth = 480, maxWidth = 1600;
constexpr int defaultWidth = 650;

/** The height the editor keeps for a width: 4:3, truncated. */
int heightFor (int width) { return width * 900 / 1200; }

juce::String sizeText (juce::Point<int> size) { return juce::String (size.x) + " x " + juce::String (size.y); }

/** A size within the limits at 4:3; a host may round the height by a pixel. */
bool isLegal (juce::Point<int> size)
{
    return size.x >= minWidth && size.x <= maxWidth && std::abs (size.y - heightFor (size.x)) <= 1;
}

bool matches (juce::Point<int> size, std::optional<int> expectedWidth)
{
    return isLegal (size) && (! expectedWidth.has_value() || size.x == *expectedWidth);
}

/** What the editor must make of a requested size: the width limited to 480 .. 1600 when the
    request is 4:3; for any other shape the editor chooses, so only the rule applies. */
std::optional<int> widthFor (juce::Point<int> requested)
{
    if (requested.y * 4 != requested.x * 3)
        return std::nullopt;
    return juce::jlimit (minWidth, maxWidth, requested.x);
}

struct OpenedEditor
{
    std::unique_ptr<juce::AudioProcessorEditor> editor;
    juce::Point<int> size;
};

OpenedEditor openEditor (hosting::PluginUnderTest& plugin)
{
    OpenedEditor opened { std::unique_ptr<juce::AudioProcessorEditor> (plugin.instance().createEditorIfNeeded()), {} };
    if (opened.editor == nullptr)
        return opened;

    opened.editor->setTopLeftPosition (40, 40);
    opened.editor->addToDesktop (juce::ComponentPeer::windowHasTitleBar);
    opened.editor->setVisible (true);
    hosting::pumpMessagesUntil ([&] { return opened.editor->getWidth() > 10 && opened.editor->isShowing(); }, 2000);
    hosting::pumpMessagesFor (100);
    opened.size = { opened.editor->getWidth(), opened.editor->getHeight() };
    return opened;
}

void closeEditor (OpenedEditor& opened)
{
    // JUCE 7.0.5's XEmbed host answers a plug-in window's resize with a message to itself that
    // outlives it if the window closes first; let such messages arrive before the window goes.
    hosting::pumpMessagesFor (200);
    opened.editor.reset();
    hosting::pumpMessagesFor (30);
}
} // namespace

void checkEditor (ValidationContext& context)
{
    auto& report = context.report;
    report.section ("Editor");

    auto plugin = context.openPlugin ("for its editor");
    if (plugin == nullptr)
        return;
    plugin->setChannels (2);
    plugin->prepare (48000.0, 512);

    // Ten openings, each resized on a way through the limits; the next opening shows whether the
    // editor kept the size. The last size is the one the saved state must carry.
    const std::vector<juce::Point<int>> requests { { 480, 360 },  { 1600, 1200 }, { 300, 225 }, { 2000, 1500 },
                                                   { 1000, 750 }, { 1000, 900 },  { 800, 600 }, { 640, 480 },
                                                   { 1280, 960 }, { 1200, 900 } };

    std::optional<int> expectedWidth = defaultWidth;
    int opened = 0;
    {
        BackgroundAudio audio (*plugin);

        for (size_t round = 0; round < requests.size(); ++round)
        {
            auto editor = openEditor (*plugin);
            if (editor.editor == nullptr)
                break;
            ++opened;

            const auto requested = requests[round];
            editor.editor->setSize (requested.x, requested.y);
            hosting::pumpMessagesFor (150);
            const juce::Point<int> shown { editor.editor->getWidth(), editor.editor->getHeight() };

            // A hosted VST3 asks the editor before it takes a size; JUCE's LV2 host gives the
            // plug-in's window any size and the editor fits itself inside, which the next
            // opening shows.
            auto figure = "opened at " + sizeText (editor.size) + ", asked for " + sizeText (requested);
            auto passed = matches (editor.size, expectedWidth);
            expectedWidth = widthFor (requested);
            if (context.isVst3())
            {
                figure << ", host shows " << sizeText (shown);
                passed = passed && matches (shown, expectedWidth);
                expectedWidth = shown.x;
            }

            closeEditor (editor);
            report.expect (passed, "editor opening " + juce::String (round + 1), figure);
        }

        audio.stop();
        report.expect (opened == static_cast<int> (requests.size()) && audio.nonFiniteSamples() == 0,
                       "opened and closed " + juce::String (requests.size()) + " times while audio plays",
                       juce::String (opened) + " editors, " + juce::String (audio.blocksProcessed())
                           + " audio blocks on their own thread, " + juce::String (audio.nonFiniteSamples())
                           + " non-finite samples");
    }

    // The width travels with the project: saved through the host, restored into a new instance.
    const auto state = plugin->saveState();
    plugin.reset();

    auto restored = context.openPlugin ("to restore the window width into");
    if (restored == nullptr)
        return;
    restored->restoreState (state);
    restored->settle();

    auto editor = openEditor (*restored);
    const auto size = editor.size;
    const auto passed = editor.editor != nullptr && matches (size, expectedWidth);
    closeEditor (editor);
    report.expect (passed, "window width restored with the state in a new instance",
                   "opens at " + sizeText (size) + " after the last size " + sizeText (requests.back()));
}
} // namespace validation
