// A PSD opened by path through the automation tool lands in a real editor
// window by the shell's own open path.
#include "DocumentToolCalls.h"

#include "app/NiltAutomationAppServicesInstallation.h"
#include "automation/NiltAutomationArguments.h"
#include "app/NiltExternalDocumentOpenCoordinator.h"
#include "support/EventLoopSupport.h"
#include "ui/app/NiltEditorWindow.h"
#include "ui/app/NiltEditorWorkspaceView.h"
#include "ui/workspace/ImageEditorView.h"

#include <QTemporaryDir>

#include <memory>
#include <optional>
#include <vector>

namespace nilt {
namespace {

using namespace Qt::StringLiterals;

// The open answers once the file is in the window, and a call sent right
// behind it waits for it: it edits the opened document, not the one the
// open replaces.
TEST(PSDOpenWindow, ACallSentRightAfterTheOpenLandsOnTheOpenedDocument)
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
    NiltAutomationRegistry& registry = NiltAutomationRegistry::shared();
    registry.setActiveViewModel(&viewModel);

    std::vector<QString> answered;
    std::optional<NiltAutomationWireResponse> opened;
    std::optional<NiltAutomationWireResponse> created;
    registry.handle({.token = u"t"_s,
                     .operation = u"call"_s,
                     .name = u"nilt.psd.open"_s,
                     .arguments = NiltJSONObject{{u"path"_s, path}}},
                    [&](NiltAutomationWireResponse response) {
                        answered.push_back(u"open"_s);
                        opened = std::move(response);
                    });
    registry.handle({.token = u"t"_s,
                     .operation = u"call"_s,
                     .name = u"nilt.layer.create"_s,
                     .arguments = NiltJSONObject{{u"kind"_s, u"pixel"_s}}},
                    [&](NiltAutomationWireResponse response) {
                        answered.push_back(u"create"_s);
                        created = std::move(response);
                    });
    EXPECT_EQ(registry.status().at(u"busy"_s), NiltJSONValue(true)) << "the open runs";
    EXPECT_TRUE(answered.empty()) << "answered before the file was in the window";

    ASSERT_TRUE(test::waitUntil([&] { return created.has_value(); }));
    EXPECT_EQ(answered, (std::vector<QString>{u"open"_s, u"create"_s}));
    ASSERT_TRUE(opened->ok) << qPrintable(opened->error.value_or(QString()));
    const NiltJSONObject* openAnswer = opened->result ? opened->result->objectValue() : nullptr;
    ASSERT_NE(openAnswer, nullptr);
    EXPECT_EQ(test::stringAt(*openAnswer, u"status"_s), u"queued"_s);
    ASSERT_TRUE(created->ok) << qPrintable(created->error.value_or(QString()));
    const ImageEditorDocument& document = viewModel.document.get();
    EXPECT_EQ(document.sourceName, u"Saved.psd"_s);
    EXPECT_EQ(document.canvasSize, QSizeF(30, 20));
    // The layer the call made, selected, is the opened document's.
    const NiltJSONObject* createAnswer = created->result ? created->result->objectValue() : nullptr;
    ASSERT_NE(createAnswer, nullptr);
    ASSERT_TRUE(document.selectedLayerID);
    EXPECT_EQ(createAnswer->at(u"selectedLayerId"_s), automationUUIDValue(document.selectedLayerID));
    registry.setActiveViewModel(nullptr);
    window->close();
    test::settle();
}

} // namespace
} // namespace nilt
