// The canvas's layer chooser: a right click lists every layer (or group,
// or component) showing a pixel under the pointer, top first, and picking
// one selects it.
#include "pointer/ImageEditorMoveToolHitTesting.h"
#include "ui/canvas/ImageEditorCanvasView.h"
#include "ui/input/canvas/ImageEditorCanvasHostCallbacks.h"

#include <QAction>
#include <QContextMenuEvent>
#include <QMenu>
#include <QPointer>

namespace nilt {

bool ImageEditorCanvasView::openLayerChooser(QContextMenuEvent* event)
{
    const std::vector<ImageEditorCanvasLayerChoice> choices =
        host_->onLayerChooserRequested(QPointF(event->pos()), viewSize());
    if (choices.empty())
        return false;
    event->accept();
    auto* menu = new QMenu(this);
    menu->setObjectName(QStringLiteral("image-editor-canvas-layer-chooser"));
    menu->setAttribute(Qt::WA_DeleteOnClose);
    for (const ImageEditorCanvasLayerChoice& choice : choices) {
        QAction* action = menu->addAction(choice.title);
        action->setCheckable(true);
        action->setChecked(choice.isSelected);
        action->setData(choice.id.toString(QUuid::WithoutBraces));
        QPointer<ImageEditorCanvasView> self(this);
        connect(action, &QAction::triggered, this, [self, action] {
            // The id travels as text, as the menu keeps it; anything else is
            // not a choice and does nothing.
            const QUuid id = QUuid::fromString(action->data().toString());
            if (self && !id.isNull())
                self->host_->onLayerChooserSelected(id);
        });
    }
    menu->popup(event->globalPos());
    return true;
}

} // namespace nilt
