/*
 * Gives assistive tools a fuller account of value sliders and drop-downs than Qt's stock
 * interfaces do. Qt asks the registered factory for an interface to an object; the factory picks
 * one by the object's class, or returns null so that Qt looks further. The interfaces hold no copy
 * of the control's state: they read the widget on each call and act through it, so what is
 * announced cannot fall behind what is shown. The factory has to be installed before it can answer
 * for a control.
 */
#include "accessible_controls.h"

#include "value_slider.h"

#include <QAbstractItemView>
#include <QAccessible>
#include <QAccessibleWidget>
#include <QComboBox>
#include <QItemSelectionModel>
#include <QLineEdit>

namespace tiko::ui::settings_view {
namespace {

class ValueSliderAccessible final : public QAccessibleWidget, public QAccessibleValueInterface {
public:
    explicit ValueSliderAccessible(ValueSlider* slider)
        : QAccessibleWidget(slider, QAccessible::Slider) {}

    void* interface_cast(QAccessible::InterfaceType type) override {
        // Qt finds the value methods below through this cast. The static_cast matters because the
        // result is a void pointer: a plain "this" would address the wrong base of the two.
        if (type == QAccessible::ValueInterface) {
            return static_cast<QAccessibleValueInterface*>(this);
        }
        return QAccessibleWidget::interface_cast(type);
    }

    QString text(QAccessible::Text t) const override {
        if (t == QAccessible::Value) {
            return slider().valueText();
        }
        return QAccessibleWidget::text(t);
    }

    QVariant currentValue() const override { return slider().shownValue(); }
    void setCurrentValue(const QVariant& value) override {
        // The number arrives in the unit shown, not in slider ticks. A variant that holds no
        // number converts to 0.
        slider().setShownValue(value.toDouble());
    }
    QVariant maximumValue() const override { return slider().shownMaximum(); }
    QVariant minimumValue() const override { return slider().shownMinimum(); }
    QVariant minimumStepSize() const override { return slider().shownStep(); }

    QStringList actionNames() const override {
        return QAccessibleWidget::actionNames() << increaseAction() << decreaseAction();
    }
    void doAction(const QString& action) override {
        if (action == increaseAction()) {
            // Goes through the slider's own single-step action, so the range limits and change
            // signals apply as they do for a key press.
            slider().triggerAction(QAbstractSlider::SliderSingleStepAdd);
        } else if (action == decreaseAction()) {
            slider().triggerAction(QAbstractSlider::SliderSingleStepSub);
        } else {
            QAccessibleWidget::doAction(action);
        }
    }

private:
    // The constructor accepts nothing but a ValueSlider, which is what makes this unchecked cast
    // valid.
    ValueSlider& slider() const { return *static_cast<ValueSlider*>(widget()); }
};

// A drop-down named by its label, whose value is the entry it shows; its popup list stays its
// child, so the entries can be read and chosen as before.
class ChoiceAccessible final : public QAccessibleWidget {
public:
    explicit ChoiceAccessible(QComboBox* box)
        : QAccessibleWidget(box, QAccessible::ComboBox) {}

    QString text(QAccessible::Text t) const override {
        if (t == QAccessible::Value) {
            return shown();
        }
        const QString text = QAccessibleWidget::text(t);
        // A drop-down nobody named is at least called by what it shows.
        return t == QAccessible::Name && text.isEmpty() ? shown() : text;
    }

    int childCount() const override { return int(children().size()); }
    QAccessibleInterface* child(int index) const override {
        // The selection is put right before a child is handed out, so a reader that goes on to the
        // list finds the shown entry selected.
        selectShownEntry();
        const QList<QObject*> parts = children();
        // An index outside the list yields null, not a failed lookup.
        return index >= 0 && index < parts.size()
                   ? QAccessible::queryAccessibleInterface(parts[index])
                   : nullptr;
    }
    int indexOfChild(const QAccessibleInterface* child) const override {
        return child != nullptr ? int(children().indexOf(child->object())) : -1;
    }

    QAccessible::State state() const override {
        QAccessible::State s = QAccessibleWidget::state();
        s.expandable = true;
        s.expanded = box().view()->isVisible();
        s.editable = box().isEditable();
        return s;
    }

    QStringList actionNames() const override {
        // The two popup actions come before the inherited ones.
        return QStringList{showMenuAction(), pressAction()} << QAccessibleWidget::actionNames();
    }
    void doAction(const QString& action) override {
        if (action == showMenuAction() || action == pressAction()) {
            // Both actions toggle: they close a popup that is open and open one that is closed.
            if (box().view()->isVisible()) {
                box().hidePopup();
            } else {
                box().showPopup();
            }
        } else {
            QAccessibleWidget::doAction(action);
        }
    }

private:
    QComboBox& box() const { return *static_cast<QComboBox*>(widget()); }
    // Over AT-SPI a drop-down's value is the selected entry of its popup list, which Qt selects
    // only when the list pops up; while it is closed, it is made to hold the entry shown.
    void selectShownEntry() const {
        QAbstractItemView* list = box().view();
        // An open popup's selection follows the user and must not be pulled back; a list without a
        // selection model has nothing to select.
        if (list->isVisible() || list->selectionModel() == nullptr) {
            return;
        }
        // Model column and root index are included because a drop-down may show a column other
        // than the first, or a branch of a tree.
        const QModelIndex shownEntry =
            box().model()->index(box().currentIndex(), box().modelColumn(), box().rootModelIndex());
        // Skipping an entry already selected avoids needless selection signals on repeated reads.
        if (!list->selectionModel()->isSelected(shownEntry)) {
            list->selectionModel()->setCurrentIndex(shownEntry,
                                                    QItemSelectionModel::ClearAndSelect);
        }
    }
    QString shown() const {
        return box().isEditable() ? box().lineEdit()->text() : box().currentText();
    }
    // The popup list, and the field of an editable drop-down.
    QList<QObject*> children() const {
        // The order fixes the child indexes: the list is 0 and an editable box's field is 1.
        QList<QObject*> parts{box().view()};
        if (box().isEditable()) {
            parts.append(box().lineEdit());
        }
        return parts;
    }
};

// The class name Qt passes is ignored; qobject_cast also matches subclasses and turns a null
// object into null. Qt's accessibility cache takes ownership of the returned interface.
QAccessibleInterface* settingsAccessible(const QString&, QObject* object) {
    if (auto* slider = qobject_cast<ValueSlider*>(object)) {
        return new ValueSliderAccessible(slider);
    }
    if (auto* box = qobject_cast<QComboBox*>(object)) {
        return new ChoiceAccessible(box);
    }
    return nullptr;
}

} // namespace

void installAccessibleControls() {
    // The initialiser of a local static runs on the first call alone, so later calls register
    // nothing again.
    static const bool installed = [] {
        QAccessible::installFactory(settingsAccessible);
        return true;
    }();
    (void)installed;
}

} // namespace tiko::ui::settings_view
