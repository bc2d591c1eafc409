#pragma once

#include "automation/NiltAutomationCallError.h"
#include "automation/NiltAutomationToolRoutes.h"
#include "automation/NiltJSONValue.h"

#include <QByteArray>
#include <QString>

namespace nilt {

class ImageEditorViewModel;

// PSD data by path is refused above 512 MiB, for opening, inspecting and
// saving alike: a file of exactly this size passes.
inline constexpr qint64 automationPSDByteLimit = qint64(1) << 29;

// A PSD file read for inspection: the expanded path, its bytes and the size
// the file system reported (0 when it reported none).
struct NiltAutomationPSDFile {
    QString path;
    QByteArray bytes;
    qint64 byteCount = 0;
};
// Checks the extension before touching the disk, then the size before
// reading.
NiltAutomationResult<NiltAutomationPSDFile> readPSDForInspection(const QString& path);

// "nilt.psd.inspect": what an open of the file would keep and lose, as the
// open's report says it, without changing the active document: the file is
// opened apart and let go.
NiltAutomationResult<NiltJSONValue> psdInspectTool(const NiltJSONObject& arguments, ImageEditorViewModel& viewModel);
// "nilt.psd.open": hands the file to the shell's open path and answers once
// the document is in the window (the status stays "queued", the value
// clients of the protocol read; "documentReplaced" is true), or with the
// failure the window shows. Meanwhile the calls behind it wait. When the
// window stops to ask the user whether its edited document may be
// replaced, it answers at once ("waitingForUser" true, "documentReplaced"
// false) and the calls behind it run while the question is open.
void psdOpenTool(const NiltJSONObject& arguments, ImageEditorViewModel& viewModel, NiltAutomationAnswer answer);
// "nilt.psd.save": writes the document as a layered PSD (atomically) and
// reads the written bytes back as a compatibility report. The encode and
// write run as the document's export work, so in a window the answer comes
// once the file is written.
void psdSaveTool(const NiltJSONObject& arguments, ImageEditorViewModel& viewModel, NiltAutomationAnswer answer);

} // namespace nilt
