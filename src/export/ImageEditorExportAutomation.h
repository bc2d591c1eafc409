#pragma once

#include <QJsonObject>
#include <QString>

#include <atomic>
#include <expected>
#include <functional>
#include <memory>

namespace nilt {

class ImageEditorViewModel;
struct ImageEditorDocument;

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

// The same in two parts: the request read against the editor on the main
// thread (the arguments refused there as above), and the rendering, which
// reads only what the first part took and so may run on a worker (a large
// document's render and encode held the window for seconds).
class ImageEditorAutomationExport {
public:
    ~ImageEditorAutomationExport();
    ImageEditorAutomationExport(ImageEditorAutomationExport&&) noexcept;
    ImageEditorAutomationExport& operator=(ImageEditorAutomationExport&&) noexcept;
    // Once `stop` is set the render ends, failing, at its next band of rows
    // composed or row encoded, and what it made goes as it unwinds, on the
    // thread that renders.
    [[nodiscard]] std::expected<QJsonObject, QString> render(const std::atomic<bool>* stop = nullptr) const;
    [[nodiscard]] const QString& fileName() const;

    struct Taken;

private:
    friend std::expected<ImageEditorAutomationExport, QString>
    prepareExportForAutomation(const ImageEditorViewModel& viewModel, const QJsonObject& arguments);
    explicit ImageEditorAutomationExport(std::unique_ptr<Taken> taken);
    std::unique_ptr<Taken> taken_;
};
[[nodiscard]] std::expected<ImageEditorAutomationExport, QString>
prepareExportForAutomation(const ImageEditorViewModel& viewModel, const QJsonObject& arguments);

// Heard on the rendering thread each time a render that can be stopped asks
// whether to go on (before each row it encodes), before it reads the stop:
// for tests that count the rows a render works. Set while no render runs.
void setAutomationExportRowObserver(std::function<void()> observer);

} // namespace nilt
