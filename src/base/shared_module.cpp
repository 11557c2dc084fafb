/*
 * Loads a library from an absolute folder, checks its build tag and hands it out as a move-only
 * owner of the system's handle. open() wraps the raw handle as soon as it has one, so a later
 * refusal unloads the library through the destructor. Addresses got from symbol() hold only while
 * the library stays mapped.
 */
#include "base/shared_module.h"

#include <cstring>
#include <utility>

#ifdef _WIN32
#include <windows.h>
#else
#include <dlfcn.h>
#endif

#ifndef TIKO_BUILD_TAG
#define TIKO_BUILD_TAG "unversioned"
#endif

namespace tiko {
namespace {

void closeHandle(void* handle) {
    // Default-made and moved-from objects arrive here with null.
    if (!handle) {
        return;
    }
#ifdef _WIN32
    FreeLibrary(static_cast<HMODULE>(handle));
#else
    dlclose(handle);
#endif
}

// The library then stays until the process ends, however often it is closed.
void keepForTheRun(void* handle, const std::filesystem::path& file) {
#ifdef _WIN32
    (void)file;
    // A module handle is the address the module is mapped at, which is why it can be passed as the
    // address to look up.
    HMODULE pinned = nullptr;
    GetModuleHandleExW(GET_MODULE_HANDLE_EX_FLAG_PIN | GET_MODULE_HANDLE_EX_FLAG_FROM_ADDRESS,
                       static_cast<LPCWSTR>(handle), &pinned);
#else
    (void)handle;
    // RTLD_NOLOAD finds the library already mapped and RTLD_NODELETE marks it to stay. The call
    // also takes a reference, which the dlclose below gives back.
    if (void* again = dlopen(file.c_str(), RTLD_NOW | RTLD_NOLOAD | RTLD_NODELETE)) {
        dlclose(again);
    }
#endif
}

} // namespace

const char* programBuildTag() {
    return TIKO_BUILD_TAG;
}

std::filesystem::path moduleFile(const std::filesystem::path& folder, const std::string& name) {
#ifdef _WIN32
    return folder / (name + ".dll");
#else
    return folder / ("lib" + name + ".so");
#endif
}

std::filesystem::path moduleFolderFor(const std::filesystem::path& program) {
    const std::filesystem::path dir = program.parent_path();
#ifdef _WIN32
    return dir;
#else
    // "/usr/bin/app" gives "/usr/lib/tiko-mer". The ".." is resolved in the text alone, without
    // following links.
    return (dir / ".." / "lib" / "tiko-mer").lexically_normal();
#endif
}

Result<SharedModule> SharedModule::open(const std::filesystem::path& folder,
                                        const std::string& name, Lifetime lifetime) {
    if (!folder.is_absolute()) {
        return Result<SharedModule>::failure("the program's own folder is not known");
    }
    const std::filesystem::path file = moduleFile(folder, name);
#ifdef _WIN32
    // Only the named file: no search of the PATH or the current folder for it or what it needs
    // beyond the program's own folder and the system's.
    void* handle = LoadLibraryExW(
        file.c_str(), nullptr, LOAD_LIBRARY_SEARCH_DLL_LOAD_DIR | LOAD_LIBRARY_SEARCH_DEFAULT_DIRS);
    if (!handle) {
        return Result<SharedModule>::failure("Could not load " + file.string() + ": error " +
                                             std::to_string(GetLastError()));
    }
#else
    // RTLD_NOW makes an unresolved function fail here, with a message, and not at its first call.
    void* handle = dlopen(file.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (!handle) {
        // Reading the message also clears it, so it is read once and kept.
        const char* why = dlerror();
        return Result<SharedModule>::failure(why ? std::string(why)
                                                 : "Could not load " + file.string());
    }
#endif
    SharedModule module(handle, file);
    using BuildFn = const char* (*)();
    const auto build = module.function<BuildFn>("tiko_module_build");
    if (!build) {
        return Result<SharedModule>::failure(file.string() + " is not a module of this program");
    }
    if (std::strcmp(build(), programBuildTag()) != 0) {
        // The tag's text lives in the library, so it is copied into the message before `module`
        // goes out of scope and unloads it.
        return Result<SharedModule>::failure(file.string() + " belongs to build \"" + build() +
                                             "\", not \"" + programBuildTag() + "\"");
    }
    // Only now that it is accepted: a module refused must not stay behind.
    if (lifetime == Lifetime::WholeRun) {
        keepForTheRun(handle, file);
    }
    return module;
}

SharedModule::~SharedModule() {
    closeHandle(handle_);
}

SharedModule::SharedModule(SharedModule&& other) noexcept
    : handle_(std::exchange(other.handle_, nullptr))
    , file_(std::move(other.file_)) {}

SharedModule& SharedModule::operator=(SharedModule&& other) noexcept {
    // Without this test a self-move would close the handle and then keep it, to be closed again
    // later.
    if (this != &other) {
        closeHandle(handle_);
        handle_ = std::exchange(other.handle_, nullptr);
        file_ = std::move(other.file_);
    }
    return *this;
}

void* SharedModule::symbol(const char* name) const {
    if (!handle_) {
        return nullptr;
    }
#ifdef _WIN32
    return reinterpret_cast<void*>(GetProcAddress(static_cast<HMODULE>(handle_), name));
#else
    return dlsym(handle_, name);
#endif
}

} // namespace tiko
