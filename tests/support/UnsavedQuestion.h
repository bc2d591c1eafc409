#pragma once

#include "support/EventLoopSupport.h"

#include "ui/app/NiltUnsavedDocumentCloseAlert.h"

#include <QMessageBox>
#include <QPushButton>
#include <QTest>
#include <gtest/gtest.h>

namespace nilt::test {

// The question a close, quit or replace asks about `window`'s unsaved work,
// or nullptr while none is open.
inline QMessageBox* unsavedQuestionOn(const QWidget* window)
{
    return window ? window->findChild<QMessageBox*>(NiltUnsavedDocumentCloseAlert::objectName) : nullptr;
}

// Clicks the question's button named `buttonName` and runs what it began.
inline void answerUnsavedQuestion(QMessageBox* question, const QString& buttonName)
{
    ASSERT_NE(question, nullptr);
    auto* button = question->findChild<QPushButton*>(buttonName);
    ASSERT_NE(button, nullptr) << buttonName.toStdString();
    QTest::mouseClick(button, Qt::LeftButton);
    settle();
}

} // namespace nilt::test
