#pragma once

#include "sound_module.h"

#include <QString>
#include <QUrl>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <utility>

class QSoundEffect;

namespace tiko::ui {

// Short sounds through Qt Multimedia, inside the sound module. The names of the page's own
// sounds ("reminder-chime", "alarm-alert") stand for the copies compiled into the program; a
// local file may be named by its path or file URL. Anything else (a remote address, a missing file)
// cannot be played: the page never fetches from the network itself.
class QtSoundOutput final : public SoundOutput {
public:
    QtSoundOutput();
    ~QtSoundOutput() override;
    QtSoundOutput(const QtSoundOutput&) = delete;
    QtSoundOutput& operator=(const QtSoundOutput&) = delete;

    bool play(const std::string& url, double volume) override;
    void stopAll() override;
    // Told when a sound turns out not to load (after play has already said yes).
    void setFailureListener(SoundFailureListener listener) { onFailed_ = std::move(listener); }

    // Where a sound's name or URL is read from; none when it cannot be played here.
    static std::optional<QUrl> resolve(const std::string& url);

private:
    std::map<std::string, std::unique_ptr<QSoundEffect>> effects_;
    SoundFailureListener onFailed_;
};

} // namespace tiko::ui
