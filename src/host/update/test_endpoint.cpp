#include "test_endpoint.h"

#include <QUrl>
#include <QtGlobal>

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

VersionCheckOptions
versionCheckOptionsFromEnvironment(const std::function<void(const std::string&)>& refused) {
    VersionCheckOptions options;
    const QString endpoint = qEnvironmentVariable(kVersionEndpointVariable);
    if (endpoint.isEmpty()) {
        return options;
    }
    const auto accepted = loopbackVersionEndpoint(endpoint.toStdString());
    if (accepted) {
        options.endpointUrl = accepted.value();
    } else if (refused) {
        refused(accepted.error());
    }
    return options;
}

} // namespace tiko::update
