#pragma once

class QScrollArea;

namespace nilt {

// A scroll area that resizes its widget decides its bars and its widget's
// size from the widget's least size. The layouts of a hidden widget wait
// for it to show before they tell their parents what changed, a turn of the
// event loop per level, so a scroll area shown after its widget changed
// while hidden decides from the least size of before and puts it right only
// turns later: that long it shows a bar over nothing and lays out
// everything in it a bar narrower, or cuts its widget off without a bar.
// Made, in the turn it shows and once everything in it has shown, to have
// what is in it laid out from the innermost widgets up and to decide again,
// the scroll areas inside it with it.
void settleScrollBarsWhenShown(QScrollArea& area);

} // namespace nilt
