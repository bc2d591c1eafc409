#pragma once

#include <QJsonObject>
#include <QString>

#include <expected>

namespace nilt {

class ImageEditorViewModel;

// What an automation request to render an export answers: its result
// object (`filename`, `mimeType`, `base64`) or the English error text the
// request fails with. The arguments are the request's own: "format" and
// "scope" by raw value (default png, composited), "sliceID" only for the
// slice scope, "scale" (default 1) and "quality" (default 0.9); the stored
// export settings are never touched. An export that could not be made
// fails with `exportFailurePrefix` and what failed.
inline const QString exportFailurePrefix = QStringLiteral("Export failed: ");
[[nodiscard]] std::expected<QJsonObject, QString> renderExportForAutomation(const ImageEditorViewModel& viewModel,
                                                                            const QJsonObject& arguments);

} // namespace nilt
