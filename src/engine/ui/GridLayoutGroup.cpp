/*
 * Works out how many cells fit in a row, optionally resizes the group to its rows, then places the
 * active children by index. The width is read once at the start, and FitHeight alters only the
 * height, so the column count stays valid.
 */
#include "engine/ui/GridLayoutGroup.h"

#include <algorithm>

#include "engine/ui/LayoutPlacement.h"

namespace nuxa {

using namespace layout;

void GridLayoutGroup::Arrange() {
    auto* self = GetComponent<RectTransform>();
    if (!self) return;
    const auto children = ActiveChildren(*this);
    const Vec2 size = self->Size();
    const float innerW = std::max(0.0f, size.x - padding.left - padding.right);
    int perRow = columns;
    if (perRow <= 0) {
        // N cells need only N - 1 gaps, so one gap is added to the width first: 620 wide with
        // cells of 200 and spacing 10 gives 630 / 210 = 3.
        perRow = std::max(1, static_cast<int>((innerW + spacing.x) / std::max(1.0f, cellSize.x + spacing.x)));
    }
    const int rows = static_cast<int>((children.size() + perRow - 1) / perRow);
    if (fitHeightToContent) {
        FitHeight(*self,
                  padding.top + padding.bottom + rows * cellSize.y + std::max(0, rows - 1) * spacing.y);
    }
    const float gridW = perRow * cellSize.x + (perRow - 1) * spacing.x;
    const float left0 = padding.left + (innerW - gridW) / 2;
    for (size_t i = 0; i < children.size(); ++i) {
        const int col = static_cast<int>(i) % perRow, row = static_cast<int>(i) / perRow;
        PlaceFromTopLeft(*children[i], left0 + col * (cellSize.x + spacing.x),
                         padding.top + row * (cellSize.y + spacing.y), cellSize);
    }
}

}  // namespace nuxa
