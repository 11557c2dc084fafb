/*
 * Seals API keys under a 32-byte master key and opens them again. Sealing takes the master key
 * from the Secret Service, or from a key file when the service yields none, creating one where
 * needed; the result is a prefix, a scheme naming the source, and base64 of nonce, ciphertext and
 * tag. Opening asks only the source the scheme names and never creates a key. One mutex, taken by
 * the public methods, guards both cached master keys and the recorded stall, so the two key
 * lookups must run with it held. Keyring calls pass through a helper that drives libsecret's
 * asynchronous API under a time limit.
 */
#include "linux_secret_protector.h"

#include "base/atomic_file.h"
#include "base/private_files.h"
#include "host/ai/keys/base64.h"

#include <cerrno>
#include <chrono>
#include <cstring>
#include <fcntl.h>
#include <libsecret/secret.h>
#include <memory>
#include <openssl/evp.h>
#include <openssl/rand.h>
#include <sys/stat.h>
#include <system_error>
#include <unistd.h>

namespace tiko::ai {

namespace fs = std::filesystem;

namespace {

// These sizes match AES-256-GCM: a 32-byte key, and the cipher's default 12-byte nonce, which is
// why the code below never sets a nonce length.
constexpr std::size_t kKeyBytes = 32;
constexpr std::size_t kNonceBytes = 12;
constexpr std::size_t kTagBytes = 16;
// The schemes are written into every protected value, so renaming one makes the values already
// stored under it unreadable.
constexpr std::string_view kServiceScheme = "secret-service:";
constexpr std::string_view kFileScheme = "key-file:";
// Authenticated with each value but not stored in it: changing this text makes every existing
// value fail its tag check.
constexpr const char* kAssociatedData = "tiko-mer ai key v1";

// The zeroed struct leaves the next attribute name null, which ends libsecret's attribute list.
// Lookup and store must both use this schema and the same "purpose" value, or a stored key is not
// found again.
const SecretSchema* masterKeySchema() {
    static const SecretSchema schema = [] {
        SecretSchema s{};
        s.name = "com.tiko.mer.AiKeyStore";
        s.flags = SECRET_SCHEMA_NONE;
        s.attributes[0].name = "purpose";
        s.attributes[0].type = SECRET_SCHEMA_ATTRIBUTE_STRING;
        return s;
    }();
    return &schema;
}

// An empty string signals failure, so callers test for it before using the bytes.
std::string randomBytes(std::size_t n) {
    std::string out(n, '\0');
    if (RAND_bytes(reinterpret_cast<unsigned char*>(out.data()), static_cast<int>(n)) != 1) {
        return {};
    }
    return out;
}

struct CipherDeleter {
    void operator()(EVP_CIPHER_CTX* c) const { EVP_CIPHER_CTX_free(c); }
};
using Cipher = std::unique_ptr<EVP_CIPHER_CTX, CipherDeleter>;

unsigned char* bytes(std::string& s) {
    return reinterpret_cast<unsigned char*>(s.data());
}
const unsigned char* bytes(const std::string& s) {
    return reinterpret_cast<const unsigned char*>(s.data());
}
const unsigned char* aad() {
    return reinterpret_cast<const unsigned char*>(kAssociatedData);
}
int aadSize() {
    return static_cast<int>(std::strlen(kAssociatedData));
}

// Returns nonce, ciphertext and tag joined: a 40-byte key becomes 12 + 40 + 16 = 68 bytes. The
// nonce is drawn anew for each call because GCM loses its protection when one repeats under the
// same key. OpenSSL reads 32 bytes from the key pointer without knowing the string's length, so
// the caller must pass exactly that many.
std::optional<std::string> seal(const std::string& key, const std::string& plain) {
    std::string nonce = randomBytes(kNonceBytes);
    Cipher ctx(EVP_CIPHER_CTX_new());
    if (nonce.empty() || !ctx)
        return std::nullopt;
    std::string out(plain.size(), '\0');
    std::string tag(kTagBytes, '\0');
    int len = 0;
    int finalLen = 0;
    // The update with a null output feeds in the associated data and has to come before the
    // plaintext. GCM keeps the length unchanged, so the output buffer needs no spare block, and
    // the tag exists only after the final step.
    if (EVP_EncryptInit_ex(ctx.get(), EVP_aes_256_gcm(), nullptr, bytes(key), bytes(nonce)) != 1 ||
        EVP_EncryptUpdate(ctx.get(), nullptr, &len, aad(), aadSize()) != 1 ||
        EVP_EncryptUpdate(ctx.get(), bytes(out), &len, bytes(plain),
                          static_cast<int>(plain.size())) != 1 ||
        EVP_EncryptFinal_ex(ctx.get(), bytes(out) + len, &finalLen) != 1 ||
        EVP_CIPHER_CTX_ctrl(ctx.get(), EVP_CTRL_GCM_GET_TAG, static_cast<int>(kTagBytes),
                            tag.data()) != 1) {
        return std::nullopt;
    }
    return nonce + out + tag;
}

std::optional<std::string> open(const std::string& key, const std::string& sealed) {
    // 28 bytes is a nonce and a tag around an empty body; with fewer, the unsigned subtraction for
    // the body length would wrap around.
    if (sealed.size() < kNonceBytes + kTagBytes)
        return std::nullopt;
    const std::string nonce = sealed.substr(0, kNonceBytes);
    const std::string body = sealed.substr(kNonceBytes, sealed.size() - kNonceBytes - kTagBytes);
    std::string tag = sealed.substr(sealed.size() - kTagBytes);
    Cipher ctx(EVP_CIPHER_CTX_new());
    if (!ctx)
        return std::nullopt;
    std::string out(body.size(), '\0');
    int len = 0;
    int finalLen = 0;
    // The tag is handed over before the final step, which is where it is checked. Bytes decrypted
    // up to then are unverified, so a wrong key or an altered value drops them and yields nothing.
    if (EVP_DecryptInit_ex(ctx.get(), EVP_aes_256_gcm(), nullptr, bytes(key), bytes(nonce)) != 1 ||
        EVP_DecryptUpdate(ctx.get(), nullptr, &len, aad(), aadSize()) != 1 ||
        EVP_DecryptUpdate(ctx.get(), bytes(out), &len, bytes(body),
                          static_cast<int>(body.size())) != 1 ||
        EVP_CIPHER_CTX_ctrl(ctx.get(), EVP_CTRL_GCM_SET_TAG, static_cast<int>(kTagBytes),
                            tag.data()) != 1 ||
        EVP_DecryptFinal_ex(ctx.get(), bytes(out) + len, &finalLen) != 1) {
        return std::nullopt;
    }
    return out;
}

// Both key sources pass stored text through here, which upholds the exact key length that the
// cipher calls rely on.
std::optional<std::string> decodeMasterKey(std::string_view text) {
    auto key = base64Decode(text);
    if (!key || key->size() != kKeyBytes)
        return std::nullopt;
    return key;
}

// Writes a new file readable only by its owner; never replaces an existing one.
bool createPrivateFile(const fs::path& target, const std::string& content, std::string* error) {
    // The temporary file sits beside the target because a hard link cannot cross file systems.
    const fs::path temp = target.string() + "." + std::to_string(::getpid()) + ".tmp";
    // Left by a run that was killed here and had the same process id; nothing else uses it.
    ::unlink(temp.c_str());
    // The mode is given at creation, so the key is at no moment readable by others, and O_EXCL
    // refuses a name that already exists.
    const int fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
    if (fd < 0) {
        *error = std::strerror(errno);
        return false;
    }
    // Content is flushed before the file gets its final name, so a crash cannot leave that name
    // pointing at a partly written key.
    const bool written =
        ::write(fd, content.data(), content.size()) == static_cast<ssize_t>(content.size()) &&
        ::fsync(fd) == 0;
    // Saved at once, because close and unlink may overwrite errno.
    const int err = errno;
    ::close(fd);
    // Unlike a rename, link fails when the target exists. If two processes create a key together,
    // the first one's file stays and the other gets an error; its next call then reads the
    // existing file.
    const bool linked = written && ::link(temp.c_str(), target.c_str()) == 0;
    const int linkErr = errno;
    ::unlink(temp.c_str());
    if (!linked) {
        *error = std::strerror(written ? linkErr : err);
        return false;
    }
    if (Status synced = syncFolder(target.parent_path()); !synced) {
        *error = synced.error();
        return false;
    }
    return true;
}

// One asynchronous libsecret call, run on a private main context of the calling thread until it
// finishes or its time runs out (libsecret's blocking calls work the same way, without a limit).
// At the limit the call is cancelled; a call that ignores even that is left behind with its
// context and state after a grace period, since freeing them would leave it pointing at freed
// memory.
class LimitedCall {
public:
    // The context becomes the thread's default before the call starts, because the callback is
    // delivered to the context that was default at that point. Callback and timers therefore run
    // only inside wait(), on the same thread, and the state needs no lock.
    explicit LimitedCall(std::chrono::milliseconds limit)
        : state_(new State) {
        state_->context = g_main_context_new();
        state_->cancellable = g_cancellable_new();
        g_main_context_push_thread_default(state_->context);
        cancelTimer_ = addTimer(limit, &State::onLimit);
        giveUpTimer_ = addTimer(limit + kGrace, &State::onGiveUp);
    }
    // Must run on the constructing thread, since the pop has to match the push. The timers go
    // first because they point at the state, and they are removed even when the state itself is
    // left behind.
    ~LimitedCall() {
        g_source_destroy(cancelTimer_);
        g_source_unref(cancelTimer_);
        g_source_destroy(giveUpTimer_);
        g_source_unref(giveUpTimer_);
        g_main_context_pop_thread_default(state_->context);
        if (state_->abandoned) {
            return;
        }
        if (state_->result) {
            g_object_unref(state_->result);
        }
        g_object_unref(state_->cancellable);
        g_main_context_unref(state_->context);
        delete state_;
    }
    LimitedCall(const LimitedCall&) = delete;
    LimitedCall& operator=(const LimitedCall&) = delete;

