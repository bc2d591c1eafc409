// The layer search field: the bound text follows each edit, updates leave
// an equal text (and the caret) alone, and the four keys reach their
// callbacks only when those are set.
#include "support/EventLoopSupport.h"

#include "ui/controls/ImageEditorLayerSearchField.h"

#include <QTest>
#include <gtest/gtest.h>

#include <memory>

namespace nilt {
namespace {

TEST(LayerSearchField, KeysGoToTheCallbacksThatAreSetAndTheFieldKeepsItsIdentifier)
{
    QString query;
    int submits = 0;
    int moves = 0;
    ImageEditorLayerSearchField spec{.placeholder = QStringLiteral("Find"),
                                     .text = ControlBinding<QString>::over(query),
                                     .identifier = QStringLiteral("image-editor-layer-comp-search-field"),
                                     .onSubmit = [&] { ++submits; },
                                     .onMoveNext = [&] { ++moves; }};
    std::unique_ptr<ImageEditorHistorySearchLineEdit> field(spec.makeView());
    field->show();
    field->setFocus();

    QTest::keyClicks(field.get(), QStringLiteral("abc"));
    EXPECT_EQ(query, QStringLiteral("abc"));
    QTest::keyClick(field.get(), Qt::Key_Return);
    QTest::keyClick(field.get(), Qt::Key_Down);
    EXPECT_EQ(submits, 1);
    EXPECT_EQ(moves, 1);

    ImageEditorLayerSearchField::Coordinator* coordinator = ImageEditorLayerSearchField::coordinator(*field);
    ASSERT_NE(coordinator, nullptr);
    // No callback: the key is the field's own.
    EXPECT_FALSE(coordinator->doCommand(Qt::Key_Escape));
    EXPECT_FALSE(coordinator->doCommand(Qt::Key_Up));
    EXPECT_FALSE(coordinator->doCommand(Qt::Key_A));

    // An equal text is not written again, so the caret stays.
    field->setCursorPosition(1);
    spec.updateView(*field);
    EXPECT_EQ(field->cursorPosition(), 1);
    query.clear();
    spec.updateView(*field);
    EXPECT_EQ(field->text(), QString());
    EXPECT_EQ(field->objectName(), QStringLiteral("image-editor-layer-comp-search-field"));
}

} // namespace
} // namespace nilt
