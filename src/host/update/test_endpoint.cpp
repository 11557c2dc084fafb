/*
 * Accepts a URL only if it parses strictly as http to a literal loopback address without user
 * info, and returns its text unchanged.
 */
#include "test_endpoint.h"

#include <QUrl>

namespace tiko::update {

Result<std::string> loopbackVersionEndpoint(const std::string& url) {
    const QUrl parsed(QString::fromStdString(url), QUrl::StrictMode);
    const QString host = parsed.host();
    // QUrl::host() gives an IPv6 address without its brackets. Names such as localhost are
    // refused.
    if (!parsed.isValid() || parsed.scheme() != QLatin1String("http") ||
        !parsed.userInfo().isEmpty() ||
        (host != QLatin1String("127.0.0.1") && host != QLatin1String("::1"))) {
        return Result<std::string>::failure(
            "only an http address on 127.0.0.1 or [::1] is accepted");
    }
    return url;
}

} // namespace tiko::update
