// The turns of the event loop in which a window lets go of a large
// document, by the ways a user does: a new canvas over it (0), closing the
// window with nothing unsaved (1), and closing it with unsaved work, through
// the Save / Don't Save / Cancel sheet answered Don't Save (2), Cancel (3,
// the window and its document kept) or Save (5, the project written to its
// file in the background before the window goes), and opening a small
// picture over it (4, until the picture is installed). The document
// is the 10-layer 4096 x 4096 one (first argument 0) or 10,000 one-pixel
// layers (1). `let_go_turn` is the longest turn from the command (or the
// sheet's answer) until the window is gone, `prompt_turn` the turn that
// shows the sheet, `longest_turn_after` the longest of the second after;
// wall and main-thread CPU time. What is let go of is freed on the
// letting-go thread, which each round waits for before the next.
#include "LargeCanvasWindow.h"
#include "ManyLayersFile.h"

#include "app/NiltExternalDocumentOpenCoordinator.h"
#include "app/NiltUnsavedDocumentActions.h"
#include "document/NiltCanvasDraft.h"
#include "platform/LettingGo.h"
#include "ui/app/NiltUnsavedDocumentCloseAlert.h"
#include "ui/app/NiltDocumentCloseGuard.h"
#include "ui/app/NiltDocumentCloseGuardCoordinator.h"

#include <QApplication>
#include <QMessageBox>
#include <QPointer>
#include <QPushButton>

#include <benchmark/benchmark.h>

#include <memory>

namespace nilt {
namespace {

// Which documents hold unsaved work is the benchmark's to say, and the
// sheet is the real one, as the application installs it.
class UnsavedWork {
public:
    UnsavedWork() : saved_(NiltUnsavedDocumentActions::shared())
    {
        auto& actions = NiltUnsavedDocumentActions::shared();
        actions.hasUnsavedChanges = [this](const ImageEditorViewModel&) { return unsaved; };
        actions.unsavedChangesCheck = nullptr;
        actions.presentConfirmation = [](QObject* window, ImageEditorViewModel& viewModel, const QString& titleKey,
                                         std::function<void(bool)> completion) {
            NiltUnsavedDocumentCloseAlert::present(qobject_cast<QWidget*>(window), viewModel, titleKey,
                                                   std::move(completion));
        };
    }
    ~UnsavedWork() { NiltUnsavedDocumentActions::shared() = saved_; }
    UnsavedWork(const UnsavedWork&) = delete;
    UnsavedWork& operator=(const UnsavedWork&) = delete;

    bool unsaved = false;

private:
    NiltUnsavedDocumentActions saved_;
};

// A window of its own over the large document, as LargeCanvasWindow makes
// it but on the heap: closed, it deletes itself as the user's does.
struct ClosingWindow {
    QTemporaryDir dir;
    UserDefaults defaults{std::make_unique<QSettings>(dir.filePath(QStringLiteral("d.ini")), QSettings::IniFormat)};
    QPointer<NiltEditorWindow> window = new NiltEditorWindow(defaults);

