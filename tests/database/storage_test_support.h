#pragma once

// Helpers shared by the storage tests: a scratch folder and a page log sink that keeps lines.

#include "support/page_log_capture.h"

#include <filesystem>
#include <random>
#include <string>
#include <vector>

namespace tiko::testing {

class ScratchDir {
public:
    ScratchDir() {
        std::random_device rd;
        path_ = std::filesystem::temp_directory_path() /
                ("tiko-storage-" + std::to_string(rd()) + std::to_string(rd()));
        std::filesystem::create_directories(path_);
    }
    ~ScratchDir() {
        std::error_code ec;
        std::filesystem::remove_all(path_, ec);
    }
    ScratchDir(const ScratchDir&) = delete;
    ScratchDir& operator=(const ScratchDir&) = delete;
    const std::filesystem::path& path() const { return path_; }
    std::filesystem::path operator/(const std::string& name) const { return path_ / name; }

private:
    std::filesystem::path path_;
};

using CollectingSink = test::PageLogCapture;

} // namespace tiko::testing
