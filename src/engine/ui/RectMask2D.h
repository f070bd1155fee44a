#pragma once
// Clips the drawing and the hit testing of the children to this element's rectangle (the
// viewport of a scroll view).
#include "engine/core/Component.h"

namespace nuxa {

class RectMask2D : public Component {};

}  // namespace nuxa
