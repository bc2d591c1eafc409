/*
 * Pairs child widgets with handles by index: surplus ones leave from the back, missing ones are
 * appended, and the remaining widgets then take on their handle's name, label and place.
 */
#include "ui/canvas/ImageEditorCanvasAccessibleHandles.h"

namespace nilt {

ImageEditorCanvasAccessibleHandles::ImageEditorCanvasAccessibleHandles(QWidget& surface) : surface_(surface) {}

void ImageEditorCanvasAccessibleHandles::sync(const std::vector<ImageEditorCanvasAccessibleHandle>& handles)
{
    if (handles == shown_)
        return;
    shown_ = handles;
    while (widgets_.size() > handles.size()) {
        // The surface, as parent, may have destroyed the widget already; the QPointer then reads
        // null.
        if (QWidget* widget = widgets_.back())
            widget->deleteLater();
        widgets_.pop_back();
    }
    while (widgets_.size() < handles.size()) {
        auto* widget = new QWidget(&surface_);
        widget->setAttribute(Qt::WA_TransparentForMouseEvents);
        widget->setAttribute(Qt::WA_NoSystemBackground);
        widget->setFocusPolicy(Qt::NoFocus);
        widgets_.emplace_back(widget);
    }
    for (std::size_t i = 0; i < handles.size(); ++i) {
        QWidget* widget = widgets_[i];
        if (!widget)
            continue;
        const ImageEditorCanvasAccessibleHandle& handle = handles[i];
        widget->setObjectName(handle.identifier);
        widget->setAccessibleName(handle.label);
        // Rounds outward to whole pixels: a span from 10.4 to 18.2 covers 10 to 19.
        widget->setGeometry(handle.viewRect.toAlignedRect());
        // A child added to an already visible parent stays hidden until shown.
        widget->show();
    }
}

} // namespace nilt
