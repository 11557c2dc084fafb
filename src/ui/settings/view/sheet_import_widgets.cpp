/*
 * Builds small groups of widgets into a column the caller passes in, and updates them later from
 * plain values. The add functions wire the user's actions to callbacks and return pointers to the
 * widgets the caller needs again; the show functions take those back and write the current state.
 * The groups hold no model state of their own, so a click changes what is seen only once the
 * caller shows the new state.
 */
#include "sheet_import_widgets.h"

#include "toggle_switch.h"
#include "widget_parts.h"

#include <QFileDialog>
#include <QFontMetrics>
#include <QHBoxLayout>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSignalBlocker>
#include <QVBoxLayout>

namespace tiko::ui::settings_view {

namespace {

constexpr int kPromptLines = 14;

} // namespace

PromptBox addPromptBox(QVBoxLayout* column, PromptBoxTexts texts,
                       const std::vector<QPushButton*>& between, std::function<void()> copy,
                       std::function<void()> toggle, QWidget* part) {
    auto* buttons = new QHBoxLayout();
    // The texts are moved into the box first; from here on they must be read from box.texts, as
    // the parameter is left moved-from.
    PromptBox box{std::move(texts), nullptr, nullptr, nullptr};
    box.copy = buttonOf(box.texts.copy, box.texts.copyTone, part);
    box.toggle = buttonOf(QStringLiteral("Show prompt"), "", part);
    buttons->addWidget(box.copy);
    QWidget* before = box.copy;
    // The keyboard follows the line, whenever the buttons between were made.
    for (QPushButton* button : between) {
        buttons->addWidget(button);
        QWidget::setTabOrder(before, button);
        before = button;
    }
    QWidget::setTabOrder(before, box.toggle);
    buttons->addWidget(box.toggle);
    buttons->addStretch(1);
    column->addLayout(buttons);
    // With part as the context object the connection ends when part is destroyed, so the callback
    // cannot run after that.
    QObject::connect(box.copy, &QPushButton::clicked, part, std::move(copy));
    QObject::connect(box.toggle, &QPushButton::clicked, part, std::move(toggle));

    box.prompt = new QPlainTextEdit(part);
    box.prompt->setReadOnly(true);
    box.prompt->setAccessibleName(QStringLiteral("Prompt"));
    // Room for the text lines plus 12 pixels: with a line spacing of 17 the height is 14 * 17 + 12
    // = 250. Longer prompts scroll.
    box.prompt->setFixedHeight(QFontMetrics(box.prompt->font()).lineSpacing() * kPromptLines + 12);
    column->addWidget(box.prompt);
    return box;
}

void showPromptBox(const PromptBox& box, const std::string& prompt, bool shown, bool copied) {
    box.copy->setText(copied ? box.texts.copied : box.texts.copy);
    box.toggle->setText(shown ? QStringLiteral("Hide prompt") : QStringLiteral("Show prompt"));
    const QString text = QString::fromStdString(prompt);
    // Setting the text resets the cursor, selection and scroll position, so an unchanged prompt is
    // left alone when the box is shown again.
    if (box.prompt->toPlainText() != text) {
        box.prompt->setPlainText(text);
    }
    box.prompt->setVisible(shown);
}

ToggleSwitch* addBackgroundSwitch(QVBoxLayout* column, const QString& text, const QString& note,
                                  std::function<void(bool on)> toggled, QWidget* part) {
    auto* line = new QHBoxLayout();
    auto* toggle = new ToggleSwitch(part);
    toggle->setAccessibleName(text);
    line->addWidget(toggle);
    // The last label on the line takes the stretch, which keeps the switch and its text together
    // at the left.
    if (note.isEmpty()) {
        line->addWidget(labelOf(text, "label", part), 1);
    } else {
        line->addWidget(labelOf(text, "label", part));
        line->addWidget(labelOf(note, "muted", part), 1);
    }
    column->addLayout(line);
    QObject::connect(toggle, &ToggleSwitch::toggled, part, std::move(toggled));
    return toggle;
}

void showSwitch(ToggleSwitch* toggle, bool on) {
    // Blocks the switch's signals until the function returns; otherwise setChecked would emit
    // toggled and run the callback as if the user had clicked.
    const QSignalBlocker quiet(toggle);
    toggle->setChecked(on);
}

SheetChooser addSheetChooser(QVBoxLayout* column, const QString& title,
                             std::function<void(const QString& path)> chosen, QWidget* part) {
    auto* line = new QHBoxLayout();
    SheetChooser chooser{buttonOf(title, "", part),
                         labelOf(QStringLiteral("Working…"), "muted", part)};
    line->addWidget(chooser.choose);
    line->addWidget(chooser.working, 1);
    column->addLayout(line);
    QObject::connect(chooser.choose, &QPushButton::clicked, part,
                     [part, title, chosen = std::move(chosen)] {
                         const QString path = QFileDialog::getOpenFileName(
                             part, title, QString(),
                             QStringLiteral("Pictures (*.png *.gif *.webp *.jpg *.jpeg)"));
                         // The path is empty when the dialog is cancelled, and then nothing is
                         // reported.
                         if (!path.isEmpty()) {
                             chosen(path);
                         }
                     });
    return chooser;
}

} // namespace tiko::ui::settings_view
