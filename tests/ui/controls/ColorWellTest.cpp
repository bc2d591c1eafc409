// The colour well's edit protocol with the shared colour panel.
#include "support/GlobalPoolTasks.h"

#include "ui/controls/ImageEditorColorPanel.h"
#include "ui/controls/ImageEditorColorWell.h"

#include <QColorDialog>
#include <QDialogButtonBox>
#include <QMenu>
#include <QPainter>
#include <QPushButton>
#include <QWindow>
#include <QTest>
#include <gtest/gtest.h>

namespace nilt {
namespace {

// Several passes, because handling one event may post others that a single pass can leave waiting.
void colorWellSettle()
{
    for (int i = 0; i < 3; ++i)
        QCoreApplication::processEvents();
}

// A well with a log of what it reported.
struct LoggedWell {
    // The callbacks handed out below hold `this`, so a LoggedWell must stay where it is and
    // outlive the controls made from it.
    explicit LoggedWell(QString name, RGBAColor initial = RGBAColor::black()) : name(std::move(name)), color(initial) {}

    // Each call makes a fresh description over the same colour and log, so a control can be
    // updated with a new request without losing its state.
    ImageEditorColorWell description(std::optional<qint64> request = std::nullopt)
    {
        return {{[this] { return color; },
                 [this](const RGBAColor& c) {
                     color = c;
                     log.push_back(name + QStringLiteral(":color"));
                 }},
                name,
                name,
                [this] {
                    // Logged before the answer is given, so a refused edit still leaves a "began",
                    // with no "ended" after it.
                    log.push_back(name + QStringLiteral(":began"));
                    return consents;
                },
                [this] { log.push_back(name + QStringLiteral(":ended")); },
                request};
    }

    QString name;
    RGBAColor color;
    bool consents = true;
    std::vector<QString> log;
};

class ColorWellTest : public ::testing::Test {
protected:
    ~ColorWellTest() override
    {
        // The panel is shared by the whole process, so it is closed after each test, or an open
        // panel would reach into the next one. Wells local to a test body are gone by then.
        ImageEditorColorPanel::shared().close();
        colorWellSettle();
    }
    ImageEditorColorPanel& panel() { return ImageEditorColorPanel::shared(); }
};

TEST_F(ColorWellTest, EachNewActivationRequestOpensThePanelOnceOnALaterTurn)
{
    LoggedWell well(QStringLiteral("a"));
    std::unique_ptr<ImageEditorColorWellControl> control(well.description(5).makeView());
    int opened = 0;
    // Counts the openings in place of showing the panel.
    control->colorPanelActivationHandler = [&] { ++opened; };
    // The handler is wrapper-independent; updates must not replace it.
    const auto update = [&](std::optional<qint64> request) {
        well.description(request).updateView(*control);
        colorWellSettle();
    };

    update(5);
    EXPECT_EQ(opened, 0) << "a request present when the well first shows does not open it";
    // Updated without settling, unlike `update`, to look at the moment between the request and its
    // opening.
    well.description(6).updateView(*control);
    EXPECT_EQ(opened, 0) << "not within the update";
    colorWellSettle();
    EXPECT_EQ(opened, 1);
    update(6);
    // Request 6 has been served. Taking it away and bringing it back does not make it new, so the
    // count stays at 1 until 7 arrives.
    update(std::nullopt);
    update(6);
    EXPECT_EQ(opened, 1);
    update(7);
    EXPECT_EQ(opened, 2);
}

TEST_F(ColorWellTest, ActivatingASecondWellEndsTheFirstEditEvenWhenTheSecondIsVetoed)
{
    LoggedWell a(QStringLiteral("a"), RGBAColor{1, 0, 0, 1});
    LoggedWell b(QStringLiteral("b"), RGBAColor{0, 0, 1, 1});
    std::unique_ptr<ImageEditorColorWellControl> wellA(a.description().makeView());
    std::unique_ptr<ImageEditorColorWellControl> wellB(b.description().makeView());
    std::vector<QString> log;

    QTest::mouseClick(wellA.get(), Qt::LeftButton);
    EXPECT_TRUE(wellA->isColorPanelEditing());
    EXPECT_EQ(ImageEditorColorWellControl::activeColorPanelControl(), wellA.get());
    EXPECT_EQ(panel().color(), QColor(255, 0, 0));

    // Stands for a choice in the panel; the active well takes the colour at once, while its edit
    // goes on.
    panel().userDidPickColor(QColor(0, 255, 0));
    EXPECT_EQ(a.color, (RGBAColor{0, 1, 0, 1}));
    QTest::mouseClick(wellA.get(), Qt::LeftButton);
    EXPECT_EQ(a.log, (std::vector<QString>{"a:began", "a:color"})) << "a second click begins nothing";
    EXPECT_EQ(panel().color(), QColor(0, 255, 0)) << "reset to the well's colour";

    b.consents = false;
    QTest::mouseClick(wellB.get(), Qt::LeftButton);
    // The first edit is over although the second well refuses its own. That leaves no active well,
    // and the second has logged a "began" only.
    EXPECT_EQ(a.log.back(), QStringLiteral("a:ended"));
    EXPECT_EQ(b.log, std::vector<QString>{"b:began"});
    EXPECT_FALSE(wellB->isColorPanelEditing());
    EXPECT_EQ(ImageEditorColorWellControl::activeColorPanelControl(), nullptr);

    b.consents = true;
    QTest::mouseClick(wellB.get(), Qt::LeftButton);
    EXPECT_EQ(panel().color(), QColor(0, 0, 255));
}

// The panel opened from a well stays in front of that well's window, and
// closes as a panel whose picks apply at once: OK or Escape, no Cancel.
TEST_F(ColorWellTest, ThePanelStaysInFrontOfItsWellsWindowAndOKClosesIt)
{
    LoggedWell a(QStringLiteral("a"), RGBAColor{1, 0, 0, 1});
    QWidget window;
    ImageEditorColorWellControl* well = a.description().makeView();
    // The window now owns the well, hence the plain pointer here and not a unique_ptr as in other
    // tests.
    well->setParent(&window);
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));

