#pragma once

#include "commands/NiltMenuBuilder.h"

#include <QObject>
#include <QPointer>
#include <QString>

#include <map>
#include <vector>

class QAction;
class QMenu;
class QWidget;

namespace nilt {

class NiltCommandContext;

// Shows a window's menu models in its QMenuBar. Each menu is filled again
// from its model when it is about to show, so availability and titles are
// read then and not on every change of the editor. Every command has one
// QAction per window, which also carries its shortcuts while the menu is
// closed: an item greyed when last shown still takes its key, and the item
// then asks its availability again before it runs.
class NiltMenuBarAdapter : public QObject {
    Q_OBJECT
public:
    NiltMenuBarAdapter(QWidget* window, NiltCommandContext& context);

    // Manages the model's items of `which` inside `menu`, before `anchor`
    // (at the end without one). Items the window added to `menu` itself are
    // left where they are.
    void attach(NiltTopLevelMenu which, QMenu* menu, QAction* anchor = nullptr);

    // The window's action of one command, by item id; nullptr when the
    // command has not been shown yet.
    [[nodiscard]] QAction* action(const QString& id) const;

private:
    struct Attached {
        NiltTopLevelMenu which;
        QPointer<QMenu> menu;
        QPointer<QAction> anchor;
        // What the last fill put into the menu, to be taken out again.
        std::vector<QPointer<QAction>> inserted;
        std::vector<QPointer<QMenu>> submenus;
    };

    void fill(Attached& attached);
    void clear(Attached& attached);
    void populate(QMenu* into, QAction* before, const std::vector<NiltMenuItem>& items, Attached& attached,
                  bool isTopLevel);
    QAction* commandAction(NiltTopLevelMenu which, const NiltMenuItem& item);
    void releaseShortcuts();
    void run(NiltTopLevelMenu which, const QString& id);

    QWidget* window_;
    NiltCommandContext& context_;
    std::vector<Attached> attached_;
    std::map<QString, QAction*> actions_;
};

} // namespace nilt
