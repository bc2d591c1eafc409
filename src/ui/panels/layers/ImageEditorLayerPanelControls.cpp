/*
 * Builds the layers panel's buttons, menu items and submenus from a symbol name, a localisation
 * key and an identifier. A button whose symbol has no table entry shows a text sign, while a menu
 * item in that case gets a null icon. Submenus are emptied and filled again on aboutToShow, so
 * their items follow the state at opening time.
 */
#include "ui/panels/layers/ImageEditorLayerPanelControls.h"

#include "platform/L10n.h"
#include "ui/icons/NiltSymbolIcons.h"
#include "ui/workspace/EditorButtonSurface.h"

#include <QAction>
#include <QMenu>
#include <QWidget>

#include <utility>

namespace nilt {
namespace {

// Signs for the bar's symbols that the symbol table draws no picture for.
struct SymbolSign {
    QStringView symbol;
    QStringView sign;
};

constexpr SymbolSign symbolSigns[] = {
    {u"arrow.down", u"\u2193"}, {u"arrow.up", u"\u2191"},          {u"doc.on.doc", u"\u2750"},
    {u"ellipsis", u"\u22EF"},   {u"folder.badge.plus", u"\u229E"}, {u"photo.badge.plus", u"\u25A8"},
    {u"tag", u"\u2302"},        {u"tag.fill", u"\u2302"},
};

// Searches the table in order and returns a view of a static literal, so the result outlives the
// call. A symbol not listed gives the bullet U+2022, which keeps a button without a picture from
// being blank.
QStringView signFor(QStringView symbol)
{
    for (const SymbolSign& entry : symbolSigns) {
        if (entry.symbol == symbol)
            return entry.sign;
    }
    return u"\u2022";
}

} // namespace

QString layerIdentifierSuffix(const QUuid& id) { return id.toString(QUuid::WithoutBraces).toUpper(); }

QIcon layerPanelMenuIcon(QStringView symbol)
{
    if (symbol.isEmpty() || !niltSymbolIconEntry(symbol))
        return {};
    return niltSymbolIcon(symbol);
}

EditorButtonSurface* makeLayerPanelIconButton(QStringView symbol, const QString& tooltipKey, const QString& identifier,
                                              QWidget* parent, const QString& fallbackSign)
{
    auto* button = new EditorButtonSurface(EditorIconButtonStyle{}, parent);
    button->setObjectName(identifier);
    button->setToolTip(L10n::string(tooltipKey));
    button->setAccessibleName(L10n::string(tooltipKey));
    if (niltSymbolIconEntry(symbol))
        button->setIcon(niltBundledSymbolIcon(symbol));
    else
        button->setText(fallbackSign.isEmpty() ? signFor(symbol).toString() : fallbackSign);
    button->setFixedSize(24, 24);
    return button;
}

void setLayerPanelButtonSelected(EditorButtonSurface& button, bool selected)
{
    button.setButtonStyle(EditorIconButtonStyle{.isSelected = selected});
    // The style sets its own height; the panel's icon buttons stay square.
    button.setFixedSize(24, 24);
}

QAction* addLayerPanelMenuItem(QMenu& menu, const QString& titleKey, QStringView symbol, const QString& identifier,
                               bool enabled, std::function<void()> action)
{
    QAction* item = menu.addAction(layerPanelMenuIcon(symbol), L10n::string(titleKey));
    item->setObjectName(identifier.isEmpty() ? titleKey : identifier);
    item->setEnabled(enabled);
    // An empty function is left unconnected, since calling it would throw std::bad_function_call.
    // The menu is the context object, so the connection ends with the menu.
    if (action)
        QObject::connect(item, &QAction::triggered, &menu, std::move(action));
    return item;
}

void clearLayerPanelMenu(QMenu& menu)
{
    menu.clear();
    // Direct children are enough: deleting a submenu also deletes the submenus it owns. The loop
    // runs over a list of its own, which the deletions do not disturb.
    for (QMenu* submenu : menu.findChildren<QMenu*>(QString(), Qt::FindDirectChildrenOnly))
        delete submenu;
}

QMenu* addLayerPanelSubmenu(QMenu& menu, const QString& titleKey, const QString& identifier,
                            std::function<void(QMenu&)> populate)
{
    QMenu* submenu = menu.addMenu(L10n::string(titleKey));
    submenu->setObjectName(identifier.isEmpty() ? titleKey : identifier);
    // The lambda owns the populate function for as long as the connection lives, and the
    // connection goes with the submenu. Clearing first keeps a second opening from doubling the
    // items.
    QObject::connect(submenu, &QMenu::aboutToShow, submenu, [submenu, populate = std::move(populate)] {
        clearLayerPanelMenu(*submenu);
        populate(*submenu);
    });
    return submenu;
}

} // namespace nilt
