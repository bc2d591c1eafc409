#include "app/NiltHelpContent.h"

namespace nilt::NiltHelpContent {

using namespace Qt::StringLiterals;

namespace {

// A group of the reference, its title key named after its id.
NiltHelpShortcutGroup group(const QString& id, std::vector<NiltHelpShortcut> shortcuts)
{
    return {id, u"nilt.help.shortcuts.group."_s + id, std::move(shortcuts)};
}

// A guide card, its title and body keys named after `name`.
NiltHelpGuideTopic topic(const QString& symbol, const QString& name)
{
    const QString prefix = u"nilt.help.guide."_s + name;
    return {symbol, prefix + u".title"_s, prefix + u".body"_s};
}

} // namespace

const std::vector<NiltHelpShortcutGroup>& shortcutGroups()
{
    // The key texts use the command (U+2318), shift (U+21E7), option (U+2325)
    // and delete (U+232B) signs; zoom out uses the minus sign U+2212, not a
    // hyphen, so it lines up with the plus in the chip font.
    static const std::vector<NiltHelpShortcutGroup> groups{
        group(u"file"_s,
              {
                  {u"open"_s, u"imageEditor.action.projectOpen"_s, u"\u2318O"_s},
                  {u"save"_s, u"imageEditor.action.projectSave"_s, u"\u2318S"_s},
                  {u"import"_s, u"imageEditor.action.fileImport"_s, u"File"_s},
                  {u"export"_s, u"imageEditor.action.export"_s, u"\u2325\u21E7\u2318S"_s},
              }),
        group(u"edit"_s,
              {
                  {u"undo"_s, u"imageEditor.action.undo"_s, u"\u2318Z"_s},
                  {u"redo"_s, u"imageEditor.action.redo"_s, u"\u21E7\u2318Z"_s},
                  {u"copy"_s, u"imageEditor.action.copySelectionClipboard"_s, u"\u2318C"_s},
                  {u"paste"_s, u"imageEditor.action.pasteClipboardLayer"_s, u"\u2318V"_s},
                  {u"transform"_s, u"imageEditor.action.freeTransform"_s, u"\u2318T"_s},
                  {u"delete"_s, u"imageEditor.action.deleteSelectedObject"_s, u"\u232B"_s},
              }),
        group(u"tools"_s,
              {
                  {u"move"_s, u"imageEditor.tool.move"_s, u"V"_s},
                  {u"crop"_s, u"imageEditor.tool.crop"_s, u"C"_s},
                  {u"brush"_s, u"imageEditor.tool.brush"_s, u"B"_s},
                  {u"eraser"_s, u"imageEditor.tool.eraser"_s, u"E"_s},
                  {u"pen"_s, u"imageEditor.tool.pen"_s, u"P"_s},
                  {u"text"_s, u"imageEditor.tool.text"_s, u"T"_s},
                  {u"hand"_s, u"imageEditor.tool.hand"_s, u"H / Space"_s},
                  {u"zoom"_s, u"imageEditor.tool.zoom"_s, u"Z"_s},
              }),
        group(u"view"_s,
              {
                  {u"actualPixels"_s, u"imageEditor.menu.view.actualPixels"_s, u"\u23181"_s},
                  {u"fit"_s, u"imageEditor.menu.view.fit"_s, u"\u23180"_s},
                  {u"zoomIn"_s, u"imageEditor.menu.view.zoomIn"_s, u"\u2318+"_s},
                  {u"zoomOut"_s, u"imageEditor.menu.view.zoomOut"_s, u"\u2318\u2212"_s},
              }),
    };
    return groups;
}

const std::vector<NiltHelpGuideTopic>& guideTopics()
{
    static const std::vector<NiltHelpGuideTopic> topics{
        topic(u"doc.badge.plus"_s, u"open"_s),
        topic(u"square.grid.2x2"_s, u"components"_s),
        topic(u"f.square"_s, u"figma"_s),
        topic(u"square.and.arrow.up"_s, u"save"_s),
    };
    return topics;
}

} // namespace nilt::NiltHelpContent
