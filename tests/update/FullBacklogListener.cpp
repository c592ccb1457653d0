/*
 * Makes a loopback listener that never accepts connections. It then opens client connections to it
 * until one fails to complete within settleMs, which shows the listen queue is full. The
 * destructor closes every socket, and getEndpoint builds a URL from the port the kernel chose.
 */
#include "FullBacklogListener.h"

#include "LoopbackHttpServer.h"

#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

namespace
{
// Caps the attempts, so a kernel that keeps completing connects ends the loop with blocking still
// false.
constexpr int maxQueuedConnections = 8;
constexpr int settleMs = 200;

sockaddr_in loopbackAddress (int port)
{
    sockaddr_in address {};
    address.sin_family = AF_INET;
    address.sin_port = htons (static_cast<uint16_t> (port));
    address.sin_addr.s_addr = htonl (INADDR_LOOPBACK);
    return address;
}

/** Starts a non-blocking connect; true when it completes within settleMs. */
bool connectsPromptly (int handle, int port)
{
    const auto address = loopbackAddress (port);
    ::fcntl (handle, F_SETFL, ::fcntl (handle, F_GETFL) | O_NONBLOCK);

    // A zero return means the connect completed at once. Otherwise it is still pending, and poll
    // waits up to settleMs for the socket to become writable.
    if (::connect (handle, reinterpret_cast<const sockaddr*> (&address), sizeof (address)) == 0)
        return true;

    pollfd writable { handle, POLLOUT, 0 };
    // poll returns 0 when settleMs passes with the connect still pending, which marks the hanging
    // attempt.
    return ::poll (&writable, 1, settleMs) == 1;
}
} // namespace

FullBacklogListener::FullBacklogListener()
{
    listenerHandle = ::socket (AF_INET, SOCK_STREAM, 0);
    // Port 0 lets bind pick a free port, which getsockname later writes back into address.
    auto address = loopbackAddress (0);
    socklen_t length = sizeof (address);

    // A backlog of 0 asks for the smallest queue the kernel allows. On any failure port stays 0
    // and blocking stays false, so isBlocking reports that the set-up did not work.
    if (::bind (listenerHandle, reinterpret_cast<const sockaddr*> (&address), sizeof (address)) != 0
        || ::listen (listenerHandle, 0) != 0
        || ::getsockname (listenerHandle, reinterpret_cast<sockaddr*> (&address), &length) != 0)
        return;

    port = ntohs (address.sin_port);

    // Connections that the listener never accepts fill its queue; the first one left hanging
    // shows that further attempts are dropped.
    for (int i = 0; i < maxQueuedConnections && ! blocking; ++i)
    {
        queuedHandles.push_back (::socket (AF_INET, SOCK_STREAM, 0));
        blocking = ! connectsPromptly (queuedHandles.back(), port);
    }
}

FullBacklogListener::~FullBacklogListener()
{
    for (const auto handle : queuedHandles)
        ::close (handle);

    if (listenerHandle >= 0)
        ::close (listenerHandle);
}

juce::URL FullBacklogListener::getEndpoint() const { return LoopbackHttpServer::endpointAt (port); }
