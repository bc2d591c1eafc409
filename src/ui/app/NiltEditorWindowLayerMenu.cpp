/*
 * Adds the Layer and Select menus to the menu bar and fills each through a series of populate
 * calls. The calls run in a fixed order: stack items go in before mask items, and the Channels
 * submenu is appended last to Select.
 */
#include "ui/app/NiltEditorWindow.h"
#include "ui/app/NiltEditorWindowChannelItems.h"
#include "ui/app/NiltEditorWorkspaceView.h"

#include "platform/L10n.h"

#include <QMenu>
#include <QMenuBar>

namespace nilt {

void NiltEditorWindow::buildLayerMenu()
{
    QMenu* layer = menuBar()->addMenu(L10n::string(QStringLiteral("imageEditor.menu.layer")));
    layer->setObjectName(QStringLiteral("imageEditor.menu.layer"));
    populateLayerStackItems(layer);
    populateLayerMaskItems(layer);
    populateLayerTransformItems(layer);
}

void NiltEditorWindow::buildSelectMenu()
{
    QMenu* select = menuBar()->addMenu(L10n::string(QStringLiteral("imageEditor.menu.select")));
    select->setObjectName(QStringLiteral("imageEditor.menu.select"));
    populateSelectPixelItems(select);
    populateSelectLayerItems(select);
    // Hands over a lookup, not a view, so the items find whichever editor view exists when used.
    populateChannelMenuItems(select, this, [this] { return workspace_->editorView(); });
}

} // namespace nilt
