// The dark filter and blend-mode pop-ups, driven through their menus.
#include "ui/controls/ImageEditorDarkFilterPickers.h"
#include "ui/controls/ImageEditorFilterPopUpButton.h"

#include <QAction>
#include <QMenu>
#include <QTest>
#include <gtest/gtest.h>

namespace nilt {
namespace {

// Makes picker views from bindings over local values and makes most choices by triggering menu
// actions directly, with no menu open. A choice runs from the action through the binding's setter
// into the bound value, and the title label must show it at once. In the other direction, the
// blend tests change the bound value and then call updateView, which the fixture wraps in update.
// The fixture's binding counts its writes, so a choice that writes nothing can be told from one
// that writes.
void choose(ImageEditorFilterPopUpButton& popUp, int index)
{
    // ASSERT_LT returns from this helper only, so a bad index records a failure and the calling
    // test goes on.
    ASSERT_LT(index, popUp.menu()->actions().size());
    popUp.menu()->actions()[index]->trigger();
}

QString shownTitle(const ImageEditorFilterPickerHost& host)
{
    return host.displayedTitleLabel()->attributedStringValue().text;
}

TEST(DarkFilterPicker, ShowsTheBoundFilterAndWritesAChoiceAtOnce)
{
    ImageEditorFilter bound = ImageEditorFilter::median;
    const ImageEditorDarkFilterPicker picker{ControlBinding<ImageEditorFilter>::over(bound)};
    std::unique_ptr<ImageEditorFilterPickerHost> host(picker.makeView());
    ImageEditorFilterPopUpButton& popUp = *host->picker();

    EXPECT_EQ(popUp.numberOfItems(), 23);
    EXPECT_EQ(popUp.itemTitle(0), title(ImageEditorFilter::gaussianBlur));
    EXPECT_EQ(popUp.indexOfSelectedItem(), 5);
    // Comparing isNull() with i != 5 checks both directions: an icon on item 5 and none on the 22
    // others.
    for (int i = 0; i < popUp.numberOfItems(); ++i)
        EXPECT_EQ(popUp.menu()->actions()[i]->icon().isNull(), i != 5) << "only the selected item has the check mark";
    EXPECT_EQ(shownTitle(*host), title(ImageEditorFilter::median));
    EXPECT_EQ(host->displayedTitleLabel()->attributedStringValue().foreground, QColor::fromRgbF(0.92f, 0.92f, 0.92f));

    choose(popUp, 8);
    EXPECT_EQ(bound, ImageEditorFilter::emboss);
    EXPECT_EQ(shownTitle(*host), title(ImageEditorFilter::emboss)) << "shown before any update arrives";
}

TEST(DarkFilterPicker, NeitherPartTakesFocusAndAClickOnTheTitleOpensTheMenu)
{
    ImageEditorFilter bound = ImageEditorFilter::pixelate;
    const ImageEditorDarkFilterPicker picker{ControlBinding<ImageEditorFilter>::over(bound)};
    std::unique_ptr<ImageEditorFilterPickerHost> host(picker.makeView());
    host->resize(200, 24);
    host->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(host.get()));
    // The three pointers have different types, and the braced list needs a single one, hence the
    // casts to QWidget*.
    for (QWidget* widget : {static_cast<QWidget*>(host.get()), static_cast<QWidget*>(host->picker()),
                            static_cast<QWidget*>(host->displayedTitleLabel())})
        EXPECT_EQ(widget->focusPolicy(), Qt::NoFocus);
    // The title covers x from 9 up to 175 of the 200 pixels, so the pixel read at x = 4 belongs to
    // the field and not to the label.
    EXPECT_EQ(host->displayedTitleLabel()->geometry(), QRect(9, 0, 166, 24));

