/*
 * Drives the built layer style section through its rows and checks what reaches the layers, the
 * history and the rows' own texts. The fixture keeps two selected layers under the section; a test
 * edits them directly or works a row, then settles so that the published change arrives before it
 * reads the result. Rows are looked up by object name, and the history is judged by how much it
 * grew, not by its total. The last test walks the whole section instead, changing each row as it
 * goes, and compares the record with a golden file.
 */
#include "document/ImageEditorDocument.h"
#include "editor/ImageEditorViewModel.h"
#include "platform/L10n.h"
#include "styles/ImageEditorLayerStyleSettingEdits.h"
#include "styles/ImageEditorLayerStyleValueReaders.h"
#include "support/EventLoopSupport.h"
#include "support/SourcePaths.h"
#include "support/ViewModelTestSupport.h"
#include "ui/controls/ImageEditorColorWell.h"
#include "ui/controls/ImageEditorTypedValueField.h"
#include "ui/inspector/sections/ImageEditorGradientOverlayStopsEditor.h"
#include "ui/inspector/sections/ImageEditorLayerStyleSection.h"
#include "ui/inspector/sections/ImageEditorStyleRowWidgets.h"

#include <QComboBox>
#include <QImage>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLabel>
#include <QPushButton>
#include <QTest>
#include <QToolButton>

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <map>
#include <memory>

namespace nilt {
namespace {

// Two pixel layers A (bottom) and B, both selected, A active; the whole
// section built over them.
class LayerStyleSection : public ::testing::Test {
protected:
    // The order {a, b} makes A the active layer, because select() takes the first id. The section
    // is shown before settling, since hidden rows do not refresh.
    LayerStyleSection()
    {
        a = fixture.addSelectedLayer(ImageEditorLayer::make(QStringLiteral("A"), QSizeF(8, 8)));
        b = fixture.addSelectedLayer(ImageEditorLayer::make(QStringLiteral("B"), QSizeF(8, 8)));
        select({a, b});
        section.reset(buildLayerStyleSection(model()));
        section->resize(320, 2400);
        section->show();
        settle();
    }

    ImageEditorViewModel& model() { return fixture.model(); }
    const ImageEditorDocument& document() { return model().document.get(); }
    void settle() { test::settlePublishedChanges(); }

    // The first id becomes the active layer and has to be read from the vector, because the set
    // sorts the ids and loses their order. An empty list leaves no active layer.
    void select(std::vector<QUuid> ids)
    {
        fixture.editDocument([&](ImageEditorDocument& d) {
            d.selectedLayerIDs = std::set<QUuid>(ids.begin(), ids.end());
            d.selectedLayerID = ids.empty() ? std::nullopt : std::optional<QUuid>(ids.front());
        });
    }
    // Gives write access to one layer of the document being edited, for use inside an editDocument
    // callback. The id has to be in the document: there is no check for a search that finds
    // nothing.
    ImageEditorLayer& layerIn(ImageEditorDocument& d, const QUuid& id)
    {
        return d.layers.edit(std::ranges::find(d.layers, id, &ImageEditorLayer::id));
    }
    // Reads the layer from the current document. The tests call this anew after each edit instead
    // of keeping the reference.
    const ImageEditorLayerStyle& style(const QUuid& id)
    {
        return std::ranges::find(document().layers, id, &ImageEditorLayer::id)->style;
    }
    template <typename W>
    W* row(const char* identifier)
    {
        auto* found = section->findChild<W*>(QString::fromLatin1(identifier));
        // A fatal ASSERT can only be used in a function returning void, so a missing row is
        // reported here by its identifier and the null pointer is still returned.
        EXPECT_NE(found, nullptr) << identifier;
        return found;
    }
    ImageEditorStyleStepperRow* stepper(const char* identifier) { return row<ImageEditorStyleStepperRow>(identifier); }
    size_t historyCount() { return document().history.size(); }
    QString multipleValues() { return L10n::string(QStringLiteral("imageEditor.properties.multipleValues")); }

