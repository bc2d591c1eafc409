#pragma once

#include "automation/NiltAutomationCallError.h"
#include "automation/NiltAutomationToolRoutes.h"
#include "automation/NiltJSONValue.h"

#include <QByteArray>
#include <QString>

#include <optional>

namespace nilt {

class ImageEditorViewModel;

// Standard Base64 (RFC 4648) with padding and nothing else: no line breaks,
// no blanks, no URL alphabet, no stray bits in the last group.
[[nodiscard]] std::optional<QByteArray> automationStrictBase64Decoded(const QString& text);

// "nilt.project.export": the document as a project save would write it,
// in Base64, with a file name; the document and its saved state are not
// touched. The answer waits for the project encoded off the main thread.
void projectExportTool(const NiltJSONObject& arguments, ImageEditorViewModel& viewModel, NiltAutomationAnswer answer);
// "nilt.project.import": replaces the document by the project, as opening
// a project file does; a failure leaves the old document in place. The
// answer (the state summary) waits for the project decoded off the main
// thread.
void projectImportTool(const NiltJSONObject& arguments, ImageEditorViewModel& viewModel, NiltAutomationAnswer answer);
// "nilt.import.image": an image as a new layer, or masked into the
// selection with "intoSelection": true.
NiltAutomationResult<void> importImageTool(const NiltJSONObject& arguments, ImageEditorViewModel& viewModel);

} // namespace nilt
