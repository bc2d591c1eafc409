#pragma once

#include "document/export/ImageEditorExportFormat.h"
#include "document/export/ImageEditorExportNamingRule.h"
#include "document/export/ImageEditorExportScope.h"
#include "document/export/ImageEditorSliceExportConflictPolicy.h"

#include <QString>
#include <QUuid>

#include <optional>
#include <set>

namespace nilt {

// The settings of one export. The record clamps nothing: every export
// normalises a copy first.
struct ImageEditorExportSettings {
    struct ScaleRange {
        double lowerBound;
        double upperBound;

        // Both ends included; NaN is never inside.
        constexpr bool contains(double scale) const { return scale >= lowerBound && scale <= upperBound; }
    };

    static constexpr ScaleRange scaleRange{0.25, 4.0};

    ImageEditorExportFormat format = ImageEditorExportFormat::png;
    ImageEditorExportScope scope = ImageEditorExportScope::composited;
    std::optional<QUuid> sliceID; // the slice of the `slice` scope
    double scale = 1.0;
    std::set<double> batchScales; // further scales written by the same export
    ImageEditorExportNamingRule namingRule = ImageEditorExportNamingRule::sourceScopeAndScale;
    double quality = 0.9; // lossy quality of JPEG and WebP
    QString filenameSuffix; // of slice file names, from a slice export preset
    ImageEditorSliceExportConflictPolicy sliceConflictPolicy = ImageEditorSliceExportConflictPolicy::abort;

    friend bool operator==(const ImageEditorExportSettings&, const ImageEditorExportSettings&) = default;
};

} // namespace nilt
