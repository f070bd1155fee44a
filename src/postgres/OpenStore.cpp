// Lives beside the PostgreSQL store so that only the programs that may open one link the client
// library and everything it pulls in; the game opens its embedded SQLite file directly.
#include "postgres/PostgresStore.h"
#include "server/SqliteStore.h"

namespace nuxa::server {

std::unique_ptr<BackendStore> BackendStore::Open(const std::string& location, std::string& error) {
    if (IsPostgresLocation(location)) return PostgresStore::Open(location, error);
    return SqliteStore::Open(location, error);
}

}  // namespace nuxa::server
