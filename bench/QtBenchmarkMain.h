#pragma once

#include <QByteArray>
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QtGlobal>
#include <benchmark/benchmark.h>
#include <functional>
#include <memory>
#include <vector>

namespace QtBenchmark {

inline std::vector<std::function<void()>>& Releases() {
    static std::vector<std::function<void()>> releases;
    return releases;
}

// One object that several benchmarks share (a window, say), made on first use. QtBenchmarkMain
// lets it go while the application object still exists: a window that outlived it would ask the
// application that is gone for its fonts.
template <typename T> T& Shared() {
    static std::unique_ptr<T> shared;
    if (!shared) {
        shared = std::make_unique<T>();
        Releases().push_back([] { shared.reset(); });
    }
    return *shared;
}

// How long a benchmark waits over its event loop for one step (a connection made, a text sent
// or received): far beyond what any working step takes, so that a step that failed ends the run
// with a message instead of spinning at full load for ever.
constexpr int EventWaitLimitMs = 20000;

// Handles events, with no pause between them so that the step's end is seen at once, until
// done() holds. False when the limit passed first.
template <typename Done> bool RunEventsUntil(Done done) {
    QElapsedTimer waited;
    waited.start();
    while (!done()) {
        if (waited.hasExpired(EventWaitLimitMs))
            return false;
        QCoreApplication::processEvents();
    }
    return true;
}

} // namespace QtBenchmark

// The main of a benchmark that needs a Qt application object (sockets, processes, windows):
// the application lives around the whole run. Windows are drawn offscreen unless told otherwise.
template <typename Application> int QtBenchmarkMain(int argc, char* argv[]) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    Application app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    auto& releases = QtBenchmark::Releases();
    while (!releases.empty()) {
        releases.back()();
        releases.pop_back();
    }
    return 0;
}
