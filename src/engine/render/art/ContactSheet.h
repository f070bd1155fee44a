#pragma once
// A review sheet of the whole art kit: every picture on one PNG, labelled by name.
#include <string>

namespace nuxa::art {

// Returns false, and logs one ART line, when the PNG cannot be written.
bool WriteContactSheet(const std::string& pngPath);

}  // namespace nuxa::art
