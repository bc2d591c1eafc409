/*
 * Places visible items left to right at their size hints and starts a new line when the next would
 * pass the right edge. heightForWidth runs arrange only to measure and setGeometry runs it to move
 * the items, so the reported height and the real layout follow the same wrapping. Hidden widgets
 * take no room in either.
 */
#include "ui/inspector/ImageEditorInspectorFlowLayout.h"

#include <QWidget>

#include <algorithm>
#include <utility>

namespace nilt {

ImageEditorInspectorFlowLayout::ImageEditorInspectorFlowLayout(QWidget* parent, int spacing, Preference preference)
    : QLayout(parent),
      gap_(spacing),
      preference_(preference)
{
    // arrange works from the bare rect and adds no margins to its height, so these have to stay
    // zero.
    setContentsMargins(0, 0, 0, 0);
}

ImageEditorInspectorFlowLayout::~ImageEditorInspectorFlowLayout()
{
    // takeAt answers null once the list is empty, which ends the loop.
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

QSize ImageEditorInspectorFlowLayout::sizeHint() const
{
    if (preference_ == Preference::widestItem)
        return minimumSize();
    QSize line(0, 0);
    for (const QLayoutItem* item : items_) {
        if (item->widget() && item->widget()->isHidden())
            continue;
        const QSize hint = item->sizeHint();
        // The gap goes only between items: widths 40 and 50 with a gap of 6 ask for 96.
        line =
            QSize(line.width() + (line.width() > 0 ? gap_ : 0) + hint.width(), std::max(line.height(), hint.height()));
    }
    return line;
}

void ImageEditorInspectorFlowLayout::setGeometry(const QRect& rect)
{
    QLayout::setGeometry(rect);
    arrange(rect, true);
}

int ImageEditorInspectorFlowLayout::arrange(const QRect& rect, bool apply) const
{
    const bool centres = preference_ == Preference::oneLine;
    int x = rect.x();
    int y = rect.y();
    int lineHeight = 0;
    // The items of the line being filled, placed once its height is known.
    QList<std::pair<QLayoutItem*, QPoint>> line;
    const auto placeLine = [&] {
        if (apply) {
            for (const auto& [item, at] : line) {
                const QSize hint = item->sizeHint();
                const int dy = centres ? (lineHeight - hint.height()) / 2 : 0;
                item->setGeometry(QRect(at + QPoint(0, dy), hint));
            }
        }
        line.clear();
    };
    for (QLayoutItem* item : items_) {
        if (item->widget() && item->widget()->isHidden())
            continue;
        const QSize hint = item->sizeHint();
        // QRect::right() is one less than the true edge, hence the + 1. In a width of 100 with gap
        // 6, items of 40 and 50 end at 96, so a third of 30 wraps. A line's first item stays put
        // even when wider than the rect.
        if (x > rect.x() && x + hint.width() > rect.right() + 1) {
            placeLine();
            x = rect.x();
            y += lineHeight + gap_;
            lineHeight = 0;
        }
        line.append({item, QPoint(x, y)});
        x += hint.width() + gap_;
        lineHeight = std::max(lineHeight, hint.height());
    }
    placeLine();
    return y + lineHeight - rect.y();
}

} // namespace nilt
