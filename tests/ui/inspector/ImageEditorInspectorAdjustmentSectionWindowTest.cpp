// The adjustment section's editors through the real window: made ahead,
// hidden, in the inspector's idle moments, so the turn that first picks a
// kind makes none; the picked kind's editor shows alone, reading the
// controls as they stand then.
#include "support/EditorViewFixture.h"
#include "support/EventLoopSupport.h"
#include "support/IdleLoopSupport.h"

#include "adjustments/ImageEditorAdjustmentSelection.h"
#include "editor/ImageEditorViewModel.h"
#include "platform/EnumNames.h"
#include "ui/inspector/ImageEditorInspectorAdjustmentSection.h"
#include "ui/inspector/ImageEditorPropertiesInspector.h"
#include "ui/workspace/ImageEditorView.h"
#include "workspace/sections/ImageEditorAdjustmentRowRules.h"
#include "workspace/state/ImageEditorViewState.h"

#include <QLineEdit>
#include <QTest>
#include <gtest/gtest.h>

namespace nilt {
namespace {

namespace Rules = ImageEditorAdjustmentRowRules;

TEST(InspectorAdjustmentEditorsAhead, EveryEditorIsMadeHiddenAheadAndAPickedKindShowsItsOwnAloneAsItStands)
{
    test::EditorViewFixture f;
    f.open(test::EditorViewFixture::Properties::asTheyStart);
    auto* inspector = f.find<ImageEditorPropertiesInspector>(QStringLiteral("image-editor-properties-inspector"));
    ASSERT_TRUE(inspector);
    const auto section = [&] {
        return static_cast<ImageEditorInspectorAdjustmentSection*>(
            inspector->sectionContent(ImageEditorPropertiesInspector::Section::adjustment));
    };
    ASSERT_TRUE(test::waitIdleUntil(
        [&] { return inspector->partsToMake() == 0 && section() && !section()->hasEditorsToMake(); }));
    const int madeAhead = section()->editorsMade();
    EXPECT_GT(madeAhead, 10);
    // The curves editor comes with the section, as ever.
    for (const ImageEditorAdjustment kind : allCases<ImageEditorAdjustment>()) {
        QWidget* editor = section()->editorFor(kind);
        if (editor && kind != ImageEditorAdjustment::curves) {
            EXPECT_TRUE(editor->isHidden()) << toString(kind).toStdString();
        }
    }
    EXPECT_EQ(section()->editorsMade(), madeAhead) << "editorFor made an editor the idle steps left out";

    // Written while the editor stays hidden: the showing reads it.
    Rules::setLevelsField(*f.viewModel, Rules::LevelsField::blackPoint, 0.2);
    selectAdjustment(*f.viewModel, ImageEditorAdjustment::levels);
    f.view->updateState([](ImageEditorViewState& state) { state.isPropertiesDockExpanded = true; });
    ASSERT_TRUE(test::waitUntilPropertiesOpen(*f.view));
    test::settle();
    EXPECT_EQ(section()->editorsMade(), madeAhead);

    QWidget* levels = section()->editorFor(ImageEditorAdjustment::levels);
    ASSERT_TRUE(levels);
    EXPECT_TRUE(levels->isVisible());
    for (const ImageEditorAdjustment kind : allCases<ImageEditorAdjustment>()) {
        if (QWidget* editor = section()->editorFor(kind); editor && kind != ImageEditorAdjustment::levels) {
            EXPECT_FALSE(editor->isVisible()) << toString(kind).toStdString();
        }
    }
    auto* blackPoint = levels->findChild<QLineEdit*>(
        QString::fromLatin1(Rules::levelsFieldSpec(Rules::LevelsField::blackPoint).identifier));
    ASSERT_TRUE(blackPoint);
    EXPECT_EQ(blackPoint->text(), Rules::levelsFieldText(0.2, Rules::LevelsField::blackPoint, QLocale()));

    // Another kind picked swaps the editors, as before.
    selectAdjustment(*f.viewModel, ImageEditorAdjustment::hueSaturation);
    test::settle();
    EXPECT_FALSE(levels->isVisible());
    ASSERT_TRUE(section()->editorFor(ImageEditorAdjustment::hueSaturation));
    EXPECT_TRUE(section()->editorFor(ImageEditorAdjustment::hueSaturation)->isVisible());
}

} // namespace
} // namespace nilt
