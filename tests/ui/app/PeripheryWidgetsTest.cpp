// The loading view, window chrome and canvas wiring, the About window and
// the update menu item, driven as widgets.
#include "app/NiltApplicationIdentity.h"
#include "platform/L10n.h"
#include "support/EditorAppearance.h"
#include "support/EventLoopSupport.h"
#include "support/ProjectVersion.h"
#include "support/SegmentContrast.h"
#include "ui/app/AboutView.h"
#include "ui/app/AboutWindowPresenter.h"
#include "ui/app/BraskUpdateCommands.h"
#include "ui/app/NiltApplicationAppearance.h"
#include "ui/app/NiltDocumentLoadingView.h"
#include "ui/app/WindowChrome.h"
#include "ui/controls/ImageEditorGlyphButton.h"
#include "workspace/ImageEditorTheme.h"

#include <QAction>
#include <QApplication>
#include <QButtonGroup>
#include <QHBoxLayout>
#include <QFile>
#include <QHoverEvent>
#include <QLabel>
#include <QMenu>
#include <QMessageBox>
#include <QMimeData>
#include <QNativeGestureEvent>
#include <QPointingDevice>
#include <QProxyStyle>
#include <QPushButton>
#include <QRegularExpression>
#include <QScreen>
#include <QStyle>
#include <QStyleFactory>
#include <QTest>
#include <QTextEdit>
#include <QToolButton>
#include <gtest/gtest.h>

