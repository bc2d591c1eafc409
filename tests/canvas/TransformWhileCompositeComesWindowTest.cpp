// Through a whole editor window: a scale or rotation drag, or a nudge, begun
// while the composite of an undo is still being made on a worker. The
// picture standing for it shows meanwhile, and nothing is composited whole
// on the window's thread until that composite lands.
#include "canvas/LargeWriteWindowFixture.h"

#include "editor/ImageEditorViewModel.h"
#include "render/ImageEditorDocumentCompositor.h"
#include "ui/app/NiltEditorWindow.h"

#include <QKeyEvent>
#include <QWidget>
#include <gtest/gtest.h>

#include <functional>

namespace nilt {
namespace {

using test::settle;
using test::waitUntil;

class TransformWhileCompositeComes : public ::testing::Test, public test::LargeWriteWindowFixture {
public:
    TransformWhileCompositeComes()
    {
        model().document.modify([](ImageEditorDocument& document) { document.areTransformControlsVisible = true; });
        model().tool.isMoveToolAutoSelectEnabled = false;
        settle();
        (void)model().currentImage();
        (void)surface()->grab();
    }

    void pointer(QEvent::Type type, QPointF viewPoint) const
    {
        dragEvent(type, viewPoint);
        settle();
        (void)surface()->grab();
    }

    void key(QEvent::Type type, Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier) const
    {
        QKeyEvent event(type, key, modifiers);
        QApplication::sendEvent(surface(), &event);
        settle();
        (void)surface()->grab();
    }

    QRectF redFrame() const { return model().document.get().layers[1].frame; }

    // A large move of the red layer, kept: its undo composites the whole
    // canvas again, on a worker.
    void moveRedAndKeepIt()
    {
        const QPointF pressed = at(side / 3.0, side / 3.0);
        const QPointF by = at(side / 3.0 + side / 4.0, side / 3.0 + side / 8.0) - pressed;
        pointer(QEvent::MouseButtonPress, pressed);
        for (int step = 1; step <= 4; ++step)
            pointer(QEvent::MouseMove, pressed + by * (step / 4.0));
        pointer(QEvent::MouseButtonRelease, pressed + by);
        ASSERT_TRUE(waitUntil([&] { return model().cachedCurrentImage.has_value(); }));
        settle();
    }
};

TEST_F(TransformWhileCompositeComes, AScaleTurnOrNudgeBegunMeanwhileCompositesNothingHere)
{
    struct Case {
        const char* name;
        std::function<void(TransformWhileCompositeComes&)> gesture;
    };
    const Case cases[] = {
        {"scale",
         [](TransformWhileCompositeComes& t) {
             const QPointF corner = t.at(side, side);
             const QPointF inwards = t.at(side * 0.75, side * 0.75) - corner;
             t.pointer(QEvent::MouseButtonPress, corner);
             for (int step = 1; step <= 4; ++step)
                 t.pointer(QEvent::MouseMove, corner + inwards * (step / 4.0));
         }},
        {"rotation",
         [](TransformWhileCompositeComes& t) {
             const QRectF box(0, 0, side, side);
             t.pointer(QEvent::MouseButtonPress, t.knobTurnedAbout(box, 0));
             for (int step = 1; step <= 4; ++step)
                 t.pointer(QEvent::MouseMove, t.knobTurnedAbout(box, step / 8.0));
         }},
        {"nudge",
         [](TransformWhileCompositeComes& t) {
             t.surface()->setFocus();
             for (int step = 0; step < 4; ++step)
                 t.key(QEvent::KeyPress, Qt::Key_Right);
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        moveRedAndKeepIt();
        const QRectF moved = redFrame();
        holdWorkers();
        const std::int64_t composites = wholeCanvasCompositesMadeHere();
        model().undo();
        ASSERT_NE(redFrame(), moved);
        const QRectF undone = redFrame();
        c.gesture(*this);
        EXPECT_EQ(wholeCanvasCompositesMadeHere(), composites);
        EXPECT_NE(redFrame(), undone) << "the gesture changed nothing";
        // The picture the undo left standing: the red moved off the corner.
        EXPECT_EQ(shownAt(surface()->grab().toImage(), QPointF(side / 8.0, side / 8.0)), QColor(Qt::blue));
        letWorkersGo();
        if (std::string(c.name) == "nudge")
            key(QEvent::KeyRelease, Qt::Key_Right);
        else
            pointer(QEvent::MouseButtonRelease, c.name == std::string("scale")
                                                    ? at(side * 0.75, side * 0.75)
                                                    : knobTurnedAbout({0, 0, side, side}, 0.5));
        ASSERT_TRUE(waitUntil([&] { return model().cachedCurrentImage.has_value(); }));
        settle();
        // Back to the start for the next gesture.
        while (model().canUndo())
            model().undo();
        ASSERT_TRUE(waitUntil([&] { return model().cachedCurrentImage.has_value(); }));
        settle();
    }
}

} // namespace
} // namespace nilt
