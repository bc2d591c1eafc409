/*
 * Prints the document's composite on a single page and keeps the page settings between jobs. A
 * layout comes from the stored configuration or the caller, its printable area in points becomes
 * the page size, and the image is fitted into it before a runner does the printing. The runners
 * are passed in, so the panels stay separate from the checks and status messages here. Once a page
 * setup is confirmed, the stored orientation is no longer taken from the canvas.
 */
#include "export/ImageEditorPrinting.h"

#include "editor/ImageEditorStatus.h"
#include "editor/ImageEditorViewModel.h"
#include "editor/export/ImageEditorPrintConfiguration.h"
#include "export/ImageEditorExportPanelPresenter.h"
#include "render/ImageEditorDocumentCompositor.h"

#include <QPainter>

#include <cmath>

namespace nilt {
namespace {

QPageLayout::Orientation canvasOrientation(QSizeF canvas)
{
    // A square canvas counts as portrait, since only a strictly greater width gives landscape.
    return canvas.width() > canvas.height() ? QPageLayout::Landscape : QPageLayout::Portrait;
}

bool hasUsableCanvas(QSizeF canvas) { return canvas.width() > 0 && canvas.height() > 0; }

} // namespace

std::optional<QRectF> ImageEditorPrintLayout::imageRect(QSizeF imageSize, const QRectF& bounds)
{
    // Bounds with negative sides are flipped, and the image sides below are taken as absolute
    // values, so signs do not affect the fit.
    const QRectF area = bounds.normalized();
    const double width = std::abs(imageSize.width());
    const double height = std::abs(imageSize.height());
    if (!std::isfinite(width) || !std::isfinite(height) || width == 0 || height == 0)
        return std::nullopt;
    // Writing the test as a negated greater-than also rejects NaN, for which a plain comparison
    // with zero would be false.
    if (!(area.width() > 0) || !(area.height() > 0) || !std::isfinite(area.x()) || !std::isfinite(area.y())
        || !std::isfinite(area.width()) || !std::isfinite(area.height()))
        return std::nullopt;
    // The smaller ratio keeps both sides inside. An image of 200 by 100 in bounds of 500 by 800 at
    // the origin gives min(2.5, 8) = 2.5, so it becomes 500 by 250 and is placed at (0, 275).
    const double scale = std::min(area.width() / width, area.height() / height);
    const QSizeF size(width * scale, height * scale);
    return QRectF(QPointF(area.center().x() - 0.5 * size.width(), area.center().y() - 0.5 * size.height()), size);
}

std::optional<ImageEditorPrintPage> ImageEditorPrintPage::make(const PlatformImage& image, QSizeF pageSize)
{
    const std::optional<QRectF> rect = ImageEditorPrintLayout::imageRect(image.size, QRectF(QPointF(0, 0), pageSize));
    if (!rect || !image.hasBitmap())
        return std::nullopt;
    return ImageEditorPrintPage{image, *rect, pageSize};
}

QRectF ImageEditorPrintPage::rectForPage(int page) const
{
    // Page numbers start at 1.
    return page == 1 ? QRectF(QPointF(0, 0), pageSize) : QRectF();
}

void ImageEditorPrintPage::draw(QPainter& painter, const QRectF& target) const
{
    // Maps page points to target units. With a page of 500 by 800 and a target of 1000 by 1600 at
    // the origin, both factors are 2, and an image at (0, 275) sized 500 by 250 lands at (0, 550)
    // sized 1000 by 500. The axes scale separately, so a target of other proportions stretches the
    // image. A page built by make has no zero side to divide by.
    const double sx = target.width() / pageSize.width();
    const double sy = target.height() / pageSize.height();
    const QRectF destination(target.x() + imageRect.x() * sx, target.y() + imageRect.y() * sy, imageRect.width() * sx,
                             imageRect.height() * sy);
    painter.save();
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    painter.drawImage(destination, image.bitmap, QRectF(image.bitmap.rect()));
    painter.restore();
}

QPageLayout preparedPrintInfo(const ImageEditorPrintConfiguration& configuration, QSizeF canvasSize)
{
    QPageLayout layout = configuration.printInfo;
    // Works on a copy, so the automatic turn is not stored.
    if (!configuration.isCustomized)
        layout.setOrientation(canvasOrientation(canvasSize));
    return layout;
}

void updatePrintInfo(ImageEditorPrintConfiguration& configuration, const QPageLayout& printInfo)
{
    if (!printInfo.isValid())
        return;
    configuration.printInfo = printInfo;
    // From here on preparedPrintInfo leaves the orientation as the user set it, even if the canvas
    // changes shape.
    configuration.isCustomized = true;
}

bool canPrintDocument(const ImageEditorViewModel& viewModel)
{
    return hasUsableCanvas(viewModel.document.get().canvasSize);
}

void runPageSetup(ImageEditorViewModel& viewModel, const ImageEditorPageLayoutRunner& runner)
{
    const QSizeF canvas = viewModel.document.get().canvasSize;
    QPageLayout printInfo = preparedPrintInfo(*viewModel.printConfiguration, canvas);
    if (!hasUsableCanvas(canvas) || !printInfo.isValid() || !runner) {
        setStatus(viewModel, "imageEditor.status.pageSetupFailed");
        return;
    }
    // The runner edits a local copy, so cancelling leaves the stored settings untouched.
    if (runner(printInfo)) {
        updatePrintInfo(*viewModel.printConfiguration, printInfo);
        setStatus(viewModel, "imageEditor.status.pageSetupCompleted");
    } else {
        setStatus(viewModel, "imageEditor.status.pageSetupCancelled");
    }
}

bool printDocument(ImageEditorViewModel& viewModel, const std::optional<QPageLayout>& printInfo,
                   const ImageEditorPrintOperationRunner& runner)
{
    const auto fail = [&viewModel] {
        setStatus(viewModel, "imageEditor.status.printFailed");
        return false;
    };
    const QSizeF canvas = viewModel.document.get().canvasSize;
    if (!hasUsableCanvas(canvas) || !runner)
        return fail();
    QPageLayout layout = printInfo ? *printInfo : preparedPrintInfo(*viewModel.printConfiguration, canvas);
    // A layout given by the caller is turned to the canvas here. A stored one has been through
    // preparedPrintInfo, which respects a customized orientation.
    if (printInfo)
        layout.setOrientation(canvasOrientation(canvas));
    if (!layout.isValid())
        return fail();
    // Only the printable area counts as the page, so the margins are already excluded from the
    // fit.
    const QSizeF pageSize = layout.paintRect(QPageLayout::Point).size();
    const std::optional<ImageEditorPrintPage> page =
        ImageEditorPrintPage::make(renderedImage(viewModel.document.get()), pageSize);
    if (!page)
        return fail();
    // False is returned for a failure as well as for a job that did not go through. Only the
    // status tells them apart.
    const bool printed = runner(*page, layout);
    setStatus(viewModel, printed ? "imageEditor.status.printCompleted" : "imageEditor.status.printCancelled");
    return printed;
}

ImageEditorPageLayoutRunner defaultPageLayoutRunner()
{
    return [](QPageLayout& printInfo) {
        // The presenter is looked up when the runner is called, not when it is made. Without one
        // the runner returns false.
        ImageEditorExportPanelPresenter* presenter = ImageEditorExportPanelPresenter::shared();
        return presenter && presenter->runPageLayout(printInfo);
    };
}

ImageEditorPrintOperationRunner defaultPrintOperationRunner()
{
    return [](const ImageEditorPrintPage& page, const QPageLayout& printInfo) {
        ImageEditorExportPanelPresenter* presenter = ImageEditorExportPanelPresenter::shared();
        return presenter && presenter->runPrintOperation(page, printInfo);
    };
}

} // namespace nilt
