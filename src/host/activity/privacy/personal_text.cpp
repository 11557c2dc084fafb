/*
 * Strips user names and secrets out of free text such as window titles, through three entry points
 * that share no state. Removing user names is a two-stage pass: home folders are first shortened
 * to "~" by a character scan, then shell prompts lose the name before "@" in a word-by-word pass.
 * Command-line passwords are found by walking the words and remembering which listed programs have
 * already appeared. Private key blocks are cut out by searching the text for their BEGIN and END
 * markers.
 */
#include "personal_text.h"

#include "base/unicode/unicode_text.h"

#include <array>
#include <vector>

namespace tiko::activity {

namespace {

bool isNameChar(char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_' ||
           c == '-' || c == '.';
}

// Where a home folder may begin: not inside another word or path, except right after the
// "file://" of an address.
bool startsPath(std::string_view s, std::size_t at) {
    if (at == 0) {
        return true;
    }
    const char before = s[at - 1];
    if (before == '/') {
        return at >= 2 && s[at - 2] == '/' && at >= 3 && s[at - 3] == ':';
    }
    return !isNameChar(before) && before != '\\' && before != '~';
}

// Image-based Fedora keeps homes under /var/home.
constexpr std::array<std::string_view, 3> kHomeRoots = {"/var/home/", "/home/", "/Users/"};

// Folders under the homes root that belong to nobody in particular.
constexpr std::array<std::string_view, 4> kSharedHomes = {"shared", "public", "default",
                                                          "all users"};

bool isSharedHome(std::string_view name) {
    const std::string lower = text::asciiLower(name);
    for (const auto shared : kSharedHomes) {
        if (lower == shared) {
            return true;
        }
    }
    return false;
}

// Length of the user's name at `at`, up to the next separator.
std::size_t userNameLength(std::string_view s, std::size_t at) {
    // With no separator left, the name runs to the end of the text. The result is 0 when a
    // separator follows the root at once.
    const auto end = s.find_first_of("/\\ \"'()<>:;,|", at);
    return (end == std::string_view::npos ? s.size() : end) - at;
}

// Length of "C:\Users\" (any drive, any letter case) at `at`, or 0.
std::size_t windowsHomeRootLength(std::string_view s, std::size_t at) {
    constexpr std::string_view kUsers = ":\\users\\";
    const char drive = s[at];
    if (!((drive >= 'a' && drive <= 'z') || (drive >= 'A' && drive <= 'Z'))) {
        return 0;
    }
    // The caller guarantees `at` is inside the text, so `at + 1` is at most its size and substr
    // cannot throw; near the end it yields a shorter piece that simply compares unequal.
    return text::asciiLower(s.substr(at + 1, kUsers.size())) == kUsers ? 1 + kUsers.size() : 0;
}

std::size_t homeRootLength(std::string_view s, std::size_t at) {
    for (const auto root : kHomeRoots) {
        if (s.substr(at, root.size()) == root) {
            return root.size();
        }
    }
    return windowsHomeRootLength(s, at);
}

std::string replaceHomeFolders(std::string_view s) {
    std::string out;
    out.reserve(s.size());
    std::size_t i = 0;
    while (i < s.size()) {
        const std::size_t root = startsPath(s, i) ? homeRootLength(s, i) : 0;
        const std::size_t name = root > 0 ? userNameLength(s, i + root) : 0;
        // A root with no name after it, or with a shared folder, is copied through unchanged. For
        // "/home/alice/src" the root takes 6 characters and the name 5, so 11 are skipped and
        // "~/src" comes out.
        if (name > 0 && !isSharedHome(s.substr(i + root, name))) {
            out += '~';
            i += root + name;
        } else {
            out += s[i++];
        }
    }
    return out;
}

// "alice@laptop:~/src" and "[alice@laptop ~]$": the name before "@" goes, when a host follows
// it and then a colon (or the prompt was opened with "[").
std::string dropPromptUser(const std::string& word) {
    const std::size_t start = !word.empty() && word[0] == '[' ? 1 : 0;
    const auto at = word.find('@', start);
    if (at == std::string::npos || at == start) {
        return word;
    }
    for (std::size_t i = start; i < at; ++i) {
        if (!isNameChar(word[i])) {
            return word;
        }
    }
    std::size_t hostEnd = at + 1;
    while (hostEnd < word.size() && isNameChar(word[hostEnd]) && word[hostEnd] != '_') {
        ++hostEnd;
    }
    if (hostEnd == at + 1) {
        return word;
    }
    const bool prompt = start == 1 || (hostEnd < word.size() && word[hostEnd] == ':');
    if (!prompt) {
        return word;
    }
    // Keeps the opening bracket if there was one: "[alice@laptop" becomes "[laptop".
    return word.substr(0, start) + word.substr(at + 1);
}

std::string dropPromptUsers(const std::string& text) {
    std::vector<std::string> words = text::splitWhiteSpace(text);
    for (auto& word : words) {
        word = dropPromptUser(word);
    }
    return text::joinWords(words);
}

std::string_view programName(std::string_view word) {
    const auto slash = word.find_last_of('/');
    return slash == std::string_view::npos ? word : word.substr(slash + 1);
}

// How a tool takes its password: glued to "-p" ("-pSECRET"), or as the word after a flag.
struct PasswordFlag {
    std::string_view program;
    std::string_view flag;
    bool glued;
};
// sshpass is listed twice because it accepts both forms; redactCommandLinePasswords activates both
// entries when it meets the name.
constexpr std::array<PasswordFlag, 11> kPasswordFlags = {{
    {"mysql", "-p", true},
    {"mysqldump", "-p", true},
    {"mysqladmin", "-p", true},
    {"mysqlimport", "-p", true},
    {"mysqlcheck", "-p", true},
    {"mysqlsh", "-p", true},
    {"mariadb", "-p", true},
    {"mariadb-dump", "-p", true},
    {"sshpass", "-p", true},
    {"sshpass", "-p", false},
    {"redis-cli", "-a", false},
}};

} // namespace

std::string removeUserNames(std::string_view text) {
    return dropPromptUsers(replaceHomeFolders(text));
}

std::string redactCommandLinePasswords(std::string_view input) {
    std::vector<std::string> words = text::splitWhiteSpace(input);
    // Programs stay active for the rest of the text, so a flag may come after other arguments and
    // "sshpass -p x mysql -py" is covered for both tools. The pointers refer to the static table
    // and remain valid.
    std::vector<const PasswordFlag*> active;
    bool redactNext = false;
    for (auto& word : words) {
        // Tested before the program names, so a password that happens to spell "mysql" is still
        // replaced.
        if (redactNext) {
            word = "[redacted]";
            redactNext = false;
            continue;
        }
        bool isProgram = false;
        for (const auto& flag : kPasswordFlags) {
            if (programName(word) == flag.program) {
                active.push_back(&flag);
                isProgram = true;
            }
        }
        if (isProgram) {
            continue;
        }
        for (const PasswordFlag* flag : active) {
            // The size test leaves a bare "-p" alone here, so that for sshpass the loop reaches
            // the separate-word entry, which marks the next word.
            if (flag->glued && word.size() > flag->flag.size() &&
                text::startsWith(word, flag->flag) && word[flag->flag.size()] != '-') {
                word = std::string(flag->flag) + "[redacted]";
                break;
            }
            if (!flag->glued && word == flag->flag) {
                redactNext = true;
                break;
            }
        }
    }
    return text::joinWords(words);
}

std::string redactPrivateKeyBlocks(std::string_view s) {
    constexpr std::string_view kBegin = "-----BEGIN ";
    constexpr std::string_view kEnd = "-----END ";
    constexpr std::string_view kDashes = "-----";
    std::string out;
    std::size_t from = 0;
    while (true) {
        const auto begin = s.find(kBegin, from);
        if (begin == std::string_view::npos) {
            break;
        }
        // The search starts after the BEGIN marker, whose own dashes would otherwise match. An
        // unfinished header extends to the end of the text.
        const auto headerEnd = s.find(kDashes, begin + kBegin.size());
        const std::string_view header =
            s.substr(begin, headerEnd == std::string_view::npos ? s.size() : headerEnd - begin);
        if (header.find("PRIVATE KEY") == std::string_view::npos) {
            // Another kind of block, such as a certificate: only the text through its BEGIN marker
            // is copied, and the search resumes right there so that a key further on is still
            // found.
            out += s.substr(from, begin + kBegin.size() - from);
            from = begin + kBegin.size();
            continue;
        }
        out += s.substr(from, begin - from);
        out += "[redacted]";
        const auto end = s.find(kEnd, begin);
        const auto endClose =
            end == std::string_view::npos ? end : s.find(kDashes, end + kEnd.size());
        // When the END line is absent or cut short, everything after BEGIN is dropped, since a
        // truncated text may still hold part of the key.
        from = endClose == std::string_view::npos ? s.size() : endClose + kDashes.size();
    }
    out += s.substr(from);
    return out;
}

} // namespace tiko::activity
