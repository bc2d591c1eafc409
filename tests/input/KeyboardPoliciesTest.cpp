// The key decisions shared by the key monitor, the hidden keys and the
// Edit menu, headless.
#include "input/ImageEditorCanvasDeletePolicies.h"
#include "input/ImageEditorHiddenShortcutButtons.h"
#include "input/ImageEditorKeyboardPolicies.h"
#include "input/ImageEditorKeyboardShortcutAction.h"
#include "input/ImageEditorKeyboardShortcutWindowRegistry.h"
#include "paint/ImageEditorGradientOverlayKeyboardPolicies.h"

#include <QObject>
#include <gtest/gtest.h>

#include <cmath>
#include <memory>

namespace nilt {
namespace {

constexpr Qt::KeyboardModifiers none = Qt::NoModifier;
constexpr Qt::KeyboardModifiers shift = Qt::ShiftModifier;
constexpr Qt::KeyboardModifiers option = Qt::AltModifier;
// On macOS Qt reports the Command key as ControlModifier and the Control key as MetaModifier,
// which is why these two names look crossed.
constexpr Qt::KeyboardModifiers command = Qt::ControlModifier;
constexpr Qt::KeyboardModifiers control = Qt::MetaModifier;

// The step is 1 without modifiers, 5 with Option and 10 with Shift. Both together give nothing
// rather than a combined step, and Command or Control leave the arrow to others. The keypad flag
// has to be ignored before the modifiers are compared, or keypad arrows would match no step.
TEST(ArrowNudge, StepsOneFiveOrTenWithDownGrowingY)
{
    const struct {
        int key;
        Qt::KeyboardModifiers modifiers;
        std::optional<QSizeF> expected;
    } cases[] = {
        {Qt::Key_Left, none, QSizeF(-1, 0)},
        {Qt::Key_Right, none, QSizeF(1, 0)},
        {Qt::Key_Up, none, QSizeF(0, -1)},
        {Qt::Key_Down, none, QSizeF(0, 1)},
        {Qt::Key_Left, option, QSizeF(-5, 0)},
        {Qt::Key_Down, shift, QSizeF(0, 10)},
        {Qt::Key_Right, Qt::KeypadModifier, QSizeF(1, 0)}, // keypad arrows are arrows
        {Qt::Key_Left, command, std::nullopt},
        {Qt::Key_Left, shift | option, std::nullopt},
        {Qt::Key_Up, control, std::nullopt},
        {Qt::Key_Home, none, std::nullopt},
    };
    for (const auto& c : cases)
        EXPECT_EQ(ImageEditorArrowNudge::offset(c.key, c.modifiers), c.expected) << c.key << " " << c.modifiers;
}

// Either the key code or the text can identify the key. Modifiers are checked as well, so Option
// or Shift with a real delete key is refused.
TEST(DeleteKeyPolicy, BackspaceDeleteOrADeletingCharacterWithoutCommandModifiers)
{
    EXPECT_TRUE(ImageEditorDeleteKeyPolicy::isDeleteKey(Qt::Key_Backspace, QString(), none));
    EXPECT_TRUE(ImageEditorDeleteKeyPolicy::isDeleteKey(Qt::Key_Delete, QString(), none));
    // With key code 0 the character is all there is to go by, so these two rows fail if the text
    // is no longer looked at.
    EXPECT_TRUE(ImageEditorDeleteKeyPolicy::isDeleteKey(0, QString(QChar(0x7F)), none));
    EXPECT_TRUE(ImageEditorDeleteKeyPolicy::isDeleteKey(0, QString(QChar(0xF728)), none));
    EXPECT_FALSE(ImageEditorDeleteKeyPolicy::isDeleteKey(Qt::Key_Delete, QString(), option)); // a fill
    EXPECT_FALSE(ImageEditorDeleteKeyPolicy::isDeleteKey(Qt::Key_Backspace, QString(), shift));
    EXPECT_FALSE(ImageEditorDeleteKeyPolicy::isDeleteKey(Qt::Key_A, QStringLiteral("a"), none));
    EXPECT_FALSE(ImageEditorDeleteKeyPolicy::isDeleteKey(0, QString(), none));
}

// With both flags false every action is performed. As soon as either is true, undo and redo cancel
// the move in place of their usual effect, and other actions such as zoom are ignored. Each flag
// is raised alone here, so neither can be dropped unnoticed.
TEST(LiveMoveShortcutPolicy, OnlyUndoAndRedoPassDuringALiveMove)
{
    using Disposition = ImageEditorLiveMoveShortcutPolicy::Disposition;
    using Case = ImageEditorKeyboardShortcutActionCase;
    const ImageEditorKeyboardShortcutAction undo{Case::undo, {}};
    const ImageEditorKeyboardShortcutAction redo{Case::redo, {}};
    const ImageEditorKeyboardShortcutAction zoom{Case::zoomIn, {}};
    EXPECT_EQ(ImageEditorLiveMoveShortcutPolicy::disposition(zoom, false, false), Disposition::perform);
    EXPECT_EQ(ImageEditorLiveMoveShortcutPolicy::disposition(undo, true, false), Disposition::cancelMove);
    EXPECT_EQ(ImageEditorLiveMoveShortcutPolicy::disposition(redo, false, true), Disposition::cancelMove);
    EXPECT_EQ(ImageEditorLiveMoveShortcutPolicy::disposition(zoom, true, false), Disposition::ignore);
    // The first member of the decision follows the argument, the second is true in both cases.
    EXPECT_EQ(ImageEditorSpacebarPanResetPolicy::decision(true),
              (ImageEditorSpacebarPanResetPolicy::Decision{true, true}));
    EXPECT_EQ(ImageEditorSpacebarPanResetPolicy::decision(false),
              (ImageEditorSpacebarPanResetPolicy::Decision{false, true}));
}

TEST(HiddenShortcutButtons, EachKeyNeedsItsExactModifierSet)
{
    using Kind = ImageEditorHiddenShortcutButton::Kind;
    // A row without a kind expects no button, and its amount is never read. Shift with 1 arrives
    // as the exclamation mark and must not be taken for the digit.
    const struct {
        int key;
        Qt::KeyboardModifiers modifiers;
        std::optional<Kind> kind;
        double amount;
    } cases[] = {
        {Qt::Key_V, none, Kind::selectTool, 0},
        {Qt::Key_V, shift, std::nullopt, 0}, // one tool: no Shift button
        {Qt::Key_W, shift, Kind::cycleTool, 0},
        {Qt::Key_B, command, std::nullopt, 0},
        {Qt::Key_BracketLeft, none, Kind::brushSize, -1},
        {Qt::Key_BracketRight, none, Kind::brushSize, 1},
        // Qt names the shifted symbol; the key is still the bracket.
        {Qt::Key_BraceLeft, shift, Kind::brushHardness, -0.25},
        {Qt::Key_BraceRight, shift, Kind::brushHardness, 0.25},
        {Qt::Key_1, none, Kind::opacityDigit, 1},
        {Qt::Key_0, none, Kind::opacityDigit, 0},
        {Qt::Key_Exclam, shift, std::nullopt, 0},
        {Qt::Key_Minus, option, Kind::zoomOut, 0},
        {Qt::Key_Plus, option | shift, Kind::zoomIn, 0},
        {Qt::Key_Equal, option, Kind::zoomIn, 0},
        {Qt::Key_Equal, none, std::nullopt, 0},
        {Qt::Key_Left, option, Kind::nudge, 0},
    };
    for (const auto& c : cases) {
        const auto button = ImageEditorHiddenShortcutButton::forKey(c.key, c.modifiers);
        // A fatal assertion, because the lines below dereference both optionals and may do so only
        // when the two agree.
        ASSERT_EQ(button.has_value(), c.kind.has_value()) << c.key << " " << c.modifiers;
        if (button) {
            EXPECT_EQ(button->kind, *c.kind) << c.key;
            EXPECT_EQ(button->amount, c.amount) << c.key;
        }
    }
    // The nudge button carries its step in the offset, not in the amount, which is 0 in the table.
    EXPECT_EQ(ImageEditorHiddenShortcutButton::forKey(Qt::Key_Left, option)->offset, QSizeF(-5, 0));

    // Laid out group by group, then brackets, digits, zoom and the arrows.
    const auto& all = ImageEditorHiddenShortcutButton::all();
    // These checks pin the order of the list at both ends, so a group added before or after the
    // present ones shows up here.
    EXPECT_EQ(all.front().key, QStringLiteral("v"));
    EXPECT_EQ(all.back().key, QStringLiteral("down"));
    EXPECT_EQ(all.back().modifiers, shift);
    EXPECT_EQ(std::ranges::count(all, Kind::opacityDigit, &ImageEditorHiddenShortcutButton::kind), 10);
    // Four arrows in three forms each: plain, Option and Shift.
    EXPECT_EQ(std::ranges::count(all, Kind::nudge, &ImageEditorHiddenShortcutButton::kind), 12);
}

// The text is that of the unshifted key in lower case, so that } reads as ] and + as =. A key that
// types nothing, such as F5, gives an empty string.
TEST(KeyText, ShiftedSymbolsReadAsTheirKey)
{
    EXPECT_EQ(charactersIgnoringModifiers(Qt::Key_BraceRight), QStringLiteral("]"));
    EXPECT_EQ(charactersIgnoringModifiers(Qt::Key_Plus), QStringLiteral("="));
    EXPECT_EQ(charactersIgnoringModifiers(Qt::Key_N), QStringLiteral("n"));
    EXPECT_EQ(charactersIgnoringModifiers(Qt::Key_F5), QString());
}

TEST(KeyboardShortcutWindowRegistry, ListsLiveMonitorsNewestFirstOnceEach)
{
    namespace Registry = ImageEditorKeyboardShortcutWindowRegistry;
    // The registry is shared by the whole process, so it is emptied before the test and again at
    // its end. Otherwise entries of one test would be visible in the next.
    Registry::reset();
    QObject window;
    QObject other;
    QObject first;
    QObject second;
    // Held by pointer so that it can be destroyed in the middle of the test, while the registry
    // still lists it.
    auto leaving = std::make_unique<QObject>();
    Registry::registerMonitor(&first, &window);
    Registry::registerMonitor(&second, &window);
    Registry::registerMonitor(leaving.get(), &window);
    // Registering again moves the monitor to the front without adding a second entry: the order
    // second, leaving, first reads back as first, leaving, second.
    Registry::registerMonitor(&first, &window); // again: now the newest
    EXPECT_EQ(Registry::monitors(&window), (std::vector<QObject*>{&first, leaving.get(), &second}));
    // Destroyed without being unregistered. The list must drop it by itself, or callers would be
    // handed a dangling pointer.
    leaving.reset();
    EXPECT_EQ(Registry::monitors(&window), (std::vector<QObject*>{&first, &second}));
    // Entries belong to a window: first is registered, but not for this one.
    EXPECT_FALSE(Registry::contains(&first, &other));
    // Removes one monitor and leaves the others of the same window in place.
    Registry::unregisterMonitor(&first, &window);
    EXPECT_FALSE(Registry::contains(&first, &window));
    EXPECT_TRUE(Registry::contains(&second, &window));
    Registry::reset();
}

TEST(KeyboardDeleteDispatch, TheFirstEditorThatTakesTheKeyEndsTheOffer)
{
    std::vector<int> asked;
    // Makes a handler that records its id and gives a fixed answer. The id and the answer are
    // captured by copy because the handler outlives this call, whereas the record is captured by
    // reference and must outlive the handlers.
    const auto handler = [&asked](int id, bool takes) -> ImageEditorDeleteHandler {
        return [&asked, id, takes](const auto&) {
            asked.push_back(id);
            return takes;
        };
    };
    // Handlers are asked in list order: 1 declines, 2 accepts, and 3 is never asked, which the
    // recorded ids prove.
    EXPECT_TRUE(ImageEditorKeyboardDeleteWindowDispatcher::dispatch(
        std::nullopt, {handler(1, false), handler(2, true), handler(3, true)}));
    EXPECT_EQ(asked, (std::vector<int>{1, 2}));
    // With nobody to ask, the key counts as not taken.
    EXPECT_FALSE(ImageEditorKeyboardDeleteWindowDispatcher::dispatch(std::nullopt, {}));

    // One editor: its canvas object first, its history selection after.
    bool historyAsked = false;
    // Handler 4 declines, so the true result can only come from the history callback.
    EXPECT_TRUE(ImageEditorKeyboardDeleteCommandDispatcher::dispatch(std::nullopt, handler(4, false), [&] {
        historyAsked = true;
        return true;
    }));
    EXPECT_TRUE(historyAsked);
}

// Walking forward visits stop 0, midpoint 0, stop 1, midpoint 1 and so on to the last stop, then
// wraps to the first. Backward runs through the same ring the other way, and a reversed overlay
// swaps the two directions together with the starting end.
TEST(GradientOverlayHandleKeys, TabWalksStopsAndMidpointsWrappingAndReversed)
{
    using Selection = ImageEditorGradientOverlayCanvasHandleSelection;
    constexpr auto stop = Selection::Kind::stop;
    constexpr auto midpoint = Selection::Kind::midpoint;
    namespace Policy = ImageEditorGradientOverlayCanvasHandleSelectionPolicy;
    // With three stops, reversed and nothing selected, the walk starts at stop 2, and from stop 1
    // it moves on to midpoint 0. Stop 7 does not exist, as after a removal, and counts as no
    // selection. A single stop offers nothing to walk to.
    const struct {
        std::optional<Selection> current;
        int stops;
        bool reversed;
        bool backward;
        std::optional<Selection> expected;
    } cases[] = {
        {std::nullopt, 2, false, false, Selection{stop, 0}},
        {std::nullopt, 2, false, true, Selection{stop, 1}},
        {Selection{stop, 0}, 2, false, false, Selection{midpoint, 0}},
        {Selection{midpoint, 0}, 2, false, false, Selection{stop, 1}},
        {Selection{stop, 1}, 2, false, false, Selection{stop, 0}}, // wraps
        {Selection{stop, 0}, 3, false, true, Selection{stop, 2}}, // wraps backward
        {Selection{stop, 1}, 3, true, false, Selection{midpoint, 0}}, // a reversed overlay walks the other way
        {std::nullopt, 3, true, false, Selection{stop, 2}},
        {Selection{stop, 7}, 3, false, false, Selection{stop, 0}}, // gone: start over
        {std::nullopt, 1, false, false, std::nullopt},
    };
    for (const auto& c : cases)
        EXPECT_EQ(Policy::next(c.current, c.stops, c.reversed, c.backward), c.expected)
            << c.stops << (c.reversed ? " reversed" : "") << (c.backward ? " backward" : "");

    namespace Arrow = ImageEditorGradientOverlayStopKeyboardAction;
    // One unit of arrow offset is a hundredth of the gradient's length, so 5 gives 0.05. A
    // vertical offset or one that is not a number yields the default action, which keeps NaN out
    // of the stop positions.
    EXPECT_EQ(Arrow::forArrowOffset(5, 0), (Arrow::Action{true, 0.05}));
    EXPECT_EQ(Arrow::forArrowOffset(0, 1), Arrow::Action{});
    EXPECT_EQ(Arrow::forArrowOffset(std::nan(""), 0), Arrow::Action{});

    // Shift is allowed because it only turns the walk around. Option, or a true last argument,
    // leaves the Tab key alone.
    EXPECT_TRUE(ImageEditorGradientOverlayCanvasTabKeyPolicy::selectsNextHandle(Qt::Key_Tab, shift, false));
    EXPECT_FALSE(ImageEditorGradientOverlayCanvasTabKeyPolicy::selectsNextHandle(Qt::Key_Tab, option, false));
    EXPECT_FALSE(ImageEditorGradientOverlayCanvasTabKeyPolicy::selectsNextHandle(Qt::Key_Tab, none, true));
    // End points to the far end as 1.0. Shift is not accepted here, unlike with Tab.
    EXPECT_EQ(ImageEditorGradientOverlayCanvasBoundaryKeyPolicy::boundaryDirection(Qt::Key_End, none, false), 1.0);
    EXPECT_EQ(ImageEditorGradientOverlayCanvasBoundaryKeyPolicy::boundaryDirection(Qt::Key_Home, shift, false),
              std::nullopt);
}

TEST(CanvasDeletePolicies, TheEditMenuDeleteFollowsThePenTheHandlesThenTheDocument)
{
    using Action = ImageEditorContextualDocumentDeleteAction;
    using Context = ImageEditorDeleteMenuOwnedContext;
    using Pen = ImageEditorPendingPenDeleteState;
    namespace Document = ImageEditorContextualDocumentDeletePolicy;

    // A selection decides alone, even when the layers could go.
    EXPECT_EQ(Document::action(true, true, true), Action::clearSelectionPixels);
    // A selection whose pixels cannot be cleared yields no action at all. Falling back to the
    // layer would delete far more than the user had marked.
    EXPECT_EQ(Document::action(true, false, true), std::nullopt);
    EXPECT_EQ(Document::action(false, false, true), Action::deleteSelectedLayer);
    // That the pixels could be cleared does not matter as long as there is no selection.
    EXPECT_EQ(Document::action(false, true, false), std::nullopt);

    // The end stops of a gradient stay.
    EXPECT_FALSE(ImageEditorGradientStopDeleteAvailabilityPolicy::canDelete(0, 3, true));
    // Of three stops only index 1 lies between two others. It too stays when the last argument is
    // false, and without a selected stop there is nothing to delete.
    EXPECT_TRUE(ImageEditorGradientStopDeleteAvailabilityPolicy::canDelete(1, 3, true));
    EXPECT_FALSE(ImageEditorGradientStopDeleteAvailabilityPolicy::canDelete(2, 3, true));
    EXPECT_FALSE(ImageEditorGradientStopDeleteAvailabilityPolicy::canDelete(1, 3, false));
    EXPECT_FALSE(ImageEditorGradientStopDeleteAvailabilityPolicy::canDelete(std::nullopt, 3, true));
    // Stop 0 is an end stop and cannot go, but the handle still owns the command. Reporting it as
    // absent would let Delete pass on to the layer.
    EXPECT_EQ(ImageEditorDeleteMenuOwnedContextPolicy::context(0, 3, false), Context::consumesOnly);
    EXPECT_EQ(ImageEditorDeleteMenuOwnedContextPolicy::context(1, 3, false), Context::deletes);
    // No stop is selected here, yet the true last argument is enough to keep the command from
    // reaching the document.
    EXPECT_EQ(ImageEditorDeleteMenuOwnedContextPolicy::context(std::nullopt, 3, true), Context::consumesOnly);
    EXPECT_EQ(ImageEditorDeleteMenuOwnedContextPolicy::context(std::nullopt, 3, false), Context::absent);

    using Inputs = ImageEditorEditMenuDeleteAvailabilityPolicy::Inputs;
    const auto available = [](Inputs inputs) {
        return ImageEditorEditMenuDeleteAvailabilityPolicy::isAvailable(inputs);
    };
    // Members not named keep their defaults, so each check below shows the effect of the inputs it
    // spells out.
    const Inputs layers{.documentAction = Action::deleteSelectedLayer};
    EXPECT_TRUE(available(layers));
    EXPECT_FALSE(available(Inputs{}));
    // A pending pen path without added anchors blocks the command even though a layer could be
    // deleted. With added anchors it enables the command by itself.
    EXPECT_FALSE(available(
        Inputs{.pendingPen = Pen::pendingWithoutAddedAnchors, .documentAction = Action::deleteSelectedLayer}));
    EXPECT_TRUE(available(Inputs{.pendingPen = Pen::pendingWithAddedAnchors}));
    // The same precedence for handles: an owner that only consumes the key hides the layer
    // deletion behind it.
    EXPECT_FALSE(
        available(Inputs{.ownedContext = Context::consumesOnly, .documentAction = Action::deleteSelectedLayer}));
    EXPECT_TRUE(available(Inputs{.ownedContext = Context::deletes}));
    // Either of these two flags is enough to enable the menu item, with no document action
    // present.
    EXPECT_TRUE(available(Inputs{.shapeStopDeletable = true}));
    EXPECT_TRUE(available(Inputs{.sliceOrHotspotDeletable = true}));
}

} // namespace
} // namespace nilt
