#include "schedule_choice_box.h"

#include <QAccessibleWidget>

namespace tiko::ui::settings_view {
namespace {

class ChoiceBoxAccessible final : public QAccessibleWidget {
public:
    explicit ChoiceBoxAccessible(ScheduleChoiceBox* box)
        : QAccessibleWidget(box, QAccessible::ComboBox) {}

    QString text(QAccessible::Text t) const override {
        const auto* box = static_cast<const QComboBox*>(widget());
        if (t == QAccessible::Value) {
            return box->currentText();
        }
        return QAccessibleWidget::text(t);
    }
};

QAccessibleInterface* choiceBoxAccessible(const QString& className, QObject* object) {
    if (className == QLatin1String(ScheduleChoiceBox::staticMetaObject.className())) {
        return new ChoiceBoxAccessible(static_cast<ScheduleChoiceBox*>(object));
    }
    return nullptr;
}

} // namespace

ScheduleChoiceBox::ScheduleChoiceBox(QWidget* parent)
    : QComboBox(parent) {
    static const bool installed = [] {
        QAccessible::installFactory(choiceBoxAccessible);
        return true;
    }();
    (void)installed;
    setMinimumWidth(200);
}

} // namespace tiko::ui::settings_view
