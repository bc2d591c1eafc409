/*
 * Exercises the filters that decide which layers a panel lists, along with the value type that
 * names a drop position. Kind and attribute filters judge a layer alone, while state filters also
 * need the document, because visibility and locking pass down from enclosing groups. The panel
 * filter combines these with a name search and a label colour, and a layer is listed when it
 * passes all the conditions set. Most tests are tables of rows, so a new case is usually one more
 * row.
 */
#include "document/ImageEditorDocument.h"
#include "document/ImageEditorLayerDropTarget.h"
#include "document/ImageEditorLayerPanelFilter.h"

#include <gtest/gtest.h>

namespace nilt {
namespace {

// Runs the full cross of filters and layers, so a filter that also catches a neighbouring kind
// fails as surely as one that misses its own.
TEST(LayerKindFilter, EachKindMatchesItsOwnCaseAndAll)
{
    const QSizeF size(2, 2);
    using F = ImageEditorLayerKindFilter;
    // Each row pairs a layer with the one filter, besides all, that is expected to accept it. A
    // new kind needs a row here, since the loop over the filters alone would only show that the
    // new filter rejects the old layers.
    const std::pair<F, ImageEditorLayer> rows[] = {
        {F::pixel, ImageEditorLayer::make("p", size)},
        {F::text, ImageEditorLayer::textLayer("t", {}, size)},
        {F::shape, ImageEditorLayer::shape("s", {}, QRectF(0, 0, 2, 2))},
        {F::adjustment, ImageEditorLayer::adjustmentLayer("a", ImageEditorAdjustment::blur, {}, size, 1)},
        {F::filter, ImageEditorLayer::filterLayer("f", ImageEditorFilter::pinch, {}, size, 1)},
        {F::solidColorFill, ImageEditorLayer::solidColorFillLayer("sc", size, 1, 0, 0)},
        {F::patternFill, ImageEditorLayer::patternFillLayer("pf", {}, size)},
        {F::gradientFill, ImageEditorLayer::gradientFillLayer("gf", {}, size)},
        {F::smartObject, ImageEditorLayer::smartObjectLayer("so", PlatformImage(QSizeF(2, 2), QImage()), "x")},
        {F::group, ImageEditorLayer::group("g", size)},
    };
    for (const auto& [own, layer] : rows) {
        // For the solid colour row, for example, solidColorFill and all answer true and the
        // remaining filters answer false.
        for (const F filter : allCases<F>())
            EXPECT_EQ(matches(filter, layer), filter == F::all || filter == own)
                << toString(filter).toStdString() << " on " << layer.name.toStdString();
    }
    EXPECT_EQ(titleKey(F::gradientFill), "imageEditor.layer.kindFilter.gradientFill");
    EXPECT_EQ(symbolName(F::group), "folder");
    // Filter names are read back by their exact spelling: smartFiltered parses, while Visible with
    // a capital gives no value.
    EXPECT_EQ(fromString<ImageEditorLayerAttributeFilter>(u"smartFiltered"),
              ImageEditorLayerAttributeFilter::smartFiltered);
    EXPECT_FALSE(fromString<ImageEditorLayerStateFilter>(u"Visible"));
}

TEST(LayerStateFilter, VisibilityAndFullLockAsInTheHierarchy)
{
    ImageEditorDocument document;
    // The references that add() returns are used after later pushes, as shownGroup is when its id
    // is read below. Room for 8 is reserved before the 4 layers go in, because growing the list
    // could move the records and leave those references dangling.
    document.layers.reserve(8);
    auto add = [&](ImageEditorLayer layer) -> ImageEditorLayer& {
        document.layers.push_back(std::move(layer));
        return document.layers.editBack();
    };
    ImageEditorLayer& shownGroup = add(ImageEditorLayer::group("shown", QSizeF(2, 2)));
    ImageEditorLayer& hiddenGroup = add(ImageEditorLayer::group("hidden", QSizeF(2, 2)));
    // The hidden group carries both flags so that one child, b, can show that hiding and locking
    // are each inherited.
    hiddenGroup.isVisible = false;
    hiddenGroup.isLocked = true;
    ImageEditorLayer& hiddenInShown = add(ImageEditorLayer::make("a", QSizeF(2, 2)));
    hiddenInShown.isVisible = false;
    hiddenInShown.groupID = shownGroup.id;
    // Locking pixels alone is not a full lock: this layer is expected to count as unlocked.
    hiddenInShown.locksPixels = true;
    ImageEditorLayer& shownInHidden = add(ImageEditorLayer::make("b", QSizeF(2, 2)));
    shownInHidden.groupID = hiddenGroup.id;

    using F = ImageEditorLayerStateFilter;
    struct Row {
        const ImageEditorLayer* layer;
        bool visible, locked;
    };
    // Layer a is hidden by its own flag although its group is shown. Layer b has its own flags at
    // their defaults, yet it is hidden and locked through its group. The shown group has nothing
    // above it and answers from its own flags.
    for (const Row r :
         {Row{&hiddenInShown, false, false}, Row{&shownInHidden, false, true}, Row{&shownGroup, true, false}}) {
        EXPECT_TRUE(matches(F::all, *r.layer, document));
        EXPECT_EQ(matches(F::visible, *r.layer, document), r.visible) << r.layer->name.toStdString();
        // Hidden and unlocked are exact complements of visible and locked, so a layer falls on one
        // side of each pair and never on both.
        EXPECT_EQ(matches(F::hidden, *r.layer, document), !r.visible) << r.layer->name.toStdString();
        EXPECT_EQ(matches(F::locked, *r.layer, document), r.locked) << r.layer->name.toStdString();
        EXPECT_EQ(matches(F::unlocked, *r.layer, document), !r.locked) << r.layer->name.toStdString();
    }
}

TEST(LayerAttributeFilter, CarriedAttributesCountWhetherOrNotEnabled)
{
    using F = ImageEditorLayerAttributeFilter;
    const ImageEditorLayer plain = ImageEditorLayer::make("plain", QSizeF(2, 2));

    ImageEditorLayer vectorMasked = plain;
    vectorMasked.vectorMask = ImageEditorShapeContent{};
    // The mask is present but switched off; the masked filter looks for its presence, not its
    // effect on the picture.
    vectorMasked.isVectorMaskEnabled = false;
    ImageEditorLayer rasterMasked = plain;
    // This mask has a size and no bitmap, and it still counts as a mask.
    rasterMasked.setMask(PlatformImage(QSizeF(2, 2), QImage()));
    rasterMasked.isMaskEnabled = false;
    ImageEditorLayer styledButSwitchedOff = plain;
    // The two style cases separate the master switch from the effects. A stroke with the switch
    // off counts as styled, while the switch turned on with no effect chosen does not.
    styledButSwitchedOff.style.edit().effectsEnabled = false;
    styledButSwitchedOff.style.edit().strokeEnabled = true;
    ImageEditorLayer switchedOnWithoutEffects = plain;
    switchedOnWithoutEffects.style.edit().effectsEnabled = true;
    ImageEditorLayer clipping = plain;
    clipping.isClippingMask = true;
    ImageEditorLayer linked = plain;
    linked.linkedLayerIDs.insert(QUuid::createUuid());
    ImageEditorLayer smartFiltered = plain;
    smartFiltered.smartFilters.push_back(ImageEditorSmartFilter{});
    // A disabled smart filter remains in the layer's list, and that is what the attribute filter
    // counts.
    smartFiltered.smartFilters.back().isEnabled = false;

    struct Row {
        const ImageEditorLayer* layer;
        F filter;
        bool want;
    };
    const Row rows[] = {
        {&vectorMasked, F::masked, true},
        {&rasterMasked, F::masked, true},
        {&plain, F::masked, false},
        {&styledButSwitchedOff, F::styled, true},
        {&switchedOnWithoutEffects, F::styled, false},
        {&clipping, F::clipping, true},
        {&plain, F::clipping, false},
        {&linked, F::linked, true},
        {&plain, F::linked, false},
        {&smartFiltered, F::smartFiltered, true},
        {&plain, F::smartFiltered, false},
        {&plain, F::all, true},
    };
    // The row number printed on failure is the distance of the row from the start of the table, so
    // rows can be added without numbering them.
    for (const Row& r : rows)
        EXPECT_EQ(matches(r.filter, *r.layer), r.want) << toString(r.filter).toStdString() << " row " << (&r - rows);
}

TEST(LayerPanelFilter, SearchAndLabelComeBeforeTheOtherFilters)
{
    ImageEditorDocument document;
    ImageEditorLayer background = ImageEditorLayer::make("Background", QSizeF(2, 2));
    ImageEditorLayer red = ImageEditorLayer::make("Red note", QSizeF(2, 2));
    red.labelColor = ImageEditorLayerLabelColor::red;
    ImageEditorLayer blue = ImageEditorLayer::make("Blue note", QSizeF(2, 2));
    blue.labelColor = ImageEditorLayerLabelColor::blue;
    document.layers = {background, red, blue};

    auto listed = [&](const ImageEditorLayerPanelFilter& filter) {
        // Names are collected in the order filtered() gives them and compared as a list, so a
        // filter that reordered the layers would fail as well.
        QStringList names;
        for (const ImageEditorLayer& layer : filter.filtered(document.layers.toVector(), document))
            names << layer.name;
        return names;
    };
    using K = ImageEditorLayerKindFilter;
    using S = ImageEditorLayerStateFilter;
    // Arguments left out stay at the setting that lets everything through, so a row states only
    // the conditions it tests.
    auto filter = [](QString search, std::optional<ImageEditorLayerLabelColor> label = {}, K kind = K::all,
                     S state = S::all) {
        ImageEditorLayerPanelFilter f;
        f.searchText = std::move(search);
        f.labelColor = label;
        f.kind = kind;
        f.state = state;
        return f;
    };
    struct Row {
        ImageEditorLayerPanelFilter filter;
        QStringList want;
    };
    // A search of whitespace alone acts as no search, and surrounding whitespace and letter case
    // are ignored. Conditions must hold together: "blue" finds Blue note, but with the red label
    // asked for as well the list is empty, because that layer's label is blue.
    const Row rows[] = {
        {filter(""), {"Background", "Red note", "Blue note"}},
        {filter(" \n\t "), {"Background", "Red note", "Blue note"}},
        {filter("  NOTE\n"), {"Red note", "Blue note"}},
        {filter("bAcK"), {"Background"}},
        {filter("", ImageEditorLayerLabelColor::red), {"Red note"}},
        {filter("blue", ImageEditorLayerLabelColor::red), {}},
        {filter("", {}, K::text), {}},
        {filter("", {}, K::all, S::unlocked), {"Background", "Red note", "Blue note"}},
    };
    for (const Row& r : rows)
        EXPECT_EQ(listed(r.filter), r.want) << "row " << (&r - rows);
}

// The search made ready once for a walk finds a text in a name exactly
// where Qt's case-insensitive search does: ASCII on both sides through its
// own loop, and names or texts with other characters (some fold to ASCII
// letters: the Kelvin sign to k, the long s to s) as Qt searches them.
TEST(LayerPanelFilter, ANameSearchFindsWhatQtsCaseInsensitiveSearchFinds)
{
    // The names mix plain ASCII, an empty name, characters special to pattern matching, and
    // letters whose case folding leaves their own block or pair.
    const QStringList names = {
        QStringLiteral("Layer 12"),
        QStringLiteral("LAYER 120"),
        QStringLiteral("layer"),
        QStringLiteral("Lay"),
        QStringLiteral(""),
        QStringLiteral("Background copy"),
        QStringLiteral("a[b]c_12-x"),
        QString::fromUtf8("\u212Aey"),
        QString::fromUtf8("Ma\u017Fk"),
        QString::fromUtf8("Stra\u00DFe"),
        QString::fromUtf8("\u00C9t\u00E9 layer"),
        QString::fromUtf8("\u0130stanbul"),
        QString::fromUtf8("\U0001F600 Layer"),
    };
    // The texts probe the edges of a search: padding to be trimmed, brackets taken literally,
    // nothing but whitespace, and "ayer 120 and more", which matches the end of LAYER 120 and then
    // runs past it.
    const QStringList texts = {
        QStringLiteral("L"),
        QStringLiteral("layer 12"),
        QStringLiteral("  Layer 1  "),
        QStringLiteral("12"),
        QStringLiteral("Z"),
        QStringLiteral("[B]"),
        QStringLiteral("key"),
        QStringLiteral("mask"),
        QStringLiteral("sse"),
        QString::fromUtf8("\u00E9T\u00C9"),
        QString::fromUtf8("\u00DF"),
        QStringLiteral("istanbul"),
        QStringLiteral("ayer 120 and more"),
        QStringLiteral("\t"),
        QStringLiteral(""),
    };
    for (const QString& text : texts) {
        // One search is prepared for each text and asked about all the names, so an answer must
        // not depend on the names asked before.
        const ImageEditorLayerPanelFilter::NameSearch search(text);
        const QString needle = text.trimmed();
        for (const QString& name : names) {
            // Qt's own answer is the expectation, so the table needs no hand-written results for
            // unusual letters. For "  Layer 1  " the needle is "Layer 1", which is found in both
            // Layer 12 and LAYER 120.
            EXPECT_EQ(search.isIn(name), needle.isEmpty() || name.contains(needle, Qt::CaseInsensitive))
                << "\"" << text.toStdString() << "\" in \"" << name.toStdString() << "\"";
        }
    }
}

// Each inequality changes one field and keeps the other, so a comparison that ignored either the
// layer or the placement would be caught.
TEST(LayerDropTarget, EqualWhenLayerAndPlacementAre)
{
    const QUuid id = QUuid::createUuid();
    const ImageEditorLayerDropTarget target{id, ImageEditorLayerDropPlacement::insideGroup};
    EXPECT_EQ(target, (ImageEditorLayerDropTarget{id, ImageEditorLayerDropPlacement::insideGroup}));
    EXPECT_NE(target, (ImageEditorLayerDropTarget{id, ImageEditorLayerDropPlacement::below}));
    EXPECT_NE(target, (ImageEditorLayerDropTarget{QUuid::createUuid(), ImageEditorLayerDropPlacement::insideGroup}));
    EXPECT_EQ(toString(ImageEditorLayerDropPlacement::insideGroup), "insideGroup");
}

} // namespace
} // namespace nilt
