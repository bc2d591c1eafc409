// The key table: one key event and a few facts of the editor in, at most
// one action out.
#include "input/ImageEditorKeyboardShortcutAction.h"

#include <gtest/gtest.h>

#include <optional>

namespace nilt {
namespace {

using Case = ImageEditorKeyboardShortcutActionCase;
using Action = ImageEditorKeyboardShortcutAction;
using Direction = ImageEditorLayerSelectionNavigation::Direction;

// The table uses Mac key names with Qt's bits: command is Qt's Control and control is Qt's Meta.
// Read a row by these aliases, not by the Qt names, or the two keys get swapped.
constexpr Qt::KeyboardModifiers none = Qt::NoModifier;
constexpr Qt::KeyboardModifiers shift = Qt::ShiftModifier;
constexpr Qt::KeyboardModifiers option = Qt::AltModifier;
constexpr Qt::KeyboardModifiers command = Qt::ControlModifier;
constexpr Qt::KeyboardModifiers control = Qt::MetaModifier;

// The defaults are the move tool with each condition off, so rows tested without facts are those
// that need no special state. Designated initializers must keep the order of these fields.
struct Facts {
    std::optional<ImageEditorTool> tool = ImageEditorTool::move;
    bool pendingCrop = false;
    bool canCycleCropGuide = false;
    bool canToggleGrayscale = false;
    bool canToggleRubylith = false;
};

// A key as the monitor hands it over: the text from the Qt key, the key
// code, and the physical key where the scan code names one.
std::optional<Action> press(int qtKey, Qt::KeyboardModifiers modifiers, const Facts& facts = {},
                            std::optional<ImageEditorPhysicalKey> physical = std::nullopt)
{
    // Text and key code both derive from the same Qt key, so they agree. The physical key stays
    // absent unless a test passes it, which keeps the text rows apart from the rows that read the
    // key's place.
    return Action::resolve(charactersIgnoringModifiers(qtKey), modifiers, ImageEditorShortcutKeyCode{qtKey, physical},
                           facts.tool, facts.pendingCrop, facts.canCycleCropGuide, facts.canToggleGrayscale,
                           facts.canToggleRubylith);
}

std::optional<Case> kindOf(const std::optional<Action>& action)
{
    // Drops what an action carries, such as a tone range or a navigation step, so a table can
    // compare kinds alone. Tests that care about the payload compare the whole action instead.
    return action ? std::optional(action->kind) : std::nullopt;
}

// Shift, Option, Command and Control must match a row exactly, and one extra key means no action.
// The keypad bit is removed before the comparison, so it neither blocks nor creates a match.
TEST(ShortcutResolver, CharacterRowsMatchTheExactModifierSet)
{
    // Undo accepts Command, Option or both. Shift with Command makes it redo, but Shift with
    // Command and Option matches nothing, so these are separate rows and not a loose test for one
    // bit.
    const struct {
        int key;
        Qt::KeyboardModifiers modifiers;
        std::optional<Case> expected;
    } cases[] = {
        {Qt::Key_N, command, Case::newCanvas},
        {Qt::Key_N, command | shift, Case::newLayer}, // Qt's key is upper case; the text is lowered
        {Qt::Key_N, command | shift | Qt::KeypadModifier, Case::newLayer},
        {Qt::Key_Z, command, Case::undo},
        {Qt::Key_Z, option, Case::undo},
        {Qt::Key_Z, command | option, Case::undo},
        {Qt::Key_Z, command | shift, Case::redo},
        {Qt::Key_Z, command | option | shift, std::nullopt},
        {Qt::Key_Z, control | command, std::nullopt}, // Control is part of the set
        {Qt::Key_A, command | option, Case::selectAllLayers},
        {Qt::Key_C, command | option | shift, Case::copySelectedLayersClipboard},
        {Qt::Key_E, command | option | shift, Case::stampVisible},
        {Qt::Key_G, command, Case::groupSelectedLayer},
        {Qt::Key_G, command | shift, Case::ungroupSelectedLayers},
        {Qt::Key_J, command, Case::duplicateSelectionOrLayer},
        {Qt::Key_S, command | option | shift, Case::exportDocument},
        {Qt::Key_Semicolon, command | option, Case::toggleGuidesLocked},
        {Qt::Key_Colon, command | shift, Case::toggleGuideSnapping}, // Shift-";" arrives as ":"
        {Qt::Key_Apostrophe, command, Case::toggleGrid},
        {Qt::Key_BraceRight, command | shift, Case::layerTop}, // Shift-"]" arrives as "}"
        {Qt::Key_BracketLeft, command, Case::layerDown},
        {Qt::Key_Plus, command | shift, Case::zoomIn},
        {Qt::Key_Equal, option, Case::zoomIn},
        {Qt::Key_Minus, option, Case::zoomOut},
        {Qt::Key_0, command, Case::fitOnScreen},
        {Qt::Key_Q, none, Case::toggleQuickMask},
        {Qt::Key_Q, shift, std::nullopt},
        {Qt::Key_M, option, std::nullopt},
        {Qt::Key_K, command, std::nullopt},
    };
    // The key is printed in hex, the form in which Qt's key values are usually written, so a
    // failing row can be found from the message.
    for (const auto& c : cases)
        EXPECT_EQ(kindOf(press(c.key, c.modifiers)), c.expected) << std::hex << c.key << " " << c.modifiers.toInt();
}

// Keys such as Tab, Backspace and F5 are matched by code with their own modifier rules. Qt reports
// Shift-Tab as a key of its own, so the right dock row has to know that second code.
TEST(ShortcutResolver, KeyCodesDecideBeforeTheText)
{
    // For the erase keys, Option and Command choose what fills the selection, and Shift added to
    // such a fill preserves transparency. Shift alone chooses no fill, so it matches nothing, and
    // neither does Control.
    const struct {
        int key;
        Qt::KeyboardModifiers modifiers;
        std::optional<Case> expected;
    } cases[] = {
        {Qt::Key_Tab, none, Case::toggleWorkspaceChrome},
        {Qt::Key_Backtab, shift, Case::toggleRightDock}, // Qt's Shift-Tab
        {Qt::Key_Tab, command, std::nullopt},
        {Qt::Key_Tab, option, std::nullopt},
        {Qt::Key_Backspace, none, Case::clearSelectionPixels},
        {Qt::Key_Delete, option, Case::fillSelection},
        {Qt::Key_Backspace, option | shift, Case::fillSelectionPreservingTransparency},
        {Qt::Key_Backspace, command, Case::fillSelectionBackground},
        {Qt::Key_Delete, command | option | shift, Case::fillSelectionHistoryPreservingTransparency},
        {Qt::Key_Backspace, shift, std::nullopt},
        {Qt::Key_Backspace, control, std::nullopt},
        {Qt::Key_F5, none, Case::showBrushesPanel},
        {Qt::Key_F5, shift, Case::openSelectionFill},
        {Qt::Key_F5, command, std::nullopt}, // goes on to the text, which has none
        {Qt::Key_F6, none, Case::showColorSummary},
        {Qt::Key_F7, none, Case::showLayersPanel},
        {Qt::Key_F8, none, Case::showInfoSummary},
        {Qt::Key_F8, shift, std::nullopt},
    };
    for (const auto& c : cases)
        EXPECT_EQ(kindOf(press(c.key, c.modifiers)), c.expected) << std::hex << c.key << " " << c.modifiers.toInt();
}

// One key can mean different things per tool, so the tool is part of the match. Both Option and
// Shift are required: Option-S with the dodge tool gives nothing, and neither does Option-Shift-S
// with the brush.
TEST(ShortcutResolver, RetouchToolModesComeFirst)
{
    EXPECT_EQ(press(Qt::Key_S, option | shift, {.tool = ImageEditorTool::dodge}),
              (Action{Case::toneRange, ImageEditorToneRange::shadows}));
    EXPECT_EQ(press(Qt::Key_H, option | shift, {.tool = ImageEditorTool::burn}),
              (Action{Case::toneRange, ImageEditorToneRange::highlights}));
    EXPECT_EQ(press(Qt::Key_D, option | shift, {.tool = ImageEditorTool::sponge}),
              (Action{Case::spongeMode, ImageEditorSpongeMode::desaturate}));
    // A letter outside the sponge's own modes yields no action, even with the right tool and
    // modifiers.
    EXPECT_EQ(press(Qt::Key_M, option | shift, {.tool = ImageEditorTool::sponge}), std::nullopt);
    EXPECT_EQ(press(Qt::Key_S, option | shift, {.tool = ImageEditorTool::brush}), std::nullopt);
    EXPECT_EQ(press(Qt::Key_S, option, {.tool = ImageEditorTool::dodge}), std::nullopt);
}

TEST(ShortcutResolver, LayerNavigationCarriesItsStep)
{
    const auto navigation = [](Direction direction, bool extending) {
        return Action{Case::navigateLayerSelection, ImageEditorLayerSelectionNavigation{direction, extending}};
    };
    EXPECT_EQ(press(Qt::Key_BracketRight, option), navigation(Direction::above, false));
    // Shift does two jobs here: it turns "[" into "{" and it asks to extend the selection. The row
    // must accept the shifted character, or extending downward would never match.
    EXPECT_EQ(press(Qt::Key_BraceLeft, option | shift), navigation(Direction::below, true));
    // Period and comma jump to the ends of the stack, while the brackets go one step.
    EXPECT_EQ(press(Qt::Key_Period, option), navigation(Direction::top, false));
    EXPECT_EQ(press(Qt::Key_Comma, option), navigation(Direction::bottom, false));
}

TEST(ShortcutResolver, ConditionalRowsNeedTheirToolAndState)
{
    // The crop facts enable both crop rows at once. The two calls after the first "x" each leave
    // out one half, the tool or the pending crop, to show that neither is enough alone.
    const Facts crop{.tool = ImageEditorTool::crop, .pendingCrop = true, .canCycleCropGuide = true};
    EXPECT_EQ(kindOf(press(Qt::Key_X, none, crop)), Case::swapCropOrientation);
    EXPECT_EQ(kindOf(press(Qt::Key_X, none, {.tool = ImageEditorTool::move, .pendingCrop = true})), std::nullopt);
    EXPECT_EQ(kindOf(press(Qt::Key_X, none, {.tool = ImageEditorTool::crop})), std::nullopt);
    EXPECT_EQ(kindOf(press(Qt::Key_O, none, crop)), Case::cycleCropGuide);
    // Here the slash is recognised by its text, with no physical key given.
    EXPECT_EQ(kindOf(press(Qt::Key_Slash, none, crop)), Case::toggleCroppedAreaVisibility);
    // Another layout: the key left of Right Shift types "x", and still
    // toggles the cropped area, before the "x" row.
    EXPECT_EQ(kindOf(press(Qt::Key_X, none, crop, ImageEditorPhysicalKey::slash)), Case::toggleCroppedAreaVisibility);

    // The tool stays at move, so the grayscale row depends on its flag and not on a particular
    // tool.
    const Facts quickMask{.canToggleGrayscale = true};
    EXPECT_EQ(kindOf(press(Qt::Key_AsciiTilde, shift, quickMask, ImageEditorPhysicalKey::grave)),
              Case::toggleQuickMaskGrayscalePreview);
    // The grave row reads the key's place only, never its text.
    EXPECT_EQ(kindOf(press(Qt::Key_AsciiTilde, shift, quickMask)), std::nullopt);
    // The place is right and the flag is on, but without Shift the row does not match.
    EXPECT_EQ(kindOf(press(Qt::Key_QuoteLeft, none, quickMask, ImageEditorPhysicalKey::grave)), std::nullopt);

    // Backslash is accepted by text or by place, and both ways need the flag. The grave key
    // differs in that its text is not enough.
    const Facts rubylith{.canToggleRubylith = true};
    EXPECT_EQ(kindOf(press(Qt::Key_Backslash, none, rubylith)), Case::toggleLayerMaskRubylith);
    EXPECT_EQ(kindOf(press(Qt::Key_Backslash, none)), std::nullopt);
    // No text at all, only the physical key.
    EXPECT_EQ(kindOf(Action::resolve(QString(), none, ImageEditorShortcutKeyCode{0, ImageEditorPhysicalKey::backslash},
                                     ImageEditorTool::move, false, false, false, true)),
              Case::toggleLayerMaskRubylith);
}

TEST(ShortcutResolver, TextsOfTwoCharactersAndAbsentKeysMatchNothing)
{
    // The text must be exactly one character: "zz" with Command does not pass as "z", which would
    // undo.
    EXPECT_EQ(Action::resolve(QStringLiteral("zz"), command, std::nullopt, std::nullopt, false, false, false, false),
              std::nullopt);
    // Without a key code the text still resolves, and no tool skips the tool stage.
    EXPECT_EQ(
        kindOf(Action::resolve(QStringLiteral("Z"), command, std::nullopt, std::nullopt, false, false, false, false)),
        Case::undo);
}

// On Linux these codes are the kernel's key codes plus 8: slash is 53 + 8 = 61, grave 41 + 8 = 49,
// backslash 43 + 8 = 51. A key outside the few with a place-based row gives no value, and the text
// decides.
TEST(ShortcutResolver, PhysicalKeysComeFromX11KeyCodes)
{
    EXPECT_EQ(physicalKeyFromNativeScanCode(61), ImageEditorPhysicalKey::slash);
    EXPECT_EQ(physicalKeyFromNativeScanCode(49), ImageEditorPhysicalKey::grave);
    EXPECT_EQ(physicalKeyFromNativeScanCode(51), ImageEditorPhysicalKey::backslash);
    EXPECT_EQ(physicalKeyFromNativeScanCode(38), std::nullopt); // "a"
}

} // namespace
} // namespace nilt
