#pragma once

#include "host/tray/tray_menu.h"

#include <string>
#include <vector>

namespace tiko::test {

// Records how the program was asked to end ("quit 0", "restart") instead of ending the test.
class RecordingProcessControl final : public host::ProcessControl {
public:
    void quit(int status) override { calls.push_back("quit " + std::to_string(status)); }
    void restart() override { calls.push_back("restart"); }
    std::vector<std::string> calls;
};

} // namespace tiko::test
