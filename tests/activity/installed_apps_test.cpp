/*
 * Pins down how installed programs become a catalogue: names reduced to a comparable form,
 * candidates filtered, merged and sorted into JSON, and helper executables told from real
 * applications.
 */
#include "host/activity/apps/installed_app.h"

#include <gtest/gtest.h>

namespace tiko::activity {
namespace {

TEST(CanonicalAppName, Table) {
    // A closing architecture or language group in brackets is cut, a trailing version dropped, one
    // leading vendor word removed, and only letters and digits stay. "(User)" is no such group, so
    // its text remains; an unclosed bracket is not cut either. "Notepad++ 8.6.2" loses its
    // version, while "Tool v2.0" keeps it.
    const std::pair<const char*, const char*> cases[] = {
        {"Mozilla Firefox (x64 en-US)", "firefox"},
        {"Firefox", "firefox"},
        {"Notepad++ 8.6.2", "notepad"},
        {"Notepad++", "notepad"},
        {"Foo 1.2 (x64)", "foo12"},
        {"Visual Studio Code (User)", "visualstudiocodeuser"},
        {"Visual Studio Code", "visualstudiocode"},
        {"  Microsoft Edge ", "edge"},
        {"Microsoft Mozilla Thing", "mozillathing"},
        {"App (arm64", "apparm64"},
        {"Tool 2.0 (de)", "tool20"}, // the cut leaves a trailing space, so no version step
        {"Tool (64-bit)", "tool"},
        {"Tool v2.0", "toolv20"},
        {"", ""},
    };
    for (const auto& [in, out] : cases) {
        EXPECT_EQ(canonical_app_name(in), out) << in;
    }
}

TEST(InstalledApps, FinishFiltersDeduplicatesAndSorts) {
    // Zed.exe and ZED.EXE lower-case to the same id and the first entry wins, so "zed" stays,
    // trimmed, and "Zed (machine)" goes. The two KeePass entries are left out.
    std::vector<InstalledApp> candidates = {
        makeInstalledApp("C:\\Apps\\Zed\\Zed.exe", " zed "),
        makeInstalledApp("C:\\Apps\\KeePass\\KeePass.exe", "Password Safe"),
        makeInstalledApp("C:\\Apps\\Vault\\vault.exe", "KeePassXC"),
        makeInstalledApp("C:\\Apps\\Alpha\\alpha.exe", "alpha"),
        makeInstalledApp("C:\\Apps\\Zed\\ZED.EXE", "Zed (machine)"),
        makeInstalledApp("C:\\Apps\\Beta\\beta.exe", "Beta"),
        makeInstalledApp("C:\\Apps\\Alpha2\\alpha.exe", "Alpha"),
    };
    // Names sort without regard to case, or "Beta" would come before "alpha". The two alphas do
    // not keep their input order.
    EXPECT_EQ(
        toJson(finishCatalogue(candidates)).dump(),
        R"([{"id":"c:\\apps\\alpha2\\alpha.exe","displayName":"Alpha","executableName":"alpha.exe"},)"
        R"({"id":"c:\\apps\\alpha\\alpha.exe","displayName":"alpha","executableName":"alpha.exe"},)"
        R"({"id":"c:\\apps\\beta\\beta.exe","displayName":"Beta","executableName":"beta.exe"},)"
        R"({"id":"c:\\apps\\zed\\zed.exe","displayName":"zed","executableName":"zed.exe"}])");
}

TEST(InstalledApps, AuxiliaryExecutables) {
    // Stems are passed in lower case and without ".exe".
    for (const char* stem :
         {"unins000", "setup", "updatehelper", "crashpad_handler", "maintenancetool"}) {
        EXPECT_TRUE(isAuxiliaryExecutable(stem)) << stem;
    }
    for (const char* stem : {"code", "firefox", "notepad++"}) {
        EXPECT_FALSE(isAuxiliaryExecutable(stem)) << stem;
    }
}

} // namespace
} // namespace tiko::activity
