#include <QCoreApplication>
#include <gtest/gtest.h>

// The loopback servers run Qt event loops of their own; they need an application object.
int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
