// The pages name host commands only through the checked list: a command typed as a bare text
// would escape both the compile-time check and the contract cases.

#include "host/commands/all_commands.h"
#include "support/manual_task_runner.h"

#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <sstream>

namespace tiko::test {
namespace {

namespace fs = std::filesystem;

// The code of one line, without a trailing comment (good enough for our sources, which keep
// no "//" inside texts that name commands).
std::string codeOf(const std::string& line) {
    const auto comment = line.find("//");
    return comment == std::string::npos ? line : line.substr(0, comment);
}

TEST(PageSources, NameEveryHostCommandThroughTheList) {
    ManualTaskRunner tasks;
    host::CommandDispatcher dispatcher(tasks);
    host::registerAllCommands(dispatcher, host::CommandEnvironment{});
    const std::vector<std::string> commands = dispatcher.names();
    ASSERT_FALSE(commands.empty());

    const fs::path root = fs::path(TIKO_SOURCE_DIR) / "src" / "ui";
    int files = 0;
    for (const auto& entry : fs::recursive_directory_iterator(root)) {
        const std::string ext = entry.path().extension().string();
        if (!entry.is_regular_file() || (ext != ".cpp" && ext != ".h")) {
            continue;
        }
        ++files;
        std::ifstream in(entry.path());
        std::string line;
        for (int number = 1; std::getline(in, line); ++number) {
            const std::string code = codeOf(line);
            const std::string where =
                fs::relative(entry.path(), root).string() + ":" + std::to_string(number);
            EXPECT_EQ(code.find("invoke(\""), std::string::npos) << where << ": " << line;
            for (const std::string& name : commands) {
                const std::string quoted = "\"" + name + "\"";
                for (auto at = code.find(quoted); at != std::string::npos;
                     at = code.find(quoted, at + 1)) {
                    const bool listed = entry.path().filename() == "page_surface.h";
                    const bool checked = at >= 12 && code.compare(at - 12, 12, "pageCommand(") == 0;
                    EXPECT_TRUE(listed || checked) << where << ": " << line;
                }
            }
        }
    }
    EXPECT_GT(files, 50);
}

} // namespace
} // namespace tiko::test
