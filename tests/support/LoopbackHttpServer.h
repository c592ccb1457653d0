#pragma once

#include <juce_core/juce_core.h>

#include <atomic>
#include <string>

/** An HTTP server on 127.0.0.1 that gives every request the same scripted reply, so that a test
    can play a version service that answers, hangs up, stays silent or misbehaves.
    Connections are served one at a time; the server stops when destroyed. */
class LoopbackHttpServer : private juce::Thread
{
public:
    enum class Behaviour
    {
        answer, // the whole reply, then the connection closes
        closeWithoutAnswer, // reads the request and hangs up
        neverAnswer, // reads the request and keeps the connection open in silence
        answerLate, // the whole reply after lateAnswerMs of silence, unless the client hangs up first
        stallMidBody, // headers and half the announced body, then silence
        closeMidBody, // headers and half the announced body, then hangs up
        endlessBody // the body, then filler without end until the client hangs up
    };

    struct Reply
    {
        Behaviour behaviour = Behaviour::answer;
        int statusCode = 200;
        std::string body;
        bool announceLength = true; // false: the end of the connection ends the body
    };

    /** Longer than a closing editor waits for its checker. */
    static constexpr int lateAnswerMs = 5000;

    explicit LoopbackHttpServer (Reply replyToGive);
    ~LoopbackHttpServer() override;

    /** "http://127.0.0.1:<port>/api/check_version.php" */
    juce::URL getEndpoint() const;

    int getNumRequests() const { return numRequests.load(); }
    juce::String getLastRequestLine() const;

    /** The endpoint of a loopback port nothing listens on: connections are refused. */
    static juce::URL getRefusingEndpoint();

    /** The version service's path on a loopback port. */
    static juce::URL endpointAt (int port);

private:
    void run() override;
    void serve (juce::StreamingSocket& connection);
    std::string readRequestHead (juce::StreamingSocket& connection);
    std::string makeHead() const;
    /** Waits in silence; true when the time is up with the client still there. */
    bool holdOpen (juce::StreamingSocket& connection, double timeoutMs = -1.0);
    void sendFillerUntilHungUp (juce::StreamingSocket& connection);

    bool sendAll (juce::StreamingSocket& connection, const char* data, size_t numBytes);

    const Reply reply;
    juce::StreamingSocket listener;
    std::atomic<int> numRequests { 0 };
    juce::CriticalSection requestLock;
    juce::String lastRequestLine;
};
