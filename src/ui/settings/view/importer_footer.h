#pragma once

#include <QString>
#include <functional>
#include <optional>
#include <string>

class QLabel;
class QPushButton;
class QVBoxLayout;
class QWidget;

namespace tiko::ui::settings_view {

// The foot every avatar importer ends with: its error line, then "Cancel" (danger) and its
// primary action on the right.
struct ImporterFooter {
    QLabel* error;
    QPushButton* cancel;
    QPushButton* primary;
};

// Adds the foot to `column`; Cancel calls `cancel`, the primary button `act`.
ImporterFooter addImporterFooter(QVBoxLayout* column, const QString& primaryText,
                                 std::function<void()> cancel, std::function<void()> act,
                                 QWidget* owner);

// Shows the model's message, or hides the line when there is none.
void showError(QLabel* line, const std::optional<std::string>& error);

} // namespace tiko::ui::settings_view
