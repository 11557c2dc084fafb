/*
 * Seals text with the Windows data protection API and stores the result as printable text: a
 * prefix, a scheme tag and the base64 of the sealed bytes. Unsealing runs the same steps backwards
 * and gives nothing at the first one that fails. Both directions must agree on prefix, tag and
 * entropy.
 */
#include "dpapi_secret_protector.h"

#include "host/ai/keys/base64.h"
#include "host/platform/windows/win_error.h"

// clang-format off
#include <windows.h>
#include <dpapi.h> // needs windows.h first
// clang-format on

namespace tiko::platform::windows {

namespace {

constexpr std::string_view kScheme = "dpapi:";
// Changing these bytes makes everything sealed with them unreadable.
constexpr char kEntropy[] = "tiko-mer ai key v1";

// The blob borrows the string's memory, so the string must outlive it. The const_cast is needed
// because the field is not const; the API only reads its input.
DATA_BLOB blobOf(const std::string& bytes) {
    DATA_BLOB blob;
    blob.cbData = static_cast<DWORD>(bytes.size());
    blob.pbData = reinterpret_cast<BYTE*>(const_cast<char*>(bytes.data()));
    return blob;
}

DATA_BLOB entropy() {
    DATA_BLOB blob;
    // The - 1 leaves out the terminating NUL.
    blob.cbData = sizeof kEntropy - 1;
    blob.pbData = reinterpret_cast<BYTE*>(const_cast<char*>(kEntropy));
    return blob;
}

// Wipes the buffer before freeing it, because after unsealing it holds the plain text.
std::string takeBlob(DATA_BLOB& blob) {
    std::string out(reinterpret_cast<const char*>(blob.pbData), blob.cbData);
    SecureZeroMemory(blob.pbData, blob.cbData);
    LocalFree(blob.pbData);
    return out;
}

} // namespace

Result<std::string> DpapiSecretProtector::protect(const std::string& plain) {
    DATA_BLOB in = blobOf(plain);
    DATA_BLOB extra = entropy();
    DATA_BLOB out{};
    // With UI forbidden the call fails instead of showing a prompt.
    if (!CryptProtectData(&in, L"Tiko Mer AI key", &extra, nullptr, nullptr,
                          CRYPTPROTECT_UI_FORBIDDEN, &out)) {
        return Result<std::string>::failure(systemErrorText(GetLastError()));
    }
    return std::string(ai::kProtectedPrefix) + std::string(kScheme) +
           ai::base64Encode(takeBlob(out));
}

std::optional<std::string> DpapiSecretProtector::unprotect(const std::string& protectedText) {
    const std::string prefix = std::string(ai::kProtectedPrefix) + std::string(kScheme);
    if (protectedText.rfind(prefix, 0) != 0) {
        return std::nullopt;
    }
    const auto sealed = ai::base64Decode(std::string_view(protectedText).substr(prefix.size()));
    if (!sealed) {
        return std::nullopt;
    }
    DATA_BLOB in = blobOf(*sealed);
    DATA_BLOB extra = entropy();
    DATA_BLOB out{};
    if (!CryptUnprotectData(&in, nullptr, &extra, nullptr, nullptr, CRYPTPROTECT_UI_FORBIDDEN,
                            &out)) {
        return std::nullopt;
    }
    return takeBlob(out);
}

} // namespace tiko::platform::windows
