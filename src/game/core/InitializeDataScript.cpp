#include "game/core/InitializeDataScript.h"

namespace nuxa {

// Set on creation rather than on waking: the record must be findable as soon as the object
// holding it exists.
InitializeDataScript::InitializeDataScript() {
    instance = this;
}

InitializeDataScript::~InitializeDataScript() {
    if (instance == this) instance = nullptr;
}

}  // namespace nuxa
