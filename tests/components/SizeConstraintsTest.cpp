// Minimum and maximum sizes of the selected layer: set, reset, resolve,
// the defaults they keep, the stack they lay out again, and the draft
// commit of the inspector's fields.
#include "StackLayoutSupport.h"

#include "components/ImageEditorStackSizeConstraints.h"
#include "platform/L10n.h"
#include "workspace/inspector/ImageEditorFigmaSizeConstraintDraft.h"
#include "workspace/state/ImageEditorViewState.h"

#include <gtest/gtest.h>

#include <limits>

namespace nilt {
namespace {

using F = NiltFigmaSizeConstraintField;
using test::rowLayout;

// Builds the expected history and status text from the same localization key as the editor, so the
// checks don't depend on the interface language.
QString title(F field) { return L10n::string(localizationKey(field)); }

// Gives each test a fresh document with one layer outside any stack and one stack group with a
// single child. The size constraint functions take no layer argument: they act on the selection,
// so a test first calls doc.commit with the layer it wants selected.
class SizeConstraints : public ::testing::Test {
protected:
    test::StackDocument doc;
    QUuid loose = doc.child(QStringLiteral("Loose"), QRectF(0, 0, 20, 20), std::nullopt);
    // Declared before the child, because members are initialised in order and the child needs this
    // ID as its parent.
    QUuid stack = doc.group(QStringLiteral("Stack"), QRectF(0, 0, 200, 50), rowLayout(0));
    QUuid child = doc.child(QStringLiteral("Child"), QRectF(0, 0, 40, 20), stack);

