#pragma once

#include "styles/ImageEditorLayerStylePresetLibrary.h"

#include <QDialog>

#include <functional>

namespace nilt {

// The plan of one picked library file, with its counts and one row per
// preset; confirming runs `onImport` and closes it, cancelling only closes.
class ImageEditorLayerStylePresetImportPreviewSheet : public QDialog {
    Q_OBJECT
public:
    ImageEditorLayerStylePresetImportPreviewSheet(const ImageEditorLayerStylePresetImportRequest& request,
                                                  std::function<void()> onImport, QWidget* parent = nullptr);
};

} // namespace nilt
