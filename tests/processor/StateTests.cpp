/*
 * Checks the saved state the processor writes and reads: an 8-byte header of a magic number and a
 * little-endian text length, single-line XML with a PARAMETERS root holding editorWidth and twelve
 * PARAM children, and a trailing zero. Saves must be byte-identical when repeated and restore
 * every value and the width into another instance. restoreState clamps the width and accepts a
 * lower-case root; on the malformed inputs tried, it returns false and leaves every value and the
 * width unchanged. Further tests save while another thread moves a parameter, and feed
 * SavedStateText::isSafeToParse texts it must accept or refuse, including a nesting limit.
 */
#include "../../processor/SavedStateText.h"
#include "ProcessorHarness.h"

#include <gtest/gtest.h>

#include <cstring>
#include <thread>

using test_support::getParameter;
using test_support::setParameter;
using test_support::stateEnvelope;

namespace
{
// The twelve parameter IDs; the saved XML is expected to hold one PARAM for each.
const std::vector<const char*> parameterIds { "BYPASS",    "IN_GAIN",   "OUT_GAIN",  "INPUT_SOURCE",
                                              "HPF_STATE", "LPF_STATE", "CUERPO",    "MADERA",
                                              "FOCO",      "BRILLO",    "COMPRESOR", "COMP_ROUTING" };

// Reads each parameter's current value in range units, keyed by ID, so two instances compare with
// one map equality.
std::map<juce::String, float> parameterValues (AmbrelAcousticAudioProcessor& processor)
{
    std::map<juce::String, float> values;
    for (const auto* id : parameterIds)
        values[id] = getParameter (processor, id);
    return values;
}

// Gives every parameter a value other than its default; HPF_STATE 0 and COMP_ROUTING 0 differ from
// their defaults of 2 and 1.
void setNonDefaults (AmbrelAcousticAudioProcessor& processor)
{
    setParameter (processor, "BYPASS", 1.0f);
    setParameter (processor, "IN_GAIN", 7.5f);
    setParameter (processor, "OUT_GAIN", -3.2f);
    setParameter (processor, "INPUT_SOURCE", 2.0f);
    setParameter (processor, "HPF_STATE", 0.0f);
    setParameter (processor, "LPF_STATE", 1.0f);
    setParameter (processor, "CUERPO", -4.4f);
    setParameter (processor, "MADERA", 11.9f);
    setParameter (processor, "FOCO", 0.3f);
    setParameter (processor, "BRILLO", -15.0f);
    setParameter (processor, "COMPRESOR", 0.707f);
    setParameter (processor, "COMP_ROUTING", 0.0f);
}

// Wraps getStateInformation so a test gets the saved block as a value.
juce::MemoryBlock save (AmbrelAcousticAudioProcessor& processor)
{
    juce::MemoryBlock block;
    processor.getStateInformation (block);
    return block;
}
} // namespace

TEST (SavedState, EnvelopeHoldsMagicLengthSingleLineXmlAndATerminatingZero)
{
    AmbrelAcousticAudioProcessor processor;
    const auto block = save (processor);
    const auto* bytes = static_cast<const juce::uint8*> (block.getData());

    // At least the 8 header bytes, one text byte and the trailing zero.
    ASSERT_GT (block.getSize(), 9u);
    EXPECT_EQ (std::vector<int> (bytes, bytes + 4), (std::vector<int> { 0x56, 0x43, 0x32, 0x21 }));
    const auto length = juce::ByteOrder::littleEndianInt (bytes + 4);
    // The length excludes the 8 header bytes and the trailing zero: a 600-byte block stores 591.
    EXPECT_EQ (length, block.getSize() - 9);
    EXPECT_EQ (bytes[block.getSize() - 1], 0);

    // Reads exactly the stored number of bytes after the header, as UTF-8.
    const juce::String text (juce::CharPointer_UTF8 (reinterpret_cast<const char*> (bytes + 8)), length);
    // The declaration and the root share one line, separated by a space.
    EXPECT_TRUE (text.startsWith ("<?xml version=\"1.0\" encoding=\"UTF-8\"?> <PARAMETERS ")) << text;
    EXPECT_FALSE (text.containsAnyOf ("\r\n"));

    const auto xml = juce::parseXML (text);
    ASSERT_NE (xml, nullptr);
    EXPECT_EQ (xml->getStringAttribute ("editorWidth"), "650");
    EXPECT_EQ (xml->getNumChildElements(), 12);

    std::map<juce::String, juce::String> stored;
    for (auto* param : xml->getChildWithTagNameIterator ("PARAM"))
        stored[param->getStringAttribute ("id")] = param->getStringAttribute ("value");

    for (const auto* id : parameterIds)
    {
        // Defaults as stored: 2 for both filter selectors, 1 for COMP_ROUTING and 0 for every
        // other ID.
        const auto expected = juce::String (id) == "HPF_STATE" || juce::String (id) == "LPF_STATE" ? 2.0
                              : juce::String (id) == "COMP_ROUTING"                                ? 1.0
                                                                                                   : 0.0;
        // Each ID must appear exactly once among the PARAM children.
        ASSERT_EQ (stored.count (id), 1u) << id;
        EXPECT_EQ (stored[id].getDoubleValue(), expected) << id;
    }
}

