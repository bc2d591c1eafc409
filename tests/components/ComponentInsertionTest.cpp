// Component insertion: template sizes, where a component lands, how its run
// of layers enters the stack, what each template makes, and the tokens the
// templates draw with.
#include "support/GlobalPoolTasks.h"
#include "support/ViewModelTestSupport.h"

#include "components/NiltComponentInsertion.h"
#include "components/NiltComponentTemplates.h"
#include "components/NiltComponentThemeBuiltInTokens.h"
#include "components/NiltThemeTokenOperations.h"
#include "document/ImageEditorShapeContent.h"
#include "document/ImageEditorTextContent.h"
#include "document/components/NiltComponentKindTitle.h"
#include "editor/ImageEditorViewModel.h"
#include "platform/EnumNames.h"
#include "platform/L10n.h"

#include <QLinearGradient>
#include <QPainter>
#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

namespace nilt {
namespace {

using Kind = NiltComponentKind;

// The canvas is 10 high in the table below, yet heights such as 225 come out, so the canvas height
// plays no part in the size.
TEST(ComponentInsertion, TemplateSizesFollowTheCanvasWidthOnly)
{
    struct Case {
        double width;
        Kind kind;
        QSizeF size;
    };
    // Widths of 200 and 2000 probe the narrow and wide ends. A list row on a 200 wide canvas is
    // still 260 wide, so a template can be wider than its canvas. The image keeps a ratio of 8 to
    // 5 at both widths: 360 by 225 and 240 by 150.
    const Case cases[] = {
        {200, Kind::button, {160, 44}},           {200, Kind::input, {220, 44}},
        {200, Kind::listRow, {260, 64}},          {2000, Kind::ghostButton, {240, 44}},
        {2000, Kind::textArea, {320, 112}},       {2000, Kind::card, {360, 168}},
        {2000, Kind::image, {360, 225}},          {2000, Kind::tabBar, {420, 44}},
        {500, Kind::image, {240, 150}},           {1000, Kind::iconButton, {44, 44}},
        {1000, Kind::sideNavigation, {200, 220}},
    };
    for (const Case& c : cases) {
        auto viewModel = test::makeViewModel(QSizeF(c.width, 10));
        EXPECT_EQ(componentTemplateSize(*viewModel, c.kind), c.size)
            << toString(c.kind).toStdString() << " at " << c.width;
    }
    auto viewModel = test::makeViewModel(QSizeF(1000, 800));
    // A checkbox is sized from its label, which depends on the language and the font, so the
    // expected size is measured here and not written as a number.
    const QSizeF label =
        measuredComponentTextSize(L10n::string(QStringLiteral("nilt.component.checkbox.defaultLabel")), false, 14);
    EXPECT_EQ(componentTemplateSize(*viewModel, Kind::checkbox),
              QSizeF(label.width() + 28, std::max(label.height(), 20.0)));
}

TEST(ComponentInsertion, OriginsAreCentredAndKeptOnTheCanvasWhereTheyFit)
{
    auto viewModel = test::makeViewModel(QSizeF(1000, 800));
    ImageEditorViewModel& vm = *viewModel;
    // The largest origin that still fits is (1000 - 96, 800 - 96) = (904, 704). So -50 rises to 0
    // and 5000 drops to 704.
    EXPECT_EQ(clampedComponentOrigin(vm, {-50, 5000}, {96, 96}), QPointF(0, 704));
    // The given point is the centre: 500 - 48 = 452 and 400 - 48 = 352. In the next line the
    // centred origin would be (942, -38), which the clamp turns into (904, 0).
    EXPECT_EQ(componentInsertionOrigin(vm, Kind::avatar, {500, 400}), QPointF(452, 352));
    EXPECT_EQ(componentInsertionOrigin(vm, Kind::avatar, {990, 10}), QPointF(904, 0));

    // Without a point the component is centred on the canvas: 500 - 22 = 478 and 400 - 22 = 378.
    insertComponent(vm, Kind::iconButton);
    const ImageEditorDocument& document = vm.document.get();
    // Returns an iterator into the layers of the document passed in, so it must be compared with
    // that same document's end() before it is dereferenced.
    const auto named = [](const ImageEditorDocument& d, const char* key) {
        return std::ranges::find(d.layers, L10n::string(QString::fromLatin1(key)), &ImageEditorLayer::name);
    };
    const auto background = named(document, "nilt.component.iconButton.backgroundLayer");
    ASSERT_NE(background, document.layers.end());
    EXPECT_EQ(background->frame, QRectF(478, 378, 44, 44));

    // Wider than the canvas: starts at 0 and runs over the edge.
    auto narrow = test::makeViewModel(QSizeF(200, 300));
    // The point given to insertComponent is the top left corner, not the centre. A y of 20 fits
    // below 300 - 64 = 236 and is kept, while x goes from 50 to 0 because 200 - 260 leaves no
    // room.
    insertComponent(*narrow, Kind::listRow, QPointF(50, 20));
    const auto row = named(narrow->document.get(), "nilt.component.listRow.backgroundLayer");
    ASSERT_NE(row, narrow->document.get().layers.end());
    EXPECT_EQ(row->frame, QRectF(0, 20, 260, 64));
}

TEST(ComponentInsertion, OneRunAboveTheSelectionOneUndoStepTheGroupSelected)
{
    auto viewModel = test::makeViewModel(QSizeF(1000, 800));
    ImageEditorViewModel& vm = *viewModel;
    ImageEditorLayer group = ImageEditorLayer::group(QStringLiteral("Group"), QSizeF(1000, 800));
    ImageEditorLayer inside = ImageEditorLayer::make(QStringLiteral("Inside"), QSizeF(1000, 800));
    inside.groupID = group.id;
    // The id is copied out before the layer is moved into the document, since the selection and
    // the later lookup both need it.
    const QUuid insideID = inside.id;
    vm.document.modify([&](ImageEditorDocument& document) {
        // Layers run from bottom to top and a group stands after its children, so "Inside" goes in
        // before its group.
        document.layers.push_back(std::move(inside));
        document.layers.push_back(std::move(group));
        document.selectedLayerID = insideID;
        document.selectedLayerIDs = {insideID};
    });
    // Switched on so that the check further down can show that an insertion ends mask editing.
    vm.readouts.isEditingLayerMask = true;
    NiltComponentThemeTokenSnapshot snapshot;
    // The snapshot names another theme than the workspace does, so the check on the instance can
    // tell whether both are recorded as they were.
    snapshot.theme = QStringLiteral("native");
    vm.workspace.niltComponentTheme = NiltComponentTheme::denseAdmin;
    vm.workspace.niltLocalThemeTokenSnapshot = snapshot;
    // A full copy, because the insertion and the undo both change the live document that it is
    // compared with.
    const ImageEditorDocument before = vm.document.get();
    const std::size_t entries = before.history.size();

    insertComponent(vm, Kind::card, QPointF(100, 100));
    const ImageEditorDocument& document = vm.document.get();
    ASSERT_EQ(document.layers.size(), before.layers.size() + 4);
    // Background, body, title, then the group, right above "Inside".
    const std::size_t below =
        std::size_t(std::ranges::find(document.layers, insideID, &ImageEditorLayer::id) - document.layers.begin());
    // Also covers a failed lookup: `below` would then equal the number of layers and this check
    // would stop the test before the indexing.
    ASSERT_LT(below + 4, document.layers.size());
    const ImageEditorLayer& inserted = document.layers[below + 4];
    EXPECT_TRUE(inserted.isGroup());
    EXPECT_EQ(inserted.name, localizedTitle(Kind::card));
    EXPECT_FALSE(inserted.groupID) << "always a top-level group";
    // The group's frame covers the whole canvas, not the card's rectangle at (100, 100); the
    // position is carried by the children.
    EXPECT_EQ(inserted.frame, QRectF(0, 0, 1000, 800));
    EXPECT_EQ(inserted.blendMode, ImageEditorBlendMode::passThrough);
    EXPECT_EQ(inserted.niltComponentInstance,
              std::optional(NiltComponentInstance{Kind::card, NiltComponentTheme::denseAdmin, std::nullopt, snapshot}));
    // The three children sit at below + 1 to below + 3, directly under their group at below + 4.
    for (std::size_t i = below + 1; i < below + 4; ++i)
        EXPECT_EQ(document.layers[i].groupID, inserted.id);
    EXPECT_EQ(document.selectedLayerIDs, std::set<QUuid>{inserted.id});
    EXPECT_FALSE(vm.readouts.isEditingLayerMask.get());
    EXPECT_EQ(document.history.size(), entries + 1);
    EXPECT_EQ(vm.workspace.statusText.get(),
              L10n::format(QStringLiteral("nilt.component.status.inserted"), localizedTitle(Kind::card)));

    // One undo has to bring back both the layers and the selection, so the insertion may not
    // spread over several steps.
    vm.undo();
    EXPECT_EQ(vm.document.get().layers, before.layers);
    EXPECT_EQ(vm.document.get().selectedLayerIDs, before.selectedLayerIDs);

    // Nothing selected: on top of the stack.
    vm.document.modify([](ImageEditorDocument& d) {
        // The selection is held in two fields, a single id and a set, and both have to be emptied
        // for nothing to be selected.
        d.selectedLayerID.reset();
        d.selectedLayerIDs.clear();
    });
    insertComponent(vm, Kind::badge);
    EXPECT_EQ(vm.document.get().layers.back().niltComponentInstance->kind, Kind::badge);
}

TEST(ComponentInsertion, AThemeSampleIsSixComponentsEachItsOwnStep)
{
    auto viewModel = test::makeViewModel(QSizeF(1000, 800));
    ImageEditorViewModel& vm = *viewModel;
    vm.workspace.niltComponentTheme = NiltComponentTheme::glassmorphism;
    const std::size_t entries = vm.document.get().history.size();
    const std::size_t steps = vm.undoStack.size();
    insertThemeSample(vm);
    const ImageEditorDocument& document = vm.document.get();
    // The component instance sits on the group, so walking the layers from bottom to top gives one
    // kind for each component, in stacking order. Two cards in a row are expected.
    std::vector<Kind> kinds;
    for (const ImageEditorLayer& layer : document.layers)
        if (layer.niltComponentInstance)
            kinds.push_back(layer.niltComponentInstance->kind);
    EXPECT_EQ(kinds, (std::vector<Kind>{Kind::topNavigation, Kind::card, Kind::card, Kind::searchInput, Kind::toggle,
                                        Kind::button}))
        << "each later component above the one before";
    EXPECT_EQ(document.history.size(), entries + 6);
    EXPECT_EQ(vm.undoStack.size(), steps + 6);
    EXPECT_EQ(document.selectedLayer()->niltComponentInstance->kind, Kind::button);
    // The status left at the end names the sample as a whole, not the last component in it.
    EXPECT_EQ(vm.workspace.statusText.get(),
              L10n::format(QStringLiteral("nilt.themeSample.status.inserted"),
                           L10n::string(QStringLiteral("nilt.themeSample.glassmorphismDashboard"))));
}

// The children of a template at the rect (100, 50, w, h) in the native theme.
std::vector<ImageEditorLayer> componentInsertionChildren(Kind kind, QSizeF size)
{
    // The rectangle starts away from the origin, so a template that ignored its position would
    // give wrong frames. The group id is random because the checks on these layers don't read it.
    return componentTemplateLayers(kind, QRectF(QPointF(100, 50), size), builtInTokens(NiltComponentTheme::native),
                                   QUuid::createUuid());
}

TEST(ComponentTemplates, EveryKindMakesItsChildrenInTheGroup)
{
    auto viewModel = test::makeViewModel(QSizeF(1000, 800));
    // The numbers leave out the group itself: a card counts 3 here, while inserting one adds 4
    // layers to the document.
    const std::map<Kind, std::size_t> counts{
        {Kind::button, 2},      {Kind::input, 2},          {Kind::searchInput, 3},   {Kind::textArea, 2},
        {Kind::selectInput, 3}, {Kind::toggle, 2},         {Kind::checkbox, 2},      {Kind::tag, 2},
        {Kind::badge, 2},       {Kind::listRow, 3},        {Kind::topNavigation, 4}, {Kind::sideNavigation, 5},
        {Kind::tabBar, 4},      {Kind::carouselCard, 6},   {Kind::emptyState, 4},    {Kind::card, 3},
        {Kind::image, 1},       {Kind::avatar, 2},         {Kind::icon, 1},          {Kind::iconButton, 2},
        {Kind::ghostButton, 2}, {Kind::secondaryButton, 2}};
    // A kind missing from the table stops the test here, before counts.at() could throw for it in
    // the loop.
    ASSERT_EQ(counts.size(), allCases<Kind>().size());
    const QUuid group = QUuid::createUuid();
    for (const Kind kind : allCases<Kind>()) {
        const auto layers =
            componentTemplateLayers(kind, QRectF(QPointF(10, 10), componentTemplateSize(*viewModel, kind)),
                                    builtInTokens(NiltComponentTheme::native), group);
        EXPECT_EQ(layers.size(), counts.at(kind)) << toString(kind).toStdString();
        for (const ImageEditorLayer& layer : layers) {
            EXPECT_EQ(layer.groupID, group);
            EXPECT_FALSE(layer.isGroup());
        }
    }
}

TEST(ComponentTemplates, ColoursAndPlacesOfTheTemplateTables)
{
    // The same built-in tokens that componentInsertionChildren draws with, so the colours can be
    // compared for equality.
    const NiltComponentThemeTokens t = builtInTokens(NiltComponentTheme::native);

    const auto ghost = componentInsertionChildren(Kind::ghostButton, {200, 44});
    const auto ghostBackground = ghost[0].shapeContent();
    EXPECT_EQ(ghostBackground->fillColor, RGBAColor::clear());
    EXPECT_EQ(ghostBackground->fillOpacity, 0);
    EXPECT_EQ(ghostBackground->strokeOpacity, 0);
    EXPECT_EQ(ghost[1].textContent()->color, t.accent);
    const auto secondary = componentInsertionChildren(Kind::secondaryButton, {200, 44});
    EXPECT_EQ(secondary[0].shapeContent()->fillColor, t.surface);
    EXPECT_EQ(secondary[0].shapeContent()->strokeColor, t.accent);

    const auto search = componentInsertionChildren(Kind::searchInput, {300, 44});
    EXPECT_EQ(search[1].frame.x(), 112);
    EXPECT_EQ(search[2].textContent()->text, QString(QChar(0x2315)));
    // The row's middle is 50 + 44 / 2 = 72, and the glyph's frame starts 7.5 above it. The glyph
    // stands to the left of the text, at 104 against 112.
    EXPECT_EQ(search[2].frame.topLeft(), QPointF(104, 72 - 7.5));
    const auto select = componentInsertionChildren(Kind::selectInput, {300, 44});
    // Measured from the right edge, 100 + 300 = 400, so the mark stays at that end whatever the
    // width.
    EXPECT_EQ(select[2].frame.x(), 400 - 30);
    const auto area = componentInsertionChildren(Kind::textArea, {300, 112});
    // Text in a text area starts 4 in from the top left corner, unlike the single line fields,
    // where it is placed around the middle.
    EXPECT_EQ(area[1].frame.topLeft(), QPointF(104, 54));

    const auto toggle = componentInsertionChildren(Kind::toggle, {52, 28});
    // The right end is 100 + 52 = 152, so x is 152 - 3 - 22 = 127. The height leaves (28 - 22) / 2
    // = 3 above the knob, so y is 53.
    EXPECT_EQ(toggle[1].frame, QRectF(127, 53, 22, 22)) << "3 points in from the right end, centred";
    EXPECT_EQ(toggle[1].shapeContent()->kind, ImageEditorShapeKind::ellipse);

    const auto tabs = componentInsertionChildren(Kind::tabBar, {300, 44});
    // Index 0 is the background, so the tab names count from 1 just as the indices do. The first
    // tab is the one drawn as selected, in bold and accent.
    EXPECT_EQ(tabs[1].name, L10n::format(QStringLiteral("nilt.component.tabBar.itemLayer"), 1));
    EXPECT_TRUE(tabs[1].textContent()->isBold);
    EXPECT_EQ(tabs[1].textContent()->color, t.accent);
    EXPECT_FALSE(tabs[3].textContent()->isBold);
    EXPECT_EQ(tabs[3].textContent()->color, t.secondaryText);
    // Three tabs share a width of 300, so the third begins 200 in; its text is 16 further right
    // and 11 above the middle at 72.
    EXPECT_EQ(tabs[3].frame.topLeft(), QPointF(100 + 200 + 16, 72 - 11));

    const auto carousel = componentInsertionChildren(Kind::carouselCard, {300, 220});
    // The picture spans the full width and ends at y 200. The text below it starts at 213, and the
    // dots are placed from the card's middle, x 250, and its bottom, y 270.
    EXPECT_EQ(carousel[1].frame, QRectF(100, 50, 300, 150));
    EXPECT_TRUE(carousel[1].image.hasBitmap());
    EXPECT_EQ(carousel[2].frame.y(), 50 + 163);
    EXPECT_EQ(carousel[3].frame, QRectF(250 - 16, 270 - 14, 6, 6));
    EXPECT_EQ(carousel[3].shapeContent()->fillColor, t.accent);
    EXPECT_EQ(carousel[4].shapeContent()->fillColor, t.border);
    EXPECT_EQ(carousel[5].shapeContent()->strokeOpacity, 0);

    const auto card = componentInsertionChildren(Kind::card, {300, 168});
    EXPECT_TRUE(card[2].textContent()->isBold) << "the title stacks above the body";
    EXPECT_EQ(card[2].frame.topLeft(), QPointF(118, 70));

    const auto avatar = componentInsertionChildren(Kind::avatar, {96, 96});
    const QRectF initials = avatar[1].frame;
    // The rectangle is 96 by 96 at (100, 50), so its middle is (148, 98). The centre is checked,
    // not the corner, because the initials' frame has a size of its own.
    EXPECT_DOUBLE_EQ(initials.center().x(), 148);
    EXPECT_DOUBLE_EQ(initials.center().y(), 98);

    const auto icon = componentInsertionChildren(Kind::icon, {64, 64});
    const auto star = icon[0].shapeContent();
    EXPECT_EQ(star->kind, ImageEditorShapeKind::path);
    EXPECT_TRUE(star->isPathClosed);
    EXPECT_EQ(star->pathPoints.size(), 10u);
    // Path points are in the layer's own coordinates: the first lies at the top middle of a 64
    // wide frame, although the rectangle starts at (100, 50). Ten points make five tips and five
    // notches.
    EXPECT_EQ(star->pathPoints.front(), QPointF(32, 2));
}

TEST(ComponentTokens, ColourTextsAndTheOrderOfTokenErrors)
{
    struct HexCase {
        const char* text;
        std::optional<RGBAColor> color;
    };
    // A colour is a hash and exactly eight hex digits, with alpha last, so 80 gives 128 / 255.
    // White space around the text is ignored; a missing hash, six or ten digits, or a letter
    // beyond F gives no colour.
    const HexCase hexes[] = {
        {" #ff000080\n", RGBAColor{1, 0, 0, 128.0 / 255.0}},
        {"#00FF00FF", RGBAColor{0, 1, 0, 1}},
        {"ff000080", std::nullopt},
        {"#ff0000", std::nullopt},
        {"#ff00008000", std::nullopt},
        {"#ff0G0080", std::nullopt},
    };
    for (const HexCase& c : hexes)
        EXPECT_EQ(componentColorFromHex(QString::fromLatin1(c.text)), c.color) << c.text;

    NiltComponentThemeTokenSnapshot snapshot;
    // The snapshot is wrong in several ways at once, and each check below mends one of them to
    // show which error is reported next. The schema comes first.
    snapshot.schemaVersion = 2;
    snapshot.colors = {{QStringLiteral("accentBorder"), QStringLiteral("bad")}};
    using Error = NiltComponentThemeTokenError;
    EXPECT_EQ(makeTokens(snapshot).error(), (Error{Error::Case::unsupportedSchema, 2, {}}));
    snapshot.schemaVersion = 1;
    // "accent" is missing and "accentBorder" has an unreadable value; the missing one is reported.
    EXPECT_EQ(makeTokens(snapshot).error(), (Error{Error::Case::missingColor, 0, QStringLiteral("accent")}));
    // Fills in all eight colours and also replaces the bad "accentBorder", which leaves the
    // metrics as the next thing to fail.
    for (const char* key :
         {"accent", "accentBorder", "surface", "subtleSurface", "border", "primaryText", "secondaryText", "onAccent"})
        snapshot.colors[QString::fromLatin1(key)] = QStringLiteral("#336699FF");
    snapshot.metrics = {{QStringLiteral("cornerRadius"), 1000}, {QStringLiteral("spacing"), -1}};
    // A radius of 1000 is accepted, as the success below shows with it still in place; the
    // negative spacing is what fails. Zero spacing is valid.
    EXPECT_EQ(makeTokens(snapshot).error(), (Error{Error::Case::invalidMetric, 0, QStringLiteral("spacing")}));
    snapshot.metrics[QStringLiteral("spacing")] = 0;
    ASSERT_TRUE(makeTokens(snapshot));
    EXPECT_EQ(makeTokens(snapshot)->accent, (RGBAColor{0x33 / 255.0, 0x66 / 255.0, 0x99 / 255.0, 1}));

    // The editor draws with valid local tokens, else the theme's own.
    auto viewModel = test::makeViewModel();
    viewModel->workspace.niltComponentTheme = NiltComponentTheme::glassmorphism;
    EXPECT_EQ(currentNiltThemeTokens(*viewModel), builtInTokens(NiltComponentTheme::glassmorphism));
    viewModel->workspace.niltLocalThemeTokenSnapshot = snapshot;
    EXPECT_EQ(currentNiltThemeTokens(*viewModel), *makeTokens(snapshot));
    // This changes the local copy, so it has to be assigned to the workspace again. An unsupported
    // schema then falls back to the workspace's theme, glassmorphism.
    snapshot.schemaVersion = 3;
    viewModel->workspace.niltLocalThemeTokenSnapshot = snapshot;
    EXPECT_EQ(currentNiltThemeTokens(*viewModel), builtInTokens(NiltComponentTheme::glassmorphism));
}

// An image placeholder, drawn on the window's thread as a component is
// placed, hands Qt's pool none of its rows at a placeholder's sizes and
// pixel ratios, and keeps the pixels of its straight gradient and discs.
TEST(ComponentInsertion, AnImagePlaceholderIsDrawnWithoutQtsGlobalPool)
{
    const RGBAColor start{0.14, 0.37, 0.78, 1};
    const RGBAColor end{0.49, 0.16, 0.73, 1};
    // The second size has fractions and is taller than wide, so rounding to whole pixels and the
    // gradient's ends are tested on more than one shape.
    for (const QSizeF size : {QSizeF(320, 180), QSizeF(147.5, 233.25)})
        for (const qreal ratio : {1.0, 2.0}) {
            SCOPED_TRACE(std::to_string(size.width()) + " at " + std::to_string(ratio));
            const QRectF rect(QPointF(0, 0), size);
            const auto canvas = [&] {
                // The bitmap has size times ratio pixels, rounded, while painting stays in logical
                // units: 147.5 by 233.25 at ratio 1 becomes 148 by 233. A new QImage is
                // uninitialised, so it is filled before use.
                QImage image((size * ratio).toSize(), QImage::Format_ARGB32_Premultiplied);
                image.setDevicePixelRatio(ratio);
                image.fill(Qt::transparent);
                return image;
            };
            QImage straight = canvas();
            {
                QPainter painter(&straight);
                painter.setRenderHint(QPainter::Antialiasing);
                const double angle = 35.0 * std::numbers::pi / 180.0;
                const QPointF direction(std::cos(angle), std::sin(angle));
                // Half the length of the rectangle projected on the gradient's direction, so that
                // both ends line up with opposite corners. For 320 by 180 at 35 degrees this is
                // (262.1 + 103.2) / 2, about 182.7.
                const double half = (size.width() * direction.x() + size.height() * direction.y()) * 0.5;
                QLinearGradient gradient(rect.center() - direction * half, rect.center() + direction * half);
                gradient.setColorAt(0, start.toQColor());
                gradient.setColorAt(1, end.toQColor());
                painter.fillRect(rect, gradient);
                painter.setPen(Qt::NoPen);
                painter.setBrush(QColor::fromRgbF(1, 1, 1, 0.16f));
                // Both sides of the disc come from the width, which keeps it round in a tall
                // rectangle. It reaches 0.55 + 0.46 = 1.01 of the width, so a sliver is cut off at
                // the right edge.
                painter.drawEllipse(
                    QRectF(0.55 * size.width(), 0.12 * size.height(), 0.46 * size.width(), 0.46 * size.width()));
                painter.setBrush(QColor::fromRgbF(1, 1, 1, 0.24f));
                painter.drawEllipse(
                    QRectF(0.08 * size.width(), 0.5 * size.height(), 0.25 * size.width(), 0.25 * size.width()));
            }
            QImage drawn = canvas();
            // Read after the reference image is painted, because that plain gradient fill may use
            // the pool itself and must not be counted.
            const int before = test::globalPoolTasksFromMainThread();
            {
                // The inner scope ends the painter before the image is compared.
                QPainter painter(&drawn);
                drawComponentImagePlaceholder(painter, start, end, rect);
            }
            EXPECT_EQ(test::globalPoolTasksFromMainThread() - before, 0);
            // Compares the pixels exactly, with no tolerance, so drawing without the pool may not
            // shift even one colour value.
            EXPECT_TRUE(drawn == straight);
        }
}

} // namespace
} // namespace nilt
