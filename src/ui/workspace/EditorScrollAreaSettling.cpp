#include "ui/workspace/EditorScrollAreaSettling.h"

#include <QCoreApplication>
#include <QEvent>
#include <QScrollArea>
#include <QWidget>

namespace nilt {
namespace {

// What a scroll area does once its widget's layout has told it: fits its
// widget to the least size as it is now and shows or hides its bars.
void decideBars(QScrollArea& area)
{
    QEvent request(QEvent::LayoutRequest);
    QCoreApplication::sendEvent(&area, &request);
}

class ShownScrollAreaSettler final : public QObject {
public:
    explicit ShownScrollAreaSettler(QScrollArea& area) : QObject(&area) { area.installEventFilter(this); }

    bool eventFilter(QObject* watched, QEvent* event) override
    {
        // A widget's show event comes after all beneath it have shown. One
        // from the window system (a window brought back from an icon) finds
        // everything laid out: it was visible all along.
        if (event->type() != QEvent::Show || event->spontaneous() || watched != parent())
            return false;
        auto& area = *static_cast<QScrollArea*>(watched);
        QWidget* content = area.widget();
        if (!content) {
            decideBars(area);
            return false;
        }
        // Each widget beneath tells its parent's layout again what it needs,
        // as it does when it first shows; one shown before that changed
        // while hidden would not. The sizes are worked out afresh when next
        // asked for.
        const QList<QWidget*> beneath = content->findChildren<QWidget*>();
        for (QWidget* widget : beneath)
            widget->updateGeometry();
        // Outer first: its widget's new size lays out the inner ones' first.
        decideBars(area);
        for (QWidget* widget : beneath) {
            if (auto* inner = qobject_cast<QScrollArea*>(widget); inner && inner->isVisible())
                decideBars(*inner);
        }
        return false;
    }
};

} // namespace

void settleScrollBarsWhenShown(QScrollArea& area) { new ShownScrollAreaSettler(area); }

} // namespace nilt
