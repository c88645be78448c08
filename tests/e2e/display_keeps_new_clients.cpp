// Run on the display the display tests get: a client that has connected but
// not yet finished setting up when the last running client leaves must be
// answered, not dropped. An X server that resets when its last client leaves
// drops it; a game starting while an xdotool call ends then sees no display.
//
// Speaks the X protocol's connection set-up over the local socket itself, so
// that it controls which client is at which stage.
#include <poll.h>
#include <signal.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

namespace {

int connectToDisplay(const std::string& socketPath)
{
    int fd = socket(AF_UNIX, SOCK_STREAM, 0);
    if (fd < 0)
        return -1;
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    std::snprintf(address.sun_path, sizeof address.sun_path, "%s", socketPath.c_str());
    if (connect(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0) {
        close(fd);
        return -1;
    }
    return fd;
}

bool readAll(int fd, unsigned char* buffer, size_t size)
{
    size_t got = 0;
    while (got < size) {
        ssize_t n = read(fd, buffer + got, size - got);
        if (n <= 0)
            return false;
        got += static_cast<size_t>(n);
    }
    return true;
}

// Sends the set-up request (little-endian, protocol 11.0, no authorisation)
// and reads the whole answer: true when the server accepted the client.
bool setUp(int fd)
{
    const unsigned char request[12] = {'l', 0, 11, 0, 0, 0, 0, 0, 0, 0, 0, 0};
    if (write(fd, request, sizeof request) != static_cast<ssize_t>(sizeof request))
        return false;
    unsigned char head[8];
    if (!readAll(fd, head, sizeof head))
        return false;
    std::vector<unsigned char> rest(4u * (head[6] | head[7] << 8));
    return readAll(fd, rest.data(), rest.size()) && head[0] == 1;
}

// A round trip on a running client (GetInputFocus), so that the server has
// gone through its waiting loop, and accepted any connection made before it.
bool roundTrip(int fd)
{
    const unsigned char request[4] = {43, 0, 1, 0};
    if (write(fd, request, sizeof request) != static_cast<ssize_t>(sizeof request))
        return false;
    unsigned char reply[32];
    if (!readAll(fd, reply, sizeof reply))
        return false;
    return reply[0] == 1;
}

int fail(const char* what)
{
    std::fprintf(stderr, "FAIL: %s\n", what);
    return 1;
}

}  // namespace

int main()
{
    signal(SIGPIPE, SIG_IGN);
    const char* display = std::getenv("DISPLAY");
    if (!display || display[0] != ':')
        return fail("DISPLAY names no local display");
    std::string number(display + 1);
    number = number.substr(0, number.find('.'));
    const std::string socketPath = "/tmp/.X11-unix/X" + number;

    int running = connectToDisplay(socketPath);
    if (running < 0 || !setUp(running))
        return fail("the first client could not connect");
    int starting = connectToDisplay(socketPath);
    if (starting < 0)
        return fail("the second client could not connect");
    if (!roundTrip(running))
        return fail("the first client got no reply");
    close(running);

    // A server that drops the half-connected client does so at once; one that
    // keeps it says nothing until it is spoken to.
    pollfd watch{starting, POLLIN, 0};
    if (poll(&watch, 1, 3000) > 0)
        return fail("the server dropped a client that was still connecting");
    if (!setUp(starting))
        return fail("the second client was refused");
    close(starting);
    std::puts("ok");
    return 0;
}
