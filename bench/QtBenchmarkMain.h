#pragma once

#include <QByteArray>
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
