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
        announce();
        publish(newValue);
        if (handlerWithOld_) {
            T old = std::exchange(value_, std::move(newValue));
            handlerWithOld_(&old);
        } else {
            value_ = std::move(newValue);
        }
        if (handler_)
            handler_();
    }

    Published& operator=(T newValue)
    {
        set(std::move(newValue));
        return *this;
    }

    // An in-place change counts as one write. With a change handler the value
    // is changed on a copy that is written back, so the handler runs once at
    // the end, even when the change throws.
    template <typename Fn>
    void modify(Fn&& change)
    {
        if (handler_ || handlerWithOld_) {
            T copy = value_;
            struct WriteBack {
                Published* self;
                T* copy;
                ~WriteBack() { self->set(std::move(*copy)); }
            } writeBack{this, &copy};
            std::forward<Fn>(change)(copy);
            return;
        }
        announce();
        struct Publish {
            Published* self;
            ~Publish() { self->publish(self->value_); }
        } publishAtEnd{this};
        std::forward<Fn>(change)(value_);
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
        subscribers_->push_back({id, [subscriber = std::move(subscriber)](const void* value) mutable {
                                     subscriber(*static_cast<const T*>(value));
                                 }});
        std::weak_ptr<Subscribers> weak = subscribers_;
        return PublishedSubscription([weak, id] {
            if (auto list = weak.lock())
                std::erase_if(*list, [id](const auto& entry) { return entry.first == id; });
        });
    }

    int group() const { return group_; }

private:
    // The value's type is erased from what is stored, so that a value that is
    // only read instantiates no callable machinery of its own type.
    using Erased = std::function<void(const void*)>;
    using Subscribers = std::vector<std::pair<std::uint64_t, Erased>>;

    void announce()
    {
        if (owner_)
            owner_->announceWillChange(group_);
    }

    void publish(const T& value)
    {
        if (!subscribers_ || subscribers_->empty())
            return;
        // A subscriber may unsubscribe (or subscribe) while being told.
        const Subscribers snapshot = *subscribers_;
        for (const auto& entry : snapshot)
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
