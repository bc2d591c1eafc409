// The brush preset menu's library rows through the real options bar: export
// all custom presets to a file, import it again through the open panel.
#include "support/PictureLayerWindow.h"

#include "formats/project/ImageEditorProjectFilePresenter.h"
#include "paint/ImageEditorBrushPresetManager.h"
#include "platform/L10n.h"
#include "ui/panels/options-bar/ImageEditorToolOptionsContent.h"

#include <QAction>
#include <QApplication>
#include <QDialog>
#include <QPushButton>
#include <QTest>
#include <QDir>
#include <QMenu>
#include <QTemporaryDir>
#include <QToolButton>

#include <deque>

namespace nilt {
namespace {

using test::settle;

// Panels answered from a list; remembers the save panel's proposed name.
class AnsweringPresenter : public ImageEditorProjectFilePresenter {
public:
    // Takes over as the shared presenter while it lives, so it must exist before a menu command
    // opens a panel. The destructor restores the earlier one.
    AnsweringPresenter() : previous_(shared()) { setShared(this); }
    ~AnsweringPresenter() override { setShared(previous_); }

    // Open and save panels draw from the same queue, so answers must be queued in the order in
    // which the panels will appear. An empty queue means the panel is cancelled.
    std::deque<std::optional<QUrl>> answers;
    QStringList proposedNames;
    int openPanels = 0;

    void presentOpenPanel(const ImageEditorProjectOpenPanelOptions&,
                          std::function<void(std::optional<QUrl>)> completion) override
    {
        // Counted before answering, so a cancelled panel counts too.
        ++openPanels;
        completion(next());
    }
    void presentSavePanel(const ImageEditorProjectSavePanelOptions& options,
                          std::function<void(std::optional<QUrl>)> completion) override
    {
        proposedNames.append(options.proposedFileName);
        completion(next());
    }
    void presentRevertConfirmation(const ImageEditorProjectRevertConfirmation&,
                                   std::function<void(bool)> completion) override
    {
        completion(false);
    }

private:
    ImageEditorProjectFilePresenter* previous_;
    // Copies the front answer before removing it, since removal destroys it. An empty optional in
    // the queue would cancel one panel and leave later answers in place.
    std::optional<QUrl> next()
    {
        if (answers.empty())
            return std::nullopt;
        std::optional<QUrl> answer = answers.front();
        answers.pop_front();
        return answer;
    }
};

// Announces the menu first, as opening it would, so that the rows match the current model. Look a
// row up again after each change instead of keeping the pointer. The result is null when the row
// is not there, so test it before triggering.
QAction* command(QMenu& menu, const char* name)
{
    emit menu.aboutToShow();
    return menu.findChild<QAction*>(QStringLiteral("image-editor-brush-preset-command-") + QLatin1String(name));
}

TEST(BrushPresetMenuWindow, ExportsAllPresetsAndImportsThemBackThroughThePanels)
{
    test::PictureLayerWindow f;
    AnsweringPresenter panels;
    QTemporaryDir dir;
    f.model().tool.selectedTool = ImageEditorTool::brush;
    // The change of tool has to reach the options bar before the preset button is searched for.
    settle();
    auto* button =
        f.view().rootLayout()->toolOptions()->findChild<QToolButton*>(QStringLiteral("image-editor-brush-preset-menu"));
    ASSERT_TRUE(button);
    QMenu& menu = *button->menu();

    ASSERT_TRUE(command(menu, "import"));
    ASSERT_TRUE(command(menu, "export-all"));
    // The two export rows behave differently with no custom presets: exporting all is shown but
    // disabled, while exporting the selected one is missing altogether.
    EXPECT_FALSE(command(menu, "export-all")->isEnabled()) << "no custom presets yet";
    EXPECT_FALSE(command(menu, "export"));

    // Set before the preset is created, so that the preset takes on 42. The same number is looked
    // for in the imported copy at the end.
    f.model().brush.brushSize = 42;
    command(menu, "create")->trigger();
    settle();
    ASSERT_EQ(f.model().brush.customBrushPresets.get().size(), 1u);
    ASSERT_TRUE(command(menu, "export")) << "the selected custom preset can be exported alone";

    const QString path = dir.filePath(QStringLiteral("set.niltbrushes"));
    // Must be queued before the command is triggered, because the panel asks for its answer as
    // soon as it is presented.
    panels.answers.push_back(QUrl::fromLocalFile(path));
    ASSERT_TRUE(command(menu, "export-all")->isEnabled());
    command(menu, "export-all")->trigger();
    settle();
    // value(0) gives an empty string if no save panel came up, so the test fails here with a
    // message instead of reading past the end.
    EXPECT_EQ(panels.proposedNames.value(0),
              L10n::string(QStringLiteral("imageEditor.brushPreset.libraryFilename")) + QStringLiteral(".niltbrushes"));
    EXPECT_TRUE(QFile::exists(path));

    // Cancelling the open panel changes nothing; choosing the file appends a
    // renamed copy under a new id.
    const QString statusBefore = f.model().workspace.statusText.get();
    // The export has used up the only answer, so this open panel is cancelled.
    command(menu, "import")->trigger();
    settle();
    EXPECT_EQ(panels.openPanels, 1);
    EXPECT_EQ(f.model().brush.customBrushPresets.get().size(), 1u);
    EXPECT_EQ(f.model().workspace.statusText.get(), statusBefore);

    // The chosen file is installed once the question is confirmed.
    panels.answers.push_back(QUrl::fromLocalFile(path));
    command(menu, "import")->trigger();
    settle();
    QDialog* question = nullptr;
    // This test puts nothing in place of the install question, so a real dialog appears. It is
    // found among the top-level windows by its object name, and only counts once it is visible.
    ASSERT_TRUE(test::waitUntil([&] {
        for (QWidget* widget : QApplication::topLevelWidgets()) {
            if (widget->objectName() == QStringLiteral("image-editor-brush-preset-library-confirmation")
                && widget->isVisible())
                question = qobject_cast<QDialog*>(widget);
        }
        return question != nullptr;
    }));
    // Choosing the file is not enough: the list must be unchanged until the dialog is confirmed.
    EXPECT_EQ(f.model().brush.customBrushPresets.get().size(), 1u);
    // The dialog pointer is known to be set, because the wait above ends the test otherwise.
    QTest::mouseClick(question->findChild<QPushButton*>(QStringLiteral("image-editor-brush-preset-library-confirm")),
                      Qt::LeftButton);
    settle();
    const auto& custom = f.model().brush.customBrushPresets.get();
    ASSERT_EQ(custom.size(), 2u);
    EXPECT_NE(custom[1].id, custom[0].id);
    EXPECT_EQ(custom[1].size, 42);
    EXPECT_NE(custom[1].name, custom[0].name);
    EXPECT_EQ(f.model().brush.selectedBrushPresetID.get(), custom[1].id);
    EXPECT_EQ(f.model().workspace.statusText.get(),
              L10n::format(QStringLiteral("imageEditor.status.brushPresetImported"), qint64(1), qint64(0)));
    // Saves a picture of the menu only when the variable names a folder. The menu is announced and
    // sized first because it is grabbed without being opened.
    if (const QString folder = qEnvironmentVariable("NILT_TEST_SHOTS"); !folder.isEmpty()) {
        QDir().mkpath(folder);
        emit menu.aboutToShow();
        menu.adjustSize();
        menu.grab().save(folder + QStringLiteral("/brush-preset-menu.png"));
    }
}

} // namespace
} // namespace nilt
