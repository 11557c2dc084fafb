// A library that is not one of the program's modules: it has no build tag.
#include "base/shared_module.h"

TIKO_MODULE_EXPORT int tiko_test_answer() {
    return 7;
}
