/*
 * Builds the closing part of an importer, an error line above right-aligned buttons, and hands the
 * widgets back so the caller can redraw them. showError() then fills or hides such a line on later
 * redraws.
 */
#include "importer_footer.h"

#include "widget_parts.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace tiko::ui::settings_view {

ImporterFooter addImporterFooter(QVBoxLayout* column, const QString& primaryText,
                                 std::function<void()> cancel, std::function<void()> act,
                                 QWidget* owner) {
    ImporterFooter footer{labelOf(QString(), "error", owner),
                          buttonOf(QStringLiteral("Cancel"), "danger", owner),
                          buttonOf(primaryText, "primary", owner)};
    column->addWidget(footer.error);
    auto* actions = new QHBoxLayout();
    actions->addStretch(1);
    actions->addWidget(footer.cancel);
    actions->addWidget(footer.primary);
    column->addLayout(actions);
    // Both callbacks are called unchecked, so neither may be empty. With `owner` as the context,
    // the connections end when it is destroyed.
    QObject::connect(footer.cancel, &QPushButton::clicked, owner,
                     [cancel = std::move(cancel)] { cancel(); });
    QObject::connect(footer.primary, &QPushButton::clicked, owner,
                     [act = std::move(act)] { act(); });
    return footer;
}

void showError(QLabel* line, const std::optional<std::string>& error) {
    // Without an error the text is cleared too, so no old message stays behind in the hidden line.
    line->setText(QString::fromStdString(error.value_or("")));
    line->setVisible(error.has_value());
}

} // namespace tiko::ui::settings_view
