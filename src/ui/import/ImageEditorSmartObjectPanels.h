#pragma once

#include <QString>
#include <QUuid>

#include <set>

class QWidget;

namespace nilt {

class ImageEditorView;
struct PlatformImage;

// The file panels of the smart object commands. Each is non-modal and holds
// the editor weakly: a window closed while its panel is up gets nothing.

// File > Place Embedded: one raster image becomes a new embedded smart object.
void presentPlaceEmbeddedSmartObjectPanel(ImageEditorView& view, QWidget* parent);
// One raster image becomes the new contents of the sources; without a
// source the status says the operation failed and no panel opens.
void presentSmartObjectReplacementPanel(ImageEditorView& view, QWidget* parent, const std::set<QUuid>& sourceIDs);
// The same for the sources of the targeted smart objects.
void presentSelectedSmartObjectReplacementPanel(ImageEditorView& view, QWidget* parent);
// A save panel for the image under the suggested name; the chosen file is
// encoded and written atomically as export work and the status names it.
// The window that was active gets the keyboard back afterwards.
void presentSmartObjectSourcePNGSavePanel(ImageEditorView& view, QWidget* parent, const PlatformImage& image,
                                          const QString& suggestedFileName);
// The export command: the targeted smart object's source, or the failure
// status when there is none.
void exportSmartObjectSourcePNG(ImageEditorView& view, QWidget* parent);

} // namespace nilt
