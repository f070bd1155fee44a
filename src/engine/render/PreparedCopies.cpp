/*
 * Hashes a PreparedKey one whole integer at a time, then folds the high half into the low.
 */
#include "engine/render/PreparedCopies.h"

namespace nuxa {

size_t PreparedKeyHash::operator()(const PreparedKey& key) const {
    uint64_t h = 1469598103934665603ull;  // FNV-1a
    for (int32_t v : key.v) {
        h ^= static_cast<uint32_t>(v);
        h *= 1099511628211ull;
    }
    return static_cast<size_t>(h ^ (h >> 32));
}

}  // namespace nuxa
