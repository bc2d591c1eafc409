#pragma once

#include "figma/NiltFigmaLinkParserError.h"
#include "figma/NiltFigmaLinkPreview.h"

#include <QString>

#include <variant>

namespace nilt {

// What the link field's text amounts to.
struct NiltFigmaLinkImportState {
    struct Valid {
        NiltFigmaLinkPreview preview;
        friend bool operator==(const Valid&, const Valid&) = default;
    };
    struct Invalid {
        NiltFigmaLinkParserError error = NiltFigmaLinkParserError::emptyInput;
        friend bool operator==(const Invalid&, const Invalid&) = default;
    };
    // Nothing but white space.
    struct Empty {
        friend bool operator==(const Empty&, const Empty&) = default;
    };

    // In the order of `Value`'s alternatives.
    enum class Case { valid, invalid, empty };
    using Value = std::variant<Valid, Invalid, Empty>;

    Value value = Empty{};

    NiltFigmaLinkImportState() = default;
    template <typename Alternative>
        requires std::is_constructible_v<Value, Alternative&&>
    NiltFigmaLinkImportState(Alternative&& alternative) // NOLINT: a case converts to its state
        : value(std::forward<Alternative>(alternative))
    {
    }

    [[nodiscard]] Case stateCase() const { return static_cast<Case>(value.index()); }
    template <typename Alternative>
    [[nodiscard]] const Alternative* get() const { return std::get_if<Alternative>(&value); }

    friend bool operator==(const NiltFigmaLinkImportState&, const NiltFigmaLinkImportState&) = default;
};

// The link field: the text as typed or pasted, untrimmed, and its state.
struct NiltFigmaLinkImportDraft {
    QString input;
    NiltFigmaLinkImportState state;

    friend bool operator==(const NiltFigmaLinkImportDraft&, const NiltFigmaLinkImportDraft&) = default;
};

} // namespace nilt
