#pragma once

#include "editor/Published.h"

#include <QObject>

#include <string>
#include <utility>
#include <vector>

namespace nilt {

// Records, in order, which of the watched published values were written,
// and counts the owner's announcements.
class WriteLog {
public:
    explicit WriteLog(ObservableObject& owner)
        : connection_(QObject::connect(&owner, &ObservableObject::objectWillChange, [this](int) { ++announcements; }))
    {}
    ~WriteLog() { QObject::disconnect(connection_); }
    WriteLog(const WriteLog&) = delete;
    WriteLog& operator=(const WriteLog&) = delete;

    template <typename T>
    void watch(Published<T>& value, std::string name)
    {
        bool initial = true; // subscribing delivers the current value first
        subscriptions_.push_back(value.subscribe([this, name, initial](const T&) mutable {
            if (!std::exchange(initial, false))
                writes.push_back(name);
        }));
    }

    void clear()
    {
        writes.clear();
        announcements = 0;
    }

    std::vector<std::string> writes;
    int announcements = 0;

private:
    QMetaObject::Connection connection_;
    std::vector<PublishedSubscription> subscriptions_;
};

} // namespace nilt
