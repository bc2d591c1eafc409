#pragma once

#include "formats/psd/ImageEditorPSDCompatibilityIssue.h"
#include "formats/psd/ImageEditorPSDCompatibilityMetadataSource.h"
#include "formats/psd/ImageEditorPSDCompression.h"

#include <QString>
#include <QtGlobal>

#include <optional>
#include <set>
#include <vector>

namespace nilt {

// What only decoding a file's layer channels finds; the scan reads no pixel.
struct ImageEditorPSDDecodingFindings {
    // Layers left out: a colour or transparency channel did not decode.
    qint64 unreadableLayerCount = 0;
    // Layers and groups opened without their mask: the channel of the mask
    // the open would use did not decode, and none stands in for it.
    qint64 unreadableMaskCount = 0;

    friend bool operator==(const ImageEditorPSDDecodingFindings&, const ImageEditorPSDDecodingFindings&) = default;
};

// What a PSD file holds and what could not be kept when it was opened.
// Header figures are as stored in the file.
struct ImageEditorPSDCompatibilityReport {
    qint64 width = 0;
    qint64 height = 0;
    qint64 bitDepth = 0;
    qint64 colorMode = 0;
    qint64 layerCount = 0;
    qint64 groupCount = 0;
    qint64 maskCount = 0;
    std::set<ImageEditorPSDCompression> compressions;
    std::vector<ImageEditorPSDCompatibilityIssue> issues; // in kind order, one per kind met
    ImageEditorPSDCompatibilityMetadataSource metadataSource =
        ImageEditorPSDCompatibilityMetadataSource::sourceDocument;

    // The report sheet opens by itself exactly when this is true.
    [[nodiscard]] bool hasIssues() const { return !issues.empty(); }

    // The title key of the header's colour mode number.
    [[nodiscard]] QString colorModeTitleKey() const;
    // The notice that the figures are the flattened image's, when they are.
    [[nodiscard]] std::optional<QString> flattenedMetadataNoticeKey() const;

    // The report of the same file opened from its flattened composite: one
    // flattenedFallback issue (the last kind, so the order holds), never two.
    [[nodiscard]] ImageEditorPSDCompatibilityReport addingFlattenedFallbackIssue() const
    {
        ImageEditorPSDCompatibilityReport report = *this;
        for (const ImageEditorPSDCompatibilityIssue& issue : report.issues) {
            if (issue.kind == ImageEditorPSDCompatibilityIssueKind::flattenedFallback)
                return report;
        }
        report.issues.push_back({ImageEditorPSDCompatibilityIssueKind::flattenedFallback, 1});
        return report;
    }

    // The report with `count` more of `kind` (found by opening the file
    // rather than by the scan), the issues still in kind order.
    [[nodiscard]] ImageEditorPSDCompatibilityReport addingIssues(ImageEditorPSDCompatibilityIssueKind kind,
                                                                 qint64 count) const
    {
        ImageEditorPSDCompatibilityReport report = *this;
        if (count < 1)
            return report;
        auto at = report.issues.begin();
        while (at != report.issues.end() && at->kind < kind)
            ++at;
        if (at != report.issues.end() && at->kind == kind)
            at->count += count;
        else
            report.issues.insert(at, {kind, count});
        return report;
    }

    // The report of the file as opened with its layers: the scan's, with
    // what decoding found.
    [[nodiscard]] ImageEditorPSDCompatibilityReport
    addingDecodingFindings(const ImageEditorPSDDecodingFindings& findings) const
    {
        return addingIssues(ImageEditorPSDCompatibilityIssueKind::layerDataUnreadable, findings.unreadableLayerCount)
            .addingIssues(ImageEditorPSDCompatibilityIssueKind::maskDataUnreadable, findings.unreadableMaskCount);
    }

    friend bool operator==(const ImageEditorPSDCompatibilityReport&,
                           const ImageEditorPSDCompatibilityReport&) = default;
};

} // namespace nilt