namespace nilt {
namespace {

// The view is built on its own, with no window or open document behind it. Its accessible name is
// compared with the presentation's own message, so the check holds in whatever language the
// strings are loaded.
TEST(NiltDocumentLoadingView, IsOneNamedElementOfAtLeastTheStartUpSize)
{
    NiltDocumentLoadingView view({QStringLiteral("poster.psd"), NiltDocumentLoadingStage::reading});
    EXPECT_EQ(view.objectName(), "nilt.documentLoading");
    EXPECT_EQ(view.minimumSize(), QSize(1160, 720));
    EXPECT_EQ(view.accessibleName(), view.presentation().message());
    EXPECT_FALSE(NiltDocumentLoadingView::startupArtwork().isNull());

    // Larger than the 1160 by 720 minimum, so the pixel checks below also show that the artwork
    // grows with the view instead of stopping at its start-up size.
    view.resize(1400, 900);
    view.setPresentation({QStringLiteral("poster.psd"), NiltDocumentLoadingStage::rendering});
    // Changing the presentation must renew the accessible name too. The rendering message leaves
    // out the file name, so a name still holding "poster" would be left over from the reading
    // stage.
    EXPECT_EQ(view.accessibleName(), L10n::string(QStringLiteral("startup.loading.rendering")));
    EXPECT_FALSE(view.accessibleName().contains(QStringLiteral("poster")));
    // Waits out the stage animation, with 100 ms to spare, so the picture shows the settled stage
    // and not a frame halfway through the change.
    QTest::qWait(NiltDocumentLoadingView::stageAnimationMs + 100);
    const QImage shot = view.grab().toImage();
    // The artwork covers the black fill edge to edge.
    EXPECT_NE(shot.pixel(shot.width() / 2, shot.height() / 2), qRgb(0, 0, 0));
    // The centre alone would pass with artwork that left black bars at the edges. The corner is
    // the first place such a bar would show.
    EXPECT_NE(shot.pixel(0, 0), qRgb(0, 0, 0));
}

TEST(NiltDocumentLoadingView, LongFileNamesLoseTheMiddleOnOneLine)
{
    // 8 + 200 + 18 = 226 characters, far too long for the width of 400 asked for below, so the
    // text has to be shortened.
    const QString name = QStringLiteral("holiday-") + QString(200, u'x') + QStringLiteral("-final.niltproject");
    NiltDocumentLoadingView view({name, NiltDocumentLoadingStage::preparing});
    const QString shown = view.displayedText(400);
    EXPECT_LT(shown.size(), view.presentation().message().size());
    EXPECT_TRUE(shown.contains(QChar(0x2026)));
    // The ends are compared with the full message and not with the file name, because the message
    // may put words before or after the name. Six characters kept at the end and three at the
    // start mean that the cut fell in the middle.
    EXPECT_TRUE(shown.endsWith(view.presentation().message().right(6))) << shown.toStdString();
    EXPECT_TRUE(shown.startsWith(view.presentation().message().left(3))) << shown.toStdString();
    EXPECT_FALSE(shown.contains(u'\n'));
}

// The auxiliary windows wear the editor's dark palette, whatever the
// desktop's scheme.
TEST(WindowChrome, GivesTheEditorsDarkLookWhateverTheDesktopScheme)
{
    // The widget starts out plainly light, so the dark colours found afterwards must come from
    // configure(). On a dark desktop an untouched palette could pass by chance.
    QPalette light;
    light.setColor(QPalette::Window, Qt::white);
    light.setColor(QPalette::WindowText, Qt::black);
    QWidget window;
    window.setPalette(light);
    WindowChrome::configure(&window);
    EXPECT_EQ(window.palette().color(QPalette::Window), ImageEditorTheme::qColor(ImageEditorTheme::panelBackground()));
    // Lightness runs from 0 to 1. The black text set above has 0, so this fails if the window
    // colour is replaced but the text colour is left as it was.
    EXPECT_GT(window.palette().color(QPalette::WindowText).lightnessF(), 0.8);
    EXPECT_TRUE(window.autoFillBackground());
}

// The theme reaches everything the application shows, not only the editor:
// a menu and a message box made afterwards are drawn dark.
TEST(ApplicationAppearance, MenusAndDialogsMatchTheEditor)
{
    // Palette and style belong to the whole application and would leak into later tests. The style
    // is remembered by name because setStyle() deletes the style it replaces, so a pointer to the
    // old one could not be put back.
    const QPalette savedPalette = QApplication::palette();
    const QString savedStyle = QApplication::style()->name();
    NiltApplicationAppearance::apply();
    // Fusion, under the editor's own adjustments.
    const auto* proxy = qobject_cast<QProxyStyle*>(QApplication::style());
    // The cast gives null when the application's style is not a proxy, and the next line needs the
    // proxy to reach the style under it.
    ASSERT_NE(proxy, nullptr);
    EXPECT_EQ(proxy->baseStyle()->name().toLower(), QStringLiteral("fusion"));

    const QColor panel = ImageEditorTheme::qColor(ImageEditorTheme::panelBackground());
    QMenu menu;
    menu.addAction(QStringLiteral("Open…"));
    menu.addAction(QStringLiteral("Save"));
    QMessageBox box(QMessageBox::Warning, QStringLiteral("Title"), QStringLiteral("Something went wrong."));
    for (QWidget* widget : std::initializer_list<QWidget*>{&menu, &box}) {
        EXPECT_EQ(widget->palette().color(QPalette::Window), panel) << widget->metaObject()->className();
        EXPECT_GT(widget->palette().color(QPalette::WindowText).lightnessF(), 0.8);
        // What is drawn, not only what is set: mostly dark, with light text.
        widget->ensurePolished();
        // Neither widget has been shown, so nothing has given it its natural size yet. Without
        // this the picture would be taken at a default size that says little about the real look.
        widget->resize(widget->sizeHint());
        const QImage shot = widget->grab().toImage();
        ASSERT_FALSE(shot.isNull());
        double lightness = 0;
        for (int y = 0; y < shot.height(); ++y) {
            for (int x = 0; x < shot.width(); ++x)
                lightness += QColor(shot.pixel(x, y)).lightnessF();
        }
        // The mean over all pixels. If a tenth of them were white text on a background of
        // lightness 0.15, it would be 0.1 × 1 + 0.9 × 0.15 = 0.235, which passes. A white
        // background with dark text would come out far above 0.4.
        EXPECT_LT(lightness / (double(shot.width()) * shot.height()), 0.4) << widget->metaObject()->className();
    }

    // A menu longer than the screen scrolls in one column inside it, rather
    // than spreading into columns.
    QMenu tall;
    // Enough entries to outgrow an ordinary screen: at 20 pixels each they would need 2400.
    for (int i = 0; i < 120; ++i)
        tall.addAction(QStringLiteral("Command %1").arg(i));
    EXPECT_TRUE(QApplication::style()->styleHint(QStyle::SH_Menu_Scrollable, nullptr, &tall));
    const QRect screen = tall.screen()->availableGeometry();
    // popup() returns at once, where exec() would wait for a choice, so the geometry can be read
    // on the next lines.
    tall.popup(screen.topLeft() + QPoint(10, 30));
    EXPECT_GE(tall.geometry().top(), screen.top());
    EXPECT_LE(tall.geometry().bottom(), screen.bottom());
    // Top and bottom could both fit if the entries were spread over several columns. The width is
    // what tells one scrolling column from that.
    EXPECT_LT(tall.width(), screen.width() / 2);
    tall.close();

    QApplication::setPalette(savedPalette);
    QApplication::setStyle(QStyleFactory::create(savedStyle));
}

using namespace Qt::StringLiterals;

TEST(ApplicationAppearance, AChosenSegmentShowsAtAGlanceInTheDarkAndTheLightLook)
{
    // Rows of choices made without a look of their own: text buttons, and
    // the raised-on-hover glyph buttons the navigator and histogram use.
    const test::EditorAppearance appearance;
    QWidget row;
    auto* layout = new QHBoxLayout(&row);
    // Button groups are exclusive unless told otherwise, and that is what makes these buttons
    // segments. A group does not own its buttons; the row does.
    QButtonGroup texts, glyphs;
    std::vector<QAbstractButton*> textSegments, glyphSegments;
    for (const QString& name : {u"One"_s, u"Two"_s, u"Three"_s}) {
        auto* text = new QPushButton(name, &row);
        text->setCheckable(true);
        texts.addButton(text);
        textSegments.push_back(text);
        QToolButton* glyph = glyphSegmentButton(name.left(1), name, name, &row);
        glyphs.addButton(glyph);
        glyphSegments.push_back(glyph);
        layout->addWidget(text);
        layout->addWidget(glyph);
    }
    // The middle one is chosen so that it has an unchosen neighbour on both sides, and the loop
    // below compares it with each.
    textSegments[1]->setChecked(true);
    glyphSegments[1]->setChecked(true);
    row.show();
    test::settle();
    // Kept because the loop ends with the light palette in force, while the toggle check at the
    // end needs the dark one again.
    const QPalette dark = QApplication::palette();
    for (const auto& [look, palette] :
         {std::pair{"dark", dark}, std::pair{"light", QApplication::style()->standardPalette()}}) {
        // The palette alone changes between the two looks; the style and the buttons stay the
        // same, so the contrast has to follow a palette change on widgets already shown.
        QApplication::setPalette(palette);
        test::settle();
        for (const auto& segments : {textSegments, glyphSegments}) {
            EXPECT_GE(test::segmentContrast(*segments[1], *segments[0]), test::glanceContrast)
                << look << " " << segments[1]->metaObject()->className();
            EXPECT_GE(test::segmentContrast(*segments[1], *segments[2]), test::glanceContrast)
                << look << " " << segments[1]->metaObject()->className();
        }
    }
    // A checkable button of no exclusive group is a toggle, not a segment.
    texts.setExclusive(false);
    QApplication::setPalette(dark);
    test::settle();
    // The same two buttons passed the opposite check in the loop. Their checked states and the
    // palette are as they were then, so the drop in contrast comes from the group no longer being
    // exclusive.
    EXPECT_LT(test::segmentContrast(*textSegments[1], *textSegments[0]), test::glanceContrast);
}

TEST(WindowChrome, SharedHelpersChangeOnlyFocusAndBackground)
{
    QPushButton button;
    disableFocusEffectWhenAvailable(&button);
    // A push button normally takes focus from a click as well. With TabFocus a click no longer
    // moves the focus to it, but the keyboard still can.
    EXPECT_EQ(button.focusPolicy(), Qt::TabFocus);
    QTextEdit edit;
    hideScrollContentBackground(&edit);
    // Both checks matter: a transparent base colour lets the window show through, and a viewport
    // that filled itself would still paint over what lies behind it.
    EXPECT_EQ(edit.viewport()->palette().color(QPalette::Base).alpha(), 0);
    EXPECT_FALSE(edit.viewport()->autoFillBackground());
}

// What the canvas handlers were called with, in order of arrival. The handlers write through a
// reference to it, so it must be alive whenever events are delivered to the canvas.
struct CanvasLog {
    std::vector<QStringList> strings;
    std::vector<QList<QUrl>> urls;
    int richLinks = 0;
    // Optional, so that a format the drop did not carry can be told from one that arrived empty.
    std::optional<QByteArray> html;
    std::optional<QByteArray> rtf;
    QPointF richLocation;
    // The anchor of the pinch and the scale since the pinch began, not the step of a single event.
    std::vector<std::pair<std::optional<QPointF>, double>> magnify;
    int magnifyEnded = 0;
    std::vector<std::pair<bool, std::optional<QPointF>>> hover;
};

// Builds handlers that do nothing but record. takeStrings is the answer of the string handler:
// true ends the drop there, false passes it on to the URL handler.
CanvasInteractionHandlers handlersFor(CanvasLog& log, bool takeStrings = false)
{
    CanvasInteractionHandlers handlers;
    handlers.onDropStrings = [&log, takeStrings](const QStringList& s, QPointF) {
        log.strings.push_back(s);
        return takeStrings;
    };
    handlers.onDropURLs = [&log](const QList<QUrl>& u, QPointF) {
        log.urls.push_back(u);
        return true;
    };
    // Returns nothing, unlike the other two drop handlers, so it has no say in whether the drop is
    // accepted.
    handlers.onDropRichLink = [&log](std::optional<QByteArray> html, std::optional<QByteArray> rtf, QPointF at) {
        ++log.richLinks;
        log.html = std::move(html);
        log.rtf = std::move(rtf);
        log.richLocation = at;
    };
    handlers.onMagnifyChanged = [&log](std::optional<QPointF> anchor, double m) { log.magnify.push_back({anchor, m}); };
    handlers.onMagnifyEnded = [&log] { ++log.magnifyEnded; };
    handlers.onHoverChanged = [&log](bool inside, std::optional<QPointF> at) { log.hover.push_back({inside, at}); };
    return handlers;
}

// QApplication delivers drops only from a running drag, so the test hands
// the event to the canvas's filter as delivery would.
bool drop(QObject* helper, QWidget& canvas, QMimeData& data, QPointF at)
{
    QDropEvent event(at, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    // The event starts out refused, so a true result from this function means that the filter
    // itself accepted it.
    event.ignore();
    helper->eventFilter(&canvas, &event);
    return event.isAccepted();
}

TEST(CanvasInteractionHandlers, RichTextDropsReachTheRichLinkHandlerWithTheDropLocation)
{
    QWidget canvas;
    CanvasLog log;
    // The returned object is the event filter, which drop() needs to call directly.
    QObject* helper = installCanvasInteractionHandlers(&canvas, handlersFor(log));
    EXPECT_TRUE(canvas.acceptDrops());

    QMimeData rtfOnly;
    rtfOnly.setData("text/rtf", "{\\rtf1 link}");
    EXPECT_TRUE(drop(helper, canvas, rtfOnly, {12, 34}));
    // The handler may run after the drop itself has returned, so the test keeps events going until
    // the call arrives or the time runs out.
    EXPECT_TRUE(QTest::qWaitFor([&] { return log.richLinks == 1; }, test::eventTimeoutMs));
    EXPECT_EQ(log.html, std::nullopt);
    EXPECT_EQ(log.rtf, QByteArray("{\\rtf1 link}"));
    EXPECT_EQ(log.richLocation, QPointF(12, 34));

    QMimeData nothingUseful;
    // No text, URL or rich text, so no target fits and the event keeps the refusal it started
    // with.
    nothingUseful.setData("application/x-other", "x");
    EXPECT_FALSE(drop(helper, canvas, nothingUseful, {1, 1}));
}

TEST(CanvasInteractionHandlers, StringsThenUrlsThenRichText)
{
    QWidget canvas;
    CanvasLog log;
    QObject* helper = installCanvasInteractionHandlers(&canvas, handlersFor(log, /*takeStrings=*/true));
    QMimeData text;
    text.setText(QStringLiteral("hello"));
    text.setHtml(QStringLiteral("<b>hello</b>"));
    EXPECT_TRUE(drop(helper, canvas, text, {1, 2}));
    ASSERT_EQ(log.strings.size(), 1u);
    EXPECT_EQ(log.strings[0], QStringList{"hello"});
    // Gives a late rich text call its chance to arrive. Without this turn of the event loop the
    // count could be 0 just because the call was still waiting.
    QCoreApplication::processEvents();
    EXPECT_EQ(log.richLinks, 0);

    // URLs travel as text too: the string target is asked first and, when
    // it declines, the URL target gets them.
    QWidget declining;
    CanvasLog urlLog;
    QObject* urlHelper = installCanvasInteractionHandlers(&declining, handlersFor(urlLog, /*takeStrings=*/false));
    QMimeData urls;
    urls.setUrls({QUrl(QStringLiteral("file:///tmp/a.png"))});
    EXPECT_TRUE(drop(urlHelper, declining, urls, {1, 2}));
    ASSERT_EQ(urlLog.urls.size(), 1u);
    EXPECT_EQ(urlLog.urls[0], QList<QUrl>{QUrl(QStringLiteral("file:///tmp/a.png"))});
}

TEST(CanvasInteractionHandlers, PinchReportsItsAnchorAndOnlyChangesOfAtLeastOnePercent)
{
    QWidget canvas;
    CanvasLog log;
    installCanvasInteractionHandlers(&canvas, handlersFor(log));
    const QPointingDevice* device = QPointingDevice::primaryPointingDevice();
    // The canvas is a top-level widget, so its local and scene positions are the same and `at` is
    // passed for both. The 2 is the number of fingers.
    auto send = [&](Qt::NativeGestureType type, QPointF at, double value) {
        QNativeGestureEvent event(type, device, 2, at, at, canvas.mapToGlobal(at), value, QPointF());
        QApplication::sendEvent(&canvas, &event);
    };
    // The anchor is fixed here. The zooms come from (60, 70), yet (40, 50) is what must be
    // reported.
    send(Qt::BeginNativeGesture, {40, 50}, 0);
    send(Qt::ZoomNativeGesture, {60, 70}, 0.1);
    // Half a percent is too small to report, but it must not be lost. The scale goes 1.1, then 1.1
    // × 1.005 = 1.1055 in silence, then 1.1055 × 1.1 = 1.21605, which is the second report.
    send(Qt::ZoomNativeGesture, {60, 70}, 0.005);
    send(Qt::ZoomNativeGesture, {60, 70}, 0.1);
    send(Qt::EndNativeGesture, {60, 70}, 0);
    ASSERT_EQ(log.magnify.size(), 2u);
    EXPECT_EQ(log.magnify[0].first, QPointF(40, 50));
    EXPECT_NEAR(log.magnify[0].second, 1.1, 1e-12);
    EXPECT_NEAR(log.magnify[1].second, 1.1 * 1.005 * 1.1, 1e-12);
    EXPECT_EQ(log.magnifyEnded, 1);
}

TEST(CanvasInteractionHandlers, HoverReportsLocationsInsideAndNoneOnLeaving)
{
    QWidget canvas;
    CanvasLog log;
    installCanvasInteractionHandlers(&canvas, handlersFor(log));
    QHoverEvent move(QEvent::HoverMove, QPointF(5, 6), QPointF(5, 6), QPointF(4, 6));
    QApplication::sendEvent(&canvas, &move);
    // A leave event carries a position too, here (-1, -1). The handler must get none, since the
    // pointer is no longer over the canvas.
    QHoverEvent leave(QEvent::HoverLeave, QPointF(-1, -1), QPointF(-1, -1), QPointF(5, 6));
    QApplication::sendEvent(&canvas, &leave);
    ASSERT_EQ(log.hover.size(), 2u);
    EXPECT_EQ(log.hover[0], (std::pair<bool, std::optional<QPointF>>{true, QPointF(5, 6)}));
    EXPECT_EQ(log.hover[1], (std::pair<bool, std::optional<QPointF>>{false, std::nullopt}));
}

TEST(AboutWindow, OneWindowWhoseContentIsRenewedAndWhichKeepsItsPlace)
{
    AboutWindowPresenter& presenter = AboutWindowPresenter::shared();
    // Null until the first show of the process (this test may be repeated).
    QWidget* const existing = presenter.window();
    presenter.show();
    QWidget* window = presenter.window();
    ASSERT_NE(window, nullptr);
    if (existing) {
        EXPECT_EQ(window, existing);
    }
    EXPECT_TRUE(window->isVisible());
    EXPECT_EQ(window->windowTitle(), L10n::format(QStringLiteral("about.windowTitle"), L10n::string("app.name")));
    EXPECT_EQ(window->size(), AboutView::contentSize);
    // A guarded pointer, because show() may delete the old content. It then reads as null, where a
    // plain pointer could by chance equal the address of the new view.
    QPointer<AboutView> firstContent = presenter.contentView();

    window->move(window->pos() + QPoint(37, 21));
    // The position is read back instead of computed, as the window system may not place the window
    // exactly where it was asked to.
    const QPoint moved = window->pos();
    presenter.show();
    EXPECT_EQ(presenter.window(), window);
    EXPECT_NE(presenter.contentView(), firstContent.data());
    EXPECT_EQ(window->pos(), moved);

    const QImage shot = window->grab().toImage();
    // A grabbed picture is measured in device pixels: on a screen with a ratio of 2 it is twice
    // the content size each way.
    EXPECT_EQ(shot.size(), AboutView::contentSize * window->devicePixelRatioF());

    // Closing must hide the window without ending it, as the next show() has to bring back the
    // same one at the place it was moved to.
    window->close();
    EXPECT_FALSE(window->isVisible());
    presenter.show();
    EXPECT_EQ(presenter.window(), window);
    EXPECT_TRUE(window->isVisible());
    EXPECT_EQ(window->pos(), moved);

    // Done closes the key window: this one.
    auto* done = presenter.contentView()->findChild<QPushButton*>(QStringLiteral("nilt.about.done"));
    ASSERT_NE(done, nullptr);
    window->activateWindow();
    // activateWindow() is a request that the window system may grant late or not at all. Setting
    // the active window directly makes sure that Done finds this one.
    QApplication::setActiveWindow(window);
    done->click();
    EXPECT_FALSE(window->isVisible());
}

TEST(AboutWindow, ShowsTheVersionTheBuildRecords)
{
    const QString saved = QCoreApplication::applicationVersion();
    NiltApplicationIdentity::configure();
    const QString version = projectVersion();
    // Two empty strings would match below and prove nothing.
    ASSERT_FALSE(version.isEmpty());
    EXPECT_EQ(QCoreApplication::applicationVersion(), version);
    AboutView view;
    EXPECT_EQ(view.findChild<QLabel*>(QStringLiteral("nilt.about.version"))->text(),
              L10n::format(QStringLiteral("about.versionFormat"), version));
    QCoreApplication::setApplicationVersion(saved);
}

TEST(AboutWindow, TextsComeFromTheTableAndAMissingVersionSaysSo)
{
    const QString saved = QCoreApplication::applicationVersion();
    QCoreApplication::setApplicationVersion(QString());
    // With the version cleared, the line must put the "unknown version" text into the same format
    // and not leave a gap.
    EXPECT_EQ(AboutView::versionLine(), L10n::format(QStringLiteral("about.versionFormat"),
                                                     L10n::string(QStringLiteral("about.unknownVersion"))));
    EXPECT_TRUE(AboutView::copyrightLine().contains(QString::number(QDate::currentDate().year())));
    EXPECT_EQ(AboutView::authorHomepageURL().scheme(), "https");
    EXPECT_EQ(AboutView::productPageURL().scheme(), "https");
    QCoreApplication::setApplicationVersion(saved);
}

TEST(BraskUpdateCommands, MenuItemAndMessages)
{
    EXPECT_EQ(BraskUpdateCommands::checkForUpdatesTitle(), QString::fromUtf8("Check for Updates\u2026"));
    QObject owner;
    QAction* action = BraskUpdateCommands::makeCheckForUpdatesAction(&owner);
    EXPECT_TRUE(action->isEnabled());

    using Outcome = BraskUpdateCheckResult::Outcome;
    BraskUpdateCheckResult result;
    result.outcome = Outcome::updateAvailable;
    result.offer = {QStringLiteral("9.0"), QUrl(QStringLiteral("https://example.com/9"))};
    // Must stop the test when there is no message, since the next line reads the optional's value.
    ASSERT_TRUE(BraskUpdateCommands::messageText(result));
    EXPECT_TRUE(BraskUpdateCommands::messageText(result)->contains(QStringLiteral("9.0")));
    // These outcomes offer nothing to install. A check the user did not ask for stays silent about
    // them, while one the user started gets an answer even when it failed.
    for (Outcome quiet : {Outcome::upToDate, Outcome::notConfigured, Outcome::failed}) {
        result.outcome = quiet;
        result.userInitiated = false;
        EXPECT_EQ(BraskUpdateCommands::messageText(result), std::nullopt);
        result.userInitiated = true;
        EXPECT_TRUE(BraskUpdateCommands::messageText(result).has_value());
    }
}

} // namespace
} // namespace nilt
