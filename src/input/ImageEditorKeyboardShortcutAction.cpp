#include "input/ImageEditorKeyboardShortcutAction.h"

#include <QChar>

#include <utility>

namespace nilt {
namespace {

using Case = ImageEditorKeyboardShortcutActionCase;

constexpr Qt::KeyboardModifiers command = Qt::ControlModifier;
constexpr Qt::KeyboardModifiers option = Qt::AltModifier;
constexpr Qt::KeyboardModifiers shift = Qt::ShiftModifier;

ImageEditorKeyboardShortcutAction plain(Case kind)
{
    return {kind, std::monostate{}};
}

} // namespace

Qt::KeyboardModifiers shortcutModifierSet(Qt::KeyboardModifiers modifiers)
{
    return modifiers & (Qt::ShiftModifier | Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier);
}

QString charactersIgnoringModifiers(int qtKey)
{
    // Qt reports the shifted symbol of a US key ("{" for Shift-"["); the key
    // table names keys by their unshifted character.
    static constexpr std::pair<char, char> shiftedSymbols[] = {
        {'{', '['}, {'}', ']'}, {'+', '='}, {'_', '-'}, {'!', '1'}, {'@', '2'}, {'#', '3'}, {'$', '4'},
        {'%', '5'}, {'^', '6'}, {'&', '7'}, {'*', '8'}, {'(', '9'}, {')', '0'}, {':', ';'}, {'"', '\''},
        {'<', ','}, {'>', '.'}, {'?', '/'}, {'|', '\\'}, {'~', '`'},
    };
    if (qtKey < 0x20 || qtKey > 0x7E)
        return {};
    for (const auto& [shifted, plain] : shiftedSymbols) {
        if (qtKey == shifted)
            return QString(QChar(plain));
    }
    return QString(QChar(qtKey)).toLower();
}

std::optional<ImageEditorKeyboardShortcutAction> ImageEditorKeyboardShortcutAction::resolve(
    const QString& characters, Qt::KeyboardModifiers modifiers, std::optional<int>, std::optional<ImageEditorTool>,
    bool, bool, bool, bool)
{
    const Qt::KeyboardModifiers set = shortcutModifierSet(modifiers);
    const QString text = characters.toLower();
    if (text == u"+" || text == u"=") {
        if (set == command || set == (command | shift) || set == option || set == (option | shift))
            return plain(Case::zoomIn);
        return std::nullopt;
    }
    if (text == u"-") {
        if (set == command || set == option)
            return plain(Case::zoomOut);
        return std::nullopt;
    }
    if (text == u"1" && set == command)
        return plain(Case::actualPixels);
    if (text == u"0" && set == command)
        return plain(Case::fitOnScreen);
    if (text == u"z") {
        if (set == command || set == option || set == (command | option))
            return plain(Case::undo);
        if (set == (command | shift))
            return plain(Case::redo);
    }
    return std::nullopt;
}

bool ImageEditorKeyboardShortcutAction::yieldsToTextInput() const
{
    switch (kind) {
    case Case::toneRange:
    case Case::spongeMode:
    case Case::navigateLayerSelection:
    case Case::cutSelectionClipboard:
    case Case::copySelectionClipboard:
    case Case::pasteClipboardLayer:
    case Case::toggleTransformControls:
    case Case::openSelectionFill:
    case Case::fillSelection:
    case Case::fillSelectionPreservingTransparency:
    case Case::fillSelectionBackground:
    case Case::fillSelectionBackgroundPreservingTransparency:
    case Case::fillSelectionHistory:
    case Case::fillSelectionHistoryPreservingTransparency:
    case Case::clearSelectionPixels:
    case Case::levels:
    case Case::curves:
    case Case::colorBalance:
    case Case::hueSaturation:
    case Case::invertPixels:
    case Case::duplicateSelectionOrLayer:
    case Case::cutSelectionToLayer:
    case Case::groupSelectedLayer:
    case Case::ungroupSelectedLayers:
    case Case::mergeDown:
    case Case::layerTop:
    case Case::layerUp:
    case Case::layerDown:
    case Case::layerBottom:
    case Case::selectAllLayers:
    case Case::selectAll:
    case Case::toggleQuickMask:
    case Case::toggleQuickMaskGrayscalePreview:
    case Case::toggleLayerMaskRubylith:
    case Case::applyLastFilter:
    case Case::toggleRulers:
    case Case::toggleCroppedAreaVisibility:
    case Case::swapCropOrientation:
    case Case::cycleCropGuide:
    case Case::undo:
    case Case::redo:
        return true;
    default:
        return false;
    }
}

} // namespace nilt
