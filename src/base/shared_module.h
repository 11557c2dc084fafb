#pragma once

#include "base/result.h"

#include <filesystem>
#include <string>
#include <utility>

namespace tiko {

// A part of the program kept in a library of its own (sounds, the key store's crypto), loaded
// the first time it is needed so that a start that never needs it never maps its libraries.
// Modules are only ever taken from the program's own module folder, and one built for another
// version of the program is refused rather than trusted to match.
class SharedModule {
public:
    SharedModule() = default;
    ~SharedModule();
    SharedModule(SharedModule&& other) noexcept;
    SharedModule& operator=(SharedModule&& other) noexcept;
    SharedModule(const SharedModule&) = delete;
    SharedModule& operator=(const SharedModule&) = delete;

    // Whether the library goes when the last SharedModule holding it does. Some cannot: Qt
    // Multimedia ties itself to Qt's application object, which would call into unloaded code when
    // it goes, so the sound module stays until the process ends.
    enum class Lifetime { UntilClosed, WholeRun };

    // Loads "NAME" from `folder` (libNAME.so, or NAME.dll on Windows) and checks that it answers
    // `tiko_module_build()` with this program's build tag. A module refused is unloaded whatever
    // its lifetime. A folder that is not absolute is refused before anything is looked for:
    // the system would search its own paths for a bare name.
    static Result<SharedModule> open(const std::filesystem::path& folder, const std::string& name,
                                     Lifetime lifetime = Lifetime::UntilClosed);

    bool loaded() const { return handle_ != nullptr; }
    // The address of an exported C symbol, or nullptr.
    void* symbol(const char* name) const;
    template <typename Fn>
    Fn function(const char* name) const {
        return reinterpret_cast<Fn>(symbol(name));
    }
    // The module's entry point `name`, or the error that names the file lacking it.
    template <typename Fn>
    Result<Fn> entry(const char* name) const {
        if (const Fn fn = function<Fn>(name)) {
            return fn;
        }
        return Result<Fn>::failure(file_.string() + " has no " + name);
    }

private:
    SharedModule(void* handle, std::filesystem::path file)
        : handle_(handle)
        , file_(std::move(file)) {}
    void* handle_ = nullptr;
    std::filesystem::path file_;
};

// The file a module of that name has in `folder`.
std::filesystem::path moduleFile(const std::filesystem::path& folder, const std::string& name);

// Where the running program keeps its modules, beside the executable `program`: the folder of
// the executable on Windows, "../lib/tiko-mer" from it elsewhere (build/lib/tiko-mer in a build,
// /usr/lib/tiko-mer when installed).
std::filesystem::path moduleFolderFor(const std::filesystem::path& program);

// What every module and the program agree on; a module defines tiko_module_build() with
// TIKO_DEFINE_MODULE_BUILD in exactly one of its files.
const char* programBuildTag();

} // namespace tiko

#ifdef _WIN32
#define TIKO_MODULE_EXPORT extern "C" __declspec(dllexport)
#else
#define TIKO_MODULE_EXPORT extern "C" __attribute__((visibility("default")))
#endif

#define TIKO_DEFINE_MODULE_BUILD                                                                   \
    TIKO_MODULE_EXPORT const char* tiko_module_build() {                                           \
        return ::tiko::programBuildTag();                                                          \
    }
