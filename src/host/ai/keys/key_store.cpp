#include "key_store.h"

#include "base/atomic_file.h"
#include "base/private_files.h"
#include "base/unicode/unicode_text.h"

#include <map>
#include <mutex>
#include <nlohmann/json.hpp>
#include <system_error>

namespace tiko::ai {

namespace fs = std::filesystem;

namespace {

using Entries = std::map<std::string, std::string>;

constexpr const char* kControlCharacterInKey =
    "The key contains a line break or another control character; paste it again";

// A key is sent in a header line, where a line break would end the header and any other
// control character is refused by the provider: such a key can only fail later, with a
// message that no longer points at the paste. C0, DEL and C1 (U+0080-U+009F, two bytes in
// UTF-8) are all refused.
bool keyHoldsControlCharacter(const std::string& text) {
    for (std::size_t i = 0; i < text.size(); ++i) {
        const auto byte = static_cast<unsigned char>(text[i]);
        const bool c1 = byte == 0xC2 && i + 1 < text.size() &&
                        static_cast<unsigned char>(text[i + 1]) >= 0x80 &&
                        static_cast<unsigned char>(text[i + 1]) <= 0x9F;
        if (byte < 0x20 || byte == 0x7F || c1) {
            return true;
        }
    }
    return false;
}

// One mutex serves every KeyStore object in the process, since two of them may point at the same
// file. It is not recursive: a method that holds it must not call another that takes it.
std::mutex& storeMutex() {
    static std::mutex m;
    return m;
}

std::string typeName(const nlohmann::json& v) {
    switch (v.type()) {
    case nlohmann::json::value_t::null:
        return "null";
    case nlohmann::json::value_t::boolean:
        return "boolean";
    case nlohmann::json::value_t::array:
        return "sequence";
    case nlohmann::json::value_t::object:
        return "map";
    case nlohmann::json::value_t::string:
        return "string";
    default:
        return "number";
    }
}

// Kept apart because a change may start over after Parse but must stop on Io, where the stored
// keys may still be intact.
enum class ReadFailure { None, Io, Parse };

struct ReadOutcome {
    ReadFailure failure = ReadFailure::None;
    std::string error;
    Entries entries;
};

ReadOutcome readEntries(const fs::path& file) {
    ReadOutcome out;
    std::error_code ec;
    if (!fs::exists(file, ec) || ec) {
        return out;
    }
    auto text = readWholeFile(file);
    if (!text) {
        out.failure = ReadFailure::Io;
        out.error = "Could not read secrets file: " + text.error();
        return out;
    }
    // A blank file counts as an empty store; the JSON parser would report it as an error.
    if (text::trimWhiteSpace(text.value()).empty()) {
        return out;
    }
    std::string problem;
    try {
        const auto doc = nlohmann::json::parse(text.value());
        if (!doc.is_object()) {
            problem = "invalid type: " + typeName(doc) + ", expected a map";
        } else {
            for (const auto& [name, value] : doc.items()) {
                if (!value.is_string()) {
                    problem = "invalid type: " + typeName(value) + ", expected a string";
                    break;
                }
                out.entries[name] = value.get<std::string>();
            }
        }
    } catch (const nlohmann::json::exception& e) {
        // Not only parse_error: a number too large for a double is reported as out_of_range.
        problem = e.what();
    }
    if (!problem.empty()) {
        out.failure = ReadFailure::Parse;
        out.error = "Could not parse secrets file: " + problem;
        // Entries read before the bad one are dropped too, so a failed outcome carries no partial
        // store.
        out.entries.clear();
    }
    return out;
}

Status writeEntries(const fs::path& dir, const fs::path& file, const Entries& entries) {
    if (Status made = createPrivateFolders(dir); !made) {
        return Status::failure("Could not create app data directory: " + made.error());
    }
    nlohmann::ordered_json doc = nlohmann::ordered_json::object();
    for (const auto& [name, value] : entries) {
        doc[name] = value;
    }
    std::string text;
    try {
        text = doc.dump(2);
    } catch (const nlohmann::json::exception& e) {
        return Status::failure(std::string("Could not serialize secrets: ") + e.what());
    }
    if (auto written = writeFileAtomically(file, text); !written) {
        return Status::failure("Could not save secrets file: " + written.error());
    }
    return {};
}

// Reads the store for a change. A store that cannot be parsed is moved aside so that the user
// can start over by saving or clearing a key; a store that cannot be read stays an error.
Result<Entries> readForChange(const fs::path& file) {
    ReadOutcome read = readEntries(file);
    if (read.failure == ReadFailure::Io) {
        return Result<Entries>::failure(read.error);
    }
    if (read.failure == ReadFailure::Parse) {
        std::error_code ec;
        // If the file cannot be moved aside the parse error is returned, because going on would
        // overwrite it. After a successful move read.entries is empty, and the change begins with
        // a new store.
        fs::rename(file, fs::path(file.string() + ".broken"), ec);
        if (ec) {
            return Result<Entries>::failure(read.error);
        }
    }
    return read.entries;
}

Result<std::optional<std::string>> usableKey(const std::string& stored,
                                             SecretProtector& protector) {
    using Found = Result<std::optional<std::string>>;
    std::optional<std::string> plain =
        isProtectedForm(stored) ? protector.unprotect(stored) : std::optional<std::string>(stored);
    if (!plain) {
        // A key store that cannot work at all says so, where a key it cannot open is no key.
        if (Status usable = protector.available(); !usable) {
            return Found::failure(usable.error());
        }
        return std::optional<std::string>();
    }
    std::string trimmed = text::trimWhiteSpace(*plain);
    if (trimmed.empty()) {
        return std::optional<std::string>();
    }
    return std::optional<std::string>(std::move(trimmed));
}

// Values written by older versions in the clear are protected on the next write.
Status protectAll(Entries& entries, SecretProtector& protector) {
    for (auto& [name, value] : entries) {
        // Protected values must be skipped: wrapped a second time, they would come out of a single
        // unprotect() still encrypted.
        if (!isProtectedForm(value)) {
            auto protectedValue = protector.protect(value);
            if (!protectedValue) {
                return Status::failure("Could not protect the API key: " + protectedValue.error());
            }
            value = protectedValue.value();
        }
    }
    return {};
}

AiKeyStatus statusOf(const std::optional<std::string>& key) {
    AiKeyStatus s;
    if (key) {
        s.hasKey = true;
        s.maskedTail = maskedTail(*key);
    }
    return s;
}

} // namespace

std::string maskedTail(const std::string& key) {
    const std::string dots = "\u2022\u2022\u2022\u2022";
    const std::u32string chars = text::decodeUtf8(key);
    // Counts characters, not bytes, so a multi-byte character is not cut in half. A key of four or
    // fewer shows only the dots, as its tail would be the whole key; "sk-12345" gives the dots and
    // "2345".
    if (chars.size() <= 4) {
        return dots;
    }
    return dots + text::encodeUtf8(std::u32string_view(chars).substr(chars.size() - 4));
}

// Only a reference to the protector is kept, so it must outlive the store.
KeyStore::KeyStore(fs::path appDataDir, SecretProtector& protector)
    : dir_(std::move(appDataDir))
    , protector_(protector) {}

Result<std::optional<std::string>> KeyStore::readKey(AiProviderId provider) const {
    std::lock_guard lock(storeMutex());
    ReadOutcome read = readEntries(file());
    // Unlike a change, a read leaves an unparsable file where it is and reports the error.
    if (read.failure != ReadFailure::None) {
        return Result<std::optional<std::string>>::failure(read.error);
    }
    const auto it = read.entries.find(std::string(providerName(provider)));
    if (it == read.entries.end()) {
        return std::optional<std::string>();
    }
    return usableKey(it->second, protector_);
}

Result<AiKeyStatus> KeyStore::status(AiProviderId provider) const {
    // No lock here, because readKey takes it.
    auto key = readKey(provider);
    if (!key) {
        return Result<AiKeyStatus>::failure(key.error());
    }
    return statusOf(key.value());
}

Result<AiKeyStatus> KeyStore::save(AiProviderId provider, const std::string& apiKey) {
    const std::string trimmed = text::trimWhiteSpace(apiKey);
    if (trimmed.empty()) {
        return Result<AiKeyStatus>::failure("API key cannot be empty");
    }
    if (keyHoldsControlCharacter(trimmed)) {
        return Result<AiKeyStatus>::failure(kControlCharacterInKey);
    }
    // Protected before the store is read: protecting may wait on the system keyring for a
    // while, and a store read before that wait would drop what another process saved during it.
    auto protectedKey = protector_.protect(trimmed);
    if (!protectedKey) {
        return Result<AiKeyStatus>::failure("Could not protect the API key: " +
                                            protectedKey.error());
    }
    std::lock_guard lock(storeMutex());
    auto entries = readForChange(file());
    if (!entries) {
        return Result<AiKeyStatus>::failure(entries.error());
    }
    entries.value()[std::string(providerName(provider))] = protectedKey.value();
    if (auto migrated = protectAll(entries.value(), protector_); !migrated) {
        return Result<AiKeyStatus>::failure(migrated.error());
    }
    if (auto written = writeEntries(dir_, file(), entries.value()); !written) {
        return Result<AiKeyStatus>::failure(written.error());
    }
    return statusOf(trimmed);
}

Result<AiKeyStatus> KeyStore::clear(AiProviderId provider) {
    std::lock_guard lock(storeMutex());
    auto entries = readForChange(file());
    if (!entries) {
        return Result<AiKeyStatus>::failure(entries.error());
    }
    // Erasing a provider that has no entry does nothing and is not an error; the file is still
    // written, with the other providers' keys kept.
    entries.value().erase(std::string(providerName(provider)));
    if (auto migrated = protectAll(entries.value(), protector_); !migrated) {
        return Result<AiKeyStatus>::failure(migrated.error());
    }
    if (auto written = writeEntries(dir_, file(), entries.value()); !written) {
        return Result<AiKeyStatus>::failure(written.error());
    }
    return AiKeyStatus{};
}

} // namespace tiko::ai
