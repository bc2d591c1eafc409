#pragma once

#include "figma/NiltFigmaCredentialStore.h"
#include "figma/NiltFigmaMetadataAPI.h"

#include <QString>
#include <QUuid>

#include <functional>
#include <memory>
#include <optional>

namespace nilt {

// The caller's unit of work: the link import sheet cancels it when the
// link changes or the sheet goes.
class NiltFigmaTask {
public:
    void cancel() { isCancelled_ = true; }
    [[nodiscard]] bool isCancelled() const { return isCancelled_; }

private:
    bool isCancelled_ = false;
};

// What the connection panel shows.
struct NiltFigmaAuthorizedMetadataState {
    enum class Case { loaded, failed, idle, loading };
    Case kind = Case::idle;
    std::optional<NiltFigmaOfficialFileMetadata> metadata; // for `loaded`
    std::optional<NiltFigmaAuthorizedMetadataError> error; // for `failed`

    static NiltFigmaAuthorizedMetadataState idle() { return {}; }
    static NiltFigmaAuthorizedMetadataState loading() { return {Case::loading, {}, {}}; }
    static NiltFigmaAuthorizedMetadataState loaded(NiltFigmaOfficialFileMetadata m)
    {
        return {Case::loaded, std::move(m), {}};
    }
    static NiltFigmaAuthorizedMetadataState failed(NiltFigmaAuthorizedMetadataError e) { return {Case::failed, {}, e}; }

    friend bool operator==(const NiltFigmaAuthorizedMetadataState&, const NiltFigmaAuthorizedMetadataState&) = default;
};

// The model behind the link import sheet's connection panel: the token
// being typed, whether one is stored, and the metadata of the linked file.
// Every request carries a generation; an outcome whose generation is no
// longer current is dropped, so a late answer never overwrites a newer
// state. Main thread only; it shows nothing itself.
class NiltFigmaAuthorizedMetadataController {
public:
    NiltFigmaAuthorizedMetadataController();
    NiltFigmaAuthorizedMetadataController(std::shared_ptr<NiltFigmaCredentialStoring> store,
                                          std::shared_ptr<NiltFigmaMetadataFetching> fetcher);
    ~NiltFigmaAuthorizedMetadataController();

    // Runs after every change of the draft, the stored flag or the state.
    std::function<void()> onChange;

    [[nodiscard]] const QString& tokenDraft() const { return tokenDraft_; }
    void setTokenDraft(QString text);
    [[nodiscard]] bool hasStoredCredential() const { return hasStoredCredential_; }
    [[nodiscard]] const NiltFigmaAuthorizedMetadataState& state() const { return state_; }
    [[nodiscard]] bool isLoading() const { return state_.kind == NiltFigmaAuthorizedMetadataState::Case::loading; }
    [[nodiscard]] const QUuid& requestGeneration() const { return requestGeneration_; }

    void refreshCredentialState();
    // Validates and stores the typed token, then reads the link's file.
    void connect(const NiltFigmaLinkPreview& link, std::shared_ptr<const NiltFigmaTask> task = {});
    // Reads the link's file with the stored token.
    void loadWithStoredCredential(const NiltFigmaLinkPreview& link, std::shared_ptr<const NiltFigmaTask> task = {});
    // Abandons any request.
    void reset();
    void forgetCredential();

private:
    void loadMetadata(const NiltFigmaLinkPreview& link, const NiltFigmaPersonalAccessToken& token,
                      const QUuid& generation, std::shared_ptr<const NiltFigmaTask> task);
    void setState(NiltFigmaAuthorizedMetadataState state);
    void changed();

    QString tokenDraft_;
    bool hasStoredCredential_ = false;
    NiltFigmaAuthorizedMetadataState state_;
    std::shared_ptr<NiltFigmaCredentialStoring> store_;
    std::shared_ptr<NiltFigmaMetadataFetching> fetcher_;
    QUuid requestGeneration_ = QUuid::createUuid();
    // Outcomes that arrive after the controller is gone are dropped.
    std::shared_ptr<NiltFigmaAuthorizedMetadataController*> self_;
};

} // namespace nilt