    QTest::mouseClick(well, Qt::LeftButton);
    QColorDialog* dialog = panel().dialog();
    ASSERT_TRUE(dialog->isVisible());
    ASSERT_NE(dialog->windowHandle(), nullptr);
    // A window stays in front of its transient parent, so this link is what keeps the panel above
    // the well's window.
    EXPECT_EQ(dialog->windowHandle()->transientParent(), window.windowHandle());
    auto* buttons = dialog->findChild<QDialogButtonBox*>();
    ASSERT_NE(buttons, nullptr);
    ASSERT_NE(buttons->button(QDialogButtonBox::Ok), nullptr);
    EXPECT_TRUE(buttons->button(QDialogButtonBox::Ok)->isVisible());
    // Passes when there is no Cancel button and also when there is one that is hidden.
    EXPECT_FALSE(buttons->button(QDialogButtonBox::Cancel) && buttons->button(QDialogButtonBox::Cancel)->isVisible());

    panel().userDidPickColor(QColor(0, 255, 0));
    QTest::mouseClick(buttons->button(QDialogButtonBox::Ok), Qt::LeftButton);
    colorWellSettle();
    EXPECT_FALSE(dialog->isVisible());
    EXPECT_EQ(a.color, (RGBAColor{0, 1, 0, 1})) << "OK keeps the picked colour";
    EXPECT_EQ(a.log.back(), QStringLiteral("a:ended"));

    QTest::mouseClick(well, Qt::LeftButton);
    ASSERT_TRUE(dialog->isVisible());
    // Nothing is picked in this second round. The green from the first must survive, since Escape
    // closes the panel and takes nothing back.
    QTest::keyClick(dialog, Qt::Key_Escape);
    colorWellSettle();
    EXPECT_FALSE(dialog->isVisible());
    EXPECT_EQ(a.color, (RGBAColor{0, 1, 0, 1}));
}

TEST_F(ColorWellTest, APanelChangeAfterTheEditEndedStartsANewEditOnTheSameWell)
{
    LoggedWell a(QStringLiteral("a"));
    std::unique_ptr<ImageEditorColorWellControl> well(a.description().makeView());
    QTest::mouseClick(well.get(), Qt::LeftButton);
    // Ends the edit, but the well is still the one the panel last served, so the next pick goes to
    // it.
    emit panel().didResignKey(); // the user clicked back into the document
    EXPECT_EQ(a.log, (std::vector<QString>{"a:began", "a:ended"}));

    panel().userDidPickColor(QColor(10, 20, 30));
    // The new edit begins before the colour is set, so the change falls inside an edit and not
    // between two.
    EXPECT_EQ(a.log, (std::vector<QString>{"a:began", "a:ended", "a:began", "a:color"}));

    // Any menu opening anywhere ends it, once.
    QMenu menu;
    menu.addAction(QStringLiteral("x"));
    menu.popup(QPoint(0, 0));
    colorWellSettle();
    menu.hide();
    EXPECT_EQ(a.log.back(), QStringLiteral("a:ended"));
    emit panel().applicationDidResignActive();
    // Two edits, two ends: the menu has already closed the second, so leaving the application adds
    // none.
    EXPECT_EQ(std::count(a.log.begin(), a.log.end(), QStringLiteral("a:ended")), 2);

    a.consents = false;
    panel().userDidPickColor(QColor(1, 2, 3));
    // The pick asks for a third edit and is refused, so the colour stays at the last one that was
    // accepted.
    EXPECT_EQ(a.color, RGBAColor::fromQColor(QColor(10, 20, 30))) << "a vetoed change is dropped";
}

