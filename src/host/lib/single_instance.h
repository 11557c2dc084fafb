#pragma once

#include "instance_channel.h"
#include "instance_lock.h"

#include <QObject>
#include <QString>
#include <QStringList>
#include <chrono>
#include <filesystem>
#include <memory>

namespace tiko::host {

// One running copy per user. The first copy holds a lock in a folder private to the user and
// listens there; a later copy hands its command line and working folder to it and ends.
class SingleInstance final : public QObject {
    Q_OBJECT
public:
    // Unanswered: a copy holds the guard but took no hand-over within the answer time (it
    // hangs, or is stopped); the later copy must not run beside it.
    enum class Outcome { Primary, HandedOver, Unanswered };

    static constexpr std::chrono::milliseconds kAnswerTime{5000};

    explicit SingleInstance(std::filesystem::path folder,
                            std::chrono::milliseconds answerTime = kAnswerTime,
                            QObject* parent = nullptr);
    ~SingleInstance() override;

    Result<Outcome> start(const QStringList& arguments, const QString& workingFolder);
    // Gives the guard up, so that a new copy started by a restart becomes the first copy.
    void release();
    // Takes the guard again after a restart could not start the new copy.
    bool reacquire();

Q_SIGNALS:
    void secondStart(const QStringList& arguments, const QString& workingFolder);

private:
    Status listen();
    void takeHandOver(const QByteArray& line);

    std::filesystem::path folder_;
    std::chrono::milliseconds answerTime_;
    InstanceLock lock_;
    std::unique_ptr<InstanceListener> listener_;
};

} // namespace tiko::host
