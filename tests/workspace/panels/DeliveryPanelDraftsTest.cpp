// What the slices and hotspots panels decide apart from their widgets: the
// texts they show, how typed numbers are read, and how drafts follow the
// document.
#include "support/ViewModelTestSupport.h"

#include "document/export/ImageEditorExportScaleFormatter.h"
#include "document/export/ImageEditorExportScope.h"
#include "editor/ImageEditorViewModel.h"
#include "export/ImageEditorDeliveryObjects.h"
#include "platform/L10n.h"
#include "workspace/panels/ImageEditorDeliveryPanelDrafts.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace nilt {
namespace {

namespace Drafts = ImageEditorDeliveryPanelDrafts;
using Preset = ImageEditorSliceExportPreset;
using Constraint = ImageEditorSliceExportConstraint;

// Expected messages are looked up by key instead of being written out, so rewording a translation
// leaves these tests alone.
QString text(const char* key) { return L10n::string(QLatin1String(key)); }

TEST(DeliveryPanelTexts, NumbersAreShownWholeOrWithTwoDecimals)
{
    // A number with no fraction gets no decimals at all, so 10 does not turn into 10.00.
    EXPECT_EQ(Drafts::draftNumberText(10), QStringLiteral("10"));
    EXPECT_EQ(Drafts::draftNumberText(-3), QStringLiteral("-3"));
    // Negative zero equals zero but prints as "-0" with plain formatting, so the sign has to be
    // dropped on purpose.
    EXPECT_EQ(Drafts::draftNumberText(-0.0), QStringLiteral("0"));
    // A fraction is padded to two places: 150.5 gives 150.50, which is also what the fixture's
    // slice height shows below.
    EXPECT_EQ(Drafts::draftNumberText(150.5), QStringLiteral("150.50"));
    // 1e20 is beyond a 64-bit integer, which ends near 9.2e18. The whole-number branch therefore
    // cannot convert through one, and it must not fall back to exponent form either.
    EXPECT_EQ(Drafts::draftNumberText(1e20), QStringLiteral("100000000000000000000"));

    // Scales follow another rule than draft numbers: two decimals at most, with trailing zeros
    // dropped. 1.996 rounds to 2.00 and shows as "2". 0.125 is stored exactly in binary, so it is
    // a true tie, and it goes away from zero to 0.13; its negative mirrors that.
    const std::pair<double, const char*> scales[] = {{2, "2"},        {1.5, "1.5"}, {0.25, "0.25"},   {1.333, "1.33"},
                                                     {0.125, "0.13"}, {1.996, "2"}, {-0.125, "-0.13"}};
    for (const auto& [value, shown] : scales)
        EXPECT_EQ(ImageEditorExportScaleFormatter::text(value), QLatin1String(shown)) << value;
}

TEST(DeliveryPanelTexts, TypedNumbersAreWholeCLocaleNumbers)
{
    // Exponents, a leading plus, hexadecimal and a missing digit on either side of the point all
    // count as numbers; 0x10 is read as 16.
    const std::pair<const char*, double> valid[] = {{"1e2", 100}, {"-2.5", -2.5}, {"+3", 3},
                                                    {"0x10", 16}, {".5", 0.5},    {"7.", 7}};
    for (const auto& [typed, value] : valid)
        EXPECT_EQ(Drafts::parsedNumber(QLatin1String(typed)), value) << typed;
    // Infinity and NaN are parsed as values, not refused. A result from parsedNumber is therefore
    // not proof of a finite number, and a caller that needs one has to check for itself.
    EXPECT_TRUE(std::isinf(*Drafts::parsedNumber(QStringLiteral("inf"))));
    EXPECT_TRUE(std::isnan(*Drafts::parsedNumber(QStringLiteral("nan"))));
    // The whole text must be the number. Nothing is trimmed, a comma is not a decimal separator,
    // and "12px" or "1e" is refused instead of being read up to the last good character.
    for (const char* typed : {"", " ", "1,5", " 1", "1 ", "1\n", "12px", "abc", "1e", "--1"})
        EXPECT_FALSE(Drafts::parsedNumber(QLatin1String(typed)).has_value()) << '"' << typed << '"';
    EXPECT_FALSE(Drafts::parsedNumber(QStringLiteral("1\u00002")).has_value()) << "a NUL is an extra character";
    // These two characters are decimal digits to Unicode, so a check built on QChar::isDigit would
    // let them through.
    EXPECT_FALSE(Drafts::parsedNumber(QStringLiteral("١٢")).has_value()) << "digits of other scripts are not read";
}

TEST(DeliveryPanelTexts, PresetSummaryNamesFormatSizeAndSuffix)
{
    const QString dot = QStringLiteral(" \u00B7 ");
    // The value is written in the short scale style, "2", between the format name and the suffix.
    EXPECT_EQ(Drafts::exportPresetSummary(Preset(u"@2x", ImageEditorExportFormat::png, Constraint::scale, 2)),
              text("imageEditor.export.format.png") + dot
                  + L10n::format(QStringLiteral("imageEditor.slices.exportPreset.scale"), QStringLiteral("2")) + dot
                  + QStringLiteral("@2x"));
    // An empty suffix takes its separating dot with it, so the summary ends after the size. The
    // height reads 37.5 here, not the 37.50 a draft field would show.
    EXPECT_EQ(Drafts::exportPresetSummary(Preset(u"", ImageEditorExportFormat::jpeg, Constraint::height, 37.5)),
              text("imageEditor.export.format.jpeg") + dot
                  + L10n::format(QStringLiteral("imageEditor.slices.exportPreset.height"), QStringLiteral("37.5")));
}

// Slices and hotspots share the same two ids. That works because each kind has its own list and
// its own draft map, so `first` can stand for a slice or a hotspot depending on the call.
class DeliveryPanelDrafts : public ::testing::Test {
protected:
    DeliveryPanelDrafts() : viewModel(test::makeViewModel(QSizeF(400, 300)))
    {
        viewModel->document.modify([&](ImageEditorDocument& d) {
            // The first slice carries one preset and a fractional height; the second has no preset
            // list at all, so a sync has to cope with both.
            d.slices.push_back(
                ImageEditorSlice(first, QStringLiteral("Hero"), QRectF(10, 20, 300, 150.5),
                                 std::vector{Preset(u"@2x", ImageEditorExportFormat::png, Constraint::scale, 2)}));
            d.slices.push_back(ImageEditorSlice(second, QStringLiteral("Logo"), QRectF(0, 0, 40, 40), std::nullopt));
            d.hotspots.push_back(
                {first, QStringLiteral("Buy"), QRectF(0, 0, 50, 20), QStringLiteral("https://a.example")});
            d.hotspots.push_back({second, QStringLiteral("Help"), QRectF(60, 0, 50, 20), QString()});
        });
    }
    ImageEditorViewModel& model() { return *viewModel; }
    // This hands out a reference into the stored document. A test that compares across an edit
    // must take a copy beforehand, as `before` does further down.
    const ImageEditorSlice& slice(std::size_t i) const { return viewModel->document.get().slices[i]; }
    QString status() const { return viewModel->workspace.statusText.get(); }

