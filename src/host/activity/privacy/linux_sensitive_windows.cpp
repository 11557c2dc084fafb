#include "linux_sensitive_windows.h"

#include "base/unicode/unicode_text.h"
#include "privacy_filter.h"

#include <array>
#include <string>
#include <vector>

namespace tiko::activity {

namespace {

enum class NameMatch { Exact, Prefix, Anywhere };

struct SensitiveName {
    std::string_view marker; // lower case
    NameMatch match;
};

// Matched against the lower-cased executable name and WM_CLASS names. Distinctive markers match
// anywhere in a name, so that every flavour of a program is caught (pinentry-gtk-2,
// pinentry-gnome3, ksshaskpass, org.kde.polkit-kde-authentication-agent-1, kwalletd6); short
// ones only as the whole name or its start, so that "slock" does not block "matlock".
constexpr std::array<SensitiveName, 27> kLinuxSensitiveNames = {{
    // Passphrase and password prompts.
    {"pinentry", NameMatch::Anywhere},
    {"askpass", NameMatch::Anywhere},
    {"polkit", NameMatch::Anywhere},
    {"policykit", NameMatch::Anywhere},
    {"gcr-prompter", NameMatch::Anywhere},
    {"gcr4-prompter", NameMatch::Anywhere},
    // Key stores and their managers.
    {"kwallet", NameMatch::Anywhere},
    {"seahorse", NameMatch::Anywhere},
    // Screen lockers and their unlock dialogs.
    {"screensaver", NameMatch::Anywhere},
    {"kscreenlocker", NameMatch::Anywhere},
    {"light-locker", NameMatch::Anywhere},
    {"xsecurelock", NameMatch::Anywhere},
    {"i3lock", NameMatch::Prefix},
    {"swaylock", NameMatch::Prefix},
    {"betterlockscreen", NameMatch::Prefix},
    {"slock", NameMatch::Exact},
    {"xlock", NameMatch::Exact},
    {"xtrlock", NameMatch::Exact},
    {"physlock", NameMatch::Exact},
    // Password managers not already known by name everywhere.
    {"enpass", NameMatch::Prefix},
    {"proton pass", NameMatch::Anywhere},
    {"proton-pass", NameMatch::Anywhere},
    {"protonpass", NameMatch::Anywhere},
    {"gopass", NameMatch::Anywhere},
    {"qtpass", NameMatch::Anywhere},
    {"keeweb", NameMatch::Anywhere},
    {"passwordsafe", NameMatch::Anywhere},
}};

// Found anywhere in a terminal's or browser tab's title: a prompt drawn inside a terminal, a
// password store's folder, a vault opened in a browser.
constexpr std::array<std::string_view, 7> kSensitiveTitleMarkers = {
    "pinentry", "ssh-askpass", "gopass", ".password-store", "proton pass", "enpass", "kwallet"};

// The subcommands of `pass`: a title "pass show bank/card" is the password store at work, while
// "Boarding pass" or "Pass the salt" is not.
constexpr std::array<std::string_view, 15> kPassSubcommands = {
    "show", "insert", "edit", "generate", "rm",  "mv", "cp",    "git",
    "grep", "find",   "ls",   "init",     "otp", "-c", "--clip"};

bool nameMatches(std::string_view nameLower, const SensitiveName& sensitive) {
    switch (sensitive.match) {
    case NameMatch::Exact:
        return nameLower == sensitive.marker;
    case NameMatch::Prefix:
        return text::startsWith(nameLower, sensitive.marker);
    case NameMatch::Anywhere:
        break;
    }
    return text::contains(nameLower, sensitive.marker);
}

bool isSensitiveName(std::string_view nameLower) {
    if (nameLower.empty())
        return false;
    for (const auto& sensitive : kLinuxSensitiveNames) {
        if (nameMatches(nameLower, sensitive))
            return true;
    }
    return false;
}

bool runsPasswordStore(std::string_view titleLower) {
    const std::vector<std::string> words = text::splitWhiteSpace(titleLower);
    for (std::size_t i = 0; i < words.size(); ++i) {
        if (words[i] != "pass")
            continue;
        if (words.size() == 1)
            return true;
        if (i + 1 < words.size()) {
            const std::string& next = words[i + 1];
            for (const auto subcommand : kPassSubcommands) {
                if (next == subcommand)
                    return true;
            }
            // "pass email/work": an entry of the store shown by its path.
            if (next.find('/') != std::string::npos)
                return true;
        }
    }
    return false;
}

} // namespace

bool isLinuxSensitiveWindow(const ForegroundWindow& window, std::string_view titleLower) {
    const std::string instance = text::toLower(window.classInstance);
    const std::string className = text::toLower(window.className);
    // KeePass 2 runs under mono, whose executable says nothing: its class names it.
    if (is_sensitive_app(instance, className))
        return true;
    if (isSensitiveName(text::toLower(window.executableName)) || isSensitiveName(instance) ||
        isSensitiveName(className))
        return true;
    for (const auto marker : kSensitiveTitleMarkers) {
        if (text::contains(titleLower, marker))
            return true;
    }
    return runsPasswordStore(titleLower);
}

} // namespace tiko::activity
