/*
 * Turns a request target into a complete reply: the target is decoded to a relative path, resolved
 * to a real file under the root, matched with an encoding the client accepts, and given a tag that
 * may end the work with a 304 before any content is read. Both the file and its pre-compressed
 * siblings pass through the same containment check before they are opened. The one piece of
 * changing state is the cache of gzipped bodies, guarded by a mutex; bodies are shared pointers,
 * so a reply keeps its bytes even after the cache drops them.
 */
#include "server/StaticSite.h"

#include <zlib.h>

#include <cctype>
#include <cstdio>
#include <fstream>
#include <sstream>
#include <vector>

namespace nuxa::server {
namespace {

constexpr const char* kImmutable = "public, max-age=31536000, immutable";
// Everything else is checked again on each use (an unchanged file costs a 304).
constexpr const char* kRevalidate = "no-cache";
// In bytes of the plain file; a smaller one is sent as it is unless it has a pre-compressed
// sibling.
constexpr uintmax_t kSmallestToCompress = 1024;
// Limits the sum of the gzipped bodies kept in memory, 67108864 bytes; the keys and the map itself
// are not counted.
constexpr size_t kMostCompressedBytes = 64 * 1024 * 1024;

// The compressible flag governs only the gzip made while serving. A .br or .gz sibling is used
// whatever the flag says.
struct Type {
    const char* extension;
    const char* contentType;
    bool compressible;
};

// Extensions must be written in lower case with their dot, because FindType lowers the file's
// extension before comparing.
const Type kTypes[] = {
    {".html", "text/html; charset=utf-8", true},
    {".htm", "text/html; charset=utf-8", true},
    {".js", "text/javascript; charset=utf-8", true},
    {".mjs", "text/javascript; charset=utf-8", true},
    {".css", "text/css; charset=utf-8", true},
    {".json", "application/json", true},
    {".map", "application/json", true},
    {".webmanifest", "application/manifest+json", true},
    {".wasm", "application/wasm", true},
    {".data", "application/octet-stream", true},
    {".txt", "text/plain; charset=utf-8", true},
    {".xml", "application/xml", true},
    {".svg", "image/svg+xml", true},
    {".ttf", "font/ttf", true},
    {".otf", "font/otf", true},
    {".woff", "font/woff", false},
    {".woff2", "font/woff2", false},
    {".png", "image/png", false},
    {".jpg", "image/jpeg", false},
    {".jpeg", "image/jpeg", false},
    {".gif", "image/gif", false},
    {".webp", "image/webp", false},
    {".ico", "image/x-icon", false},
    {".ogg", "audio/ogg", false},
    {".mp3", "audio/mpeg", false},
    {".wav", "audio/wav", false},
    {".gz", "application/gzip", false},
    {".br", "application/octet-stream", false},
};

// Looks at the last extension only, so "data.json.gz" is found as ".gz". The result points into
// the static table and stays valid; null means an unknown extension, which callers send as
// application/octet-stream and never compress.
const Type* FindType(const std::filesystem::path& file) {
    std::string extension = file.extension().string();
    for (char& c : extension) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    for (const auto& type : kTypes) {
        if (extension == type.extension) return &type;
    }
    return nullptr;
}

int HexValue(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

// Whether the client takes `coding` (q above 0, by name or through "*").
bool Accepts(std::string_view header, std::string_view coding) {
    // Kept apart because a coding listed by name outranks "*": for "gzip;q=0, *" named is false
    // and star is true, so gzip is refused while br is accepted. An empty header leaves both unset
    // and gives false.
    std::optional<bool> named, star;
    size_t at = 0;
    while (at <= header.size()) {
        size_t end = header.find(',', at);
        if (end == std::string_view::npos) end = header.size();
        std::string_view item = header.substr(at, end - at);
        // Moves past the comma; after the last item this is size + 1, which ends the loop.
        at = end + 1;
        const size_t semicolon = item.find(';');
        std::string_view name = item.substr(0, semicolon);
        while (!name.empty() && (name.front() == ' ' || name.front() == '\t')) name.remove_prefix(1);
        while (!name.empty() && (name.back() == ' ' || name.back() == '\t')) name.remove_suffix(1);
        double q = 1;
        if (semicolon != std::string_view::npos) {
            std::string params(item.substr(semicolon + 1));
            const size_t qAt = params.find("q=");
            // atof gives 0 for text that is not a number, so a malformed weight counts as a
            // refusal.
            if (qAt != std::string::npos) q = std::atof(params.c_str() + qAt + 2);
        }
        std::string lower;
        for (char c : name) lower += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
        if (lower == coding) named = q > 0;
        if (lower == "*") star = q > 0;
    }
    return named.value_or(star.value_or(false));
}

std::optional<std::string> ReadWhole(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    if (!in) return std::nullopt;
    std::ostringstream bytes;
    // An empty file comes back as an empty string, not as nothing: inserting no characters sets a
    // failure on the output stream, while the check below looks at the input stream.
    bytes << in.rdbuf();
    if (in.bad()) return std::nullopt;
    return std::move(bytes).str();
}

std::optional<std::string> Gzip(const std::string& bytes) {
    z_stream z{};
    // A window of 15 bits is zlib's largest, and adding 16 asks for a gzip header and trailer
    // instead of the zlib ones, as the "gzip" content coding requires.
    if (deflateInit2(&z, 6, Z_DEFLATED, 15 + 16, 8, Z_DEFAULT_STRATEGY) != Z_OK) return std::nullopt;
    // Sized to zlib's worst case, so that a single deflate call with Z_FINISH can take all the
    // input without a loop.
    std::string out(deflateBound(&z, static_cast<uLong>(bytes.size())) + 32, '\0');
    z.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(bytes.data()));
    z.avail_in = static_cast<uInt>(bytes.size());
    z.next_out = reinterpret_cast<Bytef*>(out.data());
    z.avail_out = static_cast<uInt>(out.size());
    const int result = deflate(&z, Z_FINISH);
    out.resize(z.total_out);
    deflateEnd(&z);
    // Any other result means the stream was not completed, and a cut-off gzip body must not be
    // sent.
    if (result != Z_STREAM_END) return std::nullopt;
    return out;
}

}  // namespace

std::unique_ptr<StaticSite> StaticSite::Open(const std::filesystem::path& root, std::string& error) {
    std::error_code failed;
    // The root is stored in canonical form because Inside compares it with canonical paths; a link
    // or ".." left in it would make every file look as if it were outside.
    const auto canonical = std::filesystem::canonical(root, failed);
    if (failed || !std::filesystem::is_directory(canonical, failed)) {
        error = "the web folder " + root.string() + " is not a folder";
        return nullptr;
    }
    // make_unique cannot reach the private constructor, hence the plain new.
    return std::unique_ptr<StaticSite>(new StaticSite(canonical));
}

std::optional<std::string> StaticSite::DecodeTarget(std::string_view target) {
    // The query is cut off before decoding, so an encoded "%3F" stays part of the file name. For
    // example "/a%20b/c.js?v=1" becomes "a b/c.js".
    target = target.substr(0, target.find_first_of("?#"));
    if (target.empty() || target.front() != '/') return std::nullopt;
    std::string decoded;
    for (size_t i = 0; i < target.size(); ++i) {
        char c = target[i];
        bool escaped = false;
        if (c == '%') {
            // Both digits must exist: "/%4" has i = 1 and size 3, so it is refused, while "/%41"
            // has size 4 and gives "A".
            if (i + 2 >= target.size()) return std::nullopt;
            const int high = HexValue(target[i + 1]), low = HexValue(target[i + 2]);
            if (high < 0 || low < 0) return std::nullopt;
            // Decoding happens once only: "%252e" becomes the literal text "%2e", not a dot.
            c = static_cast<char>(high * 16 + low);
            i += 2;
            escaped = true;
        }
        // An encoded slash would join what the client sent as one part to the path; a backslash is
        // a separator somewhere; control characters (NUL first) name no file of a site.
        if ((escaped && c == '/') || c == '\\' || static_cast<unsigned char>(c) < 0x20 || c == 0x7F) {
            return std::nullopt;
        }
        decoded += c;
    }
    std::string path;
    size_t at = 1;
    while (at <= decoded.size()) {
        size_t end = decoded.find('/', at);
        if (end == std::string::npos) end = decoded.size();
        const std::string part = decoded.substr(at, end - at);
        at = end + 1;
        // Tested on decoded text, so "%2e%2e" is refused just like "..".
        if (part == "." || part == "..") return std::nullopt;
        if (part.empty()) {
            // An empty part is accepted only at the very end: "/" gives the empty path and "/a/"
            // gives "a", but "/a//b" is refused.
            if (end != decoded.size()) return std::nullopt;  // "//"
            continue;
        }
        if (!path.empty()) path += '/';
        path += part;
    }
    return path;
}

std::string StaticSite::ContentType(const std::filesystem::path& file) {
    const Type* type = FindType(file);
    return type ? type->contentType : "application/octet-stream";
}

// "app.min.js" fails because "min" is too short, and "app-3f9a0c1d.js" fails because it has just
// one dot. Decimal digits are hex digits too, so "notes.20240131.txt" passes and is served as
// immutable.
bool StaticSite::IsHashedName(std::string_view fileName) {
    // The parts between the first and the last dot.
    const size_t first = fileName.find('.');
    const size_t last = fileName.rfind('.');
    if (first == std::string_view::npos || first == last) return false;
    std::string_view middle = fileName.substr(first + 1, last - first - 1);
    while (!middle.empty()) {
        const size_t dot = middle.find('.');
        const std::string_view part = middle.substr(0, dot);
        bool hex = part.size() >= 8;
        for (char c : part) hex = hex && HexValue(c) >= 0;
        if (hex) return true;
        if (dot == std::string_view::npos) break;
        middle.remove_prefix(dot + 1);
    }
    return false;
}

std::optional<std::filesystem::path> StaticSite::Inside(const std::filesystem::path& candidate) const {
    std::error_code failed;
    // Resolving links first means the comparison below judges where the file really is; a path
    // that does not exist fails here.
    const auto real = std::filesystem::canonical(candidate, failed);
    if (failed || !std::filesystem::is_regular_file(real, failed)) return std::nullopt;
    // Compared part by part, so that /site-other is not inside /site.
    auto r = root.begin();
    auto c = real.begin();
    for (; r != root.end(); ++r, ++c) {
        // The end test must come before the dereference, since the real path may have fewer parts
        // than the root.
        if (c == real.end() || *r != *c) return std::nullopt;
    }
    return real;
}

// The reply starts as a 404 and gets another status only at the 304 branch or at the very end, so
// each early return is "not found".
StaticReply StaticSite::Serve(std::string_view target, std::string_view acceptEncoding,
                              std::string_view ifNoneMatch) const {
    StaticReply reply;
    const auto relative = DecodeTarget(target);
    if (!relative) return reply;
    std::filesystem::path wanted = root / *relative;
    std::error_code failed;
    if (relative->empty() || std::filesystem::is_directory(wanted, failed)) wanted /= "index.html";
    const auto file = Inside(wanted);
    if (!file) return reply;

    // The type and cache rule follow the name that was asked for, not the target of a link.
    const Type* type = FindType(wanted);
    reply.contentType = type ? type->contentType : "application/octet-stream";
    reply.cacheControl = IsHashedName(wanted.filename().string()) ? kImmutable : kRevalidate;
    const auto size = std::filesystem::file_size(*file, failed);
    const auto modified = std::filesystem::last_write_time(*file, failed);
    if (failed) return reply;

    // Pre-compressed siblings sit beside the name that was asked for.
    std::optional<std::filesystem::path> sibling;
    // "br" comes first and so wins when both siblings exist and both codings are accepted; weights
    // only decide yes or no. The loop goes on without a match, because varies must be set even for
    // a client that takes neither.
    for (const char* coding : {"br", "gzip"}) {
        const auto candidate = Inside(wanted.string() + (coding == std::string_view("br") ? ".br" : ".gz"));
        if (!candidate) continue;
        reply.varies = true;
        if (!sibling && Accepts(acceptEncoding, coding)) {
            sibling = candidate;
            reply.contentEncoding = coding;
        }
    }
    const bool compressHere = !sibling && type && type->compressible && size >= kSmallestToCompress;
    if (compressHere) {
        // Set before the client's header is looked at, so a shared cache does not hand the plain
        // answer to everyone or the gzipped one to a client that cannot read it.
        reply.varies = true;
        if (Accepts(acceptEncoding, "gzip")) reply.contentEncoding = "gzip";
    }

    char tag[80];
    // The encoding is part of the tag, so the plain and compressed forms never match each other. A
    // gzipped 4096-byte file gets "1000-", its time in hex, then "-gzip". The longest result, 16
    // digits for each number, is about 40 characters and fits the buffer.
    std::snprintf(tag, sizeof tag, "\"%jx-%llx%s%s\"", size,
                  static_cast<unsigned long long>(modified.time_since_epoch().count()),
                  reply.contentEncoding.empty() ? "" : "-", reply.contentEncoding.c_str());
    reply.etag = tag;
    // A substring search handles a list of tags and the weak "W/" prefix; the quotes inside the
    // tag stop it from matching part of a longer one.
    if (!ifNoneMatch.empty() && ifNoneMatch.find(reply.etag) != std::string_view::npos) {
        reply.status = 304;
        return reply;
    }

    if (sibling) {
        auto bytes = ReadWhole(*sibling);
        // A fresh reply drops the headers filled in so far, leaving a bare 404.
        if (!bytes) return StaticReply{};
        reply.body = std::make_shared<const std::string>(std::move(*bytes));
    } else if (reply.contentEncoding == "gzip") {
        {
            std::lock_guard lock(mutex);
            auto it = compressed.find(file->string());
            // Size and time must both match, so an edited file is compressed again and replaces
            // its old entry.
            if (it != compressed.end() && it->second.size == size && it->second.modified == modified) {
                reply.body = it->second.gzip;
            }
        }
        // Reading and compressing run without the lock, so a large file does not hold up other
        // requests. Two threads may compress the same file at once; the later one simply replaces
        // the entry.
        if (!reply.body) {
            auto bytes = ReadWhole(*file);
            auto packed = bytes ? Gzip(*bytes) : std::nullopt;
            if (!packed) return StaticReply{};
            reply.body = std::make_shared<const std::string>(std::move(*packed));
            std::lock_guard lock(mutex);
            // The whole cache is emptied instead of choosing entries to drop. Replies already
            // handed out keep their own shared pointer to the bytes.
            if (compressedBytes + reply.body->size() > kMostCompressedBytes) {
                compressed.clear();
                compressedBytes = 0;
            }
            auto& entry = compressed[file->string()];
            // The old body's size must be taken off before the entry is overwritten. With 1000
            // bytes kept, replacing 300 by 200 leaves 900; the unsigned difference may wrap, but
            // the sum still comes out right.
            compressedBytes += reply.body->size() - (entry.gzip ? entry.gzip->size() : 0);
            entry = {size, modified, reply.body};
        }
    } else {
        auto bytes = ReadWhole(*file);
        if (!bytes) return StaticReply{};
        reply.body = std::make_shared<const std::string>(std::move(*bytes));
    }
    reply.status = 200;
    return reply;
}

}  // namespace nuxa::server
