/*
 * Fills a buffer from OpenSSL's generator and spells each byte as two hex digits, high half first,
 * so byte 0x3A gives "3A" or "3a" and 8 bytes give 16 characters.
 */
#include "server/SecureRandom.h"

#include <openssl/rand.h>

#include <stdexcept>
#include <vector>

namespace nuxa::server {

std::string RandomHex(size_t bytes, bool upperCase) {
    std::vector<unsigned char> buffer(bytes);
    if (RAND_bytes(buffer.data(), static_cast<int>(buffer.size())) != 1) {
        throw std::runtime_error("random generator failed");
    }
    const char* digits = upperCase ? "0123456789ABCDEF" : "0123456789abcdef";
    std::string text;
    text.reserve(bytes * 2);
    for (unsigned char b : buffer) {
        text += digits[b >> 4];
        text += digits[b & 15];
    }
    return text;
}

}  // namespace nuxa::server
