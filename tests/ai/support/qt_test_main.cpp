#include <QCoreApplication>
#include <gtest/gtest.h>

// Network tests need a Qt application object; the tests drive their own event loops.
int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
