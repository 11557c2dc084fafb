// Draws the built-in character pack, its icon and sounds.
//   tiko_artgen --out <characters folder> [--sheets <folder for contact sheets>]
#include "pack_writer.h"

#include <QGuiApplication>
#include <cstdio>
#include <string>

int main(int argc, char** argv) {
    QGuiApplication app(argc, argv);
    std::string out;
    std::string sheets;
    for (int i = 1; i + 1 < argc; i += 2) {
        const std::string key = argv[i];
        if (key == "--out") {
            out = argv[i + 1];
        } else if (key == "--sheets") {
            sheets = argv[i + 1];
        }
    }
    if (out.empty() && sheets.empty()) {
        std::fprintf(stderr, "usage: tiko_artgen --out <characters folder> [--sheets <folder>]\n");
        return 2;
    }
    if (!out.empty()) {
        if (tiko::Status s = tiko::artgen::writeBuiltInPack(out); !s) {
            std::fprintf(stderr, "%s\n", s.error().c_str());
            return 1;
        }
    }
    if (!sheets.empty()) {
        if (tiko::Status s = tiko::artgen::writeContactSheets(sheets); !s) {
            std::fprintf(stderr, "%s\n", s.error().c_str());
            return 1;
        }
    }
    return 0;
}
