#pragma once
// Random identifiers and secrets from OpenSSL's generator.
#include <cstddef>
#include <string>

namespace nuxa::server {

// `bytes` random bytes as hex (2 digits per byte). Throws std::runtime_error when the
// generator fails, which callers treat as an internal error.
std::string RandomHex(size_t bytes, bool upperCase = false);

}  // namespace nuxa::server
