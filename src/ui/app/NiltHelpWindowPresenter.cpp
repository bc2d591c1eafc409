#include "ui/app/NiltHelpWindowPresenter.h"

#include "platform/L10n.h"
#include "ui/app/NiltHelpView.h"

#include <QLayout>
#include <QPointer>

namespace nilt {

NiltHelpWindowPresenter& NiltHelpWindowPresenter::shared()
{
    // Lives until the process ends, like its window.
    static NiltHelpWindowPresenter* const presenter = new NiltHelpWindowPresenter;
    return *presenter;
}

NiltHelpView* NiltHelpWindowPresenter::contentView() const { return slot_.contentView<NiltHelpView>(); }

void NiltHelpWindowPresenter::show(NiltHelpSection section)
{
    // The view does not keep the presenter alive, and closing only hides.
    QPointer<NiltHelpWindowPresenter> weakSelf(this);
    auto dismiss = [weakSelf] {
        if (weakSelf && weakSelf->window())
            weakSelf->window()->close();
    };
    // Only the view is fresh, so the tab shown is always the one asked for.
    slot_.show(new NiltHelpView(section, dismiss), [] {
        auto* window = new AuxiliaryWindow(QStringLiteral("nilt.helpWindow"),
                                           Qt::Window | Qt::WindowTitleHint | Qt::WindowCloseButtonHint
                                               | Qt::WindowMinimizeButtonHint | Qt::WindowMaximizeButtonHint,
                                           Qt::AlignCenter);
        window->layout()->setAlignment(Qt::AlignCenter);
        window->setWindowTitle(L10n::string(QStringLiteral("nilt.help.windowTitle")));
        window->resize(NiltHelpView::contentSize);
        window->setMinimumSize(560, 480);
        return window;
    });
}

} // namespace nilt
