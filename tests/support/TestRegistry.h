#pragma once

#include <QObject>
#include <functional>
#include <memory>
#include <vector>

// Several Qt Test classes share one executable per area: each registers itself here and the
// shared main runs them all, failing if any fails.
namespace TestRegistry {

using Factory = std::function<std::unique_ptr<QObject>()>;

inline std::vector<Factory>& Factories() {
    static std::vector<Factory> factories;
    return factories;
}

struct Registration {
    explicit Registration(Factory factory) { Factories().push_back(std::move(factory)); }
};

} // namespace TestRegistry

#define ORVIK_TEST(Class)                                                                          \
    static const TestRegistry::Registration registration_##Class(                                  \
        [] { return std::unique_ptr<QObject>(new Class); });
