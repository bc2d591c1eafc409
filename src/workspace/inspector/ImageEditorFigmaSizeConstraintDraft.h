#pragma once

#include <QLocale>
#include <QString>

#include <optional>
#include <variant>

namespace nilt::ImageEditorFigmaSizeConstraintDraft {

// What committing a typed size constraint does: clear it (an empty or blank
// text), set it to a number, or change nothing (text no number reading
// accepts).
struct Clear {
    friend bool operator==(Clear, Clear) = default;
};
struct Unreadable {
    friend bool operator==(Unreadable, Unreadable) = default;
};
using Commit = std::variant<Clear, double, Unreadable>;

// Trims the draft and reads it in `locale`'s decimal form, strictly: no
// group separators. Infinity and NaN, which a number parse accepts as
// words, are refused like any other unreadable text, so a constraint is
// always finite.
[[nodiscard]] Commit commitFor(const QString& draft, const QLocale& locale);

} // namespace nilt::ImageEditorFigmaSizeConstraintDraft