TEST (SavedState, SavingTheSameStateTwiceGivesTheSameBytes)
{
    AmbrelAcousticAudioProcessor processor;
    setNonDefaults (processor);
    // Two saves of an unchanged processor must be equal byte for byte.
    EXPECT_EQ (save (processor), save (processor));
}

TEST (SavedState, RestoresEveryValueAndTheWidthIntoAnotherInstance)
{
    AmbrelAcousticAudioProcessor source;
    setNonDefaults (source);
    // A width other than the default 650, so the restore is seen to carry it.
    source.editorWidth = 1024;
    const auto block = save (source);

    AmbrelAcousticAudioProcessor target;
    target.setStateInformation (block.getData(), static_cast<int> (block.getSize()));
    EXPECT_EQ (parameterValues (target), parameterValues (source));
    EXPECT_EQ (target.editorWidth.load(), 1024);

    // Restoring a save of the defaults onto a changed instance must bring back every default and
    // the 650 width, rather than leave the changed values in place.
    AmbrelAcousticAudioProcessor defaults, restored;
    setNonDefaults (restored);
    const auto defaultBlock = save (defaults);
    restored.setStateInformation (defaultBlock.getData(), static_cast<int> (defaultBlock.getSize()));
    EXPECT_EQ (parameterValues (restored), parameterValues (defaults));
    EXPECT_EQ (restored.editorWidth.load(), 650);
}

TEST (SavedState, WidthIsClampedAndOptionalAndTheRootNameIsCaseBlind)
{
    struct Case
    {
        const char* xml;
        int expectedWidth;
    };
    // Widths above 1600 clamp to it and widths below 480 rise to it; a non-numeric width ends at
    // 480; a lower-case root is accepted; a missing attribute keeps the 777 already set.
    const Case cases[] {
        { "<PARAMETERS editorWidth=\"2000\"/>", 1600 }, { "<PARAMETERS editorWidth=\"100\"/>", 480 },
        { "<PARAMETERS editorWidth=\"1201\"/>", 1201 }, { "<PARAMETERS editorWidth=\"wide\"/>", 480 },
        { "<parameters editorWidth=\"900\"/>", 900 },   { "<PARAMETERS/>", 777 },
    };

    for (const auto& c : cases)
    {
        AmbrelAcousticAudioProcessor processor;
        processor.editorWidth = 777;
        // stateEnvelope wraps the text in a header that restoreState accepts.
        const auto block = stateEnvelope (c.xml);
        EXPECT_TRUE (processor.restoreState (block.getData(), static_cast<int> (block.getSize()))) << c.xml;
        EXPECT_EQ (processor.editorWidth.load(), c.expectedWidth) << c.xml;
    }
}

TEST (SavedState, MalformedInputLeavesEverythingAsItWas)
{
    AmbrelAcousticAudioProcessor donor;
    setNonDefaults (donor);
    const auto valid = save (donor);

    auto truncatedLength = valid;
    // Clears the low two bytes of the little-endian length; for a saved text under 65536 bytes,
    // the stored length becomes 0.
    static_cast<juce::uint8*> (truncatedLength.getData())[4] = 0;
    static_cast<juce::uint8*> (truncatedLength.getData())[5] = 0;

    // Each case must be refused: short or empty blocks, a different magic, a zero length, non-XML,
    // cut-off XML, a different root, and a value that parses to NaN or to infinity.
    const std::vector<std::pair<const char*, juce::MemoryBlock>> cases {
        { "eight bytes", juce::MemoryBlock (valid.getData(), 8) },
        { "empty", juce::MemoryBlock() },
        { "other magic", stateEnvelope ("<PARAMETERS editorWidth=\"900\"/>", 0x12345678) },
        { "zero length", truncatedLength },
        { "not xml", stateEnvelope ("this is not XML at all") },
        { "cut-off xml", stateEnvelope ("<PARAMETERS editorWidth=\"900\"><PARAM id=\"IN_GAIN\" value=") },
        { "other root",
          stateEnvelope ("<SOMETHING editorWidth=\"900\"><PARAM id=\"IN_GAIN\" value=\"5\"/></SOMETHING>") },
        { "nan value",
          stateEnvelope ("<PARAMETERS editorWidth=\"900\"><PARAM id=\"IN_GAIN\" value=\"nan\"/></PARAMETERS>") },
        { "infinite value",
          stateEnvelope ("<PARAMETERS editorWidth=\"900\"><PARAM id=\"OUT_GAIN\" value=\"1e999\"/></PARAMETERS>") },
    };

    for (const auto& [name, block] : cases)
    {
        AmbrelAcousticAudioProcessor processor;
        // Values and a width that differ from both the defaults and the donor, so any partial
        // restore would show.
        setParameter (processor, "CUERPO", 3.3f);
        setParameter (processor, "LPF_STATE", 0.0f);
        processor.editorWidth = 700;
        const auto before = parameterValues (processor);

        // Every case must return false and leave all twelve values and the width exactly as
        // before.
        EXPECT_FALSE (processor.restoreState (block.getData(), static_cast<int> (block.getSize()))) << name;
        EXPECT_EQ (parameterValues (processor), before) << name;
        EXPECT_EQ (processor.editorWidth.load(), 700) << name;
    }
}

