#include "ui/workspace/EditorScrollAreaSettling.h"

#include <QCoreApplication>
#include <QEvent>
#include <QLayout>
#include <QPointer>
#include <QScrollArea>
#include <QWidget>

#include <vector>

namespace nilt {
namespace {

// What a scroll area does once its widget's layout has told it: fits its
// widget to the least size as it is now and shows or hides its bars.
void decideBars(QScrollArea& area)
{
    QEvent request(QEvent::LayoutRequest);
    QCoreApplication::sendEvent(&area, &request);
}

// Shown, a widget lays itself out before its children do theirs, so a
// child's layout that had changed while hidden tells it what it needs only
// after, and it learns it a turn later, its parent a turn after that. Laid
// out children first, each layout that changed tells its parent's before
// that is laid out; one that did not change returns at once.
void activateFromBelow(QWidget& widget)
{
    // Guarded: a child's new size may make or remove its siblings.
    std::vector<QPointer<QWidget>> children;
    for (QObject* child : widget.children()) {
        if (child->isWidgetType())
            children.emplace_back(static_cast<QWidget*>(child));
    }
    for (const QPointer<QWidget>& child : children) {
        if (child && !child->isWindow() && child->isVisible())
            activateFromBelow(*child);
    }
    if (QLayout* layout = widget.layout())
        layout->activate();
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
        if (QWidget* content = area.widget())
            activateFromBelow(*content);
        // Outer first: its widget's new size lays out the inner ones' first.
        decideBars(area);
        if (QWidget* content = area.widget()) {
            for (QScrollArea* inner : content->findChildren<QScrollArea*>()) {
                if (inner->isVisible())
                    decideBars(*inner);
            }
        }
        return false;
    }
};

} // namespace

void settleScrollBarsWhenShown(QScrollArea& area) { new ShownScrollAreaSettler(area); }

} // namespace nilt
