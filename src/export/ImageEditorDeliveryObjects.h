#pragma once

#include "document/ImageEditorHotspot.h"
#include "document/ImageEditorSlice.h"

#include <QByteArray>
#include <QPointF>
#include <QRectF>
#include <QString>
#include <QUuid>

#include <optional>
#include <vector>

namespace nilt {

class ImageEditorViewModel;
struct ImageEditorDocument;

// The document's slices and hotspots, all of them in document order. The
// canvas draws them whatever the extras setting says.
const std::vector<ImageEditorSlice>& documentSlices(const ImageEditorViewModel& viewModel);
const std::vector<ImageEditorHotspot>& hotspots(const ImageEditorViewModel& viewModel);

std::optional<ImageEditorHotspot> hotspotWithID(const ImageEditorViewModel& viewModel, const QUuid& id);
std::optional<ImageEditorSlice> sliceWithID(const ImageEditorViewModel& viewModel, const QUuid& id);

// Default names count on from the list's size, skipping names in use in any
// letter case.
QString defaultSliceName(const ImageEditorViewModel& viewModel);
QString defaultHotspotName(const ImageEditorViewModel& viewModel);

// Removing the selected one moves the selection to the first one left.
std::optional<ImageEditorSlice> deleteSlice(ImageEditorViewModel& viewModel, const QUuid& id);
std::optional<ImageEditorHotspot> deleteHotspot(ImageEditorViewModel& viewModel, const QUuid& id);

// Makes the hotspot the selected one and shows its panel; nothing when no
// hotspot has the id.
std::optional<ImageEditorHotspot> selectHotspot(ImageEditorViewModel& viewModel, const QUuid& id);
// Makes the slice the export target (no hotspot selected), takes its first
// usable export preset and shows its panel; nothing when no slice has the id.
std::optional<ImageEditorSlice> selectSlice(ImageEditorViewModel& viewModel, const QUuid& id);
// The export format, scale and suffix of the slice's first preset that
// gives a scale for its frame; only the suffix is emptied when none does.
void applyFirstSliceExportPreset(ImageEditorViewModel& viewModel, const ImageEditorSlice& slice);

// `frame` moved by `offset` and kept on the canvas: standardised, each side
// at most the canvas's, the origin within 0...canvas side - side. Not
// rounded.
QRectF movedDeliveryFrame(const ImageEditorViewModel& viewModel, const QRectF& frame, QPointF offset);

// Change the given fields as one undo step with its history entry, after
// sanitising for the canvas. Nothing when no such object exists or the
// sanitised one is empty; the stored one unchanged, with nothing recorded,
// when it would not change.
std::optional<ImageEditorHotspot> updateHotspot(ImageEditorViewModel& viewModel, const QUuid& id,
                                                const std::optional<QString>& name, const std::optional<QString>& url,
                                                const std::optional<QRectF>& frame);
std::optional<ImageEditorSlice> updateSlice(ImageEditorViewModel& viewModel, const QUuid& id,
                                            const std::optional<QString>& name, const std::optional<QRectF>& frame);

// The selected hotspot while one is set, else the export slice.
bool hasSelectedDeliveryObject(const ImageEditorViewModel& viewModel);
bool deleteSelectedDeliveryObject(ImageEditorViewModel& viewModel);
// Moves by canvas pixels; offsets below 0.1 on both axes do nothing.
bool nudgeSelectedDeliveryObject(ImageEditorViewModel& viewModel, double dx, double dy);

bool canExportHotspotHTML(const ImageEditorViewModel& viewModel);
// The image-map page of the current document; nothing without hotspots or
// without a PNG of the composite.
std::optional<QByteArray> hotspotHTML(const ImageEditorViewModel& viewModel);
std::optional<QByteArray> hotspotHTML(const ImageEditorDocument& document);
// The file name the save panel proposes: the source name without its
// extension, or "nilt", then ".hotspots.html".
QString hotspotHTMLSuggestedFilename(const QString& sourceName);
// Asks for a file in a save panel, then writes the page there.
void exportHotspotHTML(ImageEditorViewModel& viewModel);
// Writes the current page to `path` atomically and reports in the status;
// runs and answers as the file exports do (see ImageEditorExportOperations).
bool finishHotspotHTMLExport(ImageEditorViewModel& viewModel, const QString& path);

} // namespace nilt
