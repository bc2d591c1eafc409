#pragma once

#include <QUuid>

#include <variant>

namespace nilt {

// The history state a history fill reads from: a history entry or a named
// snapshot, each by its id.
struct ImageEditorHistoryFillSource {
    struct Entry {
        QUuid id;
        friend bool operator==(const Entry&, const Entry&) = default;
    };
    struct Snapshot {
        QUuid id;
        friend bool operator==(const Snapshot&, const Snapshot&) = default;
    };
    enum class Case {
        entry,
        snapshot,
    };

    std::variant<Entry, Snapshot> value;

    [[nodiscard]] Case sourceCase() const { return static_cast<Case>(value.index()); }
    [[nodiscard]] const QUuid& id() const
    {
        return std::visit([](const auto& source) -> const QUuid& { return source.id; }, value);
    }

    friend bool operator==(const ImageEditorHistoryFillSource&, const ImageEditorHistoryFillSource&) = default;
};

} // namespace nilt
