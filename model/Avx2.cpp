#include "Avx2.h"

#ifdef BRELLOC_AVX2
#include <cstdlib>
#include <cstring>

namespace brelloc {

namespace {

// BRELLOC_TRACER_PLAIN set to anything but "" or "0" forces the plain forms,
// so that a machine with AVX2 tests them too.
bool PlainForced()
{
    const char* value = std::getenv("BRELLOC_TRACER_PLAIN");
    return value && *value && std::strcmp(value, "0") != 0;
}

} // namespace

bool HasAvx2()
{
    static const bool has = __builtin_cpu_supports("avx2") && !PlainForced();
    return has;
}

} // namespace brelloc
#endif
