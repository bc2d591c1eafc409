#pragma once

#include "platform/EnumNames.h"

#include <QComboBox>
#include <QSignalBlocker>

#include <utility>

// The pickers over the cases of an enumeration: each item is a case's
// title, with the case as its data.
namespace nilt {

// An empty picker named `identifier` that never takes the keyboard focus.
inline QComboBox* makeCasePicker(const QString& identifier, QWidget* parent)
{
    auto* picker = new QComboBox(parent);
    picker->setObjectName(identifier);
    picker->setFocusPolicy(Qt::NoFocus);
    return picker;
}

// Every case of E, in order.
template <NamedEnum E>
void addCaseItems(QComboBox* picker)
{
    for (const E value : allCases<E>())
        picker->addItem(title(value), int(value));
}

// Shows `value` (no item when none holds it) without reporting a choice.
template <typename E>
void showCase(QComboBox* picker, E value)
{
    const QSignalBlocker blocker(picker);
    picker->setCurrentIndex(picker->findData(int(value)));
}

// Calls `choose` with each case the user picks, while `context` lives.
template <typename E, typename Choose>
void onCasePicked(QComboBox* picker, QObject* context, Choose choose)
{
    QObject::connect(picker, &QComboBox::activated, context,
                     [picker, choose = std::move(choose)](int index) { choose(E(picker->itemData(index).toInt())); });
}

} // namespace nilt
