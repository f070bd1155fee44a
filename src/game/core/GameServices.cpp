/*
 * Builds the one shared record on the first call.
 */
#include "game/core/GameServices.h"

namespace nuxa {

GameServices& GameServices::Current() {
    static GameServices services;
    return services;
}

}  // namespace nuxa
