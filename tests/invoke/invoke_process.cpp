/*
 * Runs the command tool as a child process inside a throwaway home folder and collects its exit
 * code and output. Every start goes through prepare(), which builds the child's environment, and
 * normal runs end in finish(), which waits, gathers the result and appends it to the shared list
 * of outcomes. Killed runs skip finish() and leave no outcome. The temporary root must be valid
 * before anything is run, because the constructor stops early otherwise.
 */
#include "invoke_process.h"

#include <QProcess>
#include <QProcessEnvironment>
#include <fstream>
#include <memory>
#include <sstream>
#include <thread>

namespace tiko::testing {

namespace fs = std::filesystem;

namespace {

// Applies to each wait separately, so one run may take this long to start and as long again to
// finish.
constexpr int kRunLimitMs = 60000;
constexpr const char* kAppFolder = "com.tiko.mer";

} // namespace

InvokeSandbox::InvokeSandbox() {
    // Without a temporary folder home_ stays empty, so fixtures check valid() before using any
    // path.
    if (!root_.isValid())
        return;
    home_ = fs::path(root_.path().toStdString()) / "home";
    fs::create_directories(home_ / ".local/share");
    fs::create_directories(home_ / ".local/state");
    fs::create_directories(home_ / ".config");
    fs::create_directories(home_ / "run");
    // Replaces whatever the umask gave with owner-only access, as the XDG rules ask of a runtime
    // folder.
    fs::permissions(home_ / "run", fs::perms::owner_all, fs::perm_options::replace);
}

fs::path InvokeSandbox::appData() const {
    return home_ / ".local/share" / kAppFolder;
}

fs::path InvokeSandbox::localData() const {
    return home_ / ".local/state" / kAppFolder;
}

fs::path InvokeSandbox::logFile() const {
    return localData() / "logs" / "Tiko Mer.log";
}

void InvokeSandbox::prepare(QProcess& process,
                            const std::map<std::string, std::string>& extraEnv) const {
    // Starts from the inherited environment, so ordinary settings such as PATH survive, then
    // removes what would tie the child to the real session or send its loopback requests through a
    // proxy.
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    for (const char* gone :
         {"DBUS_SESSION_BUS_ADDRESS", "DISPLAY", "WAYLAND_DISPLAY", "XDG_CACHE_HOME",
          "TIKO_INVOKE_VERSION_ENDPOINT", "http_proxy", "https_proxy", "all_proxy", "HTTP_PROXY",
          "HTTPS_PROXY", "ALL_PROXY"}) {
        env.remove(gone);
    }
    const auto set = [&env](const char* key, const fs::path& value) {
        env.insert(key, QString::fromStdString(value.string()));
    };
    set("HOME", home_);
    set("XDG_DATA_HOME", home_ / ".local/share");
    set("XDG_STATE_HOME", home_ / ".local/state");
    set("XDG_CONFIG_HOME", home_ / ".config");
    set("XDG_RUNTIME_DIR", home_ / "run");
    env.insert("no_proxy", "127.0.0.1,localhost");
    // Applied last, so a test can override a value set above or put back a variable that was just
    // removed, such as the version endpoint.
    for (const auto& [key, value] : extraEnv) {
        env.insert(QString::fromStdString(key), QString::fromStdString(value));
    }

    process.setProcessEnvironment(env);
    process.setWorkingDirectory(QString::fromStdString(home_.string()));
}

bool InvokeSandbox::runAndKill(const std::string& name, const std::string& jsonArgs,
                               std::chrono::microseconds after) {
    QProcess process;
    prepare(process, {});
    process.start(TIKO_INVOKE_BIN,
                  {QString::fromStdString(name), QString::fromUtf8(jsonArgs.c_str())});
    if (!process.waitForStarted(kRunLimitMs)) {
        return false;
    }
    // The delay counts from the moment the process has started, not from the call to start().
    std::this_thread::sleep_for(after);
    const bool running = process.state() == QProcess::Running;
    process.kill();
    // Waiting after the kill makes sure the child is gone before the caller looks at the files it
    // left.
    process.waitForFinished(kRunLimitMs);
    return running;
}

InvokeOutcome InvokeSandbox::run(const std::string& name, const std::string& jsonArgs,
                                 const std::map<std::string, std::string>& extraEnv) {
    QProcess process;
    prepare(process, extraEnv);
    process.start(TIKO_INVOKE_BIN,
                  {QString::fromStdString(name), QString::fromUtf8(jsonArgs.c_str())});
    return finish(process);
}

std::vector<InvokeOutcome> InvokeSandbox::runTogether(const std::string& name,
                                                      const std::string& jsonArgs,
                                                      std::size_t copies) {
    // QProcess can be neither copied nor moved, so the vector holds pointers.
    std::vector<std::unique_ptr<QProcess>> processes;
    for (std::size_t i = 0; i < copies; ++i) {
        processes.push_back(std::make_unique<QProcess>());
        prepare(*processes.back(), {});
    }
    // start() does not wait for the child, so all copies are launched before the first one is
    // collected.
    for (const auto& process : processes) {
        process->start(TIKO_INVOKE_BIN,
                       {QString::fromStdString(name), QString::fromUtf8(jsonArgs.c_str())});
    }
    std::vector<InvokeOutcome> outcomes;
    for (const auto& process : processes) {
        outcomes.push_back(finish(*process));
    }
    return outcomes;
}

InvokeOutcome InvokeSandbox::finish(QProcess& process) {
    InvokeOutcome outcome;
    if (!process.waitForStarted(kRunLimitMs)) {
        // The exit code keeps its default of -1, which no normal exit gives.
        outcome.err = "could not start the tool: " + process.errorString().toStdString();
        outcomes_.push_back(outcome);
        return outcome;
    }
    if (!process.waitForFinished(kRunLimitMs)) {
        process.kill();
        process.waitForFinished(kRunLimitMs);
        outcome.err = "the tool did not finish in time";
    }
    outcome.out = process.readAllStandardOutput().toStdString();
    // Appended, so a timeout note stays in front of whatever the tool wrote itself.
    outcome.err += process.readAllStandardError().toStdString();
    // Removes one line break only: "null\n" becomes "null", while a second break would remain
    // visible to the test.
    if (!outcome.out.empty() && outcome.out.back() == '\n')
        outcome.out.pop_back();
    // A killed or crashed run has no meaningful exit code and stays at -1.
    if (process.exitStatus() == QProcess::NormalExit)
        outcome.exitCode = process.exitCode();
    outcomes_.push_back(outcome);
    return outcome;
}

std::vector<fs::path> InvokeSandbox::filesUnderHome() const {
    std::vector<fs::path> files;
    for (const auto& entry : fs::recursive_directory_iterator(home_)) {
        if (entry.is_regular_file())
            files.push_back(entry.path());
    }
    return files;
}

std::string readText(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    // A file that cannot be opened yields a marker text, so a comparison fails with a readable
    // message instead of looking like an empty file.
    if (!in)
        return "<missing>";
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

} // namespace tiko::testing
