#pragma once

#include "erase_options_view.h"
#include "sheet_import_parts.h"

#include <QString>
#include <functional>
#include <string>
#include <vector>

class QLabel;
class QPlainTextEdit;
class QPushButton;
class QVBoxLayout;
class QWidget;

namespace tiko::ui::settings_view {

class ToggleSwitch;

// The widgets both sheet importers build alike; each passes its own words.

struct PromptBoxTexts {
    QString copy;
    QString copied; // what Copy reads for a while after a copy
    const char* copyTone = "";
};

struct PromptBox {
    PromptBoxTexts texts;
    QPushButton* copy;
    QPushButton* toggle; // "Show prompt" / "Hide prompt"
    QPlainTextEdit* prompt;
};

// Adds the line of buttons (Copy, then `between`, then Show prompt) and the read-only prompt
// under it to `column`.
PromptBox addPromptBox(QVBoxLayout* column, PromptBoxTexts texts,
                       const std::vector<QPushButton*>& between, std::function<void()> copy,
                       std::function<void()> toggle, QWidget* part);
void showPromptBox(const PromptBox& box, const std::string& prompt, bool shown, bool copied);

// Adds the background-removal switch, named `text`, with `note` after it when there is one.
ToggleSwitch* addBackgroundSwitch(QVBoxLayout* column, const QString& text, const QString& note,
                                  std::function<void(bool on)> toggled, QWidget* part);
// Sets the switch from the model without reporting it back.
void showSwitch(ToggleSwitch* toggle, bool on);

struct SheetChooser {
    QPushButton* choose;
    QLabel* working; // shown while the sheet is sliced
};

// Adds the choose button, reading `title` like the dialog it opens; a picture chosen there goes
// to `chosen`.
SheetChooser addSheetChooser(QVBoxLayout* column, const QString& title,
                             std::function<void(const QString& path)> chosen, QWidget* part);

// The erase options of `importer`, forwarding what the user does to it.
template <class Importer>
EraseOptionsView* eraseOptionsOf(Importer& importer, QWidget* parent) {
    return new EraseOptionsView({[&importer](bool on) { importer.setOptimize(on); },
                                 [&importer](int value) { importer.setTolerance(value); },
                                 [&importer] { importer.reapplyErase(); }},
                                parent);
}

// Reads the sheet at `path` into `importer`, or tells it why the file cannot be used.
template <class Importer>
void chooseSheetFile(Importer& importer, const QString& path) {
    auto bytes = readSheetFile(path);
    if (!bytes) {
        importer.chooseFailed(bytes.error());
        return;
    }
    importer.chooseFile(std::move(bytes).value());
}

} // namespace tiko::ui::settings_view
