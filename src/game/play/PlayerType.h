#pragma once
// How a star's sprite turns: `planet` spins continuously, `airline` points along the heading.
#include <cstdint>

namespace nuxa {

enum class PlayerType : int32_t { planet = 0, airline = 1 };

}  // namespace nuxa
