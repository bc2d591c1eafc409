// Numbers typed into value texts, and the wheel over a panel's controls.
#include "support/EditorViewFixture.h"
#include "support/EventLoopSupport.h"
#include "support/RightDockBuilt.h"
#include "support/ViewModelTestSupport.h"

#include "ui/app/NiltEditorWindow.h"
#include "ui/app/NiltEditorWorkspaceView.h"
#include "ui/assembly/ImageEditorRootLayout.h"
#include "ui/controls/ImageEditorTypedValueField.h"
#include "ui/inspector/ImageEditorInspectorValueStepper.h"
#include "ui/workspace/ImageEditorView.h"
#include "workspace/ImageEditorNumberDraft.h"

#include <QApplication>
#include <QComboBox>
#include <QScrollArea>
#include <QScrollBar>
#include <QSlider>
#include <QTest>
#include <QToolButton>
#include <QWheelEvent>
#include <gtest/gtest.h>

#include <memory>
#include <optional>

namespace nilt {
namespace {

using test::settle;

// Follows a typed number from the parser to the value field and on to a stepper's request, then
// checks which widget a wheel turn moves in a full editor window. The field shows a label such as
// "Radius 9.0 px", and on taking focus swaps it for the bare number. An applied number goes out
// through onValueTyped, and FieldFixture answers with setShown. The tests call settle after giving
// the field focus and before they read its text.
TEST(NumberDraft, ReadsOneNumberWithAnOptionalUnit)
{
    // An empty pair of braces is an empty optional, the result for refused text. allowsUnit
    // permits a unit after a number but does not replace the number: "12 px" gives 12, "px" gives
    // nothing.
    const struct {
        const char16_t* text;
        bool allowsUnit;
        std::optional<double> expected;
    } cases[] = {
        {u"50", false, 50}, {u" 12,5 ", false, 12.5}, {u"-3", false, -3},    {u"12 px", true, 12},
        {u"45°", true, 45}, {u"50%", true, 50},       {u"12 px", false, {}}, {u"px", true, {}},
        {u"", false, {}},   {u"1e999", false, {}},    {u"5 0", false, {}},   {u"\u0665", false, {}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(ImageEditorNumberDraft::parse(QString::fromUtf16(c.text), c.allowsUnit), c.expected)
            << QString::fromUtf16(c.text).toStdString();
    EXPECT_EQ(ImageEditorNumberDraft::format(12.5, 2), QStringLiteral("12.5"));
    EXPECT_EQ(ImageEditorNumberDraft::format(12.0, 2), QStringLiteral("12"));
    EXPECT_EQ(ImageEditorNumberDraft::format(120.0, 0), QStringLiteral("120"));
    // -0.001 rounds to zero at one decimal, and the minus sign must go with it: "0", not "-0".
    EXPECT_EQ(ImageEditorNumberDraft::format(-0.001, 1), QStringLiteral("0"));
}

struct FieldFixture {
    QWidget window;
    // field and elsewhere are children of window, which deletes them, so plain pointers are
    // enough. window has to be declared first.
    ImageEditorTypedValueField* field = new ImageEditorTypedValueField(&window);
    QWidget* elsewhere = new QWidget(&window);
    std::vector<double> typed;

    FieldFixture()
    {
        elsewhere->setFocusPolicy(Qt::StrongFocus);
        field->setFixedWidth(240);
        field->setRange(0, 100);
        field->setDecimals(1);
        field->setShown(QStringLiteral("Radius 9.0 px"), 9);
        // Plays the owner's part: it records the value and hands it back with a new label. For 50
        // the label becomes "Radius 50 px", since arg writes no trailing zeros.
        field->onValueTyped = [this](double value) {
            typed.push_back(value);
            field->setShown(QStringLiteral("Radius %1 px").arg(value), value);
        };
        window.show();
        // Focus starts outside the field, so the first call of type really moves it.
        elsewhere->setFocus(Qt::OtherFocusReason);
        settle();
    }
    // Makes one whole edit, closed by the given key. It first checks that focus has turned the
    // label into the bare number: for a shown value of 9 that is "9".
    void type(const QString& text, Qt::Key end)
    {
        field->setFocus(Qt::MouseFocusReason);
        settle();
        EXPECT_EQ(field->text(), ImageEditorNumberDraft::format(field->shownValue(), 1));
        field->selectAll();
        QTest::keyClicks(field, text);
        QTest::keyClick(field, end);
        settle();
    }
};

TEST(TypedValueField, ReturnAppliesClampedEscapeRevertsAndJunkAppliesNothing)
{
    FieldFixture f;
    EXPECT_EQ(f.field->text(), QStringLiteral("Radius 9.0 px"));
    f.type(QStringLiteral("50"), Qt::Key_Return);
    EXPECT_EQ(f.typed, std::vector<double>{50});
    EXPECT_FALSE(f.field->hasFocus());
    EXPECT_EQ(f.field->text(), QStringLiteral("Radius 50 px"));

    // 500 is above the range's end, so the callback gets 100. The typed unit does no harm.
    f.type(QStringLiteral("500 px"), Qt::Key_Enter);
    EXPECT_EQ(f.typed.back(), 100);

    // Neither edit may reach the callback: typed keeps its two entries, 50 and 100, and the label
    // of the last applied value comes back.
    f.type(QStringLiteral("7"), Qt::Key_Escape);
    f.type(QStringLiteral("lots"), Qt::Key_Return);
    EXPECT_EQ(f.typed.size(), 2u);
    EXPECT_EQ(f.field->text(), QStringLiteral("Radius 100 px"));

    // Leaving the field applies what was typed, as a spin box does.
    f.field->setFocus(Qt::MouseFocusReason);
    settle();
    f.field->selectAll();
    QTest::keyClicks(f.field, QStringLiteral("12,5"));
    f.elsewhere->setFocus(Qt::MouseFocusReason);
    settle();
    EXPECT_EQ(f.typed.back(), 12.5);
}

// Range and value stay in fractions, and the scale of 100 concerns only the text. 0.4 is edited as
// 40, and 65% is divided back to 0.65 before the range of 0 to 1 is applied; clamping 65 first
// would give 1.
TEST(TypedValueField, AScaledValueIsTypedInItsShownUnits)
{
    FieldFixture f;
    f.field->setRange(0, 1);
    f.field->setDecimals(0);
    f.field->setScale(100);
    f.field->setShown(QStringLiteral("40%"), 0.4);
    f.field->setFocus(Qt::MouseFocusReason);
    settle();
    EXPECT_EQ(f.field->text(), QStringLiteral("40"));
    f.field->selectAll();
    QTest::keyClicks(f.field, QStringLiteral("65%"));
    QTest::keyClick(f.field, Qt::Key_Return);
    EXPECT_EQ(f.typed, std::vector<double>{0.65});
}

TEST(ValueStepper, ATypedValueIsRequestedLikeAStep)
{
    QWidget window;
    auto* stepper = new ImageEditorInspectorValueStepper(QString(), 1, 12000, 1, true, &window);
    stepper->setShownValue(1440);
    std::vector<double> requested;
    QObject::connect(stepper, &ImageEditorInspectorValueStepper::stepRequested,
                     [&](double value) { requested.push_back(value); });
    window.show();
    settle();
    ImageEditorTypedValueField* field = stepper->valueField();
    field->setFocus(Qt::MouseFocusReason);
    settle();
    field->selectAll();
    QTest::keyClicks(field, QStringLiteral("1600"));
    QTest::keyClick(field, Qt::Key_Return);
    EXPECT_EQ(requested, std::vector<double>{1600});
    // The stepper has taken the typed value over without a call of setShownValue from here, and
    // the next step starts from it: 1600 + 1 = 1601.
    EXPECT_EQ(stepper->shownValue(), 1600);
    QTest::mouseClick(stepper->incrementButton(), Qt::LeftButton);
    EXPECT_EQ(requested.back(), 1601);
}

// A notch down (positive `notches`) or up.
void turnWheel(QWidget* target, int notches)
{
    const QPoint centre = target->rect().center();
    // Qt counts 120 for one notch of a common wheel, and a negative y scrolls down, so notches = 1
    // sends -120.
    QWheelEvent event(centre, target->mapToGlobal(centre), QPoint(), QPoint(0, -120 * notches), Qt::NoButton,
                      Qt::NoModifier, Qt::NoScrollPhase, false);
    // sendEvent passes a wheel event that the target ignores on to its parents. That is how a turn
    // over the slider can reach the dock.
    QApplication::sendEvent(target, &event);
}

// Over the dock, the wheel scrolls the dock; only a control with the
// keyboard focus takes it.
TEST(PanelWheel, AnUnfocusedControlLetsThePanelScroll)
{
    auto window = std::make_unique<NiltEditorWindow>(test::testDefaults());
    // The unique_ptr owns the window, so closing it must not delete it as well.
    window->setAttribute(Qt::WA_DeleteOnClose, false);
    window->resize(1280, 560);
    window->show();
    ImageEditorView& view = *window->workspace().editorView();
    // The right dock need not be complete when show returns, so the test waits before it changes
    // the state and looks for controls.
    ASSERT_TRUE(test::waitUntil([&] { return test::isRightDockBuilt(view); }));
    view.updateState([](ImageEditorViewState& state) {
        state.isPropertiesDockExpanded = true;
        state.isFiltersDockExpanded = true;
    });
    settle();
    ASSERT_TRUE(test::waitUntilPropertiesOpen(view));
    QScrollArea* dock = view.rootLayout()->rightDock();
    ASSERT_NE(dock, nullptr);
    // Without overflow the dock could not scroll and the later check would mean nothing. The low
    // window and the two expanded panels make the content taller than the dock.
    ASSERT_GT(dock->verticalScrollBar()->maximum(), 0);
    // A slider the dock holds directly, not one inside a panel that
    // scrolls on its own.
    const auto holder = [](QWidget* widget) {
        for (QWidget* up = widget->parentWidget(); up; up = up->parentWidget()) {
            if (auto* area = qobject_cast<QScrollArea*>(up))
                return area;
        }
        // Both returns of the lambda must have the same type, hence the cast.
        return static_cast<QScrollArea*>(nullptr);
    };
    QSlider* slider = nullptr;
    for (QSlider* candidate : dock->findChildren<QSlider*>()) {
        // The value must lie below the maximum, or the notch up at the end could not raise it.
        if (candidate->isVisible() && candidate->value() < candidate->maximum() && holder(candidate) == dock) {
            slider = candidate;
            break;
        }
    }
    ASSERT_NE(slider, nullptr);
    // With Qt::WheelFocus, a turn of the wheel would itself give the control focus, and passing
    // over it could then change its value.
    EXPECT_NE(slider->focusPolicy(), Qt::WheelFocus);
    QComboBox* popUp = dock->findChild<QComboBox*>();
    if (popUp) {
        EXPECT_NE(popUp->focusPolicy(), Qt::WheelFocus);
    }

    const int before = slider->value();
    // From the top there is room to scroll down, so a move shows as a value above 0.
    dock->verticalScrollBar()->setValue(0);
    turnWheel(slider, 1);
    settle();
    EXPECT_EQ(slider->value(), before);
    EXPECT_GT(dock->verticalScrollBar()->value(), 0);

    slider->setFocus(Qt::OtherFocusReason);
    // Read after the focus change, so that the wheel turn alone can account for a difference.
    const int scrolled = dock->verticalScrollBar()->value();
    // The notch goes up because the dock is no longer at its top: it could move too, and must not.
    turnWheel(slider, -1);
    settle();
    EXPECT_NE(slider->value(), before);
    EXPECT_EQ(dock->verticalScrollBar()->value(), scrolled);
}

} // namespace
} // namespace nilt
