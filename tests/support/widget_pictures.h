#pragma once

#include <QByteArray>
#include <QDir>
#include <QString>

namespace tiko::test {

// The folder the widget tests leave their pictures in for a look by eye:
// settings-screens/<scale>x under the build folder, <scale> being this run's QT_SCALE_FACTOR
// (1 without one). Made when missing.
inline QString pictureFolder() {
    const QByteArray scale = qgetenv("QT_SCALE_FACTOR");
    const QString folder =
        QStringLiteral(TIKO_PICTURES_DIR "/%1x")
            .arg(scale.isEmpty() ? QStringLiteral("1") : QString::fromLatin1(scale));
    QDir().mkpath(folder);
    return folder;
}

} // namespace tiko::test
