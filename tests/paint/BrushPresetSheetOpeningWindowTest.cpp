// The brush preset manager sheet's opening through F5 in a real window: the
// sheet the window made ahead in its idle moments opens with nothing drawn
// again, and shows what a sheet made at that moment would, whatever changed
// while it waited.
#include "support/IdleLoopSupport.h"
#include "support/PictureLayerWindow.h"

#include "editor/paint/ImageEditorBrushPresetPanelSettings.h"
#include "paint/ImageEditorBrushPresetManager.h"
#include "paint/ImageEditorBrushPresets.h"
#include "platform/UserDefaults.h"
#include "ui/panels/brush-presets/ImageEditorBrushPresetManagerView.h"
#include "ui/panels/brush-presets/ImageEditorBrushPresetThumbnail.h"
#include "ui/workspace/ImageEditorViewSheets.h"

#include <QDialog>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QStackedWidget>
#include <QToolButton>

namespace nilt {
namespace {

using namespace Qt::StringLiterals;
using test::settle;

// Everything a user reads in a manager: each row (its text, its preset,
// whether it is drawn selected), the list's mode, the labels and the pane.
QStringList shownContents(const ImageEditorBrushPresetManagerView& manager)
{
    QStringList shown;
    const auto* list = manager.findChild<QListWidget*>(u"image-editor-brush-preset-list"_s);
    shown << QString::number(int(list->viewMode())) << QString::number(list->iconSize().width());
    for (int row = 0; row < list->count(); ++row) {
        const QListWidgetItem* item = list->item(row);
        shown << item->text() + u'|' + item->data(Qt::UserRole + 1).toString() + u'|'
                     + item->background().color().name(QColor::HexArgb) + u'|'
                     + QString::number(item->icon().availableSizes().value(0).width());
    }
    for (const char* name : {"image-editor-brush-preset-count", "image-editor-brush-preset-showing",
                             "image-editor-brush-preset-detail-name", "image-editor-brush-preset-detail-summary"})
        shown << manager.findChild<QLabel*>(QString::fromLatin1(name))->text();
    for (const char* name : {"image-editor-brush-preset-detail-favorite", "image-editor-brush-preset-manager-rename"})
        shown << manager.findChild<QPushButton*>(QString::fromLatin1(name))->text();
    shown << manager.findChild<QToolButton*>(u"image-editor-brush-preset-sort"_s)->text();
    shown << QString::number(manager.findChild<QStackedWidget*>(u"image-editor-brush-preset-detail"_s)->currentIndex());
    return shown;
}

struct SheetWindow : test::StoredBrushPresetsCleared, test::PictureLayerWindow {
    SheetWindow() { model().tool.selectedTool = ImageEditorTool::brush; }
    ~SheetWindow() { settingsDefaults().remove(QString(ImageEditorBrushPresetPanelSettings::layoutDefaultsKey)); }

    UserDefaults& settingsDefaults() const { return *model().documentLevel.workspacePreferencesDefaults; }
    ImageEditorViewSheets& sheets() const { return *view().findChild<ImageEditorViewSheets*>(); }
    QDialog* shownSheet() const { return window->findChild<QDialog*>(u"image-editor-brush-preset-manager-sheet"_s); }

