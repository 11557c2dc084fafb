/*
 * Checks which libraries SharedModule accepts, how functions are looked up in them, and how long
 * they stay loaded. The tests open small fixture modules from one folder and compare the result,
 * the error text, or what the system reports as loaded. Loaded libraries are state of the whole
 * process, so the lifetime test depends on the order of its steps.
 */
#include "base/shared_module.h"

#include <gtest/gtest.h>

#ifdef _WIN32
#include <windows.h>
#else
#include <dlfcn.h>
#endif

namespace tiko {
namespace {

// Has to be absolute, since open refuses a relative folder.
const std::filesystem::path kFixtures = TIKO_TEST_MODULES;

TEST(SharedModule, AModuleOfThisBuildLoadsAndGivesItsFunctions) {
    auto module = SharedModule::open(kFixtures, "tiko_test_greeter");
    ASSERT_TRUE(module.ok()) << module.error();
    const auto answer = module->function<int (*)()>("tiko_test_answer");
    ASSERT_NE(answer, nullptr);
    EXPECT_EQ(answer(), 42);
    EXPECT_EQ(module->symbol("no_such_function"), nullptr);

    // Moving hands the library over: the source reports itself unloaded, while the new owner still
    // finds the function.
    SharedModule moved = std::move(module.value());
    EXPECT_TRUE(moved.loaded());
    EXPECT_FALSE(module->loaded());
    EXPECT_EQ(moved.function<int (*)()>("tiko_test_answer")(), 42);
}

TEST(SharedModule, WhatIsNotAModuleOfThisBuildIsRefused) {
    struct Row {
        const char* name;
        const char* errorPart;
    };
    // Each row gets one step further: no file, then a library without a build tag, then a tag that
    // differs.
    for (const Row& row : {Row{"tiko_test_missing", "tiko_test_missing"},
                           Row{"tiko_test_stranger", "is not a module of this program"},
                           Row{"tiko_test_other_build", "belongs to build \"0.0.1-elsewhere\""}}) {
        SCOPED_TRACE(row.name);
        const auto module = SharedModule::open(kFixtures, row.name);
        ASSERT_FALSE(module.ok());
        EXPECT_NE(module.error().find(row.errorPart), std::string::npos) << module.error();
    }
    // A folder that is not absolute, even one that holds the module from where the test runs:
    // the system would look for the bare name in paths of its own.
    const std::filesystem::path relative =
        kFixtures.lexically_relative(std::filesystem::current_path());
    for (const std::filesystem::path& folder : {std::filesystem::path(), relative}) {
        SCOPED_TRACE(folder.string());
        const auto module = SharedModule::open(folder, "tiko_test_greeter");
        ASSERT_FALSE(module.ok());
        EXPECT_EQ(module.error(), "the program's own folder is not known");
    }
}

TEST(SharedModule, AMissingEntryPointIsNamedWithItsFile) {
    auto module = SharedModule::open(kFixtures, "tiko_test_greeter");
    ASSERT_TRUE(module.ok()) << module.error();
    EXPECT_EQ(module->entry<int (*)()>("tiko_test_answer").value()(), 42);
    // Unlike symbol, which gives null for an unknown name, entry gives an error with the full file
    // path and the name.
    const auto missing = module->entry<int (*)()>("tiko_test_nothing");
    ASSERT_FALSE(missing.ok());
    EXPECT_EQ(missing.error(),
              moduleFile(kFixtures, "tiko_test_greeter").string() + " has no tiko_test_nothing");
}

// Whether the library of that file is loaded into this process, without loading it.
bool isLoaded(const std::filesystem::path& file) {
#ifdef _WIN32
    // This call does not raise the library's reference count, so there is nothing to release.
    return GetModuleHandleW(file.c_str()) != nullptr;
#else
    // With RTLD_NOLOAD a handle comes back only if the library is already loaded, but it still
    // counts as a reference. Without the dlclose this check would itself keep the library loaded.
    void* handle = dlopen(file.c_str(), RTLD_NOW | RTLD_NOLOAD);
    if (handle) {
        dlclose(handle);
    }
    return handle != nullptr;
#endif
}

TEST(SharedModule, AModuleKeptForTheRunStaysLoadedOnceClosed) {
    const std::filesystem::path file = moduleFile(kFixtures, "tiko_test_greeter");
    {
        auto module = SharedModule::open(kFixtures, "tiko_test_greeter");
        ASSERT_TRUE(module.ok()) << module.error();
        EXPECT_TRUE(isLoaded(file));
    }
    EXPECT_FALSE(isLoaded(file));

    {
        // A refused module is unloaded even when WholeRun was asked for.
        auto module = SharedModule::open(kFixtures, "tiko_test_other_build",
                                         SharedModule::Lifetime::WholeRun);
        ASSERT_FALSE(module.ok());
    }
    EXPECT_FALSE(isLoaded(moduleFile(kFixtures, "tiko_test_other_build")));

    {
        // Comes last for the greeter: from here on it stays loaded, so the unload check above
        // could no longer pass.
        auto module =
            SharedModule::open(kFixtures, "tiko_test_greeter", SharedModule::Lifetime::WholeRun);
        ASSERT_TRUE(module.ok()) << module.error();
    }
    EXPECT_TRUE(isLoaded(file));
}

TEST(SharedModule, ModulesLiveBesideTheProgram) {
#ifdef _WIN32
    EXPECT_EQ(moduleFolderFor("C:/Program Files/Tiko Mer/tiko-mer.exe"),
              std::filesystem::path("C:/Program Files/Tiko Mer"));
    EXPECT_EQ(moduleFile("C:/m", "tiko-mer-sound").filename(), "tiko-mer-sound.dll");
#else
    // The bin folder is swapped for its sibling lib, with a tiko-mer folder inside.
    EXPECT_EQ(moduleFolderFor("/usr/bin/tiko-mer"), std::filesystem::path("/usr/lib/tiko-mer"));
    EXPECT_EQ(moduleFolderFor("/home/me/src/build/bin/tiko-mer"),
              std::filesystem::path("/home/me/src/build/lib/tiko-mer"));
    EXPECT_EQ(moduleFile("/m", "tiko-mer-sound"), std::filesystem::path("/m/libtiko-mer-sound.so"));
#endif
}

} // namespace
} // namespace tiko
