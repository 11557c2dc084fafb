#pragma once

#include <QImage>

namespace tiko::host {

// The 44 × 44 picture of the default character used by the tray and both windows.
QImage appIconImage();

} // namespace tiko::host
