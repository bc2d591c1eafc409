#pragma once

#include <functional>
#include <utility>

namespace nilt {

// A property that stores nothing: reads and writes go through a getter and a
// setter, usually lambdas over published values of the same group (a value
// routed to the selected channel, a value derived until the user overrides
// it). It publishes nothing itself; whatever the setter writes announces.
template <typename T>
class ComputedProperty {
public:
    using Getter = std::function<T()>;
    using Setter = std::function<void(T)>;

    ComputedProperty(Getter getter, Setter setter) : getter_(std::move(getter)), setter_(std::move(setter)) {}
    ComputedProperty(const ComputedProperty&) = delete;
    ComputedProperty& operator=(const ComputedProperty&) = delete;

    [[nodiscard]] T get() const { return getter_(); }
    [[nodiscard]] T operator()() const { return getter_(); }
    operator T() const { return getter_(); }

    void set(T newValue) { setter_(std::move(newValue)); }
    ComputedProperty& operator=(T newValue)
    {
        set(std::move(newValue));
        return *this;
    }

    // One read, the change, one write of the result; a change that throws
    // writes nothing.
    template <typename Fn>
    void modify(Fn&& change)
    {
        T value = getter_();
        std::forward<Fn>(change)(value);
        set(std::move(value));
    }

private:
    Getter getter_;
    Setter setter_;
};

} // namespace nilt
