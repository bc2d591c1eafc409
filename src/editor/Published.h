#pragma once

#include <QObject>
#include <QPointer>

#include <cstdint>
#include <functional>
#include <memory>
#include <type_traits>
#include <utility>
#include <vector>

namespace nilt {

// The groups views subscribe to. A published value belongs to one group;
// a write marks its group changed, and views redraw once per event-loop
// turn for the groups they draw from.
using PublishedGroups = std::uint64_t;

// The object-level side of published state: an announcement before every
// write, plus a coalesced "these groups changed" signal once per turn.
class ObservableObject : public QObject {
    Q_OBJECT
public:
    explicit ObservableObject(QObject* parent = nullptr);

    // Announces a coming change of a value in `group` (0...63).
    void announceWillChange(int group);

signals:
    // Emitted before every write, while the old value is still stored.
    void objectWillChange(int group);
    // Emitted once per event-loop turn, after the writes of that turn.
    void groupsChanged(nilt::PublishedGroups groups);

private:
    void flushChangedGroups();

    PublishedGroups pendingGroups_ = 0;
    bool flushQueued_ = false;
};

// A subscription to one published value; unsubscribes when destroyed.
class PublishedSubscription {
public:
    PublishedSubscription() = default;
    explicit PublishedSubscription(std::function<void()> cancel) : cancel_(std::move(cancel)) {}
    PublishedSubscription(PublishedSubscription&& other) noexcept : cancel_(std::exchange(other.cancel_, {})) {}
    PublishedSubscription& operator=(PublishedSubscription&& other) noexcept
    {
        if (this != &other) {
            reset();
            cancel_ = std::exchange(other.cancel_, {});
        }
        return *this;
    }
    PublishedSubscription(const PublishedSubscription&) = delete;
    PublishedSubscription& operator=(const PublishedSubscription&) = delete;
    ~PublishedSubscription() { reset(); }

    void reset()
    {
        if (cancel_)
            std::exchange(cancel_, {})();
    }

private:
    std::function<void()> cancel_;
};

// A published value. A write, in this order: the owner announces the coming
// change, subscribers receive the new value (the old one is still stored),
// the value is stored, the change handler runs. There is no equality short
// cut: writing an equal value does all four.
template <typename T>
class Published {
public:
    using Handler = std::function<void()>;

    Published(ObservableObject* owner, int group, T initial = T())
        : owner_(owner),
          group_(group),
          value_(std::move(initial))
    {}
    Published(const Published&) = delete;
    Published& operator=(const Published&) = delete;

    const T& get() const { return value_; }
    const T& operator()() const { return value_; }
    operator const T&() const { return value_; }

    // A handler runs after every write, however it came.
    void setChangeHandler(Handler handler) { handler_ = std::move(handler); }
    // A handler that is given the value held before the write.
    template <typename Fn>
    void setChangeHandlerWithOld(Fn handler)
    {
        handlerWithOld_ = [handler = std::move(handler)](const void* old) mutable {
            handler(*static_cast<const T*>(old));
        };
    }

    void set(T newValue)
    {
        write(std::move(newValue), [](T&) {});
    }

    Published& operator=(T newValue)
    {
        set(std::move(newValue));
        return *this;
    }

    // A write, as set() makes it, that gives back the value it replaced
    // instead of destroying it: for a caller that lets go of a large value
    // elsewhere.
    [[nodiscard]] T exchange(T newValue)
    {
        T replaced;
        write(std::move(newValue), [&replaced](T& old) { replaced = std::move(old); });
        return replaced;
    }

    // The value, moved out with nobody told: for the owner's teardown alone.
    [[nodiscard]] T takeForTeardown() { return std::exchange(value_, T()); }

    // An in-place change counts as one write, of a changed copy: a change or
    // a write that fails leaves the value and its observers as they were.
    template <typename Fn>
    void modify(Fn&& change)
    {
        T changed = value_;
        std::forward<Fn>(change)(changed);
        set(std::move(changed));
    }

    // For a large value of which a change redraws a small part, where a copy
    // would cost the whole: the change runs on the stored value and may not
    // throw, so nothing leaves it half changed. Subscribers are told after the
    // change is stored.
    template <typename Fn>
    requires std::is_nothrow_invocable_v<Fn&, T&>
    void modifyInPlace(Fn change)
    {
        if (handlerWithOld_) {
            modify(change);
            return;
        }
        const Subscribers told = subscribersToTell();
        announce();
        change(value_);
        tell(told, value_);
        if (handler_)
            handler_();
    }

    // The subscriber gets the current value at once and then every written
    // value, before it is stored.
    template <typename Fn>
    [[nodiscard]] PublishedSubscription subscribe(Fn subscriber)
    {
        const std::uint64_t id = ++lastSubscriberId_;
        subscriber(value_);
        if (!subscribers_)
            subscribers_ = std::make_shared<Subscribers>();
        // The cancel is made before the subscriber is listed: refused memory
        // after the listing, the subscriber stayed listed with nobody to
        // cancel it, and was told of the next write after its owner had gone.
        std::weak_ptr<Subscribers> weak = subscribers_;
        PublishedSubscription subscription([weak, id] {
            if (auto list = weak.lock())
                std::erase_if(*list, [id](const auto& entry) { return entry.first == id; });
        });
        subscribers_->push_back({id, [subscriber = std::move(subscriber)](const void* value) mutable {
                                     subscriber(*static_cast<const T*>(value));
                                 }});
        return subscription;
    }

    int group() const { return group_; }

private:
    // The old value is given to `keep` after the handler that is given it,
    // and goes before the other handler runs, unless `keep` took it.
    template <typename Keep>
    void write(T newValue, Keep keep)
    {
        // Taken before anyone is told, so that running out of memory here
        // fails the write with nothing written and nobody told.
        const Subscribers told = subscribersToTell();
        announce();
        tell(told, newValue);
        {
            T old = std::exchange(value_, std::move(newValue));
            if (handlerWithOld_)
                handlerWithOld_(&old);
            keep(old);
        }
        if (handler_)
            handler_();
    }

    // The value's type is erased from what is stored, so that a value that is
    // only read instantiates no callable machinery of its own type.
    using Erased = std::function<void(const void*)>;
    using Subscribers = std::vector<std::pair<std::uint64_t, Erased>>;

    void announce()
    {
        if (owner_)
            owner_->announceWillChange(group_);
    }

    // A subscriber may unsubscribe (or subscribe) while being told: those
    // subscribed when the write began are told.
    Subscribers subscribersToTell() const { return subscribers_ ? *subscribers_ : Subscribers(); }

    static void tell(const Subscribers& told, const T& value)
    {
        for (const auto& entry : told)
            entry.second(&value);
    }

    ObservableObject* owner_;
    int group_;
    T value_;
    Handler handler_;
    Erased handlerWithOld_;
    // Made on the first subscription: most values never get one, and a value
    // built with its list would instantiate the list's machinery in every
    // file that includes a state group.
    std::shared_ptr<Subscribers> subscribers_;
    std::uint64_t lastSubscriberId_ = 0;
};

} // namespace nilt
