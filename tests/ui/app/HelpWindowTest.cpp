// The help window and the Help menu items, used as a person would.
#include "support/EventLoopSupport.h"
#include "support/ViewModelTestSupport.h"

#include "app/NiltHelpContent.h"
#include "input/ShortcutKeyText.h"
#include "ui/app/NiltEditorWindow.h"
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

#include <algorithm>

namespace nilt {
namespace {

using namespace Qt::StringLiterals;

using test::settle;

// The key text shown in one row of the shortcuts tab: file and import look for
// nilt-help-shortcut-file-import. A missing row or chip gives an empty string, so the comparison
// fails with a readable message and nothing is dereferenced.
QString chipText(const NiltHelpView& view, const QString& group, const QString& row)
{
    auto* line = view.findChild<QWidget*>(QStringLiteral("nilt-help-shortcut-%1-%2").arg(group, row));
    auto* chip = line ? line->findChild<QLabel*>(QStringLiteral("nilt-help-key-chip")) : nullptr;
    return chip ? chip->text() : QString();
}

// Fixes the groups' order and the number of rows in each, 24 in all, so a row added to the
// reference needs its count raised here too.
TEST(HelpContent, TheReferenceListsFourGroupsWithTheirRowsInOrder)
{
    // Held by reference, because its address is compared below with that of a second call.
    const auto& groups = NiltHelpContent::shortcutGroups();
    std::vector<QString> ids;
    std::vector<size_t> counts;
    for (const auto& group : groups) {
        ids.push_back(group.id);
        counts.push_back(group.shortcuts.size());
    }
    EXPECT_EQ(ids, (std::vector<QString>{"file", "edit", "tools", "view"}));
    EXPECT_EQ(counts, (std::vector<size_t>{5, 7, 8, 4}));
    // Keys the desktop takes are listed with the free ones the menus use.
    EXPECT_EQ(groups[1].shortcuts.back(),
              (NiltHelpShortcut{"fillFromHistory", "imageEditor.action.fillSelectionHistory", u"Ctrl+Alt+Y"_s}));
    // Picked by place: index 3 is the fourth of the five file rows, so a row put in before export
    // fails here.
    EXPECT_EQ(groups[0].shortcuts[3], (NiltHelpShortcut{"export", "imageEditor.action.export", u"Ctrl+Alt+Shift+S"_s}));
    EXPECT_EQ(&groups, &NiltHelpContent::shortcutGroups()) << "built once";
    EXPECT_EQ(fromString<NiltHelpSection>(u"shortcuts"), NiltHelpSection::shortcuts);
    // Names match by exact case, and one that does not match gives an empty optional.
    EXPECT_FALSE(fromString<NiltHelpSection>(u"Shortcuts").has_value());
    EXPECT_EQ(titleKey(NiltHelpSection::guide), QStringLiteral("nilt.help.guide"));
}

// Walks the shared presenter through show, switch, hide and show again. The window must stay the
// same object throughout, while the view inside it may be replaced.
TEST(HelpWindow, OneWindowFollowsTheRequestedTabAndComesBackWhereItWasLeft)
{
    NiltHelpWindowPresenter& presenter = NiltHelpWindowPresenter::shared();
    presenter.show(NiltHelpSection::shortcuts);
    settle();
    QWidget* window = presenter.window();
    ASSERT_NE(window, nullptr);
    // The view is asked of the presenter each time and not kept in a local, since a later show may
    // put a fresh one in the window.
    ASSERT_NE(presenter.contentView(), nullptr);
    EXPECT_EQ(presenter.contentView()->section(), NiltHelpSection::shortcuts);
    EXPECT_TRUE(presenter.contentView()->findChild<QWidget*>(QStringLiteral("nilt-help-shortcuts")));

    // The chips read verbatim: the import row names its menu, hand has two
    // keys, and zoom out is the key a Linux menu would name.
    EXPECT_EQ(chipText(*presenter.contentView(), "file", "import"), QStringLiteral("File"));
    EXPECT_EQ(chipText(*presenter.contentView(), "tools", "hand"), QStringLiteral("H / Space"));
    EXPECT_EQ(chipText(*presenter.contentView(), "view", "zoomOut"), QStringLiteral("Ctrl+-"));

    presenter.show(NiltHelpSection::guide);
    settle();
    EXPECT_EQ(presenter.window(), window) << "the guide item twice opens one window";
    EXPECT_EQ(presenter.contentView()->section(), NiltHelpSection::guide);
    EXPECT_TRUE(presenter.contentView()->sectionButton(NiltHelpSection::guide)->isChecked());

    // The picker switches tabs in place.
    QTest::mouseClick(presenter.contentView()->sectionButton(NiltHelpSection::shortcuts), Qt::LeftButton);
    // Read without settling: the click has already switched the tab when mouseClick returns.
    EXPECT_EQ(presenter.contentView()->section(), NiltHelpSection::shortcuts);

    // Return presses Done, which only hides the window.
    window->move(window->pos() + QPoint(37, 21));
    // Read back from the window and not computed, as the window system may have placed it
    // elsewhere than asked. The move takes it off its first position, so centring it again would
    // show.
    const QPoint leftAt = window->pos();
    QTest::keyClick(presenter.contentView(), Qt::Key_Return);
    settle();
    EXPECT_FALSE(window->isVisible());

    presenter.show(NiltHelpSection::guide);
    settle();
    EXPECT_EQ(presenter.window(), window);
    EXPECT_TRUE(window->isVisible());
    EXPECT_EQ(window->pos(), leftAt) << "not centred again";
    EXPECT_EQ(presenter.contentView()->section(), NiltHelpSection::guide) << "a fresh view at the asked tab";
    window->close();
}

// Checks the reference in two ways: no row uses another platform's key signs, and sampled rows
// agree with the shortcuts of the real menu actions.
TEST(HelpContent, KeysReadAsThisDesktopsMenusDoNotAsAnotherPlatformsGlyphs)
{
    // No chip may show the command, option, shift, control or delete signs.
    for (const NiltHelpShortcutGroup& group : NiltHelpContent::shortcutGroups()) {
        for (const NiltHelpShortcut& row : group.shortcuts) {
            // The last code is the typographic minus, which is not the plain hyphen that zoom out
            // uses in Ctrl+-.
            for (const char16_t glyph : {u'\u2318', u'\u2325', u'\u21E7', u'\u2303', u'\u232B', u'\u2212'})
                EXPECT_FALSE(row.keys.contains(QChar(glyph))) << row.id.toStdString() << ": " << row.keys.toStdString();
        }
    }

    // A chip and the menu item of the same command say the same thing.
    NiltEditorWindow window(test::testDefaults());
    // Each entry ties a help row, by group and id, to the object name of its menu action and to
    // the text both must show.
    const struct {
        const char* group;
        const char* row;
        const char* menuItem;
        const char* expected;
    } pairs[] = {
        {"file", "open", "imageEditor.action.projectOpen", "Ctrl+O"},
        {"file", "save", "imageEditor.action.projectSave", "Ctrl+S"},
    };
    const std::vector<NiltHelpShortcutGroup>& groups = NiltHelpContent::shortcutGroups();
    for (const auto& pair : pairs) {
        auto* action = window.findChild<QAction*>(QString::fromLatin1(pair.menuItem));
        ASSERT_NE(action, nullptr) << pair.menuItem;
        // Found by id, so these rows may change places without breaking the test. A missing id
        // gives end(), which has to be ruled out before the iterator is used.
        const auto group = std::ranges::find(groups, QString::fromLatin1(pair.group), &NiltHelpShortcutGroup::id);
        ASSERT_NE(group, groups.end());
        const auto row = std::ranges::find(group->shortcuts, QString::fromLatin1(pair.row), &NiltHelpShortcut::id);
        ASSERT_NE(row, group->shortcuts.end());
        EXPECT_EQ(row->keys, QString::fromLatin1(pair.expected)) << pair.row;
        // The literal above fixes the text, and this ties it to the menu, so a shortcut changed in
        // only one of the two places fails.
        EXPECT_EQ(row->keys, shortcutKeyText(action->shortcut())) << pair.menuItem;
    }
    // The guide item's own key, named without Shift even though many layouts need it to type the
    // question mark.
    EXPECT_EQ(shortcutKeyText(QKeySequence(Qt::CTRL | Qt::Key_Question)), QStringLiteral("Ctrl+?"));
}

TEST(SupportCommands, TheHelpMenuOpensEitherTabAndTheAboutWindow)
{
    // A bare menu with no editor window behind it. The actions are found as its children, so they
    // go with it when the test ends.
    QMenu help;
    NiltSupportCommands::populateHelpMenu(&help);
    QAction* guide = help.findChild<QAction*>(QStringLiteral("nilt.help.guide"));
    QAction* shortcuts = help.findChild<QAction*>(QStringLiteral("nilt.help.shortcuts"));
    QAction* about = help.findChild<QAction*>(QStringLiteral("about.menuItem"));
    ASSERT_TRUE(guide && shortcuts && about);
    const QList<QAction*> order = help.actions();
    // Only the relative order is compared, so separators or other items may stand between these
    // three.
    EXPECT_LT(order.indexOf(guide), order.indexOf(shortcuts));
    EXPECT_LT(order.indexOf(shortcuts), order.indexOf(about));
    EXPECT_EQ(guide->shortcut(), QKeySequence(Qt::CTRL | Qt::Key_Question));
    EXPECT_TRUE(shortcuts->shortcut().isEmpty());
    // With this role Qt moves the item to the application menu on platforms that have one.
    EXPECT_EQ(about->menuRole(), QAction::AboutRole);

    // Shortcuts comes first, so that the guide item then has to switch a window already open at
    // the other tab.
    shortcuts->trigger();
    settle();
    ASSERT_NE(NiltHelpWindowPresenter::shared().contentView(), nullptr);
    EXPECT_EQ(NiltHelpWindowPresenter::shared().contentView()->section(), NiltHelpSection::shortcuts);
    guide->trigger();
    settle();
    EXPECT_EQ(NiltHelpWindowPresenter::shared().contentView()->section(), NiltHelpSection::guide);
    // The presenter is shared with the other tests in this process, so the window is not left open
    // for them.
    NiltHelpWindowPresenter::shared().window()->close();
}

} // namespace
} // namespace nilt
