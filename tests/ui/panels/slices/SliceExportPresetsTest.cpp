// The export presets of a slice: what each edit stores, which refusals are
// reported, and how the export settings follow the exported slice.
#include "support/ViewModelTestSupport.h"

#include "document/export/ImageEditorExportScope.h"
#include "editor/ImageEditorViewModel.h"
#include "export/ImageEditorDeliveryObjects.h"
#include "export/ImageEditorSliceExportPresetOperations.h"
#include "platform/L10n.h"

#include <gtest/gtest.h>

namespace nilt {
namespace {

using Format = ImageEditorExportFormat;
using Constraint = ImageEditorSliceExportConstraint;
using Direction = ImageEditorSliceExportPresetMoveDirection;
using Preset = ImageEditorSliceExportPreset;

// Takes a plain C string so that the case table can hold a message key, or null for no refusal.
QString sliceExportPresetsText(const char* key) { return L10n::string(QLatin1String(key)); }

// Holds a document with two slices. The tests work on the first, \"Hero\" at 100 by 50, whose size
// gives the widths and heights they expect; the second is there as a bystander. GoogleTest builds
// a new object for each test, so no state carries over.
class SliceExportPresets : public ::testing::Test {
protected:
    // The model is created first and the two IDs by their initialisers after it; all three exist
    // when the body runs.
    SliceExportPresets() : viewModel(test::makeViewModel(QSizeF(400, 300)))
    {
        viewModel->document.modify([&](ImageEditorDocument& d) {
            d.slices.push_back(ImageEditorSlice(sliceID, QStringLiteral("Hero"), QRectF(0, 0, 100, 50), std::nullopt));
            d.slices.push_back(ImageEditorSlice(otherID, QStringLiteral("Logo"), QRectF(200, 0, 40, 40), std::nullopt));
        });
        viewModel->workspace.statusText = QStringLiteral("before");
    }

    ImageEditorViewModel& model() { return *viewModel; }
    // Looks the slice up by position, so it stays \"Hero\" as long as no test reorders the slices.
    // The document is read anew on each call.
    const ImageEditorSlice& slice() const { return viewModel->document.get().slices[0]; }
    // An absent list and an empty one look alike here; a test that must tell them apart asks
    // exportPresets itself.
    std::vector<Preset> presets() const { return slice().exportPresets.value_or(std::vector<Preset>{}); }
    const ImageEditorExportSettings& settings() const { return viewModel->documentLevel.exportSettings.get(); }
    QString status() const { return viewModel->workspace.statusText.get(); }
    std::size_t undoCount() const { return viewModel->undoStack.size(); }
    std::size_t historyCount() const { return viewModel->document.get().history.size(); }
    // Copies the settings, changes two fields and assigns the whole back, so suffix, scope and
    // target slice stay as they were.
    void setExport(Format format, double scale)
    {
        ImageEditorExportSettings s = settings();
        s.format = format;
        s.scale = scale;
        viewModel->documentLevel.exportSettings = s;
    }
    // Writes the list straight into the document, past the checks of the preset operations. That
    // is how a test gets a full list, or one with a given order, in one step.
    void storePresets(std::vector<Preset> list)
    {
        viewModel->document.modify([&](ImageEditorDocument& d) { d.slices[0].exportPresets = std::move(list); });
    }
    // The slice as the export target, with the export settings taken from it.
    void exportSlice() { ASSERT_TRUE(selectSlice(model(), sliceID)); }

