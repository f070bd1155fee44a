/*
 * Maps ticket hashes to an owner and expiry, holding the mutex for each lookup or insert. Remember
 * sweeps out expired entries only once the map is full; Find drops an expired one when it meets
 * it.
 */
#include "server/SessionCache.h"

#include "server/SecureRandom.h"

namespace nuxa::server {

std::string SessionCache::NewTicket(const std::string& playFabId) {
    return playFabId + "-" + RandomHex(32);
}

void SessionCache::Remember(const std::string& hash, const SessionOwner& owner, int64_t expiresMs,
                            int64_t nowMs) {
    std::lock_guard lock(mutex);
    if (sessions.size() >= kMostSessions) {
        std::erase_if(sessions, [nowMs](const auto& entry) { return entry.second.expiresMs <= nowMs; });
        // Still full of live sessions: forget them all; they are found again in the database.
        if (sessions.size() >= kMostSessions) sessions.clear();
    }
    sessions[hash] = {owner, expiresMs};
}

SessionCache::Known SessionCache::Find(const std::string& hash, int64_t nowMs, SessionOwner& owner) {
    std::lock_guard lock(mutex);
    auto it = sessions.find(hash);
    if (it == sessions.end()) return Known::No;
    // A ticket has already expired at the exact millisecond of expiresMs, as in the database
    // lookup's "expires_ms > ?".
    if (it->second.expiresMs > nowMs) {
        owner = it->second.owner;
        return Known::Live;
    }
    sessions.erase(it);
    return Known::Expired;
}

}  // namespace nuxa::server
