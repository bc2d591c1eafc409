#pragma once

#include <QMenu>
#include <QPointer>

class QMenuBar;

namespace nilt {

// A menu of the bar that stays below the bar: one taller than the room
// down to the screen's edge opens there at that height and scrolls, rather
// than being moved up over the bar it came from.
class NiltMenuBelowBar : public QMenu {
public:
    NiltMenuBelowBar(const QString& title, QMenuBar& bar);

    [[nodiscard]] QSize sizeHint() const override;
    // The margin the style keeps between the menu and the screen's edges
    // (its desktop frame): for a menu that scrolls below the bar, enough
    // that Qt scrolls it in its place rather than growing it up over the
    // bar as it scrolls; 0 otherwise.
    [[nodiscard]] int screenMarginKeepingTheBarClear() const;

protected:
    void showEvent(QShowEvent* event) override;

private:
    [[nodiscard]] int barBottom() const;
    [[nodiscard]] bool fitsBelowBar(int height) const;

    QPointer<QMenuBar> bar_;
};

} // namespace nilt
