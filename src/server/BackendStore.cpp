/*
 * Tells PostgreSQL URIs from SQLite file paths by their lower-case scheme prefix.
 */
#include "server/BackendStore.h"

namespace nuxa::server {

bool BackendStore::IsPostgresLocation(const std::string& location) {
    return location.starts_with("postgresql://") || location.starts_with("postgres://");
}

}  // namespace nuxa::server
