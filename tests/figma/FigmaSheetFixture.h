/*
 * Puts an editor view on screen and opens the sheet through it. The sheet gets its controllers
 * from factories held as static state, so a test installs them first and the fixture's destructor
 * clears them. The factories share the fixture's token store and the test's fetchers, which stay
 * silent or answer at once.
 */
#pragma once

// The Figma link import sheet over an editor view: the token lives in
// memory, never the user's keyring, and every answer is recorded, never the
// network.
#include "support/EventLoopSupport.h"
#include "support/ViewModelTestSupport.h"

#include "figma/NiltFigmaAuthorizedMetadataController.h"
#include "figma/NiltFigmaNodeImportController.h"
#include "ui/figma/NiltFigmaLinkImportSheet.h"
#include "ui/workspace/ImageEditorView.h"

#include <QApplication>
#include <QDialog>
#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <vector>

namespace nilt::test {

struct MemoryStore : NiltFigmaCredentialStoring {
    std::optional<NiltFigmaPersonalAccessToken> token;
    std::expected<std::optional<NiltFigmaPersonalAccessToken>, NiltFigmaCredentialStoreError> readToken() override
    {
        // An empty store is a success holding nullopt, not an error.
        return token;
    }
    std::expected<void, NiltFigmaCredentialStoreError> saveToken(const NiltFigmaPersonalAccessToken& saved) override
    {
        token = saved;
        return {};
    }
    std::expected<void, NiltFigmaCredentialStoreError> deleteToken() override
    {
        token.reset();
        return {};
    }
};

// A shown editor view whose sheet reads tokens from `store`. The sheet's
// controllers are the test's to install; all are cleared after it.
class FigmaSheetFixture {
public:
    FigmaSheetFixture()
    {
        view->resize(1400, 900);
        view->show();
        settle();
    }
    ~FigmaSheetFixture()
    {
        // These setters are static, so a factory left behind would serve the next test with this
        // one's store.
        NiltFigmaLinkImportSheet::setMetadataControllerFactory({});
        NiltFigmaLinkImportSheet::setNodeImportControllerFactory({});
        NiltFigmaLinkImportSheet::setURLOpener({});
    }
    FigmaSheetFixture(const FigmaSheetFixture&) = delete;
    FigmaSheetFixture& operator=(const FigmaSheetFixture&) = delete;

    void useMetadata(std::shared_ptr<NiltFigmaMetadataFetching> fetcher)
    {
        // Captures copies of the pointers, not `this`, and can run again: each new controller gets
        // the same store.
        NiltFigmaLinkImportSheet::setMetadataControllerFactory([store = store, fetcher = std::move(fetcher)] {
            return std::make_unique<NiltFigmaAuthorizedMetadataController>(store, fetcher);
        });
    }
    // Returns null if no sheet shows up, since EXPECT_TRUE does not stop the test.
    QDialog* open(const char* link, std::optional<QPointF> placementCenter = std::nullopt)
    {
        view->presentFigmaLinkImport(QString::fromUtf8(link), placementCenter);
        settle();
        EXPECT_TRUE(waitUntil([this] { return dialog() != nullptr; }));
        return dialog();
    }
    // Checks visibility too, so a closed sheet that still exists is not taken for an open one.
    static QDialog* dialog()
    {
        for (QWidget* top : QApplication::topLevelWidgets()) {
            if (top->objectName() == QLatin1String("nilt-figma-link-import-sheet") && top->isVisible())
                return qobject_cast<QDialog*>(top);
        }
        return nullptr;
    }
    // A widget of the open sheet; a missing one fails the test.
    template <typename T>
    static T* find(const QString& name)
    {
        T* widget = dialog() ? dialog()->findChild<T*>(name) : nullptr;
        // A fatal ASSERT cannot be used in a function that returns a value, so the caller still
        // gets null.
        EXPECT_TRUE(widget) << name.toStdString();
        return widget;
    }
    // A missing sheet or widget counts as not shown and fails nothing, unlike find().
    static bool shown(const QString& name)
    {
        auto* widget = dialog() ? dialog()->findChild<QWidget*>(name) : nullptr;
        return widget && widget->isVisible();
    }

    // Declared before the view because the view's initializer reads it.
    std::shared_ptr<ImageEditorViewModel> viewModel = makeViewModel(QSizeF(400, 300));
    std::unique_ptr<ImageEditorView> view = std::make_unique<ImageEditorView>(viewModel, testDefaults());
    std::shared_ptr<MemoryStore> store = std::make_shared<MemoryStore>();
};

// Drops the completion uncalled, so the request neither succeeds nor fails.
struct NoMetadata : NiltFigmaMetadataFetching {
    void fetchMetadata(const NiltFigmaLinkPreview&, const NiltFigmaPersonalAccessToken&,
                       NiltFigmaMetadataCompletion) override
    {}
};

struct RecordedPlans : NiltFigmaNodePlanFetching {
    std::expected<NiltFigmaNodeImportPlan, NiltFigmaNodePlanFailure> answer = NiltFigmaNodeImportPlan{};
    std::vector<QString> askedNodes;
    // Calls back before returning, so `answer` must be set before the request. A link without a
    // node is logged as an empty string.
    void fetchPlan(const NiltFigmaLinkPreview& link, const NiltFigmaPersonalAccessToken&,
                   std::shared_ptr<const NiltFigmaTask>, NiltFigmaNodePlanCompletion completion) override
    {
        askedNodes.push_back(link.nodeID.value_or(QString()));
        completion(answer);
    }
};

// The sheet whose node plans come from `plans`; no file metadata answers.
class FigmaNodeSheetFixture : public ::testing::Test, public FigmaSheetFixture {
protected:
    // The base and `plans` are built before this body runs. The factory shares the `plans` object,
    // so a later change to its answer is seen, but a new pointer would not be.
    FigmaNodeSheetFixture()
    {
        useMetadata(std::make_shared<NoMetadata>());
        NiltFigmaLinkImportSheet::setNodeImportControllerFactory(
            [store = store, plans = plans] { return std::make_unique<NiltFigmaNodeImportController>(store, plans); });
    }

    std::shared_ptr<RecordedPlans> plans = std::make_shared<RecordedPlans>();
};

} // namespace nilt::test
