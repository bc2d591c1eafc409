// A PSD opened by path through the automation tool lands in a real editor
// window by the shell's own open path.
#include "DocumentToolCalls.h"

#include "app/NiltAutomationAppServicesInstallation.h"
#include "automation/NiltAutomationArguments.h"
#include "app/NiltExternalDocumentOpenCoordinator.h"
#include "support/EventLoopSupport.h"
#include "support/UnsavedDocumentsStandIn.h"
#include "support/UnsavedQuestion.h"
#include "ui/app/NiltEditorWindow.h"
#include "ui/app/NiltEditorWorkspaceView.h"
#include "ui/workspace/ImageEditorView.h"

#include <QTemporaryDir>

#include <functional>
#include <memory>
#include <optional>
#include <vector>

namespace nilt {
namespace {

using namespace Qt::StringLiterals;

// A PSD saved to a folder of the test's own, for the window to open.
struct SavedPSD {
    QTemporaryDir folder;
    QString path = folder.filePath(u"Saved.psd"_s);

    SavedPSD()
    {
        test::ViewModelFixture source(u"Source"_s, 30, 20, Qt::magenta);
        EXPECT_TRUE(test::callTool(source.model(), u"nilt.psd.save"_s, {{u"path"_s, path}}));
    }
};

// A real editor window, attached to the open path and made the one the
// automation calls go to.
std::unique_ptr<NiltEditorWindow> attachedEditorWindow()
{
    auto window = std::make_unique<NiltEditorWindow>(test::testDefaults());
    window->setAttribute(Qt::WA_DeleteOnClose, false);
    window->resize(1200, 800);
    window->show();
    ImageEditorViewModel* viewModel = &window->viewModel();
    EXPECT_TRUE(test::waitUntil(
        [&] { return NiltExternalDocumentOpenCoordinator::shared().attachedViewModel() == viewModel; }));
    NiltAutomationRegistry::shared().setActiveViewModel(viewModel);
    return window;
}

// Sends a call as the server does; its answer lands in `answer`.
void sendCall(const QString& name, NiltJSONObject arguments, std::optional<NiltAutomationWireResponse>& answer)
{
    NiltAutomationRegistry::shared().handle(
        {.token = u"t"_s, .operation = u"call"_s, .name = name, .arguments = std::move(arguments)},
        [&answer](NiltAutomationWireResponse response) { answer = std::move(response); });
}

const NiltJSONObject& answerObject(const std::optional<NiltAutomationWireResponse>& answer)
{
    static const NiltJSONObject none;
    const NiltJSONObject* object = answer && answer->ok && answer->result ? answer->result->objectValue() : nullptr;
    EXPECT_NE(object, nullptr) << qPrintable(answer ? answer->error.value_or(QString()) : u"no answer"_s);
    return object ? *object : none;
}

// The open answers once the file is in the window, and a call sent right
// behind it waits for it: it edits the opened document, not the one the
// open replaces.
TEST(PSDOpenWindow, ACallSentRightAfterTheOpenLandsOnTheOpenedDocument)
{
    installAutomationAppServices();
    SavedPSD file;
    const QString& path = file.path;
    const std::unique_ptr<NiltEditorWindow> window = attachedEditorWindow();
    ImageEditorViewModel& viewModel = window->viewModel();
    NiltAutomationRegistry& registry = NiltAutomationRegistry::shared();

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

// Over an edited document the window asks whether it may be replaced: the
// open answers as the question opens, saying so, and the calls behind it
// run while the user has not answered. The answer the user gives decides:
// Cancel keeps the document, Don't Save opens the file.
TEST(PSDOpenWindow, AnOpenThatAsksTheUserAnswersAtOnceAndLetsTheCallsBehindItRun)
{
    installAutomationAppServices();
    test::UnsavedDocumentsStandIn documents;
    NiltUnsavedDocumentActions::shared().presentConfirmation = [](QObject* window, ImageEditorViewModel& viewModel,
                                                                  const QString& titleKey,
                                                                  std::function<void(bool)> completion) {
        NiltUnsavedDocumentCloseAlert::present(qobject_cast<QWidget*>(window), viewModel, titleKey,
                                               std::move(completion));
    };
    SavedPSD file;
    const std::unique_ptr<NiltEditorWindow> window = attachedEditorWindow();
    ImageEditorViewModel& viewModel = window->viewModel();
    const QString edited = viewModel.document.get().sourceName;
    documents.dirty.insert(&viewModel);
    NiltAutomationRegistry& registry = NiltAutomationRegistry::shared();

    for (const QString& button :
         {NiltUnsavedDocumentCloseAlert::cancelButtonName, NiltUnsavedDocumentCloseAlert::discardButtonName}) {
        SCOPED_TRACE(button.toStdString());
        std::optional<NiltAutomationWireResponse> opened;
        std::optional<NiltAutomationWireResponse> listed;
        std::optional<NiltAutomationWireResponse> got;
        sendCall(u"nilt.psd.open"_s, {{u"path"_s, file.path}}, opened);
        sendCall(u"nilt.layer.list"_s, {}, listed);
        sendCall(u"nilt.document.get"_s, {}, got);
        ASSERT_TRUE(test::waitUntil([&] { return opened && listed && got; }));
        QMessageBox* question = test::unsavedQuestionOn(window.get());
        ASSERT_NE(question, nullptr) << "the window asks";
        EXPECT_TRUE(question->isVisible());
        const NiltJSONObject& openAnswer = answerObject(opened);
        EXPECT_EQ(test::stringAt(openAnswer, u"status"_s), u"queued"_s);
        EXPECT_EQ(test::stringAt(openAnswer, u"fileName"_s), u"Saved.psd"_s);
        EXPECT_EQ(openAnswer.at(u"waitingForUser"_s), NiltJSONValue(true));
        EXPECT_EQ(openAnswer.at(u"documentReplaced"_s), NiltJSONValue(false));
        EXPECT_TRUE(listed->ok) << qPrintable(listed->error.value_or(QString()));
        EXPECT_EQ(test::stringAt(answerObject(got), u"name"_s), edited) << "read while the question is open";
        EXPECT_EQ(registry.status().at(u"busy"_s), NiltJSONValue(false)) << "only a question is open";

        test::answerUnsavedQuestion(question, button);
        if (button == NiltUnsavedDocumentCloseAlert::cancelButtonName) {
            EXPECT_EQ(viewModel.document.get().sourceName, edited);
            continue;
        }
        ASSERT_TRUE(test::waitUntil([&] { return viewModel.document.get().sourceName == u"Saved.psd"_s; }));
        EXPECT_EQ(viewModel.document.get().canvasSize, QSizeF(30, 20));
    }
    registry.setActiveViewModel(nullptr);
    window->close();
    test::settle();
}

} // namespace
} // namespace nilt
