#pragma once

#include <QApplication>
#include <QTest>
#include <QWidget>
#include <vector>

namespace tiko::test {

// One application for every widget test of the process, made on first use.
inline QApplication& widgetTestApplication() {
    static int argc = 1;
    static char name[] = "widget_tests";
    static char* argv[] = {name, nullptr};
    static QApplication* app = new QApplication(argc, argv);
    return *app;
}

// Every widget the keyboard reaches from `start` with Tab, in order, until it comes round.
inline std::vector<QWidget*> tabOrderFrom(QWidget* start) {
    std::vector<QWidget*> order;
    start->setFocus();
    QApplication::processEvents();
    for (int i = 0; i < 500; ++i) {
        QWidget* focused = QApplication::focusWidget();
        if (focused == nullptr || (!order.empty() && focused == order.front())) {
            break;
        }
        order.push_back(focused);
        QTest::keyClick(focused, Qt::Key_Tab);
    }
    return order;
}

} // namespace tiko::test
