#include "canvas/ImageEditorCanvasOpenedDisplay.h"

#include "editor/ImageEditorViewModel.h"

#include <QGuiApplication>
#include <QObject>
#include <QScreen>

#include <algorithm>
#include <utility>

namespace nilt {
namespace {

// Per view model, alive as long as it is.
class OpenedDisplayHolder : public QObject {
public:
    explicit OpenedDisplayHolder(ImageEditorViewModel& viewModel) : QObject(&viewModel) { setObjectName(name()); }

    static QString name() { return QStringLiteral("nilt.canvasOpenedDisplay"); }

    static OpenedDisplayHolder& of(ImageEditorViewModel& viewModel)
    {
        if (QObject* child = viewModel.findChild<QObject*>(name(), Qt::FindDirectChildrenOnly))
            return *static_cast<OpenedDisplayHolder*>(child);
        return *new OpenedDisplayHolder(viewModel);
    }

    std::optional<ImageEditorCanvasDisplayImageCache::Made> made;
};

} // namespace

QSize ImageEditorCanvasOpenedDisplay::largestView(const ImageEditorViewModel& viewModel)
{
    // The canvas's view as it stands, or the screen's where the window is
    // grown to it before the first draw: a view larger than both draws a
    // level converted on the window's thread, as before.
    QSizeF view = viewModel.tool.canvasViewportSize.get();
    qreal ratio = 1;
    for (const QScreen* screen : QGuiApplication::screens()) {
        view = view.expandedTo(screen->size());
        ratio = std::max(ratio, screen->devicePixelRatio());
    }
    return (view * ratio).toSize();
}

ImageEditorCanvasDisplayImageCache::Made ImageEditorCanvasOpenedDisplay::madeFor(const QImage& composite, QSize view)
{
    return ImageEditorCanvasDisplayImageCache::madeForViewsUpTo(composite, view);
}

void ImageEditorCanvasOpenedDisplay::offer(ImageEditorViewModel& viewModel,
                                           ImageEditorCanvasDisplayImageCache::Made made)
{
    OpenedDisplayHolder& holder = OpenedDisplayHolder::of(viewModel);
    if (made.sourceKey == 0)
        holder.made.reset();
    else
        holder.made = std::move(made);
}

std::optional<ImageEditorCanvasDisplayImageCache::Made>
ImageEditorCanvasOpenedDisplay::take(ImageEditorViewModel& viewModel, qint64 imageKey)
{
    QObject* child = viewModel.findChild<QObject*>(OpenedDisplayHolder::name(), Qt::FindDirectChildrenOnly);
    if (!child)
        return std::nullopt;
    std::optional<ImageEditorCanvasDisplayImageCache::Made>& made = static_cast<OpenedDisplayHolder*>(child)->made;
    if (!made)
        return std::nullopt;
    if (made->sourceKey == imageKey)
        return std::exchange(made, std::nullopt);
    // Written before it was drawn: the levels are of a composite gone.
    if (!viewModel.cachedCurrentImage || viewModel.cachedCurrentImage->bitmap.cacheKey() != made->sourceKey)
        made.reset();
    return std::nullopt;
}

} // namespace nilt
