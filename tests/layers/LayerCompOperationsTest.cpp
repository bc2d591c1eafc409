#include "support/ViewModelTestSupport.h"

#include "document/ImageEditorDocument.h"
#include "document/ImageEditorRetainedDocument.h"
#include "document/ImageEditorRetainedLayerTables.h"
#include "document/ImageEditorRetainedMemory.h"
#include "editor/ImageEditorViewModel.h"
#include "formats/project/ImageEditorProjectDocument.h"
#include "formats/project/ImageEditorProjectDocumentReading.h"
#include "formats/project/ImageEditorProjectDocumentWriting.h"
#include "layers/ImageEditorLayerCompOperations.h"
#include "platform/L10n.h"
#include "platform/LettingGo.h"
#include "render/ImageEditorCompositeSource.h"
#include "render/ImageEditorDocumentCompositor.h"

#include <gtest/gtest.h>

#include <utility>

#include <functional>
#include <future>
#include <memory>
#include <set>
#include <string_view>

namespace nilt {
namespace {

using Scope = ImageEditorLayerCompSearchScope;
using Direction = ImageEditorLayerCompNavigationDirection;

class LayerCompOperations : public ::testing::Test {
protected:
    LayerCompOperations() : viewModel(test::makeViewModel())
    {
        // Three layers, the top one selected.
        viewModel->document.modify([](ImageEditorDocument& document) {
            for (int i = 1; i <= 2; ++i)
                document.layers.push_back(ImageEditorLayer::make(QStringLiteral("L%1").arg(i), QSizeF(8, 8)));
            document.selectedLayerID = document.layers.back().id;
            document.selectedLayerIDs = {document.layers.back().id};
        });
    }

    ImageEditorViewModel& model() { return *viewModel; }
    const ImageEditorDocument& document() const { return viewModel->document.get(); }
    std::size_t undoCount() const { return viewModel->undoStack.size(); }
    QString status() const { return viewModel->workspace.statusText.get(); }
    QUuid compAt(std::size_t index) const { return document().layerComps.at(index).id; }
    QStringList compNames() const
    {
        QStringList names;
        for (const ImageEditorLayerComp& comp : document().layerComps)
            names << comp.name;
        return names;
    }
    void makeComps(int count)
    {
        for (int i = 0; i < count; ++i)
            newLayerComp(model(), QString(QChar(u'A' + i)), ImageEditorLayerCompCaptureOptions::all());
    }
    void setOpacity(std::size_t layer, double opacity)
    {
        viewModel->document.modify([&](ImageEditorDocument& d) { d.layers.edit(layer).opacity = opacity; });
    }

