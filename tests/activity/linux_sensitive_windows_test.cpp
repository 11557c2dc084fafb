#include "host/activity/privacy/privacy_filter.h"

#include <gtest/gtest.h>

namespace tiko::activity {
namespace {

struct LinuxWindow {
    const char* name;
    std::string path;
    std::string classInstance;
    std::string className;
    std::optional<std::string> title;
};

std::string verdictOf(const LinuxWindow& w, bool shareTitles) {
    auto window = *makeForegroundWindow(w.path, w.title);
    window.classInstance = w.classInstance;
    window.className = w.className;
    return applyPrivacyFilter(window, shareTitles, {}).toJson().dump();
}

constexpr const char* kBuiltIn = R"({"status":"blocked","reason":"built-in"})";

// Credential prompts, lockers and password managers as a Linux desktop runs them, each known by
// one thing only: its executable, its WM_CLASS, or the title of the terminal it runs in.
TEST(LinuxSensitiveWindows, CredentialPromptsLockersAndVaultsAreBlocked) {
    const LinuxWindow cases[] = {
        {"pinentry for GTK", "/usr/bin/pinentry-gtk-2", "", "", "Passphrase"},
        {"pinentry for GNOME", "/usr/bin/pinentry-gnome3", "", "", std::nullopt},
        {"pinentry for Qt by its class", "/usr/bin/p", "pinentry-qt", "Pinentry-qt", "PIN"},
        {"pinentry-curses in a terminal", "/usr/bin/xterm", "xterm", "XTerm",
         "pinentry-curses --ttyname /dev/pts/3"},
        {"ssh-askpass", "/usr/lib/ssh/ssh-askpass", "", "", "OpenSSH"},
        {"KDE's askpass", "/usr/bin/ksshaskpass", "", "", std::nullopt},
        {"x11-ssh-askpass by class", "/usr/lib/ssh/x", "x11-ssh-askpass", "SshAskpass", ""},
        {"GNOME's polkit agent", "/usr/libexec/polkit-gnome-authentication-agent-1", "", "",
         "Authenticate"},
        {"KDE's polkit agent by its reverse-DNS class", "/usr/lib/x86_64-linux-gnu/libexec/agent",
         "polkit-kde-authentication-agent-1", "org.kde.polkit-kde-authentication-agent-1",
         "Authentication Required"},
        {"LXDE's polkit agent", "/usr/bin/lxpolkit", "", "", std::nullopt},
        {"MATE's polkit agent", "/usr/libexec/polkit-mate-authentication-agent-1", "", "", ""},
        {"xscreensaver's unlock dialog", "/usr/libexec/xscreensaver/xscreensaver-auth", "", "",
         "xscreensaver"},
        {"i3lock-color", "/usr/bin/i3lock-color", "", "", std::nullopt},
        {"light-locker", "/usr/bin/light-locker", "", "", std::nullopt},
        {"swaylock", "/usr/bin/swaylock", "", "", std::nullopt},
        {"xsecurelock", "/usr/bin/xsecurelock", "", "", std::nullopt},
        {"slock", "/usr/bin/slock", "", "", std::nullopt},
        {"GNOME's key prompt", "/usr/libexec/gcr-prompter", "gcr-prompter", "Gcr-prompter",
         "Unlock Keyring"},
        {"Seahorse by its class", "/usr/bin/python3", "org.gnome.seahorse.Application",
         "org.gnome.seahorse.Application", "Passwords and Keys"},
        {"KWallet's daemon", "/usr/bin/kwalletd6", "", "", "KDE Wallet Service"},
        {"KWallet's manager", "/usr/bin/kwalletmanager5", "", "", std::nullopt},
        {"Enpass", "/opt/enpass/Enpass", "", "", "Enpass"},
        {"Proton Pass by class", "/opt/proton/electron", "proton pass", "Proton Pass", "Vault"},
        {"KeePass 2 under mono", "/usr/bin/mono-sgen", "keepass2", "KeePass2", "Database"},
        {"pass in a terminal", "/usr/bin/xterm", "xterm", "XTerm", "pass show bank/visa"},
        {"an entry of the store by its path", "/usr/bin/xterm", "xterm", "XTerm",
         "pass email/work"},
        {"pass -c", "/usr/bin/xterm", "xterm", "XTerm", "pass -c github"},
        {"gopass", "/usr/bin/xterm", "xterm", "XTerm", "gopass show -c websites/shop"},
        {"the password store's folder", "/usr/bin/xterm", "xterm", "XTerm",
         "alice@laptop: ~/.password-store"},
    };
    for (const auto& c : cases) {
        // Titles shared or not: a prompt is never reported.
        EXPECT_EQ(verdictOf(c, true), kBuiltIn) << c.name;
        EXPECT_EQ(verdictOf(c, false), kBuiltIn) << c.name;
    }
}

// Names and titles that resemble the blocked ones but are ordinary work.
TEST(LinuxSensitiveWindows, LookAlikesStayReported) {
    const LinuxWindow cases[] = {
        {"a program whose name ends like slock", "/usr/games/matlock", "", "", "Case 12"},
        {"i3lock as a later part of a name", "/usr/bin/no-i3lock-helper", "", "", std::nullopt},
        {"a boarding pass", "/usr/bin/evince", "evince", "Evince", "Boarding pass.pdf"},
        {"pass as a plain word", "/usr/bin/xterm", "xterm", "XTerm", "Pass the salt"},
        {"passwd is not pass", "/usr/bin/xterm", "xterm", "XTerm", "passwd --help"},
        {"a compass", "/usr/bin/compass", "compass", "Compass", "pass north"},
        {"a terminal", "/usr/bin/xterm", "xterm", "XTerm", "vim notes.txt"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(nlohmann::json::parse(verdictOf(c, true)).value("status", ""), "ok") << c.name;
    }
}

} // namespace
} // namespace tiko::activity
