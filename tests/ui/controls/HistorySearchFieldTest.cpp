// The history search field: every keystroke goes to the binding, and updates
// leave what the user is typing alone.
#include "ui/controls/ImageEditorHistorySearchField.h"
#include "ui/workspace/ImageEditorDarkPanelControlAppearance.h"

#include <QTest>
#include <gtest/gtest.h>

namespace nilt {
namespace {

// Types into a search line edit whose binding reads query and appends each text it is given to
// written. The description is built anew for each call while the one field lives through the test,
// so updateView is tried on a view that already holds text and a caret. Keystrokes go from field
// to binding; updateView brings query back and must cause no write of its own.
class HistorySearchFieldTest : public ::testing::Test {
protected:
    ImageEditorHistorySearchField description()
    {
        return {QStringLiteral("Search history"),
                {[this] { return query; },
                 [this](const QString& text) {
                     query = text;
                     written.push_back(text);
                 }}};
    }

    QString query;
    std::vector<QString> written;
    // Declared after query and written, since makeView runs in this initialiser and may already
    // use the binding.
    std::unique_ptr<ImageEditorHistorySearchLineEdit> field{description().makeView()};
};

TEST_F(HistorySearchFieldTest, EachKeystrokeWritesTheBinding)
{
    EXPECT_EQ(field->objectName(), QStringLiteral("image-editor-history-search-field"));
    QTest::keyClicks(field.get(), QStringLiteral("cr"));
    EXPECT_EQ(written, (std::vector<QString>{QStringLiteral("c"), QStringLiteral("cr")}));
}

TEST_F(HistorySearchFieldTest, AnUpdateWritesTheFieldOnlyWhenItsTextDiffers)
{
    QTest::keyClicks(field.get(), QStringLiteral("brush"));
    // Typing leaves the caret at 5. Moving it to 2 makes a needless rewrite visible, because
    // QLineEdit::setText puts the caret at the end.
    field->setCursorPosition(2);
    description().updateView(*field);
    EXPECT_EQ(field->cursorPosition(), 2) << "an update carrying the typed text keeps the insertion point";

    query.clear(); // the panel's clear button
    description().updateView(*field);
    EXPECT_TRUE(field->text().isEmpty());
    EXPECT_EQ(field->placeholderText(), QStringLiteral("Search history"));
    EXPECT_EQ(field->palette().color(QPalette::PlaceholderText),
              ImageEditorDarkPanelControlAppearance::placeholderColor());
    EXPECT_EQ(written.size(), 5u) << "writes from code are not echoed back";
}

TEST_F(HistorySearchFieldTest, DrawsNoBackgroundOrBorderOfItsOwn)
{
    QWidget panel;
    panel.setAutoFillBackground(true);
    QPalette palette = panel.palette();
    palette.setColor(QPalette::Window, QColor(200, 30, 30));
    panel.setPalette(palette);
    panel.resize(120, 30);
    field->setParent(&panel);
    field->setGeometry(0, 5, 120, 20);
    panel.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&panel));
    // With the focus set, a focus frame would show up in the edge pixel too.
    field->setFocus();
    const QImage shot = panel.grab().toImage();
    // The empty end of the field, and its edge, show the panel behind it.
    EXPECT_EQ(shot.pixelColor(110, 15), QColor(200, 30, 30));
    EXPECT_EQ(shot.pixelColor(0, 15), QColor(200, 30, 30));
    // panel deletes its children when it goes out of scope, but the fixture's unique_ptr owns the
    // field. Taking the parent away keeps it from being deleted twice.
    field->setParent(nullptr);
}

} // namespace
} // namespace nilt
