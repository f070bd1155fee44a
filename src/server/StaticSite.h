#pragma once
// The game's web site, served from one folder beside the Client API (nuxa-backend --web DIR), so
// that the page and the API share one origin. Only regular files inside the folder are ever
// served: a path with "." or ".." parts, an encoded slash or backslash, a NUL or a backslash is
// refused, and a symbolic link is followed only where it stays inside the folder. Anything else
// is "not found". Transport-free (BackendHttpServer puts the answer on the wire); any thread may
// call Serve.
#include <cstdint>
#include <filesystem>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>

namespace nuxa::server {

struct StaticReply {
    int status = 404;                         // 200, 304 (the client's copy is current) or 404
    std::string contentType;                  // of the file itself, whatever the encoding
    std::shared_ptr<const std::string> body;  // the bytes to send (compressed if encoding is set)
    std::string contentEncoding;              // "", "gzip" or "br"
    std::string cacheControl;
    std::string etag;
    bool varies = false;  // the answer depends on Accept-Encoding
};

class StaticSite {
public:
    // Nothing with `error` set when `root` is not a readable folder.
    static std::unique_ptr<StaticSite> Open(const std::filesystem::path& root, std::string& error);

    // `target` is the request target as sent (percent-encoded, a query allowed). A folder answers
    // with its index.html. A file with a pre-compressed sibling (NAME.br, NAME.gz) is answered
    // with the sibling when the client accepts that encoding; other text-like files of some size
    // are gzipped here (and kept, so each file is compressed once).
    StaticReply Serve(std::string_view target, std::string_view acceptEncoding,
                      std::string_view ifNoneMatch) const;

    // The path below the root that a target names, in parts joined by "/" (empty: the root);
    // nothing when the target is refused.
    static std::optional<std::string> DecodeTarget(std::string_view target);
    static std::string ContentType(const std::filesystem::path& file);
    // "app.3f9a0c1d.wasm": one part of the name is 8 or more hex digits, so its content never
    // changes under that name and it may be cached for a year.
    static bool IsHashedName(std::string_view fileName);

private:
    explicit StaticSite(std::filesystem::path root) : root(std::move(root)) {}
    // The file inside the root, with symbolic links resolved; nothing when it is not a regular
    // file inside the root.
    std::optional<std::filesystem::path> Inside(const std::filesystem::path& candidate) const;

    std::filesystem::path root;  // canonical
    struct Compressed {
        uintmax_t size = 0;
        std::filesystem::file_time_type modified;
        std::shared_ptr<const std::string> gzip;
    };
    mutable std::mutex mutex;
    mutable std::map<std::string, Compressed> compressed;
    mutable size_t compressedBytes = 0;
};

}  // namespace nuxa::server
