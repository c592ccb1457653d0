#include "EditorTestHelpers.h"
#include "IsolatedUser.h"
#include "LoopbackHttpServer.h"
#include "MessagePump.h"

#include "../../update/HolmvaneVersionChecker.h"

#include <gtest/gtest.h>

using namespace editor_test;

// The editor's update check wired end to end: its own checker asks a loopback service, the canvas
// shows the answer on the logo, and closing the window never waits for the network.
namespace
{
constexpr auto downloadAddress = "https://oru-audio.example/download/ambrel-acoustic";

class UpdateWiring : public testing::Test
{
protected:
    static std::string offer()
    {
        return std::string (R"({"hay_actualizacion": true, "version_disponible": "1.1.0", "url_descarga": ")")
               + downloadAddress + "\"}";
    }

    UpdateService serviceAt (const LoopbackHttpServer& server) const { return { server.getEndpoint(), cacheFolder }; }

    juce::File cacheFile() const { return cacheFolder.getChildFile ("ORU_version_cache.json"); }

    const juce::File cacheFolder = test_support::isolatedHome().getNonexistentChildFile ("version-cache", {});
};

/** Share of the printed logo's light pixels that show red. */
double reddenedLogo (OruCanvas& canvas)
{
    const auto image = canvas.createComponentSnapshot (canvas.getLocalBounds());
    int light = 0, red = 0;
    for (int y = OruCanvas::logoBounds.getY(); y < OruCanvas::logoBounds.getBottom(); ++y)
        for (int x = OruCanvas::logoBounds.getX(); x < OruCanvas::logoBounds.getRight(); ++x)
        {
            const auto c = image.getPixelAt (x, y);
            const auto isRed = c.getRed() > 200 && c.getGreen() < 150 && c.getBlue() < 150;
            light += isRed || (c.getBrightness() > 0.6f && c.getSaturation() < 0.25f) ? 1 : 0;
            red += isRed ? 1 : 0;
        }
    return light > 0 ? static_cast<double> (red) / light : 0.0;
}

TEST_F (UpdateWiring, AnOfferedUpdatePulsesTheLogoAndAClickAsksToOpenItsAddress)
{
    LoopbackHttpServer server ({ LoopbackHttpServer::Behaviour::answer, 200, offer() });
    OpenEditor open (1200, false, {}, serviceAt (server));
    juce::StringArray opened;
    open.canvas().setAddressOpener ([&] (const juce::URL& address) { opened.add (address.toString (true)); });

    // The checker writes its cache and then posts its completion to the message thread.
    ASSERT_TRUE (hosting::pumpMessagesUntil ([&] { return cacheFile().existsAsFile(); }, 20000));
    hosting::pumpMessagesFor (300);
    EXPECT_EQ (server.getNumRequests(), 1);

    EXPECT_GT (reddenedLogo (open.canvas()), 0.5);

    click (open.canvas(), OruCanvas::logoBounds.getCentre().toFloat());
    EXPECT_EQ (opened, juce::StringArray (downloadAddress));
    EXPECT_FALSE (open.canvas().isShowingBack());
}

TEST_F (UpdateWiring, WithoutAnAnswerTheLogoStaysAndTurnsThePanel)
{
    const auto refusing = unreachableUpdateService();
    OpenEditor open (1200, false, {}, refusing);
    juce::StringArray opened;
    open.canvas().setAddressOpener ([&] (const juce::URL& address) { opened.add (address.toString (true)); });
    hosting::pumpMessagesFor (500);

    EXPECT_LT (reddenedLogo (open.canvas()), 0.01);
    click (open.canvas(), OruCanvas::logoBounds.getCentre().toFloat());
    EXPECT_TRUE (opened.isEmpty());
    EXPECT_TRUE (open.canvas().isShowingBack());
}

TEST_F (UpdateWiring, ClosingTheWindowMidRequestReturnsPromptlyAndNothingArrivesAfterwards)
{
    // The service would offer an update, but only after the window has been closed.
    LoopbackHttpServer server ({ LoopbackHttpServer::Behaviour::answerLate, 200, offer() });
    auto open = std::make_unique<OpenEditor> (1200, false, nullptr, serviceAt (server));
    juce::Component::SafePointer<OruCanvas> canvas (&open->canvas());

    ASSERT_TRUE (hosting::pumpMessagesUntil ([&] { return server.getNumRequests() > 0; }, 10000));

    const auto start = juce::Time::getMillisecondCounterHiRes();
    open.reset();
    const auto closingMs = juce::Time::getMillisecondCounterHiRes() - start;

    EXPECT_LT (closingMs, HolmvaneVersionChecker::retireTimeoutMs + 500.0);
    EXPECT_EQ (canvas.getComponent(), nullptr);

    // The cancelled request takes no late answer: nothing is cached and nothing is posted.
    EXPECT_TRUE (hosting::pumpMessagesUntil ([] { return HolmvaneVersionChecker::getNumRetiredStillRunning() == 0; },
                                             HolmvaneVersionChecker::stopTimeoutMs + 2000));
    hosting::pumpMessagesFor (LoopbackHttpServer::lateAnswerMs + 1000);
    EXPECT_FALSE (cacheFile().exists());
}
} // namespace
