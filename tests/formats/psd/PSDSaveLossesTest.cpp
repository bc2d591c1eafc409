// What a PSD written from a document loses, and that the user hears of it
// before an export and from the compatibility command.
#include "support/EditorWindowFixture.h"
#include "support/ExportPanelsStandIn.h"
#include "support/EventLoopSupport.h"
#include "support/ViewModelTestSupport.h"

#include "document/ImageEditorDocument.h"
#include "editor/ImageEditorViewModel.h"
#include "export/ImageEditorExportPanelPresenter.h"
#include "formats/psd/PSDSaveLosses.h"
#include "platform/L10n.h"
#include "ui/app/NiltEditorWindow.h"
#include "ui/export/ImageEditorExportPanels.h"

#include <QAction>
#include <QApplication>
#include <QMenu>
#include <QMessageBox>
#include <QPushButton>
#include <QTimer>
#include <gtest/gtest.h>

#include <memory>

namespace nilt {
namespace {

using LossKind = ImageEditorPSDSaveLossKind;

// The image has the layer's own size of 8 by 8, as do the masks made below.
ImageEditorLayer pixels(const char* name)
{
    ImageEditorLayer layer = ImageEditorLayer::make(QString::fromLatin1(name), QSizeF(8, 8));
    layer.image = test::ViewModelFixture::image(8, 8, Qt::red);
    return layer;
}

ImageEditorLayer adjustment()
{
    return ImageEditorLayer::adjustmentLayer(QStringLiteral("Levels"), ImageEditorAdjustment::levels, {}, QSizeF(8, 8),
                                             1);
}

// Takes the layer by value, so calls can be nested and the caller's layer is untouched. With
// `effectsOn` false the shadow stays enabled under a switched-off master switch, which must count
// as no effect.
ImageEditorLayer withShadow(ImageEditorLayer layer, bool effectsOn = true)
{
    layer.style.edit().shadowEnabled = true;
    layer.style.edit().effectsEnabled = effectsOn;
    return layer;
}

// Switching the mask off leaves its image on the layer, so a case can tell a mask that is present
// from one that is in use.
ImageEditorLayer withMask(ImageEditorLayer layer, bool on = true)
{
    layer.setMask(test::ViewModelFixture::image(8, 8, Qt::white));
    layer.isMaskEnabled = on;
    return layer;
}

ImageEditorLayer withVectorMask(ImageEditorLayer layer)
{
    ImageEditorShapeContent outline;
    outline.kind = ImageEditorShapeKind::ellipse;
    layer.vectorMask = outline;
    return layer;
}

// A filter that is off is still in the layer's list, so a count of losses cannot go by the list
// being non-empty.
ImageEditorLayer withSmartFilter(ImageEditorLayer layer, bool on = true)
{
    layer.smartFilters.push_back(
        ImageEditorSmartFilter::make(QUuid::createUuid(), ImageEditorFilter::gaussianBlur, 1, {}, on));
    return layer;
}

TEST(PSDSaveLosses, NameWhatTheFileCannotKeepInKindOrder)
{
    struct Case {
        const char* what;
        std::vector<ImageEditorLayer> layers;
        std::vector<ImageEditorPSDSaveLoss> losses;
    };
    // Counts are of layers, one per kind of loss, and the order is that of the kinds. In the
    // fourth case the shadow comes first in the document but is listed last, with 2 for "a" and
    // "c". In the last case three layers have effects, but the mask on "c" is off, so only 2 masks
    // are combined.
    const Case cases[] = {
        {"plain pixels keep everything", {pixels("a"), pixels("b")}, {}},
        {"switched-off effects and filters are not drawn",
         {withShadow(withSmartFilter(pixels("a"), false), false)},
         {}},
        {"an adjustment layer is left out", {pixels("a"), adjustment()}, {{LossKind::adjustmentLayerLeftOut, 1}}},
        {"counted by layer, listed in kind order",
         {withShadow(pixels("a")), withSmartFilter(pixels("b")), adjustment(), withShadow(pixels("c"))},
         {{LossKind::adjustmentLayerLeftOut, 1},
          {LossKind::smartFilterFlattened, 1},
          {LossKind::layerEffectsFlattened, 2}}},
        {"a mask without effects keeps its settings", {withMask(pixels("a")), withVectorMask(pixels("b"))}, {}},
        {"a mask beside effects is combined with them",
         {withShadow(withMask(pixels("a"))), withShadow(withVectorMask(pixels("b"))),
          withShadow(withMask(pixels("c"), false))},
         {{LossKind::layerEffectsFlattened, 3}, {LossKind::maskCombinedWithEffects, 2}}},
    };
    for (const Case& c : cases) {
        ImageEditorDocument document;
        document.layers = c.layers;
        // The comparison covers order as well as counts, so a right set of losses in layer order
        // would fail.
        EXPECT_EQ(ImageEditorPSDCodec::saveLosses(document), c.losses) << c.what;
    }
}

// Answers the loss notice as told and notes what it was shown; a save panel
// shown counts as the export going ahead.
struct NoticePresenter : test::ExportPanelsStandIn {
    // The answer to a notice that asks; false stands for Cancel, so a test must set it before an
    // export can go ahead.
    bool saves = false;
    // One entry for each notice, oldest first: the lines shown, and whether it asked to save. It
    // is not cleared between commands, so later checks index past the earlier notices.
    std::vector<std::pair<QStringList, bool>> notices;
    bool presentPSDSaveLosses(const QStringList& losses, bool asksToSave) override
    {
        notices.emplace_back(losses, asksToSave);
        // A notice that only tells returns false whatever `saves` holds, as there is no save to
        // agree to.
        return asksToSave && saves;
    }
};

// An editor window whose document has one loss of each of three kinds: the adjustment layer gives
// the first, and the one masked layer with a shadow gives both others.
struct LossyWindow : test::EditorWindowFixture {
    NoticePresenter presenter;