    // Returns an empty optional when the layer has no constraint record, so a test that reads a
    // field through it relies on a value having been stored before.
    std::optional<NiltFigmaSizeConstraints> constraints(const QUuid& id) const
    {
        return doc.layer(id).niltFigma->niltFigmaSizeConstraints;
    }
};

TEST_F(SizeConstraints, SettingClampsRefusesNonFiniteValuesAndRecordsTheDefaultsOnce)
{
    doc.commit(loose);
    // 0.5 lies below the smallest allowed size, so 1 is stored.
    setFigmaSizeConstraint(*doc.viewModel, F::minWidth, 0.5);
    EXPECT_EQ(constraints(loose)->minWidth, 1);
    // Loose had no constraints before this first edit, so the recorded defaults are the
    // unconstrained set, not the new value.
    EXPECT_EQ(doc.layer(loose).niltFigma->niltFigmaSizeConstraintDefaults, NiltFigmaSizeConstraints::unconstrained());
    EXPECT_EQ(doc.lastHistory(),
              L10n::format(QStringLiteral("imageEditor.history.figmaSizeConstraintChanged"), title(F::minWidth)));
    EXPECT_EQ(doc.status(),
              L10n::format(QStringLiteral("imageEditor.status.figmaSizeConstraintUpdated"), title(F::minWidth)));
    setFigmaSizeConstraint(*doc.viewModel, F::minWidth, 20000);
    EXPECT_EQ(constraints(loose)->minWidth, 12000);

    const size_t before = doc.steps();
    // A marker text: if a refused call wrote any status, the marker would be gone.
    doc.viewModel->workspace.statusText = QStringLiteral("kept");
    // NaN and infinity are refused outright, while 12000 is valid but equals the stored value.
    // None of the three may record a step.
    for (double refused : {std::numeric_limits<double>::quiet_NaN(), std::numeric_limits<double>::infinity(), 12000.0})
        setFigmaSizeConstraint(*doc.viewModel, F::minWidth, refused);
    // Clearing a maximum that was never set is no change either.
    setFigmaSizeConstraint(*doc.viewModel, F::maxHeight, std::nullopt);
    EXPECT_EQ(doc.steps(), before);
    EXPECT_EQ(doc.status(), QStringLiteral("kept"));

    EXPECT_TRUE(isFigmaSizeConstraintOverridden(*doc.viewModel, F::minWidth));
    EXPECT_FALSE(isFigmaSizeConstraintOverridden(*doc.viewModel, F::maxWidth));
    // The default for this field is unset, so the reset removes the value instead of writing a
    // number.
    resetFigmaSizeConstraint(*doc.viewModel, F::minWidth);
    EXPECT_FALSE(constraints(loose).has_value()) << "clearing the only value leaves no record";
    EXPECT_FALSE(hasOverriddenFigmaSizeConstraints(*doc.viewModel));
}

TEST_F(SizeConstraints, WithoutDefaultsNothingIsOverriddenAndResetsDoNothing)
{
    // Written straight into the draft, past the setter, so the layer has a minimum width of 5 but
    // no recorded defaults to compare it with.
    doc.draftLayer(loose).niltFigma.edit().niltFigmaSizeConstraints = test::limits(5);
    doc.commit(loose);
    const size_t before = doc.steps();
    EXPECT_FALSE(isFigmaSizeConstraintOverridden(*doc.viewModel, F::minWidth));
    EXPECT_EQ(niltFigmaSizeConstraintSourcePresentation(*doc.viewModel, F::minWidth),
              NiltFigmaSizeConstraintSourcePresentation::localOnly);
    EXPECT_EQ(niltFigmaSizeConstraintSourcePresentation(*doc.viewModel, F::maxWidth),
              NiltFigmaSizeConstraintSourcePresentation::unset);
    resetFigmaSizeConstraint(*doc.viewModel, F::minWidth);
    resetFigmaSizeConstraints(*doc.viewModel);
    EXPECT_EQ(doc.steps(), before);
}

TEST_F(SizeConstraints, AStackChildsConstraintsLayTheParentOutUnlessItIsLocked)
{
    doc.commit(child);
    // The child is 40 wide, so a minimum of 70 has to widen it, which shows that the parent stack
    // was laid out again.
    setFigmaSizeConstraint(*doc.viewModel, F::minWidth, 70);
    EXPECT_EQ(doc.layer(child).frame, QRectF(0, 0, 70, 20));

    // A stack group's own constraints lay the group itself out.
    ImageEditorStackLayout hug = rowLayout(0);
    // A hugging stack takes its width from its content, now 70, so the maximum of 50 set below has
    // something to cut.
    hug.primarySizingMode = ImageEditorStackSizingMode::hug;
    // The draft still holds the document from before the edit. Without this copy the next commit
    // would put the old child size back.
    doc.draft = doc.viewModel->document.get();
    doc.draftLayer(stack).stackLayout = hug;
    doc.commit(stack);
    setFigmaSizeConstraint(*doc.viewModel, F::maxWidth, 50);
    EXPECT_EQ(doc.layer(stack).frame.width(), 50);

    doc.draft = doc.viewModel->document.get();
    doc.draftLayer(stack).locksPosition = true;
    doc.commit(child);
    const size_t before = doc.steps();
    // With the stack locked the edit is refused as a whole: the value stays 70 and no step is
    // added, so a constraint is not stored without its layout.
    setFigmaSizeConstraint(*doc.viewModel, F::minWidth, 90);
    EXPECT_EQ(doc.status(), L10n::string(QStringLiteral("imageEditor.status.stackLayoutLocked")));
    EXPECT_EQ(constraints(child)->minWidth, 70);
    EXPECT_EQ(doc.steps(), before);
}

TEST_F(SizeConstraints, ConflictsResolveOneAxisOrBothInOneStep)
{
    // The arguments are minimum width, maximum width, minimum height and maximum height, so both
    // axes conflict: 300 over 200 and 50 over 10.
    doc.draftLayer(loose).niltFigma.edit().niltFigmaSizeConstraints = test::limits(300, 200, 50, 10);
    doc.commit(loose);
    // A conflict is settled by raising the maximum to the minimum, here from 200 to 300. The
    // height conflict stays open for the second half of the test.
    resolveFigmaSizeConstraintConflict(*doc.viewModel, NiltFigmaSizeConstraintConflict::width);
    EXPECT_EQ(constraints(loose)->maxWidth, 300);
    EXPECT_EQ(doc.lastHistory(),
              L10n::format(QStringLiteral("imageEditor.history.figmaSizeConstraintChanged"), title(F::maxWidth)));
    // The defaults hold the values from before the first change.
    EXPECT_EQ(doc.layer(loose).niltFigma->niltFigmaSizeConstraintDefaults->maxWidth, 200);

    doc.draft = doc.viewModel->document.get();
    // Brings the width conflict back, so the next call finds both axes in conflict.
    doc.draftLayer(loose).niltFigma.edit().niltFigmaSizeConstraints->maxWidth = 100;
    doc.commit(loose);
    const size_t before = doc.steps();
    resolveFigmaSizeConstraintConflicts(*doc.viewModel);
    EXPECT_EQ(constraints(loose), (test::limits(300, 300, 50, 50)));
    EXPECT_EQ(doc.steps(), before + 1);
    EXPECT_EQ(doc.lastHistory(),
              L10n::string(QStringLiteral("imageEditor.history.figmaSizeConstraintConflictsResolved")));
    resolveFigmaSizeConstraintConflicts(*doc.viewModel);
    EXPECT_EQ(doc.steps(), before + 1) << "nothing left in conflict";
}

TEST_F(SizeConstraints, ResetAllKeepsTheDefaults)
{
    const NiltFigmaSizeConstraints imported = test::limits(10, {}, {}, 80);
    doc.draftLayer(loose).niltFigma.edit().niltFigmaSizeConstraints = imported;
    // Equal constraints and defaults stand for a layer with no local change, so the first reset
    // below has nothing to do.
    doc.draftLayer(loose).niltFigma.edit().niltFigmaSizeConstraintDefaults = imported;
    doc.commit(loose);
    const size_t before = doc.steps();
    resetFigmaSizeConstraints(*doc.viewModel);
    EXPECT_EQ(doc.steps(), before) << "already the defaults";
    // Overridden means different from the default, so removing the default maximum of 80 counts as
    // much as typing another number.
    setFigmaSizeConstraint(*doc.viewModel, F::maxHeight, std::nullopt);
    EXPECT_EQ(niltFigmaSizeConstraintSourcePresentation(*doc.viewModel, F::maxHeight),
              NiltFigmaSizeConstraintSourcePresentation::overridden);
    resetFigmaSizeConstraints(*doc.viewModel);
    EXPECT_EQ(constraints(loose), imported);
    EXPECT_EQ(doc.layer(loose).niltFigma->niltFigmaSizeConstraintDefaults, imported);
    EXPECT_FALSE(hasOverriddenFigmaSizeConstraints(*doc.viewModel));
}

TEST_F(SizeConstraints, ADraftCommitsInTheUsersNumbersAndShowsTheStoredValueAfter)
{
    doc.commit(loose);
    const QLocale german(QLocale::German, QLocale::Germany);
    ImageEditorViewState state;
    struct Case {
        const char* typed;
        std::optional<double> stored;
        const char* shown;
    };
    // The rows run in order on one layer, so a refused text expects the value the row before left:
    // "abc" and "inf" keep 12.5. "0,25" is raised to 1, and blank text clears the constraint.
    const Case cases[] = {
        {" 12,5 ", 12.5, "12,5"}, {"abc", 12.5, "12,5"}, {"inf", 12.5, "12,5"},
        {"0,25", 1, "1"},         {"1.000", 1, "1"}, // a group separator is refused
        {"  ", std::nullopt, ""},
    };
    for (const Case& c : cases) {
        state.figmaSizeConstraintDrafts[F::minWidth] = QString::fromUtf8(c.typed);
        state.figmaSizeConstraintDrafts[F::maxWidth] = QStringLiteral("typed");
        ImageEditorFigmaSizeConstraintDraft::commit(state, *doc.viewModel, F::minWidth, german);
        // The blank row removes the last value and the record with it, hence the check before
        // reading the field.
        const auto stored = constraints(loose);
        EXPECT_EQ(stored ? stored->minWidth : std::nullopt, c.stored) << c.typed;
        // The draft is rewritten from the stored value whether or not the text was accepted, so "
        // 12,5 " loses its spaces and "abc" turns back into "12,5".
        EXPECT_EQ(state.figmaSizeConstraintDrafts[F::minWidth], QString::fromUtf8(c.shown)) << c.typed;
        EXPECT_EQ(state.figmaSizeConstraintDrafts[F::maxWidth], QStringLiteral("typed")) << "other drafts stay";
    }
}

} // namespace
} // namespace nilt
