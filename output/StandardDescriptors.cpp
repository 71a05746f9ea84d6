/*
 * Notes once, at start-up, which of descriptors 0 to 2 were closed, as bits of one atomic mask,
 * and tries to hold each closed number with /dev/null so no later file can take it; the other two
 * functions only read that mask or name the descriptor.
 */
#include "StandardDescriptors.h"

#include <atomic>

#include <fcntl.h>
#include <unistd.h>

namespace brelloc {

namespace {

std::atomic<unsigned> g_closed{0}; // bit n: descriptor n was closed at start

} // namespace

void ReserveStandardDescriptors()
{
    unsigned closed = 0;
    for (int descriptor = 0; descriptor <= 2; ++descriptor) {
        if (fcntl(descriptor, F_GETFD) != -1)
            continue;
        // The bit is set even when /dev/null cannot be opened, so the stream still counts as
        // closed.
        closed |= 1u << descriptor;
        // open() returns the lowest free number, which is this one.
        const int fd = open("/dev/null", O_RDWR);
        if (fd >= 0 && fd != descriptor) {
            dup2(fd, descriptor);
            close(fd);
        }
    }
    g_closed = closed;
}

bool StandardDescriptorClosed(int descriptor)
{
    return descriptor >= 0 && descriptor <= 2 && (g_closed & (1u << descriptor)) != 0;
}

std::string ClosedStandardDescriptorReason(int descriptor)
{
    static const char* const names[] = {"standard input", "standard output", "standard error"};
    return descriptor >= 0 && descriptor <= 2 ? std::string(names[descriptor]) + " is closed"
                                              : std::string("the descriptor is closed");
}

} // namespace brelloc
