/*
 * Builds the two fixed tables shown by the help window, the shortcut groups and the guide cards.
 * Titles and bodies are stored as keys derived from short ids, while key combinations are stored
 * as finished display text. Each table is a function-local static, made on the first call and
 * returned by reference afterwards.
 */
#include "app/NiltHelpContent.h"

#include "commands/NiltDesktopShortcuts.h"
#include "input/ShortcutKeyText.h"

#include <QKeySequence>

namespace nilt::NiltHelpContent {

using namespace Qt::StringLiterals;

namespace {

// A group of the reference, its title key named after its id.
NiltHelpShortcutGroup group(const QString& id, std::vector<NiltHelpShortcut> shortcuts)
{
    // The id serves twice: "file" also gives the title key nilt.help.shortcuts.group.file, so
    // renaming an id needs a matching change to the key's text.
    return {id, u"nilt.help.shortcuts.group."_s + id, std::move(shortcuts)};
}

// A guide card, its title and body keys named after `name`.
NiltHelpGuideTopic topic(const QString& symbol, const QString& name)
{
    // The name "open" gives nilt.help.guide.open.title and nilt.help.guide.open.body; both texts
    // must exist for each card.
    const QString prefix = u"nilt.help.guide."_s + name;
    return {symbol, prefix + u".title"_s, prefix + u".body"_s};
}

} // namespace

// The reference stays valid until the program's statics are destroyed, so callers may keep it
// instead of copying the groups.
const std::vector<NiltHelpShortcutGroup>& shortcutGroups()
{
    // The chips read as the menus do on this desktop (Ctrl+O, Ctrl+Alt+Shift+S):
    // every combination goes through the program's one key-text function.
    const auto keys = [](QKeyCombination combination) { return shortcutKeyText(QKeySequence(combination)); };
    // The key texts are worked out once, during the first call, and a later change in what
    // shortcutKeyText returns would not show. Modifiers joined to a key with | already form a
    // QKeyCombination, but a lone key must be wrapped because that constructor is explicit. Two
    // rows differ from the rest: import shows the plain word File instead of keys, and hand joins
    // two key texts with a slash. Nothing here binds a shortcut, so a row must be changed by hand
    // when its command gets other keys.
    static const std::vector<NiltHelpShortcutGroup> groups{
        group(u"file"_s,
              {
                  {u"open"_s, u"imageEditor.action.projectOpen"_s, keys(Qt::CTRL | Qt::Key_O)},
                  {u"save"_s, u"imageEditor.action.projectSave"_s, keys(Qt::CTRL | Qt::Key_S)},
                  {u"import"_s, u"imageEditor.action.fileImport"_s, u"File"_s},
                  {u"export"_s, u"imageEditor.action.export"_s, keys(Qt::CTRL | Qt::ALT | Qt::SHIFT | Qt::Key_S)},
                  // The desktop takes this command's usual keys; the menus
                  // give it the free ones listed here.
                  {u"exportLayers"_s, u"imageEditor.action.exportLayers"_s,
                   shortcutKeyText(desktopFreeShortcut(NiltDesktopShortcut::exportLayers))},
              }),
        group(u"edit"_s,
              {
                  {u"undo"_s, u"imageEditor.action.undo"_s, keys(Qt::CTRL | Qt::Key_Z)},
                  {u"redo"_s, u"imageEditor.action.redo"_s, keys(Qt::CTRL | Qt::SHIFT | Qt::Key_Z)},
                  {u"copy"_s, u"imageEditor.action.copySelectionClipboard"_s, keys(Qt::CTRL | Qt::Key_C)},
                  {u"paste"_s, u"imageEditor.action.pasteClipboardLayer"_s, keys(Qt::CTRL | Qt::Key_V)},
                  {u"transform"_s, u"imageEditor.action.freeTransform"_s, keys(Qt::CTRL | Qt::Key_T)},
                  // The key monitor takes Delete and Backspace alike; Delete
                  // is the one this desktop's menus name.
                  {u"delete"_s, u"imageEditor.action.deleteSelectedObject"_s, keys(QKeyCombination(Qt::Key_Delete))},
                  {u"fillFromHistory"_s, u"imageEditor.action.fillSelectionHistory"_s,
                   shortcutKeyText(desktopFreeShortcut(NiltDesktopShortcut::fillSelectionFromHistory))},
              }),
        group(u"tools"_s,
              {
                  {u"move"_s, u"imageEditor.tool.move"_s, keys(QKeyCombination(Qt::Key_V))},
                  {u"crop"_s, u"imageEditor.tool.crop"_s, keys(QKeyCombination(Qt::Key_C))},
                  {u"brush"_s, u"imageEditor.tool.brush"_s, keys(QKeyCombination(Qt::Key_B))},
                  {u"eraser"_s, u"imageEditor.tool.eraser"_s, keys(QKeyCombination(Qt::Key_E))},
                  {u"pen"_s, u"imageEditor.tool.pen"_s, keys(QKeyCombination(Qt::Key_P))},
                  {u"text"_s, u"imageEditor.tool.text"_s, keys(QKeyCombination(Qt::Key_T))},
                  {u"hand"_s, u"imageEditor.tool.hand"_s,
                   keys(QKeyCombination(Qt::Key_H)) + u" / "_s + keys(QKeyCombination(Qt::Key_Space))},
                  {u"zoom"_s, u"imageEditor.tool.zoom"_s, keys(QKeyCombination(Qt::Key_Z))},
              }),
        group(u"view"_s,
              {
                  {u"actualPixels"_s, u"imageEditor.menu.view.actualPixels"_s, keys(Qt::CTRL | Qt::Key_1)},
                  {u"fit"_s, u"imageEditor.menu.view.fit"_s, keys(Qt::CTRL | Qt::Key_0)},
                  {u"zoomIn"_s, u"imageEditor.menu.view.zoomIn"_s, keys(Qt::CTRL | Qt::Key_Plus)},
                  {u"zoomOut"_s, u"imageEditor.menu.view.zoomOut"_s, keys(Qt::CTRL | Qt::Key_Minus)},
              }),
    };
    return groups;
}

const std::vector<NiltHelpGuideTopic>& guideTopics()
{
    // The first argument is the symbol, kept as given; only the second goes into the keys, so the
    // card with f.square reads nilt.help.guide.figma.title. The order of the entries is the order
    // of the cards.
    static const std::vector<NiltHelpGuideTopic> topics{
        topic(u"doc.badge.plus"_s, u"open"_s),
        topic(u"square.grid.2x2"_s, u"components"_s),
        topic(u"f.square"_s, u"figma"_s),
        topic(u"square.and.arrow.up"_s, u"save"_s),
    };
    return topics;
}

} // namespace nilt::NiltHelpContent
