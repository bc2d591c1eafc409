// The percentage entry: the pure text rules, then the field as it is typed in.
#include "ui/controls/ImageEditorPercentageField.h"
#include "workspace/ImageEditorPercentageDraft.h"

#include <QApplication>
#include <QLineEdit>
#include <QTest>
#include <gtest/gtest.h>

#include <limits>

namespace nilt {
namespace {

// Runs parse and format over tables of texts and numbers, then types into a real field in an
// active window. A percentage is held as a fraction from 0 to 1 and shown times 100, so 0.25 reads
// 25. Typed text reaches the callback, which fills commits, on Return or when focus leaves;
// setNormalizedValue brings values in from outside, and the field's focus decides which of the two
// wins.
TEST(PercentageDraft, ParseAcceptsForgivingFormsAndClamps)
{
    // For "  12,5 %\n" the outer white space and the sign are dropped and the comma reads as a
    // decimal point: 12.5 / 100 = 0.125. Numbers out of range are clamped, so 150 gives 1.0 and -5
    // gives 0.0. "0x10" is read as hexadecimal 16, hence 0.16.
    const struct {
        const char16_t* text;
        double expected;
    } cases[] = {
        {u"50", 0.5},  {u"50%", 0.5},   {u"50 %", 0.5}, {u"  12,5 %\n", 0.125}, {u"150", 1.0}, {u"-5", 0.0},
        {u"1e2", 1.0}, {u"0x10", 0.16}, {u"+7", 0.07},  {u"100", 1.0},          {u"0", 0.0},   {u"-0", 0.0},
    };
    for (const auto& c : cases) {
        const auto parsed = ImageEditorPercentageDraft::parse(QString::fromUtf16(c.text));
        ASSERT_TRUE(parsed.has_value()) << QString::fromUtf16(c.text).toStdString();
        EXPECT_DOUBLE_EQ(*parsed, c.expected) << QString::fromUtf16(c.text).toStdString();
    }
}

TEST(PercentageDraft, ParseRefusesAnythingButOneNumber)
{
    // 1e999 overflows a double and is refused, while 150 is clamped. U+0665 is a digit in Unicode,
    // but only ASCII digits count here.
    for (const char16_t* text :
         {u"", u"%", u"50%%", u"5 0", u"1,234.5", u"abc", u"inf", u"nan", u"-inf", u"5x", u"\u0665", u"1e999"}) {
        EXPECT_FALSE(ImageEditorPercentageDraft::parse(QString::fromUtf16(text)).has_value())
            << QString::fromUtf16(text).toStdString();
    }
}

TEST(PercentageDraft, ParseIgnoresTheProcessLocale)
{
    // A locale with a decimal comma must not change how "12.5" reads.
    const char* previous = setlocale(LC_NUMERIC, nullptr);
    // A later setlocale call may overwrite the returned string, so the name is copied first.
    const std::string saved = previous ? previous : "C";
    if (!setlocale(LC_NUMERIC, "de_DE.UTF-8"))
        GTEST_SKIP() << "no German locale installed";
    const auto parsed = ImageEditorPercentageDraft::parse(QStringLiteral("12.5"));
    const QString formatted = ImageEditorPercentageDraft::format(0.125);
    // The locale belongs to the whole process. It is put back before an assertion can leave the
    // test, or later tests would run under the German one.
    setlocale(LC_NUMERIC, saved.c_str());
    ASSERT_TRUE(parsed.has_value());
    EXPECT_DOUBLE_EQ(*parsed, 0.125);
    EXPECT_EQ(formatted, QStringLiteral("12.5"));
}

TEST(PercentageDraft, FormatShowsAtMostTwoDecimalsWithoutTrailingZeros)
{
    const double inf = std::numeric_limits<double>::infinity();
    // 0.999999 is 99.9999 percent and rounds up to 100; 0.00004 is 0.004 percent and rounds to 0.
    // 1.5 is clamped to 100, yet infinity gives 0, as NaN does.
    const struct {
        double value;
        const char* expected;
    } cases[] = {
        {0.5, "50"}, {0.125, "12.5"}, {0.333333, "33.33"}, {0.999999, "100"}, {0.005, "0.5"}, {0.00004, "0"},
        {0.07, "7"}, {1, "100"},      {1.5, "100"},        {-0.2, "0"},       {inf, "0"},     {std::nan(""), "0"},
        {0, "0"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(ImageEditorPercentageDraft::format(c.value), QString::fromLatin1(c.expected)) << c.value;
}

class PercentageFieldTest : public ::testing::Test {
protected:
    PercentageFieldTest()
        : field(
            QStringLiteral("Opacity"), 0.25, QStringLiteral("percent"), [this](double v) { commits.push_back(v); },
            &window)
    {
        other = new QLineEdit(&window);
        window.show();
        window.activateWindow();
        // Qt gives keyboard focus only within the active window, and the tests depend on focus
        // moving between field and other.
        EXPECT_TRUE(QTest::qWaitForWindowActive(&window));
    }

    // Selects the old text first, so that the typed characters replace it.
    void type(const QString& text)
    {
        QLineEdit* edit = field.textField();
        edit->setFocus(Qt::MouseFocusReason);
        edit->selectAll();
        QTest::keyClicks(edit, text);
    }

    // Declared before field, so it exists when field takes it as parent and is still there when
    // field is destroyed.
    QWidget window;
    std::vector<double> commits;
    ImageEditorPercentageField field;
    QLineEdit* other = nullptr;
};

TEST_F(PercentageFieldTest, ReturnCommitsTheTypedValueEvenWhenUnchanged)
{
    EXPECT_EQ(field.textField()->text(), QStringLiteral("25"));
    type(QStringLiteral("40"));
    QTest::keyClick(field.textField(), Qt::Key_Return);
    EXPECT_EQ(commits, std::vector<double>{0.4});
    EXPECT_EQ(field.textField()->text(), QStringLiteral("40"));
    EXPECT_FALSE(field.isFocused());

    // Makes 0.4 the field's value, so typing 40 again changes nothing and Return alone must bring
    // the second commit.
    field.setNormalizedValue(0.4);
    type(QStringLiteral("40"));
    QTest::keyClick(field.textField(), Qt::Key_Return);
    EXPECT_EQ(commits, (std::vector<double>{0.4, 0.4}));
}

TEST_F(PercentageFieldTest, TextThatIsNoNumberIsThrownAwayWhenFocusLeaves)
{
    type(QStringLiteral("lots"));
    other->setFocus(Qt::TabFocusReason);
    EXPECT_TRUE(commits.empty());
    EXPECT_EQ(field.textField()->text(), QStringLiteral("25"));
}

TEST_F(PercentageFieldTest, AnOutsideChangeWhileTypingLosesToTheTypedText)
{
    type(QStringLiteral("60"));
    field.setNormalizedValue(0.9); // an undo while the user types
    EXPECT_EQ(field.textField()->text(), QStringLiteral("60"));
    other->setFocus(Qt::TabFocusReason);
    EXPECT_EQ(commits, std::vector<double>{0.6});

    field.setNormalizedValue(0.125); // without focus the field follows
    EXPECT_EQ(field.textField()->text(), QStringLiteral("12.5"));
}

} // namespace
} // namespace nilt
