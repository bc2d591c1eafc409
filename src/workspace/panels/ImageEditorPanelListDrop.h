#pragma once

#include <QString>
#include <QUuid>

#include <optional>

namespace nilt {

// Reordering rows of the dock lists (saved paths, layer comps) by dropping
// a row's id on a thin zone above or below another row.
namespace ImageEditorPanelListDrop {

enum class Placement { above, below };

// Where the source row lands in a list of `count`: nothing when the drop
// would leave it in place (either zone beside itself) or an index is out
// of range.
[[nodiscard]] std::optional<int> destinationIndex(int source, int target, Placement placement, int count);

// A dragged row's id as text: the 36-character upper-case form.
[[nodiscard]] QString payload(const QUuid& id);
// Dropped text is only ever a row id: exactly 36 characters (no braces,
// no surrounding text), else nothing.
[[nodiscard]] std::optional<QUuid> parsePayload(const QString& text);

} // namespace ImageEditorPanelListDrop

} // namespace nilt
