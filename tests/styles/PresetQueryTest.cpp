// Filtering the preset list, keeping a selection valid, the effect summary
// and the name a save panel suggests.
#include "document/project/ImageEditorProjectLayerStyle.h"
#include "document/styles/ImageEditorLayerStyle.h"
#include "editor/ImageEditorViewModel.h"
#include "editor/styles/ImageEditorLayerStyleBuiltInPresetCatalog.h"
#include "editor/styles/ImageEditorLayerStylePresetQuery.h"
#include "platform/L10n.h"
#include "styles/ImageEditorLayerStylePresetLibrary.h"
#include "styles/ImageEditorLayerStylePresetPreviewRenderer.h"
#include "support/ViewModelTestSupport.h"
#include "ui/styles/ImageEditorLayerStylePresetManager.h"

#include <gtest/gtest.h>

namespace nilt {
namespace {

using namespace Qt::StringLiterals;
using Scope = ImageEditorLayerStylePresetScope;
using Collection = ImageEditorLayerStylePresetCollection;
using Preset = ImageEditorLayerStylePreset;

// A stroke is switched on so that the preset carries a real effect; the rest of the style keeps
// its defaults.
Preset custom(const QString& id, const QString& name)
{
    ImageEditorLayerStyle style;
    style.strokeEnabled = true;
    return {id, name, ImageEditorProjectLayerStyle::make(style)};
}

QStringList ids(const std::vector<Preset>& presets)
{
    QStringList result;
    for (const Preset& preset : presets)
        result.append(preset.id);
    return result;
}

TEST(LayerStylePresetQuery, FiltersByScopeCollectionAndSearch)
{
    std::vector<Preset> all = ImageEditorLayerStyleBuiltInPresetCatalog::presets();
    // Copied before the custom presets are added, since push_back may move the elements and would
    // leave a reference to the first one dangling.
    const QString firstBuiltIn = all.front().id;
    all.push_back(custom(u"A"_s, u"Café Glow"_s));
    all.push_back(custom(u"B"_s, u"flat"_s));
    all.push_back(custom(u"C"_s, u"ＷＩＤＥ"_s));

    // The query's fields are filled by position: search text, scope, collection, favourite ids,
    // recent ids. Those left out at the end keep their defaults.
    struct Case {
        const char* what;
        ImageEditorLayerStylePresetQuery query;
        QStringList expected;
    };
    // Favourites given as B and then the built-in id come back with the built-in first, because
    // the list decides their order. Recents do the reverse: C, gone, built-in, A gives C,
    // built-in, A, although A stands before C in the list.
    const Case cases[] = {
        {"spaces only leave the list whole", {u"  \n"_s, Scope::custom}, {u"A"_s, u"B"_s, u"C"_s}},
        {"capitals find small letters", {u"FLAT"_s, Scope::custom}, {u"B"_s}},
        {"a plain e finds an accented one", {u"cafe"_s, Scope::all}, {u"A"_s}},
        {"plain letters find wide ones", {u"wide"_s, Scope::all}, {u"C"_s}},
        {"ids are not searched", {u"builtin"_s, Scope::all}, {}},
        {"custom favourites only", {{}, Scope::custom, Collection::favorites, {u"B"_s, firstBuiltIn}}, {u"B"_s}},
        {"favourites keep list order",
         {{}, Scope::all, Collection::favorites, {u"B"_s, firstBuiltIn}},
         {firstBuiltIn, u"B"_s}},
        {"recents in their order, deleted ones skipped",
         {{}, Scope::all, Collection::recent, {}, {u"C"_s, u"gone"_s, firstBuiltIn, u"A"_s}},
         {u"C"_s, firstBuiltIn, u"A"_s}},
        {"built-in scope", {u"flat"_s, Scope::builtIn}, {}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ids(c.query.filteredPresets(all)), c.expected) << c.what;
}

// A selection is kept while its preset is visible. Otherwise the first visible preset replaces it,
// and with none visible the result is empty.
TEST(LayerStylePresetQuery, ResolvedSelectionFallsBackToTheFirstVisibleThenNone)
{
    const std::vector<Preset> all{custom(u"A"_s, u"alpha"_s), custom(u"B"_s, u"beta"_s)};
    ImageEditorLayerStylePresetQuery query;
    EXPECT_EQ(query.resolvedSelection(u"B"_s, all), u"B"_s);
    EXPECT_EQ(query.resolvedSelection(u"gone"_s, all), u"A"_s);
    // This text matches beta but not alpha, so A still exists but is filtered out and the
    // selection moves to B.
    query.searchText = u"bet"_s;
    EXPECT_EQ(query.resolvedSelection(u"A"_s, all), u"B"_s);
    query.searchText = u"nothing"_s;
    EXPECT_EQ(query.resolvedSelection(u"A"_s, all), std::nullopt);
}

TEST(LayerStylePresetManager, EffectSummaryListsEnabledEffectsEvenWhenSwitchedOff)
{
    ImageEditorLayerStyle style;
    style.effectsEnabled = false;
    // Bevel is set before stroke, yet the summary names stroke first: the order is that of the
    // effects, not of switching them on.
    style.bevelEnabled = true;
    style.strokeEnabled = true;
    style.effectScale = 1.125;
    const Preset preset{u"X"_s, u"x"_s, ImageEditorProjectLayerStyle::make(style)};
    EXPECT_EQ(ImageEditorLayerStylePresetManager::effectSummary(preset),
              L10n::string(u"imageEditor.action.layerStroke"_s) + u" · "_s
                  + L10n::string(u"imageEditor.action.layerBevel"_s));
    // The scale of 1.125 is 112.5 percent, which is rounded up to 113 for display.
    EXPECT_EQ(ImageEditorLayerStylePresetManager::effectScalePercent(preset), 113);

    const Preset plain{u"Y"_s, u"y"_s, ImageEditorProjectLayerStyle::make(ImageEditorLayerStyle{})};
    EXPECT_EQ(ImageEditorLayerStylePresetManager::effectSummary(plain),
              L10n::string(u"imageEditor.layerStylePreset.noEffects"_s));
    EXPECT_EQ(ImageEditorLayerStylePresetManager::effectScalePercent(plain), 100);
}

TEST(LayerStylePresetExport, SuggestedFileNameStaysOneFileName)
{
    const auto model = test::makeViewModel();
    // The slash and the colon each become a hyphen and the line break becomes a space, so the name
    // cannot point into another folder or span two lines.
    model->brush.customLayerStylePresets =
        std::vector{custom(u"A"_s, u"Red/Blue: big\nshadow"_s), custom(u"B"_s, u"b"_s)};
    const QString library = L10n::string(u"imageEditor.layerStylePreset.libraryFilename"_s) + u".niltstyles"_s;
    const QString builtIn = ImageEditorLayerStyleBuiltInPresetCatalog::presets().front().id;
    // A name of its own is given for one custom preset. No id list, two ids, a built-in id and an
    // id that matches nothing all lead to the library's name.
    const std::pair<std::optional<std::vector<QString>>, QString> cases[] = {
        {std::vector{u"A"_s}, u"Red-Blue- big shadow.niltstyles"_s},
        {std::nullopt, library},
        {std::vector{u"A"_s, u"B"_s}, library},
        {std::vector{builtIn}, library},
        {std::vector{u"unknown"_s}, library},
    };
    for (const auto& [presetIDs, expected] : cases)
        EXPECT_EQ(layerStylePresetExportFileName(*model, presetIDs), expected);
}

TEST(LayerStylePresetThumbnail, FitsTheStyledSampleOverACheckerboardAndDimsSwitchedOffEffects)
{
    ImageEditorLayerStyle style;
    style.colorOverlayEnabled = true;
    style.colorOverlayColor = RGBAColor{1, 0, 0, 1};
    style.colorOverlayOpacity = 1;
    const Preset on{u"thumb-on"_s, u"on"_s, ImageEditorProjectLayerStyle::make(style)};
    // The same style is reused, so the two presets differ in the master switch and in nothing else
    // that is drawn.
    style.effectsEnabled = false;
    const Preset off{u"thumb-off"_s, u"off"_s, ImageEditorProjectLayerStyle::make(style)};

    const QImage lit = ImageEditorLayerStylePresetPreviewRenderer::image(on);
    ASSERT_EQ(lit.size(), QSize(80, 52));
    // The corners are checkerboard: cells of 8 counted from the bottom edge.
    EXPECT_NE(lit.pixelColor(1, 51), lit.pixelColor(9, 51));
    // Pixel (1, 51) lies in cell 0 across and 0 up. Pixel (9, 43) is eight rows higher and one
    // cell to the right, which is cell 1, 1 and so the same shade again.
    EXPECT_EQ(lit.pixelColor(1, 51), lit.pixelColor(9, 43));
    const QColor centre = lit.pixelColor(40, 26);
    EXPECT_GT(centre.red(), 200);
    EXPECT_LT(centre.green(), 60);
    // Switched off, the plain sample shows through at reduced strength.
    const QColor dim = ImageEditorLayerStylePresetPreviewRenderer::image(off).pixelColor(40, 26);
    // A full red overlay would give a red value near 255, so a low value shows that the overlay is
    // left out and not merely faded.
    EXPECT_LT(dim.red(), 150);
    // Drawing the first preset again after another one must give the same picture, pixel for
    // pixel.
    EXPECT_EQ(ImageEditorLayerStylePresetPreviewRenderer::image(on), lit);
}

} // namespace
} // namespace nilt
