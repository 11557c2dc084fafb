#pragma once

#include "base/result.h"

#include <optional>
#include <string>
#include <string_view>

namespace tiko::ai {

// Every protected value starts with this text, followed by the scheme and its payload.
inline constexpr std::string_view kProtectedPrefix = "tiko-protected:v1:";

// Protects stored API keys with the platform's per-user secret protection. Implementations
// must be safe to call from any thread.
class SecretProtector {
public:
    virtual ~SecretProtector() = default;
    // The protected text form of a key, beginning with kProtectedPrefix.
    virtual Result<std::string> protect(const std::string& plain) = 0;
    // The key behind a protected text, or nothing when this user on this machine cannot
    // recover it (another machine's value, damaged text, a lost master key).
    virtual std::optional<std::string> unprotect(const std::string& protectedText) = 0;
    // Whether keys can be protected and unprotected in this run at all, and if not why: a
    // stored key that unprotects to nothing is then an error to show rather than no key.
    virtual Status available() { return {}; }
};

inline bool isProtectedForm(std::string_view stored) {
    return stored.substr(0, kProtectedPrefix.size()) == kProtectedPrefix;
}

} // namespace tiko::ai