TEST (SavedState, ASaveDuringAKnobMoveStoresTheOldOrTheNewValue)
{
    AmbrelAcousticAudioProcessor processor;
    std::atomic<bool> running { true };

    std::thread mover (
        [&]
        {
            // Alternates MADERA between -7 and 9 as fast as it can until running goes false.
            for (int i = 0; running; ++i)
                setParameter (processor, "MADERA", i % 2 == 0 ? -7.0f : 9.0f);
        });

    for (int i = 0; i < 300; ++i)
    {
        AmbrelAcousticAudioProcessor restored;
        const auto block = save (processor);
        restored.setStateInformation (block.getData(), static_cast<int> (block.getSize()));
        const auto value = getParameter (restored, "MADERA");
        // A save may catch either value the mover writes, or the default 0 if the mover has not
        // yet run; any other value fails.
        ASSERT_TRUE (value == -7.0f || value == 9.0f || value == 0.0f) << value;
    }

    // Stops the mover before joining, so the thread ends before the processor it uses is
    // destroyed.
    running = false;
    mover.join();
}

TEST (SavedStateText, TakesWhatThePlugInWritesAndRefusesWhatTheXmlParserCannotTakeSafely)
{
    AmbrelAcousticAudioProcessor processor;
    setNonDefaults (processor);
    const auto written = save (processor);
    // Skips the 8-byte header; the saved block ends in a zero byte, so strlen stops at the end of
    // the XML.
    const auto* ownText = static_cast<const char*> (written.getData()) + 8;
    EXPECT_TRUE (SavedStateText::isSafeToParse (ownText, std::strlen (ownText)));

    // Each text is paired with whether it must pass. The plug-in's own shape, a declaration
    // followed by CRLF, quoted values holding '>', and single-quoted or spaced attributes pass.
    // Refused: '<' inside a value, unquoted values, attributes with no separating space or no
    // value, a declaration that is malformed or not at the very start, empty input, and comments,
    // DOCTYPE, processing instructions or text inside the root. A second root and unbalanced or
    // cut-off tags are refused too.
    const std::vector<std::pair<std::string, bool>> cases {
        { R"(<PARAMETERS editorWidth="650"><PARAM id="IN_GAIN" value="1"/></PARAMETERS>)", true },
        { "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n<PARAMETERS>\n  <PARAM id=\"A\" value=\"caf\xC3\xA9 > ok\"/>\n</PARAMETERS>",
          true },
        { "<PARAMETERS note='x' other = \"y\" />", true },
        { "<PARAMETERS note='<not a tag>'/>", false },
        { "<PARAMETERS><PARAM a=x\"<?x?>b\"/></PARAMETERS>", false },
        { "<PARAMETERS a=\"1\"b=\"2\"/>", false },
        { "<PARAMETERS a/>", false },
        { "<?xml version=\"1.0\" <a>?><PARAMETERS/>", false },
        { "<?xmlversion?><PARAMETERS/>", false },
        { "", false },
        { "<PARAMETERS note=\"\xC3\x28\"/>", false },
        { "<PARAMETERS/>\xFF", false },
        { "<PARAMETERS><?x?>a</PARAMETERS>", false },
        { "<PARAMETERS><!-- note --></PARAMETERS>", false },
        { "<!DOCTYPE x><PARAMETERS/>", false },
        { "<PARAMETERS>text</PARAMETERS>", false },
        { "<PARAMETERS/><PARAMETERS/>", false },
        { "<PARAMETERS><PARAM/>", false },
        { "<PARAMETERS></PARAM></PARAMETERS>", false },
        { "<PARAMETERS editorWidth=\"650", false },
        { " <?xml version=\"1.0\"?><PARAMETERS/>", false },
        { "<?xml version=\"1.0\"<PARAMETERS/>", false },
    };

    for (const auto& [text, safe] : cases)
        EXPECT_EQ (SavedStateText::isSafeToParse (text.data(), text.size()), safe) << text;

    // Nesting: the plug-in's two levels are fine, a few dozen are not.
    std::string nested;
    // Wraps an element maxNestingDepth times, the deepest nesting allowed.
    for (int depth = 0; depth < SavedStateText::maxNestingDepth; ++depth)
        nested = "<a>" + nested + "</a>";
    EXPECT_TRUE (SavedStateText::isSafeToParse (nested.data(), nested.size()));
    // One more level past the limit must be refused.
    nested = "<a>" + nested + "</a>";
    EXPECT_FALSE (SavedStateText::isSafeToParse (nested.data(), nested.size()));
}
