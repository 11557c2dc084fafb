// Draws the built-in character pack, the program's icons (the tray's and the desktop's) and sounds.
//   tiko_artgen --out <characters folder> [--sheets <folder for contact sheets>]
//   tiko_artgen --test-sheets <folder>   (the sprite sheets the slicer's tests cut up)
#include "pack_writer.h"
#include "test_sheets.h"

#include <QGuiApplication>
#include <cstdio>
#include <string>

// Reads the options into three target folders and runs the writer for each folder that was given,
// in the fixed order pack, contact sheets, test sheets. The exit code is 2 when no folder was
// named and 1 at the first writer that fails, so later writers are then not started. The
// application object comes first because Qt needs it for drawing text.
int main(int argc, char** argv) {
    QGuiApplication app(argc, argv);
    std::string out;
    std::string sheets;
    std::string testSheets;
    // Options are read as key and value pairs. An unknown key is skipped with its value, and a
    // last key without a value is never looked at.
    for (int i = 1; i + 1 < argc; i += 2) {
        const std::string key = argv[i];
        if (key == "--out") {
            out = argv[i + 1];
        } else if (key == "--sheets") {
            sheets = argv[i + 1];
        } else if (key == "--test-sheets") {
            testSheets = argv[i + 1];
        }
    }
    if (out.empty() && sheets.empty() && testSheets.empty()) {
        std::fprintf(stderr, "usage: tiko_artgen --out <characters folder> [--sheets <folder>]\n"
                             "       tiko_artgen --test-sheets <folder>\n");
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
    if (!testSheets.empty()) {
        if (tiko::Status s = tiko::artgen::writeTestSheets(testSheets); !s) {
            std::fprintf(stderr, "%s\n", s.error().c_str());
            return 1;
        }
    }
    return 0;
}
