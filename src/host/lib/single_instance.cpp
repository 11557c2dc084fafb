#include "single_instance.h"

#include <QByteArray>
#include <QDeadlineTimer>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLocalServer>
#include <QLocalSocket>
#include <QThread>
#include <QUuid>
#include <algorithm>

namespace tiko::host {
namespace {

constexpr int kConnectTimeoutMs = 1000;
constexpr qint64 kMaxMessageBytes = 64 * 1024;

QString fromPath(const std::filesystem::path& p) {
    return QString::fromStdU16String(p.u16string());
}

} // namespace

SingleInstance::SingleInstance(std::filesystem::path folder, std::chrono::milliseconds answerTime,
                               QObject* parent)
    : QObject(parent)
    , folder_(std::move(folder))
    , answerTime_(answerTime) {}

SingleInstance::~SingleInstance() {
    release();
}

QString SingleInstance::serverName() const {
#ifdef _WIN32
    // Pipe names live in one namespace for the whole machine, so the name is a random token
    // kept in the user's private folder: another user can neither read it nor guess it.
    QFile file(fromPath(folder_ / "instance.name"));
    if (file.open(QIODevice::ReadOnly)) {
        return QString::fromUtf8(file.readAll()).trimmed();
    }
    return {};
#else
    return fromPath(folder_ / "instance.sock");
#endif
}

Result<SingleInstance::Outcome> SingleInstance::start(const QStringList& arguments,
                                                      const QString& workingFolder) {
    const QDeadlineTimer deadline(answerTime_);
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
        switch (handOver(arguments, workingFolder, deadline)) {
        case HandOver::Taken:
            return Outcome::HandedOver;
        case HandOver::Unanswered:
            return Outcome::Unanswered;
        case HandOver::NoListener:
        case HandOver::Dropped:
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
#ifdef _WIN32
    const QString name =
        QStringLiteral("com.tiko.mer-") + QUuid::createUuid().toString(QUuid::WithoutBraces);
    QFile file(fromPath(folder_ / "instance.name"));
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate) || file.write(name.toUtf8()) < 0) {
        return Status::failure("could not record the instance name: " +
                               file.errorString().toStdString());
    }
    file.close();
#else
    const QString name = serverName();
    // We hold the lock, so a socket file left here belongs to a copy that has ended.
    QLocalServer::removeServer(name);
#endif
    server_ = std::make_unique<QLocalServer>();
    server_->setSocketOptions(QLocalServer::UserAccessOption);
    if (!server_->listen(name)) {
        const auto error = server_->errorString().toStdString();
        server_.reset();
        return Status::failure("could not listen for a second start: " + error);
    }
    connect(server_.get(), &QLocalServer::newConnection, this, &SingleInstance::acceptConnection);
    return {};
}

SingleInstance::HandOver SingleInstance::handOver(const QStringList& arguments,
                                                  const QString& workingFolder,
                                                  const QDeadlineTimer& deadline) {
    const QString name = serverName();
    if (name.isEmpty()) {
        return HandOver::NoListener;
    }
    QLocalSocket socket;
    socket.connectToServer(name);
    if (!socket.waitForConnected(kConnectTimeoutMs)) {
        return HandOver::NoListener;
    }
    // One message per start: a copy that is slow to answer gets this one connection until the
    // deadline, rather than a new one (and a second settings window request) per attempt. A
    // stopped copy takes the connection and the bytes all the same, so only the answer tells.
    QJsonObject message{{"args", QJsonArray::fromStringList(arguments)}, {"cwd", workingFolder}};
    socket.write(QJsonDocument(message).toJson(QJsonDocument::Compact) + '\n');
    while (!socket.canReadLine()) {
        if (socket.state() != QLocalSocket::ConnectedState && socket.bytesAvailable() == 0) {
            return HandOver::Dropped;
        }
        if (deadline.hasExpired()) {
            return HandOver::Unanswered;
        }
        const auto left = static_cast<int>(std::max<qint64>(deadline.remainingTime(), 1));
        if (socket.bytesToWrite() > 0) {
            socket.waitForBytesWritten(left);
        } else {
            socket.waitForReadyRead(left);
        }
    }
    return socket.readLine().trimmed() == "ok" ? HandOver::Taken : HandOver::Dropped;
}

void SingleInstance::acceptConnection() {
    while (QLocalSocket* socket = server_ ? server_->nextPendingConnection() : nullptr) {
        connect(socket, &QLocalSocket::disconnected, socket, &QObject::deleteLater);
        connect(socket, &QLocalSocket::readyRead, this, [this, socket] {
            if (!socket->canReadLine()) {
                if (socket->bytesAvailable() > kMaxMessageBytes) {
                    socket->abort();
                }
                return;
            }
            const QByteArray line = socket->readLine(kMaxMessageBytes);
            socket->write("ok\n");
            socket->flush();
            socket->disconnectFromServer();
            const QJsonObject message = QJsonDocument::fromJson(line).object();
            QStringList arguments;
            for (const auto& v : message.value("args").toArray()) {
                arguments << v.toString();
            }
            Q_EMIT secondStart(arguments, message.value("cwd").toString());
        });
    }
}

void SingleInstance::release() {
    if (server_) {
        server_->close();
        server_.reset();
    }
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
