#pragma once

#include <string>
#include <vector>

// What the program was asked to do by its command line. Settings live in the settings window:
// the only options are the usual informative ones, the helper option the program starts copies
// of itself with, and the session id a desktop's session manager restarts Qt programs with.
namespace tiko::host {

enum class CommandLineAction { Run, ShowHelp, ShowVersion, VersionCheck, Refuse };

struct CommandLine {
    CommandLineAction action = CommandLineAction::Run;
    std::string refusal; // for Refuse: the one line to print, without the program's name
};

// `arguments` without the program's own name.
CommandLine parseCommandLine(const std::vector<std::string>& arguments);

// The texts printed for --help and --version, each ending in a newline.
std::string helpText();
std::string versionText();

} // namespace tiko::host
