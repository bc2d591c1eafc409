#pragma once

#include <QObject>

#include <map>

namespace nilt {

// A value of `T` kept for each view model while it lives, made on first
// asking: what a question worked out from one document state, kept for the
// next. The table is never destroyed: a view model may outlive static
// destruction.
template <typename T, typename ViewModel>
T& keptPerViewModel(const ViewModel& viewModel)
{
    static auto& kept = *new std::map<const QObject*, T>;
    const QObject* key = &viewModel;
    auto found = kept.find(key);
    if (found == kept.end()) {
        QObject::connect(key, &QObject::destroyed, [key] { kept.erase(key); });
        found = kept.emplace(key, T{}).first;
    }
    return found->second;
}

} // namespace nilt
