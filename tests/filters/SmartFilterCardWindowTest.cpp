// The inspector's smart filter cards in an editor window: the header's
// commands, the blend row, the mask row, the loaded card's badge and the
// steppers' mixed values; and the card's texts as a table.
#include "support/EditorViewFixture.h"
#include "support/EventLoopSupport.h"
#include "support/ViewModelTestSupport.h"

#include "document/filters/ImageEditorSmartFilter.h"
#include "editor/ImageEditorViewModel.h"
#include "platform/EnumNames.h"
#include "platform/L10n.h"
#include "ui/controls/ImageEditorFilterPopUpButton.h"
#include "ui/filters/ImageEditorSmartFilterMaskThumbnail.h"
#include "ui/inspector/ImageEditorInspectorControls.h"
#include "ui/inspector/ImageEditorInspectorValueStepper.h"
#include "ui/inspector/sections/ImageEditorSmartFilterCardRows.h"
#include "ui/workspace/EditorButtonSurface.h"
#include "ui/workspace/ImageEditorView.h"
#include "workspace/inspector/ImageEditorSmartFilterCardTexts.h"
#include "workspace/state/ImageEditorViewState.h"

#include <QLabel>
#include <QScrollArea>
#include <QToolButton>
#include <QTest>
#include <gtest/gtest.h>

#include <memory>

namespace nilt {
namespace {

using test::settle;
namespace Texts = ImageEditorSmartFilterCardTexts;

// The names of the card widgets end in the filter's id, in upper case and without braces. QUuid
// writes lower case, so a lookup by name would miss without the conversion.
QString idText(const QUuid& id) { return id.toString(QUuid::WithoutBraces).toUpper(); }
QString filterCardWindowText(const char* key) { return L10n::string(QLatin1String(key)); }

TEST(SmartFilterCardTexts, ValuesRoundHalfAwayAndMixedOrUnavailableReadAsWords)
{
    using D = ImageEditorSmartFilterValueState<double>;
    EXPECT_EQ(Texts::percent(D::value(0.125)),
              L10n::format(QStringLiteral("imageEditor.option.percentPreset"), qint64(13)));
    EXPECT_EQ(Texts::percent(D::value(1)),
              L10n::format(QStringLiteral("imageEditor.option.percentPreset"), qint64(100)));
    EXPECT_EQ(Texts::feather(D::value(2.5)),
              L10n::format(QStringLiteral("imageEditor.option.smartFilterMaskFeatherValue"), qint64(3)));
    EXPECT_EQ(Texts::percent(D::mixed()), filterCardWindowText("imageEditor.properties.multipleValues"));
    EXPECT_EQ(Texts::feather(D::unavailable()), QString());
    using B = ImageEditorSmartFilterValueState<bool>;
    EXPECT_EQ(Texts::inverted(B::value(true)), filterCardWindowText("imageEditor.state.smartFilterMaskInverted"));
    EXPECT_EQ(Texts::inverted(B::value(false)), filterCardWindowText("imageEditor.state.smartFilterMaskNormal"));
    EXPECT_EQ(Texts::inverted(B::mixed()), filterCardWindowText("imageEditor.properties.multipleValues"));
    using M = ImageEditorSmartFilterValueState<ImageEditorBlendMode>;
    EXPECT_EQ(Texts::blendMode(M::value(ImageEditorBlendMode::screen), ImageEditorBlendMode::normal),
              title(ImageEditorBlendMode::screen));
    // The second argument is a fallback for the unavailable state: multiply is shown here, but the
    // mixed state below ignores it.
    EXPECT_EQ(Texts::blendMode(M::unavailable(), ImageEditorBlendMode::multiply),
              title(ImageEditorBlendMode::multiply));
    EXPECT_EQ(Texts::blendMode(M::mixed(), ImageEditorBlendMode::multiply),
              filterCardWindowText("imageEditor.properties.multipleValues"));
    // The first flag says the filter is loaded, the second that the panel differs from it. Changes
    // without a loaded filter give no badge at all.
    EXPECT_EQ(Texts::badge(false, true), std::nullopt);
    EXPECT_EQ(Texts::badge(true, false), filterCardWindowText("imageEditor.state.editing"));
    EXPECT_EQ(Texts::badge(true, true), filterCardWindowText("imageEditor.state.editingModified"));
}

// Opens an editor on a document with two added image layers. The active one, Photo, holds a blur
// at index 0 and a masked median at index 1; Other holds one blur at index 0. The tests address
// filters both by id and by position, so a change to the order here changes what they check.
class SmartFilterCardWindow : public ::testing::Test, public test::EditorViewFixture {
protected:
    QUuid layerID, otherID, blurID, medianID;

