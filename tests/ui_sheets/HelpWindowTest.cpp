// The help window and the Help menu items, used as a person would.
#include "support/EventLoopSupport.h"

#include "app/NiltHelpContent.h"
#include "ui/app/NiltHelpView.h"
#include "ui/app/NiltHelpWindowPresenter.h"
#include "ui/app/NiltSupportCommands.h"

#include <QAbstractButton>
#include <QAction>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QTest>
#include <gtest/gtest.h>

namespace nilt {
namespace {

using namespace Qt::StringLiterals;

using test::settle;

// Finds the row by its object name, "nilt-help-shortcut-file-import" for file and import, then the
// chip inside it. A missing row or chip yields an empty string, so a test fails on the comparison
// instead of crashing.
QString chipText(const NiltHelpView& view, const QString& group, const QString& row)
{
    auto* line = view.findChild<QWidget*>(QStringLiteral("nilt-help-shortcut-%1-%2").arg(group, row));
    auto* chip = line ? line->findChild<QLabel*>(QStringLiteral("nilt-help-key-chip")) : nullptr;
    return chip ? chip->text() : QString();
}

TEST(HelpContent, TheReferenceListsFourGroupsWithTheirRowsInOrder)
{
    const auto& groups = NiltHelpContent::shortcutGroups();
    // Ids and counts are gathered in listing order, so comparing whole vectors checks the order
    // and the number of groups together.
    std::vector<QString> ids;
    std::vector<size_t> counts;
    for (const auto& group : groups) {
        ids.push_back(group.id);
        counts.push_back(group.shortcuts.size());
    }
    EXPECT_EQ(ids, (std::vector<QString>{"file", "edit", "tools", "view"}));
    EXPECT_EQ(counts, (std::vector<size_t>{4, 6, 8, 4}));
    // Index 3 is the last of the file group's four rows.
    EXPECT_EQ(groups[0].shortcuts[3], (NiltHelpShortcut{"export", "imageEditor.action.export", u"\u2325\u21E7\u2318S"_s}));
    // Compares addresses, not contents: repeated calls must return the same object.
    EXPECT_EQ(&groups, &NiltHelpContent::shortcutGroups()) << "built once";
    EXPECT_EQ(fromString<NiltHelpSection>(u"shortcuts"), NiltHelpSection::shortcuts);
    // Names are matched with their case, and an unknown one gives an empty optional rather than a
    // default section.
    EXPECT_FALSE(fromString<NiltHelpSection>(u"Shortcuts").has_value());
    EXPECT_EQ(titleKey(NiltHelpSection::guide), QStringLiteral("nilt.help.guide"));
}

// Follows a single window through opening, switching tabs, hiding and reopening. The steps build
// on each other, so their order matters.
TEST(HelpWindow, OneWindowFollowsTheRequestedTabAndComesBackWhereItWasLeft)
{
    // The presenter is shared by the whole process, so whatever state is left here is what later
    // tests start from.
    NiltHelpWindowPresenter& presenter = NiltHelpWindowPresenter::shared();
    presenter.show(NiltHelpSection::shortcuts);
    settle();
    // Kept to compare later: the same pointer after each show() means the window was reused.
    QWidget* window = presenter.window();
    ASSERT_NE(window, nullptr);
    ASSERT_NE(presenter.contentView(), nullptr);
    EXPECT_EQ(presenter.contentView()->section(), NiltHelpSection::shortcuts);
    EXPECT_TRUE(presenter.contentView()->findChild<QWidget*>(QStringLiteral("nilt-help-shortcuts")));

    // The chips read verbatim: the import row names its menu, hand has two
    // keys, and zoom out uses the minus sign, not a hyphen.
    EXPECT_EQ(chipText(*presenter.contentView(), "file", "import"), QStringLiteral("File"));
    EXPECT_EQ(chipText(*presenter.contentView(), "tools", "hand"), QStringLiteral("H / Space"));
    EXPECT_EQ(chipText(*presenter.contentView(), "view", "zoomOut"), u"\u2318\u2212"_s);

    presenter.show(NiltHelpSection::guide);
    settle();
    EXPECT_EQ(presenter.window(), window) << "the guide item twice opens one window";
    EXPECT_EQ(presenter.contentView()->section(), NiltHelpSection::guide);
    EXPECT_TRUE(presenter.contentView()->sectionButton(NiltHelpSection::guide)->isChecked());

    // The picker switches tabs in place.
    QTest::mouseClick(presenter.contentView()->sectionButton(NiltHelpSection::shortcuts), Qt::LeftButton);
    EXPECT_EQ(presenter.contentView()->section(), NiltHelpSection::shortcuts);

    // Return presses Done, which only hides the window.
    window->move(window->pos() + QPoint(37, 21));
    // Read back after the move rather than computed, because the window system may adjust the
    // position asked for.
    const QPoint leftAt = window->pos();
    // The key goes to the view, not to the button, so Return has to reach Done from there.
    QTest::keyClick(presenter.contentView(), Qt::Key_Return);
    settle();
    EXPECT_FALSE(window->isVisible());

    // The picker left the view on shortcuts, so asking for the guide shows that the request
    // decides the tab, not the last one used.
    presenter.show(NiltHelpSection::guide);
    settle();
    EXPECT_EQ(presenter.window(), window);
    EXPECT_TRUE(window->isVisible());
    EXPECT_EQ(window->pos(), leftAt) << "not centred again";
    EXPECT_EQ(presenter.contentView()->section(), NiltHelpSection::guide) << "a fresh view at the asked tab";
    // Closed so that the shared window does not stay on screen for the tests that follow.
    window->close();
}

// Looks the items up by object name, checks their order, shortcuts and role, then triggers the two
// help items and reads the tab from the shared presenter.
TEST(SupportCommands, TheHelpMenuOpensEitherTabAndTheAboutWindow)
{
    QMenu help;
    NiltSupportCommands::populateHelpMenu(&help);
    QAction* guide = help.findChild<QAction*>(QStringLiteral("nilt.help.guide"));
    QAction* shortcuts = help.findChild<QAction*>(QStringLiteral("nilt.help.shortcuts"));
    QAction* about = help.findChild<QAction*>(QStringLiteral("about.menuItem"));
    // All three are dereferenced below, so a missing one ends the test here.
    ASSERT_TRUE(guide && shortcuts && about);
    const QList<QAction*> order = help.actions();
    EXPECT_LT(order.indexOf(guide), order.indexOf(shortcuts));
    EXPECT_LT(order.indexOf(shortcuts), order.indexOf(about));
    // Qt maps CTRL to the Command key on macOS, so one sequence serves each platform.
    EXPECT_EQ(guide->shortcut(), QKeySequence(Qt::CTRL | Qt::Key_Question));
    EXPECT_TRUE(shortcuts->shortcut().isEmpty());
    // On macOS this role lets Qt move the item into the application menu.
    EXPECT_EQ(about->menuRole(), QAction::AboutRole);

    // Shortcuts first, then guide: the second trigger has to change the tab, so a guide item that
    // did nothing would be noticed.
    shortcuts->trigger();
    settle();
    ASSERT_NE(NiltHelpWindowPresenter::shared().contentView(), nullptr);
    EXPECT_EQ(NiltHelpWindowPresenter::shared().contentView()->section(), NiltHelpSection::shortcuts);
    guide->trigger();
    settle();
    EXPECT_EQ(NiltHelpWindowPresenter::shared().contentView()->section(), NiltHelpSection::guide);
    NiltHelpWindowPresenter::shared().window()->close();
}

} // namespace
} // namespace nilt
