/*
 * Builds a small window-modal dialog around one bounded amount and hands the confirmed value to a
 * command supplied by the caller. The function returns while the dialog is still open; the command
 * runs later, from the accepted handler, and cancelling closes the dialog without running it.
 */
#include "ui/selection/ImageEditorSelectionModifySheet.h"

#include "editor/ImageEditorViewModel.h"
#include "platform/L10n.h"
#include "selection/ImageEditorSelectionModifyCommands.h"

#include <QDialog>
#include <QDialogButtonBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QSpinBox>
#include <QVBoxLayout>

#include <memory>

namespace nilt {

QDialog* presentSelectionModifySheet(QWidget* window, ImageEditorViewModel& viewModel, const char* titleKey,
                                     int maximum, std::function<void(ImageEditorViewModel&, qint64 amount)> command)
{
    auto* dialog = new QDialog(window);
    dialog->setObjectName(QStringLiteral("image-editor-selection-modify-sheet"));
    dialog->setWindowModality(Qt::WindowModal);
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    dialog->setWindowTitle(L10n::string(QString::fromLatin1(titleKey)));
    auto* column = new QVBoxLayout(dialog);
    auto* title = new QLabel(L10n::string(QString::fromLatin1(titleKey)), dialog);
    QFont bold = title->font();
    bold.setBold(true);
    title->setFont(bold);
    column->addWidget(title);

    auto* row = new QHBoxLayout;
    row->addWidget(new QLabel(L10n::string(QStringLiteral("imageEditor.selectionModify.amount")), dialog));
    auto* amount = new QSpinBox(dialog);
    amount->setObjectName(QStringLiteral("image-editor-selection-modify-amount"));
    // The range goes in before the value because a spin box clamps to the range it has: with the
    // default 0 to 99, a start of 120 would become 99 even when maximum is 250.
    amount->setRange(1, maximum);
    amount->setValue(resolvedModifyAmount(viewModel, std::nullopt, maximum));
    amount->setSuffix(QStringLiteral(" ") + L10n::string(QStringLiteral("imageEditor.selectionModify.amountUnit")));
    row->addWidget(amount, 1);
    column->addLayout(row);

    auto* buttons = new QDialogButtonBox(dialog);
    buttons->addButton(L10n::string(QStringLiteral("imageEditor.action.cancel")), QDialogButtonBox::RejectRole);
    QPushButton* ok = buttons->addButton(L10n::string(QStringLiteral("imageEditor.action.ok")),
                                         QDialogButtonBox::AcceptRole);
    ok->setObjectName(QStringLiteral("image-editor-selection-modify-ok"));
    ok->setDefault(true);
    column->addWidget(buttons);
    QObject::connect(buttons, &QDialogButtonBox::rejected, dialog, &QDialog::reject);
    // The view model outlives its windows' sheets; the amount is read when
    // the sheet is confirmed.
    QObject::connect(buttons, &QDialogButtonBox::accepted, dialog, [dialog, amount, &viewModel, command] {
        // Read before accept(), which closes the dialog and schedules its deletion, spin box
        // included.
        const qint64 value = amount->value();
        dialog->accept();
        command(viewModel, value);
    });
    // open() does not block, so the returned pointer is good only until the user closes the
    // dialog.
    dialog->open();
    return dialog;
}

} // namespace nilt
