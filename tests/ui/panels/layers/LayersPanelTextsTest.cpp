// Every text the layers panel shows a user (titles, tooltips, accessible
// names) is looked up in the string table: a key missing from the table
// would show as the key itself.
#include "layers/LayerStack.h"
#include "support/EventLoopSupport.h"
#include "support/RightDockBuilt.h"
#include "support/ViewModelTestSupport.h"

#include "document/filters/ImageEditorSmartFilter.h"
#include "editor/ImageEditorViewModel.h"
#include "platform/EnumNames.h"
#include "ui/app/NiltEditorWindow.h"
#include "ui/app/NiltEditorWorkspaceView.h"
#include "ui/assembly/ImageEditorRootLayout.h"
#include "ui/panels/layers/ImageEditorLayersPanel.h"
#include "ui/workspace/ImageEditorView.h"

#include <QAbstractButton>
#include <QLabel>
#include <QLineEdit>
#include <QScrollArea>
#include <gtest/gtest.h>

#include <memory>

namespace nilt {
namespace {

using test::settle;

// Gives one entry for each text below root that still holds a key, in the form "object-name
// tooltip: imageEditor.some.key". findChildren goes down through all depths and takes hidden
// widgets too, so a text is checked even while its control is not on show. The texts of root
// itself are not looked at.
QStringList rawKeys(const QWidget& root)
{
    QStringList found;
    const auto check = [&](const QWidget& widget, const QString& what, const QString& text) {
        // A match anywhere in the text counts, so a key set into a longer sentence is caught as
        // well as one standing alone.
        if (text.contains(QStringLiteral("imageEditor.")))
            found << widget.objectName() + u' ' + what + QStringLiteral(": ") + text;
    };
    for (const QWidget* widget : root.findChildren<QWidget*>()) {
        check(*widget, QStringLiteral("tooltip"), widget->toolTip());
        check(*widget, QStringLiteral("accessible name"), widget->accessibleName());
        check(*widget, QStringLiteral("accessible description"), widget->accessibleDescription());
        if (const auto* button = qobject_cast<const QAbstractButton*>(widget))
            check(*widget, QStringLiteral("text"), button->text());
        if (const auto* label = qobject_cast<const QLabel*>(widget))
            check(*widget, QStringLiteral("text"), label->text());
        // The placeholder is checked rather than the field's text, since the text can be the
        // user's own input.
        if (const auto* field = qobject_cast<const QLineEdit*>(widget))
            check(*widget, QStringLiteral("placeholder"), field->placeholderText());
    }
    return found;
}

TEST(LayersPanelTexts, RowsOfEveryLockStateShowLocalisedTexts)
{
    auto window = std::make_unique<NiltEditorWindow>(test::testDefaults());
    // The unique_ptr owns the window. If closing deleted it as well, it would be destroyed twice.
    window->setAttribute(Qt::WA_DeleteOnClose, false);
    window->show();
    ImageEditorView& view = *window->workspace().editorView();
    // The panel is looked up in the window further down, so the test stops here if the dock is not
    // built in time.
    ASSERT_TRUE(test::waitUntil([&] { return test::isRightDockBuilt(view); }));

    // Both states of each toggle: one layer with every lock off, one with
    // every lock on, a locked group and an unlinked mask.
    test::LayerStack stack;
    stack.add("Open");
    // All writes through this reference come before the next add, so they do not depend on it
    // staying valid while the stack grows.
    ImageEditorLayer& shut = stack.add("Shut");
    shut.isLocked = true;
    shut.locksPixels = true;
    shut.locksPosition = true;
    shut.locksTransparentPixels = true;
    ImageEditorLayer& masked = stack.add("Masked", "Folder");
    QImage mask(4, 4, QImage::Format_RGBA8888_Premultiplied);
    mask.fill(Qt::white);
    masked.setMask(PlatformImage(QSizeF(4, 4), mask));
    masked.isMaskLinked = false;
    stack.group("Folder").isLocked = true;

    // The edits go into a copy that is written back in one assignment. Layers and selection arrive
    // together, and the selected ids do not point at layers the document lacks.
    ImageEditorDocument document = window->viewModel().document.get();
    document.layers = stack.layers;
    document.selectedLayerIDs = stack.ids({QStringLiteral("Open"), QStringLiteral("Shut")});
    document.selectedLayerID = stack.id(QStringLiteral("Shut"));
    window->viewModel().document = std::move(document);
    settle();

    const auto* panel = window->findChild<ImageEditorLayersPanel*>(QStringLiteral("image-editor-layers-panel"));
    ASSERT_NE(panel, nullptr);
    // Comparing with an empty list, instead of testing for emptiness, makes a failure print the
    // widgets and texts at fault.
    EXPECT_EQ(rawKeys(*panel), QStringList());
}

// A name wider than its row ends in an ellipsis; a short one shows whole.
TEST(LayersPanelTexts, ALongNameEndsInAnEllipsisAndAShortOneShowsWhole)
{
    auto window = std::make_unique<NiltEditorWindow>(test::testDefaults());
    window->setAttribute(Qt::WA_DeleteOnClose, false);
    window->show();
    ImageEditorView& view = *window->workspace().editorView();
    ASSERT_TRUE(test::waitUntil([&] { return test::isRightDockBuilt(view); }));
    const QString longName = QStringLiteral("Hero illustration for the spring campaign, final version 3");
    test::LayerStack stack;
    stack.add("Sky");
    stack.add(longName.toUtf8().constData());
    ImageEditorDocument document = window->viewModel().document.get();
    document.layers = stack.layers;
    window->viewModel().document = std::move(document);
    settle();

    const auto* panel = window->findChild<ImageEditorLayersPanel*>(QStringLiteral("image-editor-layers-panel"));
    ASSERT_NE(panel, nullptr);
    // The label's text() stays the full name even when a shorter one is painted, so the painted
    // text is read from the shownText property. repaint() paints at once, without waiting for the
    // event loop, so the property is read after a fresh paint. The fallback text keeps a missing
    // label apart from one that shows nothing.
    const auto shown = [&](const QString& name) {
        for (QLabel* label : panel->findChildren<QLabel*>()) {
            if (label->text() == name && label->isVisible()) {
                label->repaint();
                return label->property("shownText").toString();
            }
        }
        return QStringLiteral("<no label>");
    };
    const QString elided = shown(longName);
    EXPECT_TRUE(elided.endsWith(QChar(0x2026))) << elided.toStdString();
    EXPECT_LT(elided.size(), longName.size());
    // Without its last character, the ellipsis, the shown text must be the start of the name:
    // "Hero illus…" would leave "Hero illus". A name cut in the middle or at its start fails here.
    EXPECT_TRUE(longName.startsWith(elided.chopped(1))) << elided.toStdString();
    EXPECT_EQ(shown(QStringLiteral("Sky")), QStringLiteral("Sky"));
}

// The name keeps its room first: a layer's mode and badges give way to it
// (the opacity keeps its place), and smart filter rows stay inside the
// panel. The window's dock needs no bar, so its rows have its whole width.
TEST(LayersPanelTexts, TheNameKeepsItsRoomBeforeTheModeAndBadges)
{
    auto window = std::make_unique<NiltEditorWindow>(test::testDefaults());
    window->setAttribute(Qt::WA_DeleteOnClose, false);
    window->show();
    ImageEditorView& view = *window->workspace().editorView();
    // The dock can be null before it is made, hence the check before isVisible(). The wait is for
    // a visible dock, because the test compares widths as laid out on screen.
    ASSERT_TRUE(test::waitUntil([&] {
        const QScrollArea* dock = view.rootLayout()->rightDock();
        return dock && dock->isVisible();
    }));
    const QString name = QStringLiteral("Harbour photo");
    test::LayerStack stack;
    stack.add("Base");
    // Blend mode, mask, shadow and clipping are set on one layer so that they compete with its
    // name for the same row. Base lies below it, which gives the clipping a layer to clip to.
    ImageEditorLayer& busy = stack.add(name.toUtf8().constData());
    busy.blendMode = ImageEditorBlendMode::difference;
    QImage mask(4, 4, QImage::Format_RGBA8888_Premultiplied);
    mask.fill(Qt::white);
    busy.setMask(PlatformImage(QSizeF(4, 4), mask));
    busy.style.edit().shadowEnabled = true;
    busy.isClippingMask = true;
    ImageEditorLayer& filtered = stack.add("Filtered");
    filtered.smartFilters.push_back(
        ImageEditorSmartFilter::make(QUuid::createUuid(), ImageEditorFilter::lensCorrection, 1, {}));
    filtered.smartFilters.back().blendMode = ImageEditorBlendMode::linearLight;
    ImageEditorDocument document = window->viewModel().document.get();
    document.layers = stack.layers;
    window->viewModel().document = std::move(document);
    settle();

    auto* panel = window->findChild<ImageEditorLayersPanel*>(QStringLiteral("image-editor-layers-panel"));
    ASSERT_NE(panel, nullptr);
    const auto shown = [&](const QString& text) {
        for (QLabel* label : panel->findChildren<QLabel*>()) {
            if (label->text() == text && label->isVisible()) {
                label->repaint();
                return label->property("shownText").toString();
            }
        }
        return QStringLiteral("<no label>");
    };
    // Equality fails both for a shortened name and for the "<no label>" fallback.
    EXPECT_EQ(shown(name), name);
    // The expected name comes from title(), so the check holds in whatever language the table is
    // in.
    const QString filterName = title(ImageEditorFilter::lensCorrection);
    EXPECT_EQ(shown(filterName), filterName);
    for (QWidget* row : panel->findChildren<QWidget*>()) {
        if (row->objectName().startsWith(QStringLiteral("image-editor-layer-smart-filter-")) && row->isVisible()) {
            // The row's corner is mapped to the panel's coordinates, as its own position is
            // relative to its parent. QRect::right() is left + width - 1: in a panel 300 wide the
            // limit is 299, so a row at x 10 may be 290 wide, while 291 would reach 300 and fail.
            const QRect inPanel(row->mapTo(panel, QPoint()), row->size());
            EXPECT_LE(inPanel.right(), panel->rect().right()) << row->objectName().toStdString();
        }
    }
}

} // namespace
} // namespace nilt
