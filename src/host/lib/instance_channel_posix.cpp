#include "instance_channel.h"

#include <QObject>
#include <QSocketNotifier>
#include <QTimer>
#include <algorithm>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <poll.h>
#include <string>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>
#include <utility>

namespace tiko::host {
namespace {

constexpr std::chrono::milliseconds kSocketConnectTime{1000};

#ifdef MSG_NOSIGNAL
// A peer gone before our bytes reach it must end the exchange, not the program.
constexpr int kSendFlags = MSG_NOSIGNAL;
#else
constexpr int kSendFlags = 0;
#endif

std::filesystem::path socketFile(const std::filesystem::path& folder) {
    return folder / "instance.sock";
}

bool socketAddress(const std::filesystem::path& file, sockaddr_un& address) {
    const std::string& name = file.native();
    address = {};
    if (name.size() >= sizeof address.sun_path) {
        return false;
    }
    address.sun_family = AF_UNIX;
    std::memcpy(address.sun_path, name.c_str(), name.size() + 1);
    return true;
}

const sockaddr* asSockaddr(const sockaddr_un& address) {
    return reinterpret_cast<const sockaddr*>(&address);
}

#ifndef __linux__
bool makeNonBlocking(int fd) {
    const int flags = ::fcntl(fd, F_GETFL);
    return flags >= 0 && ::fcntl(fd, F_SETFL, flags | O_NONBLOCK) == 0 &&
           ::fcntl(fd, F_SETFD, FD_CLOEXEC) == 0;
}
#endif

// Non-blocking and closed on exec, so that a copy started by a restart inherits none of it.
int openStreamSocket() {
#ifdef __linux__
    return ::socket(AF_UNIX, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
#else
    const int fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
    if (fd >= 0 && !makeNonBlocking(fd)) {
        ::close(fd);
        return -1;
    }
    return fd;
#endif
}

int acceptPeer(int listening) {
#ifdef __linux__
    return ::accept4(listening, nullptr, nullptr, SOCK_NONBLOCK | SOCK_CLOEXEC);
#else
    const int fd = ::accept(listening, nullptr, nullptr);
    if (fd >= 0 && !makeNonBlocking(fd)) {
        ::close(fd);
        errno = EAGAIN;
        return -1;
    }
    return fd;
#endif
}

class SocketFd {
public:
    explicit SocketFd(int fd)
        : fd_(fd) {}
    ~SocketFd() {
        if (fd_ >= 0) {
            ::close(fd_);
        }
    }
    SocketFd(const SocketFd&) = delete;
    SocketFd& operator=(const SocketFd&) = delete;
    int get() const { return fd_; }

private:
    int fd_;
};

enum class Wait { Ready, Expired };

// Waits for `events` on `fd`, or for the peer to hang up, until `deadline`.
Wait waitUntil(int fd, short events, const QDeadlineTimer& deadline) {
    for (;;) {
        if (deadline.hasExpired()) {
            return Wait::Expired;
        }
        const qint64 left = deadline.remainingTime();
        pollfd entry{fd, events, 0};
        const int timeout = left < 0 ? -1 : static_cast<int>(std::min<qint64>(left, 60'000));
        const int n = ::poll(&entry, 1, timeout);
        if (n > 0) {
            return Wait::Ready;
        }
        if (n < 0 && errno != EINTR) {
            // Let the next send or receive say what is wrong with the socket.
            return Wait::Ready;
        }
    }
}

bool connectBy(int fd, const sockaddr_un& address, const QDeadlineTimer& deadline) {
    if (::connect(fd, asSockaddr(address), sizeof address) == 0) {
        return true;
    }
    // No file, nobody listening on it (a stale one), or a queue full of waiting copies: there
    // is no listener to reach this time.
    if (errno != EINPROGRESS && errno != EINTR) {
        return false;
    }
    if (waitUntil(fd, POLLOUT, deadline) == Wait::Expired) {
        return false;
    }
    int error = 0;
    socklen_t size = sizeof error;
    return ::getsockopt(fd, SOL_SOCKET, SO_ERROR, &error, &size) == 0 && error == 0;
}

// One connection of a later copy, until it has sent its line and had the answer, or is dropped.
class HandOverPeer final : public QObject {
public:
    HandOverPeer(int fd, std::chrono::milliseconds answerTime, InstanceListener::LineHandler onLine,
                 QObject* parent)
        : QObject(parent)
        , fd_(fd)
        , onLine_(std::move(onLine))
        , readable_(new QSocketNotifier(static_cast<qintptr>(fd), QSocketNotifier::Read, this)) {
        connect(readable_, &QSocketNotifier::activated, this, [this] { readIn(); });
        // A peer that connects and then says nothing (hung, or stopped) must not keep its
        // connection for the rest of the session.
        giveUp_.setSingleShot(true);
        connect(&giveUp_, &QTimer::timeout, this, [this] { finish(); });
        giveUp_.start(answerTime);
    }
    ~HandOverPeer() override { closeSocket(); }
    HandOverPeer(const HandOverPeer&) = delete;
    HandOverPeer& operator=(const HandOverPeer&) = delete;

private:
    void readIn() {
        char buffer[4096];
        while (!in_.contains('\n') && in_.size() <= kMaxHandOverBytes) {
            const auto n = ::recv(fd_, buffer, sizeof buffer, 0);
            if (n > 0) {
                in_.append(buffer, static_cast<qsizetype>(n));
            } else if (n < 0 && errno == EINTR) {
                continue;
            } else if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) {
                return;
            } else {
                // Gone before a whole line: nothing to hand over.
                finish();
                return;
            }
        }
        const qsizetype end = in_.indexOf('\n');
        if (end < 0 || end + 1 > kMaxHandOverBytes) {
            finish();
            return;
        }
        const QByteArray line = in_.left(end + 1);
        readable_->setEnabled(false);
        out_ = "ok\n";
        writeOut();
        // Last: the handler may end the listener, and this peer with it.
        const InstanceListener::LineHandler onLine = onLine_;
        onLine(line);
    }

    void writeOut() {
        while (!out_.isEmpty() && fd_ >= 0) {
            const auto n =
                ::send(fd_, out_.constData(), static_cast<size_t>(out_.size()), kSendFlags);
            if (n >= 0) {
                out_.remove(0, static_cast<qsizetype>(n));
            } else if (errno == EINTR) {
                continue;
            } else if (errno == EAGAIN || errno == EWOULDBLOCK) {
                if (!writable_) {
                    writable_ = new QSocketNotifier(static_cast<qintptr>(fd_),
                                                    QSocketNotifier::Write, this);
                    connect(writable_, &QSocketNotifier::activated, this, [this] { writeOut(); });
                }
                writable_->setEnabled(true);
                return;
            } else {
                break;
            }
        }
        finish();
    }

    void finish() {
        closeSocket();
        deleteLater();
    }

    void closeSocket() {
        if (fd_ < 0) {
            return;
        }
        // Off the event loop's watch before the number can be reused.
        readable_->setEnabled(false);
        if (writable_) {
            writable_->setEnabled(false);
        }
        giveUp_.stop();
        ::close(fd_);
        fd_ = -1;
    }

    int fd_;
    InstanceListener::LineHandler onLine_;
    QSocketNotifier* readable_;
    QSocketNotifier* writable_ = nullptr;
    QTimer giveUp_;
    QByteArray in_;
    QByteArray out_;
};

class SocketListener final : public InstanceListener {
public:
    SocketListener(std::chrono::milliseconds answerTime, LineHandler onLine)
        : answerTime_(answerTime)
        , onLine_(std::move(onLine)) {}

    ~SocketListener() override {
        if (fd_ < 0) {
            return;
        }
        incoming_.reset();
        ::close(fd_);
        // Still under the lock: the file is ours to take away.
        ::unlink(file_.c_str());
    }
    SocketListener(const SocketListener&) = delete;
    SocketListener& operator=(const SocketListener&) = delete;

    Status listen(const std::filesystem::path& folder) override {
        const std::filesystem::path file = socketFile(folder);
        sockaddr_un address{};
        if (!socketAddress(file, address)) {
            return failed(file.string() + " is too long a path for a socket");
        }
        // We hold the lock, so a socket file left here belongs to a copy that has ended.
        if (::unlink(file.c_str()) != 0 && errno != ENOENT) {
            return failed(file.string() + ": " + std::strerror(errno));
        }
        const int fd = openStreamSocket();
        if (fd < 0) {
            return failed(std::strerror(errno));
        }
        // The folder is closed to others already; the socket is too, whatever the umask, and
        // before anyone can connect.
        if (::bind(fd, asSockaddr(address), sizeof address) != 0 ||
            ::chmod(file.c_str(), 0600) != 0 || ::listen(fd, SOMAXCONN) != 0) {
            const int error = errno;
            ::close(fd);
            ::unlink(file.c_str());
            return failed(file.string() + ": " + std::strerror(error));
        }
        fd_ = fd;
        file_ = file;
        incoming_ =
            std::make_unique<QSocketNotifier>(static_cast<qintptr>(fd), QSocketNotifier::Read);
        QObject::connect(incoming_.get(), &QSocketNotifier::activated, &peers_,
                         [this] { acceptPeers(); });
        return {};
    }

private:
    static Status failed(const std::string& why) {
        return Status::failure("could not listen for a second start: " + why);
    }

    void acceptPeers() {
        for (;;) {
            const int peer = acceptPeer(fd_);
            if (peer >= 0) {
                new HandOverPeer(peer, answerTime_, onLine_, &peers_);
                continue;
            }
            if (errno == EINTR || errno == ECONNABORTED) {
                continue;
            }
            if (errno == EMFILE || errno == ENFILE || errno == ENOBUFS || errno == ENOMEM) {
                // The waiting peer stays queued; look again shortly rather than spin on it.
                incoming_->setEnabled(false);
                QTimer::singleShot(100, &peers_, [this] { incoming_->setEnabled(true); });
            }
            return;
        }
    }

    std::chrono::milliseconds answerTime_;
    LineHandler onLine_;
    int fd_ = -1;
    std::filesystem::path file_;
    // Parent of the peers, so that they end with the listener.
    QObject peers_;
    std::unique_ptr<QSocketNotifier> incoming_;
};

} // namespace

std::unique_ptr<InstanceListener> InstanceListener::make(std::chrono::milliseconds answerTime,
                                                         LineHandler onLine) {
    return std::make_unique<SocketListener>(answerTime, std::move(onLine));
}

Delivery deliverLine(const std::filesystem::path& folder, const QByteArray& line,
                     const QDeadlineTimer& deadline) {
    sockaddr_un address{};
    if (!socketAddress(socketFile(folder), address)) {
        return Delivery::NoListener;
    }
    const SocketFd socket(openStreamSocket());
    if (socket.get() < 0 ||
        !connectBy(socket.get(), address, std::min(QDeadlineTimer(kSocketConnectTime), deadline))) {
        return Delivery::NoListener;
    }
    const int fd = socket.get();
    qsizetype sent = 0;
    while (sent < line.size()) {
        const auto n = ::send(fd, line.constData() + sent, static_cast<size_t>(line.size() - sent),
                              kSendFlags);
        if (n >= 0) {
            sent += static_cast<qsizetype>(n);
        } else if (errno == EAGAIN || errno == EWOULDBLOCK) {
            // A stopped copy takes the connection but not the bytes past what the socket holds.
            if (waitUntil(fd, POLLOUT, deadline) == Wait::Expired) {
                return Delivery::Unanswered;
            }
        } else if (errno != EINTR) {
            return Delivery::Dropped;
        }
    }
    QByteArray answer;
    for (;;) {
        if (const qsizetype end = answer.indexOf('\n'); end >= 0) {
            return answer.left(end).trimmed() == "ok" ? Delivery::Taken : Delivery::Dropped;
        }
        if (answer.size() > kMaxHandOverBytes) {
            return Delivery::Dropped;
        }
        char buffer[256];
        const auto n = ::recv(fd, buffer, sizeof buffer, 0);
        if (n > 0) {
            answer.append(buffer, static_cast<qsizetype>(n));
        } else if (n == 0) {
            return Delivery::Dropped;
        } else if (errno == EAGAIN || errno == EWOULDBLOCK) {
            if (waitUntil(fd, POLLIN, deadline) == Wait::Expired) {
                return Delivery::Unanswered;
            }
        } else if (errno != EINTR) {
            return Delivery::Dropped;
        }
    }
}

} // namespace tiko::host
