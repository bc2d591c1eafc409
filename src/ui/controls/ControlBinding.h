#pragma once

#include <functional>
#include <utility>

namespace nilt {

// A two-way connection to a value someone else owns: the controls read it on
// every update and write the user's changes back through it. Either side may
// be empty (a constant, or a value nobody listens to).
template <typename T>
struct ControlBinding {
    std::function<T()> get;
    std::function<void(const T&)> set;

    [[nodiscard]] T value() const { return get ? get() : T(); }
    void write(const T& newValue) const
    {
        if (set)
            set(newValue);
    }

    // A binding over a variable that outlives it (tests, local state).
    static ControlBinding over(T& storage)
    {
        return {[&storage] { return storage; }, [&storage](const T& v) { storage = v; }};
    }
};

} // namespace nilt
