// The capture state of a canvas and the one tool drag the application
// runs at a time.
#include "input/ImageEditorActiveCanvasPointerTransaction.h"

#include <QObject>
#include <gtest/gtest.h>

#include <memory>

namespace nilt {
namespace {

using Kind = ImageEditorPrimaryToolPointerCaptureKind;
using Transaction = ImageEditorActiveCanvasPointerTransaction;

// The window is owned here so that a test can destroy it in the middle of a drag. The state is
// shared, which lets two transactions compete for one capture.
struct TransactionDrag {
    std::unique_ptr<QObject> window = std::make_unique<QObject>();
    std::shared_ptr<ImageEditorCanvasPointerCaptureState> state =
        std::make_shared<ImageEditorCanvasPointerCaptureState>();
    int cancelled = 0;
    std::shared_ptr<Transaction> begin(Kind kind = Kind::primaryTool)
    {
        // Only the kind is set here. The transaction writes its own ID into the state when
        // constructed, so a second begin takes the capture over.
        state->activeKind = kind;
        Transaction::Callbacks callbacks;
        // The callback captures this object, which must therefore outlive any transaction that can
        // still be cancelled.
        callbacks.onCancelled = [this] { ++cancelled; };
        return std::make_shared<Transaction>(kind, window.get(), state, QPointF(10, 20),
                                             ImageEditorStylusEventSample{0.5, std::nullopt}, QPointF(110, 220),
                                             std::move(callbacks));
    }
};

// The canvas point moves by the window delta: from (110, 220) to (115, 223) is (5, 3), which takes
// (10, 20) to (15, 23).
TEST(PointerTransaction, FollowsThePointerByWindowDeltasOfItsOwnWindow)
{
    TransactionDrag d;
    const auto drag = d.begin();
    EXPECT_EQ(d.state->transactionID, drag->captureID());
    ASSERT_EQ(drag->samples().size(), 1u);
    EXPECT_EQ(drag->samples()[0].location, QPointF(10, 20));
    EXPECT_EQ(drag->samples()[0].pressure, 0.5);

    // Window y grows downward here, as the canvas's does.
    EXPECT_EQ(drag->advance(d.window.get(), {115, 223}), QPointF(15, 23));
    // An event from another window yields nothing and leaves both last points as they were, so the
    // next delta is not spoiled.
    QObject other;
    EXPECT_EQ(drag->advance(&other, {500, 500}), std::nullopt);
    EXPECT_EQ(drag->lastPoint(), QPointF(15, 23));
    EXPECT_EQ(drag->lastWindowPoint(), QPointF(115, 223));
    // A null window must not count as a match for the source that is gone.
    d.window.reset(); // the source window closed
    EXPECT_EQ(drag->advance(nullptr, {0, 0}), std::nullopt);
    EXPECT_EQ(drag->lastPoint(), QPointF(15, 23));
}

TEST(PointerTransaction, ALateEndNeverResetsANewerCapture)
{
    TransactionDrag d;
    const auto old = d.begin();
    const auto newer = d.begin(Kind::rangeTool);
    d.state->isObjectMoveCandidateActive = true;
    // Finishing resets the state only while the IDs still match. The newer drag has replaced the
    // ID, so this call changes nothing there.
    old->finish();
    EXPECT_EQ(d.state->activeKind, Kind::rangeTool);
    EXPECT_EQ(d.state->transactionID, newer->captureID());
    newer->finish();
    EXPECT_EQ(d.state->activeKind, Kind::none);
    EXPECT_FALSE(d.state->transactionID);
    // The move candidate's flag is its owner's: the capture stays.
    EXPECT_TRUE(d.state->isCapturingPointer());
}

TEST(PointerTransaction, CancellingTheRunningDragEmptiesTheSlotOnce)
{
    TransactionDrag d;
    // The slot is static and outlives the test, so it has to be empty again at the end.
    Transaction::current() = d.begin();
    Transaction::cancelCurrent();
    EXPECT_EQ(Transaction::current(), nullptr);
    EXPECT_EQ(d.cancelled, 1);
    EXPECT_EQ(d.state->activeKind, Kind::none);
    Transaction::cancelCurrent();
    EXPECT_EQ(d.cancelled, 1);
}

} // namespace
} // namespace nilt
