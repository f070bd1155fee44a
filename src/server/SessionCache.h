#pragma once
// Live sessions by ticket hash, so that checking a known ticket needs no query. Tickets are never
// withdrawn before they expire, so a session found here is live wherever the database says so
// (several processes on one database each keep their own cache). Safe to use from any thread.
#include <cstdint>
#include <mutex>
#include <optional>
#include <string>
#include <unordered_map>
#include <utility>

#include "engine/text/Text.h"
#include "server/BackendStore.h"

namespace nuxa::server {

class SessionCache {
public:
    // What the cache knows of a ticket: nothing (ask the database), live, or expired.
    enum class Known { No, Live, Expired };

    // A new ticket for the player: the PlayFab id, a dash and 32 random bytes in hex.
    static std::string NewTicket(const std::string& playFabId);

    void Remember(const std::string& hash, const SessionOwner& owner, int64_t expiresMs, int64_t nowMs);
    // Fills `owner` when the answer is Live; an expired entry is forgotten.
    Known Find(const std::string& hash, int64_t nowMs, SessionOwner& owner);

    // The owner of a live ticket: from the cache when it knows the ticket, else from
    // `lookUp(hash)`, which gives the owner and expiry of a live session in the database (or
    // nothing); what it finds is remembered.
    template <typename LookUp>
    std::optional<SessionOwner> Authenticate(const std::string& ticket, int64_t nowMs, LookUp&& lookUp) {
        if (ticket.empty()) return std::nullopt;
        const std::string hash = Sha256Hex(ticket);
        SessionOwner known;
        switch (Find(hash, nowMs, known)) {
            case Known::Live:
                return known;
            case Known::Expired:
                return std::nullopt;
            case Known::No:
                break;
        }
        std::optional<std::pair<SessionOwner, int64_t>> found = lookUp(hash);
        if (!found) return std::nullopt;
        Remember(hash, found->first, found->second, nowMs);
        return std::move(found->first);
    }

private:
    static constexpr size_t kMostSessions = 100'000;
    struct Entry {
        SessionOwner owner;
        int64_t expiresMs = 0;
    };
    std::mutex mutex;
    std::unordered_map<std::string, Entry> sessions;
};

}  // namespace nuxa::server
