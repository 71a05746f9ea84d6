#pragma once

#include <string>

namespace brelloc {

// Standard input, output and error may be closed when the program starts
// (`>&-`). The next file opened would then get one of their numbers, and what
// is meant for standard output would land in it. Call this first thing in
// main: it notes which of descriptors 0 to 2 are closed and holds each such
// number with /dev/null, so nothing else can take it.
void ReserveStandardDescriptors();

// Whether descriptor 0, 1 or 2 was closed when the program started (false for
// any other number, and before ReserveStandardDescriptors()).
bool StandardDescriptorClosed(int descriptor);

// "standard output is closed" and the like for descriptors 0 to 2.
std::string ClosedStandardDescriptorReason(int descriptor);

} // namespace brelloc
