#pragma once

#include "document/export/ImageEditorExportRecords.h"
#include "document/export/ImageEditorExportSettings.h"

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <QUrl>

#include <expected>
#include <functional>
#include <optional>
#include <vector>

class QClipboard;

namespace nilt {

class ImageEditorViewModel;
struct ImageEditorDocument;
struct ImageEditorSlice;

// The entry points of export: the sheet, the encoded bytes of one export,
// the save-panel, slice and layer comp flows, and the quick PNG. None
// throws or changes the document; outcomes go to the status line.
//
// The file exports (quick PNG, the save panel's files, slices, layer comps)
// run as background work that reports its outcome: in a window they render,
// encode and write on a worker from a copy of the document (the writers and
// existence tests given are called there), "imageEditor.status.exporting"
// showing meanwhile, and answer true while under way; outside a window they
// are done when they return. Either way they answer false when refused
// because other work runs. With no writer given they write the files
// themselves, each file's place decided as the export starts (the name the
// user chose, not what stands at its path by the time the bytes are made).

using ImageEditorExportDataWriter = std::function<std::expected<void, QString>(const QByteArray&, const QUrl&)>;
using ImageEditorExportExistenceTest = std::function<bool(const QUrl&)>;
// Asked before the further files of a save-panel batch replace existing
// files; false keeps them. No confirmer keeps them.
using ImageEditorExportReplaceConfirmer = std::function<bool(const QStringList& fileNames)>;

[[nodiscard]] bool exportFileExists(const QUrl& url);
// Writes into a temporary file beside the target and links it into place,
// so the file appears whole or not at all, and never over an existing one.
std::expected<void, QString> writeExportDataWithoutOverwriting(const QByteArray& data, const QUrl& url);
// Atomic replace.
std::expected<void, QString> defaultExportDataWriter(const QByteArray& data, const QUrl& url);
[[nodiscard]] bool canWriteWebP();

// --- the sheets -----------------------------------------------------------
void presentExportSheet(ImageEditorViewModel& viewModel);
void switchExportSheetToPreview(ImageEditorViewModel& viewModel);

// --- one export -------------------------------------------------------------
// The file's bytes, or what failed in words the user reads.
[[nodiscard]] std::expected<QByteArray, QString> exportData(const ImageEditorViewModel& viewModel,
                                                            const ImageEditorExportSettings& settings);
// The same from a copy of the document and settings normalised for it
// (normalizedExportSettings, on the main thread): reads only its arguments,
// so a worker may run it.
[[nodiscard]] std::expected<QByteArray, QString> exportData(const ImageEditorDocument& document,
                                                            const ImageEditorExportSettings& normalizedSettings);
// The same ended with nothing as soon as `stops` says yes: asked once the
// image is composed, and row by row as a PNG is encoded.
[[nodiscard]] std::expected<QByteArray, QString> exportData(const ImageEditorDocument& document,
                                                            const ImageEditorExportSettings& normalizedSettings,
                                                            const std::function<bool()>& stops);

// --- quick PNG --------------------------------------------------------------
[[nodiscard]] ImageEditorExportSettings quickExportPNGSettings();
[[nodiscard]] QString quickExportPNGFilename(const ImageEditorViewModel& viewModel);
[[nodiscard]] std::optional<QByteArray> quickExportPNGData(const ImageEditorViewModel& viewModel);
void presentQuickExportPNGPanel(ImageEditorViewModel& viewModel);
bool exportQuickPNG(ImageEditorViewModel& viewModel, const QUrl& url, const ImageEditorExportDataWriter& writer = {});
bool copyQuickExportPNG(ImageEditorViewModel& viewModel, QClipboard* clipboard);

// --- SVG of the selected layers ----------------------------------------------
// The selected text and shape layers over the union of their frames; nothing
// when the selection holds no vector layer or something SVG cannot say.
[[nodiscard]] std::optional<QByteArray> selectedLayersSVGData(const ImageEditorViewModel& viewModel);
// The source name without its extension ("image" when empty), "-selected.svg".
[[nodiscard]] QString selectedLayersSVGFilename(const ImageEditorViewModel& viewModel);
bool copySelectedLayersAsSVG(ImageEditorViewModel& viewModel, QClipboard* clipboard);

// --- save panel -------------------------------------------------------------
void presentExportSavePanel(ImageEditorViewModel& viewModel);
// The same flow with the format set to PSD first (the whole layered
// document, whatever the scope).
void presentPSDExportSavePanel(ImageEditorViewModel& viewModel);
// Writes one file per export scale of `settings` (already normalised): the
// chosen URL alone, or the batch names beside it. True when all were written.
bool writeExportFromSavePanel(ImageEditorViewModel& viewModel, const ImageEditorExportSettings& settings,
                              const QUrl& url, const ImageEditorExportReplaceConfirmer& confirmReplacing = {});

// --- slices -------------------------------------------------------------------
struct ImageEditorSliceExportSettingsList {
    std::vector<ImageEditorExportSettings> settings;
    bool isFromPresets = false;
};
[[nodiscard]] ImageEditorSliceExportSettingsList sliceExportSettings(const ImageEditorViewModel& viewModel,
                                                                     const ImageEditorSlice& slice,
                                                                     const ImageEditorExportSettings& base);
[[nodiscard]] std::vector<ImageEditorSliceExportVariant>
sliceExportVariants(const ImageEditorViewModel& viewModel, const ImageEditorExportSettings& base,
                    const std::vector<ImageEditorSlice>& slices);
[[nodiscard]] std::vector<ImageEditorSliceExportVariant> allSliceExportVariants(const ImageEditorViewModel& viewModel,
                                                                                const ImageEditorExportSettings& base);
[[nodiscard]] std::vector<ImageEditorSliceExportVariant>
selectedSliceExportVariants(const ImageEditorViewModel& viewModel, const ImageEditorExportSettings& base);
// Every variant encoded (in parallel), or nothing when any fails.
[[nodiscard]] std::optional<std::vector<ImageEditorSliceExportArtifact>>
sliceExportArtifacts(const ImageEditorViewModel& viewModel, const std::vector<ImageEditorSliceExportVariant>& variants);
[[nodiscard]] bool canSaveSelectedSlicePresets(const ImageEditorViewModel& viewModel);
void exportAllSlices(ImageEditorViewModel& viewModel);
void exportSelectedSlicePresets(ImageEditorViewModel& viewModel);
void presentSliceExportFolderPanel(ImageEditorViewModel& viewModel, const ImageEditorExportSettings& settings,
                                   const std::vector<ImageEditorSliceExportVariant>& variants,
                                   bool isSelectedSlicePresets);
std::optional<int> writeSliceExport(ImageEditorViewModel& viewModel,
                                    const std::vector<ImageEditorSliceExportVariant>& variants,
                                    const ImageEditorExportSettings& settings, const QUrl& folder,
                                    bool isSelectedSlicePresets);
std::optional<int> writeAllSliceExports(ImageEditorViewModel& viewModel, const ImageEditorExportSettings& settings,
                                        const QUrl& folder);
std::optional<int> writeSelectedSlicePresetExports(ImageEditorViewModel& viewModel,
                                                   const ImageEditorExportSettings& settings, const QUrl& folder);

// --- layer comps ------------------------------------------------------------
inline constexpr double defaultLayerCompExportQuality = 0.9;
void presentLayerCompExportPanel(ImageEditorViewModel& viewModel, ImageEditorLayerCompExportScope scope);
[[nodiscard]] std::optional<std::vector<ImageEditorLayerCompExportArtifact>>
layerCompExportArtifacts(const ImageEditorViewModel& viewModel, ImageEditorExportFormat format,
                         ImageEditorLayerCompExportScope scope, double quality);
std::optional<int> exportLayerComps(ImageEditorViewModel& viewModel, ImageEditorExportFormat format, const QUrl& folder,
                                    ImageEditorLayerCompExportScope scope,
                                    double quality = defaultLayerCompExportQuality,
                                    const ImageEditorExportExistenceTest& exists = exportFileExists,
                                    const ImageEditorExportDataWriter& write = {});
void presentLayerCompPDFSavePanel(ImageEditorViewModel& viewModel, ImageEditorLayerCompExportScope scope);
bool exportLayerCompsPDF(ImageEditorViewModel& viewModel, const QUrl& url, ImageEditorLayerCompExportScope scope,
                         const ImageEditorExportExistenceTest& exists = exportFileExists,
                         const ImageEditorExportDataWriter& write = {});

} // namespace nilt
