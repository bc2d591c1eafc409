#pragma once

#include <QAccessible>
#include <QAccessibleWidget>
#include <QLatin1String>
#include <QObject>
#include <QWidget>

namespace nilt {

// Gives the screen readers `Interface` (made from the widget) for every
// `Widget`, a class with its own meta-object. The factory is installed once
// per process, on the first call.
template <typename Widget, typename Interface>
void installAccessibleInterface()
{
    static const bool installed = [] {
        QAccessible::installFactory([](const QString& className, QObject* object) -> QAccessibleInterface* {
            if (className == QLatin1String(Widget::staticMetaObject.className()) && object && object->isWidgetType())
                return new Interface(static_cast<QWidget*>(object));
            return nullptr;
        });
        return true;
    }();
    Q_UNUSED(installed);
}

// A widget read as `accessibleRole` whose one accessibility action, press, runs
// `press` on it.
template <typename Widget, auto press, QAccessible::Role accessibleRole>
class PressableAccessible : public QAccessibleWidget {
public:
    explicit PressableAccessible(QWidget* widget) : QAccessibleWidget(widget, accessibleRole) {}

    QStringList actionNames() const override { return {pressAction()}; }
    void doAction(const QString& name) override
    {
        if (name == pressAction())
            (static_cast<Widget*>(widget())->*press)();
    }
};

} // namespace nilt
