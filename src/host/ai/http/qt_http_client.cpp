#include "qt_http_client.h"

#include <QEventLoop>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QSslCertificate>
#include <QSslConfiguration>
#include <QTimer>
#include <QUrl>

namespace tiko::net {

namespace {

HttpResponse failed(HttpFailure failure, std::string text) {
    HttpResponse r;
    r.failure = failure;
    r.errorText = std::move(text);
    return r;
}

HttpFailure classify(QNetworkReply::NetworkError error) {
    switch (error) {
    case QNetworkReply::ConnectionRefusedError:
    case QNetworkReply::HostNotFoundError:
    case QNetworkReply::TemporaryNetworkFailureError:
    case QNetworkReply::NetworkSessionFailedError:
    case QNetworkReply::UnknownNetworkError:
    case QNetworkReply::ProxyConnectionRefusedError:
    case QNetworkReply::ProxyNotFoundError:
        return HttpFailure::Offline;
    case QNetworkReply::TimeoutError:
    case QNetworkReply::ProxyTimeoutError:
        return HttpFailure::Timeout;
    default:
        return HttpFailure::Transport;
    }
}

} // namespace

HttpResponse sendHttpRequestWithQt(const HttpRequest& request) {
    const QUrl url(QString::fromStdString(request.url), QUrl::StrictMode);
    const QString scheme = url.scheme().toLower();
    if (!url.isValid() || url.host().isEmpty() || (scheme != "http" && scheme != "https")) {
        return failed(HttpFailure::InvalidUrl, "builder error: invalid URL " + request.url);
    }

    QNetworkRequest qreq(url);
    for (const auto& [name, value] : request.headers) {
        if (!isValidHeaderName(name)) {
            return failed(HttpFailure::InvalidHeaderName, "invalid HTTP header name");
        }
        if (!isValidHeaderValue(value)) {
            return failed(HttpFailure::InvalidHeaderValue, "failed to parse header value");
        }
        qreq.setRawHeader(QByteArray::fromStdString(name), QByteArray::fromStdString(value));
    }
    qreq.setAttribute(QNetworkRequest::RedirectPolicyAttribute,
                      request.followRedirects ? QNetworkRequest::NoLessSafeRedirectPolicy
                                              : QNetworkRequest::ManualRedirectPolicy);
    qreq.setAttribute(QNetworkRequest::CacheLoadControlAttribute, QNetworkRequest::AlwaysNetwork);
    qreq.setAttribute(QNetworkRequest::CacheSaveControlAttribute, false);
    if (scheme == "https") {
        QSslConfiguration tls = QSslConfiguration::defaultConfiguration();
        tls.setPeerVerifyMode(QSslSocket::VerifyPeer);
        for (const auto& pem : request.extraCaCertificatesPem) {
            tls.addCaCertificates(QSslCertificate::fromData(QByteArray::fromStdString(pem)));
        }
        qreq.setSslConfiguration(tls);
    }

    QNetworkAccessManager manager;
    manager.setCookieJar(nullptr);
    QEventLoop loop;
    QNetworkReply* reply = manager.sendCustomRequest(
        qreq, QByteArray::fromStdString(request.method), QByteArray::fromStdString(request.body));

    bool timedOut = false;
    bool tooLarge = false;
    QByteArray body;
    QObject::connect(reply, &QNetworkReply::readyRead, &loop, [&] {
        body += reply->readAll();
        if (static_cast<std::size_t>(body.size()) > request.maxBodyBytes) {
            tooLarge = true;
            reply->abort();
        }
    });
    QObject::connect(reply, &QNetworkReply::finished, &loop, &QEventLoop::quit);
    QTimer deadline;
    deadline.setSingleShot(true);
    deadline.setTimerType(Qt::PreciseTimer); // a coarse timer may fire 5% early
    QObject::connect(&deadline, &QTimer::timeout, &loop, [&] {
        timedOut = true;
        reply->abort();
    });
    deadline.start(request.timeout);
    if (!reply->isFinished()) {
        loop.exec();
    }
    deadline.stop();

    HttpResponse response;
    if (!tooLarge && !timedOut) {
        body += reply->readAll();
        tooLarge = static_cast<std::size_t>(body.size()) > request.maxBodyBytes;
    }
    const QVariant status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute);
    if (timedOut) {
        response = failed(HttpFailure::Timeout, "operation timed out");
    } else if (tooLarge) {
        response =
            failed(HttpFailure::BodyTooLarge, "response body is larger than " +
                                                  std::to_string(request.maxBodyBytes) + " bytes");
    } else if (status.isValid() && status.toInt() > 0) {
        // Error codes below 100 are transport failures; higher ones only echo the status.
        const int error = reply->error();
        if (error > QNetworkReply::NoError && error < 100) {
            response = failed(HttpFailure::BodyRead, reply->errorString().toStdString());
        } else {
            response.status = status.toInt();
            response.body = body.toStdString();
        }
    } else {
        const auto error = reply->error();
        response =
            failed(error == QNetworkReply::NoError ? HttpFailure::Transport : classify(error),
                   reply->errorString().toStdString());
    }
    return response;
}

} // namespace tiko::net
