#include "ui/workspace/ImageEditorView.h"

#include "app/ImageEditorTheme.h"
#include "editor/ImageEditorViewModel.h"
#include "platform/UserDefaults.h"

#include <QPainter>

namespace nilt {
namespace {

constexpr double workbenchMargin = 32;
constexpr int checkerCell = 8;

QPixmap checkerTile()
{
    QPixmap tile(checkerCell * 2, checkerCell * 2);
    tile.fill(QColor(0xFF, 0xFF, 0xFF));
    QPainter painter(&tile);
    const QColor grey(0xCC, 0xCC, 0xCC);
    painter.fillRect(0, 0, checkerCell, checkerCell, grey);
    painter.fillRect(checkerCell, checkerCell, checkerCell, checkerCell, grey);
    return tile;
}

} // namespace

ImageEditorView::ImageEditorView(std::shared_ptr<ImageEditorViewModel> viewModel, QWidget* parent)
    : QWidget(parent)
    , viewModel_(std::move(viewModel))
{
    observe();
}

ImageEditorView::ImageEditorView(const QString& sourceName, const PlatformImage& image,
                                 std::function<void(const PlatformImage&)> onApply, QWidget* parent)
    : QWidget(parent)
    , viewModel_(ImageEditorViewModel::makeShared(sourceName, image, UserDefaults::standard(), std::move(onApply)))
{
    observe();
}

ImageEditorView::~ImageEditorView() = default;

void ImageEditorView::observe()
{
    setObjectName(QStringLiteral("image-editor-view"));
    setAttribute(Qt::WA_OpaquePaintEvent);
    if (viewModel_) {
        // The view model batches its changes per event-loop turn.
        connect(viewModel_.get(), &ObservableObject::groupsChanged, this, [this] { update(); });
    }
}

QRectF ImageEditorView::canvasRect() const
{
    if (!viewModel_)
        return {};
    const QSizeF canvas = viewModel_->document.get().canvasSize;
    const QRectF area = QRectF(rect()).adjusted(workbenchMargin, workbenchMargin, -workbenchMargin, -workbenchMargin);
    if (canvas.width() <= 0 || canvas.height() <= 0 || area.width() <= 0 || area.height() <= 0)
        return {};
    const double scale = std::min({1.0, area.width() / canvas.width(), area.height() / canvas.height()});
    const QSizeF shown = canvas * scale;
    return QRectF(area.center() - QPointF(shown.width() / 2, shown.height() / 2), shown);
}

void ImageEditorView::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.fillRect(rect(), ImageEditorTheme::qColor(ImageEditorTheme::canvasBackground()));
    const QRectF canvas = canvasRect();
    if (canvas.isEmpty())
        return;
    static const QPixmap tile = checkerTile();
    painter.fillRect(canvas, QBrush(tile));
    const PlatformImage composite = viewModel_->currentImage();
    if (!composite.bitmap.isNull()) {
        painter.setRenderHint(QPainter::SmoothPixmapTransform);
        painter.drawImage(canvas, composite.bitmap);
    }
    painter.setPen(ImageEditorTheme::qColor(ImageEditorTheme::border()));
    painter.drawRect(canvas.adjusted(-0.5, -0.5, 0.5, 0.5));
}

} // namespace nilt
