/*
 * Turns one set of colour tokens into the two things Qt widgets take their colours from, a palette
 * and a style sheet. Both read the same tokens, so a field has the panel colour behind it whether
 * the palette or a rule paints it. The sheet is a template with names such as @panel, filled in by
 * plain text replacement just before it is returned. The functions keep no state, so a change of
 * tokens shows only after both results are built and applied again.
 */
#include "settings_style.h"

namespace tiko::ui::settings_view {

// Lightness runs from 0 to 255 and the middle counts as light: a window colour of #7f7f7f gives
// 127 and is dark, #808080 gives 128 and is not.
bool prefersDark(const QPalette& systemPalette) {
    return systemPalette.color(QPalette::Window).lightness() < 128;
}

QPalette paletteOf(const settings_page::ColorTokens& t) {
    // The same strings go unchanged into the style sheet, so each token must be a form that both
    // QColor and Qt style sheets read, such as #rrggbb.
    const auto c = [](const std::string& hex) { return QColor(QString::fromStdString(hex)); };
    QPalette p;
    p.setColor(QPalette::Window, c(t.background));
    p.setColor(QPalette::WindowText, c(t.text));
    p.setColor(QPalette::Base, c(t.panel));
    p.setColor(QPalette::AlternateBase, c(t.raised));
    p.setColor(QPalette::Text, c(t.text));
    p.setColor(QPalette::Button, c(t.control));
    p.setColor(QPalette::ButtonText, c(t.text));
    p.setColor(QPalette::Highlight, c(t.accent));
    p.setColor(QPalette::HighlightedText, c(t.panel));
    p.setColor(QPalette::PlaceholderText, c(t.muted));
    p.setColor(QPalette::ToolTipBase, c(t.panel));
    p.setColor(QPalette::ToolTipText, c(t.text));
    // The calls above name no colour group and so set all groups, disabled included. These three
    // must stay after them, or the muted colour would be overwritten by the normal text colour.
    p.setColor(QPalette::Disabled, QPalette::Text, c(t.muted));
    p.setColor(QPalette::Disabled, QPalette::ButtonText, c(t.muted));
    p.setColor(QPalette::Disabled, QPalette::WindowText, c(t.muted));
    return p;
}

// Rules pick widgets by object name and by the dynamic properties role, tone, match and narrow, so
// those strings are a contract with the code that sets them. A property changed after a widget was
// polished needs a new polish to take effect. In type selectors "--" stands for the "::" of a
// namespace, and qproperty- entries write to the Q_PROPERTY of that name.
QString styleSheetOf(const settings_page::ColorTokens& t) {
    // Order and repetition matter here. QPushButton:disabled and QPushButton[tone="primary"] weigh
    // the same, so the later one wins, and a disabled primary button would keep its accent fill
    // without its own :disabled rule. Some sizes depend on each other: the slider handle is 12px
    // plus two 2px borders, 16px in all, which equals the 4px groove plus 6px of negative margin
    // on both sides, and its radius of 8px makes it round. The combo box keeps 26px of right
    // padding for its 26px drop-down.
    QString sheet = QStringLiteral(R"(
QWidget#settingsRoot { background: @background; color: @text; }
QFrame#sidebar { background: @panel; border-right: 1px solid @line; }
QFrame#sidebar[narrow="true"] { border-right: none; border-bottom: 1px solid @line; }
QLabel { color: @text; background: transparent; }
QLabel[role="muted"] { color: @muted; }
QLabel[role="brandName"] { font-weight: 600; font-size: 15px; }
QLabel[role="heading"] { font-size: 22px; font-weight: 600; }
QLabel[role="blockTitle"] { font-size: 15px; font-weight: 600; padding-bottom: 4px; }
QLabel[role="label"] { font-weight: 500; }
QLabel[role="label"][match="true"] { background: @active; color: @accentInk; border-radius: 4px; }
QLabel[role="value"] { color: @accentInk; }
QLabel[role="error"] { color: @danger; }
QFrame[role="block"] { background: @panel; border: 1px solid @line; border-radius: 10px; }
QScrollArea, QScrollArea > QWidget > QWidget#panelContent { background: @background; border: none; }
QListWidget#sections { background: transparent; border: none; outline: none; color: @text; }
QListWidget#sections::item { padding: 7px 10px; border-radius: 6px; margin: 1px 0; }
QListWidget#sections::item:hover { background: @raised; }
QListWidget#sections::item:selected { background: @active; color: @accentInk; }
QListWidget#sections:focus { border: 1px solid @accent; border-radius: 6px; }
QPushButton { background: @raised; color: @text; border: 1px solid @control; border-radius: 6px; padding: 6px 14px; }
QPushButton:hover { border-color: @accent; }
QPushButton:focus { border: 2px solid @accent; }
QPushButton:disabled { color: @muted; background: @background; border-color: @line; }
QPushButton[tone="primary"] { background: @accent; color: @panel; border-color: @accent; }
QPushButton[tone="primary"]:disabled { color: @muted; background: @background; border-color: @line; }
QPushButton[tone="danger"] { color: @danger; border-color: @danger; }
QPushButton[tone="danger"]:disabled { color: @muted; border-color: @line; }
QPushButton[role="link"] { background: transparent; border: none; color: @accent; text-align: left; padding: 2px 0; }
QPushButton[role="link"]:focus { text-decoration: underline; }
QPushButton[role="update"] { background: @active; color: @accentInk; border: 1px solid @accent; border-radius: 14px; padding: 0 12px 0 26px; font-weight: 600; }
QPushButton[role="update"]:hover { background: @raised; }
QPushButton[role="update"]:focus { border: 2px solid @accentInk; }
tiko--ui--settings_view--UpdateLink { qproperty-dotColor: @accent; }
QComboBox, QLineEdit, QPlainTextEdit, QSpinBox, QTimeEdit { background: @panel; color: @text; border: 1px solid @control; border-radius: 6px; padding: 4px 8px; }
QComboBox:focus, QLineEdit:focus, QPlainTextEdit:focus, QSpinBox:focus, QTimeEdit:focus { border: 2px solid @accent; }
QComboBox { padding-right: 26px; }
QComboBox::drop-down { subcontrol-origin: border; subcontrol-position: center right; width: 26px; border: none; background: transparent; }
QComboBox::down-arrow { image: none; }
QComboBox QAbstractItemView { background: @panel; color: @text; selection-background-color: @active; selection-color: @accentInk; }
QSlider { min-height: 22px; background: transparent; }
QSlider::groove:horizontal { height: 4px; background: @control; border: none; border-radius: 2px; }
QSlider::sub-page:horizontal { height: 4px; background: @accent; border: none; border-radius: 2px; }
QSlider::add-page:horizontal { height: 4px; background: @control; border: none; border-radius: 2px; }
QSlider::handle:horizontal { background: @panel; border: 2px solid @accent; width: 12px; height: 12px; margin: -6px 0; border-radius: 8px; }
QSlider::handle:horizontal:focus { background: @accent; border-color: @accentInk; }
tiko--ui--settings_view--ToggleSwitch { qproperty-onColor: @accent; qproperty-offColor: @control; qproperty-knobColor: @panel; qproperty-focusColor: @accentInk; }
QLabel[role="status"][tone="pending"] { color: @muted; }
QLabel[role="status"][tone="ok"] { color: @accentInk; font-weight: 500; }
QLabel[role="status"][tone="error"] { color: @danger; font-weight: 500; }
QFrame[role="chip"] { background: @raised; border: 1px solid @line; border-radius: 12px; }
QPushButton[tone="chip"] { background: transparent; border: none; padding: 2px 8px; }
QPushButton[tone="chip"]:focus { border: 2px solid @accent; }
QFrame[role="ruleCard"] { border: 1px solid @line; border-radius: 8px; }
QFrame#noticeStrip { background: @background; border: none; border-top: 1px solid @line; }
QLabel#toast { background: @text; color: @panel; border-radius: 8px; padding: 8px 16px; }
QLabel#toast[tone="failed"] { background: @danger; color: @panel; }
)");
    // The table must list every @name used in the sheet, since one left out stays in the text as
    // it is and spoils its rule. With the accent pair swapped, "@accentInk" would become the
    // accent colour followed by "Ink".
    const std::pair<const char*, const std::string*> tokens[] = {
        {"@background", &t.background},
        {"@panel", &t.panel},
        {"@raised", &t.raised},
        {"@active", &t.active},
        {"@text", &t.text},
        {"@muted", &t.muted},
        {"@line", &t.line},
        {"@control", &t.control},
        {"@accentInk", &t.accentInk},
        {"@accent", &t.accent},
        {"@danger", &t.danger},
    };
    // "@accentInk" is replaced before "@accent", which it begins with.
    for (const auto& [name, value] : tokens) {
        // Replaces every occurrence in place. Later passes also scan the values already put in, so
        // a value must not contain a token name.
        sheet.replace(QLatin1String(name), QString::fromStdString(*value));
    }
    return sheet;
}

} // namespace tiko::ui::settings_view
