// The pickers over an enumeration's cases: items in case order under their
// titles, a shown case that reports nothing, and a pick that reports its case.
#include "editor/import/ImageEditorCanvasAnchor.h"
#include "ui/controls/ImageEditorCasePicker.h"

#include <QSignalSpy>
#include <gtest/gtest.h>

#include <memory>
#include <optional>

namespace nilt {
namespace {

using Anchor = ImageEditorCanvasAnchor;

TEST(CasePicker, ListsEveryCaseShowsOneQuietlyAndReportsWhatIsPicked)
{
    QWidget owner;
    QComboBox* picker = makeCasePicker(QStringLiteral("image-editor-test-anchor"), &owner);
    EXPECT_EQ(picker->objectName(), QStringLiteral("image-editor-test-anchor"));
    EXPECT_EQ(picker->focusPolicy(), Qt::NoFocus);
    addCaseItems<Anchor>(picker);
    ASSERT_EQ(picker->count(), int(caseCount<Anchor>()));
    for (const Anchor anchor : allCases<Anchor>()) {
        // Each case's value is also its row, so a row number can be turned into a case and back,
        // as the signals below do.
        EXPECT_EQ(picker->itemData(int(anchor)).toInt(), int(anchor));
        EXPECT_EQ(picker->itemText(int(anchor)), title(anchor));
    }

    std::optional<Anchor> picked;
    // On the heap, so that its life can end in the middle of the test.
    auto context = std::make_unique<QObject>();
    onCasePicked<Anchor>(picker, context.get(), [&picked](Anchor anchor) { picked = anchor; });
    QSignalSpy changes(picker, &QComboBox::currentIndexChanged);
    showCase(picker, Anchor::bottomRight);
    EXPECT_EQ(picker->currentIndex(), int(Anchor::bottomRight));
    EXPECT_EQ(changes.count(), 0) << "showing a case is no choice";
    EXPECT_FALSE(picked);

    // Emitted by hand in place of a user's choice. QComboBox sends `activated` only for those,
    // while `currentIndexChanged` also follows changes made by the program.
    emit picker->activated(int(Anchor::center));
    EXPECT_EQ(picked, Anchor::center);
    context.reset();
    // Cleared first, or the centre picked before would still be there and look like a report.
    picked.reset();
    emit picker->activated(int(Anchor::top));
    EXPECT_FALSE(picked) << "nothing is reported once the context is gone";
}

} // namespace
} // namespace nilt