    LossyWindow() : EditorWindowFixture({.focus = Focus::nothing})
    {
        // The layers are added to a copy, which is then assigned back whole, and the window is
        // left to settle before a test triggers anything.
        ImageEditorDocument document = window->viewModel().document.get();
        document.layers.push_back(adjustment());
        document.layers.push_back(withShadow(withMask(pixels("Title"))));
        window->viewModel().document = std::move(document);
        test::settle();
    }
    QAction* action(const char* id) const { return menuItem(id); }
};

TEST(PSDSaveLossesWindow, ExportAsPSDTellsTheLossesFirstAndACancelSavesNothing)
{
    LossyWindow f;
    // Titles in the order of the kinds, the same order saveLosses returns, since the lists are
    // compared line by line.
    const QStringList expected{title(LossKind::adjustmentLayerLeftOut), title(LossKind::layerEffectsFlattened),
                               title(LossKind::maskCombinedWithEffects)};
    f.action("imageEditor.action.exportAsPSD")->trigger();
    test::settle();
    ASSERT_EQ(f.presenter.notices.size(), 1u);
    EXPECT_EQ(f.presenter.notices[0], std::make_pair(expected, true));
    // No save panel may have been shown: the losses are put to the user before a file name is
    // asked for.
    EXPECT_EQ(f.presenter.savePanels, 0);
    EXPECT_EQ(f.window->viewModel().workspace.statusText.get(),
              L10n::string(QStringLiteral("imageEditor.status.psdSaveCancelled")));

    // The same export with the other answer reaches the save panel. It also shows a second notice,
    // which counts in the total checked below.
    f.presenter.saves = true;
    f.action("imageEditor.action.exportAsPSD")->trigger();
    test::settle();
    EXPECT_EQ(f.presenter.savePanels, 1);

    // The compatibility command has the same to say for a document that was
    // never a PSD, and only tells.
    auto* fileMenu = f.window->findChild<QMenu*>(QStringLiteral("shell.menu.file"));
    ASSERT_NE(fileMenu, nullptr);
    emit fileMenu->aboutToShow(); // as opening the menu does
    QAction* report = f.action("imageEditor.action.psdCompatibilityReport");
    ASSERT_NE(report, nullptr);
    EXPECT_TRUE(report->isEnabled());
    report->trigger();
    test::settle();
    // Two notices came from the exports and the third from the report. It has the same lines but
    // false for asking to save.
    ASSERT_EQ(f.presenter.notices.size(), 3u);
    EXPECT_EQ(f.presenter.notices[2], std::make_pair(expected, false));
}

// The window's own notice: the lines listed, Cancel refusing the save.
TEST(PSDSaveLossesWindow, TheNoticeListsTheLossesAndCancelRefuses)
{
    auto window = std::make_unique<NiltEditorWindow>(test::testDefaults());
    // The unique_ptr owns the window; if closing it deleted it as well, it would be destroyed
    // twice.
    window->setAttribute(Qt::WA_DeleteOnClose, false);
    window->show();
    window->activateWindow();
    test::settle();
    ImageEditorExportPanels panels;
    QString shown;
    // Queued before the notice is opened, because that call does not return until the box is
    // answered. The timer fires inside the box's own event loop, and the locals captured by
    // reference outlive it since the call is still on the stack.
    QTimer::singleShot(0, [&] {
        // Looked up anew on each use, and null until a message box is the active modal widget,
        // which is what the wait polls for.
        const auto box = [] { return qobject_cast<QMessageBox*>(QApplication::activeModalWidget()); };
        ASSERT_TRUE(test::waitUntil([&] { return box() != nullptr; }));
        EXPECT_EQ(box()->objectName(), QStringLiteral("image-editor-psd-save-losses"));
        // The panels object is never handed the window, so the box has to find its parent by
        // itself.
        EXPECT_EQ(box()->parentWidget(), window.get());
        // Copied out before the click, since the box can no longer be reached this way once it
        // closes.
        shown = box()->informativeText();
        box()->findChild<QPushButton*>(QStringLiteral("image-editor-psd-save-losses-cancel"))->click();
    });
    // Asks to save, so false here is the Cancel click and not the fixed answer of a notice that
    // only tells.
    EXPECT_FALSE(panels.presentPSDSaveLosses({QStringLiteral("First loss"), QStringLiteral("Second loss")}, true));
    EXPECT_TRUE(shown.contains(QStringLiteral("First loss")) && shown.contains(QStringLiteral("Second loss")))
        << shown.toStdString();
}

} // namespace
} // namespace nilt
