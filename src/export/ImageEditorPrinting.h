#pragma once

#include "platform/PlatformImage.h"

#include <QPageLayout>
#include <QRectF>
#include <QSizeF>

#include <functional>
#include <optional>

class QPainter;

namespace nilt {

class ImageEditorViewModel;
class ImageEditorPrintConfiguration;

// Where an image is drawn on a page: as large as fits the bounds, aspect
// kept, centred, not rounded. Nothing for a zero or non-finite image side
// or empty or non-finite bounds.
namespace ImageEditorPrintLayout {
[[nodiscard]] std::optional<QRectF> imageRect(QSizeF imageSize, const QRectF& bounds);
}

// The one page a print consists of: the composite fitted into the page's
// printable area (page coordinates in points, y down).
struct ImageEditorPrintPage {
    PlatformImage image;
    QRectF imageRect;
    QSizeF pageSize;

    static std::optional<ImageEditorPrintPage> make(const PlatformImage& image, QSizeF pageSize);
    [[nodiscard]] static constexpr int pageCount() { return 1; }
    // The bounds of page 1; the zero rectangle for any other page.
    [[nodiscard]] QRectF rectForPage(int page) const;
    // Draws the page into `target` (the printable area in device units).
    void draw(QPainter& painter, const QRectF& target) const;
};

// The print settings a job starts from: the stored ones, turned to the
// canvas's orientation until the user confirmed a page setup.
[[nodiscard]] QPageLayout preparedPrintInfo(const ImageEditorPrintConfiguration& configuration, QSizeF canvasSize);
void updatePrintInfo(ImageEditorPrintConfiguration& configuration, const QPageLayout& printInfo);

// Runs the page setup panel over the prepared settings (the runner may
// change them) and keeps them when confirmed.
using ImageEditorPageLayoutRunner = std::function<bool(QPageLayout& printInfo)>;
using ImageEditorPrintOperationRunner =
    std::function<bool(const ImageEditorPrintPage& page, const QPageLayout& printInfo)>;

[[nodiscard]] bool canPrintDocument(const ImageEditorViewModel& viewModel);
void runPageSetup(ImageEditorViewModel& viewModel, const ImageEditorPageLayoutRunner& runner);
bool printDocument(ImageEditorViewModel& viewModel, const std::optional<QPageLayout>& printInfo,
                   const ImageEditorPrintOperationRunner& runner);
// The runners of the menus: the shared export panel presenter's panels.
ImageEditorPageLayoutRunner defaultPageLayoutRunner();
ImageEditorPrintOperationRunner defaultPrintOperationRunner();

} // namespace nilt
