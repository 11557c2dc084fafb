#include "built_in_pack_pages.h"

#include <QDirIterator>
#include <QResource>
#include <algorithm>
#include <cstdint>
#include <utility>
#include <vector>

#if defined(__linux__)
#include <sys/mman.h>
#include <unistd.h>
#endif

namespace tiko::ui {
namespace {

// Each file's bytes in the compiled resources follow their length, four bytes.
constexpr std::uintptr_t kLengthBytes = 4;

} // namespace

std::size_t releaseBuiltInPackPages() {
#if defined(__linux__)
    const auto page = static_cast<std::uintptr_t>(sysconf(_SC_PAGESIZE));
    // Where every file lies, first: asking a file for its size reads the page with its length,
    // and the system then maps its neighbours too, which must not come back after their turn.
    std::vector<std::pair<std::uintptr_t, std::uintptr_t>> spans;
    QDirIterator it(QStringLiteral(":/characters"), QDir::Files, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QResource resource(it.next());
        if (!resource.isValid() || resource.compressionAlgorithm() != QResource::NoCompression) {
            continue;
        }
        // Clean, read-only pages of the program file, which the kernel fills again from the
        // file on the next read: so the pages a file shares with its neighbours can go too.
        const auto begin = reinterpret_cast<std::uintptr_t>(resource.data()) - kLengthBytes;
        const auto end = begin + kLengthBytes + static_cast<std::uintptr_t>(resource.size());
        spans.emplace_back(begin / page * page, (end + page - 1) / page * page);
    }
    std::sort(spans.begin(), spans.end());
    std::size_t released = 0;
    for (std::size_t i = 0; i < spans.size();) {
        auto [first, last] = spans[i];
        for (++i; i < spans.size() && spans[i].first <= last; ++i) {
            last = std::max(last, spans[i].second);
        }
        if (madvise(reinterpret_cast<void*>(first), last - first, MADV_DONTNEED) == 0) {
            released += last - first;
        }
    }
    return released;
#else
    return 0;
#endif
}

} // namespace tiko::ui
