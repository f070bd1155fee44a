#pragma once
// Places the active children in a grid of equal cells, row by row from the top left, `columns`
// per row (0: as many as fit the width). The grid is centred across the group; rows start at
// the top padding. fitHeightToContent sets the group's height to the rows' (a scroll view's
// content). Runs in the layout pass, before the children are placed.
#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/ui/VerticalLayoutGroup.h"

namespace nuxa {

class GridLayoutGroup : public Component {
public:
    Padding padding;
    Vec2 cellSize{200, 200};
    Vec2 spacing{0, 0};
    int columns = 0;
    bool fitHeightToContent = false;

    void Arrange();
};

}  // namespace nuxa
