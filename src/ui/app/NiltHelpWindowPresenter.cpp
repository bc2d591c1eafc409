#include "ui/app/NiltHelpWindowPresenter.h"

#include "app/L10n.h"
#include "ui/app/NiltHelpView.h"
#include "ui/app/WindowChrome.h"

#include <QApplication>
#include <QScreen>
#include <QVBoxLayout>

namespace nilt {

namespace {

class HelpWindow final : public QWidget {
public:
    HelpWindow()
        : QWidget(nullptr, Qt::Window | Qt::WindowTitleHint | Qt::WindowCloseButtonHint
                               | Qt::WindowMinimizeButtonHint | Qt::WindowMaximizeButtonHint)
    {
        setObjectName(QStringLiteral("nilt.helpWindow"));
        auto* layout = new QVBoxLayout(this);
        layout->setContentsMargins(0, 0, 0, 0);
        layout->setAlignment(Qt::AlignCenter);
    }

    void setContent(NiltHelpView* view)
    {
        auto* layout = static_cast<QVBoxLayout*>(this->layout());
        if (content_) {
            layout->removeWidget(content_);
            content_->hide();
            content_->deleteLater();
        }
        content_ = view;
        layout->addWidget(view, 0, Qt::AlignCenter);
    }

    NiltHelpView* content() const { return content_; }

private:
    QPointer<NiltHelpView> content_;
};

} // namespace

NiltHelpWindowPresenter& NiltHelpWindowPresenter::shared()
{
    // Lives until the process ends, like its window.
    static NiltHelpWindowPresenter* const presenter = new NiltHelpWindowPresenter;
    return *presenter;
}

NiltHelpView* NiltHelpWindowPresenter::contentView() const
{
    auto* window = static_cast<HelpWindow*>(window_.data());
    return window ? window->content() : nullptr;
}

void NiltHelpWindowPresenter::show(NiltHelpSection section)
{
    // The view does not keep the presenter alive, and closing only hides.
    QPointer<NiltHelpWindowPresenter> weakSelf(this);
    auto dismiss = [weakSelf] {
        if (weakSelf && weakSelf->window_)
            weakSelf->window_->close();
    };
    auto* view = new NiltHelpView(section, dismiss);

    if (auto* window = static_cast<HelpWindow*>(window_.data())) {
        // The same window, neither re-created nor re-centred; only its view
        // is fresh, so the tab shown is always the one asked for.
        window->setContent(view);
    } else {
        window = new HelpWindow;
        window->setContent(view);
        window->setWindowTitle(L10n::string(QStringLiteral("nilt.help.windowTitle")));
        window->setAttribute(Qt::WA_DeleteOnClose, false);
        window->resize(NiltHelpView::contentSize);
        window->setMinimumSize(560, 480);
        WindowChrome::configure(window);
        if (const QScreen* screen = QGuiApplication::primaryScreen()) {
            QRect frame(QPoint(), NiltHelpView::contentSize);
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
