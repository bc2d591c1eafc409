#pragma once

#include "editor/styles/ImageEditorLayerStylePreset.h"
#include "editor/styles/ImageEditorLayerStylePresetLibraryFile.h"
#include "platform/EnumNames.h"
#include "platform/FileWriteLinks.h"

#include <QByteArray>
#include <QLatin1String>
#include <QString>
#include <QUuid>

#include <array>
#include <expected>
#include <optional>
#include <string_view>
#include <vector>

namespace nilt {

class ImageEditorViewModel;

// --- the combined list, favourites and recents ----------------------------------

// The built-in presets, then the custom ones, each in its own order.
std::vector<ImageEditorLayerStylePreset> allLayerStylePresets(const ImageEditorViewModel& viewModel);
// The first preset of the combined list with exactly this id.
std::optional<ImageEditorLayerStylePreset> layerStylePreset(const ImageEditorViewModel& viewModel, const QString& id);
bool isLayerStylePresetFavorite(const ImageEditorViewModel& viewModel, const QString& id);
// In combined-list order, not in the order they were marked.
std::vector<ImageEditorLayerStylePreset> favoriteLayerStylePresets(const ImageEditorViewModel& viewModel);
// Most recent first; ids that name no preset are left out.
std::vector<ImageEditorLayerStylePreset> recentLayerStylePresets(const ImageEditorViewModel& viewModel);
// False (with a status) when no preset has the id; true, quietly, when the
// favourite state is already the wanted one.
bool setLayerStylePresetFavorite(ImageEditorViewModel& viewModel, const QString& id, bool favorite);

// --- editing the custom list -----------------------------------------------------

// A custom copy of any preset, named "<name> copy" (numbered when taken);
// nothing at the custom preset limit.
std::optional<ImageEditorLayerStylePreset> duplicateLayerStylePreset(ImageEditorViewModel& viewModel,
                                                                     const ImageEditorLayerStylePreset& source);
// False when no custom preset has the id or the trimmed name is empty; true
// also when the name is unchanged (then nothing is stored).
bool renameLayerStylePreset(ImageEditorViewModel& viewModel, const QString& id, const QString& name);

enum class ImageEditorLayerStylePresetMoveDirection { top, up, down, bottom };
template <>
struct EnumNames<ImageEditorLayerStylePresetMoveDirection> {
    static constexpr std::array<std::string_view, 4> names{"top", "up", "down", "bottom"};
};
// False when no custom preset has the id; true, unchanged, at the end asked.
bool moveLayerStylePreset(ImageEditorViewModel& viewModel, const QString& id,
                          ImageEditorLayerStylePresetMoveDirection direction);

// --- the library file ------------------------------------------------------------

struct ImageEditorLayerStylePresetImportResult {
    qsizetype importedCount = 0;
    qsizetype skippedCount = 0;
};

// The presets with these ids (built-in ones too, repeats repeated, unknown
// ones skipped), or every custom preset without a list.
ImageEditorLayerStylePresetLibraryResult<QByteArray>
layerStylePresetLibraryData(const ImageEditorViewModel& viewModel,
                            const std::optional<std::vector<QString>>& presetIDs);
// Writes the file atomically; status "layerStylePresetExported" on success,
// no status on failure. `links` says what is done with a link at `path`.
ImageEditorLayerStylePresetLibraryResult<void>
exportLayerStylePresets(ImageEditorViewModel& viewModel, const QString& path,
                        const std::optional<std::vector<QString>>& presetIDs,
                        FileWriteLinks links = FileWriteLinks::writeThrough);

// The name a save panel suggests for these presets: the preset's own name
// for exactly one custom id, else the library's title; slashes and colons
// become hyphens and line feeds spaces, so it stays one file name.
QString layerStylePresetExportFileName(const ImageEditorViewModel& viewModel,
                                       const std::optional<std::vector<QString>>& presetIDs);
// The end of the save panel flow: the file written, or the failure as the
// status.
void finishLayerStylePresetExport(ImageEditorViewModel& viewModel, const QString& path,
                                  const std::optional<std::vector<QString>>& presetIDs);

// One picked file and its plan; a new id for every pick.
struct ImageEditorLayerStylePresetImportRequest {
    QUuid id;
    QString sourcePath;
    ImageEditorLayerStylePresetImportPreview preview;
};
// The end of the open panel flow: the file checked, read and planned, or
// nothing with the failure as the status.
std::optional<ImageEditorLayerStylePresetImportRequest> layerStylePresetImportRequest(ImageEditorViewModel& viewModel,
                                                                                      const QString& path);

// Plans an import of library data against the current custom presets
// without changing anything: each preset importable, a duplicate (same name
// and style as one kept) or over capacity.
ImageEditorLayerStylePresetLibraryResult<ImageEditorLayerStylePresetImportPreview>
layerStylePresetImportPreview(const ImageEditorViewModel& viewModel, const QByteArray& data);
// The same for a file; one larger than the limit is refused unread.
ImageEditorLayerStylePresetLibraryResult<ImageEditorLayerStylePresetImportPreview>
layerStylePresetImportPreview(const ImageEditorViewModel& viewModel, const QString& path);
// Adds the planned presets that still fit and are still new; always sets a
// status.
ImageEditorLayerStylePresetImportResult
commitLayerStylePresetImport(ImageEditorViewModel& viewModel, const ImageEditorLayerStylePresetImportPreview& preview);
ImageEditorLayerStylePresetLibraryResult<ImageEditorLayerStylePresetImportResult>
importLayerStylePresets(ImageEditorViewModel& viewModel, const QString& path);

} // namespace nilt
