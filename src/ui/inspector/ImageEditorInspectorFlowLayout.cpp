#include "ui/inspector/ImageEditorInspectorFlowLayout.h"

#include <QWidget>

#include <algorithm>

namespace nilt {

ImageEditorInspectorFlowLayout::ImageEditorInspectorFlowLayout(QWidget* parent, int spacing)
    : QLayout(parent)
    , gap_(spacing)
{
    setContentsMargins(0, 0, 0, 0);
}

ImageEditorInspectorFlowLayout::~ImageEditorInspectorFlowLayout()
{
    while (QLayoutItem* item = takeAt(0))
        delete item;
}

void ImageEditorInspectorFlowLayout::addItem(QLayoutItem* item) { items_.append(item); }

QLayoutItem* ImageEditorInspectorFlowLayout::itemAt(int index) const
{
    return index >= 0 && index < items_.size() ? items_[index] : nullptr;
}

QLayoutItem* ImageEditorInspectorFlowLayout::takeAt(int index)
{
    return index >= 0 && index < items_.size() ? items_.takeAt(index) : nullptr;
}

int ImageEditorInspectorFlowLayout::heightForWidth(int width) const { return arrange(QRect(0, 0, width, 0), false); }

QSize ImageEditorInspectorFlowLayout::minimumSize() const
{
    // As narrow as the widest single item: everything else wraps.
    QSize size;
    for (const QLayoutItem* item : items_) {
        if (item->widget() && item->widget()->isHidden())
            continue;
        size = size.expandedTo(item->minimumSize());
    }
    return size;
}

QSize ImageEditorInspectorFlowLayout::sizeHint() const { return minimumSize(); }

void ImageEditorInspectorFlowLayout::setGeometry(const QRect& rect)
{
    QLayout::setGeometry(rect);
    arrange(rect, true);
}

int ImageEditorInspectorFlowLayout::arrange(const QRect& rect, bool apply) const
{
    int x = rect.x();
    int y = rect.y();
    int lineHeight = 0;
    for (QLayoutItem* item : items_) {
        if (item->widget() && item->widget()->isHidden())
            continue;
        const QSize hint = item->sizeHint();
        if (x > rect.x() && x + hint.width() > rect.right() + 1) {
            x = rect.x();
            y += lineHeight + gap_;
            lineHeight = 0;
        }
        if (apply)
            item->setGeometry(QRect(QPoint(x, y), hint));
        x += hint.width() + gap_;
        lineHeight = std::max(lineHeight, hint.height());
    }
    return y + lineHeight - rect.y();
}

} // namespace nilt