    SmartFilterCardWindow()
    {
        ImageEditorLayer layer = ImageEditorLayer::make(QStringLiteral("Photo"), QSizeF(200, 100));
        layer.image = test::ViewModelFixture::image(200, 100, Qt::red);
        layer.frame = QRectF(50, 40, 200, 100);
        ImageEditorSmartFilter blur =
            ImageEditorSmartFilter::make(QUuid::createUuid(), ImageEditorFilter::gaussianBlur, 0.5, {});
        ImageEditorSmartFilter median =
            ImageEditorSmartFilter::make(QUuid::createUuid(), ImageEditorFilter::median, 0.5, {});
        // Four by four needs 16 bytes, one for each pixel. Of Photo's two filters just the median
        // has a mask, so the mask row can be tested with and without one.
        median.mask = ImageEditorSelectionMask{4, 4, SharedBytes(std::vector<std::uint8_t>(16, 255))};
        blurID = blur.id;
        medianID = median.id;
        layer.smartFilters = {blur, median};
        layerID = layer.id;
        ImageEditorLayer other = ImageEditorLayer::make(QStringLiteral("Other"), QSizeF(200, 100));
        other.image = test::ViewModelFixture::image(200, 100, Qt::blue);
        other.frame = layer.frame;
        other.smartFilters = {
            ImageEditorSmartFilter::make(QUuid::createUuid(), ImageEditorFilter::gaussianBlur, 0.5, {})};
        otherID = other.id;
        ImageEditorDocument document = viewModel->document.get();
        document.layers.push_back(other);
        document.layers.push_back(layer);
        document.selectedLayerID = layer.id;
        document.selectedLayerIDs = {layer.id};
        viewModel->document = std::move(document);
        open(Properties::expanded, QSize(1400, 1400));
    }

