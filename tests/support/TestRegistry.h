#pragma once

#include <QObject>
#include <functional>
#include <memory>
#include <vector>

// Several Qt Test classes share one executable per area: each registers itself here under its
// name, and the shared main runs them all, or the one it is asked for.
namespace TestRegistry {

using Factory = std::function<std::unique_ptr<QObject>()>;

struct TestClass {
    const char* Name;
    Factory Make;
};

inline std::vector<TestClass>& Classes() {
    static std::vector<TestClass> classes;
    return classes;
}

struct Registration {
    Registration(const char* name, Factory factory) {
        Classes().push_back({name, std::move(factory)});
    }
};

} // namespace TestRegistry

// The build finds the classes by this line in the sources: one ctest entry each.
#define ORVIK_TEST(Class)                                                                          \
    static const TestRegistry::Registration registration_##Class(                                  \
        #Class, [] { return std::unique_ptr<QObject>(new Class); });
