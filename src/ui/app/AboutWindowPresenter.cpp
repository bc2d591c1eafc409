/*
 * Shows the About view in a single window that is kept for the whole process. Each show() builds a
 * new view and hands it to the slot, which runs the window-making lambda only when it has no
 * window yet. The window passes Return on to the view's Done button, so both ways of closing run
 * the same handler.
 */
#include "ui/app/AboutWindowPresenter.h"

#include "platform/L10n.h"
#include "ui/app/AboutView.h"

#include <QKeyEvent>
#include <QLayout>
#include <QPushButton>

namespace nilt {

namespace {

// The About window: Return presses Done, whichever widget has focus.
class AboutWindow final : public AuxiliaryWindow {
public:
    AboutWindow()
        : AuxiliaryWindow(QStringLiteral("nilt.aboutWindow"),
                          Qt::Window | Qt::WindowTitleHint | Qt::WindowCloseButtonHint | Qt::WindowMinimizeButtonHint
                              | Qt::CustomizeWindowHint)
    {
        // The layout holds the window at its content's size, so the user cannot resize it.
        layout()->setSizeConstraint(QLayout::SetFixedSize);
    }

protected:
    void keyPressEvent(QKeyEvent* event) override
    {
        // Key_Enter is the keypad's key. The button is looked up at each press, because every
        // show() replaces the view and a stored pointer would go stale.
        if ((event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) && content()) {
            if (auto* done = content()->findChild<QPushButton*>(QStringLiteral("nilt.about.done"))) {
                done->click();
                return;
            }
        }
        QWidget::keyPressEvent(event);
    }
};

} // namespace

AboutWindowPresenter& AboutWindowPresenter::shared()
{
    // Lives as long as the process; its window is never destroyed either.
    static AboutWindowPresenter* const presenter = new AboutWindowPresenter;
    return *presenter;
}

AboutView* AboutWindowPresenter::contentView() const { return slot_.contentView<AboutView>(); }

void AboutWindowPresenter::show()
{
    slot_.show(new AboutView, [] {
        auto* window = new AboutWindow;
        window->setWindowTitle(
            L10n::format(QStringLiteral("about.windowTitle"), L10n::string(QStringLiteral("app.name"))));
        window->setFixedSize(AboutView::contentSize);
        return window;
    });
}

} // namespace nilt
