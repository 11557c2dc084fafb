#pragma once

// Fixed identity of the program. The packaged version (banner, executable resource) and the
// program version (command surface, update check) are deliberately different strings.
namespace tiko::identity {

inline constexpr const char* kProductName = "Tiko Mer";
inline constexpr const char* kAppIdentifier = "com.tiko.mer";
inline constexpr const char* kPackagedVersion = "1.3.5";
inline constexpr const char* kAppVersion = "1.3.7";
inline constexpr const char* kDescription = "Tiko Mer — a companion that lives on your desktop";
inline constexpr const char* kExecutableName = "tiko-mer";
inline constexpr const char* kSettingsWindowTitle = "Tiko Mer Settings";

#if defined(_WIN32)
inline constexpr const char* kPlatform = "windows";
#elif defined(__APPLE__)
inline constexpr const char* kPlatform = "macos";
#else
inline constexpr const char* kPlatform = "linux";
#endif

} // namespace tiko::identity
