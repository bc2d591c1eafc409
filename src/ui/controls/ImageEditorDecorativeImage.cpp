#include "ui/controls/ImageEditorDecorativeImage.h"

#include <QAccessible>
#include <QAccessibleWidget>

namespace nilt {
namespace {

// Invisible to assistive technology and without a text of its own: the
// tool tip it shares with its row would otherwise be read a second time.
class DecorativeImageAccessible final : public QAccessibleWidget {
public:
    explicit DecorativeImageAccessible(QWidget* widget) : QAccessibleWidget(widget, QAccessible::Graphic) {}

    QAccessible::State state() const override
    {
        QAccessible::State state = QAccessibleWidget::state();
        state.invisible = true;
        state.focusable = false;
        return state;
    }
    QString text(QAccessible::Text) const override { return {}; }
};

} // namespace

ImageEditorDecorativeImage::ImageEditorDecorativeImage(QWidget* parent) : QLabel(parent)
{
    // The class has no meta-object of its own, so Qt asks for it as a
    // QLabel; the factory tells it from other labels by its type.
    static const bool installed = [] {
        QAccessible::installFactory([](const QString&, QObject* object) -> QAccessibleInterface* {
            if (auto* image = dynamic_cast<ImageEditorDecorativeImage*>(object))
                return new DecorativeImageAccessible(image);
            return nullptr;
        });
        return true;
    }();
    Q_UNUSED(installed);
    setFocusPolicy(Qt::NoFocus);
}

} // namespace nilt