TEST_F(ColorWellTest, AWellLeavingItsTreeEndsItsEditOnceAndFreeingItReportsNothingMore)
{
    LoggedWell a(QStringLiteral("a"));
    QWidget window;
    auto* well = a.description().makeView(&window);
    QTest::mouseClick(well, Qt::LeftButton);
    // Ends the running edit while the well is still alive. Deleting it afterwards must not log a
    // second "ended".
    ImageEditorColorWell::dismantleView(*well);
    well->setParent(nullptr);
    delete well;
    EXPECT_EQ(a.log, (std::vector<QString>{"a:began", "a:ended"}));
    EXPECT_EQ(ImageEditorColorWellControl::activeColorPanelControl(), nullptr);
}

TEST_F(ColorWellTest, ASwatchIsTheColourInAWhiteHairlineFrameWithoutACheckerboard)
{
    // Half transparent, so the backdrop shows through: over black, blue comes to 0.5 × 255, about
    // 128. A checkerboard underneath would lighten some of the pixels.
    LoggedWell a(QStringLiteral("a"), RGBAColor{0, 0, 1, 0.5});
    QWidget backdrop;
    backdrop.setAutoFillBackground(true);
    QPalette palette = backdrop.palette();
    palette.setColor(QPalette::Window, Qt::black);
    backdrop.setPalette(palette);
    backdrop.resize(26, 26);
    a.description().makeView(&backdrop);
    const QImage shot = backdrop.grab().toImage();
    const QColor inside = shot.pixelColor(13, 13);
    EXPECT_NEAR(inside.blue(), 128, 2) << "half blue over black";
    EXPECT_EQ(inside.red(), 0);
    // Two places well inside the frame must match, which a pattern behind the colour could spoil.
    EXPECT_EQ(shot.pixelColor(13, 13), shot.pixelColor(6, 6)) << "one flat fill";
    EXPECT_GT(shot.pixelColor(0, 13).red(), 150) << "the white frame on the edge";
}

// Repainted at every sample of an eyedropper drag, the swatch is drawn on
// the window's thread alone at a sharper screen's ratios, with the pixels
// of its straight fill and frame.
TEST_F(ColorWellTest, ASwatchPaintsWithoutQtsGlobalPoolAtHighPixelRatios)
{
    ImageEditorColorWellControl well;
    // Not fully opaque, so the ground takes part in each pixel and the blending is compared too.
    well.setColor(RGBAColor{0.9, 0.3, 0.1, 0.75});
    for (const qreal ratio : {1.25, 2.0, 3.0}) {
        // A new image for each drawing, with the same ground, since painting over an earlier
        // result would blend the colour twice.
        const auto canvas = [&] {
            QImage image((QSizeF(well.size()) * ratio).toSize(), QImage::Format_ARGB32_Premultiplied);
            image.setDevicePixelRatio(ratio);
            image.fill(Qt::darkGray);
            return image;
        };
        QImage straight = canvas();
        {
            QPainter painter(&straight);
            painter.setRenderHint(QPainter::Antialiasing);
            // A pen of width 1 covers half a unit on either side of its line. Set in by 0.5, the
            // frame covers 0 to 1 at the left edge and nothing is cut off.
            const QRectF r = QRectF(well.rect()).adjusted(0.5, 0.5, -0.5, -0.5);
            painter.fillRect(r, well.color().toQColor());
            painter.setPen(QPen(QColor::fromRgbF(1, 1, 1, 0.92f), 1));
            painter.drawRect(r);
        }
        QImage painted = canvas();
        // The count runs on across tests, so only its rise during the render is looked at.
        const int before = test::globalPoolTasksFromMainThread();
        well.render(&painted, QPoint(), QRegion(), {});
        EXPECT_EQ(test::globalPoolTasksFromMainThread() - before, 0) << ratio;
        // Exact equality, with no tolerance: keeping off the pool must not change a single pixel.
        EXPECT_TRUE(painted == straight) << ratio;
    }
}

} // namespace
} // namespace nilt
