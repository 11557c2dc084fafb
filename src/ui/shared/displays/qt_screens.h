#pragma once

#include "monitor.h"

#include <QPointF>

namespace tiko::ui {

// Qt's screens keep their top-left corner in the platform's pixels and scale only sizes, so a
// point converts against the screen it lies on.
Point qtToPhysical(const QPointF& qtPoint);
QPointF physicalToQt(Point physical);

// Monitors as the platform reports them, in physical pixels.
class QtMonitorSource final : public MonitorSource {
public:
    Result<std::vector<Monitor>> availableMonitors() override;
    Result<std::optional<Monitor>> primaryMonitor() override;
};

} // namespace tiko::ui
