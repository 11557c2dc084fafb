#pragma once

#include "host/app_identity.h"

#include <cstdio>
#include <stdexcept>
#include <string>

namespace tiko::test {

// Versions a version endpoint may announce, told relative to the program's own, so that the
// update checks keep their meaning when the version is bumped. Worked out here with plain
// arithmetic rather than with the parser under test.
struct ProgramVersions {
    unsigned long long major = 0, minor = 0, patch = 0;

    static ProgramVersions ofTheProgram() {
        ProgramVersions v;
        char rest = 0;
        if (std::sscanf(identity::kAppVersion, "%llu.%llu.%llu%c", &v.major, &v.minor, &v.patch,
                        &rest) != 3) {
            throw std::logic_error(std::string("not a plain version: ") + identity::kAppVersion);
        }
        return v;
    }

    std::string current() const { return text(major, minor, patch); }
    std::string nextPatch() const { return text(major, minor, patch + 1); }
    std::string nextMinor() const { return text(major, minor + 1, 0); }
    std::string nextMajor() const { return text(major + 1, 0, 0); }
    // The newest release before this one that differs in one place only.
    std::string previous() const {
        if (patch > 0) {
            return text(major, minor, patch - 1);
        }
        if (minor > 0) {
            return text(major, minor - 1, 99);
        }
        return text(major - 1, 99, 99);
    }

    static std::string text(unsigned long long a, unsigned long long b, unsigned long long c) {
        return std::to_string(a) + "." + std::to_string(b) + "." + std::to_string(c);
    }
};

} // namespace tiko::test
