/*
 * Builds saved-project baselines: the digest of an encoded project, its metadata and content
 * checkpoint, its layer keys and its bitmaps. The recording function builds the project document
 * first, which runs the image encoder, then derives the parts from it and asks for the bitmaps
 * last. The deferred form takes a copy of the source and answers cheap questions from values fixed
 * at construction. It does the encoding once, when its state is first asked for, then drops the
 * copy and swaps its provisional layer keys for the recorded ones.
 */
#include "editor/project/ImageEditorProjectBaselineRecording.h"

#include "editor/project/ImageEditorProjectDocumentFromEditor.h"
#include "editor/project/ImageEditorProjectEncodedImageCache.h"
#include "editor/project/ImageEditorProjectLayerKeys.h"
#include "editor/project/ImageEditorProjectSaveState.h"

#include <algorithm>
#include <cstdint>
#include <mutex>

namespace nilt {

ImageEditorProjectBaselineParts makeBaselineParts(const ImageEditorProjectDocument& project, QByteArray dataDigest)
{
    ImageEditorProjectBaselineParts parts;
    parts.dataDigest = std::move(dataDigest);
    if (auto metadata = ImageEditorProjectSaveMetadata::make(project))
        parts.metadata = std::move(*metadata);
    // Reads the digest back from `parts`, since the argument was moved from above. Metadata and
    // checkpoint fail independently: either can be absent while the other is kept.
    if (auto checkpoint = ImageEditorProjectContentCheckpoint::make(project, parts.dataDigest))
        parts.contentCheckpoint = std::move(*checkpoint);
    return parts;
}

void recordProjectBaseline(ImageEditorProjectSaveState& state, const ImageEditorProjectSource& source,
                           const ImageEditorProjectImageEncoder& imageEncoder,
                           const std::function<std::optional<ImageEditorProjectBaselineBitmaps>()>& bitmaps,
                           const ImageEditorProjectLentBitmaps* lent, std::vector<std::uint64_t> serials)
{
    const auto project = makeProjectDocument(source, imageEncoder);
    // A failure here or at the digest below clears the state rather than leaving it alone, so an
    // earlier baseline never passes for one of this source.
    if (!project) {
        state = ImageEditorProjectSaveState();
        return;
    }
    // Only the digest of the bytes is kept: they are never made whole.
    auto digest = project->encodedDigest();
    if (!digest) {
        state = ImageEditorProjectSaveState();
        return;
    }
    ImageEditorProjectBaselineParts parts = makeBaselineParts(*project, std::move(*digest));
    // `bitmaps` is called only now because a recorder behind it pairs bitmaps with payloads noted
    // while makeProjectDocument ran the encoder. Called earlier, it would find none noted.
    state.record(std::move(parts.dataDigest), std::move(parts.metadata), std::move(parts.contentCheckpoint), bitmaps());
    state.layerKeys = ImageEditorProjectLayerKeys::of(source.document, lent, std::move(serials));
}

QByteArray projectShellDigest(const ImageEditorProjectSource& source)
{
    // Bitmaps are no part of the shell: nothing is encoded.
    const ImageEditorProjectImageEncoder noImages = [](const PlatformImage&) {
        // An empty payload, not an absent one, which would mean that the encoder refused the
        // image.
        return std::optional<QByteArray>(QByteArray());
    };
    const ImageEditorProjectSource shell = projectShell(source);
    const auto project = makeProjectDocument(shell, noImages);
    if (!project)
        return {};
    return ImageEditorProjectSaveMetadata::shellDigest(*project).value_or(QByteArray());
}

namespace {

// Shared between threads through const methods: what is fixed at construction is read without a
// lock, the keys go through a mutex, and the rest is touched only inside the one-time encoding.
class DeferredProjectBaseline final : public ImageEditorProjectPendingBaseline {
public:
    // The large bitmaps are lent: a stroke begun before the first question
    // takes its layer's back instead of copying it.
    // The serials are taken before the copy lends: they name the window's
    // records, which the check finds again.
    explicit DeferredProjectBaseline(ImageEditorProjectSource source)
        : layersIdentity_(source.document.layers.identity()),
          shell_(projectShell(source)),
          shellDigest_(projectShellDigest(shell_)),
          serials_(frozenProjectLayerSerials(source.document.layers)),
          source_(std::make_shared<ImageEditorProjectSource>(std::move(source))),
          lent_(std::make_shared<ImageEditorProjectLentBitmaps>(source_->document)),
          keys_(ImageEditorProjectLayerKeys::later(
              serials_, std::shared_ptr<const ImageEditorDocument>(source_, &source_->document), lent_))
    {}

