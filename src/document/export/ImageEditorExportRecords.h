#pragma once

#include "document/export/ImageEditorExportFormat.h"
#include "document/export/ImageEditorExportSettings.h"

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <QUuid>

#include <array>
#include <functional>
#include <vector>

namespace nilt {

// Raster formats take a scale and batch scales; the lossy ones a quality.
inline bool supportsScale(const ImageEditorExportSettings& settings)
{
    return settings.format == ImageEditorExportFormat::png || settings.format == ImageEditorExportFormat::jpeg
           || settings.format == ImageEditorExportFormat::webp;
}
inline bool supportsQuality(const ImageEditorExportSettings& settings)
{
    return settings.format == ImageEditorExportFormat::jpeg || settings.format == ImageEditorExportFormat::webp;
}

// The scales a batch may add, in checkbox order.
inline constexpr std::array<double, 3> batchScaleOptions{1.0, 2.0, 3.0};
constexpr bool isBatchScaleOption(double scale) { return scale == 1.0 || scale == 2.0 || scale == 3.0; }

// Which layer comps an export covers: every one, or the favourites, in
// document order.
enum class ImageEditorLayerCompExportScope {
    all,
    favorites,
};

// The formats a layer comp export offers, in chooser order (no SVG).
inline constexpr std::array layerCompExportFormats{ImageEditorExportFormat::png, ImageEditorExportFormat::jpeg,
                                                   ImageEditorExportFormat::webp, ImageEditorExportFormat::pdf,
                                                   ImageEditorExportFormat::psd};

// One planned slice file and the normalised settings that encode it.
struct ImageEditorSliceExportVariant {
    QUuid sliceID;
    QString filename;
    ImageEditorExportSettings settings;

    friend bool operator==(const ImageEditorSliceExportVariant&, const ImageEditorSliceExportVariant&) = default;
};

struct ImageEditorSliceExportArtifact {
    ImageEditorSliceExportVariant variant;
    QByteArray data;
};

struct ImageEditorLayerCompExportVariant {
    QUuid layerCompID;
    QString filename;

    friend bool operator==(const ImageEditorLayerCompExportVariant&,
                           const ImageEditorLayerCompExportVariant&) = default;
};

struct ImageEditorLayerCompExportArtifact {
    ImageEditorLayerCompExportVariant variant;
    QByteArray data;
};

// A slice plan split by a test on file names (usually "exists in the
// folder"): what will be written, and the names that conflict.
struct ImageEditorSliceExportConflictResolution {
    std::vector<ImageEditorSliceExportVariant> deliverablePlan;
    QStringList conflictingFilenames;

    friend bool operator==(const ImageEditorSliceExportConflictResolution&,
                           const ImageEditorSliceExportConflictResolution&) = default;
};

using ImageEditorExportFilenameTest = std::function<bool(const QString& filename)>;

// With `abort`, any conflict empties the plan; with `skipExisting`, the
// conflicting files are left out and the rest kept in plan order.
ImageEditorSliceExportConflictResolution resolve(ImageEditorSliceExportConflictPolicy policy,
                                                 const std::vector<ImageEditorSliceExportVariant>& plan,
                                                 const ImageEditorExportFilenameTest& conflicts);
// The names of the variants that pass the test, in plan order.
QStringList filenames(const std::vector<ImageEditorSliceExportVariant>& plan,
                      const ImageEditorExportFilenameTest& test);

} // namespace nilt
