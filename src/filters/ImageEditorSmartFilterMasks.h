#pragma once

#include <QUuid>

#include <QtCore/qnamespace.h>

namespace nilt {

class ImageEditorViewModel;

// A smart filter's mask: its density, feather, inversion and on/off switch,
// making it from the selection and clearing it (each one undo step, at the
// id's position across the target layers), and the two view modes that
// paint into it or show it alone (view state only, no undo step).

// The number of layers changed; 0 on failure or when nothing changes. A
// value that is not a finite number fails.
int setSmartFilterMaskDensity(ImageEditorViewModel& viewModel, const QUuid& id, double density);
int setSmartFilterMaskFeather(ImageEditorViewModel& viewModel, const QUuid& id, double feather);
int invertSmartFilterMask(ImageEditorViewModel& viewModel, const QUuid& id);
int toggleSmartFilterMaskEnabled(ImageEditorViewModel& viewModel, const QUuid& id);

int setSmartFilterMaskFromSelection(ImageEditorViewModel& viewModel, const QUuid& id);
int clearSmartFilterMask(ImageEditorViewModel& viewModel, const QUuid& id);
[[nodiscard]] bool canSetSmartFilterMaskFromSelection(const ImageEditorViewModel& viewModel, const QUuid& id);
[[nodiscard]] bool hasSmartFilterMask(const ImageEditorViewModel& viewModel, const QUuid& id);

// Shift toggles the mask on or off, Alt (the Option key) toggles the solo
// preview, a plain click ends any preview and toggles painting into it.
void handleSmartFilterMaskThumbnailClick(ImageEditorViewModel& viewModel, const QUuid& id,
                                         Qt::KeyboardModifiers modifiers);
bool toggleSmartFilterMaskPreview(ImageEditorViewModel& viewModel, const QUuid& id);
void toggleSmartFilterMaskEditing(ImageEditorViewModel& viewModel, const QUuid& id);
[[nodiscard]] bool isEditingSmartFilterMask(const ImageEditorViewModel& viewModel, const QUuid& id);
[[nodiscard]] bool isPreviewingSmartFilterMask(const ImageEditorViewModel& viewModel, const QUuid& id);

} // namespace nilt
