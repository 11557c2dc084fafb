#include <QCoreApplication>
#include <QElapsedTimer>
#include <QSoundEffect>
#include <QUrl>
#include <gtest/gtest.h>

namespace {

// The embedded sounds decode as Qt's sound effects (playing needs an audio device, which a
// test machine may not have; decoding does not).
TEST(Sounds, EmbeddedWavsLoadAsSoundEffects) {
    int argc = 1;
    char name[] = "sound_tests";
    char* argv[] = {name, nullptr};
    QCoreApplication app(argc, argv);
    for (const char* url : {"qrc:/sounds/reminder-chime.wav", "qrc:/sounds/alarm-alert.wav"}) {
        QSoundEffect effect;
        effect.setSource(QUrl(QString::fromLatin1(url)));
        QElapsedTimer timer;
        timer.start();
        while (effect.status() != QSoundEffect::Ready && effect.status() != QSoundEffect::Error &&
               timer.elapsed() < 5000) {
            QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
        }
        EXPECT_EQ(effect.status(), QSoundEffect::Ready) << url;
    }
}

} // namespace
