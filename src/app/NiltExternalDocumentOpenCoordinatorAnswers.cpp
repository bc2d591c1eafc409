#include "app/NiltExternalDocumentOpenCoordinator.h"

#include <QCoreApplication>

// The answers of opens asked for with a completion (the automation's open
// answers once the file is in the window, or why it is not).
namespace nilt {

class NiltExternalDocumentOpenCoordinator::OpenAnswer {
public:
    explicit OpenAnswer(OpenCompletion completion) : completion_(std::move(completion)) {}
    OpenAnswer(const OpenAnswer&) = delete;
    OpenAnswer& operator=(const OpenAnswer&) = delete;
    // The last holder may let go on a worker (a load's step that never
    // landed): the answer goes to the main thread, and is dropped with the
    // application.
    ~OpenAnswer()
    {
        if (QCoreApplication* application = QCoreApplication::instance(); application && completion_)
            QMetaObject::invokeMethod(
                application, [completion = std::move(completion_)] { completion(std::nullopt); }, Qt::QueuedConnection);
    }

    void operator()(std::optional<std::expected<void, OpenFailure>> outcome)
    {
        if (OpenCompletion completion = std::exchange(completion_, {}))
            completion(std::move(outcome));
    }

private:
    OpenCompletion completion_;
};

void NiltExternalDocumentOpenCoordinator::open(const QUrl& url) { open(url, {}, {}); }

std::shared_ptr<NiltExternalDocumentOpenCoordinator::OpenAnswer>
NiltExternalDocumentOpenCoordinator::answerOf(OpenCompletion completion)
{
    return completion ? std::make_shared<OpenAnswer>(std::move(completion)) : nullptr;
}

void NiltExternalDocumentOpenCoordinator::answer(std::shared_ptr<OpenAnswer>& answer,
                                                 std::optional<OpenFailure> shownFailure)
{
    if (const std::shared_ptr<OpenAnswer> taken = std::exchange(answer, nullptr)) {
        if (shownFailure)
            (*taken)(std::unexpected(std::move(*shownFailure)));
        else
            (*taken)(std::nullopt);
    }
}

void NiltExternalDocumentOpenCoordinator::answerInstalled(std::shared_ptr<OpenAnswer>& answer)
{
    if (const std::shared_ptr<OpenAnswer> taken = std::exchange(answer, nullptr))
        (*taken)(std::expected<void, OpenFailure>());
}

} // namespace nilt
