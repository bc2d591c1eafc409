// The slices and hotspots panels through the real window and dock: shown
// from the Window menu, selected by a click on a row's header, edited by
// typing, and changed only through the operations.
#include "support/EditorWindowFixture.h"
#include "support/EventLoopSupport.h"
#include "support/ViewModelTestSupport.h"

#include "document/export/ImageEditorExportScope.h"
#include "editor/ImageEditorViewModel.h"
#include "platform/L10n.h"
#include "ui/app/NiltEditorWindow.h"
#include "ui/app/NiltEditorWorkspaceView.h"
#include "ui/panels/slices/ImageEditorHotspotPanel.h"
#include "ui/panels/slices/ImageEditorSlicePanel.h"
#include "ui/workspace/ImageEditorView.h"

#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QPointer>
#include <QTest>
#include <gtest/gtest.h>

#include <memory>

namespace nilt {
namespace {

using test::settle;
using test::waitUntil;
using Preset = ImageEditorSliceExportPreset;

// The panels put IDs into object names in this form, upper case and without braces. Names are
// matched exactly, so another spelling would find nothing.
QString uuidText(const QUuid& id) { return id.toString(QUuid::WithoutBraces).toUpper(); }
// Returns std::string so that GoogleTest prints readable text when a comparison fails.
std::string slicesPanelsUiText(const char* key) { return L10n::string(QLatin1String(key)).toStdString(); }

// Opens a real editor window and reaches the panels by object name, the model by reference. The
// two IDs serve for slices and hotspots alike, which live in separate lists. Widget pointers
// should be fetched again after a change, because the rows are rebuilt.
struct PanelsFixture : test::EditorWindowFixture {
    QUuid first = QUuid::createUuid();
    QUuid second = QUuid::createUuid();

