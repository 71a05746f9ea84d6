#include "Avx2.h"

#ifdef BRELLOC_AVX2
namespace brelloc {

bool HasAvx2()
{
    static const bool has = __builtin_cpu_supports("avx2");
    return has;
}

} // namespace brelloc
#endif
