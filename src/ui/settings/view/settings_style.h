#pragma once

#include "ui/settings/page/color_tokens.h"

#include <QPalette>
#include <QString>

namespace tiko::ui::settings_view {

// Whether the desktop asks for dark colours: Qt follows the platform theme into the
// application palette, so a dark window colour means a dark preference (an X11 session
// without a desktop preference gets Qt's light palette).
bool prefersDark(const QPalette& systemPalette);

QPalette paletteOf(const settings_page::ColorTokens& tokens);
QString styleSheetOf(const settings_page::ColorTokens& tokens);

} // namespace tiko::ui::settings_view
