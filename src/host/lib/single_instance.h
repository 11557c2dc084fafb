#pragma once

#include "instance_lock.h"

#include <QObject>
#include <QString>
#include <QStringList>
#include <filesystem>
#include <memory>

class QLocalServer;

namespace tiko::host {

// One running copy per user. The first copy holds a lock in a folder private to the user and
// listens there; a later copy hands its command line and working folder to it and ends.
class SingleInstance final : public QObject {
    Q_OBJECT
public:
    enum class Outcome { Primary, HandedOver };

    explicit SingleInstance(std::filesystem::path folder, QObject* parent = nullptr);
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
    Result<bool> handOver(const QStringList& arguments, const QString& workingFolder);
    void acceptConnection();
    QString serverName() const;

    std::filesystem::path folder_;
    InstanceLock lock_;
    std::unique_ptr<QLocalServer> server_;
};

} // namespace tiko::host
