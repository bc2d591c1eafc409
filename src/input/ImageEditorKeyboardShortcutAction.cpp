/*
 * Turns one key press into at most one editor command. `resolve` masks the modifiers, then asks
 * the retouch-tool helpers, the key-code switch and the character rows in that order, and the
 * first stage that decides wins. The key-code stage can also decide on no action, which stops the
 * search before the text is read. In the last two stages modifier sets are compared for equality,
 * so an extra Shift means another row or none. The resulting kind then answers two independent
 * questions through fixed lists: whether a text field gets the key, and whether the command is an
 * edit that may run again.
 */
#include "input/ImageEditorKeyboardShortcutAction.h"

#include "editor/paint/ImageEditorToolModeShortcuts.h"

#include <QChar>

#include <utility>

namespace nilt {
namespace {

using Case = ImageEditorKeyboardShortcutActionCase;

constexpr Qt::KeyboardModifiers command = Qt::ControlModifier;
constexpr Qt::KeyboardModifiers keyboardShortcutActionOption = Qt::AltModifier;
constexpr Qt::KeyboardModifiers keyboardShortcutActionShift = Qt::ShiftModifier;

// For kinds without a value. `toneRange`, `spongeMode` and `navigateLayerSelection` need their
// payload filled and are built elsewhere; made here, they would hold only the monostate.
ImageEditorKeyboardShortcutAction plain(Case kind) { return {kind, std::monostate{}}; }

} // namespace

Qt::KeyboardModifiers shortcutModifierSet(Qt::KeyboardModifiers modifiers)
{
    // Callers compare the result with `==`, so a leftover keypad or group bit would make an
    // otherwise matching set fail. Shift plus the keypad bit comes out as Shift alone.
    return modifiers & (Qt::ShiftModifier | Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier);
}

QString charactersIgnoringModifiers(int qtKey)
{
    // Qt reports the shifted symbol of a US key ("{" for Shift-"["); the key
    // table names keys by their unshifted character.
    static constexpr std::pair<char, char> shiftedSymbols[] = {
        {'{', '['}, {'}', ']'},  {'+', '='}, {'_', '-'}, {'!', '1'}, {'@', '2'},  {'#', '3'},
        {'$', '4'}, {'%', '5'},  {'^', '6'}, {'&', '7'}, {'*', '8'}, {'(', '9'},  {')', '0'},
        {':', ';'}, {'"', '\''}, {'<', ','}, {'>', '.'}, {'?', '/'}, {'|', '\\'}, {'~', '`'},
    };
    // Qt's codes in this range equal the ASCII characters. Tab, the arrows and the function keys
    // have codes far above it and give an empty string, as do letters outside ASCII.
    if (qtKey < 0x20 || qtKey > 0x7E)
        return {};
    // `Key_BraceLeft` is '{' and gives "[". The caller still has Shift in its modifier set, so the
    // press stays distinct from a plain "[".
    for (const auto& [shifted, plain] : shiftedSymbols) {
        if (qtKey == shifted)
            return QString(QChar(plain));
    }
    // Qt's letter codes are the capitals: `Key_V` is 'V' and becomes "v", the form the table rows
    // use.
    return QString(QChar(qtKey)).toLower();
}

std::optional<ImageEditorPhysicalKey> physicalKeyFromNativeScanCode(quint32 nativeScanCode)
{
    switch (nativeScanCode) {
    case 61:
        return ImageEditorPhysicalKey::slash;
    case 49:
        return ImageEditorPhysicalKey::grave;
    case 51:
        return ImageEditorPhysicalKey::backslash;
    default:
        // Without a physical key the slash and backslash rows can still match by text, but the
        // grave row cannot, as it has no text alternative.
        return std::nullopt;
    }
}

namespace {

using Navigation = ImageEditorLayerSelectionNavigation;

ImageEditorKeyboardShortcutAction navigate(Navigation::Direction direction, bool extending = false)
{
    // `extending` is set for the Option-Shift brackets only; the jumps to top and bottom leave it
    // false.
    return {Case::navigateLayerSelection, Navigation{direction, extending}};
}

constexpr Qt::KeyboardModifiers keyboardShortcutActionNone = Qt::NoModifier;

// One row of the character stage: a key text, an exact modifier set and
// what it gives.
struct Row {
    // Must be lower case, because `resolve` lower-cases the text before the rows are searched; a
    // row with a capital would never match.
    char16_t text;
    // Compared for equality, so each combination needs its own row. Command-Z and Command-Option-Z
    // both undo only because both are listed.
    Qt::KeyboardModifiers set;
    Case kind;
};

// The plain rows of the character stage. The conditional rows (crop, quick
// mask, rubylith) and the navigation rows are written out in
// `resolveCharacters`.
const Row plainRows[] = {
    {u'a', command, Case::selectAll},
    {u'a', command | keyboardShortcutActionOption, Case::selectAllLayers},
    {u'b', command, Case::colorBalance},
    {u'b', command | keyboardShortcutActionShift, Case::autoColor},
    {u'c', command, Case::copySelectionClipboard},
    {u'c', command | keyboardShortcutActionShift, Case::copyMergedClipboard},
    {u'c', command | keyboardShortcutActionOption, Case::resizeCanvas},
    {u'c', command | keyboardShortcutActionOption | keyboardShortcutActionShift, Case::copySelectedLayersClipboard},
    {u'd', command, Case::clearSelection},
    {u'd', command | keyboardShortcutActionShift, Case::reselectSelection},
    {u'd', command | keyboardShortcutActionOption, Case::featherSelection},
    {u'e', command, Case::mergeDown},
    {u'e', command | keyboardShortcutActionShift, Case::mergeVisible},
    {u'e', command | keyboardShortcutActionOption | keyboardShortcutActionShift, Case::stampVisible},
    {u'f', command, Case::applyLastFilter},
    {u'f', command | keyboardShortcutActionOption, Case::openFigmaLinkImport},
    {u'g', command, Case::groupSelectedLayer},
    {u'g', command | keyboardShortcutActionShift, Case::ungroupSelectedLayers},
    {u'i', command, Case::invertPixels},
    {u'i', command | keyboardShortcutActionShift, Case::invertSelection},
    {u'i', command | keyboardShortcutActionOption, Case::resizeImage},
    {u'j', command, Case::duplicateSelectionOrLayer},
    {u'j', command | keyboardShortcutActionShift, Case::cutSelectionToLayer},
    {u'l', command, Case::levels},
    {u'l', command | keyboardShortcutActionShift, Case::autoLevels},
    {u'l', command | keyboardShortcutActionOption | keyboardShortcutActionShift, Case::autoContrast},
    {u'm', command, Case::curves},
    {u'n', command, Case::newCanvas},
    {u'n', command | keyboardShortcutActionShift, Case::newLayer},
    {u'o', command, Case::openProject},
    {u'r', command, Case::toggleRulers},
    {u's', command, Case::saveProject},
    {u's', command | keyboardShortcutActionOption | keyboardShortcutActionShift, Case::exportDocument},
    {u't', command, Case::toggleTransformControls},
    {u'u', command, Case::hueSaturation},
    {u'u', command | keyboardShortcutActionShift, Case::desaturate},
    {u'v', command, Case::pasteClipboardLayer},
    {u'v', command | keyboardShortcutActionShift, Case::pasteClipboardIntoSelection},
    {u'v', command | keyboardShortcutActionOption | keyboardShortcutActionShift, Case::pasteClipboardInPlaceLayer},
    {u'x', command, Case::cutSelectionClipboard},
    {u'z', command, Case::undo},
    {u'z', keyboardShortcutActionOption, Case::undo},
    {u'z', command | keyboardShortcutActionOption, Case::undo},
    {u'z', command | keyboardShortcutActionShift, Case::redo},
    {u']', command, Case::layerUp},
    {u']', command | keyboardShortcutActionShift, Case::layerTop},
    {u'[', command, Case::layerDown},
    {u'[', command | keyboardShortcutActionShift, Case::layerBottom},
    {u';', command, Case::toggleGuides},
    {u';', command | keyboardShortcutActionShift, Case::toggleGuideSnapping},
    {u';', command | keyboardShortcutActionOption, Case::toggleGuidesLocked},
    {u'\'', command, Case::toggleGrid},
    {u'+', command, Case::zoomIn},
    {u'+', command | keyboardShortcutActionShift, Case::zoomIn},
    {u'+', keyboardShortcutActionOption, Case::zoomIn},
    {u'+', keyboardShortcutActionOption | keyboardShortcutActionShift, Case::zoomIn},
    {u'=', command, Case::zoomIn},
    {u'=', command | keyboardShortcutActionShift, Case::zoomIn},
    {u'=', keyboardShortcutActionOption, Case::zoomIn},
    {u'=', keyboardShortcutActionOption | keyboardShortcutActionShift, Case::zoomIn},
    {u'-', command, Case::zoomOut},
    {u'-', keyboardShortcutActionOption, Case::zoomOut},
    {u'1', command, Case::actualPixels},
    {u'0', command, Case::fitOnScreen},
};

// What the conditional character rows need to know about the window, bundled to keep the parameter
// list of `resolveCharacters` short. When a flag is false its row is passed over and the search
// goes on, so the key can still match a later row.
struct Facts {
    std::optional<ImageEditorTool> activeTool;
    bool hasPendingCrop = false;
    bool canCycleCropGuide = false;
    bool canToggleQuickMaskGrayscalePreview = false;
    bool canToggleLayerMaskRubylith = false;
};

// The key-code stage. `decided` false means the key goes on to the
// characters; a decided key with no action ends the search.
struct KeyCodeResult {
    bool decided = false;
    // Read only when `decided` is true. Option-Tab gives true with no action here, so the press
    // resolves to nothing without trying the characters.
    std::optional<ImageEditorKeyboardShortcutAction> action;
};

// Tab, Backspace and Delete are decided whatever the modifiers; F5 to F8 are decided only for the
// sets listed and otherwise go on to the character stage.
KeyCodeResult resolveKeyCode(int key, Qt::KeyboardModifiers set)
{
    const auto give = [](Case kind) { return KeyCodeResult{true, plain(kind)}; };
    switch (key) {
    case Qt::Key_Tab:
    case Qt::Key_Backtab: // Qt's name for Shift-Tab
        // The check for `Key_Tab` keeps a Backtab that arrives without Shift from counting as a
        // plain Tab. Shift works with either code.
        if (set == keyboardShortcutActionNone && key == Qt::Key_Tab)
            return give(Case::toggleWorkspaceChrome);
        if (set == keyboardShortcutActionShift)
            return give(Case::toggleRightDock);
        return {true, std::nullopt};
    case Qt::Key_Backspace:
    case Qt::Key_Delete: {
        // The sets differ from one another, so the order of the rows does not matter.
        // Command-Shift-Delete, for example, reaches
        // `fillSelectionBackgroundPreservingTransparency`.
        static const std::pair<Qt::KeyboardModifiers, Case> rows[] = {
            {keyboardShortcutActionNone, Case::clearSelectionPixels},
            {keyboardShortcutActionOption, Case::fillSelection},
            {keyboardShortcutActionOption | keyboardShortcutActionShift, Case::fillSelectionPreservingTransparency},
            {command, Case::fillSelectionBackground},
            {command | keyboardShortcutActionShift, Case::fillSelectionBackgroundPreservingTransparency},
            {command | keyboardShortcutActionOption, Case::fillSelectionHistory},
            {command | keyboardShortcutActionOption | keyboardShortcutActionShift,
             Case::fillSelectionHistoryPreservingTransparency},
        };
        for (const auto& [rowSet, kind] : rows) {
            if (rowSet == set)
                return give(kind);
        }
        // Shift alone and every set containing Control have no row and end here, so Delete is
        // never looked up by its text.
        return {true, std::nullopt};
    }
    case Qt::Key_F5:
        if (set == keyboardShortcutActionNone)
            return give(Case::showBrushesPanel);
        if (set == keyboardShortcutActionShift)
            return give(Case::openSelectionFill);
        // An undecided result, unlike the one for Tab and Delete: other sets with F5 are still
        // offered to the character rows.
        return {};
    case Qt::Key_F6:
        return set == keyboardShortcutActionNone ? give(Case::showColorSummary) : KeyCodeResult{};
    case Qt::Key_F7:
        return set == keyboardShortcutActionNone ? give(Case::showLayersPanel) : KeyCodeResult{};
    case Qt::Key_F8:
        return set == keyboardShortcutActionNone ? give(Case::showInfoSummary) : KeyCodeResult{};
    default:
        return {};
    }
}

std::optional<ImageEditorKeyboardShortcutAction> resolveCharacters(const QString& text, Qt::KeyboardModifiers set,
                                                                   std::optional<ImageEditorPhysicalKey> physical,
                                                                   const Facts& facts)
{
    using Direction = Navigation::Direction;
    // An empty `activeTool` compares unequal to `crop`, so the crop rows stay off when there is no
    // active tool.
    const bool isCropTool = facts.activeTool == ImageEditorTool::crop;
    // Rows that overlap only where the text and the physical key disagree
    // (other layouts) are tried in this order.
    if (text == u"q" && set == keyboardShortcutActionNone)
        return plain(Case::toggleQuickMask);
    // Either the typed text or the key's position is enough, so a layout that types something else
    // on that key still reaches the command. Without a pending crop the row is skipped.
    if ((text == u"/" || physical == ImageEditorPhysicalKey::slash) && set == keyboardShortcutActionNone && isCropTool
        && facts.hasPendingCrop)
        return plain(Case::toggleCroppedAreaVisibility);
    if (text == u"x" && set == keyboardShortcutActionNone && isCropTool && facts.hasPendingCrop)
        return plain(Case::swapCropOrientation);
    if (text == u"o" && set == keyboardShortcutActionNone && isCropTool && facts.canCycleCropGuide)
        return plain(Case::cycleCropGuide);
    // Matched by position only; a typed grave character does not trigger it. Shift is part of the
    // exact set, so the bare key does nothing here.
    if (physical == ImageEditorPhysicalKey::grave && set == keyboardShortcutActionShift
        && facts.canToggleQuickMaskGrayscalePreview)
        return plain(Case::toggleQuickMaskGrayscalePreview);
    if ((text == u"\\" || physical == ImageEditorPhysicalKey::backslash) && set == keyboardShortcutActionNone
        && facts.canToggleLayerMaskRubylith)
        return plain(Case::toggleLayerMaskRubylith);

    // This check has to come after the physical-key rows, which may match a key whose text is
    // empty or longer than one character. From here on `front()` needs exactly one.
    if (text.size() != 1)
        return std::nullopt;
    const char16_t character = text.front().unicode();
    // Brackets with a set other than Option or Option-Shift fall through to the plain rows, where
    // Command-] is `layerUp` and Command-Shift-] is `layerTop`.
    if (character == u']' || character == u'[') {
        const Direction direction = character == u']' ? Direction::above : Direction::below;
        if (set == keyboardShortcutActionOption)
            return navigate(direction);
        if (set == (keyboardShortcutActionOption | keyboardShortcutActionShift))
            return navigate(direction, true);
    }
    if (character == u'.' && set == keyboardShortcutActionOption)
        return navigate(Direction::top);
    if (character == u',' && set == keyboardShortcutActionOption)
        return navigate(Direction::bottom);
    // A linear search in which the first equal row wins. If a character and set were listed twice,
    // the later row would never be reached.
    for (const Row& row : plainRows) {
        if (row.text == character && row.set == set)
            return plain(row.kind);
    }
    return std::nullopt;
}

} // namespace

std::optional<ImageEditorKeyboardShortcutAction> ImageEditorKeyboardShortcutAction::resolve(
    const QString& characters, Qt::KeyboardModifiers modifiers, std::optional<ImageEditorShortcutKeyCode> key,
    std::optional<ImageEditorTool> activeTool, bool hasPendingCrop, bool canCycleCropGuide,
    bool canToggleQuickMaskGrayscalePreview, bool canToggleLayerMaskRubylith)
{
    const Qt::KeyboardModifiers set = shortcutModifierSet(modifiers);
    // The retouch modes come first so that they win over character rows with the same keys and
    // modifiers. The helpers get the characters and modifiers as they came in, before lower-casing
    // and masking, and are not asked when no tool is active.
    if (activeTool) {
        if (const auto range = toneRangeShortcut(characters, modifiers, activeTool))
            return ImageEditorKeyboardShortcutAction{Case::toneRange, *range};
        if (const auto mode = spongeModeShortcut(characters, modifiers, activeTool))
            return ImageEditorKeyboardShortcutAction{Case::spongeMode, *mode};
    }
    // Without a key code the second stage is skipped, so Tab, Delete and F5 to F8 cannot be
    // recognised by code, and the rows that match by position get no physical key.
    if (key) {
        const KeyCodeResult byCode = resolveKeyCode(key->key, set);
        // Tests `decided` rather than `action`: a decided result without an action must be
        // returned as nothing, not passed on to the characters.
        if (byCode.decided)
            return byCode.action;
    }
    const Facts facts{activeTool, hasPendingCrop, canCycleCropGuide, canToggleQuickMaskGrayscalePreview,
                      canToggleLayerMaskRubylith};
    // Lower-casing lets a Shift press that arrives as "Z" find the 'z' rows; Shift itself is still
    // told apart by the set, so Command-Shift-Z is `redo`.
    return resolveCharacters(characters.toLower(), set, key ? key->physicalKey : std::nullopt, facts);
}

// Looks at the kind alone, not at the keys pressed. Cut, copy and the ordinary paste give way to a
// text field, while `copyMergedClipboard` and `pasteClipboardIntoSelection` do not.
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
    // A kind added to the enum lands here without a compiler warning and keeps its key from the
    // text field until it is listed above.
    default:
        return false;
    }
}

