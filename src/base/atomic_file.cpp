#include "atomic_file.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <random>
#include <system_error>

#ifdef _WIN32
#include <io.h>
#else
#include <unistd.h>
#endif

namespace tiko {
namespace fs = std::filesystem;

namespace {

std::string randomSuffix() {
    static thread_local std::mt19937_64 engine{std::random_device{}()};
    static constexpr char digits[] = "0123456789abcdef";
    std::string s(12, '0');
    for (auto& c : s) {
        c = digits[engine() % 16];
    }
    return s;
}

int flushToDisk(std::FILE* f) {
#ifdef _WIN32
    return _commit(_fileno(f));
#else
    return fsync(fileno(f));
#endif
}

} // namespace

Status writeFileAtomically(const fs::path& target, std::string_view bytes) {
    // Hidden, unique, and in the same folder so that the rename never crosses file systems.
    std::string name = ".";
    name += target.filename().string();
    name += '.';
    name += randomSuffix();
    name += ".tmp";
    const fs::path temp = target.parent_path() / name;
#ifdef _WIN32
    std::FILE* f = _wfopen(temp.c_str(), L"wbx");
#else
    std::FILE* f = std::fopen(temp.c_str(), "wbx");
#endif
    if (f == nullptr) {
        return Status::failure(std::strerror(errno));
    }
    const bool written = std::fwrite(bytes.data(), 1, bytes.size(), f) == bytes.size();
    const int writeErrno = errno;
    const bool flushed = written && std::fflush(f) == 0 && flushToDisk(f) == 0;
    const int flushErrno = errno;
    const bool closed = std::fclose(f) == 0;
    if (!written || !flushed || !closed) {
        std::error_code ignored;
        fs::remove(temp, ignored);
        return Status::failure(std::strerror(!written ? writeErrno : flushErrno));
    }
    std::error_code ec;
    fs::rename(temp, target, ec);
    if (ec) {
        std::error_code ignored;
        fs::remove(temp, ignored);
        return Status::failure(ec.message());
    }
    return {};
}

Result<std::string> readWholeFile(const fs::path& path) {
#ifdef _WIN32
    std::FILE* f = _wfopen(path.c_str(), L"rb");
#else
    std::FILE* f = std::fopen(path.c_str(), "rb");
#endif
    if (f == nullptr) {
        return Result<std::string>::failure(std::strerror(errno));
    }
    std::string out;
    char buf[16384];
    std::size_t n;
    while ((n = std::fread(buf, 1, sizeof buf, f)) > 0) {
        out.append(buf, n);
    }
    const bool failed = std::ferror(f) != 0;
    std::fclose(f);
    if (failed) {
        return Result<std::string>::failure("read error");
    }
    return out;
}

} // namespace tiko
