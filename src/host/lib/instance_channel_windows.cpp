/*
 * Hands a later copy's line to the first one over a named pipe. The listener writes a fresh pipe
 * name into the folder and then listens on it; deliverLine reads that name, connects, sends its
 * line and waits for "ok". The file is thus the meeting point of the two sides, while the listener
 * works from the event loop and deliverLine blocks.
 */
#include "instance_channel.h"

#include <QFile>
#include <QLocalServer>
#include <QLocalSocket>
#include <QString>
#include <QUuid>
#include <algorithm>

namespace tiko::host {
namespace {

constexpr int kPipeConnectTimeoutMs = 1000;

QString pipeFilePath(const std::filesystem::path& p) {
    return QString::fromStdU16String(p.u16string());
}

// Pipe names live in one namespace for the whole machine, so the name is a random token kept
// in the user's private folder: another user can neither read it nor guess it.
QString pipeName(const std::filesystem::path& folder) {
    QFile file(pipeFilePath(folder / "instance.name"));
    if (file.open(QIODevice::ReadOnly)) {
        return QString::fromUtf8(file.readAll()).trimmed();
    }
    // No readable file means no name, which deliverLine reports as NoListener.
    return {};
}

class PipeListener final : public InstanceListener {
public:
    explicit PipeListener(LineHandler onLine)
        : onLine_(std::move(onLine)) {}
    ~PipeListener() override {
        if (server_) {
            server_->close();
        }
    }

    Status listen(const std::filesystem::path& folder) override {
        const QString name =
            QStringLiteral("com.tiko.mer-") + QUuid::createUuid().toString(QUuid::WithoutBraces);
        QFile file(pipeFilePath(folder / "instance.name"));
        // Truncating replaces the name an earlier copy left. The file is closed before the pipe
        // opens, so a copy that connects has read a whole name.
        if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate) ||
            file.write(name.toUtf8()) < 0) {
            return Status::failure("could not record the instance name: " +
                                   file.errorString().toStdString());
        }
        file.close();
        server_ = std::make_unique<QLocalServer>();
        // Must be set before listen(), which creates the pipe with access for this user only.
        server_->setSocketOptions(QLocalServer::UserAccessOption);
        if (!server_->listen(name)) {
            // Copied out before reset() destroys the server that holds it.
            const auto error = server_->errorString().toStdString();
            server_.reset();
            return Status::failure("could not listen for a second start: " + error);
        }
        QObject::connect(server_.get(), &QLocalServer::newConnection, server_.get(),
                         [this] { acceptConnection(); });
        return {};
    }

private:
    void acceptConnection() {
        while (QLocalSocket* socket = server_ ? server_->nextPendingConnection() : nullptr) {
            QObject::connect(socket, &QLocalSocket::disconnected, socket, &QObject::deleteLater);
            QObject::connect(socket, &QLocalSocket::readyRead, socket, [this, socket] {
                // A line may arrive in pieces: wait for the next readyRead, unless over 65536
                // bytes have come without a newline.
                if (!socket->canReadLine()) {
                    if (socket->bytesAvailable() > kMaxHandOverBytes) {
                        socket->abort();
                    }
                    return;
                }
                const QByteArray line = socket->readLine(kMaxHandOverBytes);
                socket->write("ok\n");
                socket->flush();
                // Closes only after pending bytes are written, so the answer is not cut off.
                socket->disconnectFromServer();
                // The handler may end this listener, so it runs from a local copy and comes last.
                const LineHandler onLine = onLine_;
                onLine(line);
            });
        }
    }

    LineHandler onLine_;
    std::unique_ptr<QLocalServer> server_;
};

} // namespace

std::unique_ptr<InstanceListener> InstanceListener::make(std::chrono::milliseconds answerTime,
                                                         LineHandler onLine) {
    // A silent peer costs a pipe instance and nothing else here: it is not timed.
    (void)answerTime;
    return std::make_unique<PipeListener>(std::move(onLine));
}

Delivery deliverLine(const std::filesystem::path& folder, const QByteArray& line,
                     const QDeadlineTimer& deadline) {
    const QString name = pipeName(folder);
    if (name.isEmpty()) {
        return Delivery::NoListener;
    }
    QLocalSocket socket;
    socket.connectToServer(name);
    if (!socket.waitForConnected(kPipeConnectTimeoutMs)) {
        return Delivery::NoListener;
    }
    socket.write(line);
    while (!socket.canReadLine()) {
        // The first copy closes right after answering, so a closed socket with bytes left may
        // still hold the "ok".
        if (socket.state() != QLocalSocket::ConnectedState && socket.bytesAvailable() == 0) {
            return Delivery::Dropped;
        }
        if (deadline.hasExpired()) {
            return Delivery::Unanswered;
        }
        // At least 1 ms, as the deadline may have run out since the check; an endless one gives
        // -1, and the loop then looks again every millisecond.
        const auto left = static_cast<int>(std::max<qint64>(deadline.remainingTime(), 1));
        // The line goes out first, since no answer can come before it.
        if (socket.bytesToWrite() > 0) {
            socket.waitForBytesWritten(left);
        } else {
            socket.waitForReadyRead(left);
        }
    }
    return socket.readLine().trimmed() == "ok" ? Delivery::Taken : Delivery::Dropped;
}

} // namespace tiko::host
