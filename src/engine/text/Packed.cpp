/*
 * Packs bytes into compressed Base64 text and unpacks them again under a size limit. Unpacking
 * checks the Base64 first, then inflates piece by piece, so the limit applies while the output
 * grows.
 */
#include "engine/text/Packed.h"

#include <zlib.h>

#include "engine/text/Text.h"

namespace nuxa {

// compressBound gives the worst-case size; compress2 then sets `size` to the bytes really written.
// A failure gives an empty string.
std::string PackBytes(std::string_view bytes) {
    uLongf size = compressBound(static_cast<uLong>(bytes.size()));
    std::string out(size, '\0');
    if (compress2(reinterpret_cast<Bytef*>(out.data()), &size, reinterpret_cast<const Bytef*>(bytes.data()),
                  static_cast<uLong>(bytes.size()), Z_BEST_COMPRESSION) != Z_OK)
        return {};
    out.resize(size);
    return Base64Encode(out);
}

std::optional<std::string> UnpackBytes(std::string_view packed, size_t maxBytes) {
    std::string deflated;
    if (!TryBase64Decode(packed, deflated)) return std::nullopt;
    z_stream z{};
    if (inflateInit(&z) != Z_OK) return std::nullopt;
    z.next_in = reinterpret_cast<Bytef*>(deflated.data());
    z.avail_in = static_cast<uInt>(deflated.size());
    std::string out;
    char chunk[1 << 15];
    int status = Z_OK;
    while (status == Z_OK) {
        z.next_out = reinterpret_cast<Bytef*>(chunk);
        z.avail_out = sizeof chunk;
        // Input that ends too early makes inflate return an error once it can no longer progress,
        // which ends the loop.
        status = inflate(&z, Z_NO_FLUSH);
        if (status != Z_OK && status != Z_STREAM_END) break;
        out.append(chunk, sizeof chunk - z.avail_out);
        if (out.size() > maxBytes) {
            // This replaces even a Z_STREAM_END, so the final test refuses the result.
            status = Z_MEM_ERROR;
            break;
        }
    }
    inflateEnd(&z);
    if (status != Z_STREAM_END) return std::nullopt;
    return out;
}

}  // namespace nuxa
