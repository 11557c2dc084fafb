#pragma once

#include <fstream>
#include <string>
#include <string_view>

// The files the dynamic loader has mapped into this process, as /proc/self/maps lists them
// (Linux only): whether a module or a library has been loaded yet.
namespace tiko::test {

// Whether some mapped file's path holds `part`.
inline bool mapsPathWith(std::string_view part) {
    std::ifstream maps("/proc/self/maps");
    for (std::string line; std::getline(maps, line);) {
        if (line.find(part) != std::string::npos) {
            return true;
        }
    }
    return false;
}

// Whether a mapped file is named `fileName`, in whatever folder.
inline bool mapsFile(std::string_view fileName) {
    const std::string suffix = "/" + std::string(fileName);
    std::ifstream maps("/proc/self/maps");
    for (std::string line; std::getline(maps, line);) {
        if (line.ends_with(suffix)) {
            return true;
        }
    }
    return false;
}

} // namespace tiko::test
