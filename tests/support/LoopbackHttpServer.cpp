/*
 * Runs an HTTP server that serves one connection at a time on its own thread: run polls the
 * listener, and serve reads the request head, records its first line and the request count, then
 * plays the scripted Reply's behaviour. Every wait loop polls in pollMs slices and checks
 * threadShouldExit, so the destructor's stopThread can end a connection held open or streaming.
 * lastRequestLine is shared with the test thread under requestLock, and numRequests is atomic.
 */
#include "LoopbackHttpServer.h"

#include <sys/socket.h>

#include <cerrno>

namespace
{
constexpr int pollMs = 10;
constexpr int stopTimeoutMs = 5000;

const char* reasonPhrase (int statusCode)
{
    switch (statusCode)
    {
        case 200:
            return "OK";
        case 404:
            return "Not Found";
        case 500:
            return "Internal Server Error";
        default:
            return "Unknown";
    }
}
} // namespace

LoopbackHttpServer::LoopbackHttpServer (Reply replyToGive) :
    juce::Thread ("LoopbackHttpServer"), reply (std::move (replyToGive))
{
    // Port 0 lets the system pick a free port, read back later by getEndpoint.
    listener.createListener (0, "127.0.0.1");
    startThread();
}

LoopbackHttpServer::~LoopbackHttpServer()
{
    // The thread is stopped first, so the listener is closed only once nothing polls it.
    stopThread (stopTimeoutMs);
    listener.close();
}

juce::URL LoopbackHttpServer::getEndpoint() const { return endpointAt (listener.getBoundPort()); }

juce::String LoopbackHttpServer::getLastRequestLine() const
{
    const juce::ScopedLock lock (requestLock);
    return lastRequestLine;
}

juce::URL LoopbackHttpServer::getRefusingEndpoint()
{
    juce::StreamingSocket socket;
    // Binding port 0 and closing at once yields a port just seen free, so connecting to it is
    // refused unless another process takes it in between.
    socket.createListener (0, "127.0.0.1");
    const auto port = socket.getBoundPort();
    socket.close();
    return endpointAt (port);
}

juce::URL LoopbackHttpServer::endpointAt (int port)
{
    return juce::URL ("http://127.0.0.1:" + juce::String (port) + "/api/check_version.php");
}

void LoopbackHttpServer::run()
{
    while (! threadShouldExit())
    {
        // Polling instead of blocking in waitForNextConnection lets the exit check run every
        // pollMs.
        if (listener.waitUntilReady (true, pollMs) <= 0)
            continue;

        // Destroying the socket when serve returns closes the connection, which is how each
        // behaviour hangs up.
        if (const std::unique_ptr<juce::StreamingSocket> connection { listener.waitForNextConnection() })
            serve (*connection);
    }
}

void LoopbackHttpServer::serve (juce::StreamingSocket& connection)
{
    const auto head = readRequestHead (connection);

    {
        const juce::ScopedLock lock (requestLock);
        // With no CRLF in the head, find returns npos and substr keeps the whole head.
        lastRequestLine = juce::String (head.substr (0, head.find ("\r\n")));
    }

    // Counted before any behaviour runs, so requests that get no answer count too.
    ++numRequests;

    if (reply.behaviour == Behaviour::closeWithoutAnswer)
        return;

    if (reply.behaviour == Behaviour::neverAnswer)
    {
        holdOpen (connection);
        return;
    }

    // holdOpen is false when the client hung up or the server is stopping; then nothing is sent.
    if (reply.behaviour == Behaviour::answerLate && ! holdOpen (connection, lateAnswerMs))
        return;

    const auto responseHead = makeHead();

    if (! sendAll (connection, responseHead.data(), responseHead.size()))
        return;

    const auto cutShort = reply.behaviour == Behaviour::stallMidBody || reply.behaviour == Behaviour::closeMidBody;
    // A 10-byte body announced as 10 bytes sends only 5.
    const auto bodyBytes = cutShort ? reply.body.size() / 2 : reply.body.size();

    if (! sendAll (connection, reply.body.data(), bodyBytes))
        return;

    if (reply.behaviour == Behaviour::stallMidBody)
        holdOpen (connection);
    else if (reply.behaviour == Behaviour::endlessBody)
        sendFillerUntilHungUp (connection);
}

std::string LoopbackHttpServer::readRequestHead (juce::StreamingSocket& connection)
{
    std::string head;
    char buffer[1024];

    // Stops at the blank line ending the head, or when the client closes or a read fails; bytes
    // read past the blank line stay in the result.
    while (! threadShouldExit() && head.find ("\r\n\r\n") == std::string::npos)
    {
        if (connection.waitUntilReady (true, pollMs) <= 0)
            continue;

        const auto numRead = connection.read (buffer, static_cast<int> (sizeof (buffer)), false);

        if (numRead <= 0)
            break;

        head.append (buffer, static_cast<size_t> (numRead));
    }

    return head;
}

std::string LoopbackHttpServer::makeHead() const
{
    std::string head = "HTTP/1.1 " + std::to_string (reply.statusCode) + " " + reasonPhrase (reply.statusCode)
                       + "\r\nContent-Type: application/json\r\nConnection: close\r\n";

    if (reply.announceLength)
        head += "Content-Length: " + std::to_string (reply.body.size()) + "\r\n";

    return head + "\r\n";
}

bool LoopbackHttpServer::holdOpen (juce::StreamingSocket& connection, double timeoutMs)
{
    char buffer[256];
    const auto start = juce::Time::getMillisecondCounterHiRes();

    // Until the client gives up, the server stops or the time is up.
    while (! threadShouldExit())
    {
        // A negative timeout never expires.
        if (timeoutMs >= 0.0 && juce::Time::getMillisecondCounterHiRes() - start >= timeoutMs)
            return true;

        // A readable socket that then reads nothing means the client hung up; any data it does
        // send is discarded.
        if (connection.waitUntilReady (true, pollMs) > 0
            && connection.read (buffer, static_cast<int> (sizeof (buffer)), false) <= 0)
            return false;
    }
    return false;
}

void LoopbackHttpServer::sendFillerUntilHungUp (juce::StreamingSocket& connection)
{
    const std::string filler (4096, 'a');

    while (! threadShouldExit() && sendAll (connection, filler.data(), filler.size()))
    {
    }
}

bool LoopbackHttpServer::sendAll (juce::StreamingSocket& connection, const char* data, size_t numBytes)
{
    while (numBytes > 0 && ! threadShouldExit())
    {
        // MSG_NOSIGNAL: a client that hangs up early must not raise SIGPIPE in the test process.
        const auto numSent = ::send (connection.getRawSocketHandle(), data, numBytes, MSG_NOSIGNAL);

        if (numSent < 0 && (errno == EAGAIN || errno == EWOULDBLOCK))
        {
            connection.waitUntilReady (false, pollMs);
            continue;
        }

        if (numSent <= 0)
            return false;

        data += numSent;
        numBytes -= static_cast<size_t> (numSent);
    }

    // False when the thread is told to stop with bytes still unsent.
    return numBytes == 0;
}
