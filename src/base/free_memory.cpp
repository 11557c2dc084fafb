/*
 * Trims the glibc heap; with other C libraries does nothing.
 */
#include "base/free_memory.h"

#if defined(__GLIBC__)
#include <malloc.h>
#endif

namespace tiko {

void returnFreedMemory() {
#if defined(__GLIBC__)
    malloc_trim(0);
#endif
}

} // namespace tiko
