// The backend's store chooser in a build without the PostgreSQL store (NUXA_POSTGRES=OFF, the
// phone build): a postgresql:// location is refused with a message instead.
#include "server/SqliteStore.h"

namespace nuxa::server {

std::unique_ptr<BackendStore> BackendStore::Open(const std::string& location, std::string& error) {
    if (IsPostgresLocation(location)) {
        error = "this build has no PostgreSQL store (built with NUXA_POSTGRES=OFF): use a SQLite file";
        return nullptr;
    }
    return SqliteStore::Open(location, error);
}

}  // namespace nuxa::server
