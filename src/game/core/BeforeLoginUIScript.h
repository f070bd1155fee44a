#pragma once
#include "engine/core/Component.h"

namespace nuxa {

// A marker on the start-up screen: no fields, no behaviour.
class BeforeLoginUIScript : public Component {};

}  // namespace nuxa