    PanelsFixture() : EditorWindowFixture({.size = QSize(1500, 1400), .focus = Focus::nothing}) {}
    std::string status() const { return model().workspace.statusText.get().toStdString(); }
    const std::vector<ImageEditorSlice>& slices() const { return model().document.get().slices; }
    const std::vector<ImageEditorHotspot>& hotspots() const { return model().document.get().hotspots; }
    // Edits the document directly and then settles, so that the panel has built its rows by the
    // time a test looks for them.
    void addSlices()
    {
        model().document.modify([&](ImageEditorDocument& d) {
            d.slices.push_back(ImageEditorSlice(first, QStringLiteral("Hero"), QRectF(0, 0, 100, 50), std::nullopt));
            d.slices.push_back(ImageEditorSlice(second, QStringLiteral("Logo"), QRectF(10, 20, 40, 40), std::nullopt));
        });
        settle();
    }
    // The second hotspot starts without a link, so a link found there later must come from the
    // panel.
    void addHotspots()
    {
        model().document.modify([&](ImageEditorDocument& d) {
            d.hotspots.push_back(
                {first, QStringLiteral("Buy"), QRectF(0, 0, 50, 20), QStringLiteral("https://a.example")});
            d.hotspots.push_back({second, QStringLiteral("Help"), QRectF(60, 0, 50, 20), QString()});
        });
        settle();
    }
    // The widget as the panel shows it now (rows are rebuilt on changes).
    template <typename T = QWidget>
    T* find(const QString& name) const
    {
        // Lets pending rebuilds finish first; otherwise the search could return a widget that is
        // about to go.
        settle();
        for (T* widget : window->findChildren<T*>(name)) {
            // A hidden widget may carry the same name, so the first visible one is taken.
            if (widget->isVisible())
                return widget;
        }
        // Null means not on show, which tests use to check that something is absent.
        return nullptr;
    }
    // Names follow the pattern prefix, ID, part, as in \"image-editor-slice-<ID>-header\".
    template <typename T = QWidget>
    T* sliceWidget(const QUuid& id, const QString& part) const
    {
        return find<T>(QStringLiteral("image-editor-slice-") + uuidText(id) + u'-' + part);
    }
    // The same pattern with the hotspot prefix.
    template <typename T = QWidget>
    T* hotspotWidget(const QUuid& id, const QString& part) const
    {
        return find<T>(QStringLiteral("image-editor-hotspot-") + uuidText(id) + u'-' + part);
    }
    void click(QWidget* widget) const
    {
        // A fatal assertion returns from this helper alone; the calling test goes on with its
        // failure recorded.
        ASSERT_NE(widget, nullptr);
        QTest::mouseClick(widget, Qt::LeftButton, {}, QPoint(widget->width() / 2, widget->height() / 2));
        settle();
    }
    // Replaces a field's text by typing, then presses Return in it.
    void type(QLineEdit* field, const QString& typed, bool pressReturn = true) const
    {
        ASSERT_NE(field, nullptr);
        // Typing goes to the focused field, as the window's key handling
        // expects.
        field->setFocus();
        // Selecting all and pressing Backspace empties the field even when the text to type is
        // empty.
        field->selectAll();
        QTest::keyClick(field, Qt::Key_Backspace);
        QTest::keyClicks(field, typed);
        // Without Return the text stays an unsaved draft, which lets a test fill several fields
        // before saving them together.
        if (pressReturn)
            QTest::keyClick(field, Qt::Key_Return);
        settle();
    }
    // Chooses a menu command with the mouse: the top-level menu, its
    // submenu, then the row.
    void choose(const char* submenuID, const char* actionID) const
    {
        QMenu* top = window->findChild<QMenu*>(QStringLiteral("imageEditor.menu.window"));
        ASSERT_NE(top, nullptr);
        QMenuBar* bar = window->menuBar();
        // The geometry is in the menu bar's own coordinates, so the click has to be sent to the
        // bar and not to the menu.
        QTest::mouseClick(bar, Qt::LeftButton, {}, bar->actionGeometry(top->menuAction()).center());
        // The menu opens through the event loop, and its rows can be used once it is on screen.
        ASSERT_TRUE(waitUntil([top] { return top->isVisible(); }));
        QMenu* sub = nullptr;
        for (QAction* row : top->actions()) {
            if (row->menu() && row->menu()->objectName() == QLatin1String(submenuID))
                sub = row->menu();
        }
        ASSERT_NE(sub, nullptr) << submenuID;
        // Makes the submenu's row the current one, so that the Right key opens that submenu and
        // not another.
        top->setActiveAction(sub->menuAction());
        QTest::keyClick(top, Qt::Key_Right);
        // Turns null if the menu is deleted during the wait, where a plain pointer would dangle.
        QPointer<QMenu> shown(sub);
        ASSERT_TRUE(waitUntil([shown] { return shown && shown->isVisible(); }));
        QAction* action = window->findChild<QAction*>(QString::fromLatin1(actionID));
        ASSERT_NE(action, nullptr) << actionID;
        QTest::mouseClick(sub, Qt::LeftButton, {}, sub->actionGeometry(action).center());
        settle();
        // Closes popups still open so that they cannot swallow the next click. The limit of four
        // keeps a popup that will not close from hanging the test.
        for (int open = 0; open < 4 && QApplication::activePopupWidget(); ++open) {
            QApplication::activePopupWidget()->close();
            settle();
        }
    }
};

TEST(SlicesPanelsUi, TheWindowMenuShowsBothPanelsInTheDock)
{
    PanelsFixture f;
    // The panel starts hidden; without this check the menu command might have had nothing to do.
    EXPECT_EQ(f.find(QStringLiteral("image-editor-slices-panel")), nullptr);
    f.choose("imageEditor.menu.window.slices", "imageEditor.action.slicesShowPanel");
    ASSERT_TRUE(waitUntil([&] { return f.find(QStringLiteral("image-editor-slices-panel")) != nullptr; }));
    auto* empty = f.find<QLabel>(QStringLiteral("image-editor-slices-empty"));
    ASSERT_NE(empty, nullptr);
    EXPECT_EQ(empty->text().toStdString(), slicesPanelsUiText("imageEditor.slices.empty"));
    // The hint goes with a filled list, and the empty text takes its place until then; the checks
    // after addSlices see the two trade places.
    EXPECT_EQ(f.find(QStringLiteral("image-editor-slices-hint")), nullptr);

    f.choose("imageEditor.menu.window.hotspots", "imageEditor.action.hotspotsShowPanel");
    ASSERT_TRUE(waitUntil([&] { return f.find(QStringLiteral("image-editor-hotspots-empty")) != nullptr; }));

    f.addSlices();
    EXPECT_EQ(f.find(QStringLiteral("image-editor-slices-empty")), nullptr);
    EXPECT_NE(f.find(QStringLiteral("image-editor-slices-hint")), nullptr);
    auto* frameY = f.sliceWidget<QLineEdit>(f.second, QStringLiteral("y"));
    ASSERT_NE(frameY, nullptr);
    // The second slice's frame starts at y 20 and is shown without decimals.
    EXPECT_EQ(frameY->text(), QStringLiteral("20"));
}

TEST(SlicesPanelsUi, ARowIsSelectedByItsHeaderAndEditsItsSliceAndPresets)
{
    PanelsFixture f;
    // Shows the panel through the model; the way through the menu has its own test.
    f.model().workspace.isSlicesPanelVisible = true;
    f.addSlices();
    ASSERT_TRUE(waitUntil([&] { return f.sliceWidget(f.second, QStringLiteral("header")) != nullptr; }));
    EXPECT_EQ(f.sliceWidget(f.second, QStringLiteral("preset-add")), nullptr) << "only a selected row can add";

    // The click makes this slice the export target, which is what gives the row its add button.
    f.click(f.sliceWidget(f.second, QStringLiteral("header")));
    EXPECT_EQ(f.model().documentLevel.exportSettings.get().sliceID, f.second);
    EXPECT_EQ(f.model().documentLevel.exportSettings.get().scope, ImageEditorExportScope::slice);

    // Two presets from the export settings: at 1×, then at 2×.
    f.click(f.sliceWidget(f.second, QStringLiteral("preset-add")));
    // The scale has to change between the two clicks, since a second preset with equal settings
    // would be refused as a repeat.
    ImageEditorExportSettings settings = f.model().documentLevel.exportSettings;
    settings.scale = 2;
    f.model().documentLevel.exportSettings = settings;
    f.click(f.sliceWidget(f.second, QStringLiteral("preset-add")));
    ASSERT_EQ(f.slices()[1].exportPresets->size(), 2u);
    // The buttons reflect the ends of the list: the first preset cannot go up, the last cannot go
    // down.
    EXPECT_FALSE(f.sliceWidget<QAbstractButton>(f.second, QStringLiteral("preset-0-up"))->isEnabled());
    EXPECT_TRUE(f.sliceWidget<QAbstractButton>(f.second, QStringLiteral("preset-0-down"))->isEnabled());
    EXPECT_FALSE(f.sliceWidget<QAbstractButton>(f.second, QStringLiteral("preset-1-down"))->isEnabled());
    f.click(f.sliceWidget(f.second, QStringLiteral("preset-1-up")));
    // The presets were added in the order 1×, 2×, so the one with the suffix \"@2x\" in front
    // proves the swap.
    EXPECT_EQ(f.slices()[1].exportPresets->front().suffix, QStringLiteral("@2x"));

    // A value of letters is refused and the stored value shows again.
    f.type(f.sliceWidget<QLineEdit>(f.second, QStringLiteral("preset-0-value")), QStringLiteral("abc"));
    EXPECT_EQ(f.status(), slicesPanelsUiText("imageEditor.status.sliceExportPresetInvalid"));
    // Looked up afresh, because the row may have been rebuilt after the refusal.
    EXPECT_EQ(f.sliceWidget<QLineEdit>(f.second, QStringLiteral("preset-0-value"))->text(), QStringLiteral("2"));
    f.type(f.sliceWidget<QLineEdit>(f.second, QStringLiteral("preset-0-suffix")), QStringLiteral("big"));
    EXPECT_EQ(f.slices()[1].exportPresets->front().suffix, QStringLiteral("big"));

    // The last format is PDF: its size is fixed, its suffix stays editable.
    auto* format = f.sliceWidget<QComboBox>(f.second, QStringLiteral("preset-0-format"));
    ASSERT_NE(format, nullptr);
    // End picks the last entry of the combo box without opening its list.
    QTest::keyClick(format, Qt::Key_End);
    settle();
    // The size falls back from 2 to scale 1 along with the change to PDF, while the suffix typed
    // before is kept.
    EXPECT_EQ(f.slices()[1].exportPresets->front(),
              Preset(u"big", ImageEditorExportFormat::pdf, ImageEditorSliceExportConstraint::scale, 1));
    EXPECT_FALSE(f.sliceWidget(f.second, QStringLiteral("preset-0-value"))->isEnabled());
    EXPECT_FALSE(f.sliceWidget(f.second, QStringLiteral("preset-0-apply-value"))->isEnabled());
    EXPECT_FALSE(f.sliceWidget(f.second, QStringLiteral("preset-0-constraint"))->isEnabled());
    EXPECT_TRUE(f.sliceWidget(f.second, QStringLiteral("preset-0-suffix"))->isEnabled());

    // Name and frame are saved together; a decimal comma is no number.
    f.type(f.sliceWidget<QLineEdit>(f.second, QStringLiteral("name")), QStringLiteral("Badge"), false);
    // The header shows the draft name at once, although Return was not pressed and the document
    // still has the old one.
    EXPECT_EQ(f.sliceWidget<QLabel>(f.second, QStringLiteral("header-title"))->text(), QStringLiteral("Badge"));
    f.type(f.sliceWidget<QLineEdit>(f.second, QStringLiteral("x")), QStringLiteral("1,5"), false);
    f.click(f.sliceWidget(f.second, QStringLiteral("save")));
    EXPECT_EQ(f.status(), slicesPanelsUiText("imageEditor.status.sliceInvalidFrame"));
    // The bad x holds back the name too: a save takes all the fields or none.
    EXPECT_EQ(f.slices()[1].name, QStringLiteral("Logo"));
    // Return in this one field saves the whole draft, so the name typed earlier arrives together
    // with x.
    f.type(f.sliceWidget<QLineEdit>(f.second, QStringLiteral("x")), QStringLiteral("30"));
    EXPECT_EQ(f.slices()[1].name, QStringLiteral("Badge"));
    // Only x moves, from 10 to 30; the untouched fields write back their old values.
    EXPECT_EQ(f.slices()[1].frame, QRectF(30, 20, 40, 40));

    f.click(f.sliceWidget(f.second, QStringLiteral("header-delete")));
    ASSERT_EQ(f.slices().size(), 1u);
    // Deleting the export target hands the role to the remaining slice instead of leaving an ID
    // that points nowhere.
    EXPECT_EQ(f.model().documentLevel.exportSettings.get().sliceID, f.first);
    EXPECT_NE(f.sliceWidget(f.first, QStringLiteral("preset-add")), nullptr) << "the first slice is the target now";
}

TEST(SlicesPanelsUi, TheHotspotsPanelSelectsSilentlyAndSavesTheLink)
{
    PanelsFixture f;
    f.model().workspace.isHotspotsPanelVisible = true;
    f.addHotspots();
    ASSERT_TRUE(waitUntil([&] { return f.hotspotWidget(f.second, QStringLiteral("header")) != nullptr; }));
    // A marker text: selecting a hotspot must not replace it.
    f.model().workspace.statusText = QStringLiteral("kept");
    f.click(f.hotspotWidget(f.second, QStringLiteral("header")));
    EXPECT_EQ(f.model().workspace.selectedHotspotID.get(), f.second);
    EXPECT_EQ(f.status(), "kept");

    f.type(f.hotspotWidget<QLineEdit>(f.second, QStringLiteral("url")), QStringLiteral("mailto:help@example.com"),
           false);
    f.type(f.hotspotWidget<QLineEdit>(f.second, QStringLiteral("width")), QStringLiteral("5,5"), false);
    f.click(f.hotspotWidget(f.second, QStringLiteral("save")));
    EXPECT_EQ(f.status(), slicesPanelsUiText("imageEditor.status.hotspotInvalidFrame"));
    // The link was fine, but the refused width keeps it from being stored as well.
    EXPECT_EQ(f.hotspots()[1].url, QString());
    // The refused draft stays in the field to be corrected, unlike a preset's value, which goes
    // back to the stored one.
    EXPECT_EQ(f.hotspotWidget<QLineEdit>(f.second, QStringLiteral("width"))->text(), QStringLiteral("5,5"));
    // A valid width and Return now save the link that was still waiting in its field.
    f.type(f.hotspotWidget<QLineEdit>(f.second, QStringLiteral("width")), QStringLiteral("30"));
    EXPECT_EQ(f.hotspots()[1].url, QStringLiteral("mailto:help@example.com"));
    // The width goes from 50 to 30, with position and height as before.
    EXPECT_EQ(f.hotspots()[1].frame, QRectF(60, 0, 30, 20));

    f.click(f.hotspotWidget(f.second, QStringLiteral("header-delete")));
    ASSERT_EQ(f.hotspots().size(), 1u);
    // The selection passes to the hotspot that is left.
    EXPECT_EQ(f.model().workspace.selectedHotspotID.get(), f.first);
}

} // namespace
} // namespace nilt
