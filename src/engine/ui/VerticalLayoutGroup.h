#pragma once
// Stacks the active children top to bottom inside the padding, `spacing` apart. Children keep
// their own height (sizeDelta.y) unless controlChildHeight, which shares the inner height out
// evenly; controlChildWidth stretches them to the inner width, otherwise each keeps its width
// and sits by childAlignment (which also places the stack when it is shorter than the group).
// fitHeightToContent sets the group's own height to the stack's (a scroll view's content).
// Runs in the layout pass, before the children are placed.
#include "engine/core/Component.h"
#include "engine/ui/TextAnchor.h"

namespace nuxa {

struct Padding {
    float left = 0, right = 0, top = 0, bottom = 0;
};

class VerticalLayoutGroup : public Component {
public:
    Padding padding;
    float spacing = 0;
    TextAnchor childAlignment = TextAnchor::UpperCenter;
    bool controlChildWidth = true;
    bool controlChildHeight = false;
    bool fitHeightToContent = false;

    void Arrange();
};

}  // namespace nuxa
