// A module left over from another build of the program.
#include "base/shared_module.h"

TIKO_MODULE_EXPORT const char* tiko_module_build() {
    return "0.0.1-elsewhere";
}

TIKO_MODULE_EXPORT int tiko_test_answer() {
    return 13;
}