    // A field pixel left of the title: white 0.3, and 0.25 while pressed.
    EXPECT_NEAR(host->grab().toImage().pixelColor(4, 12).redF(), 0.3, 0.01);
    // Through the window, so the click is routed to the widget under it.
    QTest::mousePress(host->windowHandle(), Qt::LeftButton, {}, QPoint(30, 12));
    QCoreApplication::processEvents();
    EXPECT_TRUE(host->picker()->menu()->isVisible()) << "the click went through the title label";
    EXPECT_TRUE(host->picker()->isHighlighted());
    EXPECT_NEAR(host->grab().toImage().pixelColor(4, 12).redF(), 0.25, 0.01);
    // Only a press was sent and no release, so it is the hiding of the menu that must end the
    // highlight.
    host->picker()->menu()->hide();
    EXPECT_FALSE(host->picker()->isHighlighted());
}

TEST(DarkSmartFilterBlendPicker, OffersEveryLayerModeAndTheMultipleValuesItemWhenMixed)
{
    const auto plain = ImageEditorDarkSmartFilterBlendPicker::menuItems(false);
    ASSERT_EQ(plain.size(), 27u);
    EXPECT_EQ(plain.front().mode, ImageEditorBlendMode::normal);
    EXPECT_EQ(plain.back().mode, ImageEditorBlendMode::luminosity);
    const auto mixed = ImageEditorDarkSmartFilterBlendPicker::menuItems(true);
    ASSERT_EQ(mixed.size(), 28u);
    // The extra item carries no mode, which is how it is told from the real ones. The others move
    // up by one: item i of the plain list is item i + 1 here.
    EXPECT_FALSE(mixed.front().mode.has_value());
    EXPECT_TRUE(std::equal(plain.begin(), plain.end(), mixed.begin() + 1));
}

class BlendPickerTest : public ::testing::Test {
protected:
    // The picker is a temporary; the host is what lasts from one update to the next, so the same
    // view is taken from plain to mixed and back.
    void update(bool isMixed) { ImageEditorDarkSmartFilterBlendPicker{binding(), isMixed}.updateView(*host); }
    // Both lambdas capture this, so the binding must not outlive the fixture. The setter counts a
    // write even when the mode stays the same.
    ControlBinding<ImageEditorBlendMode> binding()
    {
        return {[this] { return bound; },
                [this](const ImageEditorBlendMode& mode) {
                    bound = mode;
                    ++writes;
                }};
    }
    ImageEditorFilterPopUpButton& popUp() { return *host->picker(); }

    ImageEditorBlendMode bound = ImageEditorBlendMode::multiply;
    int writes = 0;
    // Declared last, because members are initialised in order and makeView may already read bound
    // through the binding.
    std::unique_ptr<ImageEditorFilterPickerHost> host{
        ImageEditorDarkSmartFilterBlendPicker{binding(), false}.makeView()};
};

TEST_F(BlendPickerTest, SelectsTheBoundModeOrTheMultipleValuesItem)
{
    EXPECT_EQ(popUp().objectName(), QStringLiteral("image-editor-smart-filter-blend-mode-picker"));
    EXPECT_EQ(popUp().numberOfItems(), 27);
    EXPECT_EQ(popUp().indexOfSelectedItem(), 2);

    update(true);
    EXPECT_EQ(popUp().numberOfItems(), 28);
    EXPECT_EQ(popUp().indexOfSelectedItem(), 0);
    choose(popUp(), 0);
    EXPECT_EQ(writes, 0) << "the multiple-values item changes nothing";
    // With the extra item in front, index 4 is item 3 of the plain list, screen. After
    // update(false) the same mode is therefore selected at 3.
    choose(popUp(), 4);
    EXPECT_EQ(bound, ImageEditorBlendMode::screen);

    update(false);
    EXPECT_EQ(popUp().numberOfItems(), 27);
    EXPECT_EQ(popUp().indexOfSelectedItem(), 3);
    EXPECT_EQ(shownTitle(*host), title(ImageEditorBlendMode::screen));
}

// Rebuilding the items must rebuild the list a chosen index is read through,
// even when no item can be selected afterwards: every item chosen writes the
// mode it shows.
TEST_F(BlendPickerTest, AfterARebuildWithNothingSelectedEveryChoiceWritesTheModeItShows)
{
    // Going through the mixed state forces the next update to change the item list, from 28 back
    // to 27. passThrough is not among those 27, so the selected index becomes -1.
    update(true);
    bound = ImageEditorBlendMode::passThrough;
    update(false);
    ASSERT_EQ(popUp().numberOfItems(), 27);
    EXPECT_EQ(popUp().indexOfSelectedItem(), -1);
    EXPECT_EQ(shownTitle(*host), title(ImageEditorBlendMode::passThrough)) << "the field names the bound mode";

    for (int index = 0; index < popUp().numberOfItems(); ++index) {
        // Each round starts from passThrough again, so a choice that wrote nothing would leave a
        // title that matches no item.
        bound = ImageEditorBlendMode::passThrough;
        update(false);
        choose(popUp(), index);
        EXPECT_EQ(title(bound), popUp().itemTitle(index)) << "item " << index;
        EXPECT_EQ(shownTitle(*host), popUp().itemTitle(index));
    }
}

} // namespace
} // namespace nilt