    bool isTakenOf(const ImageEditorProjectSource& source) const override
    {
        // The list's name goes with every write to it, so one name means the
        // very records the baseline's copy was made of, whatever was lent.
        if (source.document.layers.identity() != layersIdentity_)
            return false;
        const ImageEditorProjectSource& shell = shell_;
        const auto samePoints = [](const std::vector<ImageEditorColorSamplerPoint>& a,
                                   const std::vector<ImageEditorColorSamplerPoint>& b) {
            // Order and count matter: points with ids 1, 2 against the same points listed as 2, 1
            // compare unequal, and so do lists of different lengths.
            return std::ranges::equal(a, b,
                                      [](const auto& x, const auto& y) { return x.id == y.id && x.point == y.point; });
        };
        // The layers are settled by the identity above, so only the fields beside them are
        // compared. A field left out of this chain could change and the baseline would still claim
        // to match.
        return source.componentTheme == shell.componentTheme
               && source.localThemeTokenSnapshot == shell.localThemeTokenSnapshot
               && source.readoutMode == shell.readoutMode && source.sampleSize == shell.sampleSize
               && source.samplerSource == shell.samplerSource
               && source.samplersIgnoreAdjustmentLayers == shell.samplersIgnoreAdjustmentLayers
               && samePoints(source.colorSamplerPoints, shell.colorSamplerPoints)
               && source.document.withoutLayers() == shell.document;
    }

    QByteArray shellDigest() const override { return shellDigest_; }

    std::shared_ptr<const ImageEditorProjectLayerKeys> layerKeys() const override
    {
        // state() may replace the keys on another thread. The caller gets its own reference, so
        // the keys it holds outlive that swap.
        const std::lock_guard lock(keysMutex_);
        return keys_;
    }

    const ImageEditorProjectSaveState& state() const override
    {
        // The first caller encodes on its own thread and concurrent callers wait for it.
        // Afterwards `state_` is not written again, so the reference returned below needs no lock.
        std::call_once(encoded_, [this] {
            ImageEditorProjectBaselineBitmapRecorder recorder(ImageEditorProjectEncodedImageCache::sharedPNG(),
                                                              source_->document, lent_.get());
            recordProjectBaseline(
                state_, *source_, recorder.encoder(),
                [&] {
                    return recorder.bitmaps(source_->document,
                                            ImageEditorProjectBaselineBitmapRecorder::DigestsTaken::here);
                },
                lent_.get(), serials_);
            // A check still asking the copy's keys holds them, and the copy
            // with them, until it ends.
            {
                const std::lock_guard lock(keysMutex_);
                keys_ = state_.layerKeys;
            }
            source_.reset();
            lent_.reset();
        });
        return state_;
    }

private:
    // Members are initialised in this order, whatever the constructor's list says. `source_` moves
    // from the constructor's argument, so the members that read it must stay above; `shellDigest_`
    // needs `shell_`, `lent_` needs `source_`, and `keys_` needs `serials_`, `source_` and
    // `lent_`.
    const std::uint64_t layersIdentity_;
    const ImageEditorProjectSource shell_;
    const QByteArray shellDigest_;
    const std::vector<std::uint64_t> serials_;
    mutable std::once_flag encoded_;
    // Null, like `lent_`, once state() has run: only the one-time encoding may read them.
    mutable std::shared_ptr<ImageEditorProjectSource> source_;
    mutable std::shared_ptr<ImageEditorProjectLentBitmaps> lent_;
    mutable std::mutex keysMutex_;
    mutable std::shared_ptr<const ImageEditorProjectLayerKeys> keys_;
    mutable ImageEditorProjectSaveState state_;
};

} // namespace

std::shared_ptr<const ImageEditorProjectPendingBaseline> pendingProjectBaseline(ImageEditorProjectSource source)
{
    return std::make_shared<const DeferredProjectBaseline>(std::move(source));
}

} // namespace nilt
