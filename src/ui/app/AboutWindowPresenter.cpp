#include "ui/app/AboutWindowPresenter.h"

#include "app/L10n.h"
#include "ui/app/AboutView.h"
#include "ui/app/WindowChrome.h"

#include <QApplication>
#include <QKeyEvent>
#include <QPointer>
#include <QPushButton>
#include <QScreen>
#include <QVBoxLayout>

namespace nilt {

namespace {

// The About window: Return presses Done, whichever widget has focus.
class AboutWindow final : public QWidget {
public:
    AboutWindow()
        : QWidget(nullptr, Qt::Window | Qt::WindowTitleHint | Qt::WindowCloseButtonHint
                               | Qt::WindowMinimizeButtonHint | Qt::CustomizeWindowHint)
    {
        setObjectName(QStringLiteral("nilt.aboutWindow"));
        auto* layout = new QVBoxLayout(this);
        layout->setContentsMargins(0, 0, 0, 0);
        layout->setSizeConstraint(QLayout::SetFixedSize);
    }

    void setContent(AboutView* view)
    {
        auto* layout = static_cast<QVBoxLayout*>(this->layout());
        if (content_) {
            layout->removeWidget(content_);
            content_->deleteLater();
        }
        content_ = view;
        layout->addWidget(view);
    }

    AboutView* content() const { return content_; }

protected:
    void keyPressEvent(QKeyEvent* event) override
    {
        if ((event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) && content_) {
            if (auto* done = content_->findChild<QPushButton*>(QStringLiteral("nilt.about.done"))) {
                done->click();
                return;
            }
        }
        QWidget::keyPressEvent(event);
    }

private:
    QPointer<AboutView> content_;
};

} // namespace

AboutWindowPresenter& AboutWindowPresenter::shared()
{
    // Lives as long as the process; its window is never destroyed either.
    static AboutWindowPresenter* const presenter = new AboutWindowPresenter;
    return *presenter;
}

AboutView* AboutWindowPresenter::contentView() const
{
    auto* window = static_cast<AboutWindow*>(window_.data());
    return window ? window->content() : nullptr;
}

void AboutWindowPresenter::show()
{
    auto* view = new AboutView;
    if (auto* window = static_cast<AboutWindow*>(window_.data())) {
        window->setContent(view);
    } else {
        window = new AboutWindow;
        window->setContent(view);
        window->setWindowTitle(
            L10n::format(QStringLiteral("about.windowTitle"), L10n::string(QStringLiteral("app.name"))));
        window->setAttribute(Qt::WA_DeleteOnClose, false);
        window->setFixedSize(AboutView::contentSize);
        WindowChrome::configure(window);
        if (const QScreen* screen = QGuiApplication::primaryScreen()) {
            QRect frame(QPoint(), AboutView::contentSize);
            frame.moveCenter(screen->availableGeometry().center());
            window->move(frame.topLeft());
        }
        window_ = window;
    }
    window_->show();
    window_->raise();
    window_->activateWindow();
}

} // namespace nilt
