#pragma once

#include <QTemporaryDir>
#include <chrono>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

class QProcess;

namespace tiko::testing {

struct InvokeOutcome {
    int exitCode = -1;
    std::string out; // stdout without its final line break
    std::string err;
};

// A fresh user account for the command tool: its own home with the XDG data, state, config and
// runtime folders inside it, and no desktop session (no D-Bus session bus, no display), so that
// stored keys take the owner-only key-file path.
class InvokeSandbox {
public:
    InvokeSandbox();

    bool valid() const { return root_.isValid(); }
    std::filesystem::path home() const { return home_; }
    std::filesystem::path appData() const; // "ai-usage.json", "ai-secrets.json"
    std::filesystem::path localData() const;
    std::filesystem::path logFile() const;

    // Runs `tiko-mer-invoke NAME ARGS` and waits for it (a stuck run is killed by its id).
    // Every output is kept for later checks.
    InvokeOutcome run(const std::string& name, const std::string& jsonArgs,
                      const std::map<std::string, std::string>& extraEnv = {});

    // Starts `copies` runs of `tiko-mer-invoke NAME ARGS` at once and waits for all of them.
    std::vector<InvokeOutcome> runTogether(const std::string& name, const std::string& jsonArgs,
                                           std::size_t copies);

    // Starts `tiko-mer-invoke NAME ARGS`, lets it run for `after` and kills it (SIGKILL).
    // Gives whether it was still running then; a run that ended first is waited for.
    bool runAndKill(const std::string& name, const std::string& jsonArgs,
                    std::chrono::microseconds after);

    const std::vector<InvokeOutcome>& outcomes() const { return outcomes_; }
    // Every regular file under the home folder.
    std::vector<std::filesystem::path> filesUnderHome() const;

private:
    void prepare(QProcess& process, const std::map<std::string, std::string>& extraEnv) const;
    // Waits for a started run and keeps its outcome (a stuck run is killed by its id).
    InvokeOutcome finish(QProcess& process);

    QTemporaryDir root_;
    std::filesystem::path home_;
    std::vector<InvokeOutcome> outcomes_;
};

std::string readText(const std::filesystem::path& file);

} // namespace tiko::testing
