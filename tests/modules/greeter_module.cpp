/*
 * A loadable module tagged with this build; its function returns 42.
 */
#include "base/shared_module.h"

TIKO_DEFINE_MODULE_BUILD

TIKO_MODULE_EXPORT int tiko_test_answer() {
    return 42;
}
