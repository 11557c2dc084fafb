// Plays one of the embedded sounds through Qt and ends when it has finished:
//   tiko_play_sound reminder-chime|alarm-alert
#include <QCoreApplication>
#include <QGuiApplication>
#include <QSoundEffect>
#include <QTimer>
#include <QUrl>

#include <cstdio>

// Exits with 0 once the sound has played, 1 when it cannot be loaded or takes too long, and 2 when
// called without exactly one name.
int main(int argc, char** argv) {
    QGuiApplication app(argc, argv);
    if (argc != 2) {
        std::fprintf(stderr, "usage: tiko_play_sound NAME\n");
        return 2;
    }
    QSoundEffect effect;
    effect.setSource(QUrl(QStringLiteral("qrc:/sounds/%1.wav").arg(QString::fromUtf8(argv[1]))));
    effect.setVolume(1.0);
    // Stays 1 until playing has ended, so an event loop that quits early with code 0 still reports
    // failure.
    int status = 1;
    QObject::connect(&effect, &QSoundEffect::statusChanged, &app, [&] {
        if (effect.status() == QSoundEffect::Ready) {
            effect.play();
        } else if (effect.status() == QSoundEffect::Error) {
            std::fprintf(stderr, "the sound could not be loaded\n");
            QCoreApplication::exit(1);
        }
    });
    // playingChanged also fires when playing starts, hence the test for having stopped.
    QObject::connect(&effect, &QSoundEffect::playingChanged, &app, [&] {
        if (!effect.isPlaying()) {
            status = 0;
            // Let the audio server drain what it was given.
            QTimer::singleShot(300, &app, [] { QCoreApplication::exit(0); });
        }
    });
    QTimer::singleShot(10000, &app, [] {
        std::fprintf(stderr, "the sound did not finish within 10 s\n");
        QCoreApplication::exit(1);
    });
    const int rc = app.exec();
    // An error code from the loop wins over `status`.
    return rc != 0 ? rc : status;
}