    // The sheet made ahead, once its idle steps have run: they run only
    // in turns where the loop waits.
    QDialog* madeAhead() const
    {
        if (!test::waitIdleUntil([this] { return sheets().isSheetMadeAheadReady(); }))
            return nullptr;
        return sheets().sheetMadeAhead();
    }
    ImageEditorBrushPresetManagerView* openWithF5() const
    {
        type(Qt::Key_F5);
        if (!test::waitUntil([this] { return shownSheet() && shownSheet()->isVisible(); }))
            return nullptr;
        return shownSheet()->findChild<ImageEditorBrushPresetManagerView*>();
    }
    // What a manager made now shows.
    QStringList madeNow() const
    {
        ImageEditorBrushPresetManagerView fresh(model());
        return shownContents(fresh);
    }
};

TEST(BrushPresetSheetOpeningWindow, F5OpensTheSheetMadeAheadWithNothingDrawnAgain)
{
    SheetWindow f;
    applyBrushPreset(f.model(), ImageEditorBrushPreset::builtInPresets()[2]);
    f.model().brush.brushSize = 50;
    createBrushPreset(f.model());
    settle();
    QDialog* ahead = f.madeAhead();
    ASSERT_TRUE(ahead);
    EXPECT_FALSE(ahead->isVisible());
    EXPECT_EQ(f.shownSheet(), nullptr);

    const std::int64_t drawn = brushPresetThumbnailsDrawn();
    ImageEditorBrushPresetManagerView* manager = f.openWithF5();
    ASSERT_TRUE(manager);
    EXPECT_EQ(f.shownSheet(), ahead);
    EXPECT_EQ(f.sheets().sheetMadeAhead(), nullptr);
    EXPECT_EQ(brushPresetThumbnailsDrawn(), drawn);
    EXPECT_EQ(manager->selection(),
              ImageEditorBrushPresetSelectionState::single(f.model().brush.customBrushPresets.get()[0].id));
    EXPECT_EQ(shownContents(*manager), f.madeNow());

    // Closed, it goes as before, and another is made ahead for next time.
    QTest::mouseClick(manager->findChild<QPushButton*>(u"image-editor-brush-preset-done"_s), Qt::LeftButton);
    ASSERT_TRUE(test::waitUntil([&] { return !f.model().documentLevel.isBrushPresetManagerPresented.get(); }));
    QDialog* next = f.madeAhead();
    ASSERT_TRUE(next);
    settle();
    EXPECT_FALSE(next->isVisible());
    EXPECT_EQ(f.shownSheet(), nullptr);
}

TEST(BrushPresetSheetOpeningWindow, WhatChangedWhileTheSheetWaitedShowsAsItOpens)
{
    SheetWindow f;
    ASSERT_TRUE(f.madeAhead());
    const auto& builtIn = ImageEditorBrushPreset::builtInPresets();
    // Changes a hidden sheet draws nothing for, each opened on at once and
    // after a quiet moment, which a waiting sheet catches up in when the
    // change is the view model's.
    struct Change {
        std::function<void()> make;
        bool isHeard = true;
    };
    const Change changes[] = {
        {[&] { applyBrushPreset(f.model(), builtIn[3]); }},
        {[&] { toggleBrushPresetFavorite(f.model(), builtIn[1].id); }},
        {[&] { f.model().brush.brushSize = 7; }},
        // As another window's sheet leaves it.
        {[&] {
             ImageEditorBrushPresetPanelSettings::save(f.settingsDefaults(), ImageEditorBrushPresetPanelLayout::grid);
         },
         false},
    };
    for (const bool quietFirst : {false, true}) {
        for (std::size_t i = 0; i < std::size(changes); ++i) {
            SCOPED_TRACE(testing::Message() << "change " << i << (quietFirst ? " after a quiet moment" : " at once"));
            QDialog* ahead = f.madeAhead();
            ASSERT_TRUE(ahead);
            const std::int64_t drawn = brushPresetThumbnailsDrawn();
            changes[i].make();
            settle();
            EXPECT_EQ(brushPresetThumbnailsDrawn(), drawn);
            const bool caughtUpFirst = quietFirst && changes[i].isHeard;
            if (caughtUpFirst) {
                ASSERT_TRUE(test::waitIdleUntil([&] { return brushPresetThumbnailsDrawn() > drawn; }));
                settle();
            }
            const std::int64_t caughtUp = brushPresetThumbnailsDrawn();
            ImageEditorBrushPresetManagerView* manager = f.openWithF5();
            ASSERT_TRUE(manager);
            EXPECT_EQ(f.shownSheet(), ahead);
            if (caughtUpFirst) {
                EXPECT_EQ(brushPresetThumbnailsDrawn(), caughtUp);
            }
            EXPECT_EQ(shownContents(*manager), f.madeNow());
            // Closed by the user, or by whatever lowers its flag: either way
            // the next is made ahead.
            if (quietFirst)
                f.model().documentLevel.isBrushPresetManagerPresented = false;
            else
                f.shownSheet()->reject();
            ASSERT_TRUE(test::waitUntil(
                [&] { return !f.model().documentLevel.isBrushPresetManagerPresented.get() && !f.shownSheet(); }));
            ImageEditorBrushPresetPanelSettings::save(f.settingsDefaults(), ImageEditorBrushPresetPanelLayout::list);
        }
    }
}

} // namespace
} // namespace nilt
