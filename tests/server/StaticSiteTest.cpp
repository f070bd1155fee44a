// The web site beside the API (nuxa-backend --web): only files inside the folder, each with its
// type, its caching and its compression; the API unchanged on the same port.
#include <arpa/inet.h>
#include <httplib.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>
#include <zlib.h>

#include <fstream>

#include "server/BackendFixture.h"
#include "server/BackendHttpServer.h"
#include "server/StaticSite.h"

namespace nuxa::server::testing {
namespace {

// Starts a real HTTP server on a site folder written by the fixture and checks its answers: which
// paths are refused, and the type, caching and compression of the files it serves. SetUp writes
// the folder before the server starts; one test adds a file later. Get goes through the HTTP
// library's client and hands the bytes back still packed, RawGet writes the request to a socket
// itself, and one test also calls StaticSite directly. Gunzip unpacks a reply so that it can be
// compared with the plain one.
json Body(const httplib::Result& result) {
    // Parsing without exceptions: a body that is not JSON gives a discarded value instead of a
    // throw. The result must hold a response, so callers assert it first.
    return json::parse(result->body, nullptr, false);
}

void Write(const std::filesystem::path& file, const std::string& bytes) {
    std::filesystem::create_directories(file.parent_path());
    // The stream is a temporary, closed at the end of the statement, so the bytes are written out
    // before the caller goes on.
    std::ofstream(file, std::ios::binary) << bytes;
}

std::string Gunzip(const std::string& packed) {
    z_stream z{};
    // 15 is the largest window and the added 16 accepts a gzip wrapper only; a zlib or raw deflate
    // stream fails and gives an empty string.
    if (inflateInit2(&z, 15 + 16) != Z_OK) return "";
    std::string out;
    char buffer[16384];
    z.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(packed.data()));
    z.avail_in = static_cast<uInt>(packed.size());
    int result = Z_OK;
    while (result == Z_OK) {
        z.next_out = reinterpret_cast<Bytef*>(buffer);
        z.avail_out = sizeof buffer;
        result = inflate(&z, Z_NO_FLUSH);
        // avail_out is what inflate left unused: with 384 of the 16384 bytes left, 16000 are
        // appended.
        out.append(buffer, sizeof buffer - z.avail_out);
    }
    inflateEnd(&z);
    // Input that stops early ends the loop with an error code, not Z_STREAM_END, so a truncated
    // reply gives an empty string and not a partial text.
    return result == Z_STREAM_END ? out : "";
}

// The request line sent exactly as written (the library's client would encode it).
std::string RawGet(int port, const std::string& target) {
    const int sock = socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_port = htons(static_cast<uint16_t>(port));
    inet_pton(AF_INET, "127.0.0.1", &address.sin_addr);
    if (connect(sock, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0) return "";
    // "Connection: close" makes the server hang up after its answer. The read loop below ends on
    // that; a connection kept alive would leave it waiting.
    const std::string request = "GET " + target + " HTTP/1.1\r\nHost: localhost\r\nConnection: close\r\n\r\n";
    (void)!send(sock, request.data(), request.size(), MSG_NOSIGNAL);
    std::string answer;
    char buffer[4096];
    for (ssize_t n; (n = recv(sock, buffer, sizeof buffer, 0)) > 0;)
        answer.append(buffer, static_cast<size_t>(n));
    close(sock);
    return answer;
}

class StaticSiteServer : public BackendFixture {
protected:
    void SetUp() override {
        BackendFixture::SetUp();
        site = dir / "site";
        // 100 copies of a 30-character line: long and repetitive, so gzip shrinks it far below the
        // quarter the compression test allows.
        text = std::string(3000, ' ');
        for (size_t i = 0; i < text.size(); ++i) text[i] = "function nuxa() { return 1; }\n"[i % 30];
        Write(site / "index.html", "<!doctype html><title>Nuxa Star</title>" + text);
        Write(site / "nuxa-star.3f9a0c1d.js", text);
        // The length of 8 is given because the literal starts with a zero byte; without it the
        // string would end there and be empty.
        Write(site / "nuxa-star.3f9a0c1d.wasm", std::string("\0asm\1\0\0\0", 8) + text);
        Write(site / "nuxa-star.3f9a0c1d.data", text);
        Write(site / "style.css", "body { margin: 0 }");
        Write(site / "art/star.png", "\x89PNG\r\n\x1a\n");
        Write(site / "settings.json", R"({"online":{}})");
        Write(site / "fonts/Comfortaa.woff2", "wOF2");
        Write(site / "sub/index.html", "<p>sub</p>");
        Write(site / "packed.js", text);
        // Not real compressed data: the marker text shows which sibling was sent, and that it was
        // sent untouched.
        Write(site / "packed.js.gz", "pretend gzip");
        Write(site / "packed.js.br", "pretend brotli");
        Write(dir / "secret.txt", "SECRET");
        // The folder's name begins with "site" too, so comparing paths as plain text prefixes
        // would wrongly count it as inside.
        Write(dir / "site-other/secret.txt", "SECRET");
        std::filesystem::create_symlink(dir / "secret.txt", site / "link-out.txt");
        // Points at the parent of the site, so paths below it look local but resolve outside.
        std::filesystem::create_directory_symlink(dir, site / "escape");
        std::filesystem::create_symlink(site / "style.css", site / "link-in.css");
        HttpServerOptions httpOptions;
        httpOptions.webRoot = site.string();
        http = std::make_unique<BackendHttpServer>(api, httpOptions);
        std::string error;
        ASSERT_TRUE(http->Start(error)) << error;
    }
    void TearDown() override {
        // The server was built on api, so it goes before the base fixture takes its own state
        // down.
        http.reset();
        BackendFixture::TearDown();
    }
    httplib::Result Get(const std::string& path, const std::string& acceptEncoding = "") {
        httplib::Client client("127.0.0.1", http->Port());
        // The library's client would otherwise ask for and undo compression by itself.
        client.set_decompress(false);
        httplib::Headers headers;
        // An empty string adds no header here, which is a different request from one that says
        // "identity".
        if (!acceptEncoding.empty()) headers.emplace("Accept-Encoding", acceptEncoding);
        return client.Get(path.c_str(), headers);
    }

    std::filesystem::path site;
    std::string text;
    std::unique_ptr<BackendHttpServer> http;
};

TEST_F(StaticSiteServer, NothingOutsideTheFolderIsReachable) {
    std::string error;
    auto files = StaticSite::Open(site, error);
    ASSERT_TRUE(files) << error;
    // Some of these name files that exist, such as "/sub%2Findex.html" and "//style.css": encoded
    // separators, dot segments and doubled slashes are refused, not tidied up. The %00 entries
    // would turn into a valid name if the path were cut at the zero byte.
    const char* hostile[] = {
        "/../secret.txt",
        "/..%2fsecret.txt",
        "/%2e%2e/secret.txt",
        "/%2E%2E%2Fsecret.txt",
        "/sub/../../secret.txt",
        "/sub%2f..%2f..%2fsecret.txt",
        "/sub%2Findex.html",
        "/..\\secret.txt",
        "/%5c..%5csecret.txt",
        "/sub%5Cindex.html",
        "/index.html%00.png",
        "/style.css%00",
        "/./style.css",
        "/sub/./index.html",
        "/%2fstyle.css",
        "//style.css",
        "/art//star.png",
        "/link-out.txt",
        "/escape/secret.txt",
        "/escape/site-other/secret.txt",
        "/../site-other/secret.txt",
        "/%",
        "/%4",
        "/%zz",
        "/%0aindex.html",
        "/etc/passwd",
        "/missing.js",
        "relative.html",
    };
    for (const char* target : hostile) {
        SCOPED_TRACE(target);
        EXPECT_EQ(files->Serve(target, "gzip", "").status, 404);
        const std::string answer = RawGet(http->Port(), target);
        // Over the socket a 400 counts as a refusal too; the direct call above must give 404.
        EXPECT_TRUE(answer.starts_with("HTTP/1.1 404") || answer.starts_with("HTTP/1.1 400")) << answer;
        EXPECT_EQ(answer.find("SECRET"), std::string::npos);
    }
    // Links that stay inside are followed; folders answer with their page.
    EXPECT_EQ(files->Serve("/link-in.css", "", "").status, 200);
    EXPECT_EQ(*files->Serve("/sub/", "", "").body, "<p>sub</p>");
    // A folder without its closing slash still gives its page, and the query plays no part in
    // finding it.
    EXPECT_EQ(*files->Serve("/sub?x=1", "", "").body, "<p>sub</p>");
    // %79 is "y". Ordinary escapes are decoded, so the refusals above do not come from the percent
    // sign alone.
    EXPECT_EQ(*files->Serve("/st%79le.css", "", "").body, "body { margin: 0 }");
}

TEST_F(StaticSiteServer, TypesAndCaching) {
    // 31536000 seconds are 365 days of 86400.
    constexpr const char* kYear = "public, max-age=31536000, immutable";
    struct Case {
        const char* path;
        const char* type;
        const char* cache;
    };
    // Names with a hash may be kept for a year, since new content gets a new name; names that stay
    // the same must be checked again each time.
    const Case cases[] = {
        {"/", "text/html; charset=utf-8", "no-cache"},
        {"/index.html", "text/html; charset=utf-8", "no-cache"},
        {"/sub", "text/html; charset=utf-8", "no-cache"},
        {"/nuxa-star.3f9a0c1d.js", "text/javascript; charset=utf-8", kYear},
        {"/nuxa-star.3f9a0c1d.wasm", "application/wasm", kYear},
        {"/nuxa-star.3f9a0c1d.data", "application/octet-stream", kYear},
        {"/style.css", "text/css; charset=utf-8", "no-cache"},
        {"/art/star.png", "image/png", "no-cache"},
        {"/settings.json", "application/json", "no-cache"},
        {"/fonts/Comfortaa.woff2", "font/woff2", "no-cache"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.path);
        auto answer = Get(c.path);
        ASSERT_TRUE(answer);
        EXPECT_EQ(answer->status, 200);
        EXPECT_EQ(answer->get_header_value("Content-Type"), c.type);
        EXPECT_EQ(answer->get_header_value("Cache-Control"), c.cache);
        EXPECT_FALSE(answer->has_header("Content-Encoding"));
        // The client's copy is still good: nothing is sent again.
        httplib::Client client("127.0.0.1", http->Port());
        auto again = client.Get(c.path, {{"If-None-Match", answer->get_header_value("ETag")}});
        ASSERT_TRUE(again);
        EXPECT_EQ(again->status, 304);
        EXPECT_TRUE(again->body.empty());
    }
    for (const char* name : {"a.0123abcd.js", "nuxa.v2.0123456789abcdef.wasm"}) {
        EXPECT_TRUE(StaticSite::IsHashedName(name)) << name;
    }
    // In order: no hash, nothing before the hash, seven digits, a "g" that is not hexadecimal, and
    // a middle part that is no hash.
    for (const char* name : {"index.html", "abcdef12.js", "a.0123abc.js", "a.0123abcg.js", "style.min.css"}) {
        EXPECT_FALSE(StaticSite::IsHashedName(name)) << name;
    }
}

TEST_F(StaticSiteServer, CompressesWhatTheClientAccepts) {
    // Compressed here, once, for a client that takes gzip; as it is for one that does not.
    for (const char* path : {"/index.html", "/nuxa-star.3f9a0c1d.js", "/nuxa-star.3f9a0c1d.wasm"}) {
        SCOPED_TRACE(path);
        auto plain = Get(path);
        ASSERT_TRUE(plain);
        // The q value only ranks a coding; any value above zero still accepts it.
        auto packed = Get(path, "deflate, gzip;q=0.8");
        ASSERT_TRUE(packed);
        EXPECT_EQ(packed->get_header_value("Content-Encoding"), "gzip");
        EXPECT_EQ(packed->get_header_value("Vary"), "Accept-Encoding");
        // For the 3000-byte script this means fewer than 750 bytes.
        EXPECT_LT(packed->body.size(), plain->body.size() / 4);
        EXPECT_EQ(Gunzip(packed->body), plain->body);
        // The two forms need different tags, or a cache holding one could be told that it matches
        // the other.
        EXPECT_NE(packed->get_header_value("ETag"), plain->get_header_value("ETag"));
        // q=0 refuses a coding, so naming gzip is not enough to get it.
        EXPECT_FALSE(Get(path, "gzip;q=0, br;q=0")->has_header("Content-Encoding"));
    }
    // A pre-compressed sibling is preferred, by what the client takes.
    struct Case {
        const char* accept;
        const char* encoding;
        std::string body;
    };
    // Brotli wins when both are accepted or "*" is sent, and gzip is used once br is refused. An
    // empty encoding stands for a missing header, which reads as an empty string.
    const Case cases[] = {
        {"gzip, deflate, br", "br", "pretend brotli"},
        {"br;q=0, gzip", "gzip", "pretend gzip"},
        {"*", "br", "pretend brotli"},
        {"identity", "", text},
        {"", "", text},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.accept);
        auto answer = Get("/packed.js", c.accept);
        ASSERT_TRUE(answer);
        EXPECT_EQ(answer->get_header_value("Content-Encoding"), c.encoding);
        // The type comes from the requested name, not from the .br or .gz sibling that supplied
        // the bytes.
        EXPECT_EQ(answer->get_header_value("Content-Type"), "text/javascript; charset=utf-8");
        EXPECT_EQ(answer->body, c.body);
    }
    // Already compressed formats and small files are sent as they are.
    for (const char* path : {"/art/star.png", "/fonts/Comfortaa.woff2", "/style.css"}) {
        // The style sheet is the small file here, at 18 bytes.
        EXPECT_FALSE(Get(path, "gzip, br")->has_header("Content-Encoding")) << path;
    }
}

TEST_F(StaticSiteServer, TheApiStillAnswersOnTheSamePort) {
    httplib::Client client("127.0.0.1", http->Port());
    auto login = client.Post("/Client/LoginWithCustomID",
                             json{{"TitleId", kTitle}, {"CustomId", "web"}, {"CreateAccount", true}}.dump(),
                             "application/json");
    ASSERT_TRUE(login);
    EXPECT_EQ(Body(login)["code"], 200);
    // API paths never come from the folder, even when it has such a file.
    Write(site / "Client/GetTime", "from the folder");
    auto get = client.Get("/Client/GetTime");
    ASSERT_TRUE(get);
    EXPECT_EQ(get->status, 404);
    // The JSON error shows that the API side gave this 404.
    EXPECT_EQ(Body(get)["error"], "NotFound") << get->body;
    auto head = client.Head("/index.html");
    ASSERT_TRUE(head);
    EXPECT_EQ(head->status, 200);
    // HEAD gets the status of a GET but no body, though the page is not empty.
    EXPECT_TRUE(head->body.empty());
}

}  // namespace
}  // namespace nuxa::server::testing