    explicit ClosingWindow(bool manyLayers)
    {
        window->resize(1400, 900);
        window->show();
        QApplication::processEvents();
        if (manyLayers) {
            window->viewModel().document = bench::manyOnePixelLayers(10'000);
            return;
        }
        constexpr int side = bench::LargeCanvasWindow::side;
        ImageEditorDocument document = window->viewModel().document.get();
        document.canvasSize = QSizeF(side, side);
        document.layers.clear();
        for (int i = 0; i < 10; ++i) {
            ImageEditorLayer layer = ImageEditorLayer::make(QStringLiteral("Layer %1").arg(i), QSizeF(side, side));
            QImage pixels(side, side, workingFormat);
            pixels.fill(i == 0 ? QColor(Qt::white) : QColor::fromHsv((i * 37) % 360, 180, 200, 128));
            layer.image = PlatformImage(std::move(pixels));
            document.layers.push_back(std::move(layer));
        }
        document.selectedLayerID = document.layers.back().id;
        document.selectedLayerIDs = {document.layers.back().id};
        window->viewModel().document = std::move(document);
    }
    ~ClosingWindow() { delete window.data(); }
    ClosingWindow(const ClosingWindow&) = delete;
    ClosingWindow& operator=(const ClosingWindow&) = delete;
};

void BM_WindowCloseLargeDocumentTurns(benchmark::State& state)
{
    if (!qobject_cast<QApplication*>(QCoreApplication::instance())) {
        state.SkipWithError("needs a QApplication");
        return;
    }
    const bool manyLayers = state.range(0) == 1;
    const auto kind = int(state.range(1));
    UnsavedWork work;
    bench::EventLoopTurn prompting;
    bench::EventLoopTurn lettingGo;
    bench::EventLoopTurn after;
    for (auto _ : state) {
        state.PauseTiming();
        work.unsaved = false;
        auto editor = std::make_unique<ClosingWindow>(manyLayers);
        NiltEditorWindow& window = *editor->window;
        const QString picture = editor->dir.filePath(QStringLiteral("small.png"));
        if (kind == 4) {
            QImage small(256, 256, QImage::Format_ARGB32);
            small.fill(Qt::darkCyan);
            small.save(picture);
        }
        bench::LargeCanvasWindow::longestTurnFor(manyLayers ? 3000 : 1500);
        state.ResumeTiming();
        if (kind == 4) {
            lettingGo.take(bench::LargeCanvasWindow::tracedTurn(
                [&] { NiltExternalDocumentOpenCoordinator::shared().open(QUrl::fromLocalFile(picture)); }));
            for (int turns = 0;
                 window.viewModel().document.get().sourceName != QStringLiteral("small.png") && turns < 100'000;
                 ++turns)
                lettingGo.take(bench::LargeCanvasWindow::tracedTurn([] { QApplication::processEvents(); }));
        } else if (kind == 0) {
            lettingGo.take(bench::LargeCanvasWindow::tracedTurn([&] {
                window.viewModel().createCanvas(
                    NiltCanvasDraft::make(NiltCanvasPreset::socialSquare, NiltCanvasBackground::white));
            }));
        } else {
            work.unsaved = kind >= 2;
            if (kind == 5)
                window.viewModel().documentLevel.setCurrentProjectURL(
                    QUrl::fromLocalFile(editor->dir.filePath(QStringLiteral("large.niltproject"))));
            window.workspace().closeGuard()->coordinator().synchronizeWindowMetadata();
            const bench::EventLoopTurn closing = bench::LargeCanvasWindow::tracedTurn([&] { window.close(); });
            if (kind >= 2) {
                prompting.take(closing);
                prompting.take(bench::LargeCanvasWindow::longestTurnFor(300));
                auto* sheet = window.findChild<QMessageBox*>(NiltUnsavedDocumentCloseAlert::objectName);
                const QString answerName = kind == 2   ? NiltUnsavedDocumentCloseAlert::discardButtonName
                                           : kind == 3 ? NiltUnsavedDocumentCloseAlert::cancelButtonName
                                                       : NiltUnsavedDocumentCloseAlert::saveButtonName;
                auto* answer = sheet ? sheet->findChild<QPushButton*>(answerName) : nullptr;
                if (!answer) {
                    state.SkipWithError("no sheet to answer");
                    return;
                }
                lettingGo.take(bench::LargeCanvasWindow::tracedTurn([&] { answer->click(); }));
            } else {
                lettingGo.take(closing);
            }
            // Until the window is gone (it deletes itself on a later turn).
            QElapsedTimer waited;
            waited.start();
            while (kind != 3 && editor->window && waited.elapsed() < 30'000)
                lettingGo.take(bench::LargeCanvasWindow::tracedTurn([] {
                    QApplication::processEvents();
                    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
                }));
            if (kind != 3 && editor->window) {
                state.SkipWithError("the window stayed");
                return;
            }
        }
        after.take(bench::LargeCanvasWindow::longestTurnFor(1000));
        state.PauseTiming();
        editor.reset();
        QApplication::processEvents();
        LettingGo::drain();
        state.ResumeTiming();
    }
    state.counters["let_go_turn_ms"] = lettingGo.wall;
    state.counters["let_go_turn_cpu_ms"] = lettingGo.cpu;
    state.counters["prompt_turn_ms"] = prompting.wall;
    state.counters["prompt_turn_cpu_ms"] = prompting.cpu;
    state.counters["longest_turn_after_ms"] = after.wall;
    state.counters["longest_turn_after_cpu_ms"] = after.cpu;
}
BENCHMARK(BM_WindowCloseLargeDocumentTurns)
    ->ArgsProduct({{0, 1}, {0, 1, 2, 3, 4, 5}})
    ->Iterations(2)
    ->Unit(benchmark::kMillisecond);

} // namespace
} // namespace nilt
