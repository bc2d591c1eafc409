#pragma once

#include "editor/styles/ImageEditorLayerStylePreset.h"
#include "platform/EnumNames.h"

#include <QByteArray>
#include <QLatin1String>
#include <QString>

#include <array>
#include <expected>
#include <string_view>
#include <vector>

namespace nilt {

// The layer style preset library file users exchange:
// {"formatVersion": 1, "presets": [preset, ...]}, keys sorted, indented.
namespace ImageEditorLayerStylePresetLibrary {
inline constexpr QLatin1String fileExtension{"niltstyles"};
inline constexpr int currentFormatVersion = 1;
inline constexpr qint64 maximumFileSize = 5 * 1024 * 1024;
} // namespace ImageEditorLayerStylePresetLibrary

// Library errors, and file-system failures with the system's own reason.
struct ImageEditorLayerStylePresetLibraryError {
    enum class Kind {
        fileTooLarge,
        invalidFile,
        unsupportedFormatVersion,
        emptyLibrary,
        noMatchingPresets,
        fileSystem
    };
    Kind kind = Kind::invalidFile;
    QString reason; // file-system failures only

    // The status text the editor shows for it.
    [[nodiscard]] QString statusText() const;
    // The status text, followed by the system's reason when there is one.
    [[nodiscard]] QString localizedDescription() const;

    friend bool operator==(const ImageEditorLayerStylePresetLibraryError&,
                           const ImageEditorLayerStylePresetLibraryError&) = default;
};

template <typename T>
using ImageEditorLayerStylePresetLibraryResult = std::expected<T, ImageEditorLayerStylePresetLibraryError>;

enum class ImageEditorLayerStylePresetImportOutcome { importable, duplicate, capacity };
template <>
struct EnumNames<ImageEditorLayerStylePresetImportOutcome> {
    static constexpr std::array<std::string_view, 3> names{"importable", "duplicate", "capacity"};
};

struct ImageEditorLayerStylePresetImportItem {
    int id = 0; // position in the file's list
    QString title;
    ImageEditorLayerStylePresetImportOutcome outcome = ImageEditorLayerStylePresetImportOutcome::importable;
};

struct ImageEditorLayerStylePresetImportPreview {
    std::vector<ImageEditorLayerStylePresetImportItem> items;
    // With new ids, in file order.
    std::vector<ImageEditorLayerStylePreset> plannedPresets;

    [[nodiscard]] qsizetype totalCount() const { return qsizetype(items.size()); }
    [[nodiscard]] qsizetype importableCount() const { return qsizetype(plannedPresets.size()); }
    [[nodiscard]] qsizetype duplicateCount() const;
    [[nodiscard]] qsizetype capacityCount() const;
    [[nodiscard]] qsizetype skippedCount() const { return duplicateCount() + capacityCount(); }
};

// The file's presets as stored (not yet sanitised): too large, not a
// library, another format version and an empty list are refused, in that
// order of checks.
ImageEditorLayerStylePresetLibraryResult<std::vector<ImageEditorLayerStylePreset>>
decodeLayerStylePresetLibrary(const QByteArray& data);
// Never empty: the caller refuses an empty list first.
QByteArray encodeLayerStylePresetLibrary(const std::vector<ImageEditorLayerStylePreset>& presets);

// What importing `filePresets` next to `existing` would do: each sanitised
// preset is a duplicate of one kept (same name and style; ids never count),
// over `limit`, or planned under a new id. Planned presets count as kept
// for the ones after them.
ImageEditorLayerStylePresetImportPreview
planLayerStylePresetImport(const std::vector<ImageEditorLayerStylePreset>& existing,
                           const std::vector<ImageEditorLayerStylePreset>& filePresets, std::size_t limit);

} // namespace nilt
