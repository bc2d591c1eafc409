/*
 * Paints list rows as usual and then, on a row whose dropTargetRole data is true, adds an outline
 * in the highlight colour; the class stays private to this file and is handed out through a
 * factory.
 */
#include "ui/panels/brush-presets/ImageEditorBrushPresetManagerSupport.h"

#include <QPainter>
#include <QStyledItemDelegate>

namespace nilt::brushPresetManager {
namespace {

class ReorderDropDelegate : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::QStyledItemDelegate;

    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override
    {
        QStyledItemDelegate::paint(painter, option, index);
        if (!index.data(dropTargetRole).toBool())
            return;
        painter->save();
        painter->setRenderHint(QPainter::Antialiasing);
        QPen pen(option.palette.color(QPalette::Highlight), 2);
        pen.setCapStyle(Qt::FlatCap);
        pen.setJoinStyle(Qt::MiterJoin);
        painter->setPen(pen);
        painter->setBrush(Qt::NoBrush);
        // The pen is 2 wide and centred on its path, so an inset of 1 keeps the stroke inside the
        // row.
        painter->drawRoundedRect(QRectF(option.rect).adjusted(1, 1, -1, -1), 5, 5);
        painter->restore();
    }
};

} // namespace

QAbstractItemDelegate* makeReorderDropDelegate(QObject* parent) { return new ReorderDropDelegate(parent); }

} // namespace nilt::brushPresetManager