    std::shared_ptr<ImageEditorViewModel> viewModel;
};

TEST_F(LayerCompOperations, NewCompTakesTheDefaultNameAndTheGivenFlags)
{
    makeComps(3);
    newLayerComp(model(), QStringLiteral("  \n "), {false, false, false});
    const ImageEditorLayerComp& comp = document().layerComps.back();
    EXPECT_EQ(comp.name, L10n::format(QStringLiteral("imageEditor.layerComp.defaultName"), qint64(4)));
    EXPECT_EQ(comp.layerStates.size(), document().layers.size()) << "every state is captured whatever the flags";
    EXPECT_FALSE(comp.capturesVisibility || comp.capturesPosition || comp.capturesAppearance);
    EXPECT_EQ(document().selectedLayerCompID, comp.id);
    EXPECT_EQ(status(), L10n::format(QStringLiteral("imageEditor.status.layerCompSaved"), comp.name));
    EXPECT_EQ(undoCount(), 4u);
}

TEST_F(LayerCompOperations, ApplyKeepsTheStateBeforeTheRunAndRestorePutsItBack)
{
    makeComps(1); // A: all opaque
    setOpacity(0, 0.25);
    newLayerComp(model(), QStringLiteral("B"), ImageEditorLayerCompCaptureOptions::all());
    setOpacity(0, 0.75); // the document state to come back to
    const QUuid a = compAt(0), b = compAt(1);

    EXPECT_TRUE(canApplySelectedLayerComp(model()));
    EXPECT_TRUE(applyLayerComp(model(), a));
    EXPECT_EQ(document().layers[0].opacity, 1);
    EXPECT_TRUE(isLayerCompApplied(model(), a));
    EXPECT_FALSE(canApplySelectedLayerComp(model()));
    EXPECT_EQ(applyLayerCompActionTitle(model(), a),
              L10n::string(QStringLiteral("imageEditor.layerComp.currentlyApplied")));

    // Applying the shown comp again records nothing.
    const std::size_t undo = undoCount();
    EXPECT_FALSE(applyLayerComp(model(), a));
    EXPECT_EQ(undoCount(), undo);
    EXPECT_EQ(status(),
              L10n::format(QStringLiteral("imageEditor.status.layerCompAlreadyApplied"), QStringLiteral("A")));

    EXPECT_TRUE(applyLayerComp(model(), b));
    EXPECT_EQ(document().layers[0].opacity, 0.25);
    EXPECT_FALSE(isLayerCompApplied(model(), a));

    EXPECT_TRUE(restoreLastDocumentLayerCompState(model()));
    EXPECT_EQ(document().layers[0].opacity, 0.75);
    EXPECT_EQ(document().selectedLayerCompID, std::nullopt);
    EXPECT_FALSE(canRestoreLastDocumentLayerCompState(model()));
    const QString afterRestore = status();
    EXPECT_FALSE(restoreLastDocumentLayerCompState(model()));
    EXPECT_EQ(status(), afterRestore);
}

TEST_F(LayerCompOperations, UndoForgetsTheStoredStateAndRestoreNeedsMatchingLayers)
{
    makeComps(1);
    setOpacity(1, 0.5);
    ASSERT_TRUE(applyLayerComp(model(), compAt(0)));
    model().undo();
    EXPECT_FALSE(canRestoreLastDocumentLayerCompState(model()));
    EXPECT_FALSE(restoreLastDocumentLayerCompState(model()));

    setOpacity(1, 0.25);
    ASSERT_TRUE(applyLayerComp(model(), compAt(0)));
    viewModel->document.modify([](ImageEditorDocument& d) { d.layers.clear(); });
    EXPECT_FALSE(restoreLastDocumentLayerCompState(model()));
    EXPECT_EQ(status(), L10n::string(QStringLiteral("imageEditor.status.layerCompNoMatchingLayers")));
    EXPECT_TRUE(canRestoreLastDocumentLayerCompState(model())) << "kept for later";
}

// The state kept for the restore is made into a comp only when restored,
// from the document as it was: a mask the applied comp took away comes back
// with its pixels, and the other layers as they stood.
TEST_F(LayerCompOperations, RestoreGivesBackAMaskTheAppliedCompTookAway)
{
    makeComps(1); // A: no masks
    QImage pixels(8, 8, QImage::Format_Grayscale8);
    pixels.fill(0);
    pixels.setPixel(3, 4, 200);
    viewModel->document.modify([&](ImageEditorDocument& d) {
        d.layers.edit(1).setMask(PlatformImage(pixels));
        d.layers.edit(2).isVisible = false;
    });
    const ImageEditorDocument before = document();
    ASSERT_TRUE(applyLayerComp(model(), compAt(0)));
    ASSERT_FALSE(document().layers[1].mask.has_value());
    ASSERT_TRUE(document().layers[2].isVisible);

    ASSERT_TRUE(restoreLastDocumentLayerCompState(model()));
    ASSERT_TRUE(document().layers[1].mask.has_value());
    EXPECT_EQ(document().layers[1].mask->bitmap.convertToFormat(QImage::Format_Grayscale8), pixels);
    EXPECT_FALSE(document().layers[2].isVisible);
    EXPECT_EQ(document().selectedLayerIDs, before.selectedLayerIDs);
    EXPECT_EQ(document().layerComps, before.layerComps);
}

// The document before a run of applications is kept as the history keeps
// it, and made into a comp only when it is restored: an apply reads no
// layer for it, however many the document holds, and undo gives back the
// layers as they were.
TEST(LayerCompApplyCapture, AnApplyCapturesNoLayerForTheStateItKeeps)
{
    using Capture = ImageEditorLayerCompLayerState::Capture;
    for (const int count : {100, 1000}) {
        SCOPED_TRACE(count);
        const std::shared_ptr<ImageEditorViewModel> viewModel = test::makeViewModel();
        ImageEditorViewModel& model = *viewModel;
        model.document.modify([count](ImageEditorDocument& d) {
            d.layers.clear();
            for (int i = 0; i < count; ++i)
                d.layers.push_back(ImageEditorLayer::make(QStringLiteral("L%1").arg(i), QSizeF(1, 1)));
            d.selectedLayerID = d.layers.back().id;
            d.selectedLayerIDs = {d.layers.back().id};
        });
        newLayerComp(model, QStringLiteral("Shown"), ImageEditorLayerCompCaptureOptions::all());
        model.document.modify([](ImageEditorDocument& d) {
            for (std::size_t i = 5; i < d.layers.size(); i += 10)
                d.layers.edit(i).isVisible = false;
        });
        newLayerComp(model, QStringLiteral("Hidden"), ImageEditorLayerCompCaptureOptions::all());
        const QUuid shown = model.document.get().layerComps[0].id;
        const QUuid hidden = model.document.get().layerComps[1].id;
        for (const QUuid& id : {shown, hidden, shown}) {
            const std::int64_t captured = Capture::layersCapturedOnThisThread();
            ASSERT_TRUE(applyLayerComp(model, id));
            EXPECT_EQ(Capture::layersCapturedOnThisThread() - captured, 0);
        }
        EXPECT_TRUE(model.document.get().layers[5].isVisible);
        model.undo();
        EXPECT_FALSE(model.document.get().layers[5].isVisible);
        EXPECT_TRUE(model.document.get().layers[6].isVisible);
    }
}

// A comp that shows or hides layers changes no pixels: the history's steps
// of its apply share every layer's pixels with the steps before, registering
// none, however many layers it changes.
TEST(LayerCompApplyHistory, AnApplyThatChangesNoPixelsRegistersNoneWithTheHistory)
{
    for (const int count : {100, 1000}) {
        SCOPED_TRACE(count);
        const std::shared_ptr<ImageEditorViewModel> viewModel = test::makeViewModel();
        ImageEditorViewModel& model = *viewModel;
        model.document.modify([count](ImageEditorDocument& d) {
            d.layers.clear();
            for (int i = 0; i < count; ++i) {
                ImageEditorLayer layer = ImageEditorLayer::make(QStringLiteral("L%1").arg(i), QSizeF(1, 1));
                QImage pixel(1, 1, QImage::Format_ARGB32_Premultiplied);
                pixel.fill(QColor::fromHsv(i % 360, 200, 200));
                layer.image = PlatformImage(pixel);
                d.layers.push_back(std::move(layer));
            }
            d.selectedLayerID = d.layers.back().id;
            d.selectedLayerIDs = {d.layers.back().id};
        });
        newLayerComp(model, QStringLiteral("Shown"), ImageEditorLayerCompCaptureOptions::all());
        model.document.modify([](ImageEditorDocument& d) {
            for (std::size_t i = 5; i < d.layers.size(); i += 10)
                d.layers.edit(i).isVisible = false;
        });
        newLayerComp(model, QStringLiteral("Hidden"), ImageEditorLayerCompCaptureOptions::all());
        const QUuid shown = model.document.get().layerComps[0].id;
        const QUuid hidden = model.document.get().layerComps[1].id;
        for (const QUuid& id : {shown, hidden, shown}) {
            const std::int64_t registered = retainedRegistrations();
            ASSERT_TRUE(applyLayerComp(model, id));
            EXPECT_EQ(retainedRegistrations() - registered, 0);
        }
        EXPECT_TRUE(model.document.get().layers[5].isVisible);
        model.undo();
        EXPECT_FALSE(model.document.get().layers[5].isVisible);
        EXPECT_EQ(model.document.get().layers[5].image.bitmap.pixel(0, 0), QColor::fromHsv(5, 200, 200).rgba());
    }
}

// A comp that moves every layer (and hides some) writes only where each
// layer lies and whether it shows: the history keeps no copy of a layer's
// fields for its apply, its undo or its redo, the undo and the redo make no
// layer from the history's pixels (they ask it after no live bitmap), and
// each gives back the document exactly, masks and all.
// Two comps of every layer: as made, and each moved by (1, -1.5), one in
// ten hidden, which the document is left as.
std::pair<QUuid, QUuid> compsAsMadeAndMoved(ImageEditorViewModel& model)
{
    newLayerComp(model, QStringLiteral("As made"), ImageEditorLayerCompCaptureOptions::all());
    model.document.modify([](ImageEditorDocument& d) {
        for (std::size_t i = 0; i < d.layers.size(); ++i) {
            d.layers.edit(i).frame.translate(1, -1.5);
            d.layers.edit(i).isVisible = i % 10 != 5;
        }
    });
    newLayerComp(model, QStringLiteral("Moved"), ImageEditorLayerCompCaptureOptions::all());
    return {model.document.get().layerComps[0].id, model.document.get().layerComps[1].id};
}

TEST(LayerCompApplyHistory, ACompThatMovesEveryLayerCostsTheHistoryNoCopyOfALayer)
{
    constexpr int count = 300;
    const std::shared_ptr<ImageEditorViewModel> viewModel = test::makeViewModel(QSizeF(64, 64));
    ImageEditorViewModel& model = *viewModel;
    model.document.modify([](ImageEditorDocument& d) {
        d.layers.clear();
        for (int i = 0; i < count; ++i) {
            ImageEditorLayer layer = ImageEditorLayer::make(QStringLiteral("L%1").arg(i), QSizeF(1, 1));
            layer.frame.moveTo((i * 7) % 64 + 0.25, (i * 13) % 64);
            if (i % 3 == 0) {
                QImage mask(1, 1, QImage::Format_Grayscale8);
                mask.fill(i % 256);
                layer.setMask(PlatformImage(mask));
            }
            d.layers.push_back(std::move(layer));
        }
        d.selectedLayerID = d.layers.back().id;
        d.selectedLayerIDs = {d.layers.back().id};
    });
    const auto [asMade, moved] = compsAsMadeAndMoved(model);
    const auto places = [&] {
        std::vector<std::pair<QRectF, bool>> all;
        for (const ImageEditorLayer& layer : model.document.get().layers)
            all.emplace_back(layer.frame, layer.isVisible);
        return all;
    };
    const auto movedPlaces = places();
    // The first apply over layers made here writes each of them (its style,
    // and a masked one's mask, as a layer read from a file holds them).
    ASSERT_TRUE(applyLayerComp(model, asMade));
    const auto madePlaces = places();
    ASSERT_NE(madePlaces, movedPlaces);
    ASSERT_TRUE(applyLayerComp(model, moved));
    EXPECT_EQ(places(), movedPlaces);
    const ImageEditorDocument movedDocument = model.document.get();
    std::optional<ImageEditorDocument> madeDocument;
    struct Step {
        const char* name;
        std::function<bool()> step;
        bool isRestore;
    };
    const Step steps[] = {
        {"apply", [&] { return applyLayerComp(model, asMade); }, false},
        {"undo", [&] { return model.undo(), model.document.get().selectedLayerCompID == moved; }, true},
        {"redo", [&] { return model.redo(), model.document.get().selectedLayerCompID == asMade; }, true},
        {"apply again", [&] { return applyLayerComp(model, moved); }, false},
        {"undo again", [&] { return model.undo(), model.document.get().selectedLayerCompID == asMade; }, true},
    };
    const std::vector<std::pair<QRectF, bool>>* expected[] = {&madePlaces, &movedPlaces, &madePlaces, &movedPlaces,
                                                              &madePlaces};
    for (std::size_t k = 0; k < std::size(steps); ++k) {
        const auto& [name, step, isRestore] = steps[k];
        const std::int64_t made = retainedSkeletonsMade();
        const std::int64_t liveLookups = retainedLiveLookups();
        ASSERT_TRUE(step()) << name;
        EXPECT_EQ(retainedSkeletonsMade() - made, 0) << name;
        // Each layer placed anew shares the pixels its version was retained
        // with, list and all: the step holds at most a layer's record, its
        // skeleton (one placed where the skeleton lies tells no placement of
        // its own) and a pointer.
        EXPECT_LE(model.historySnapshots.at(model.document.get().history.back().id).layerBytesOfItsOwn(),
                  count
                      * (sizeof(ImageEditorRetainedLayerTables::RetainedLayer) + sizeof(ImageEditorDocumentLayers::Node)
                         + 2 * sizeof(std::shared_ptr<void>)))
            << name;
        EXPECT_EQ(places(), *expected[k]) << name;
        EXPECT_EQ(model.document.get().layers[17].frame.x(), expected[k]->at(17).first.x()) << name;
        if (!madeDocument)
            madeDocument = model.document.get();
        if (!isRestore)
            continue;
        EXPECT_TRUE(model.document.get() == (expected[k] == &madePlaces ? *madeDocument : movedDocument)) << name;
        EXPECT_EQ(retainedLiveLookups() - liveLookups, 0) << name;
    }
}

// A comp's first apply over layers whose style it writes (their shadow's
// stored offset is not the one the comp derives) moves and restyles every
// layer: the history keeps each as the record it retained before plus its
// place and its new style, one style shared by every layer given the same,
// and copies no layer's fields. The undo, the redo, a second comp and its
// undo each give back the whole document exactly, and what is saved of it.
TEST(LayerCompApplyHistory, ACompThatMovesAndRestylesEveryLayerCostsTheHistoryNoCopyOfALayer)
{
    constexpr int count = 160;
    const std::shared_ptr<ImageEditorViewModel> viewModel = test::makeViewModel(QSizeF(64, 64));
    ImageEditorViewModel& model = *viewModel;
    model.document.modify([](ImageEditorDocument& d) {
        d.layers.clear();
        for (int i = 0; i < count; ++i) {
            ImageEditorLayer layer = ImageEditorLayer::make(QStringLiteral("L%1").arg(i), QSizeF(1, 1));
            layer.frame.moveTo((i * 7) % 64 + 0.25, (i * 13) % 64);
            if (i % 4 == 1) {
                layer.style.edit().strokeEnabled = true;
                layer.style.edit().strokeWidth = 2 + i % 3;
            }
            d.layers.push_back(std::move(layer));
        }
        d.selectedLayerID = d.layers.back().id;
        d.selectedLayerIDs = {d.layers.back().id};
    });
    const auto [asMade, moved] = compsAsMadeAndMoved(model);
    const ImageEditorDocument movedDocument = model.document.get();
    const auto saved = [](const ImageEditorDocument& document) {
        const auto project = makeProjectDocument(document, {}, std::nullopt, {}, {}, {}, {}, false);
        EXPECT_TRUE(project.has_value());
        return project ? project->encodedData().value_or(QByteArray()) : QByteArray();
    };
    const QByteArray movedSaved = saved(movedDocument);

    const std::int64_t made = retainedSkeletonsMade();
    ASSERT_TRUE(applyLayerComp(model, asMade));
    EXPECT_EQ(retainedSkeletonsMade() - made, 0) << "the first apply";
    const ImageEditorDocument madeDocument = model.document.get();
    const QByteArray madeSaved = saved(madeDocument);
    // Every layer was restyled, and the layers given one style share it.
    std::set<const ImageEditorLayerStyle*> unstroked;
    for (std::size_t i = 0; i < madeDocument.layers.size(); ++i) {
        ASSERT_NE(&madeDocument.layers[i].style.get(), &movedDocument.layers[i].style.get()) << i;
        ASSERT_EQ(madeDocument.layers[i].style->strokeEnabled, i % 4 == 1) << i;
        if (i % 4 != 1)
            unstroked.insert(&madeDocument.layers[i].style.get());
    }
    EXPECT_EQ(unstroked.size(), 1u);

    struct Step {
        const char* name;
        std::function<bool()> step;
        const ImageEditorDocument* expected;
        const QByteArray* expectedSaved;
    };
    std::optional<ImageEditorDocument> movedAgain;
    QByteArray movedAgainSaved;
    const Step steps[] = {
        {"undo", [&] { return model.undo(), model.document.get().selectedLayerCompID == moved; }, &movedDocument,
         &movedSaved},
        {"redo", [&] { return model.redo(), model.document.get().selectedLayerCompID == asMade; }, &madeDocument,
         &madeSaved},
        {"second comp", [&] { return applyLayerComp(model, moved); }, nullptr, nullptr},
        {"its undo", [&] { return model.undo(), model.document.get().selectedLayerCompID == asMade; }, &madeDocument,
         &madeSaved},
        {"its redo", [&] { return model.redo(), model.document.get().selectedLayerCompID == moved; }, nullptr, nullptr},
        {"first undone", [&] { return model.undo(), model.undo(), model.document.get().selectedLayerCompID == moved; },
         &movedDocument, &movedSaved},
    };
    for (const Step& step : steps) {
        const std::int64_t before = retainedSkeletonsMade();
        ASSERT_TRUE(step.step()) << step.name;
        EXPECT_EQ(retainedSkeletonsMade() - before, 0) << step.name;
        const ImageEditorDocument& now = model.document.get();
        // The second comp's document is what its redo gives back.
        if (!step.expected && !movedAgain) {
            movedAgain = now;
            movedAgainSaved = saved(now);
            continue;
        }
        const ImageEditorDocument& expected = step.expected ? *step.expected : *movedAgain;
        EXPECT_TRUE(now == expected) << step.name;
        for (std::size_t i = 0; i < now.layers.size(); ++i)
            ASSERT_TRUE(now.layers[i] == expected.layers[i]) << step.name << " " << i;
        EXPECT_EQ(saved(now), step.expectedSaved ? *step.expectedSaved : movedAgainSaved) << step.name;
    }
    // Reopened from what was saved, the document is the one saved.
    const auto decoded = ImageEditorProjectDocument::decoded(madeSaved);
    ASSERT_TRUE(decoded.has_value());
    const auto reopened = documentFromProject(*decoded);
    ASSERT_TRUE(reopened.has_value());
    EXPECT_EQ(saved(*reopened), madeSaved);
}

// The document a comp's apply, its undo or its redo replaces holds every
// layer the comp moved alone: over many layers it goes to the letting-go
// thread, and none of those records is freed in the window's turn.
TEST(LayerCompApplyHistory, TheLayersACompMovedAreFreedOffTheWindowsThread)
{
    const std::shared_ptr<ImageEditorViewModel> viewModel = test::makeViewModel(QSizeF(64, 64));
    ImageEditorViewModel& model = *viewModel;
    model.document.modify([](ImageEditorDocument& d) {
        for (int i = 0; i < 600; ++i)
            d.layers.push_back(ImageEditorLayer::make(QStringLiteral("L%1").arg(i), QSizeF(1, 1)));
    });
    newLayerComp(model, QStringLiteral("As made"), ImageEditorLayerCompCaptureOptions::all());
    model.document.modify([](ImageEditorDocument& d) {
        for (ImageEditorLayer& layer : d.layers.editAll())
            layer.frame.translate(1, 1);
    });
    newLayerComp(model, QStringLiteral("Moved"), ImageEditorLayerCompCaptureOptions::all());
    const QUuid asMade = model.document.get().layerComps[0].id;
    // The first apply over layers made here writes each of them (its style).
    ASSERT_TRUE(applyLayerComp(model, asMade));
    ASSERT_TRUE(applyLayerComp(model, model.document.get().layerComps[1].id));
    const std::pair<const char*, std::function<void()>> steps[] = {
        {"apply", [&] { ASSERT_TRUE(applyLayerComp(model, asMade)); }},
        {"undo", [&] { model.undo(); }},
        {"redo", [&] { model.redo(); }},
    };
    for (const auto& [name, step] : steps) {
        SCOPED_TRACE(name);
        LettingGo::drain();
        const std::weak_ptr<const ImageEditorDocumentLayers::Node> moved = model.document.get().layers.record(300);
        // The thread waits until the step is done, so that what the step
        // gave it is still there after it.
        std::promise<void> stepDone;
        LettingGo::post([done = stepDone.get_future()]() mutable { done.wait(); });
        step();
        const bool heldAfterTheStep = !moved.expired();
        stepDone.set_value();
        LettingGo::drain();
        EXPECT_TRUE(heldAfterTheStep);
        EXPECT_TRUE(moved.expired());
        EXPECT_EQ(model.document.get().layers[300].frame.x() == 1, std::string_view(name) == "undo");
    }
}

// An apply, its undo and redo, and the restore of the state before a run
// of applies tell the cached composite what changed from the layers they
// wrote alone: it is made again in place, as the whole one would be, with
// as many layers looked at (to tell where, and to note what it is made of)
// however many the document holds. Three layers apart change, so that no
// end of the stack is kept whole.
TEST(LayerCompApplyRedraw, AnApplyItsUndoAndRestoreLookOnlyAtTheLayersTheyWrote)
{
    for (const int count : {200, 2000}) {
        SCOPED_TRACE(count);
        const std::shared_ptr<ImageEditorViewModel> viewModel = test::makeViewModel(QSizeF(64, 64));
        ImageEditorViewModel& model = *viewModel;
        model.document.modify([count](ImageEditorDocument& d) {
            d.layers.clear();
            for (int i = 0; i < count; ++i) {
                ImageEditorLayer layer = ImageEditorLayer::make(QStringLiteral("L%1").arg(i), QSizeF(1, 1));
                layer.image.bitmap.fill(QColor::fromHsv(i % 360, 200, 200));
                layer.frame.moveTo((i * 7) % 64, (i * 13) % 64);
                d.layers.push_back(std::move(layer));
            }
            d.selectedLayerID = d.layers.back().id;
            d.selectedLayerIDs = {d.layers.back().id};
        });
        newLayerComp(model, QStringLiteral("Shown"), ImageEditorLayerCompCaptureOptions::all());
        const std::size_t written[] = {3, std::size_t(count) / 2, std::size_t(count) - 4};
        model.document.modify([&](ImageEditorDocument& d) {
            d.layers.edit(written[0]).isVisible = false;
            d.layers.edit(written[1]).frame.translate(1, 0);
            d.layers.edit(written[2]).isVisible = false;
            d.layers.edit(written[2]).frame.translate(0, 1);
        });
        newLayerComp(model, QStringLiteral("Changed"), ImageEditorLayerCompCaptureOptions::all());
        const QUuid shown = model.document.get().layerComps[0].id;
        const QUuid changed = model.document.get().layerComps[1].id;
        // The first apply over layers made here writes each of them once, to
        // hold its settings as a layer read from a file holds them.
        ASSERT_TRUE(applyLayerComp(model, shown));
        ASSERT_TRUE(applyLayerComp(model, changed));
        (void)model.currentImage();
        const std::pair<const char*, std::function<bool()>> steps[] = {
            {"apply", [&] { return applyLayerComp(model, shown); }},
            {"undo", [&] { return model.undo(), model.document.get().selectedLayerCompID == changed; }},
            {"redo", [&] { return model.redo(), model.document.get().selectedLayerCompID == shown; }},
            {"apply again", [&] { return applyLayerComp(model, changed); }},
            {"restore", [&] { return restoreLastDocumentLayerCompState(model); }},
        };
        for (const auto& [name, step] : steps) {
            const std::int64_t looked = ImageEditorCompositeSource::layersLookedAtOnThisThread();
            ASSERT_TRUE(step()) << name;
            EXPECT_LE(ImageEditorCompositeSource::layersLookedAtOnThisThread() - looked, 2 * std::ssize(written))
                << name;
            ASSERT_TRUE(model.cachedCurrentImage) << name;
            EXPECT_EQ(model.currentImage().bitmap, renderedImage(model.document.get()).bitmap) << name;
        }
        EXPECT_TRUE(model.document.get().layers[written[2]].isVisible);
    }
}

// A comp that hides a group changes the canvas wherever the group's layers
// lie, which the layers it wrote do not tell: the composite after it, its
// undo and its redo is still the whole one.
TEST(LayerCompApplyRedraw, AGroupACompHidesChangesTheCanvasUnderItsLayers)
{
    const std::shared_ptr<ImageEditorViewModel> viewModel = test::makeViewModel(QSizeF(16, 16));
    ImageEditorViewModel& model = *viewModel;
    model.document.modify([](ImageEditorDocument& d) {
        d.layers.clear();
        ImageEditorLayer group = ImageEditorLayer::group(QStringLiteral("G"), QSizeF(16, 16));
        for (int i = 0; i < 3; ++i) {
            ImageEditorLayer layer = ImageEditorLayer::make(QStringLiteral("L%1").arg(i), QSizeF(2, 2));
            layer.image.bitmap.fill(QColor::fromHsv(i * 90, 200, 200));
            layer.frame.moveTo(i * 5, i * 4);
            layer.groupID = group.id;
            d.layers.push_back(std::move(layer));
        }
        d.layers.push_back(std::move(group));
        d.selectedLayerID = d.layers.back().id;
        d.selectedLayerIDs = {d.layers.back().id};
    });
    newLayerComp(model, QStringLiteral("Shown"), ImageEditorLayerCompCaptureOptions::all());
    model.document.modify([](ImageEditorDocument& d) { d.layers.edit(d.layers.size() - 1).isVisible = false; });
    newLayerComp(model, QStringLiteral("Hidden"), ImageEditorLayerCompCaptureOptions::all());
    const QUuid shown = model.document.get().layerComps[0].id;
    (void)model.currentImage();
    ASSERT_TRUE(applyLayerComp(model, shown));
    EXPECT_EQ(model.currentImage().bitmap, renderedImage(model.document.get()).bitmap);
    EXPECT_NE(model.currentImage().bitmap.pixel(5, 4), 0u);
    for (const bool undoing : {true, false}) {
        undoing ? model.undo() : model.redo();
        EXPECT_EQ(model.currentImage().bitmap, renderedImage(model.document.get()).bitmap) << undoing;
    }
}

TEST_F(LayerCompOperations, UpdateRecapturesOnlyWhenSomethingChanged)
{
    makeComps(2);
    const QUuid a = compAt(0);
    const std::size_t undo = undoCount();
    updateLayerComp(model(), a);
    EXPECT_EQ(undoCount(), undo);
    EXPECT_EQ(status(), L10n::format(QStringLiteral("imageEditor.status.layerCompUnchanged"), QStringLiteral("A")));
    EXPECT_EQ(document().selectedLayerCompID, compAt(1)) << "an unchanged update selects nothing";

    // The layer selection alone is a change.
    viewModel->document.modify([](ImageEditorDocument& d) {
        d.selectedLayerID = d.layers.front().id;
        d.selectedLayerIDs = {d.layers.front().id};
    });
    updateLayerComp(model(), a);
    EXPECT_EQ(undoCount(), undo + 1);
    EXPECT_EQ(document().selectedLayerCompID, a);
    EXPECT_EQ(document().layerComps[0].selectedLayerID, document().layers.front().id);
}

TEST_F(LayerCompOperations, StepAndSearchFieldApplyFollowTheFilter)
{
    makeComps(3);
    toggleLayerCompFavorite(model(), compAt(0), true);
    toggleLayerCompFavorite(model(), compAt(2), true);
    selectLayerComp(model(), compAt(1));

    // B is filtered out of the favourites: next applies the first, A.
    setOpacity(0, 0.3);
    EXPECT_TRUE(applyNextFavoriteLayerComp(model()));
    EXPECT_EQ(document().selectedLayerCompID, compAt(0));
    EXPECT_FALSE(applyPreviousLayerComp(model(), {}, Scope::all, false)) << "first of the list";

    // Return without an active filter does nothing.
    EXPECT_FALSE(applyFilteredLayerComp(model(), QStringLiteral("  "), Scope::all, false));
    setOpacity(0, 0.3);
    EXPECT_TRUE(applyFilteredLayerComp(model(), QStringLiteral("c"), Scope::name, false));
    EXPECT_EQ(document().selectedLayerCompID, compAt(2));

    // Up and down select without applying.
    const std::size_t undo = undoCount();
    EXPECT_TRUE(selectAdjacentFilteredLayerComp(model(), Direction::previous, {}, Scope::all, true));
    EXPECT_EQ(document().selectedLayerCompID, compAt(0));
    EXPECT_FALSE(selectAdjacentFilteredLayerComp(model(), Direction::next, {}, Scope::all, false));
    EXPECT_EQ(undoCount(), undo);
}

TEST_F(LayerCompOperations, DuplicateNamesCopiesAndChecksTheIndex)
{
    makeComps(1);
    const QUuid a = compAt(0);
    const ImageEditorLayerComp first = *duplicateLayerCompAfterSource(model(), a);
    EXPECT_EQ(first.name, L10n::format(QStringLiteral("imageEditor.layerComp.copyName"), QStringLiteral("A")));
    const ImageEditorLayerComp second = *duplicateLayerComp(model(), a, 2);
    EXPECT_EQ(second.name,
              L10n::format(QStringLiteral("imageEditor.layerComp.copyNameIndexed"), QStringLiteral("A"), qint64(2)));
    EXPECT_EQ(document().layerComps.back().id, second.id) << "index = count appends";
    EXPECT_NE(second.id, a);

    const std::size_t undo = undoCount();
    EXPECT_FALSE(duplicateLayerComp(model(), a, 5).has_value());
    EXPECT_FALSE(duplicateLayerComp(model(), a, -1).has_value());
    EXPECT_EQ(undoCount(), undo);
}

TEST_F(LayerCompOperations, FieldEditsChangeOnlyWhatDiffers)
{
    makeComps(2);
    const QUuid a = compAt(0);
    std::size_t undo = undoCount();

    renameLayerComp(model(), a, QStringLiteral("   "));
    EXPECT_EQ(status(), L10n::string(QStringLiteral("imageEditor.status.layerCompNameInvalid")));
    renameLayerComp(model(), a, QStringLiteral("  A  "));
    renameLayerComp(model(), a, QStringLiteral("B")); // another comp's name is fine
    EXPECT_EQ(compNames(), (QStringList{"B", "B"}));
    EXPECT_EQ(undoCount(), ++undo);

    EXPECT_FALSE(setLayerCompComment(model(), a, QStringLiteral("  ")));
    EXPECT_TRUE(setLayerCompComment(model(), a, QStringLiteral(" note ")));
    EXPECT_TRUE(setLayerCompComment(model(), a, QStringLiteral("  ")));
    EXPECT_EQ(status(),
              L10n::format(QStringLiteral("imageEditor.status.layerCompCommentCleared"), QStringLiteral("B")));
    EXPECT_FALSE(toggleLayerCompFavorite(model(), a, false));
    EXPECT_FALSE(setLayerCompCapturesPosition(model(), a, true));
    EXPECT_TRUE(setLayerCompCapturesPosition(model(), a, false));
    EXPECT_EQ(undoCount(), undo + 3);
}

TEST_F(LayerCompOperations, MissingLayerWarningsAreReportedAndCleared)
{
    makeComps(2);
    newLayerComp(model(), QStringLiteral("C"), ImageEditorLayerCompCaptureOptions::all());
    EXPECT_FALSE(clearLayerCompWarning(model(), compAt(0)));
    EXPECT_FALSE(hasLayerCompsWithMissingLayers(model()));

    viewModel->document.modify([](ImageEditorDocument& d) { d.layers.erase(d.layers.begin()); });
    EXPECT_TRUE(selectedLayerCompHasMissingLayers(model()));
    reportLayerCompMissingLayers(model(), compAt(1));
    EXPECT_EQ(document().selectedLayerCompID, compAt(1));
    EXPECT_EQ(status(), L10n::format(QStringLiteral("imageEditor.status.layerCompMissingLayers"), QStringLiteral("B"),
                                     qint64(1)));

    EXPECT_TRUE(clearLayerCompWarning(model(), compAt(0)));
    const std::size_t undo = undoCount();
    EXPECT_TRUE(clearAllLayerCompWarnings(model()));
    EXPECT_EQ(undoCount(), undo + 1);
    EXPECT_EQ(status(), L10n::format(QStringLiteral("imageEditor.status.layerCompAllWarningsCleared"), qint64(2)));
    EXPECT_FALSE(hasLayerCompsWithMissingLayers(model()));

    // An update drops the missing states and the acknowledgement.
    updateLayerComp(model(), compAt(0));
    EXPECT_EQ(document().layerComps[0].layerStates.size(), document().layers.size());
    EXPECT_TRUE(document().layerComps[0].acknowledgedMissingLayerIDs.empty());
}

TEST_F(LayerCompOperations, DeleteAndReorderKeepTheSelectionSensible)
{
    makeComps(3);
    const QUuid a = compAt(0), b = compAt(1), c = compAt(2);
    EXPECT_FALSE(moveLayerCompUp(model(), a));
    EXPECT_FALSE(moveLayerCompToBottom(model(), c));
    EXPECT_FALSE(moveLayerComp(model(), b, 1));
    EXPECT_TRUE(moveLayerComp(model(), a, 2));
    EXPECT_EQ(compNames(), (QStringList{"B", "C", "A"}));
    EXPECT_FALSE(canMoveLayerCompDown(model(), a));
    EXPECT_TRUE(canMoveSelectedLayerCompUp(model()));

    selectLayerComp(model(), c);
    deleteLayerComp(model(), c);
    EXPECT_EQ(document().selectedLayerCompID, a) << "the last comp left";
    deleteLayerComp(model(), b);
    EXPECT_EQ(document().selectedLayerCompID, a);
    deleteSelectedLayerComp(model());
    EXPECT_EQ(document().selectedLayerCompID, std::nullopt);
    EXPECT_FALSE(canSelectNextLayerComp(model()));
}

} // namespace
} // namespace nilt
