/*
 * Links the update controller to the user in both directions: a menu action starts a check, and a
 * notifier turns finished checks into message boxes. For each result messageText() first decides
 * whether there is anything to say, then the notifier drops repeats and builds the box. Results
 * arrive by signal, so a notifier must be installed before a check finishes for its result to show
 * here.
 */
#include "ui/app/BraskUpdateCommands.h"

#include "app/BraskUpdateController.h"
#include "platform/L10n.h"

#include <QAction>
#include <QCoreApplication>
#include <QDesktopServices>
#include <QMessageBox>
#include <QPointer>
#include <QPushButton>
#include <QWidget>

#include <set>

namespace nilt::BraskUpdateCommands {

namespace {

// Tells the user of each newer version once per session, however often
// the scheduled check finds it.
class Notifier final : public QObject {
public:
    // As a child of the window, the notifier goes with it and its connection ends. With a null
    // parent nothing else deletes it, so that is up to the caller.
    explicit Notifier(QWidget* parentWindow) : QObject(parentWindow), parentWindow_(parentWindow)
    {
        connect(&BraskUpdateController::shared(), &BraskUpdateController::checkFinished, this,
                [this](const BraskUpdateCheckResult& result) { present(result); });
    }

private:
    void present(const BraskUpdateCheckResult& result)
    {
        const std::optional<QString> text = messageText(result);
        if (!text)
            return;
        const bool isUpdate = result.outcome == BraskUpdateCheckResult::Outcome::updateAvailable;
        // The order of the tests matters: a check the user asked for never reaches the insert, so
        // it always shows and does not count as announced. If scheduled checks find 2.0, 2.0 and
        // 2.1, the first and third show a box.
        if (isUpdate && !result.userInitiated && !announced_.insert(result.offer.version).second)
            return;
        auto* box = new QMessageBox(parentWindow_);
        box->setAttribute(Qt::WA_DeleteOnClose);
        box->setObjectName(QStringLiteral("nilt.softwareUpdate"));
        box->setIcon(QMessageBox::Information);
        box->setWindowTitle(L10n::string(QStringLiteral("brask.update.title")));
        box->setText(*text);
        // The text can carry the offer's version or a failure reason; as plain text, any markup in
        // them is shown literally.
        box->setTextFormat(Qt::PlainText);
        QPushButton* open = nullptr;
        if (isUpdate && result.offer.link.isValid())
            open = box->addButton(L10n::string(QStringLiteral("brask.update.openPage")), QMessageBox::AcceptRole);
        box->addButton(QMessageBox::Close);
        // Copied because open() returns at once, while `result` is only a reference that may be
        // gone by the time a button is clicked.
        const QUrl link = result.offer.link;
        QObject::connect(box, &QMessageBox::buttonClicked, box, [open, link](QAbstractButton* button) {
            // The page opens in the browser; nothing is downloaded here.
            if (open && button == open)
                QDesktopServices::openUrl(link);
        });
        box->open();
    }

    QPointer<QWidget> parentWindow_;
    std::set<QString> announced_;
};

} // namespace

QString checkForUpdatesTitle()
{
    const QString key = QStringLiteral("brask.update.check");
    const QString text = L10n::string(key);
    // An empty text and the key itself both count as a missing entry, so the menu never shows a
    // bare key.
    if (text.isEmpty() || text == key)
        return QStringLiteral("Check for Updates\u2026");
    return text;
}

QAction* makeCheckForUpdatesAction(QObject* parent)
{
    auto* action = new QAction(checkForUpdatesTitle(), parent);
    action->setObjectName(QStringLiteral("brask.update.check"));
    // On macOS this role moves the item into the application menu.
    action->setMenuRole(QAction::ApplicationSpecificRole);
    action->setEnabled(true);
    QObject::connect(action, &QAction::triggered, action, [] { BraskUpdateController::shared().checkForUpdates(); });
    return action;
}

QObject* installNotifier(QWidget* parentWindow) { return new Notifier(parentWindow); }

std::optional<QString> messageText(const BraskUpdateCheckResult& result)
{
    using Outcome = BraskUpdateCheckResult::Outcome;
    switch (result.outcome) {
    // The only outcome that ignores userInitiated; the others stay silent after a scheduled check.
    case Outcome::updateAvailable: {
        QString current = QCoreApplication::applicationVersion();
        if (current.isEmpty())
            current = L10n::string(QStringLiteral("about.unknownVersion"));
        return L10n::format(QStringLiteral("brask.update.available"), result.offer.version, current);
    }
    case Outcome::upToDate:
        if (!result.userInitiated)
            return std::nullopt;
        return L10n::string(QStringLiteral("brask.update.upToDate"));
    case Outcome::notConfigured:
        if (!result.userInitiated)
            return std::nullopt;
        return L10n::string(QStringLiteral("brask.update.notConfigured"));
    case Outcome::failed:
        if (!result.userInitiated)
            return std::nullopt;
        return L10n::format(QStringLiteral("brask.update.failedWithReason"), result.reason);
    }
    // Reached only by a value outside the listed outcomes, for which nothing is shown.
    return std::nullopt;
}

} // namespace nilt::BraskUpdateCommands
