#include "single_instance.h"

#include <QByteArray>
#include <QDeadlineTimer>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QThread>

namespace tiko::host {

SingleInstance::SingleInstance(std::filesystem::path folder, std::chrono::milliseconds answerTime,
                               QObject* parent)
    : QObject(parent)
    , folder_(std::move(folder))
    , answerTime_(answerTime) {}

SingleInstance::~SingleInstance() {
    release();
}

Result<SingleInstance::Outcome> SingleInstance::start(const QStringList& arguments,
                                                      const QString& workingFolder) {
    const QDeadlineTimer deadline(answerTime_);
    const QJsonObject fields{{"args", QJsonArray::fromStringList(arguments)},
                             {"cwd", workingFolder}};
    const QByteArray message = QJsonDocument(fields).toJson(QJsonDocument::Compact) + '\n';
    for (;;) {
        auto acquired = lock_.tryAcquire(folder_);
        if (!acquired) {
            return Result<Outcome>::failure(acquired.error());
        }
        if (acquired.value()) {
            if (auto s = listen(); !s) {
                lock_.release();
                return Result<Outcome>::failure(s.error());
            }
            return Outcome::Primary;
        }
        // One message per start: a copy that is slow to answer gets this one connection until
        // the deadline, rather than a new one (and a second settings window request) per
        // attempt. A stopped copy takes the connection and the bytes all the same, so only the
        // answer tells.
        switch (deliverLine(folder_, message, deadline)) {
        case Delivery::Taken:
            return Outcome::HandedOver;
        case Delivery::Unanswered:
            return Outcome::Unanswered;
        case Delivery::NoListener:
        case Delivery::Dropped:
            // The first copy may still be starting (locked but not yet listening), or may be
            // ending right now (and the lock about to free): try again until the deadline.
            break;
        }
        if (deadline.hasExpired()) {
            return Outcome::Unanswered;
        }
        QThread::msleep(50);
    }
}

Status SingleInstance::listen() {
    listener_ =
        InstanceListener::make(answerTime_, [this](const QByteArray& line) { takeHandOver(line); });
    if (auto s = listener_->listen(folder_); !s) {
        listener_.reset();
        return s;
    }
    return {};
}

void SingleInstance::takeHandOver(const QByteArray& line) {
    const QJsonObject message = QJsonDocument::fromJson(line).object();
    QStringList arguments;
    for (const auto& v : message.value("args").toArray()) {
        arguments << v.toString();
    }
    Q_EMIT secondStart(arguments, message.value("cwd").toString());
}

void SingleInstance::release() {
    listener_.reset();
    lock_.release();
}

bool SingleInstance::reacquire() {
    auto acquired = lock_.tryAcquire(folder_);
    if (!acquired || !acquired.value()) {
        return false;
    }
    if (!listen()) {
        lock_.release();
        return false;
    }
    return true;
}

} // namespace tiko::host
