// Option-Shift letters for the tone range and sponge mode, the digit keys
// for the tool opacity: the resolvers as a table, the view-model operations
// headless, and the keys through a real editor window.
#include "support/EditorWindowFixture.h"
#include "support/EventLoopSupport.h"
#include "support/ViewModelTestSupport.h"

#include "editor/ImageEditorViewModel.h"
#include "editor/paint/ImageEditorToolModeShortcuts.h"
#include "paint/ImageEditorToolOptionShortcuts.h"
#include "ui/app/NiltEditorWindow.h"
#include "ui/app/NiltEditorWorkspaceView.h"
#include "ui/workspace/ImageEditorView.h"

#include <QApplication>
#include <QTest>
#include <gtest/gtest.h>

#include <memory>
#include <optional>

namespace nilt {
namespace {

using T = ImageEditorTool;
using R = ImageEditorToneRange;
using M = ImageEditorSpongeMode;

// Each row goes through both resolvers, so a dodge row also checks that the sponge resolver stays
// silent, and the reverse. An empty expectation means no shortcut. The letter alone decides
// nothing: "s" gives shadows for dodge and saturate for the sponge. Capital and small letters
// count alike, and the text must be exactly one character.
TEST(ToolModeShortcut, ResolversNeedExactlyOptionShiftAndTheirTool)
{
    const Qt::KeyboardModifiers optionShift = Qt::AltModifier | Qt::ShiftModifier;
    struct Case {
        const char* characters;
        Qt::KeyboardModifiers modifiers;
        std::optional<T> tool;
        std::optional<R> range;
        std::optional<M> mode;
    };
    const Case cases[] = {
        {"s", optionShift, T::dodge, R::shadows, {}},
        {"m", optionShift, T::burn, R::midtones, {}},
        {"H", optionShift, T::dodge, R::highlights, {}},
        {"s", optionShift, T::sponge, {}, M::saturate},
        {"D", optionShift, T::sponge, {}, M::desaturate},
        {"s", optionShift, T::brush, {}, {}},
        {"s", optionShift, std::nullopt, {}, {}},
        {"s", optionShift | Qt::ControlModifier, T::dodge, {}, {}},
        {"s", optionShift | Qt::MetaModifier, T::dodge, {}, {}},
        {"s", Qt::AltModifier, T::dodge, {}, {}},
        {"s", optionShift | Qt::KeypadModifier, T::dodge, R::shadows, {}}, // other flags do not count
        {"sm", optionShift, T::dodge, {}, {}},
        {"", optionShift, T::dodge, {}, {}},
        {"d", optionShift, T::dodge, {}, {}},
        {"h", optionShift, T::sponge, {}, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.characters);
        const QString characters = QString::fromLatin1(c.characters);
        EXPECT_EQ(toneRangeShortcut(characters, c.modifiers, c.tool), c.range);
        EXPECT_EQ(spongeModeShortcut(characters, c.modifiers, c.tool), c.mode);
    }
}

TEST(ToolModeShortcut, LabelsAndHelpNameEveryKey)
{
    // The strings hold characters outside Latin-1, so they have to be decoded as UTF-8 to compare
    // equal.
    EXPECT_EQ(ImageEditorToneRangeShortcut::label(R::midtones), QString::fromUtf8("⇧⌥M"));
    EXPECT_EQ(ImageEditorSpongeModeShortcut::label(M::desaturate), QString::fromUtf8("⇧⌥D"));
    EXPECT_EQ(ImageEditorToneRangeShortcut::helpText(),
              QString::fromUtf8("Tone range: Shadows (⇧⌥S), Midtones (⇧⌥M), Highlights (⇧⌥H)"));
    EXPECT_EQ(ImageEditorSpongeModeShortcut::helpText(),
              QString::fromUtf8("Sponge mode: Saturate (⇧⌥S), Desaturate (⇧⌥D)"));
}

TEST(ToolModeShortcut, ApplyingNeedsTheToolOnTheCanvas)
{
    test::ViewModelFixture f(QStringLiteral("Tones"), 8, 8);
    ImageEditorViewModel& model = f.model();
    model.tool.selectedTool = T::burn;
    // True means that the shortcut was taken: the range is stored and the status text names it
    // together with its keys.
    EXPECT_TRUE(applyToneRangeShortcut(model, R::highlights));
    EXPECT_EQ(model.brush.toneRange.get(), R::highlights);
    EXPECT_EQ(model.workspace.statusText.get(), QString::fromUtf8("Tone range: Highlights (⇧⌥H)"));
    // Burn is still selected, so the sponge shortcut is refused and must leave the mode at its
    // starting value.
    EXPECT_FALSE(applySpongeModeShortcut(model, M::desaturate));
    EXPECT_EQ(model.brush.spongeMode.get(), M::saturate);

    // The component library takes the canvas: the move tool works there.
    model.workspace.selectedLeftSidebarTab = NiltLeftSidebarTab::components;
    // The selected tool is still burn, so checking that alone would accept the key. The open
    // sidebar tab has to count as well, and a refusal keeps the highlights set before.
    EXPECT_FALSE(applyToneRangeShortcut(model, R::shadows));
    EXPECT_EQ(model.brush.toneRange.get(), R::highlights);

    // The tools tab has to come back first, otherwise the sponge shortcut would be refused for the
    // same reason.
    model.workspace.selectedLeftSidebarTab = NiltLeftSidebarTab::tools;
    model.tool.selectedTool = T::sponge;
    EXPECT_TRUE(applySpongeModeShortcut(model, M::desaturate));
    EXPECT_EQ(model.workspace.statusText.get(), QString::fromUtf8("Sponge mode: Desaturate (⇧⌥D)"));
}

TEST(ToolModeShortcut, PercentagesAreHeldToTheirRanges)
{
    test::ViewModelFixture f(QStringLiteral("Percent"), 8, 8);
    ImageEditorViewModel& model = f.model();
    const struct {
        double percent;
        double opacity;
    } opacities[] = {{3, 0.05}, {250, 1.0}, {40, 0.4}};
    // Opacity has a floor of 5 %, so 3 becomes 0.05 and not 0.03, and 250 is held at 1.0.
    for (const auto& c : opacities) {
        setToolOpacityPercent(model, c.percent);
        EXPECT_DOUBLE_EQ(model.brush.opacity.get(), c.opacity) << c.percent;
    }
    const struct {
        int digit;
        double opacity;
    } digits[] = {{0, 1.0}, {5, 0.5}, {1, 0.1}, {9, 0.9}};
    // A digit stands for tens of percent, 5 giving 0.5, except that 0 means 100 %. Read as plain
    // tens, it would fall to the opacity floor instead.
    for (const auto& c : digits) {
        setToolOpacityFromDigit(model, c.digit);
        EXPECT_DOUBLE_EQ(model.brush.opacity.get(), c.opacity) << c.digit;
    }
    const struct {
        double percent;
        double hardness;
    } hardnesses[] = {{-10, 0.0}, {120, 1.0}, {35, 0.35}};
    // Hardness may go down to 0, so −10 gives 0.0 here, where opacity would stop at 0.05.
    for (const auto& c : hardnesses) {
        setToolHardnessPercent(model, c.percent);
        EXPECT_DOUBLE_EQ(model.brush.hardness.get(), c.hardness) << c.percent;
    }
    // The summary is built from the model as it is now, so the status text matches only if the
    // last setter refreshed it after storing its value.
    EXPECT_EQ(model.workspace.statusText.get(), optionsPanelSummary(model));
}

// One editor window, shown and active, with the keys going where a user's
// keys go.
struct WindowFixture : test::EditorWindowFixture {
    // Sends the key to the focused widget, or to the window when nothing has focus, and then lets
    // the events settle so that the caller can read the model straight away.
    void type(Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier) const
    {
        QWidget* target = QApplication::focusWidget() ? QApplication::focusWidget() : window.get();
        QTest::keyClick(target, key, modifiers);
        test::settle();
    }
};

TEST(ToolModeShortcutWindow, OptionShiftLettersAndDigitsSetTheToolOptions)
{
    WindowFixture f;
    const Qt::KeyboardModifiers optionShift = Qt::AltModifier | Qt::ShiftModifier;
    f.type(Qt::Key_O);
    // Fatal, because the letters below mean a tone range only while dodge is selected.
    ASSERT_EQ(f.model().tool.selectedTool.get(), T::dodge);
    f.type(Qt::Key_H, optionShift);
    EXPECT_EQ(f.model().brush.toneRange.get(), R::highlights);
    EXPECT_EQ(f.model().workspace.statusText.get(), QString::fromUtf8("Tone range: Highlights (⇧⌥H)"));
    f.type(Qt::Key_S, optionShift);
    EXPECT_EQ(f.model().brush.toneRange.get(), R::shadows);
    EXPECT_EQ(f.model().brush.spongeMode.get(), M::saturate) << "the sponge's own letters wait for the sponge";

    // Set through the model and not by a key; settling lets the window catch up before the next
    // letter arrives.
    f.model().tool.selectedTool = T::sponge;
    test::settle();
    f.type(Qt::Key_D, optionShift);
    EXPECT_EQ(f.model().brush.spongeMode.get(), M::desaturate);
    EXPECT_EQ(f.model().brush.toneRange.get(), R::shadows);
    // The same keys chose shadows under dodge. The mode is desaturate at this point, so a return
    // to saturate proves that the key had an effect.
    f.type(Qt::Key_S, optionShift);
    EXPECT_EQ(f.model().brush.spongeMode.get(), M::saturate);

    f.type(Qt::Key_3);
    EXPECT_DOUBLE_EQ(f.model().brush.opacity.get(), 0.3);
    // The opacity is 0.3 beforehand, so reaching 1.0 shows that the 0 key was handled as full
    // opacity.
    f.type(Qt::Key_0);
    EXPECT_DOUBLE_EQ(f.model().brush.opacity.get(), 1.0);
}

} // namespace
} // namespace nilt
