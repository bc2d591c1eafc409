#pragma once

#include "figma/NiltFigmaLinkParserError.h"
#include "figma/NiltFigmaLinkPreview.h"

#include <QString>

#include <QUrl>

#include <optional>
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
    {}

    [[nodiscard]] Case stateCase() const { return static_cast<Case>(value.index()); }
    template <typename Alternative>
    [[nodiscard]] const Alternative* get() const
    {
        return std::get_if<Alternative>(&value);
    }

    friend bool operator==(const NiltFigmaLinkImportState&, const NiltFigmaLinkImportState&) = default;
};

// The link field: the text as typed or pasted, untrimmed, and its state.
struct NiltFigmaLinkImportDraft {
    QString input;
    NiltFigmaLinkImportState state;

    // A draft of `text`, its state computed.
    [[nodiscard]] static NiltFigmaLinkImportDraft make(const QString& text);
    // Stores the text as entered and recomputes the state: empty for blank
    // text, the strict parse when it succeeds, else the one link found in
    // shared text, else the strict parse's error.
    void updateInput(const QString& text);
    [[nodiscard]] const NiltFigmaLinkPreview* preview() const;
    [[nodiscard]] std::optional<NiltFigmaLinkParserError> error() const;
    [[nodiscard]] bool hasPreview() const { return preview() != nullptr; }
    // The canonical URL, parsed once more, for opening or copying.
    [[nodiscard]] std::optional<QUrl> openableCanonicalURL() const;
    [[nodiscard]] bool canUseCanonicalURL() const;
    // Puts the canonical URL in the field (nothing left to discard then).
    bool useCanonicalURL();
    // Rewrites the link to select the node the node field names.
    bool selectNode(const QString& nodeFieldText);

    friend bool operator==(const NiltFigmaLinkImportDraft&, const NiltFigmaLinkImportDraft&) = default;
};

namespace NiltFigmaNodeSelectionInput {
// The node field's text: a node id as typed (checked when the link is
// rewritten), or a link to the same file, which gives its node.
[[nodiscard]] std::optional<QString> nodeID(const QString& text, const QString& fileKey);
} // namespace NiltFigmaNodeSelectionInput

} // namespace nilt
