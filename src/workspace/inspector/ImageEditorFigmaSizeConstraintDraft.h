#pragma once

#include "document/figma/NiltFigmaSizeConstraints.h"

#include <QLocale>
#include <QString>

#include <optional>
#include <variant>

namespace nilt {
class ImageEditorViewModel;
struct ImageEditorViewState;
} // namespace nilt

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

// Commits the field's draft to the selected layer (cleared, set, or left
// as it is for unreadable text), then fills that draft again from the
// model, so a refused text gives way to the stored value and an accepted
// one shows in its normalised form. The other drafts stay as typed.
void commit(ImageEditorViewState& state, ImageEditorViewModel& viewModel, NiltFigmaSizeConstraintField field,
            const QLocale& locale);
// Fills one field's draft from the selected layer's constraints.
void refresh(ImageEditorViewState& state, const ImageEditorViewModel& viewModel, NiltFigmaSizeConstraintField field,
             const QLocale& locale);

} // namespace nilt::ImageEditorFigmaSizeConstraintDraft
