#pragma once

#include "formats/psd/ImageEditorPSDCompatibilityIssueKind.h"

#include <QtGlobal>

namespace nilt {

// One line of a PSD compatibility report: a kind and how often it was met
// (at least 1 in a report).
struct ImageEditorPSDCompatibilityIssue {
    ImageEditorPSDCompatibilityIssueKind kind = ImageEditorPSDCompatibilityIssueKind::unsupportedVersion;
    qint64 count = 0;

    friend bool operator==(const ImageEditorPSDCompatibilityIssue&, const ImageEditorPSDCompatibilityIssue&) = default;
};

} // namespace nilt
