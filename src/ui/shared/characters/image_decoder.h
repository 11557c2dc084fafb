#pragma once

#include "base/result.h"

#include <QImage>
#include <QSize>
#include <string>

class QIODevice;

namespace tiko::ui {

// Limits on pictures that come from users. The declared size (and a GIF's logical screen, onto
// which its frames are decoded) is checked before any pixel is decoded, the decoder itself is
// held to an allocation limit, and the decoded picture to the side limit.
struct ImageLimits {
    int maxSide = 4096;
    int allocationLimitMb = 96;
};

// Decodes an image read from `device`; when targetSize is valid the image is decoded straight
// to that size (smooth scaling), otherwise at its own size. Output is premultiplied ARGB32.
Result<QImage> decodeLimitedImage(QIODevice& device, QSize targetSize,
                                  const ImageLimits& limits = {});

// The same at the picture's own size, in straight (not premultiplied) RGBA8888: for pictures
// whose pixels are worked on, where premultiplying would round away the colour of faint edges.
Result<QImage> decodeLimitedImageRgba(QIODevice& device, const ImageLimits& limits = {});

// The same for a file.
Result<QImage> decodeLimitedImageFile(const std::string& path, QSize targetSize,
                                      const ImageLimits& limits = {});

} // namespace tiko::ui
