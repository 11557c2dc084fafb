/*
 * Plays short sounds, keeping one effect for each distinct string it is asked for. The first play
 * resolves the string and starts the loading; later plays reuse the effect until stopAll drops
 * them all. Load errors arrive later, through the failure listener.
 */
#include "qt_sound_output.h"

#include "ui/shared/schedules/announcement.h"

#include <QFileInfo>
#include <QSoundEffect>

namespace tiko::ui {

QtSoundOutput::QtSoundOutput() = default;

QtSoundOutput::~QtSoundOutput() {
    stopAll();
}

std::optional<QUrl> QtSoundOutput::resolve(const std::string& url) {
    const QString text = QString::fromStdString(url);
    if (url == schedules::kReminderChime || url == schedules::kAlarmAlert) {
        return QUrl(QStringLiteral("qrc:/sounds/%1.wav").arg(text));
    }
    const QUrl parsed(text);
    QString path;
    if (parsed.scheme() == QLatin1String("qrc")) {
        // QFileInfo knows compiled-in resources by a colon path: "qrc:/sounds/a.wav" is checked as
        // ":/sounds/a.wav".
        path = QLatin1Char(':') + parsed.path();
    } else if (parsed.isLocalFile()) {
        path = parsed.toLocalFile();
    } else if (QFileInfo(text).isAbsolute()) {
        path = text;
    } else {
        return std::nullopt;
    }
    const QFileInfo file(path);
    if (!file.isFile() || !file.isReadable()) {
        return std::nullopt;
    }
    return path.startsWith(QLatin1Char(':')) ? parsed : QUrl::fromLocalFile(path);
}

bool QtSoundOutput::play(const std::string& url, double volume) {
    auto found = effects_.find(url);
    if (found == effects_.end()) {
        const std::optional<QUrl> source = resolve(url);
        if (!source) {
            return false;
        }
        auto effect = std::make_unique<QSoundEffect>();
        QSoundEffect* raw = effect.get();
        // Connected before setSource, so that an error raised while the source is being set still
        // reaches the listener.
        QObject::connect(raw, &QSoundEffect::statusChanged, raw, [this, raw, url] {
            if (raw->status() == QSoundEffect::Error && onFailed_) {
                onFailed_(url);
            }
        });
        effect->setSource(*source);
        found = effects_.emplace(url, std::move(effect)).first;
    }
    QSoundEffect& effect = *found->second;
    // Loading is asynchronous: the listener hears of a sound that does not decode.
    if (effect.status() == QSoundEffect::Error) {
        // The failed effect stays in the map, so this string is refused until stopAll clears it.
        return false;
    }
    effect.setVolume(static_cast<float>(volume));
    // A sound still ringing from an earlier play starts again from its beginning.
    effect.stop();
    effect.play();
    return true;
}

void QtSoundOutput::stopAll() {
    for (auto& [url, effect] : effects_) {
        effect->stop();
    }
    effects_.clear();
}

} // namespace tiko::ui