    std::shared_ptr<ImageEditorViewModel> viewModel;
    QUuid sliceID = QUuid::createUuid();
    QUuid otherID = QUuid::createUuid();
};

TEST_F(SliceExportPresets, AddBuildsAPresetFromTheExportSettingsOrSaysWhyNot)
{
    // Rows that expect a refusal leave out suffix and value, which are not read for them.
    struct Case {
        Format format;
        double scale;
        const char* refusal; // null when added
        QString suffix;
        double value;
    };
    // The suffix follows the scale: 1 gives none, 1.5 gives \"@1.5x\". The unsupported formats are
    // tried at scale 1, which PNG accepts, so the format alone can be the cause; PNG at 8 and 0.2
    // in turn isolates the scale.
    const Case cases[] = {
        {Format::png, 2, nullptr, QStringLiteral("@2x"), 2},
        {Format::png, 1, nullptr, QString(), 1},
        {Format::jpeg, 1.5, nullptr, QStringLiteral("@1.5x"), 1.5},
        {Format::png, 1.25, nullptr, QStringLiteral("@1.25x"), 1.25},
        {Format::pdf, 3, nullptr, QString(), 1}, // a PDF is always drawn at 1
        {Format::webp, 1, "imageEditor.status.sliceExportPresetUnsupported"},
        {Format::svg, 1, "imageEditor.status.sliceExportPresetUnsupported"},
        {Format::psd, 1, "imageEditor.status.sliceExportPresetUnsupported"},
        {Format::png, 8, "imageEditor.status.sliceExportPresetInvalid"},
        {Format::png, 0.2, "imageEditor.status.sliceExportPresetInvalid"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << toString(c.format).toStdString() << " at " << c.scale);
        storePresets({});
        // Makes the list absent rather than empty. A refused add must leave it absent, and a
        // preset from an earlier row must not count as a repeat.
        viewModel->document.modify([](ImageEditorDocument& d) { d.slices[0].exportPresets.reset(); });
        // Read after the setup edits, so that the difference below belongs to the add.
        const std::size_t undo = undoCount();
        setExport(c.format, c.scale);
        const bool added = addSliceExportPreset(model(), sliceID);
        // A refusal changes nothing but the status: no list comes into being and no undo step is
        // left.
        if (c.refusal) {
            EXPECT_FALSE(added);
            EXPECT_EQ(status(), sliceExportPresetsText(c.refusal));
            EXPECT_FALSE(slice().exportPresets.has_value());
            EXPECT_EQ(undoCount(), undo);
            continue;
        }
        ASSERT_TRUE(added);
        // Compares the whole list, which also shows that exactly one preset was added.
        EXPECT_EQ(presets(), (std::vector{Preset(c.suffix, c.format, Constraint::scale, c.value)}));
        EXPECT_EQ(undoCount(), undo + 1);
        EXPECT_EQ(status(),
                  L10n::format(QStringLiteral("imageEditor.status.sliceExportPresetAdded"), QStringLiteral("Hero")));
        // The history entry carries the slice's name, as the status does, but under a key of its
        // own.
        EXPECT_EQ(viewModel->document.get().history.back().title,
                  L10n::format(QStringLiteral("imageEditor.history.sliceExportPresetAdded"), QStringLiteral("Hero")));
    }
}

TEST_F(SliceExportPresets, AddRefusesARepeatAndTheSeventeenthBeforeCheckingTheScale)
{
    setExport(Format::png, 2);
    ASSERT_TRUE(addSliceExportPreset(model(), sliceID));
    // Same settings as the line before, so the new preset would equal the stored one.
    EXPECT_FALSE(addSliceExportPreset(model(), sliceID));
    EXPECT_EQ(status(), sliceExportPresetsText("imageEditor.status.sliceExportPresetUnchanged"));

    std::vector<Preset> full;
    // Sixteen presets that differ in suffix alone, s0 to s15, which fills the list to its limit.
    for (int i = 0; i < 16; ++i)
        full.emplace_back(QStringLiteral("s%1").arg(i), Format::png, Constraint::scale, 1);
    storePresets(full);
    setExport(Format::png, 8); // unusable, but the limit is reported first
    const std::size_t undo = undoCount();
    EXPECT_FALSE(addSliceExportPreset(model(), sliceID));
    EXPECT_EQ(status(), sliceExportPresetsText("imageEditor.status.sliceExportPresetLimitReached"));
    EXPECT_EQ(undoCount(), undo);

    viewModel->workspace.statusText = QStringLiteral("kept");
    // An ID that no slice has; the marker text set above shows that not even the status is
    // touched.
    EXPECT_FALSE(addSliceExportPreset(model(), QUuid::createUuid()));
    EXPECT_EQ(status(), QStringLiteral("kept")) << "an unknown slice is refused silently";
}

TEST_F(SliceExportPresets, RemovingTheLastPresetLeavesNoListAndTheTargetFollows)
{
    // The two differ in format, scale and suffix, so a settings field that failed to follow would
    // show.
    storePresets({Preset(u"@2x", Format::jpeg, Constraint::scale, 2), Preset(u"", Format::png, Constraint::scale, 1)});
    // Has to come after the presets are stored, since selecting the slice is what copies its first
    // preset into the export settings.
    exportSlice();
    ASSERT_EQ(settings().format, Format::jpeg);
    ASSERT_EQ(settings().filenameSuffix, QStringLiteral("@2x"));

    // With index 0 gone the PNG preset moves up from index 1 and becomes the one the settings
    // mirror.
    ASSERT_TRUE(removeSliceExportPreset(model(), sliceID, 0));
    EXPECT_EQ(presets(), (std::vector{Preset(u"", Format::png, Constraint::scale, 1)}));
    EXPECT_EQ(settings().format, Format::png) << "the export settings take the new first preset";
    EXPECT_EQ(settings().scale, 1);
    EXPECT_EQ(settings().filenameSuffix, QString());

    ASSERT_TRUE(removeSliceExportPreset(model(), sliceID, 0));
    EXPECT_FALSE(slice().exportPresets.has_value()) << "absent, not an empty list";

    const std::size_t undo = undoCount();
    viewModel->workspace.statusText = QStringLiteral("kept");
    // With no list left, index 0 names nothing: the call returns false and leaves status and undo
    // stack alone.
    EXPECT_FALSE(removeSliceExportPreset(model(), sliceID, 0));
    EXPECT_EQ(status(), QStringLiteral("kept"));
    EXPECT_EQ(undoCount(), undo);

    // Two removals were made and one undo brings back one preset, the PNG one removed last.
    model().undo();
    EXPECT_EQ(presets().size(), 1u) << "each removal is one undo step";
}

TEST_F(SliceExportPresets, MovingSwapsNeighboursAndStopsSilentlyAtTheEnds)
{
    // The suffix names the preset, and the formats differ so that the export settings reveal which
    // one is first.
    const Preset a(u"a", Format::png, Constraint::scale, 1);
    const Preset b(u"b", Format::jpeg, Constraint::scale, 2);
    const Preset c(u"c", Format::pdf, Constraint::scale, 1);
    storePresets({a, b, c});
    exportSlice();
    const std::size_t history = historyCount();
    viewModel->workspace.statusText = QStringLiteral("kept");
    // The first cannot go up and the last cannot go down. Index 3 is one past the end and is
    // turned away in the same silent manner, even though up from there would point at a real
    // preset.
    EXPECT_FALSE(moveSliceExportPreset(model(), sliceID, 0, Direction::up));
    EXPECT_FALSE(moveSliceExportPreset(model(), sliceID, 2, Direction::down));
    EXPECT_FALSE(moveSliceExportPreset(model(), sliceID, 3, Direction::up));
    EXPECT_EQ(status(), QStringLiteral("kept"));
    EXPECT_EQ(historyCount(), history);

    // Swaps index 1 with index 0: a, b, c becomes b, a, c.
    ASSERT_TRUE(moveSliceExportPreset(model(), sliceID, 1, Direction::up));
    EXPECT_EQ(presets(), (std::vector{b, a, c}));
    EXPECT_EQ(settings().format, Format::jpeg) << "the exported slice's new first preset rules";
    EXPECT_EQ(settings().filenameSuffix, QStringLiteral("b"));
    // Swaps index 1 with index 2. The first preset stays b, so the export settings have no reason
    // to change here.
    ASSERT_TRUE(moveSliceExportPreset(model(), sliceID, 1, Direction::down));
    EXPECT_EQ(presets(), (std::vector{b, c, a}));
}

TEST_F(SliceExportPresets, SuffixEditsAreCleanedAndRefusedWhenUnchangedOrDuplicate)
{
    storePresets(
        {Preset(u"one", Format::png, Constraint::scale, 1), Preset(u"two", Format::png, Constraint::scale, 1)});
    exportSlice();
    ASSERT_EQ(settings().filenameSuffix, QStringLiteral("one"));

    // The slash and the colon, which do not belong in a file name, each turn into a hyphen.
    ASSERT_TRUE(updateSliceExportPresetSuffix(model(), sliceID, 1, QStringLiteral("a/b:c")));
    EXPECT_EQ(presets()[1].suffix, QStringLiteral("a-b-c"));
    EXPECT_EQ(settings().filenameSuffix, QStringLiteral("one")) << "only preset 0 drives the export settings";

    // Cleaning comes before the comparison: the outer spaces go and the backslash and colon become
    // hyphens, which gives the stored \"a-b-c\" again.
    EXPECT_FALSE(updateSliceExportPresetSuffix(model(), sliceID, 1, QStringLiteral(" a\\b:c ")));
    EXPECT_EQ(status(), sliceExportPresetsText("imageEditor.status.sliceExportPresetUnchanged"));
    // Both presets are PNG at scale 1, so the suffix is all that tells them apart; taking \"one\"
    // would make them equal.
    EXPECT_FALSE(updateSliceExportPresetSuffix(model(), sliceID, 1, QStringLiteral("one")));
    EXPECT_EQ(status(), sliceExportPresetsText("imageEditor.status.sliceExportPresetDuplicate"));
    EXPECT_EQ(presets()[1].suffix, QStringLiteral("a-b-c"));

    ASSERT_TRUE(updateSliceExportPresetSuffix(model(), sliceID, 0, QStringLiteral("hero")));
    EXPECT_EQ(settings().filenameSuffix, QStringLiteral("hero"));
    EXPECT_EQ(presets()[0].suffix.size(), 4);
    // Too long a suffix is cut, not refused: 60 characters go in and 40 are stored.
    ASSERT_TRUE(updateSliceExportPresetSuffix(model(), sliceID, 0, QString(60, u'x')));
    EXPECT_EQ(presets()[0].suffix.size(), 40);
}

TEST_F(SliceExportPresets, FormatPDFResetsTheSizeAndLaterSizeEditsChangeNothing)
{
    // Starts from a width, so that the change to PDF has both a constraint and a value to reset.
    storePresets({Preset(u"", Format::png, Constraint::width, 200)});
    EXPECT_FALSE(updateSliceExportPresetFormat(model(), sliceID, 0, Format::webp));
    EXPECT_EQ(status(), sliceExportPresetsText("imageEditor.status.sliceExportPresetUnsupported"));
    EXPECT_FALSE(updateSliceExportPresetFormat(model(), sliceID, 0, Format::png));
    EXPECT_EQ(status(), sliceExportPresetsText("imageEditor.status.sliceExportPresetUnchanged"));

    // Width 200 is dropped, not converted: the preset ends at scale 1, although 200 on a 100 wide
    // slice would be scale 2.
    ASSERT_TRUE(updateSliceExportPresetFormat(model(), sliceID, 0, Format::pdf));
    EXPECT_EQ(presets()[0], Preset(u"", Format::pdf, Constraint::scale, 1));
    // For a PDF a size edit comes out as scale 1 again, which equals what is stored, so it is
    // reported as unchanged and not as invalid.
    EXPECT_FALSE(updateSliceExportPresetConstraint(model(), sliceID, 0, Constraint::width));
    EXPECT_EQ(status(), sliceExportPresetsText("imageEditor.status.sliceExportPresetUnchanged"));
    EXPECT_FALSE(updateSliceExportPresetValue(model(), sliceID, 0, 3));
    EXPECT_EQ(status(), sliceExportPresetsText("imageEditor.status.sliceExportPresetUnchanged"));
}

TEST_F(SliceExportPresets, ConstraintKeepsTheScaleAndValuesOutsideTheRangeAreRefused)
{
    // The second preset is there to collide with later: same suffix and format, with a height of
    // 25.
    storePresets({Preset(u"", Format::png, Constraint::scale, 2), Preset(u"", Format::png, Constraint::height, 25)});
    // 100 × 50 slice: scale 2 is 200 pixels wide or 100 high.
    ASSERT_TRUE(updateSliceExportPresetConstraint(model(), sliceID, 0, Constraint::width));
    // The new value is worked out from the slice's width, 100 × 2 = 200, so the exported size
    // stays the same.
    EXPECT_EQ(presets()[0], Preset(u"", Format::png, Constraint::width, 200));
    EXPECT_EQ(status(), L10n::format(QStringLiteral("imageEditor.status.sliceExportPresetDeliveryUpdated"),
                                     QStringLiteral("Hero")));
    EXPECT_FALSE(updateSliceExportPresetValue(model(), sliceID, 0, 10)); // 0.1×
    EXPECT_EQ(status(), sliceExportPresetsText("imageEditor.status.sliceExportPresetInvalid"));
    // NaN compares false with any bound, so a range check has to be written to reject it; it must
    // come back as invalid and not be stored.
    EXPECT_FALSE(updateSliceExportPresetValue(model(), sliceID, 0, std::nan("")));
    EXPECT_EQ(status(), sliceExportPresetsText("imageEditor.status.sliceExportPresetInvalid"));
    // Height 25 on a 50-high slice is scale 0.5, as is width 50.
    EXPECT_FALSE(updateSliceExportPresetDelivery(model(), sliceID, 0, Constraint::height, 25));
    EXPECT_EQ(status(), sliceExportPresetsText("imageEditor.status.sliceExportPresetDuplicate"));
    // Width 50 gives the same size as the other preset's height 25, yet it is accepted: duplicates
    // go by constraint and value, not by the size that results.
    ASSERT_TRUE(updateSliceExportPresetValue(model(), sliceID, 0, 50));
    EXPECT_EQ(presets()[0].value, 50);

    viewModel->workspace.statusText = QStringLiteral("kept");
    // Index 5 is past the end of two presets.
    EXPECT_FALSE(updateSliceExportPresetConstraint(model(), sliceID, 5, Constraint::scale));
    EXPECT_EQ(status(), sliceExportPresetsText("imageEditor.status.sliceExportPresetInvalid"))
        << "a stale index is reported here";
}

TEST_F(SliceExportPresets, UndoBringsTheExportSettingsBackInLine)
{
    setExport(Format::jpeg, 2);
    ASSERT_TRUE(addSliceExportPreset(model(), sliceID));
    // Selecting after the add lets the settings pick up the stored suffix \"@2x\", the value the
    // undo has to bring back.
    exportSlice();
    ASSERT_EQ(settings().filenameSuffix, QStringLiteral("@2x"));
    ASSERT_TRUE(updateSliceExportPresetSuffix(model(), sliceID, 0, QStringLiteral("big")));
    ASSERT_EQ(settings().filenameSuffix, QStringLiteral("big"));
    // Takes back the suffix edit alone. The add stays, so there is still a preset for the settings
    // to follow.
    model().undo();
    EXPECT_EQ(presets()[0].suffix, QStringLiteral("@2x"));
    EXPECT_EQ(settings().filenameSuffix, QStringLiteral("@2x"));
    // The slice remains the export target; undo renews the settings from it without widening the
    // scope.
    EXPECT_EQ(settings().scope, ImageEditorExportScope::slice);
}

} // namespace
} // namespace nilt
