#pragma once

#include "ui/companion/runtime/companion_scene.h"

#include <QFont>
#include <QStringList>

class QPainter;

namespace tiko::ui {

// Draws the speech bubble: its body with the text, and the three tail dots toward the speaker.
void drawBubble(QPainter& painter, const BubbleScene& bubble);

// The bubble's text cut to its lines: wrapped at `width`, at most `maxLines`, the last line
// ending in "…" when the text does not fit. Plain text only.
QStringList bubbleLines(const QString& text, const QFont& font, double width, int maxLines);

} // namespace tiko::ui