// Kept apart from the list in `yieldsToTextInput`, as the two do not coincide: `newLayer` and
// `desaturate` are only here, `undo` and `toggleRulers` only there, and `invertPixels` is in both.
// A new command has to be weighed for each.
bool ImageEditorKeyboardShortcutAction::isEditTakenBackWhole() const
{
    switch (kind) {
    case Case::pasteClipboardLayer:
    case Case::pasteClipboardIntoSelection:
    case Case::pasteClipboardInPlaceLayer:
    case Case::fillSelection:
    case Case::fillSelectionPreservingTransparency:
    case Case::fillSelectionBackground:
    case Case::fillSelectionBackgroundPreservingTransparency:
    case Case::fillSelectionHistory:
    case Case::fillSelectionHistoryPreservingTransparency:
    case Case::clearSelectionPixels:
    case Case::desaturate:
    case Case::invertPixels:
    case Case::autoLevels:
    case Case::autoContrast:
    case Case::autoColor:
    case Case::newLayer:
    case Case::duplicateSelectionOrLayer:
    case Case::cutSelectionToLayer:
    case Case::groupSelectedLayer:
    case Case::ungroupSelectedLayers:
    case Case::mergeDown:
    case Case::stampVisible:
    case Case::mergeVisible:
    case Case::layerTop:
    case Case::layerUp:
    case Case::layerDown:
    case Case::layerBottom:
        return true;
    // False is the cautious answer for a kind nobody listed: it is then not reported as fit to run
    // again.
    default:
        return false;
    }
}

} // namespace nilt
