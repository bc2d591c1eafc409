#pragma once

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QMenu>
#include <QPoint>

#include <algorithm>

namespace nilt::bench {

// Turns the event loop as the window does while `isRunning()` holds, opening
// `menu` once as a user would. Gives the seconds the menu took to show (the
// whole wait when it never showed) and raises `longestTurnMs` to the longest
// turn seen, so a benchmark of held work reports what the user feels.
template <typename IsRunning>
double menuOpeningWhileWorking(QMenu& menu, IsRunning isRunning, double& longestTurnMs)
{
    QElapsedTimer turn;
    turn.start();
    QElapsedTimer opening;
    double opened = -1;
    while (isRunning()) {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
        longestTurnMs = std::max(longestTurnMs, double(turn.nsecsElapsed()) / 1e6);
        turn.restart();
        if (opened < 0 && !opening.isValid()) {
            opening.start();
            menu.popup(QPoint(10, 10));
        } else if (opened < 0 && menu.isVisible()) {
            opened = double(opening.nsecsElapsed()) / 1e9;
            menu.hide();
        }
    }
    return opened < 0 ? double(opening.nsecsElapsed()) / 1e9 : opened;
}

} // namespace nilt::bench
