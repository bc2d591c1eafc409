// The inspector's window-free rules: the layer summary line, the filter row
// table with its resolved values, the image resize behind the document size
// block, and the one show condition the root decides itself.
#include "support/ViewModelTestSupport.h"

#include "editor/ImageEditorViewModel.h"
#include "import/ImageEditorImageResize.h"
#include "platform/L10n.h"
#include "workspace/inspector/ImageEditorFigmaSizeConstraintDraft.h"
#include "workspace/inspector/ImageEditorFilterParameterRows.h"
#include "workspace/inspector/ImageEditorInspectorConditions.h"
#include "workspace/inspector/ImageEditorLayerValueSummary.h"

#include <gtest/gtest.h>

#include <limits>

namespace nilt {
namespace {

// Shared by the tests below that feed values which are not numbers into summaries and into the
// image resize.
constexpr double inspectorLogicNan = std::numeric_limits<double>::quiet_NaN();

ImageEditorLayer layerOfKind(ImageEditorLayerKind kind, QRectF frame = QRectF(0, 0, 10, 10))
{
    // make takes only a size, so the frame is set afterwards to bring in the position as well.
    // Frame and kind are stored as given, which lets tests build layers with NaN or huge
    // coordinates.
    ImageEditorLayer layer = ImageEditorLayer::make(QStringLiteral("L"), frame.size());
    layer.frame = frame;
    layer.kind = std::move(kind);
    return layer;
}

ImageEditorLayer adjustmentLayer(ImageEditorAdjustment adjustment, double amount = 0,
                                 ImageEditorAdjustmentSettings settings = {})
{
    // The layer is built with the default frame, because the summary of an adjustment shows its
    // settings and not its geometry.
    ImageEditorLayer layer = layerOfKind(ImageEditorLayerKind::Adjustment{adjustment, amount});
    layer.adjustmentSettings = std::move(settings);
    return layer;
}

// Passes the arguments on with the types they have. Whole numbers are therefore written as qint64
// at the calls, and decimals as finished strings such as "1.00".
QString fmt(const char* key, auto... arguments) { return L10n::format(QLatin1String(key), arguments...); }
// Stands between the parts of a summary when a channel adds its own part after the general one.
const QString dot = QStringLiteral(" \u00B7 ");

TEST(LayerValueSummary, EachKindReadsItsSettings)
{
    // Only the red gamma differs from the defaults. The summary keeps the general part at its
    // default values and adds a part for red, with none for the channels left untouched.
    ImageEditorAdjustmentSettings redGamma;
    redGamma.levelsRedGamma = 1.5;
    // Both points lie on the diagonal, with input equal to output, so they do not bend the curve.
    // They are still counted, and the summary reports 2 control points.
    ImageEditorAdjustmentSettings rgbPoints;
    rgbPoints.curvesRGBControlPoints.resize(2);
    rgbPoints.curvesRGBControlPoints[0].input = rgbPoints.curvesRGBControlPoints[0].output = 0.3;
    rgbPoints.curvesRGBControlPoints[1].input = rgbPoints.curvesRGBControlPoints[1].output = 0.6;
    // The cube gets a name and a dimension but no table values. The summary then falls back to the
    // title of the preset, and neither "Mine" nor the dimension appears in it.
    ImageEditorAdjustmentSettings shortCube;
    shortCube.colorLookupPreset = ImageEditorColorLookupPreset::customCube;
    shortCube.colorLookupCube.name = QStringLiteral("Mine");
    shortCube.colorLookupCube.dimension = 2;

    // Chosen for the rounding: 10.5 goes up to 11 and 20.4 down to 20.
    const ImageEditorLayer pixel = layerOfKind(ImageEditorLayerKind::Pixel{}, QRectF(10.5, 20.4, 100, 50));
    // The posterize cases show a limited number and not the raw amount: 0 reads as 4 and 40 as 32.
    // Plain adjustments and filters show percent, so 0.505 becomes 50.5 and is rounded to 51, and
    // 0.25 becomes 25.
    struct Case {
        const char* name;
        ImageEditorLayer layer;
        QString expected;
    } const cases[] = {
        {"pixel frame", pixel, QStringLiteral("X 11  Y 20  W 100  H 50")},
        {"group", layerOfKind(ImageEditorLayerKind::Group{}), fmt("imageEditor.properties.groupLayer")},
        {"levels defaults", adjustmentLayer(ImageEditorAdjustment::levels),
         fmt("imageEditor.properties.levelsLayerValue", qint64(0), QStringLiteral("1.00"), qint64(255))},
        {"levels red gamma", adjustmentLayer(ImageEditorAdjustment::levels, 0, redGamma),
         fmt("imageEditor.properties.levelsLayerValue", qint64(0), QStringLiteral("1.00"), qint64(255)) + dot
             + fmt("imageEditor.properties.levelsLayerChannelValue",
                   L10n::string(QStringLiteral("imageEditor.levels.channel.red")), qint64(0), QStringLiteral("1.50"),
                   qint64(255))},
        {"curves rgb points", adjustmentLayer(ImageEditorAdjustment::curves, 0, rgbPoints),
         fmt("imageEditor.properties.curvesLayerValue", qint64(0), qint64(0), qint64(0)) + dot
             + fmt("imageEditor.properties.curvesLayerControlPoints",
                   L10n::string(QStringLiteral("imageEditor.curves.channel.rgb")), qint64(2))},
        {"lookup with a short cube", adjustmentLayer(ImageEditorAdjustment::colorLookup, 0, shortCube),
         fmt("imageEditor.properties.colorLookupLayerValue", title(ImageEditorColorLookupPreset::customCube))},
        {"posterize 0", adjustmentLayer(ImageEditorAdjustment::posterize, 0),
         fmt("imageEditor.properties.posterizeLayerValue", qint64(4))},
        {"posterize 40", adjustmentLayer(ImageEditorAdjustment::posterize, 40),
         fmt("imageEditor.properties.posterizeLayerValue", qint64(32))},
        {"simple adjustment", adjustmentLayer(ImageEditorAdjustment::invert, 0.505),
         fmt("imageEditor.properties.adjustmentLayerValue", title(ImageEditorAdjustment::invert), qint64(51))},
        {"filter", layerOfKind(ImageEditorLayerKind::Filter{ImageEditorFilter::gaussianBlur, 0.25}),
         fmt("imageEditor.properties.filterLayerValue", title(ImageEditorFilter::gaussianBlur), qint64(25))},
    };
    for (const Case& c : cases)
        EXPECT_EQ(layerValueSummary(&c.layer), c.expected) << c.name;
    // No layer at all gives a short text of its own, without X and Y and with single spaces,
    // unlike the line for a pixel layer.
    EXPECT_EQ(layerValueSummary(nullptr), QStringLiteral("W 0 H 0"));
}

TEST(LayerValueSummary, NonFiniteNumbersShowZeroInsteadOfAnUndefinedConversion)
{
    // A damaged file can hold any of these; the line must not reach an
    // out-of-range double-to-integer conversion.
    const ImageEditorLayer frame =
        layerOfKind(ImageEditorLayerKind::Pixel{},
                    QRectF(inspectorLogicNan, std::numeric_limits<double>::infinity(), 1e300, -1e300));
    // 1e300 and -1e300 are finite but do not fit an integer, and they show 0 just like NaN and
    // infinity. They are not cut to the largest or smallest integer.
    EXPECT_EQ(layerValueSummary(&frame), QStringLiteral("X 0  Y 0  W 0  H 0"));

    ImageEditorLayerKind::Text text;
    text.content.text = QStringLiteral("<img src='/etc/x'>");
    // The size falls back to 0 while the text beside it is still shown, so one bad number does not
    // empty the whole line.
    text.content.fontSize = inspectorLogicNan;
    const ImageEditorLayer textLayer = layerOfKind(text);
    EXPECT_EQ(layerValueSummary(&textLayer),
              fmt("imageEditor.properties.textLayerValue", QStringLiteral("<img src='/etc/x'>"), qint64(0)))
        << "the text is an argument, never the format";

    const ImageEditorLayer filter =
        layerOfKind(ImageEditorLayerKind::Filter{ImageEditorFilter::sharpen, inspectorLogicNan});
    // The percentage is the product of a stored intensity and 100, and NaN stays NaN through that.
    // The check therefore has to come before the conversion to an integer.
    EXPECT_EQ(layerValueSummary(&filter),
              fmt("imageEditor.properties.filterLayerValue", title(ImageEditorFilter::sharpen), qint64(0)));
}

TEST(LayerValueSummary, FollowsTheDocumentsSelectedLayerEvenAmongSeveral)
{
    test::ViewModelFixture f(QStringLiteral("Doc"), 40, 30);
    const QUuid group = f.addSelectedLayer(layerOfKind(ImageEditorLayerKind::Group{}));
    // Adds a second layer to the selected set but leaves selectedLayerID on the group, so the two
    // differ in what they describe. The summary has to follow selectedLayerID.
    f.editDocument([&](ImageEditorDocument& d) { d.selectedLayerIDs.insert(d.layers.front().id); });
    EXPECT_EQ(selectedLayerValueSummary(f.model()), fmt("imageEditor.properties.groupLayer"))
        << group.toString().toStdString();
    f.editDocument([](ImageEditorDocument& d) {
        // Both fields are cleared, as a leftover id in the set would describe a selection without
        // a primary layer.
        d.selectedLayerID.reset();
        d.selectedLayerIDs.clear();
    });
    EXPECT_EQ(selectedLayerValueSummary(f.model()), QStringLiteral("W 0 H 0"));
    // The id is set but belongs to no layer, so the lookup finds nothing and the text is the same
    // as with no selection.
    f.editDocument([](ImageEditorDocument& d) { d.selectedLayerID = QUuid::createUuid(); });
    EXPECT_EQ(selectedLayerValueSummary(f.model()), QStringLiteral("W 0 H 0")) << "a stale id";
}

TEST(FilterParameterRows, ANewWindowShowsTheDerivedValues)
{
    test::ViewModelFixture f(QStringLiteral("Doc"), 1440, 900);
    ImageEditorFilterControlsState& controls = f.model().filterControls;
    namespace Rows = ImageEditorFilterParameterRows;
    // The filter is selected before its rows are read, because derived values depend on the state
    // of the controls at that moment. at throws if a row index does not exist, and a row without
    // an identifier gives an empty text, which matches none of the expectations below.
    const auto text = [&](ImageEditorFilter filter, std::size_t index) {
        controls.selectedFilter = filter;
        const std::vector<const Rows::Row*> rows = Rows::rowsFor(filter);
        return rows.at(index)->identifier ? Rows::valueText(*rows[index], Rows::value(*rows[index], controls))
                                          : QString();
    };
    // Two helpers, because the format call is given different argument types: text that already
    // carries its sign or decimals, such as "+21" or "9.0", and plain whole numbers.
    const auto expected = [](const char* key, QString argument) { return L10n::format(QLatin1String(key), argument); };
    const auto expectedInt = [](const char* key, qint64 argument) {
        return L10n::format(QLatin1String(key), argument);
    };
    EXPECT_EQ(text(ImageEditorFilter::gaussianBlur, 0), expected("imageEditor.filter.gaussianBlurRadiusValue", "9.0"));
    EXPECT_EQ(text(ImageEditorFilter::sharpen, 0), expectedInt("imageEditor.filter.unsharpAmountValue", 75));
    EXPECT_EQ(text(ImageEditorFilter::unsharpMask, 0), expectedInt("imageEditor.filter.unsharpAmountValue", 150));
    EXPECT_EQ(text(ImageEditorFilter::vignette, 0), expected("imageEditor.filter.vignetteAmountValue", "-43"));
    EXPECT_EQ(text(ImageEditorFilter::vignette, 1), expectedInt("imageEditor.filter.vignetteMidpointValue", 28));
    EXPECT_EQ(text(ImageEditorFilter::liquifyPush, 0), expected("imageEditor.filter.liquifyPushValue", "+21"));
    // Zero also gets a plus sign in the fields that show signed values.
    EXPECT_EQ(text(ImageEditorFilter::liquifyPush, 1), expected("imageEditor.filter.liquifyPushValue", "+0"));
    EXPECT_EQ(text(ImageEditorFilter::liquifyTwirl, 0), expected("imageEditor.filter.liquifyTwirlValue", "+68"));
    EXPECT_EQ(text(ImageEditorFilter::offset, 0), expected("imageEditor.filter.offsetValue", "+90"));
    EXPECT_EQ(text(ImageEditorFilter::lensCorrection, 0), expected("imageEditor.filter.lensDistortionValue", "+18"));
    EXPECT_EQ(text(ImageEditorFilter::emboss, 2), expectedInt("imageEditor.filter.embossAmountValue", 50));

    // Minimum and maximum share one row; find edges and median have none.
    EXPECT_EQ(Rows::rowsFor(ImageEditorFilter::minimum), Rows::rowsFor(ImageEditorFilter::maximum));
    EXPECT_TRUE(Rows::rowsFor(ImageEditorFilter::findEdges).empty());
    EXPECT_TRUE(Rows::rowsFor(ImageEditorFilter::median).empty());
    // The total over all filters, with shared rows counted once. A row added to or removed from
    // the table changes this number.
    EXPECT_EQ(Rows::allRows().size(), 36u);
}

TEST(FilterParameterRows, AResolvedValueTurnsExplicitOnlyWhenWritten)
{
    test::ViewModelFixture f(QStringLiteral("Doc"), 1440, 900);
    ImageEditorFilterControlsState& controls = f.model().filterControls;
    namespace Rows = ImageEditorFilterParameterRows;
    // The vector is a temporary, but the reference binds to the row that its first element points
    // to and not to the vector itself.
    const Rows::Row& radius = *Rows::rowsFor(ImageEditorFilter::gaussianBlur).front();
    // The radius has no explicit value yet, so it is derived from the intensity, and an intensity
    // of 0 gives a radius of 0.
    controls.filterIntensity = 0;
    EXPECT_EQ(Rows::value(radius, controls), 0) << "shown below the slider's range, not clamped";
    // Reading the value must not store it. Otherwise the radius would stop following the intensity
    // as soon as a row had been shown once.
    EXPECT_FALSE(controls.filterGaussianBlurRadius.get().has_value());
    Rows::setValue(radius, controls, 25);
    EXPECT_EQ(controls.filterGaussianBlurRadius.get(), 25);

    // Another filter clears the explicit value; plain parameters stay.
    const Rows::Row& cell = *Rows::rowsFor(ImageEditorFilter::pixelate).front();
    Rows::setValue(cell, controls, 40);
    // Switches away and back, so that the filter really changes even if gaussianBlur was the
    // selected one before. The radius of 25 does not return with its filter, while the cell size
    // of 40 survives both changes.
    controls.selectedFilter = ImageEditorFilter::sharpen;
    controls.selectedFilter = ImageEditorFilter::gaussianBlur;
    EXPECT_FALSE(controls.filterGaussianBlurRadius.get().has_value());
    EXPECT_EQ(Rows::value(cell, controls), 40);
}

TEST(ImageResize, ResamplesTheCanvasAndItsContentAsOneStep)
{
    test::ViewModelFixture f(QStringLiteral("Doc"), 1440, 900);
    ImageEditorViewModel& model = f.model();
    ImageEditorLayer layer = ImageEditorLayer::make(QStringLiteral("A"), QSizeF(100, 50));
    // The frame starts at the centre of the 1440 × 900 canvas, which makes a wrong scaling of the
    // position as visible as one of the size.
    layer.frame = QRectF(720, 450, 100, 50);
    f.addSelectedLayer(layer);
    // A full copy, needed for the comparison after the undo.
    const ImageEditorDocument before = model.document.get();
    const std::size_t steps = model.undoStack.size();

    resizeImage(model, 2880, 1800);
    const ImageEditorDocument& after = model.document.get();
    EXPECT_EQ(after.canvasSize, QSizeF(2880, 1800));
    // Both axes grow by a factor of 2, since 2880 / 1440 and 1800 / 900 are 2. Position and size
    // are scaled alike: (720, 450) becomes (1440, 900) and 100 × 50 becomes 200 × 100.
    EXPECT_EQ(after.layers.back().frame, QRectF(1440, 900, 200, 100));
    EXPECT_EQ(model.undoStack.size(), steps + 1);
    EXPECT_EQ(after.history.back().title, L10n::string(QStringLiteral("imageEditor.history.imageResize")));
    EXPECT_EQ(model.readouts.targetImageWidth.get(), 2880) << "the targets follow the new canvas";
    // Takes back layers and canvas size together, which shows that the resize was recorded as one
    // step. It also brings the canvas back to 1440 × 900, and the first refused case below depends
    // on that.
    model.undo();
    EXPECT_EQ(model.document.get().layers, before.layers);
    EXPECT_EQ(model.document.get().canvasSize, before.canvasSize);

    // Out of range, unchanged or not a number: refused, nothing recorded.
    for (const auto& [width, height] :
         {std::pair{1440.0, 900.0}, {7.0, 900.0}, {12001.0, 900.0}, {inspectorLogicNan, 900.0}}) {
        // Cleared before each attempt, so that the message has to come from this call and cannot
        // be left over from the one before.
        model.workspace.statusText = QString();
        resizeImage(model, width, height);
        // The undo removed the step of the successful resize, so the stack is back at its starting
        // size and must stay there.
        EXPECT_EQ(model.undoStack.size(), steps) << width;
        EXPECT_EQ(model.workspace.statusText.get(), L10n::string(QStringLiteral("imageEditor.status.resizeInvalid")));
    }
}

TEST(InspectorConditions, PathSectionNeedsOneSelectedPathWithAnAnchor)
{
    test::ViewModelFixture f(QStringLiteral("Doc"), 100, 100);
    ImageEditorLayerKind::Shape path;
    path.content.kind = ImageEditorShapeKind::path;
    path.content.pathPoints = {QPointF(1, 1), QPointF(9, 1), QPointF(5, 9)};
    // The id is kept, because this layer is selected again further down, when others lie above it.
    const QUuid first = f.addSelectedLayer(layerOfKind(path));
    EXPECT_TRUE(isSinglePathLayerSelected(f.model()));
    f.addSelectedLayer(layerOfKind(path));
    // Adding a layer selects it, so the first path has to be put back into the set to have two
    // selected.
    f.editDocument([&](ImageEditorDocument& d) { d.selectedLayerIDs.insert(first); });
    EXPECT_FALSE(isSinglePathLayerSelected(f.model())) << "two paths selected";

    // Of kind path but without points: the kind alone is not enough for the section to show.
    ImageEditorLayerKind::Shape empty;
    empty.content.kind = ImageEditorShapeKind::path;
    f.addSelectedLayer(layerOfKind(empty));
    EXPECT_FALSE(isSinglePathLayerSelected(f.model())) << "no anchor";
    // Its kind is left at the default and not set to path.
    ImageEditorLayerKind::Shape rectangle;
    f.addSelectedLayer(layerOfKind(rectangle));
    EXPECT_FALSE(isSinglePathLayerSelected(f.model()));
    // The first path found again under the path layers stacked above it,
    // and a selected id no layer holds any more.
    f.editDocument([&](ImageEditorDocument& d) {
        // Both fields are set to the same layer, as one that still named the rectangle would leave
        // the selection contradictory.
        d.selectedLayerID = first;
        d.selectedLayerIDs = {first};
    });
    EXPECT_TRUE(isSinglePathLayerSelected(f.model()));
    f.editDocument([&](ImageEditorDocument& d) {
        // Set before the set below is filled, because that line reads the new id from here. The
        // selection then holds exactly one id, as required, but no layer is found for it.
        d.selectedLayerID = QUuid::createUuid();
        d.selectedLayerIDs = {*d.selectedLayerID};
    });
    EXPECT_FALSE(isSinglePathLayerSelected(f.model())) << "a stale id";
}

TEST(FigmaSizeConstraintDraft, TrimsClearsAndRefusesWhatIsNotAFiniteNumber)
{
    using namespace ImageEditorFigmaSizeConstraintDraft;
    // The locales are spelled out so that the results do not depend on the settings of the machine
    // running the test.
    const QLocale english(QLocale::English, QLocale::UnitedStates);
    const QLocale german(QLocale::German, QLocale::Germany);
    // A commit is one of three things: a number to store, Clear for a text that is empty after
    // trimming, or Unreadable. Blank input thus removes the constraint and is not read as 0. The
    // decimal sign follows the locale, so "12,5" is 12.5 in German. "1,200" in English is refused
    // instead of being taken for 1200, and "1e999" is refused because it is too large for a
    // double.
    struct Case {
        QString text;
        QLocale locale;
        Commit expected;
    } const cases[] = {
        {QStringLiteral(" 120 "), english, 120.0},        {QStringLiteral("12.5"), english, 12.5},
        {QStringLiteral("12,5"), german, 12.5},           {QString(), english, Clear{}},
        {QStringLiteral(" \n "), english, Clear{}},       {QStringLiteral("wide"), english, Unreadable{}},
        {QStringLiteral("1,200"), english, Unreadable{}}, // no group separators
        {QStringLiteral("inf"), english, Unreadable{}},   {QStringLiteral("-inf"), english, Unreadable{}},
        {QStringLiteral("nan"), english, Unreadable{}},   {QStringLiteral("1e999"), english, Unreadable{}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(commitFor(c.text, c.locale), c.expected) << c.text.toStdString();
}

} // namespace
} // namespace nilt
