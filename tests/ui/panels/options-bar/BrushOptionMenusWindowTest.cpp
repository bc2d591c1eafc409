// The brush options bar's menus through the real window: a preset row or a
// toggle writes its setting, clamped and saved, and the menus show what the
// settings hold, however they were written.
#include "support/PictureLayerWindow.h"

#include "editor/paint/ImageEditorBrushDynamicsPreferences.h"
#include "paint/ImageEditorBrushSettingsOperations.h"
#include "platform/L10n.h"
#include "ui/panels/options-bar/ImageEditorToolOptionsContent.h"

#include <QAction>
#include <QMenu>
#include <QToolButton>

namespace nilt {
namespace {

using test::settle;
using BrushMenuSetting = ImageEditorBrushSettingsState;

// The saved brush record is shared by the run's windows: none before, none after.
struct SavedBrushRecordCleared {
    // Clearing at both ends keeps a record left by an earlier window out of this test, and this
    // test's record out of the next.
    SavedBrushRecordCleared() { clear(); }
    ~SavedBrushRecordCleared() { clear(); }
    static void clear() { test::testDefaults().remove(QString(ImageEditorBrushDynamicsPreferences::defaultsKey)); }
};

// Opens a window with the brush selected for each test and finds menu entries by localised title,
// as a user would read them.
class BrushOptionMenusWindow : public ::testing::Test {
protected:
    // Members are built in this order and destroyed in reverse, so the record is removed before
    // the window opens and again after it is gone, including anything written while it closes.
    SavedBrushRecordCleared cleared;
    test::PictureLayerWindow f;

    BrushOptionMenusWindow()
    {
        f.model().tool.selectedTool = ImageEditorTool::brush;
        settle();
    }

    QMenu* menuOf(const char* identifier) const
    {
        auto* button = f.view().rootLayout()->toolOptions()->findChild<QToolButton*>(QLatin1String(identifier));
        // Null stands for a missing button as well as for a button without a menu, so callers
        // assert on the result before using it.
        return button ? button->menu() : nullptr;
    }
    static QAction* entry(QMenu& menu, const char* titleKey)
    {
        for (QAction* action : menu.actions()) {
            if (action->text() == L10n::string(QLatin1String(titleKey)))
                return action;
        }
        return nullptr;
    }
    static QAction* preset(QMenu& menu, const char* titleKey, int value)
    {
        QAction* sub = entry(menu, titleKey);
        if (!sub || !sub->menu())
            return nullptr;
        for (QAction* action : sub->menu()->actions()) {
            // The row is found by the number stored in its data, not by its text, so the way a
            // value is written on screen does not matter.
            if (action->data().toInt() == value)
                return action;
        }
        return nullptr;
    }
    double saved(const char* key) const
    {
        const ImageEditorBrushDynamicsPreferences record =
            ImageEditorBrushDynamicsPreferences::load(test::testDefaults());
        // The stored record is loaded anew and turned into JSON to be read by key. An unknown key
        // gives 0, so a check is telling only for a value other than 0.
        return toJson(record).value(QLatin1String(key)).toDouble();
    }
};

TEST_F(BrushOptionMenusWindow, PresetRowsAndTogglesWriteTheirSettingsAndShowThem)
{
    QMenu* scatter = menuOf("image-editor-brush-scattering");
    ASSERT_TRUE(scatter);

    QAction* twoHundred = preset(*scatter, "imageEditor.option.scatter", 200);
    ASSERT_TRUE(twoHundred);
    twoHundred->trigger();
    settle();
    EXPECT_EQ(f.model().brush.brushScatter.get(), 200);
    EXPECT_EQ(saved("scatter"), 200);
    EXPECT_TRUE(twoHundred->isChecked());

    // The count's jitter waits for a count above one.
    QAction* jitter = entry(*scatter, "imageEditor.option.scatterCountJitter");
    ASSERT_TRUE(jitter);
    // The cleared record leaves the count at its default, not above one, so the entry starts
    // disabled; choosing 8 enables this same action.
    EXPECT_FALSE(jitter->isEnabled());
    QAction* eight = preset(*scatter, "imageEditor.option.scatterCount", 8);
    ASSERT_TRUE(eight);
    eight->trigger();
    settle();
    EXPECT_EQ(f.model().brush.brushScatterCount.get(), 8);
    EXPECT_TRUE(jitter->isEnabled());

    QAction* bothAxes = entry(*scatter, "imageEditor.option.scatterBothAxes");
    ASSERT_TRUE(bothAxes);
    bothAxes->trigger();
    settle();
    EXPECT_TRUE(f.model().brush.brushScatterBothAxes.get());
    EXPECT_TRUE(bothAxes->isChecked());

    // Written elsewhere (as automation writes): clamped, and the menu follows.
    setBrushSetting(f.model(), &BrushMenuSetting::brushScatter, 5000);
    settle();
    // 5000 is cut to 1000, which has a preset row of its own, so the check mark moves there from
    // 200.
    EXPECT_EQ(f.model().brush.brushScatter.get(), 1000);
    EXPECT_FALSE(twoHundred->isChecked());
    EXPECT_TRUE(preset(*scatter, "imageEditor.option.scatter", 1000)->isChecked());

    QMenu* tip = menuOf("image-editor-brush-roundness");
    ASSERT_TRUE(tip);
    QAction* angle = preset(*tip, "imageEditor.option.brushAngle", -45);
    ASSERT_TRUE(angle);
    angle->trigger();
    settle();
    // A negative preset must survive both the write to the setting and the saving, sign included.
    EXPECT_EQ(f.model().brush.brushTipAngleDegrees.get(), -45);
    EXPECT_EQ(saved("tipAngleDegrees"), -45);
}

} // namespace
} // namespace nilt
