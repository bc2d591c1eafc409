/*
 * Checks small parts of the layer panel that need no editor window: which action a click on a
 * thumbnail asks for, how tab titles look, and how an image is redrawn into a bitmap of its own.
 * The click rules are plain functions of the sidebar tab, the kind of thumbnail and the modifier
 * keys, so they are run through tables of cases. Each case is tried in the tools tab for its
 * expected answer and in the components tab, where no action may result.
 */
#include "document/layers/BitmapBackedCopy.h"
#include "input/ImageEditorLayerThumbnailSelectionPolicy.h"
#include "platform/WorkingFormat.h"
#include "ui/panels/ImageEditorLayerPanelTabAppearance.h"
#include "ui/panels/ImageEditorLayerPanelTabNativeLabel.h"

#include <QImage>
#include <gtest/gtest.h>

namespace nilt {
namespace {

namespace Policy = ImageEditorLayerThumbnailSelectionPolicy;
using Source = ImageEditorLayerThumbnailSelectionSource;
using Mode = ImageEditorSelectionMode;

constexpr Qt::KeyboardModifiers none = Qt::NoModifier;
// On macOS Qt by default reports the Command key as ControlModifier and the Control key as
// MetaModifier, so this and ctl follow the keys of a Mac keyboard.
constexpr Qt::KeyboardModifiers cmd = Qt::ControlModifier;
constexpr Qt::KeyboardModifiers opt = Qt::AltModifier;
constexpr Qt::KeyboardModifiers shift = Qt::ShiftModifier;
constexpr Qt::KeyboardModifiers ctl = Qt::MetaModifier;

TEST(ThumbnailSelectionPolicy, CommandClicksLoadSelectionsByMode)
{
    struct Case {
        Qt::KeyboardModifiers keys;
        // Empty when the click must not load a selection at all.
        std::optional<Mode> mode;
    };
    // Shift and Alt choose the mode only while cmd is held, and both together mean intersect.
    // Adding ctl instead turns the click into none of these.
    const Case cases[] = {
        {cmd, Mode::replace},
        {cmd | Qt::KeypadModifier, Mode::replace}, // keypad and the like are ignored
        {shift | cmd, Mode::add},
        {opt | cmd, Mode::subtract},
        {shift | opt | cmd, Mode::intersect},
        {ctl | cmd, std::nullopt},
        {none, std::nullopt},
        {shift, std::nullopt},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(Policy::selectionMode(NiltLeftSidebarTab::tools, c.keys), c.mode) << int(c.keys);
        EXPECT_EQ(Policy::selectionMode(NiltLeftSidebarTab::components, c.keys), std::nullopt) << int(c.keys);
    }
}

TEST(ThumbnailSelectionPolicy, MaskRulesAskForExactKeysAndNeverOverlap)
{
    struct Case {
        Source source;
        Qt::KeyboardModifiers keys;
        // The expected answers of three separate functions. At most one is true in a row, so a
        // single click cannot start two mask actions.
        bool toggle, solo, rubylith;
    };
    // An extra key cancels a rule instead of being ignored: Shift toggles a mask, but Shift with
    // ctl or cmd does nothing here. The kind of thumbnail counts too, as Alt alone works on a
    // raster mask and not on a vector mask.
    const Case cases[] = {
        {Source::rasterMask, shift, true, false, false},        {Source::vectorMask, shift, true, false, false},
        {Source::transparency, shift, false, false, false},     {Source::rasterMask, opt, false, true, false},
        {Source::vectorMask, opt, false, false, false},         {Source::rasterMask, shift | opt, false, false, true},
        {Source::rasterMask, shift | ctl, false, false, false}, {Source::rasterMask, shift | cmd, false, false, false},
    };
    for (const Case& c : cases) {
        const auto tools = NiltLeftSidebarTab::tools;
        EXPECT_EQ(Policy::shouldToggleMaskEnabled(tools, c.source, c.keys), c.toggle) << int(c.keys);
        EXPECT_EQ(Policy::shouldPreviewMaskSolo(tools, c.source, c.keys), c.solo) << int(c.keys);
        EXPECT_EQ(Policy::shouldPreviewMaskRubylith(tools, c.source, c.keys), c.rubylith) << int(c.keys);
        // The same clicks in the other tab have to be refused whatever the keys are.
        const auto components = NiltLeftSidebarTab::components;
        EXPECT_FALSE(Policy::shouldToggleMaskEnabled(components, c.source, c.keys));
        EXPECT_FALSE(Policy::shouldPreviewMaskSolo(components, c.source, c.keys));
        EXPECT_FALSE(Policy::shouldPreviewMaskRubylith(components, c.source, c.keys));
    }
}

TEST(LayerPanelTabAppearance, OnlyTheColourTellsTheSelectedTab)
{
    namespace Appearance = ImageEditorLayerPanelTabAppearance;
    const ImageEditorLayerPanelTabTitle selected = Appearance::attributedTitle(QStringLiteral("Layers"), true);
    const ImageEditorLayerPanelTabTitle other = Appearance::attributedTitle(QStringLiteral("Layers"), false);
    EXPECT_EQ(selected.foreground, QColor(Qt::white));
    EXPECT_EQ(other.foreground, QColor::fromRgbF(0.88f, 0.88f, 0.88f, 1.0f));
    // With equal fonts a title takes up the same width whether its tab is selected or not.
    EXPECT_EQ(selected.font, other.font);
    EXPECT_EQ(selected.font.pointSizeF(), 11);
    EXPECT_EQ(selected.font.weight(), QFont::DemiBold);
    EXPECT_EQ(selected.alignment, Qt::AlignCenter);
    EXPECT_EQ(selected.elideMode, Qt::ElideNone);
    EXPECT_EQ(&Appearance::titleColor(), &Appearance::titleColor()); // made once

    ImageEditorLayerPanelTabNativeLabel label;
    EXPECT_TRUE(label.title().isEmpty());
    label.setTitle(QStringLiteral("Channels"));
    // Kept by value, so that it still describes the longer title after the label has been given
    // another one.
    const QSize channels = label.sizeHint();
    label.setTitle(QStringLiteral("Paths"));
    EXPECT_EQ(label.title(), QStringLiteral("Paths"));
    // The shorter text has to give a narrower hint; a hint remembered from the first title would
    // fail here.
    EXPECT_LT(label.sizeHint().width(), channels.width());
}

TEST(BitmapBackedCopy, RedrawsAtItsOwnSizeAndNeverFails)
{
    QImage bitmap(3, 2, workingFormat);
    bitmap.fill(QColor(10, 20, 30));
    const PlatformImage copy = bitmapBackedCopy(PlatformImage(bitmap));
    ASSERT_TRUE(copy.hasBitmap());
    EXPECT_EQ(copy.size, QSizeF(3, 2));
    EXPECT_EQ(copy.bitmap.format(), workingFormat);
    // (2, 1) is the last pixel of a 3 by 2 bitmap, so a redraw that stopped short of the edge
    // would be noticed.
    EXPECT_EQ(copy.bitmap.pixelColor(2, 1), QColor(10, 20, 30));

    // A point size without area becomes a 1 × 1 bitmap.
    const PlatformImage empty = bitmapBackedCopy(PlatformImage(QSizeF(0, 5), bitmap));
    // The source bitmap has 3 by 2 pixels, but its point size of 0 by 5 decides. The result is 1
    // by 1 and not 1 by 5, so the sides are not raised to 1 separately.
    EXPECT_EQ(empty.bitmap.size(), QSize(1, 1));
    EXPECT_EQ(empty.size, QSizeF(1, 1));
}

} // namespace
} // namespace nilt
