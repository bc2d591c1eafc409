/*
 * Loads the wanted types of a single dropped item one at a time, then hands the results over
 * together. load() decides whether to take the drop and builds one shared state; loadStep()
 * requests the type at the state's index, and its callback stores the data and either starts the
 * next step or queues the completion.
 */
#include "app/NiltCanvasRichLinkDropLoader.h"

#include <QCoreApplication>
#include <QMetaObject>

namespace nilt::NiltCanvasRichLinkDropLoader {

namespace {

// Keeps the provider alive until the last load of its drop has reported.
struct ProviderBox {
    std::shared_ptr<NiltItemProvider> value;
};

struct LoadState {
    std::shared_ptr<ProviderBox> box;
    QStringList types;
    qsizetype index = 0;
    std::optional<QByteArray> html;
    std::optional<QByteArray> rtf;
    Completion completion;
};

void loadStep(std::shared_ptr<LoadState> state)
{
    const QString type = state->types.at(state->index);
    state->box->value->loadDataRepresentation(type, [state, type](std::optional<QByteArray> data) mutable {
        if (type == htmlType)
            state->html = std::move(data);
        else if (type == rtfType)
            state->rtf = std::move(data);
        // With both types present, the index goes from 0 to 1 and the second load starts; at 2 the
        // steps end.
        if (++state->index < state->types.size()) {
            loadStep(std::move(state));
            return;
        }
        // Always a new main-thread task, so the canvas may touch the editor
        // and the completion never runs inside load().
        QMetaObject::invokeMethod(
            QCoreApplication::instance(),
            [state] {
                state->completion(std::move(state->html), std::move(state->rtf));
                // Lets go of the provider once the completion has returned, even if a copy of the
                // callback still holds the state.
                state->box.reset();
            },
            Qt::QueuedConnection);
    });
}

} // namespace

bool load(const std::vector<std::shared_ptr<NiltItemProvider>>& providers, Completion completion)
{
    if (providers.size() != 1 || !providers.front())
        return false;
    const std::shared_ptr<NiltItemProvider>& provider = providers.front();
    QStringList types;
    for (const QString& type : {htmlType, rtfType}) {
        if (provider->hasItemConformingToTypeIdentifier(type))
            types.push_back(type);
    }
    // Without an application object there is nothing to queue the completion on, so the drop is
    // refused before anything loads.
    if (types.isEmpty() || !QCoreApplication::instance())
        return false;
    auto state = std::make_shared<LoadState>();
    state->box = std::make_shared<ProviderBox>(ProviderBox{provider});
    state->types = types;
    state->completion = std::move(completion);
    loadStep(std::move(state));
    return true;
}

} // namespace nilt::NiltCanvasRichLinkDropLoader
