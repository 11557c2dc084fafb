#include "loopback_server.h"

#include <QFile>
#include <QSslCertificate>
#include <QSslKey>
#include <QSslSocket>
#include <QTcpServer>
#include <QTcpSocket>
#include <stdexcept>

namespace tiko::testing {

namespace {

class Server : public QTcpServer {
public:
    Server(LoopbackServer& owner, std::optional<TlsIdentity> tls)
        : owner_(owner)
        , tls_(std::move(tls)) {
        // One signal may find several connections queued, so the queue is drained until
        // nextPendingConnection() returns null.
        connect(this, &QTcpServer::pendingConnectionAvailable, this, [this] {
            while (QTcpSocket* socket = nextPendingConnection()) {
                serve(socket);
            }
        });
    }

protected:
    void incomingConnection(qintptr descriptor) override {
        if (!tls_) {
            QTcpServer::incomingConnection(descriptor);
            return;
        }
        auto* socket = new QSslSocket(this);
        socket->setSocketDescriptor(descriptor);
        // Certificate and key must be in place before startServerEncryption(), because the
        // handshake uses them.
        socket->setLocalCertificate(
            QSslCertificate(QByteArray::fromStdString(tls_->certificatePem)));
        socket->setPrivateKey(QSslKey(QByteArray::fromStdString(tls_->privateKeyPem), QSsl::Rsa));
        // The client is not asked for a certificate of its own.
        socket->setPeerVerifyMode(QSslSocket::VerifyNone);
        socket->startServerEncryption();
        // An override that builds its own socket has to queue it itself, or
        // nextPendingConnection() would not return it. From there serve() treats it like a plain
        // socket, since QSslSocket hands out decrypted bytes.
        addPendingConnection(socket);
    }

private:
    void serve(QTcpSocket* socket) {
        // A request may arrive in several pieces. The lambda shares ownership of the buffer, so
        // the bytes last from one readyRead to the next.
        auto buffer = std::make_shared<QByteArray>();
        connect(socket, &QTcpSocket::disconnected, socket, &QObject::deleteLater);
        connect(socket, &QTcpSocket::readyRead, socket, [this, socket, buffer] {
            *buffer += socket->readAll();
            const auto end = buffer->indexOf("\r\n\r\n");
            if (end < 0)
                return;
            RecordedRequest req;
            // Splitting at '\n' leaves a '\r' on the lines, which trimmed() removes. value() gives
            // an empty array where a part is missing, so a malformed request line yields empty
            // fields.
            const QList<QByteArray> lines = buffer->left(end).split('\n');
            const QList<QByteArray> first = lines.value(0).trimmed().split(' ');
            req.method = first.value(0).toStdString();
            req.target = first.value(1).toStdString();
            qsizetype length = 0;
            for (qsizetype i = 1; i < lines.size(); ++i) {
                const auto colon = lines[i].indexOf(':');
                if (colon < 0)
                    continue;
                const QByteArray name = lines[i].left(colon).trimmed().toLower();
                const QByteArray value = lines[i].mid(colon + 1).trimmed();
                req.headers.emplace_back(name.toStdString(), value.toStdString());
                if (name == "content-length")
                    length = value.toLongLong();
            }
            // The 4 is the blank-line separator. If the head ends at 34 and Content-Length is 5,
            // the body starts at 38 and 43 bytes are needed. Until then nothing is recorded, and
            // the next readyRead parses the head again.
            if (buffer->size() < end + 4 + length)
                return;
            req.body = buffer->mid(end + 4, length).toStdString();
            buffer->clear();
            // Recording comes before the answer, so a client that holds its response can already
            // find its request in requests(), and an unanswered request is listed too.
            owner_.record(req);
            const CannedResponse r = owner_.currentResponse();
            if (r.neverAnswer)
                return;
            // This sleeps on the server thread, so other connections wait as well.
            if (r.answerAfter.count() > 0)
                QThread::msleep(static_cast<unsigned long>(r.answerAfter.count()));
            QByteArray out = "HTTP/1.1 " + QByteArray::number(r.status) + " Canned\r\n";
            out += "Content-Type: " + QByteArray::fromStdString(r.contentType) + "\r\n";
            for (const auto& [n, v] : r.extraHeaders) {
                out += QByteArray::fromStdString(n) + ": " + QByteArray::fromStdString(v) + "\r\n";
            }
            // The full size is announced even when the body is cut: with 10 bytes and cutBodyAt 4,
            // the header says 10 and 4 bytes follow.
            out += "Content-Length: " + QByteArray::number(qsizetype(r.body.size())) + "\r\n";
            out += "Connection: close\r\n\r\n";
            out += QByteArray::fromStdString(r.cutBodyAt ? r.body.substr(0, *r.cutBodyAt) : r.body);
            socket->write(out);
            // Pending output is still written before the socket closes.
            socket->disconnectFromHost();
        });
    }

