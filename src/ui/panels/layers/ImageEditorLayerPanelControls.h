#pragma once

#include "workspace/EditorButtonStyle.h"

#include <QIcon>
#include <QString>
#include <QStringView>
#include <QUuid>

#include <functional>

class QAction;
class QMenu;
class QWidget;

namespace nilt {

class EditorButtonSurface;

// Small builders the layers panel's bars and menus share.

// The canonical upper-case text of a layer id, as the panel's identifiers
// end with it.
[[nodiscard]] QString layerIdentifierSuffix(const QUuid& id);

// The symbol's icon when the symbol table has it, else a null icon (menus
// then show their text alone).
[[nodiscard]] QIcon layerPanelMenuIcon(QStringView symbol);

// A 24 × 24 icon button in the editor's icon style, showing the symbol (or,
// where the symbol table has no picture for it, a text sign that reads the
// same, or `fallbackSign` when given), with a localised tooltip. Its object
// name is `identifier`.
EditorButtonSurface* makeLayerPanelIconButton(QStringView symbol, const QString& tooltipKey, const QString& identifier,
                                              QWidget* parent, const QString& fallbackSign = {});
void setLayerPanelButtonSelected(EditorButtonSurface& button, bool selected);

// A menu item titled by a localisation key, with an optional symbol and an
// object name (the identifier, or the key when there is none).
QAction* addLayerPanelMenuItem(QMenu& menu, const QString& titleKey, QStringView symbol, const QString& identifier,
                               bool enabled, std::function<void()> action);

// Empties a menu that is filled afresh on each opening, its submenus too
// (QMenu::clear leaves a submenu object behind).
void clearLayerPanelMenu(QMenu& menu);

// A submenu titled by a localisation key whose items are built each time it
// opens, from the state at that moment.
QMenu* addLayerPanelSubmenu(QMenu& menu, const QString& titleKey, const QString& identifier,
                            std::function<void(QMenu&)> populate);

} // namespace nilt