    GCancellable* cancellable() const { return state_->cancellable; }
    static constexpr GAsyncReadyCallback callback() { return &State::onDone; }
    gpointer data() const { return state_; }

    // The call's result to finish it with, or nullptr when its time ran out.
    GAsyncResult* wait() {
        // With a 10 s limit, cancellation comes at 10 s and giving up at 12 s. A cancelled call
        // normally still delivers a result, which ends the loop early, but once the limit has
        // passed that result is not handed out.
        while (!state_->result && !state_->abandoned) {
            g_main_context_iteration(state_->context, TRUE);
        }
        return state_->timedOut ? nullptr : state_->result;
    }

private:
    static constexpr std::chrono::milliseconds kGrace{2'000};

    struct State {
        GMainContext* context = nullptr;
        GCancellable* cancellable = nullptr;
        GAsyncResult* result = nullptr;
        bool timedOut = false;
        bool abandoned = false;

        static void onDone(GObject*, GAsyncResult* result, gpointer data) {
            // The result is only guaranteed to live during the callback, so a reference is taken
            // for use after the loop.
            static_cast<State*>(data)->result = G_ASYNC_RESULT(g_object_ref(result));
        }
        static gboolean onLimit(gpointer data) {
            auto* state = static_cast<State*>(data);
            // Set before cancelling, so that whatever the cancellation triggers already counts as
            // late.
            state->timedOut = true;
            g_cancellable_cancel(state->cancellable);
            return G_SOURCE_REMOVE;
        }
        static gboolean onGiveUp(gpointer data) {
            static_cast<State*>(data)->abandoned = true;
            return G_SOURCE_REMOVE;
        }
    };

    // The context takes its own reference on attaching; the one returned here keeps the pointer
    // valid for the destructor even after the timer has fired and been removed.
    GSource* addTimer(std::chrono::milliseconds after, GSourceFunc fire) {
        GSource* timer = g_timeout_source_new(static_cast<guint>(after.count()));
        g_source_set_callback(timer, fire, state_, nullptr);
        g_source_attach(timer, state_->context);
        return timer;
    }

    // A plain pointer, since an abandoned call may still write to the state after this object is
    // gone.
    State* state_;
    GSource* cancelTimer_ = nullptr;
    GSource* giveUpTimer_ = nullptr;
};

// Starts a libsecret call with the given cancellable and callback and finishes it with its
// result; false when it ran out of time, and then it is not finished.
template <typename Start, typename Finish>
bool callWithin(std::chrono::milliseconds limit, Start start, Finish finish) {
    LimitedCall call(limit);
    start(call.cancellable(), LimitedCall::callback(), call.data());
    GAsyncResult* result = call.wait();
    if (!result) {
        return false;
    }
    finish(result);
    return true;
}

// Whole seconds are shortened: 10000 ms reads "10 s", while 1500 ms stays "1500 ms".
std::string stalledReason(std::chrono::milliseconds limit) {
    const auto count = limit.count();
    const std::string amount =
        count % 1000 == 0 ? std::to_string(count / 1000) + " s" : std::to_string(count) + " ms";
    return "The system keyring did not answer within " + amount;
}

} // namespace

LinuxSecretProtector::LinuxSecretProtector(fs::path localDataDir, bool useSecretService,
                                           std::chrono::milliseconds serviceLimit)
    : localDataDir_(std::move(localDataDir))
    , useSecretService_(useSecretService)
    , serviceLimit_(serviceLimit) {}

// Reports only what earlier calls recorded and does not contact the service, so it succeeds before
// first use. It can wait for the mutex while another thread is in a keyring call.
Status LinuxSecretProtector::available() {
    std::lock_guard lock(mutex_);
    if (!serviceStalled_.empty()) {
        return Status::failure(serviceStalled_);
    }
    return {};
}

// Nothing may come back with the error text untouched, for instance when the service is switched
// off or holds no key, so callers must test the returned key and not the text.
std::optional<std::string> LinuxSecretProtector::secretServiceKey(bool create, std::string* error) {
    if (cachedServiceKey_)
        return cachedServiceKey_;
    if (!useSecretService_)
        return std::nullopt;
    if (!serviceStalled_.empty()) {
        *error = serviceStalled_;
        return std::nullopt;
    }
    const auto stall = [this, error] {
        serviceStalled_ = stalledReason(serviceLimit_);
        *error = serviceStalled_;
        return std::nullopt;
    };
    GError* gerror = nullptr;
    gchar* found = nullptr;
    const bool looked = callWithin(
        serviceLimit_,
        [](GCancellable* cancellable, GAsyncReadyCallback done, gpointer data) {
            secret_password_lookup(masterKeySchema(), cancellable, done, data, "purpose",
                                   "ai-key-store", nullptr);
        },
        [&](GAsyncResult* result) { found = secret_password_lookup_finish(result, &gerror); });
    if (!looked) {
        return stall();
    }
    // A failed lookup must not be taken for a missing key: going on to store a new one could
    // replace the existing entry and strand every value sealed under it.
    if (gerror) {
        *error = gerror->message;
        g_error_free(gerror);
        return std::nullopt;
    }
    if (found) {
        // An entry that does not decode to a full key leaves the cache empty and is not
        // overwritten; protect() then turns to the key file.
        cachedServiceKey_ = decodeMasterKey(found);
        secret_password_free(found);
        return cachedServiceKey_;
    }
    // Opening a value stops here, as a freshly made key could not open anything sealed earlier.
    if (!create)
        return std::nullopt;
    const std::string key = randomBytes(kKeyBytes);
    if (key.empty())
        return std::nullopt;
    const std::string encoded = base64Encode(key);
    bool stored = false;
    const bool answered = callWithin(
        serviceLimit_,
        [&encoded](GCancellable* cancellable, GAsyncReadyCallback done, gpointer data) {
            secret_password_store(masterKeySchema(), SECRET_COLLECTION_DEFAULT,
                                  "Tiko Mer AI key store", encoded.c_str(), cancellable, done, data,
                                  "purpose", "ai-key-store", nullptr);
        },
        [&](GAsyncResult* result) { stored = secret_password_store_finish(result, &gerror); });
    if (!answered) {
        return stall();
    }
    if (!stored) {
        *error = gerror ? gerror->message : "the Secret Service refused the key";
        if (gerror)
            g_error_free(gerror);
        return std::nullopt;
    }
    // Cached only once the service has confirmed the store, so nothing is sealed under a key that
    // might be lost when the program ends.
    cachedServiceKey_ = key;
    return cachedServiceKey_;
}

// An existing file is never replaced, even when its content is unusable; protect() then fails with
// "no master key".
std::optional<std::string> LinuxSecretProtector::fileKey(bool create, std::string* error) {
    if (cachedFileKey_)
        return cachedFileKey_;
    const fs::path file = keyFile();
    struct stat st {};
    if (::stat(file.c_str(), &st) == 0) {
        if (st.st_uid != ::getuid()) {
            *error = "the key file belongs to another user";
            return std::nullopt;
        }
        // Group and other bits are removed: 0644 & 077 is 044, so the file is set to 0600.
        if ((st.st_mode & 077) != 0) {
            ::chmod(file.c_str(), 0600);
        }
        const int fd = ::open(file.c_str(), O_RDONLY | O_CLOEXEC);
        if (fd < 0) {
            *error = std::strerror(errno);
            return std::nullopt;
        }
        // A valid file holds 44 base64 characters and a line break, well within the buffer.
        char buffer[128];
        const ssize_t n = ::read(fd, buffer, sizeof buffer);
        ::close(fd);
        if (n <= 0)
            return std::nullopt;
        std::string text(buffer, static_cast<std::size_t>(n));
        // The line break written at creation must go, because the decoder accepts only canonical
        // base64.
        while (!text.empty() && (text.back() == '\n' || text.back() == '\r'))
            text.pop_back();
        cachedFileKey_ = decodeMasterKey(text);
        return cachedFileKey_;
    }
    if (!create)
        return std::nullopt;
    if (Status made = createPrivateFolders(localDataDir_); !made) {
        *error = made.error();
        return std::nullopt;
    }
    const std::string key = randomBytes(kKeyBytes);
    if (key.empty() || !createPrivateFile(file, base64Encode(key) + "\n", error)) {
        return std::nullopt;
    }
    cachedFileKey_ = key;
    return cachedFileKey_;
}

// An error from the service is not reported, since the key file takes over; only the file's own
// error reaches the caller.
Result<std::string> LinuxSecretProtector::protect(const std::string& plain) {
    std::lock_guard lock(mutex_);
    std::string serviceError;
    std::string fileError;
    std::string_view scheme = kServiceScheme;
    auto key = secretServiceKey(true, &serviceError);
    if (!key) {
        scheme = kFileScheme;
        key = fileKey(true, &fileError);
    }
    if (!key) {
        return Result<std::string>::failure(fileError.empty() ? "no master key" : fileError);
    }
    const auto sealed = seal(*key, plain);
    if (!sealed) {
        return Result<std::string>::failure("encryption failed");
    }
    return std::string(kProtectedPrefix) + std::string(scheme) + base64Encode(*sealed);
}

std::optional<std::string> LinuxSecretProtector::unprotect(const std::string& protectedText) {
    if (!isProtectedForm(protectedText))
        return std::nullopt;
    const std::string_view rest = std::string_view(protectedText).substr(kProtectedPrefix.size());
    std::lock_guard lock(mutex_);
    std::string ignored;
    std::optional<std::string> key;
    std::string_view payload;
    // The scheme alone picks the source, with no fallback, because the other master key could not
    // open the value. An unknown scheme leaves the key empty and yields nothing.
    if (rest.substr(0, kServiceScheme.size()) == kServiceScheme) {
        key = secretServiceKey(false, &ignored);
        payload = rest.substr(kServiceScheme.size());
    } else if (rest.substr(0, kFileScheme.size()) == kFileScheme) {
        key = fileKey(false, &ignored);
        payload = rest.substr(kFileScheme.size());
    }
    if (!key)
        return std::nullopt;
    const auto sealed = base64Decode(payload);
    if (!sealed)
        return std::nullopt;
    return open(*key, *sealed);
}

} // namespace tiko::ai
