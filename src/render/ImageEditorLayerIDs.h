#pragma once

#include <QUuid>

#include <set>

namespace nilt {

// The layers a composite is limited to: a layer takes part when the set
// holds its id or the id of a group enclosing it.
using ImageEditorLayerIDs = std::set<QUuid>;

} // namespace nilt
