/*
 * Turns the arguments into one action and builds the texts for the two informative ones. The scan
 * runs left to right and prints nothing: help and errors end it at once, while a version request
 * is only noted, so a later argument can still override it.
 */
#include "command_line.h"

#include "host/app_identity.h"
#include "host/update/version_check_helper.h"

namespace tiko::host {
namespace {

bool isSessionOption(const std::string& argument) {
    return argument == "-session" || argument == "--session";
}

} // namespace

CommandLine parseCommandLine(const std::vector<std::string>& arguments) {
    // Honoured only as the sole argument; beside others it goes to the loop, which does not look
    // for it.
    if (arguments.size() == 1 && arguments[0] == update::kVersionCheckOption) {
        return {CommandLineAction::VersionCheck, {}};
    }
    CommandLine line;
    for (std::size_t i = 0; i < arguments.size(); ++i) {
        const std::string& argument = arguments[i];
        if (argument == "--help" || argument == "-h") {
            return {CommandLineAction::ShowHelp, {}};
        }
        if (argument == "--version") {
            // No return here, so the rest is still checked: "--version --help" shows help, and
            // "--version --bad" is refused.
            line.action = CommandLineAction::ShowVersion;
        } else if (isSessionOption(argument)) {
            // Qt reads the id itself; a restart by the session manager is an ordinary start.
            if (i + 1 == arguments.size()) {
                return {CommandLineAction::Refuse, "option '" + argument + "' needs a value"};
            }
            // Skips the value, which would otherwise be refused: "-session abc" ends as Run.
            ++i;
        } else if (argument.starts_with('-')) {
            return {CommandLineAction::Refuse, "unknown option '" + argument + "'"};
        } else {
            return {CommandLineAction::Refuse, "unexpected argument '" + argument + "'"};
        }
    }
    return line;
}

std::string helpText() {
    std::string text = "Usage: ";
    text += identity::kExecutableName;
    text += " [--help | --version]\n\n";
    text += identity::kDescription;
    // The full stop after kDescription is added here.
    text += ".\n\n"
            "Starts the companion. Started again while it runs, it opens the settings window of\n"
            "the copy that runs. Everything else is set in the settings window.\n\n"
            "Options:\n"
            "  -h, --help   show this help and exit\n"
            "  --version    show the version and exit\n";
    return text;
}

std::string versionText() {
    std::string text = identity::kProductName;
    text += " ";
    text += identity::kPackagedVersion;
    text += " (program version ";
    text += identity::kAppVersion;
    text += ")\n";
    return text;
}

} // namespace tiko::host
