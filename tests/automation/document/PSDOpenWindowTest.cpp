// A PSD opened by path through the automation tool lands in a real editor
// window by the shell's own open path.
#include "DocumentToolCalls.h"

#include "app/NiltAutomationAppServicesInstallation.h"
#include "app/NiltExternalDocumentOpenCoordinator.h"
#include "support/EventLoopSupport.h"
#include "ui/app/NiltEditorWindow.h"
#include "ui/app/NiltEditorWorkspaceView.h"
#include "ui/workspace/ImageEditorView.h"

#include <QTemporaryDir>

#include <memory>

namespace nilt {
namespace {

using namespace Qt::StringLiterals;

TEST(PSDOpenWindow, ASavedPSDOpensIntoTheWindowTheToolAnswersFor)
{
    installAutomationAppServices();
    QTemporaryDir folder;
    const QString path = folder.filePath(u"Saved.psd"_s);
    test::ViewModelFixture source(u"Source"_s, 30, 20, Qt::magenta);
    ASSERT_TRUE(test::callTool(source.model(), u"nilt.psd.save"_s, {{u"path"_s, path}}));

    auto window = std::make_unique<NiltEditorWindow>(test::testDefaults());
    window->setAttribute(Qt::WA_DeleteOnClose, false);
    window->resize(1200, 800);
    window->show();
    ImageEditorViewModel& viewModel = window->viewModel();
    ASSERT_TRUE(test::waitUntil(
        [&] { return NiltExternalDocumentOpenCoordinator::shared().attachedViewModel() == &viewModel; }));

    const auto queued = test::callTool(viewModel, u"nilt.psd.open"_s, {{u"path"_s, path}});
    EXPECT_EQ(test::stringAt(test::objectOf(queued), u"status"_s), u"queued"_s);
    ASSERT_TRUE(test::waitUntil([&] { return viewModel.document.get().sourceName == u"Saved.psd"_s; }));
    EXPECT_EQ(viewModel.document.get().canvasSize, QSizeF(30, 20));
    window->close();
    test::settle();
}

} // namespace
} // namespace nilt