    // The id must belong to a layer in the document, as the search result is dereferenced at once.
    // The reference points into the document held at that moment, so the tests call this again
    // after each click rather than keep it.
    const ImageEditorLayer& layer(const QUuid& id) const
    {
        return *std::ranges::find(viewModel->document.get().layers, id, &ImageEditorLayer::id);
    }
    // Finds a widget of type T by prefix plus filter id. A miss records a failure but does not end
    // the test, so the result can still be null; click() checks for that itself.
    template <typename T = EditorButtonSurface>
    T* part(const char* prefix, const QUuid& id) const
    {
        T* widget = view->findChild<T*>(QLatin1String(prefix) + idText(id));
        EXPECT_NE(widget, nullptr) << prefix;
        return widget;
    }
    // Scrolls the widget into view in every scroll area around it, then settles so the new
    // position holds before the mouse event goes to its centre. The second settle lets the
    // inspector catch up with the edit. The assertion leaves this helper only; the calling test
    // goes on.
    void click(QWidget* widget) const
    {
        ASSERT_NE(widget, nullptr);
        for (QWidget* parent = widget->parentWidget(); parent; parent = parent->parentWidget()) {
            if (auto* scroll = qobject_cast<QScrollArea*>(parent))
                scroll->ensureWidgetVisible(widget);
        }
        settle();
        QTest::mouseClick(widget, Qt::LeftButton, Qt::NoModifier, widget->rect().center());
        settle();
    }
    std::vector<QUuid> filterIDs(const QUuid& id) const
    {
        std::vector<QUuid> ids;
        for (const ImageEditorSmartFilter& filter : layer(id).smartFilters)
            ids.push_back(filter.id);
        return ids;
    }
    std::size_t undoDepth() const { return viewModel->undoStack.size(); }
};

// Each of the four clicks, on move, disable, duplicate and remove, must leave exactly one undo
// step, hence depth + 4 near the end.
TEST_F(SmartFilterCardWindow, HeaderReordersTogglesDuplicatesAndRemovesItsFilter)
{
    ASSERT_TRUE(test::waitUntil([this] {
        return view->findChild<QWidget*>(QStringLiteral("image-editor-smart-filter-move-down-") + idText(blurID));
    }));
    // The first filter cannot move up, the last cannot move down.
    EXPECT_FALSE(part("image-editor-smart-filter-move-up-", blurID)->isEnabled());
    EXPECT_FALSE(part("image-editor-smart-filter-move-down-", medianID)->isEnabled());
    const std::size_t depth = undoDepth();
    // The list goes from blur, median to median, blur. The blur is now last, so its up button
    // comes on and its down button goes off, and from here the median is index 0.
    click(part("image-editor-smart-filter-move-down-", blurID));
    EXPECT_EQ(filterIDs(layerID), (std::vector<QUuid>{medianID, blurID}));
    EXPECT_EQ(undoDepth(), depth + 1);
    EXPECT_TRUE(part("image-editor-smart-filter-move-up-", blurID)->isEnabled());
    EXPECT_FALSE(part("image-editor-smart-filter-move-down-", blurID)->isEnabled());

    // The button's text names what a click would do, so an enabled filter reads as Disable. The
    // same pointer is read after the click, which needs the card to be updated in place, not
    // rebuilt.
    EditorButtonSurface* enable = part("image-editor-smart-filter-enable-", medianID);
    EXPECT_EQ(enable->text(), filterCardWindowText("imageEditor.action.layerSmartFilterDisable"));
    click(enable);
    EXPECT_FALSE(layer(layerID).smartFilters[0].isEnabled);
    EXPECT_EQ(enable->text(), filterCardWindowText("imageEditor.action.layerSmartFilterEnable"));

    click(part("image-editor-smart-filter-duplicate-", medianID));
    ASSERT_EQ(layer(layerID).smartFilters.size(), 3u);
    // The copy lands right after its source: median, median, blur. Had it gone to the end, index 1
    // would be the blur.
    EXPECT_EQ(layer(layerID).smartFilters[1].kind, ImageEditorFilter::median);
    click(part("image-editor-smart-filter-remove-", blurID));
    ASSERT_EQ(layer(layerID).smartFilters.size(), 2u);
    EXPECT_EQ(undoDepth(), depth + 4);
    settle();
    EXPECT_EQ(view->findChild<QWidget*>(QStringLiteral("image-editor-smart-filter-card-") + idText(blurID)), nullptr);
}

TEST_F(SmartFilterCardWindow, BlendRowAndMaskRowWriteTheirFilter)
{
    auto* picker = part<ImageEditorFilterPickerHost>("image-editor-smart-filter-blend-mode-", blurID);
    ASSERT_TRUE(picker);
    EXPECT_TRUE(picker->isEnabled());
    EXPECT_EQ(picker->accessibleDescription(), title(ImageEditorBlendMode::normal));
    // The item is found by title, so the test does not depend on the menu's order. If multiply is
    // missing, -1 stays and stops the test before the choice.
    int multiply = -1;
    for (int i = 0; i < picker->picker()->numberOfItems(); ++i) {
        if (picker->picker()->itemTitle(i) == title(ImageEditorBlendMode::multiply))
            multiply = i;
    }
    ASSERT_GE(multiply, 0);
    picker->picker()->userDidChooseItem(multiply);
    settle();
    EXPECT_EQ(layer(layerID).smartFilters[0].blendMode, ImageEditorBlendMode::multiply);
    EXPECT_EQ(picker->accessibleDescription(), title(ImageEditorBlendMode::multiply));

    // The blur has no mask: no switch; the median's mask switches off and clears.
    EXPECT_FALSE(part("image-editor-smart-filter-mask-toggle-", blurID)->isVisible());
    EditorButtonSurface* toggle = part("image-editor-smart-filter-mask-toggle-", medianID);
    ASSERT_TRUE(toggle->isVisible());
    click(toggle);
    // Switching off keeps the mask and its thumbnail; the clear button below is what removes the
    // mask itself.
    EXPECT_FALSE(layer(layerID).smartFilters[1].isMaskEnabled);
    EXPECT_EQ(toggle->text(), filterCardWindowText("imageEditor.action.smartFilterMaskEnable"));
    EXPECT_FALSE(part<ImageEditorSmartFilterMaskThumbnail>("image-editor-smart-filter-mask-thumbnail-", medianID)
                     ->isMaskEnabled());
    click(part("image-editor-smart-filter-mask-clear-", medianID));
    EXPECT_FALSE(layer(layerID).smartFilters[1].mask.has_value());
}

TEST_F(SmartFilterCardWindow, TitleLoadsTheFilterAndTheBadgeFollowsPendingEdits)
{
    auto* title = part<ImageEditorInspectorElidedLabel>("image-editor-smart-filter-load-", medianID);
    ASSERT_TRUE(title);
    QLabel* badge = part<QLabel>("image-editor-smart-filter-badge-", medianID);
    EXPECT_FALSE(badge->isVisible());
    click(title);
    EXPECT_EQ(viewModel->filterControls.loadedSmartFilterID.get(), std::optional<QUuid>(medianID));
    EXPECT_TRUE(badge->isVisible());
    EXPECT_GT(badge->width(), 0) << "the badge keeps room beside the title";
    EXPECT_EQ(badge->text(), filterCardWindowText("imageEditor.state.editing"));
    EditorButtonSurface* update = part("image-editor-smart-filter-update-", medianID);
    EXPECT_FALSE(update->isEnabled());
    EXPECT_FALSE(part("image-editor-smart-filter-discard-", medianID)->isEnabled());

    // The stored strength is 0.5, so 0.9 is a pending edit. Update stores it and keeps the filter
    // loaded, which is why the badge returns to editing rather than hiding.
    viewModel->filterControls.filterIntensity = 0.9;
    settle();
    EXPECT_EQ(badge->text(), filterCardWindowText("imageEditor.state.editingModified"));
    EXPECT_TRUE(update->isEnabled());
    EXPECT_TRUE(part("image-editor-smart-filter-discard-", medianID)->isEnabled());
    click(update);
    EXPECT_DOUBLE_EQ(layer(layerID).smartFilters[1].intensity, 0.9);
    EXPECT_EQ(badge->text(), filterCardWindowText("imageEditor.state.editing"));
}

TEST_F(SmartFilterCardWindow, MixedOpacityShowsMultipleValuesAndOneClickWritesBoth)
{
    ImageEditorDocument document = viewModel->document.get();
    // Photo's blur gets 0.5 and Other's 0.8, both at index 0, with Photo still active. The title
    // then reads as multiple values, while the stepper's own value is the active layer's 0.5.
    for (ImageEditorLayer& l : document.layers.editAll()) {
        if (l.id == otherID)
            l.smartFilters[0].opacity = 0.8;
        if (l.id == layerID)
            l.smartFilters[0].opacity = 0.5;
    }
    document.selectedLayerIDs = {layerID, otherID};
    viewModel->document = std::move(document);
    settle();
    auto* opacity = part<ImageEditorInspectorValueStepper>("image-editor-smart-filter-opacity-", blurID);
    ASSERT_TRUE(opacity);
    EXPECT_TRUE(opacity->titleText().endsWith(filterCardWindowText("imageEditor.properties.multipleValues")))
        << opacity->titleText().toStdString();
    EXPECT_DOUBLE_EQ(opacity->shownValue(), 0.5);
    const std::size_t history = viewModel->document.get().history.size();
    // One step adds 0.05 to the shown 0.5 and writes the result to both layers: 0.55 and 0.55, not
    // 0.55 and 0.85. Both writes share one history entry, and with equal values the title shows a
    // number again.
    click(opacity->incrementButton());
    EXPECT_DOUBLE_EQ(layer(layerID).smartFilters[0].opacity, 0.55);
    EXPECT_DOUBLE_EQ(layer(otherID).smartFilters[0].opacity, 0.55);
    EXPECT_EQ(viewModel->document.get().history.size(), history + 1);
    EXPECT_EQ(opacity->titleText(), filterCardWindowText("imageEditor.option.opacity") + u' '
                                        + L10n::format(QStringLiteral("imageEditor.option.percentPreset"), qint64(55)));

    // The clear button shows while a selected layer has smart filters.
    EditorButtonSurface* clear =
        view->findChild<EditorButtonSurface*>(QStringLiteral("image-editor-smart-filter-clear"));
    ASSERT_TRUE(clear && clear->isVisible());
    // Clears the filters of both selected layers, not just the active one's. With none left the
    // button hides.
    click(clear);
    EXPECT_TRUE(layer(layerID).smartFilters.empty());
    EXPECT_TRUE(layer(otherID).smartFilters.empty());
    EXPECT_FALSE(clear->isVisible());
}

} // namespace
} // namespace nilt
