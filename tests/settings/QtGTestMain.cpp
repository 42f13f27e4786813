// GoogleTest entry for tests that need a QCoreApplication: the settings key path is derived
// from the application's file path, and the credential store's jobs need its event loop.
#include <QCoreApplication>

#include <gtest/gtest.h>

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