    // Members are destroyed in reverse order, so the section goes before the fixture whose model
    // it was built on. Keep the fixture declared first.
    test::ViewModelFixture fixture{QStringLiteral("Section"), 8, 8};
    QUuid a, b;
    std::unique_ptr<QWidget> section;
};

TEST_F(LayerStyleSection, MixedValuesStepFromTheActiveLayerWithOneHistoryEntryPerClick)
{
    fixture.editDocument([&](ImageEditorDocument& d) {
        layerIn(d, a).style.edit().strokeWidth = 3;
        layerIn(d, b).style.edit().strokeWidth = 5;
    });
    settle();
    ImageEditorStyleStepperRow* width = stepper("image-editor-layer-style-stroke-width");
    EXPECT_EQ(width->valueText(), multipleValues());

    const size_t before = historyCount();
    QTest::mouseClick(width->upButton(), Qt::LeftButton);
    settle();
    // The step starts from the active layer's 3 and writes 3 + 1 = 4 to both layers. Stepping each
    // layer by itself would have given 4 and 6.
    EXPECT_EQ(style(a).strokeWidth, 4);
    EXPECT_EQ(style(b).strokeWidth, 4);
    // Changing the width has to leave the stroke switched on in both layers.
    EXPECT_TRUE(style(a).strokeEnabled && style(b).strokeEnabled);
    // One click makes one entry although it changes two layers.
    ASSERT_EQ(historyCount(), before + 1);
    EXPECT_EQ(document().history.back().title, L10n::string(QStringLiteral("imageEditor.history.layerStyle")));
    EXPECT_EQ(width->valueText(), L10n::format(QStringLiteral("imageEditor.properties.strokeWidthValue"), qint64(4)));
}

// Rows out of sight (the section's dock folded) are not refreshed by the
// edits made meanwhile, and show the latest values as soon as they show.
TEST_F(LayerStyleSection, HiddenRowsWaitForTheirShowToReadTheEditsMadeMeanwhile)
{
    ImageEditorStyleStepperRow* width = stepper("image-editor-layer-style-stroke-width");
    const auto widthText = [](qint64 value) {
        return L10n::format(QStringLiteral("imageEditor.properties.strokeWidthValue"), value);
    };
    fixture.editDocument([&](ImageEditorDocument& d) {
        layerIn(d, a).style.edit().strokeWidth = 3;
        layerIn(d, b).style.edit().strokeWidth = 3;
    });
    settle();
    // Sets the starting point: the visible row follows the edit to 3, so a 3 seen later is the old
    // text.
    ASSERT_EQ(width->valueText(), widthText(3));

    section->hide();
    fixture.editDocument([&](ImageEditorDocument& d) {
        layerIn(d, a).style.edit().strokeWidth = 7;
        layerIn(d, b).style.edit().strokeWidth = 7;
    });
    // Settling while hidden delivers the change to 7, so the 3 still shown below means that the
    // row put its refresh off, not that the change was still on its way.
    settle();
    EXPECT_EQ(width->valueText(), widthText(3)) << "refreshed out of sight";
    section->show();
    // There is no settle after show() on purpose: the row has to read the new value while it is
    // being shown, or the old one would be seen for a moment.
    EXPECT_EQ(width->valueText(), widthText(7));
    // Shown and changed again: refreshed as before.
    fixture.editDocument([&](ImageEditorDocument& d) { layerIn(d, a).style.edit().strokeWidth = 2; });
    settle();
    // A now has 2 and B still has 7, so the row shows the text for mixed values.
    EXPECT_EQ(width->valueText(), multipleValues());
}

// A value is typed as well as stepped, and a row too narrow for its text
// loses the text's middle, never the value at its end.
TEST_F(LayerStyleSection, AStepperTakesATypedValueAndANarrowRowKeepsItsValueInSight)
{
    ImageEditorStyleStepperRow* width = stepper("image-editor-layer-style-stroke-width");
    ImageEditorTypedValueField* field = width->valueField();
    field->setFocus(Qt::MouseFocusReason);
    settle();
    // With the whole text selected, the typed digits replace it instead of being inserted into it.
    // Return then commits the value.
    field->selectAll();
    QTest::keyClicks(field, QStringLiteral("12"));
    QTest::keyClick(field, Qt::Key_Return);
    settle();
    // A typed value goes to both selected layers, as a stepped one does.
    EXPECT_EQ(style(a).strokeWidth, 12);
    EXPECT_EQ(style(b).strokeWidth, 12);
    const QString full = L10n::format(QStringLiteral("imageEditor.properties.strokeWidthValue"), qint64(12));
    EXPECT_EQ(width->valueText(), full);

    section->resize(150, 2400);
    settle();
    const QString shown = field->text();
    EXPECT_LT(field->fontMetrics().horizontalAdvance(shown), field->width());
    // Whether the full text fits in the narrow row depends on the font, so both outcomes are
    // allowed: the whole text, or one with an ellipsis (U+2026) that still ends in 12.
    EXPECT_TRUE(shown == full || (shown.contains(QChar(0x2026)) && shown.endsWith(QStringLiteral("12"))))
        << shown.toStdString();
    // The tool tip keeps the full text even when the field shows a shortened one.
    EXPECT_EQ(field->toolTip(), full);
}

TEST_F(LayerStyleSection, ChoicesShowTheNoValueItemWhileMixedAndFillRowsFollowTheFillType)
{
    fixture.editDocument([&](ImageEditorDocument& d) {
        layerIn(d, a).style.edit().strokeFillType = ImageEditorStrokeFillType::color;
        layerIn(d, b).style.edit().strokeFillType = ImageEditorStrokeFillType::pattern;
    });
    settle();
    auto* fillType = row<QComboBox>("image-editor-layer-style-stroke-fill-type");
    // Three fill types and the no-value item in front of them make four. Once the layers agree,
    // that item goes away and three remain, as checked further down.
    ASSERT_EQ(fillType->count(), 4);
    EXPECT_EQ(fillType->currentIndex(), 0);
    EXPECT_EQ(fillType->itemText(0), multipleValues());
    // The layers use color and pattern, yet neither group of rows shows, because no single fill
    // type holds for both.
    EXPECT_FALSE(row<QWidget>("image-editor-layer-style-stroke-color-rows")->isVisible());
    EXPECT_FALSE(row<QWidget>("image-editor-layer-style-stroke-pattern-rows")->isVisible());

    // Set before the gradient is chosen, because that choice takes the gradient's end colour from
    // the background colour.
    model().colors.backgroundColor = RGBAColor::clear();
    const size_t before = historyCount();
    // The signal is emitted directly, as a user's choice would do. The no-value item shifts the
    // types by one, so 2 means the second type.
    fillType->activated(2); // gradient, after the no-value item
    settle();
    EXPECT_EQ(historyCount(), before + 1);
    EXPECT_EQ(style(a).strokeFillType, ImageEditorStrokeFillType::gradient);
    EXPECT_EQ(style(b).strokeGradientEndColor, RGBAColor::black()); // nearly clear background: black
    EXPECT_TRUE(row<QWidget>("image-editor-layer-style-stroke-gradient-rows")->isVisible());
    EXPECT_EQ(fillType->count(), 3);

    // The no-value item does nothing.
    fixture.editDocument(
        [&](ImageEditorDocument& d) { layerIn(d, b).style.edit().strokePosition = ImageEditorStrokePosition::inside; });
    settle();
    auto* position = row<QComboBox>("image-editor-layer-style-stroke-position");
    const size_t mixedBefore = historyCount();
    // The positions differ after the edit above, so index 0 is the no-value item here and choosing
    // it must write nothing.
    position->activated(0);
    settle();
    EXPECT_EQ(historyCount(), mixedBefore);
}

// The most frequent colour inside the field as its window draws it, and how
// far the farthest pixel there lies from it, as the largest difference of
// one channel.
int textContrastInside(QWidget& field)
{
    // The window is grabbed instead of the field alone, so that whatever lies behind a see-through
    // field is in the picture too.
    QWidget& window = *field.window();
    const QImage image = window.grab(QRect(field.mapTo(&window, QPoint()), field.size()))
                             .toImage()
                             .convertToFormat(QImage::Format_RGB32);
    // Cuts 4 pixels off the left and right and 3 off the top and bottom, so that the field's frame
    // is not taken for text. The field has to be larger than that, or there would be no pixel to
    // count.
    const QRect inside = image.rect().adjusted(4, 3, -4, -3);
    std::map<QRgb, int> counts;
    for (int y = inside.top(); y <= inside.bottom(); ++y)
        for (int x = inside.left(); x <= inside.right(); ++x)
            ++counts[image.pixel(x, y)];
    // Text covers fewer pixels than the area around it, so the most frequent colour is taken as
    // the background.
    const QRgb background =
        std::ranges::max_element(counts, {}, [](const auto& entry) { return entry.second; })->first;
    int farthest = 0;
    for (const auto& [colour, count] : counts) {
        // The largest channel difference counts, not the sum: a background of (40, 40, 40) and a
        // pixel of (200, 190, 180) give 160.
        farthest = std::max({farthest, std::abs(qRed(colour) - qRed(background)),
                             std::abs(qGreen(colour) - qGreen(background)),
                             std::abs(qBlue(colour) - qBlue(background))});
    }
    return farthest;
}

// Locked layers are no style targets, so nothing in the rows may change
// them; the rows still read the layers' values, dimmed, as the unlocked rows
// do, rather than going blank.
TEST_F(LayerStyleSection, LockedTargetsDisableTheRowsWhichStillReadTheirValues)
{
    fixture.editDocument([&](ImageEditorDocument& d) {
        for (const QUuid& id : {a, b})
            layerIn(d, id).style.edit().gradientOverlayEnabled = true;
    });
    settle();
    // Every named row; the overlay's own rows are also checked for being
    // disabled (rows of document-wide settings, such as the global light,
    // stay enabled).
    const auto isOverlayRow = [](const QString& name) { return name.contains(QStringLiteral("-overlay-")); };
    // Texts by object name, taken while the layers are unlocked. Unnamed rows are left out because
    // the second pass finds its counterpart by name.
    std::map<QString, QString> unlocked;
    for (auto* stepperRow : section->findChildren<ImageEditorStyleStepperRow*>())
        if (stepperRow->isVisible() && !stepperRow->objectName().isEmpty())
            unlocked[stepperRow->objectName()] = stepperRow->valueText();
    for (auto* choice : section->findChildren<QComboBox*>())
        if (choice->isVisible() && !choice->objectName().isEmpty())
            unlocked[choice->objectName()] = choice->currentText();
    // With an empty map the loops below would compare nothing and still pass.
    ASSERT_FALSE(unlocked.empty());
    EXPECT_EQ(unlocked[QStringLiteral("image-editor-layer-style-gradient-overlay-opacity")],
              L10n::format(QStringLiteral("imageEditor.properties.gradientOverlayOpacityValue"), qint64(55)));
    ImageEditorStyleStepperRow* opacity = stepper("image-editor-layer-style-gradient-overlay-opacity");
    // Has to be measured before the lock, as the dimmed text is later compared with it.
    const int enabledContrast = textContrastInside(*opacity->valueField());

    fixture.editDocument([&](ImageEditorDocument& d) {
        layerIn(d, a).isLocked = true;
        layerIn(d, b).isLocked = true;
    });
    settle();
    // Counts the rows found again. A row that the lock hid is skipped by the loops, so only this
    // count, compared with the map's size afterwards, can show that it is gone.
    int compared = 0;
    for (auto* stepperRow : section->findChildren<ImageEditorStyleStepperRow*>()) {
        const auto before = unlocked.find(stepperRow->objectName());
        if (before == unlocked.end() || !stepperRow->isVisible())
            continue;
        SCOPED_TRACE(stepperRow->objectName().toStdString());
        EXPECT_EQ(stepperRow->valueText(), before->second);
        // Only rows with -overlay- in their name have to be disabled; the others are compared by
        // text alone.
        if (isOverlayRow(before->first)) {
            EXPECT_FALSE(stepperRow->upButton()->isEnabled() || stepperRow->downButton()->isEnabled());
        }
        ++compared;
    }
    for (auto* choice : section->findChildren<QComboBox*>()) {
        const auto before = unlocked.find(choice->objectName());
        if (before == unlocked.end() || !choice->isVisible())
            continue;
        SCOPED_TRACE(choice->objectName().toStdString());
        EXPECT_EQ(choice->currentText(), before->second);
        if (isOverlayRow(before->first)) {
            EXPECT_FALSE(choice->isEnabled());
        }
        ++compared;
    }
    EXPECT_EQ(compared, int(unlocked.size())) << "rows hidden by the lock";
    EXPECT_FALSE(row<QPushButton>("image-editor-shadow-global-light")->isEnabled());

    // Dimmed, yet readable against the panel behind it.
    ASSERT_FALSE(opacity->valueField()->isEnabled());
    const int lockedContrast = textContrastInside(*opacity->valueField());
    // Two bounds: at least 48 of 255 levels keeps the text readable, and less than the unlocked
    // contrast means it is really dimmed.
    EXPECT_GE(lockedContrast, 48);
    EXPECT_LT(lockedContrast, enabledContrast);

    // The colour rows stay enabled; the setter reports the lock.
    auto* glow = row<ImageEditorColorWellControl>("image-editor-layer-style-outer-glow-color");
    ASSERT_TRUE(glow->isEnabled());
    const size_t before = historyCount();
    // Calls the well's callback directly, as a picked colour would. The lock is then reported in
    // the status text, and the history must not grow.
    glow->onColorChange(RGBAColor::white());
    EXPECT_EQ(model().workspace.statusText.get(),
              L10n::string(QStringLiteral("imageEditor.status.layerStyleTargetsLocked")));
    EXPECT_EQ(historyCount(), before);
}

TEST_F(LayerStyleSection, AHeldArrowStepsOncePerRepeatEachWithItsOwnHistoryEntry)
{
    ImageEditorStyleStepperRow* blur = stepper("image-editor-layer-style-shadow-blur");
    QToolButton* up = blur->upButton();
    EXPECT_TRUE(up->autoRepeat());
    EXPECT_EQ(up->focusPolicy(), Qt::NoFocus);
    // Short delays of 20 ms keep the test quick and do not change what one repeat does.
    up->setAutoRepeatDelay(20);
    up->setAutoRepeatInterval(20);

    // Read from the active layer. Both layers are expected to end at this start plus the steps.
    const double start = activeLayerStyleNumber(model(), ImageEditorLayerStyleSettings::shadowBlur);
    const size_t before = historyCount();
    QTest::mousePress(up, Qt::LeftButton);
    // Keeps the button down until at least four entries exist, so that more than the first press
    // is covered.
    ASSERT_TRUE(test::waitUntil([&] { return historyCount() >= before + 4; }));
    QTest::mouseRelease(up, Qt::LeftButton);
    settle();
    // Timing decides how many repeats happen, so the number is taken from the history: with 5 new
    // entries both blurs must be 5 above the start. This also proves that no entry covers two
    // steps and no step goes without an entry.
    const size_t steps = historyCount() - before;
    EXPECT_EQ(style(a).shadowBlur, start + double(steps));
    EXPECT_EQ(style(b).shadowBlur, start + double(steps));
    for (size_t i = before; i < historyCount(); ++i)
        EXPECT_EQ(document().history[i].title, L10n::string(QStringLiteral("imageEditor.history.layerStyle")));
}

TEST_F(LayerStyleSection, VisibilityAndCheckBoxRowsFollowTheTargets)
{
    auto* visibility = row<QPushButton>("image-editor-layer-style-effects-visibility");
    EXPECT_FALSE(visibility->isEnabled()); // no layer has effects yet
    EXPECT_FALSE(stepper("image-editor-layer-style-effect-scale")->upButton()->isEnabled());

    // The 2 is the number of layers changed. Giving them a shadow blur counts as having effects,
    // which enables the visibility button.
    ASSERT_EQ(setLayerStyleNumber(model(), ImageEditorLayerStyleSettings::shadowBlur, 6), 2);
    settle();
    EXPECT_TRUE(visibility->isEnabled());
    // The button names what a press will do, so it offers hiding while the effects are on and
    // showing once they are off.
    EXPECT_EQ(visibility->text(), L10n::string(QStringLiteral("imageEditor.action.layerEffectsHideSelected")));
    QTest::mouseClick(visibility, Qt::LeftButton);
    settle();
    EXPECT_FALSE(style(a).effectsEnabled || style(b).effectsEnabled);
    EXPECT_EQ(visibility->text(), L10n::string(QStringLiteral("imageEditor.action.layerEffectsShowSelected")));

    auto* invertButton = row<QPushButton>("image-editor-satin-invert");
    fixture.editDocument([&](ImageEditorDocument& d) { layerIn(d, a).style.edit().satinInvert = true; });
    settle();
    // The named widget is the button inside the row; the symbol belongs to the row around it, its
    // parent.
    auto* box = qobject_cast<ImageEditorStyleCheckBoxRow*>(invertButton->parentWidget());
    ASSERT_NE(box, nullptr);
    // The minus symbol stands for mixed: A is inverted and B is not. Flipping each layer by itself
    // would only swap them, so a press sets both.
    EXPECT_EQ(box->symbol(), QStringLiteral("minus.square.fill"));
    QTest::mouseClick(invertButton, Qt::LeftButton);
    settle();
    EXPECT_TRUE(style(a).satinInvert && style(b).satinInvert); // mixed presses toward on
    EXPECT_EQ(box->symbol(), QStringLiteral("checkmark.square.fill"));
}

TEST_F(LayerStyleSection, AStopAddedAndMovedInTheStopsEditorIsAppliedAsOneStep)
{
    auto* editor = section->findChild<ImageEditorGradientOverlayStopsEditor*>();
    ASSERT_NE(editor, nullptr);
    auto* apply = row<QPushButton>("image-editor-layer-style-gradient-overlay-stops-apply");
    // The draft still matches the layers, so there is nothing to apply.
    EXPECT_FALSE(apply->isEnabled());

    QTest::mouseClick(row<QToolButton>("image-editor-layer-style-gradient-overlay-stop-add"), Qt::LeftButton);
    // The editor starts with two stops and puts the new one between them at index 1. No settle is
    // needed, because the click changes the draft at once.
    ASSERT_EQ(editor->draft().count(), 3);
    EXPECT_EQ(editor->draft().selectedIndex(), 1);
    EXPECT_TRUE(apply->isEnabled());

    // Drag the new middle stop toward three quarters of the track.
    ImageEditorGradientOverlayStopTrack* track = editor->track();
    const double w = track->width();
    // handleX turns a position from 0 to 1 into an x on a track of this width, so the press lands
    // on the handle of the new stop at 0.5 whatever the width is.
    const QPoint from(int(ImageEditorGradientStopTrackGeometry::handleX(0.5, w)), 30);
    const QPoint to(int(ImageEditorGradientStopTrackGeometry::handleX(0.75, w)), 30);
    QTest::mousePress(track, Qt::LeftButton, {}, from);
    QTest::mouseMove(track, to);
    QTest::mouseRelease(track, Qt::LeftButton, {}, to);
    // Whole pixels cannot hit 0.75 exactly, hence the tolerance below. The position reached is
    // kept, so that the applied stop can be compared with it and not with 0.75.
    const double moved = editor->draft().stops()[1].position;
    EXPECT_NEAR(moved, 0.75, 0.02);
    // The draft alone changed.
    EXPECT_FALSE(style(a).gradientOverlayColorStops.has_value());

    const size_t before = historyCount();
    QTest::mouseClick(apply, Qt::LeftButton);
    settle();
    // Adding and moving the stop were draft changes only, so applying them to both layers makes a
    // single entry.
    EXPECT_EQ(historyCount(), before + 1);
    for (const QUuid& id : {a, b}) {
        ASSERT_TRUE(style(id).gradientOverlayColorStops.has_value());
        ASSERT_EQ(style(id).gradientOverlayColorStops->size(), 3u);
        EXPECT_DOUBLE_EQ((*style(id).gradientOverlayColorStops)[1].position, moved);
        // Applying stops has to leave the overlay switched on, or the new gradient would not be
        // seen.
        EXPECT_TRUE(style(id).gradientOverlayEnabled);
    }
    EXPECT_FALSE(apply->isEnabled()); // the draft now matches the layers
}

// Every row of the section in its order: its identifiers, texts, range and
// step, and what one step up or the last item writes and shows, against
// golden bytes.
TEST_F(LayerStyleSection, EveryRowKeepsItsTextsIdentifiersAndRange)
{
    QJsonArray rows;
    // The list is built once, before any row is changed, so the rows have to outlive the edits
    // made in the loop. Those edits add up: a later row is recorded with the changes of the
    // earlier ones in place, so moving a row can alter more than its own entry.
    for (QWidget* widget : section->findChildren<QWidget*>()) {
        QJsonObject row;
        if (auto* stepper = qobject_cast<ImageEditorStyleStepperRow*>(widget)) {
            const ImageEditorStyleStepperBinding& binding = stepper->binding();
            // The texts and the range are recorded before the step, and the result is added under
            // its own key after settling.
            row = {{"stepper", stepper->objectName()},
                   {"valueKey", binding.valueKey},
                   {"range", QJsonArray{binding.minimum, binding.maximum, binding.step, binding.displayScale}},
                   {"reduced", bool(binding.state)},
                   {"enabled", stepper->isEnabled()},
                   {"shown", stepper->valueText()}};
            stepper->step(1);
            settle();
            row.insert("stepped", stepper->valueText());
        } else if (auto* picker = qobject_cast<ImageEditorStylePickerRow*>(widget)) {
            QJsonArray items;
            for (int i = 0; i < picker->comboBox()->count(); ++i)
                items.append(picker->comboBox()->itemText(i));
            row = {{"picker", picker->comboBox()->objectName()},
                   {"name", picker->comboBox()->accessibleName()},
                   {"items", items},
                   {"enabled", picker->isEnabled() && picker->comboBox()->isEnabled()}};
            // A no-value item would be the first one, so the last item is a real choice.
            picker->choose(picker->comboBox()->count() - 1);
            settle();
            row.insert("chosen", picker->comboBox()->accessibleDescription());
        } else if (auto* box = qobject_cast<ImageEditorStyleCheckBoxRow*>(widget)) {
            row = {{"checkBox", box->button()->objectName()},
                   {"name", box->button()->accessibleName()},
                   {"text", box->button()->text()}};
            box->press();
            settle();
            row.insert("pressed", box->symbol());
        } else if (auto* color = qobject_cast<ImageEditorStyleColorRow*>(widget)) {
            // A row without a foreground button is recorded with an empty text, so its entry has
            // the same keys as the others.
            row = {{"color", color->well()->objectName()},
                   {"name", color->well()->accessibleName()},
                   {"foreground", color->foregroundButton() ? color->foregroundButton()->text() : QString()}};
            color->pick(RGBAColor{0.25, 0.5, 0.75, 1});
            settle();
            // isVisibleTo asks whether the note would show if the section did, so the answer does
            // not depend on the window.
            row.insert("mixed", color->mixedNote()->isVisibleTo(section.get()));
        } else {
            // The remaining widgets, among them the buttons and fields inside the rows, get no
            // entry of their own.
            continue;
        }
        rows.append(row);
    }
    // QJsonObject sorts its keys, so the order of the inserts above does not matter, while the
    // order of the rows in the array does. The comparison is byte for byte and includes displayed
    // texts, so a changed wording also changes the golden file.
    EXPECT_EQ(QJsonDocument(rows).toJson(), test::fixtureBytes(QStringLiteral("settings/layer-style-rows.json")));
}

} // namespace
} // namespace nilt