    LoopbackServer& owner_;
    std::optional<TlsIdentity> tls_;
};

} // namespace

// The comparison is exact, so the name must be passed in lower case. With duplicate headers the
// first one wins.
std::optional<std::string> RecordedRequest::header(const std::string& lowerName) const {
    for (const auto& [n, v] : headers) {
        if (n == lowerName)
            return v;
    }
    return std::nullopt;
}

// The server listens before its thread starts and is deleted by that thread's end, so nothing
// crosses between the threads but the recorded requests under the mutex: starting the thread
// orders everything before it, and ThreadSanitizer sees no hand-over it cannot follow (the
// locks of Qt's own queues are not instrumented).
LoopbackServer::LoopbackServer(std::optional<TlsIdentity> tls)
    : tls_(tls.has_value()) {
    auto* server = new Server(*this, std::move(tls));
    // Port 0 lets the system choose a free port, which is read back below.
    if (!server->listen(QHostAddress::LocalHost, 0)) {
        delete server;
        throw std::runtime_error("test server cannot listen");
    }
    port_ = server->serverPort();
    server->moveToThread(&thread_);
    QObject::connect(&thread_, &QThread::finished, server, &QObject::deleteLater);
    thread_.start();
}

LoopbackServer::~LoopbackServer() {
    thread_.quit();
    // The server holds a reference to this object, so the thread must have ended before any member
    // is destroyed.
    thread_.wait();
    // The join happens inside Qt; the lock the server thread took last orders its writes
    // before the members go.
    const std::lock_guard lock(mutex_);
}

std::string LoopbackServer::baseUrl() const {
    return std::string(tls_ ? "https" : "http") + "://127.0.0.1:" + std::to_string(port_);
}

void LoopbackServer::respondWith(CannedResponse response) {
    std::lock_guard lock(mutex_);
    response_ = std::move(response);
}

std::vector<RecordedRequest> LoopbackServer::requests() const {
    std::lock_guard lock(mutex_);
    return requests_;
}

CannedResponse LoopbackServer::currentResponse() const {
    std::lock_guard lock(mutex_);
    return response_;
}

void LoopbackServer::record(RecordedRequest request) {
    std::lock_guard lock(mutex_);
    requests_.push_back(std::move(request));
}

std::uint16_t closedLoopbackPort() {
    QTcpServer probe;
    probe.listen(QHostAddress::LocalHost, 0);
    // The port has to be read before close(), after which serverPort() returns 0.
    const auto port = probe.serverPort();
    probe.close();
    return port;
}

std::string readTestFile(const std::string& name) {
    QFile file(QString::fromStdString(std::string(TIKO_TEST_DATA_DIR) + "/" + name));
    // Opened without the Text flag, so line endings arrive unchanged.
    if (!file.open(QIODevice::ReadOnly)) {
        throw std::runtime_error("missing test file " + name);
    }
    return file.readAll().toStdString();
}

} // namespace tiko::testing
