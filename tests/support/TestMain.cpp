#include "TestRegistry.h"

#include <QStringList>
#include <QTest>
#include <cstring>
#ifdef ORVIK_GUI_TEST
#include <QApplication>
using Application = QApplication;
#else
#include <QCoreApplication>
using Application = QCoreApplication;
#endif

namespace {

// The build lists the classes it found in the sources (ORVIK_TEST_CLASSES) and makes a ctest
// entry of each. A class registered where the build did not look would have no entry and never
// run under ctest, so every run fails until both lists are the same.
bool RegisteredAsBuilt() {
    QStringList registered;
    for (const auto& testClass : TestRegistry::Classes())
        registered.append(QString::fromLatin1(testClass.Name));
    registered.sort();
    QStringList built =
        QStringLiteral(ORVIK_TEST_CLASSES).split(QLatin1Char(' '), Qt::SkipEmptyParts);
    built.sort();
    if (registered == built)
        return true;
    qCritical("The test classes registered (%s) are not those the build found in the sources (%s)",
              qPrintable(registered.join(QLatin1Char(' '))),
              qPrintable(built.join(QLatin1Char(' '))));
    return false;
}

} // namespace

// Runs every registered class, or with "-class Name" only that one (ctest runs each class as an
// entry of its own, so that they spread over the cores). A name that no class has fails. All
// other arguments go to Qt Test.
int main(int argc, char* argv[]) {
    Application app(argc, argv);
    const char* only = nullptr;
    std::vector<char*> testArguments;
    for (int i = 0; i < argc; ++i) {
        if (std::strcmp(argv[i], "-class") == 0 && i + 1 < argc)
            only = argv[++i];
        else
            testArguments.push_back(argv[i]);
    }
    if (!RegisteredAsBuilt())
        return 1;

    int ran = 0;
    int failures = 0;
    for (const auto& testClass : TestRegistry::Classes()) {
        if (only && std::strcmp(only, testClass.Name) != 0)
            continue;
        ++ran;
        auto test = testClass.Make();
        failures +=
            QTest::qExec(test.get(), static_cast<int>(testArguments.size()), testArguments.data());
    }
    if (ran == 0) {
        if (only)
            qCritical("No test class is called %s here", only);
        else
            qCritical("No test class is registered here");
        return 1;
    }
    return failures == 0 ? 0 : 1;
}
