#include "ui/controls/ImageEditorWheelFocusGuard.h"

#include <QAbstractSlider>
#include <QAbstractSpinBox>
#include <QApplication>
#include <QComboBox>
#include <QEvent>
#include <QPointer>
#include <QScrollBar>
#include <QWheelEvent>

namespace nilt {

namespace {

// Scroll bars are what a panel scrolls with, so they keep the wheel.
bool guards(const QObject* object)
{
    if (!object->isWidgetType() || qobject_cast<const QScrollBar*>(object))
        return false;
    return qobject_cast<const QAbstractSlider*>(object) || qobject_cast<const QAbstractSpinBox*>(object)
           || qobject_cast<const QComboBox*>(object);
}

// Offers the turn to each holder outward, as Qt does for a turn nobody
// took, until one takes it: a sent event is not passed on by Qt itself.
void passOn(QWidget& control, const QWheelEvent& wheel)
{
    QPointF position = wheel.position();
    for (QWidget* child = &control; !child->isWindow() && child->parentWidget(); child = child->parentWidget()) {
        position = child->mapToParent(position);
        QWidget* holder = child->parentWidget();
        QWheelEvent copy(position, wheel.globalPosition(), wheel.pixelDelta(), wheel.angleDelta(), wheel.buttons(),
                         wheel.modifiers(), wheel.phase(), wheel.inverted(), wheel.source(), wheel.pointingDevice());
        copy.setAccepted(true);
        QCoreApplication::sendEvent(holder, &copy);
        if (copy.isAccepted())
            return;
    }
}

class WheelFocusGuard : public QObject {
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::Polish && guards(watched)) {
            auto* control = static_cast<QWidget*>(watched);
            if (control->focusPolicy() == Qt::WheelFocus)
                control->setFocusPolicy(Qt::StrongFocus);
        } else if (event->type() == QEvent::Wheel && guards(watched)) {
            auto* control = static_cast<QWidget*>(watched);
            if (control->hasFocus())
                return false;
            passOn(*control, *static_cast<QWheelEvent*>(event));
            return true;
        }
        return false;
    }
};

} // namespace

void installWheelFocusGuard()
{
    static QPointer<WheelFocusGuard> guard;
    if (guard || !qApp)
        return;
    guard = new WheelFocusGuard(qApp);
    qApp->installEventFilter(guard);
}

} // namespace nilt
