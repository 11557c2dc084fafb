#include "built_in_pack_pages.h"

#include <QDirIterator>
#include <QResource>
#include <cstdint>

#if defined(__linux__)
#include <sys/mman.h>
#include <unistd.h>
#endif

namespace tiko::ui {

std::size_t releaseBuiltInPackPages() {
#if defined(__linux__)
    const auto page = static_cast<std::uintptr_t>(sysconf(_SC_PAGESIZE));
    std::size_t released = 0;
    QDirIterator it(QStringLiteral(":/characters"), QDir::Files, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QResource resource(it.next());
        if (!resource.isValid() || resource.compressionAlgorithm() != QResource::NoCompression) {
            continue;
        }
        // Only pages that lie wholly inside the file's bytes: clean, read-only pages of the
        // program file, which the kernel fills again from the file on the next read.
        const auto begin = reinterpret_cast<std::uintptr_t>(resource.data());
        const auto end = begin + static_cast<std::uintptr_t>(resource.size());
        const std::uintptr_t first = (begin + page - 1) / page * page;
        const std::uintptr_t last = end / page * page;
        if (last > first &&
            madvise(reinterpret_cast<void*>(first), last - first, MADV_DONTNEED) == 0) {
            released += last - first;
        }
    }
    return released;
#else
    return 0;
#endif
}

} // namespace tiko::ui
