// Plays one of the built-in sounds the way the page does, through the sound module found in the
// program's module folder, and ends once it has had time to finish:
//   tiko_play_sound reminder-chime|alarm-alert
// On Linux it also checks that Qt Multimedia was mapped only by the sound.
#include "base/program_module_folder.h"
#include "support/mapped_files.h"
#include "ui/companion/sound/on_demand_sound_output.h"

#include <QCoreApplication>
#include <QGuiApplication>
#include <QTimer>
#include <cstdio>
#include <string>

namespace {

class StderrSink final : public tiko::ui::PageLogSink {
public:
    void forward(tiko::ui::PageLogLevel, const std::string& line) override {
        std::fprintf(stderr, "%s\n", line.c_str());
        ++lines;
    }
    int lines = 0;
};

bool multimediaMapped() {
#ifdef __linux__
    return tiko::test::mapsPathWith("libQt6Multimedia");
#else
    return false;
#endif
}

} // namespace

int main(int argc, char** argv) {
    QGuiApplication app(argc, argv);
    if (argc != 2) {
        std::fprintf(stderr, "usage: tiko_play_sound NAME\n");
        return 2;
    }
    StderrSink sink;
    tiko::ui::OnDemandSoundOutput sound(tiko::runningProgramModuleFolder(), sink);
    if (multimediaMapped()) {
        std::fprintf(stderr, "Qt Multimedia was loaded before the first sound\n");
        return 1;
    }
    int status = 0;
    sound.setFailureListener([&](const std::string& url) {
        std::fprintf(stderr, "%s could not be loaded\n", url.c_str());
        status = 1;
        QCoreApplication::exit(1);
    });
    if (!sound.play(argv[1], 1.0)) {
        std::fprintf(stderr, "%s cannot be played\n", argv[1]);
        return 1;
    }
#ifdef __linux__
    if (!multimediaMapped()) {
        std::fprintf(stderr, "the sound played without Qt Multimedia\n");
        return 1;
    }
#endif
    // Both sounds last under a second; the rest lets the audio server drain what it was given.
    QTimer::singleShot(2500, &app, [] { QCoreApplication::exit(0); });
    const int rc = app.exec();
    if (sink.lines > 0) {
        return 1;
    }
    return rc != 0 ? rc : status;
}
