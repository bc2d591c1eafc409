/*
 * Lets the user reorder custom presets by dragging rows within the manager's list. Events from the
 * list's viewport reach handleReorderEvent, which remembers the pressed row, starts a drag once
 * the pointer has moved far enough, and marks the row under it as the target. The drag carries the
 * preset's id as plain text, and the drop turns that id and the target row into a move in the
 * custom list. canDragPreset guards both ends, so a row that may not be dragged cannot be dropped
 * on either.
 */
#include "ui/panels/brush-presets/ImageEditorBrushPresetManagerView.h"

#include "editor/paint/ImageEditorBrushPresetReorderPolicy.h"
#include "paint/ImageEditorBrushPresets.h"
#include "ui/icons/NiltSymbolIcons.h"
#include "ui/panels/brush-presets/ImageEditorBrushPresetManagerSupport.h"

#include <QApplication>
#include <QDrag>
#include <QDragMoveEvent>
#include <QDropEvent>
#include <QListWidget>
#include <QMimeData>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>

#include <algorithm>

namespace nilt {

using namespace brushPresetManager;

namespace {

// A plain-text drag from inside the list: a preset id per line. Files
// dropped on the list are library imports, which the manager takes.
bool isReorderPayload(const QMimeData* data) { return data && data->hasText() && !data->hasUrls(); }

// The preset's name beside the brush symbol on a rounded plate, padded 8.
QPixmap reorderDragPreview(const QString& name, const QPalette& palette, qreal devicePixelRatio)
{
    QFont font;
    font.setPointSize(11);
    font.setBold(true);
    const QFontMetrics metrics(font);
    constexpr int padding = 8, symbolSide = 14, gap = 5;
    // For a name 60 wide and a text height of 16, the plate is 8 + 14 + 5 + 60 + 8 = 95 wide and 8
    // + 16 + 8 = 32 high.
    const QSize size(padding + symbolSide + gap + metrics.horizontalAdvance(name) + padding,
                     padding + std::max(symbolSide, metrics.height()) + padding);
    // The pixmap is allocated in device pixels but painted in logical ones. At a ratio of 2, a 95
    // by 32 plate gets 190 by 64 pixels and stays sharp.
    QPixmap pixmap(size * devicePixelRatio);
    pixmap.setDevicePixelRatio(devicePixelRatio);
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    painter.setRenderHint(QPainter::Antialiasing);
    QPainterPath plate;
    plate.addRoundedRect(QRectF(QPointF(0, 0), QSizeF(size)), 6, 6);
    painter.fillPath(plate, palette.color(QPalette::Window));
    const QColor text = palette.color(QPalette::WindowText);
    const int middle = size.height() / 2;
    niltSymbolIcon(u"paintbrush.pointed", text)
        .paint(&painter, QRect(padding, middle - symbolSide / 2, symbolSide, symbolSide));
    painter.setFont(font);
    painter.setPen(text);
    painter.drawText(QRect(padding + symbolSide + gap, 0, size.width(), size.height()),
                     Qt::AlignVCenter | Qt::AlignLeft, name);
    return pixmap;
}

} // namespace

bool ImageEditorBrushPresetManagerView::canDragPreset(const QString& id) const
{
    // Only custom presets can be found here, so built-in presets and the empty id of a blank area
    // are refused before the policy looks at the collection and sort order.
    const auto& custom = viewModel_.brush.customBrushPresets.get();
    const auto found = std::ranges::find(custom, id, &Preset::id);
    return found != custom.end() && ImageEditorBrushPresetReorderPolicy::canDrag(*found, collection_, sortOrder_);
}

bool ImageEditorBrushPresetManagerView::eventFilter(QObject* watched, QEvent* event)
{
    if (list_ && watched == list_->viewport() && handleReorderEvent(event))
        return true;
    return QWidget::eventFilter(watched, event);
}

bool ImageEditorBrushPresetManagerView::handleReorderEvent(QEvent* event)
{
    const auto idAt = [this](const QPoint& position) {
        QListWidgetItem* item = list_->itemAt(position);
        return item ? item->data(idRole).toString() : QString();
    };
    switch (event->type()) {
    case QEvent::MouseButtonPress: {
        const auto* press = static_cast<QMouseEvent*>(event);
        pressedID_ = press->button() == Qt::LeftButton ? idAt(press->position().toPoint()) : QString();
        pressPosition_ = press->position().toPoint();
        // Returning false lets the list handle the press too, which it needs in order to report a
        // click.
        return false;
    }
    case QEvent::MouseMove: {
        const auto* move = static_cast<QMouseEvent*>(event);
        if (pressedID_.isEmpty() || !(move->buttons() & Qt::LeftButton)
            || (move->position().toPoint() - pressPosition_).manhattanLength() < QApplication::startDragDistance())
            return false;
        // Clears the pressed id before the check, so one press tries at most one drag, even if the
        // preset turns out not to be draggable.
        const QString id = std::exchange(pressedID_, QString());
        if (!canDragPreset(id))
            return false;
        startReorderDrag(id);
        return true;
    }
    case QEvent::DragEnter:
    case QEvent::DragMove: {
        // QDragEnterEvent derives from QDragMoveEvent, so this cast is valid for both cases.
        auto* drag = static_cast<QDragMoveEvent*>(event);
        if (!isReorderPayload(drag->mimeData()))
            return false;
        const QString id = idAt(drag->position().toPoint());
        if (!id.isEmpty() && canDragPreset(id)) {
            updateReorderDropTarget(id);
            drag->setDropAction(Qt::MoveAction);
            drag->accept();
        } else {
            updateReorderDropTarget(std::nullopt);
            // Entering must be accepted for the moves over other rows to come.
            if (event->type() == QEvent::DragEnter)
                drag->accept();
            else
                drag->ignore();
        }
        return true;
    }
    case QEvent::DragLeave:
        updateReorderDropTarget(std::nullopt);
        return false;
    case QEvent::Drop: {
        auto* drop = static_cast<QDropEvent*>(event);
        if (!isReorderPayload(drop->mimeData()))
            return false;
        const QString target = idAt(drop->position().toPoint());
        const auto move = canDragPreset(target) ? ImageEditorBrushPresetReorderPolicy::move(
                              drop->mimeData()->text().split(u'\n'), target, viewModel_.brush.customBrushPresets.get())
                                                : std::nullopt;
        // The drop counts only if the policy yields a move and the library accepts it. The moved
        // preset then becomes the sole selection; otherwise the mark is cleared and the drop is
        // refused.
        if (move && moveBrushPreset(viewModel_, move->sourceID, move->destinationIndex)) {
            reorderDropTargetID_.reset();
            selectOnly(move->sourceID);
            drop->setDropAction(Qt::MoveAction);
            drop->accept();
        } else {
            updateReorderDropTarget(std::nullopt);
            drop->ignore();
        }
        return true;
    }
    default:
        return false;
    }
}

void ImageEditorBrushPresetManagerView::startReorderDrag(const QString& id)
{
    const auto& custom = viewModel_.brush.customBrushPresets.get();
    const auto found = std::ranges::find(custom, id, &Preset::id);
    if (found == custom.end())
        return;
    auto* data = new QMimeData;
    data->setText(id);
    auto* drag = new QDrag(list_->viewport());
    drag->setMimeData(data);
    drag->setPixmap(reorderDragPreview(found->displayName(), palette(), devicePixelRatioF()));
    // exec() returns only when the drag has ended, and the drop handler may reorder the custom
    // list meanwhile. The iterator found above must not be used after this call.
    drag->exec(Qt::MoveAction);
    updateReorderDropTarget(std::nullopt);
}

void ImageEditorBrushPresetManagerView::updateReorderDropTarget(const std::optional<QString>& id)
{
    // Move events arrive in quick succession, so nothing is repainted while the pointer stays on
    // one row.
    if (reorderDropTargetID_ == id)
        return;
    reorderDropTargetID_ = id;
    for (int row = 0; row < list_->count(); ++row) {
        QListWidgetItem* item = list_->item(row);
        const QString itemID = item->data(idRole).toString();
        // Writes true to the target and false to other rows with an id, which also clears the
        // previous mark. With nullopt they all become false.
        if (!itemID.isEmpty())
            item->setData(dropTargetRole, id && *id == itemID);
    }
}

} // namespace nilt
