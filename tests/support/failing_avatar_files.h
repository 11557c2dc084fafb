#pragma once

#include "host/avatars/avatar_files.h"

#include <stdexcept>
#include <string>
#include <vector>

namespace tiko::test {

// The real disk, except at one chosen change (write, replace, create, remove or rename,
// counted from 1): that step either fails with "injected failure", or, in `crash` mode, throws
// StoppedHere before touching the disk, standing in for the process being killed right there.
class FailingAvatarFiles final : public avatars::AvatarFiles {
public:
    struct StoppedHere : std::runtime_error {
        StoppedHere()
            : std::runtime_error("stopped") {}
    };

    int failAt = 0; // 0: never
    bool crash = false;
    int changes = 0;
    std::vector<std::string> steps; // what each change was, for messages

    bool isDirectory(const avatars::fs::path& p) override { return disk_.isDirectory(p); }
    bool exists(const avatars::fs::path& p) override { return disk_.exists(p); }
    Result<std::vector<avatars::fs::path>> list(const avatars::fs::path& p) override {
        return disk_.list(p);
    }
    Result<std::string> readFile(const avatars::fs::path& p) override { return disk_.readFile(p); }
    std::int64_t modifiedMs(const avatars::fs::path& p) override { return disk_.modifiedMs(p); }

    Status writeFile(const avatars::fs::path& p, std::string_view bytes) override {
        return change("write " + p.filename().string(), [&] { return disk_.writeFile(p, bytes); });
    }
    Status replaceFile(const avatars::fs::path& p, std::string_view bytes) override {
        return change("replace " + p.filename().string(),
                      [&] { return disk_.replaceFile(p, bytes); });
    }
    Status createDirectories(const avatars::fs::path& p) override {
        return change("create " + p.filename().string(),
                      [&] { return disk_.createDirectories(p); });
    }
    Status removeAll(const avatars::fs::path& p) override {
        return change("remove " + p.filename().string(), [&] { return disk_.removeAll(p); });
    }
    Status rename(const avatars::fs::path& from, const avatars::fs::path& to) override {
        return change("rename " + from.filename().string() + " -> " + to.filename().string(),
                      [&] { return disk_.rename(from, to); });
    }

private:
    template <typename Step>
    Status change(std::string what, Step step) {
        steps.push_back(std::move(what));
        if (++changes == failAt) {
            if (crash) {
                throw StoppedHere();
            }
            return Status::failure("injected failure");
        }
        return step();
    }

    avatars::DiskAvatarFiles disk_;
};

} // namespace tiko::test
