/*
 * Builds, runs and destroys one test object at a time under a single application.
 */
#include "TestRegistry.h"

#include <QTest>
#ifdef ORVIK_GUI_TEST
#include <QApplication>
using Application = QApplication;
#else
#include <QCoreApplication>
using Application = QCoreApplication;
#endif

int main(int argc, char* argv[]) {
    Application app(argc, argv);
    int failures = 0;
    for (const auto& factory : TestRegistry::Factories()) {
        auto test = factory();
        failures += QTest::qExec(test.get(), argc, argv);
    }
    // Not the raw sum: 256 failures would exit as 0 on POSIX.
    return failures == 0 ? 0 : 1;
}
