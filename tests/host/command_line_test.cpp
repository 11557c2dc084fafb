/*
 * Feeds argument lists to parseCommandLine and compares the resulting action and refusal text,
 * then checks the fixed wording of the version and help output. The parser cases sit in one table,
 * so a new option or refusal needs just another row.
 */
#include "host/lib/command_line.h"

#include <gtest/gtest.h>

using namespace tiko::host;

namespace {

TEST(CommandLine, KnowsItsFewOptionsAndRefusesTheRest) {
    struct Case {
        std::vector<std::string> arguments;
        CommandLineAction action;
        std::string refusal;
    };
    // A leading dash decides the wording of a refusal: "-" counts as an unknown option, while
    // "notes.txt" and "" are unexpected arguments. The session option takes the next argument as
    // its value, so "1a2b3c" is not refused as a stray one.
    const std::vector<Case> cases = {
        {{}, CommandLineAction::Run, ""},
        {{"--help"}, CommandLineAction::ShowHelp, ""},
        {{"-h"}, CommandLineAction::ShowHelp, ""},
        {{"--version"}, CommandLineAction::ShowVersion, ""},
        // Help wins wherever it stands; anything unknown before it is still refused.
        {{"--version", "--help"}, CommandLineAction::ShowHelp, ""},
        {{"--bogus", "--help"}, CommandLineAction::Refuse, "unknown option '--bogus'"},
        {{"--version-check"}, CommandLineAction::VersionCheck, ""},
        // The helper option is only ever given alone, by the program itself.
        {{"--version-check", "--version"},
         CommandLineAction::Refuse,
         "unknown option '--version-check'"},
        {{"-session", "1a2b3c"}, CommandLineAction::Run, ""},
        {{"--session", "1a2b3c", "--version"}, CommandLineAction::ShowVersion, ""},
        {{"-session"}, CommandLineAction::Refuse, "option '-session' needs a value"},
        {{"--verbose"}, CommandLineAction::Refuse, "unknown option '--verbose'"},
        {{"-platform", "wayland"}, CommandLineAction::Refuse, "unknown option '-platform'"},
        {{"-"}, CommandLineAction::Refuse, "unknown option '-'"},
        {{"notes.txt"}, CommandLineAction::Refuse, "unexpected argument 'notes.txt'"},
        {{""}, CommandLineAction::Refuse, "unexpected argument ''"},
    };
    for (const auto& c : cases) {
        // The joined arguments label a failure, since the loop gives no other hint which row
        // broke. Brackets keep an empty argument visible as "[]".
        std::string shown;
        for (const auto& a : c.arguments) {
            shown += "[" + a + "]";
        }
        const CommandLine line = parseCommandLine(c.arguments);
        EXPECT_EQ(line.action, c.action) << shown;
        EXPECT_EQ(line.refusal, c.refusal) << shown;
    }
}

TEST(CommandLine, HelpAndVersionNameTheProgramAndItsVersions) {
    EXPECT_EQ(versionText(), "Tiko Mer 1.3.5 (program version 1.3.7)\n");
    const std::string help = helpText();
    // Searching backwards from position 0 can match only at the very start, so 0 means the help
    // begins with the usage line.
    EXPECT_EQ(help.rfind("Usage: tiko-mer [--help | --version]\n", 0), 0u) << help;
    EXPECT_NE(help.find("--version"), std::string::npos);
    EXPECT_EQ(help.back(), '\n');
}

} // namespace
