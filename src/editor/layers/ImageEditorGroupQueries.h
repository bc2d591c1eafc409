#pragma once

#include <QUuid>

#include <set>

namespace nilt {

class ImageEditorViewModel;
struct ImageEditorLayer;

// The group's own id and the ids of the groups nested in it at any depth.
[[nodiscard]] std::set<QUuid> groupAndNestedGroupIDs(const ImageEditorViewModel& viewModel,
                                                     const ImageEditorLayer& group);

} // namespace nilt
