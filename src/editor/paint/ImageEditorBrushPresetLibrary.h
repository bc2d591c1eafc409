#pragma once

#include "editor/paint/ImageEditorBrushPreset.h"

#include <QByteArray>
#include <QSet>
#include <QString>

#include <expected>
#include <optional>
#include <vector>

namespace nilt {

// Custom brush presets leave and enter the editor as library files: one JSON
// object with a format version and the preset records. Files come from
// anywhere, so reading is bounded by size before anything is parsed, and a
// library is taken whole or not at all.

enum class ImageEditorBrushPresetLibraryError {
    fileTooLarge,
    invalidFile,
    unsupportedFormatVersion,
    emptyLibrary,
    noMatchingPresets,
    invalidPresetSelection,
    // The file system refused to open, read or write the file.
    fileSystem,
};

// The localised status text the user sees for `error`.
[[nodiscard]] QString statusMessage(ImageEditorBrushPresetLibraryError error);

struct ImageEditorBrushPresetLibrary {
    qint64 formatVersion = currentFormatVersion;
    std::vector<ImageEditorBrushPreset> presets;

    static constexpr qint64 currentFormatVersion = 1;
    static constexpr qint64 maximumFileSize = 5 * 1'048'576;
    static constexpr const char* fileExtension = "niltbrushes";

    // Pretty-printed with sorted keys at every level.
    [[nodiscard]] QByteArray encoded() const;

    // The file's bytes; a file past the limit is refused from its size
    // without being read.
    static std::expected<QByteArray, ImageEditorBrushPresetLibraryError> readFileData(const QString& path);
    // The presets in file order, never empty; not sanitised.
    static std::expected<std::vector<ImageEditorBrushPreset>, ImageEditorBrushPresetLibraryError>
    decodePresets(const QByteArray& data);
    // All presets without a selection; else those at the selected indexes in
    // ascending order. An empty selection or one naming an index outside
    // the list is refused.
    static std::expected<std::vector<ImageEditorBrushPreset>, ImageEditorBrushPresetLibraryError>
    selectedPresets(const std::vector<ImageEditorBrushPreset>& presets,
                    const std::optional<std::vector<qint64>>& selection);

    friend bool operator==(const ImageEditorBrushPresetLibrary&, const ImageEditorBrushPresetLibrary&) = default;
};

struct ImageEditorBrushPresetInstallationPlanItem {
    qint64 sourceIndex = 0;
    QString sourceTitle;
    QString installedTitle;

    [[nodiscard]] bool isRenamed() const { return installedTitle != sourceTitle; }
    friend bool operator==(const ImageEditorBrushPresetInstallationPlanItem&,
                           const ImageEditorBrushPresetInstallationPlanItem&) = default;
};

// Names for the selected titles (ascending, at most `capacity` of them) that
// clash neither with `reserved` nor with each other: a taken name gets the
// copy suffix, then the indexed one, cut so the whole stays within the name
// limit.
[[nodiscard]] std::vector<ImageEditorBrushPresetInstallationPlanItem>
brushPresetInstallationPlan(const std::vector<QString>& titles, const std::vector<qint64>& selection, qint64 capacity,
                            const QSet<QString>& reserved);

// Custom copies of the earliest `capacity` presets under fresh ids and the
// plan's names: ids from a file are never trusted to be unique.
[[nodiscard]] std::vector<ImageEditorBrushPreset>
preparedBrushPresets(const std::vector<ImageEditorBrushPreset>& presets, qint64 capacity,
                     const QSet<QString>& reserved);

} // namespace nilt