    std::shared_ptr<ImageEditorViewModel> viewModel;
    // Members are initialised before the constructor body runs, so both ids exist by the time the
    // body puts them into the document.
    QUuid first = QUuid::createUuid();
    QUuid second = QUuid::createUuid();
};

// A repeated sync treats two groups of fields differently: name and frame texts already in a draft
// are kept, while preset texts are overwritten from the document.
TEST_F(DeliveryPanelDrafts, SliceDraftsKeepTypingAndFollowPresetsAndTheSlicesList)
{
    ImageEditorSliceDrafts drafts;
    // Syncing into an empty map creates one draft per slice, filled from the stored values.
    Drafts::syncSliceDrafts(model(), drafts);
    ASSERT_EQ(drafts.size(), 2u);
    const ImageEditorSliceDraft& fresh = drafts.at(first);
    EXPECT_EQ(std::vector<QString>({fresh.name, fresh.x, fresh.y, fresh.width, fresh.height}),
              std::vector<QString>({"Hero", "10", "20", "300", "150.50"}));
    EXPECT_EQ(fresh.exportPresetSuffixes, std::vector<QString>{"@2x"});
    EXPECT_EQ(fresh.exportPresetValues, std::vector<QString>{"2"});

    // These edits touch the draft alone. The document still holds "Hero" at x 10 with a preset
    // value of 2 until something is saved.
    drafts[first].name = QStringLiteral("typed");
    drafts[first].x = QStringLiteral("55");
    drafts[first].exportPresetValues[0] = QStringLiteral("letters");
    // Moved on the canvas and its preset edited meanwhile.
    viewModel->document.modify([](ImageEditorDocument& d) {
        d.slices[0].frame.moveTo(100, 100);
        d.slices[0].exportPresets->front().value = 1.5;
    });
    // After this the draft mixes old and new: x stays 55 and y stays 20, although the slice now
    // sits at (100, 100), while the preset text changes from "letters" to 1.5.
    Drafts::syncSliceDrafts(model(), drafts);
    EXPECT_EQ(drafts.at(first).name, QStringLiteral("typed"));
    EXPECT_EQ(drafts.at(first).x, QStringLiteral("55")) << "the typed frame survives a move";
    EXPECT_EQ(drafts.at(first).exportPresetValues, std::vector<QString>{"1.5"}) << "preset texts show the stored ones";

    // The save writes both coordinates from the draft. x was typed as 55 and y still reads 20 from
    // the first sync, so the move to (100, 100) is overwritten on both axes.
    Drafts::saveSliceDraft(model(), drafts, first, drafts.at(first));
    EXPECT_EQ(slice(0).name, QStringLiteral("typed"));
    EXPECT_EQ(slice(0).frame.topLeft(), QPointF(55, 20)) << "a save writes the texts as they were, not the moved frame";
}

TEST_F(DeliveryPanelDrafts, ASaveWithATextThatIsNoNumberChangesNothing)
{
    ImageEditorSliceDrafts drafts;
    Drafts::syncSliceDrafts(model(), drafts);
    const ImageEditorSlice before = slice(0);
    // The undo count is compared as well as the slice, because a refused save must not leave an
    // empty step behind.
    const std::size_t undo = viewModel->undoStack.size();
    for (const char* x : {"1,5", " 1", "1 "}) {
        // Each pass starts from a copy of the good draft, so x is the only bad field and the
        // refusal can come from nothing else.
        ImageEditorSliceDraft typed = drafts.at(first);
        typed.x = QLatin1String(x);
        Drafts::saveSliceDraft(model(), drafts, first, typed);
        EXPECT_EQ(status(), text("imageEditor.status.sliceInvalidFrame")) << x;
    }
    ImageEditorSliceDraft noHeight = drafts.at(first);
    // An empty field is refused like any other text that is no number. The name, x, y and width
    // are all valid here, and still none of them may be written on its own.
    noHeight.height.clear();
    Drafts::saveSliceDraft(model(), drafts, first, noHeight);
    EXPECT_EQ(slice(0), before);
    EXPECT_EQ(viewModel->undoStack.size(), undo);

    ImageEditorSliceDraft scientific = drafts.at(first);
    // Frame fields accept what parsedNumber accepts, so 1e2 is saved as 100.
    scientific.x = QStringLiteral("1e2");
    Drafts::saveSliceDraft(model(), drafts, first, scientific);
    EXPECT_EQ(slice(0).frame.x(), 100);

    ImageEditorHotspotDrafts hotspotDrafts;
    Drafts::syncHotspotDrafts(model(), hotspotDrafts);
    ImageEditorHotspotDraft comma = hotspotDrafts.at(first);
    // Hotspot frames follow the same rule under their own message: 5,5 is neither 5.5 nor 5, and
    // the width stays 50.
    comma.width = QStringLiteral("5,5");
    Drafts::saveHotspotDraft(model(), hotspotDrafts, first, comma);
    EXPECT_EQ(status(), text("imageEditor.status.hotspotInvalidFrame"));
    EXPECT_EQ(viewModel->document.get().hotspots[0].frame, QRectF(0, 0, 50, 20));
}

TEST_F(DeliveryPanelDrafts, AValueThatIsNoNumberIsRefusedAndTheStoredValueShowsAgain)
{
    ImageEditorSliceDrafts drafts;
    Drafts::syncSliceDrafts(model(), drafts);
    // The bad text is put into the draft first, as typing would leave it. Seeing "2" afterwards
    // then shows that the refusal rewrote the field.
    drafts[first].exportPresetValues[0] = QStringLiteral("abc");
    Drafts::applyExportPresetValue(model(), drafts, first, 0, QStringLiteral("abc"));
    EXPECT_EQ(status(), text("imageEditor.status.sliceExportPresetInvalid"));
    EXPECT_EQ(drafts.at(first).exportPresetValues, std::vector<QString>{"2"});

    // On success the draft is refreshed too: it held "2" before this call and the typed text was
    // passed separately.
    Drafts::applyExportPresetValue(model(), drafts, first, 0, QStringLiteral("3"));
    EXPECT_EQ(slice(0).exportPresets->front().value, 3);
    EXPECT_EQ(drafts.at(first).exportPresetValues, std::vector<QString>{"3"});
}

// Sync does not just read the model. Besides the drafts it also corrects the export target and the
// selected hotspot when they name something that has gone.
TEST_F(DeliveryPanelDrafts, SyncPointsTheTargetAndSelectionAtWhatIsLeft)
{
    // Both the export target and the hotspot selection are put on the second entries, the ones
    // removed below, so both ids are left pointing at nothing.
    ASSERT_TRUE(selectSlice(model(), second));
    viewModel->workspace.selectedHotspotID = second;
    ImageEditorSliceDrafts sliceDrafts;
    ImageEditorHotspotDrafts hotspotDrafts;
    Drafts::syncSliceDrafts(model(), sliceDrafts);
    Drafts::syncHotspotDrafts(model(), hotspotDrafts);
    // This typing belongs to the hotspot that stays, and must outlive the sync that drops its
    // neighbour's draft.
    hotspotDrafts[first].url = QStringLiteral("typed");

    // Removed by a route that repairs nothing (an undo, a crop).
    viewModel->document.modify([](ImageEditorDocument& d) {
        d.slices.pop_back();
        d.hotspots.pop_back();
    });
    Drafts::syncSliceDrafts(model(), sliceDrafts);
    Drafts::syncHotspotDrafts(model(), hotspotDrafts);
    EXPECT_EQ(viewModel->documentLevel.exportSettings.get().sliceID, first);
    EXPECT_EQ(viewModel->documentLevel.exportSettings.get().scope, ImageEditorExportScope::slice)
        << "the scope is left";
    EXPECT_EQ(viewModel->workspace.selectedHotspotID.get(), first);
    // Drafts are removed along with their slice or hotspot, so the maps do not collect texts for
    // ids the document no longer has.
    EXPECT_FALSE(sliceDrafts.contains(second));
    EXPECT_FALSE(hotspotDrafts.contains(second));
    EXPECT_EQ(hotspotDrafts.at(first).url, QStringLiteral("typed"));

    viewModel->document.modify([](ImageEditorDocument& d) {
        d.slices.clear();
        d.hotspots.clear();
    });
    // With both lists empty there is no first entry to fall back on, so target and selection
    // become empty instead of keeping the old id.
    Drafts::syncSliceDrafts(model(), sliceDrafts);
    Drafts::syncHotspotDrafts(model(), hotspotDrafts);
    EXPECT_FALSE(viewModel->documentLevel.exportSettings.get().sliceID.has_value());
    EXPECT_FALSE(viewModel->workspace.selectedHotspotID.get().has_value());
    EXPECT_TRUE(sliceDrafts.empty());
}

} // namespace
} // namespace nilt
