#pragma once

#include "figma/NiltFigmaAuthorizedMetadataController.h"
#include "figma/NiltFigmaCredentialStore.h"
#include "figma/NiltFigmaNodeContentClient.h"

#include <QUuid>

#include <memory>
#include <variant>

namespace nilt {

// Where the plan of the link's node stands.
struct NiltFigmaNodeImportState {
    struct Idle {};
    struct Loading {};
    struct Loaded {
        NiltFigmaNodeImportPlan plan;
    };
    struct Failed {
        NiltFigmaNodeImportError error;
    };
    std::variant<Idle, Loading, Loaded, Failed> value;
};

// Loads the import plan of the node a link selects with the stored token.
// Every load and reset renews the request generation; a reply of an older
// generation is dropped, so a stale plan never replaces the current state.
class NiltFigmaNodeImportController {
public:
    NiltFigmaNodeImportController(std::shared_ptr<NiltFigmaCredentialStoring> store,
                                  std::shared_ptr<NiltFigmaNodePlanFetching> fetcher);
    ~NiltFigmaNodeImportController();
    NiltFigmaNodeImportController(const NiltFigmaNodeImportController&) = delete;
    NiltFigmaNodeImportController& operator=(const NiltFigmaNodeImportController&) = delete;

    // Called after every change of state.
    std::function<void()> onChange;

    [[nodiscard]] const NiltFigmaNodeImportState& state() const { return state_; }
    [[nodiscard]] bool isLoading() const
    {
        return std::holds_alternative<NiltFigmaNodeImportState::Loading>(state_.value);
    }
    [[nodiscard]] const NiltFigmaNodeImportPlan* plan() const;

    void load(const NiltFigmaLinkPreview& preview, std::shared_ptr<const NiltFigmaTask> task = {});
    // Back to idle; a reply still under way is dropped.
    void reset();

private:
    void setState(NiltFigmaNodeImportState state);

    std::shared_ptr<NiltFigmaCredentialStoring> store_;
    std::shared_ptr<NiltFigmaNodePlanFetching> fetcher_;
    NiltFigmaNodeImportState state_;
    QUuid generation_;
    // Lets a reply find out whether the controller still exists.
    std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
};

} // namespace nilt
