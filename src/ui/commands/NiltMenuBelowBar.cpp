#include "ui/commands/NiltMenuBelowBar.h"

#include <QMenuBar>
#include <QScreen>

#include <algorithm>

namespace nilt {

NiltMenuBelowBar::NiltMenuBelowBar(const QString& title, QMenuBar& bar) : QMenu(title, &bar), bar_(&bar) {}

int NiltMenuBelowBar::barBottom() const { return bar_ ? bar_->mapToGlobal(QPoint(0, bar_->height())).y() : 0; }

bool NiltMenuBelowBar::fitsBelowBar(int height) const
{
    const QScreen* screen = bar_ ? bar_->screen() : nullptr;
    return !screen || barBottom() + height - 1 <= screen->availableGeometry().bottom();
}

int NiltMenuBelowBar::screenMarginKeepingTheBarClear() const
{
    const QScreen* screen = bar_ ? bar_->screen() : nullptr;
    // Only while it reaches from the bar to the screen's edge, as showEvent
    // placed it (its size asked of Qt here would ask for this margin again).
    if (!screen || !isVisible() || y() < barBottom() || geometry().bottom() < screen->availableGeometry().bottom())
        return 0;
    // Qt grows a scrolling menu shorter than the screen less twice this
    // margin up by the rows it scrolls; one that reaches from the bar to
    // the screen's edge is not shorter.
    return (barBottom() - screen->availableGeometry().top()) / 2 + 1;
}

QSize NiltMenuBelowBar::sizeHint() const
{
    QSize hint = QMenu::sizeHint();
    // A scrolling menu is what Qt makes of one taller than the screen; one
    // that is only taller than the room below the bar it would move up over
    // the bar instead. Asking for more than the screen gets the scrolling,
    // and showEvent moves the menu down below the bar.
    if (!fitsBelowBar(hint.height()))
        hint.setHeight(std::max(hint.height(), bar_->screen()->availableGeometry().height() + 1));
    return hint;
}

void NiltMenuBelowBar::showEvent(QShowEvent* event)
{
    QMenu::showEvent(event);
    const int top = barBottom();
    if (!bar_ || y() >= top || fitsBelowBar(QMenu::sizeHint().height()))
        return;
    const QRect room = bar_->screen()->availableGeometry();
    setGeometry(x(), top, width(), room.bottom() - top + 1);
}

} // namespace nilt
