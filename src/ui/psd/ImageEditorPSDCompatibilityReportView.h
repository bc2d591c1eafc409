#pragma once

#include "formats/psd/ImageEditorPSDCompatibilityReport.h"

#include <QString>
#include <QWidget>

namespace nilt {

class ImageEditorView;

// The sheet of one PSD compatibility report: whether attention is needed,
// the file's figures, where they come from, the issues, and Done. It holds
// no state and changes nothing; Done closes the dialog it sits in.
class ImageEditorPSDCompatibilityReportView : public QWidget {
    Q_OBJECT
public:
    ImageEditorPSDCompatibilityReportView(const ImageEditorPSDCompatibilityReport& report, const QString& fileName,
                                          QWidget* parent = nullptr);

    // The message of one issue line: the kind's title, with the count when
    // it was met more than once.
    [[nodiscard]] static QString issueMessage(const ImageEditorPSDCompatibilityIssue& issue);
    // The summary card's values, in row order: document, layers, compression.
    [[nodiscard]] static QString documentSummary(const ImageEditorPSDCompatibilityReport& report);
    [[nodiscard]] static QString layerSummary(const ImageEditorPSDCompatibilityReport& report);
    [[nodiscard]] static QString compressionSummary(const ImageEditorPSDCompatibilityReport& report);
};

// Lets the window's sheets show the held report.
void registerPSDCompatibilityReportSheetContent();

} // namespace nilt
