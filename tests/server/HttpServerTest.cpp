/*
 * Drives the backend's HTTP server over real loopback sockets and checks what a client sees:
 * statuses, JSON envelopes, headers and log lines. The fixture puts a server on top of the api
 * that BackendFixture provides, so a test that changes the backend's options calls Start() first
 * and StartHttp() second. Ordinary requests go through httplib's client, while RawExchange sends
 * bytes that such a client would not produce. The tests for hostile and slow peers finish with a
 * normal login, which shows that the server still answers others. The TLS test makes its own
 * certificate and has the client verify it.
 */
#include <arpa/inet.h>
#include <httplib.h>
#include <netinet/in.h>
#include <openssl/evp.h>
#include <openssl/pem.h>
#include <openssl/x509.h>
#include <openssl/x509v3.h>
#include <sys/resource.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <vector>

#include "engine/platform/Log.h"
#include "server/BackendFixture.h"
#include "server/BackendHttpServer.h"

namespace nuxa::server::testing {
namespace {

class HttpServer : public BackendFixture {
protected:
    void SetUp() override {
        BackendFixture::SetUp();
        StartHttp({});
    }
    // The server goes before the base fixture is torn down, as it was built on the api from there.
    void TearDown() override {
        http.reset();
        BackendFixture::TearDown();
    }
    // A failed ASSERT returns from this helper alone. In SetUp that still skips the test body, but
    // a test that calls StartHttp itself runs on with a server that did not start.
    void StartHttp(HttpServerOptions httpOptions) {
        // Without this reset the old server would live until the new one had been built, because
        // the assignment below evaluates its right side first.
        http.reset();
        http = std::make_unique<BackendHttpServer>(api, std::move(httpOptions));
        std::string error;
        ASSERT_TRUE(http->Start(error)) << error;
    }
    // The port is read now, so a client made before another StartHttp() would keep the old
    // server's port.
    httplib::Client Client() {
        httplib::Client client("127.0.0.1", http->Port());
        client.set_keep_alive(true);
        return client;
    }
    std::unique_ptr<BackendHttpServer> http;
};

// The result must hold an answer, so callers assert that first. A body that is not JSON throws,
// which fails the test.
json Body(const httplib::Result& result) {
    return json::parse(result->body);
}

TEST_F(HttpServer, SpeaksTheServiceProtocolOnAKeptAliveConnection) {
    // Capturing starts before the login so that the search for the ticket below covers that
    // request's log lines too.
    nuxa::LogCapture log;
    auto client = Client();
    auto login =
        client.Post("/Client/LoginWithCustomID?sdk=XPlatCppSdk-3.0", {{"X-PlayFabSDK", "XPlatCppSdk-3.0"}},
                    json{{"TitleId", kTitle}, {"CustomId", "dev"}, {"CreateAccount", true}}.dump(),
                    "application/json; charset=utf-8");
    ASSERT_TRUE(login);
    ASSERT_EQ(login->status, 200);
    EXPECT_TRUE(login->has_header("X-RequestId"));
    const std::string ticket = Body(login)["data"]["SessionTicket"];
    // Well past the library's default of 5 requests per connection.
    for (int i = 0; i < 20; ++i) {
        // The player is new, so its data versions count from 1: the write with i = 0 answers 1 and
        // the last one, i = 19, answers 20.
        auto answer = client.Post("/Client/UpdateUserData", {{"X-Authorization", ticket}},
                                  json{{"Data", {{"n", std::to_string(i)}}}}.dump(), "application/json");
        ASSERT_TRUE(answer) << "request " << i << ": " << httplib::to_string(answer.error());
        EXPECT_EQ(Body(answer)["data"]["DataVersion"], i + 1);
    }
    EXPECT_GE(log.Count("BACKEND: POST /Client/UpdateUserData 200 OK"), 20u);
    // The ticket is what authorises the player's calls, so it must not turn up in the log.
    for (const auto& line : log.Lines()) EXPECT_EQ(line.find(ticket), std::string::npos) << line;
}

TEST_F(HttpServer, ErrorsComeAsEnvelopes) {
    auto client = Client();
    struct Case {
        const char* method;
        const char* path;
        std::string body;
        const char* contentType;
        int status;
        const char* error;
    };
    // No row sends a ticket. The first two therefore also fix the order of the checks: the wrong
    // content type gets 400 and not 401, so it is looked at before the sign-in. The oversized body
    // is ten bytes over the limit and all spaces, and must give 413 rather than a parse error.
    const Case cases[] = {
        {"POST", "/Client/GetTime", "{}", "application/json", 401, "NotAuthenticated"},
        {"POST", "/Client/GetTime", "{}", "text/plain", 400, "InvalidContentType"},
        {"POST", "/Client/NoSuchCall", "{}", "application/json", 404, "NotFound"},
        {"POST", "/Server/GetTime", "{}", "application/json", 404, "NotFound"},
        {"GET", "/Client/GetTime", "", "", 404, "NotFound"},
        {"POST", "/Client/LoginWithCustomID", std::string(ClientApi::kMaxBodyBytes + 10, ' '),
         "application/json", 413, "InvalidParams"},
        {"POST", "/Client/LoginWithCustomID", "{\"TitleId\":", "application/json", 400, "InvalidParams"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.method) + " " + c.path);
        // The GET row's body and content type are not sent.
        auto answer =
            std::string(c.method) == "GET" ? client.Get(c.path) : client.Post(c.path, c.body, c.contentType);
        ASSERT_TRUE(answer) << httplib::to_string(answer.error());
        EXPECT_EQ(answer->status, c.status);
        json body = Body(answer);
        EXPECT_EQ(body["code"], c.status);
        EXPECT_EQ(body["error"], c.error);
        EXPECT_TRUE(body.contains("errorCode"));
        // The SDKs' header turns every error into HTTP 200 with the real code in the body.
        auto reported =
            std::string(c.method) == "GET"
                ? client.Get(c.path, {{"X-ReportErrorAsSuccess", "true"}})
                : client.Post(c.path, {{"X-ReportErrorAsSuccess", "true"}}, c.body, c.contentType);
        // The same request again, now with the header: HTTP says 200 and only the envelope's code
        // still tells the failure.
        ASSERT_TRUE(reported);
        EXPECT_EQ(reported->status, 200);
        EXPECT_EQ(Body(reported)["code"], c.status);
    }
}

// Sends raw bytes on a fresh connection and returns the answer: its head and as much body as its
// Content-Length says (or what came within a second).
std::string RawExchange(int port, const std::string& bytes) {
    const int sock = socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_port = htons(static_cast<uint16_t>(port));
    inet_pton(AF_INET, "127.0.0.1", &address.sin_addr);
    timeval timeout{1, 0};
    // The timeout applies to each recv. When nothing comes for a second, recv returns -1 and the
    // loop ends, so a connection that the server keeps open cannot hang the test.
    setsockopt(sock, SOL_SOCKET, SO_RCVTIMEO, &timeout, sizeof timeout);
    std::string answer;
    // If the connection fails, the answer stays empty and the caller's status line check reports
    // it.
    if (connect(sock, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0) {
        send(sock, bytes.data(), bytes.size(), MSG_NOSIGNAL);
        char buffer[4096];
        ssize_t n;
        while ((n = recv(sock, buffer, sizeof buffer, 0)) > 0) {
            answer.append(buffer, static_cast<size_t>(n));
            const auto head = answer.find("\r\n\r\n");
            // The header is matched in exactly this spelling; its 16 characters are skipped to
            // reach the number. With the blank line at offset 80 and a length of 50, the answer is
            // complete at 80 + 4 + 50 = 134 bytes.
            const auto length = answer.find("Content-Length: ");
            if (head != std::string::npos && length != std::string::npos &&
                answer.size() >= head + 4 + std::stoul(answer.substr(length + 16))) {
                break;
            }
        }
    }
    close(sock);
    return answer;
}

TEST_F(HttpServer, HostileRequestsGetEnvelopesAndTheServerKeepsServing) {
    struct Case {
        std::string request;
        const char* statusLine;
        const char* error;
    };
    // %FF can't occur in UTF-8, a lone %C3 lacks its second byte, and 0x28 is no continuation of
    // 0xC3. The row that starts with a NUL gives its length, 3 + 4 = 7 bytes, since a plain
    // literal would end at the NUL and send nothing. In the chunked row, zz is not a hexadecimal
    // chunk size.
    const Case cases[] = {
        // Paths that are not UTF-8 once decoded end up quoted in the error message.
        {"GET /%FF HTTP/1.1\r\nHost: x\r\n\r\n", "HTTP/1.1 404", "NotFound"},
        {"POST /Client/Get%C3 HTTP/1.1\r\nHost: x\r\nContent-Length: 0\r\n\r\n", "HTTP/1.1 404", "NotFound"},
        {"GET /\xC3\x28 HTTP/1.1\r\nHost: x\r\n\r\n", "HTTP/1.1 404", "NotFound"},
        {"GARBAGE\r\n\r\n", "HTTP/1.1 400", "InvalidParams"},
        {"GET / HTTP/9.9\r\n\r\n", "HTTP/1.1 400", "InvalidParams"},
        {std::string("\0\1\2\r\n\r\n", 7), "HTTP/1.1 400", "InvalidParams"},
        {"POST /Client/GetTime\r\n\r\n", "HTTP/1.1 400", "InvalidParams"},
        {"POST /Client/GetTime HTTP/1.1\r\nTransfer-Encoding: chunked\r\nContent-Type: application/json\r\n"
         "\r\nzz\r\n\r\n",
         "HTTP/1.1 400", "InvalidParams"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.request);
        // Each case gets its own connection, so one that the server closes after bad input does
        // not affect the next.
        const std::string answer = RawExchange(http->Port(), c.request);
        // rfind from position 0 can only match at the start, so this is a prefix test.
        EXPECT_EQ(answer.rfind(c.statusLine, 0), 0u) << answer;
        const auto body = answer.find("\r\n\r\n");
        ASSERT_NE(body, std::string::npos) << answer;
        // Parsing without exceptions gives a discarded value for bad JSON, so the check below
        // fails with the whole answer printed.
        const json envelope = json::parse(answer.substr(body + 4), nullptr, false);
        ASSERT_TRUE(envelope.is_object()) << answer;
        EXPECT_EQ(envelope.value("error", ""), c.error);
    }
    auto client = Client();
    auto login = client.Post("/Client/LoginWithCustomID",
                             json{{"TitleId", kTitle}, {"CustomId", "dev"}, {"CreateAccount", true}}.dump(),
                             "application/json");
    ASSERT_TRUE(login) << httplib::to_string(login.error());
    EXPECT_EQ(login->status, 200);
}

TEST_F(HttpServer, SlowClientsDoNotHoldUpOthers) {
    // The slow side and the server side of each connection both live in this process.
    rlimit files{};
    getrlimit(RLIMIT_NOFILE, &files);
    // Raises the soft limit to 4096, or to the hard limit if that is lower, and never lowers it: a
    // soft limit of 1024 under a large hard limit becomes 4096.
    files.rlim_cur = std::max<rlim_t>(files.rlim_cur, std::min<rlim_t>(files.rlim_max, 4096));
    setrlimit(RLIMIT_NOFILE, &files);
    // 500 connections with both ends in this process take 1000 descriptors; the rest is room for
    // everything else that is open.
    if (files.rlim_cur < 1200) GTEST_SKIP() << "too few file descriptors allowed";

    // Each sends the start of a request and then nothing, as a client trickling headers does.
    std::vector<int> slow;
    for (int i = 0; i < 500; ++i) {
        const int sock = socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_port = htons(static_cast<uint16_t>(http->Port()));
        inet_pton(AF_INET, "127.0.0.1", &address.sin_addr);
        ASSERT_EQ(connect(sock, reinterpret_cast<sockaddr*>(&address), sizeof address), 0);
        const std::string head = "POST /Client/GetTime HTTP/1.1\r\nHost: x\r\n";
        send(sock, head.data(), head.size(), MSG_NOSIGNAL);
        slow.push_back(sock);
    }
    auto client = Client();
    // Generous for a loaded machine; with a fixed pool of threads this waited for the slow
    // clients' read timeouts, tens of seconds.
    client.set_connection_timeout(5);
    client.set_read_timeout(5);
    auto login = client.Post("/Client/LoginWithCustomID",
                             json{{"TitleId", kTitle}, {"CustomId", "dev"}, {"CreateAccount", true}}.dump(),
                             "application/json");
    // Closed before the assertions, because a failing ASSERT returns at once and would leave these
    // sockets open.
    for (int sock : slow) close(sock);
    ASSERT_TRUE(login) << httplib::to_string(login.error());
    EXPECT_EQ(login->status, 200);
}

TEST_F(HttpServer, ThrottledWritesCarryRetryAfter) {
    options.userDataWrites = ServerOptions::RateLimit{1, std::chrono::seconds(60)};
    const auto now = std::chrono::steady_clock::now();
    // The clock stands still, so no time passes between the two writes and the wait is exactly the
    // full 60 seconds. `now` is captured by value to stay valid inside the option.
    options.steadyClock = [now] { return now; };  // a whole minute still to wait
    Start();
    // The server from SetUp was built before the backend was started again, so a new one is needed
    // to reach the new limit.
    StartHttp({});
    auto client = Client();
    auto login = client.Post("/Client/LoginWithCustomID",
                             json{{"TitleId", kTitle}, {"CustomId", "dev"}, {"CreateAccount", true}}.dump(),
                             "application/json");
    ASSERT_TRUE(login);
    const std::string ticket = Body(login)["data"]["SessionTicket"];
    const std::string write = json{{"Data", {{"n", "1"}}}}.dump();
    auto first =
        client.Post("/Client/UpdateUserData", {{"X-Authorization", ticket}}, write, "application/json");
    ASSERT_TRUE(first);
    EXPECT_EQ(first->status, 200);
    auto second =
        client.Post("/Client/UpdateUserData", {{"X-Authorization", ticket}}, write, "application/json");
    ASSERT_TRUE(second);
    EXPECT_EQ(second->status, 429);
    EXPECT_EQ(second->get_header_value("Retry-After"), "60");
    EXPECT_EQ(Body(second)["retryAfterSeconds"], 60);
}

TEST_F(HttpServer, RefusesAPortThatIsAlreadyTaken) {
    HttpServerOptions same;
    // The fixture's server still holds this port, so the second bind has to fail.
    same.port = http->Port();
    BackendHttpServer second(api, same);
    std::string error;
    EXPECT_FALSE(second.Start(error));
    EXPECT_TRUE(second.AddressInUse());
    EXPECT_NE(error.find("already in use"), std::string::npos) << error;
}

// A throwaway self-signed certificate for 127.0.0.1.
void WriteCertificate(const std::filesystem::path& certFile, const std::filesystem::path& keyFile) {
    EVP_PKEY* key = EVP_RSA_gen(2048);
    X509* cert = X509_new();
    ASN1_INTEGER_set(X509_get_serialNumber(cert), 1);
    X509_gmtime_adj(X509_getm_notBefore(cert), 0);
    X509_gmtime_adj(X509_getm_notAfter(cert), 3600);
    X509_set_pubkey(cert, key);
    X509_NAME* name = X509_get_subject_name(cert);
    X509_NAME_add_entry_by_txt(name, "CN", MBSTRING_ASC, reinterpret_cast<const unsigned char*>("127.0.0.1"),
                               -1, -1, 0);
    // Issuer and subject are the same name and the certificate is signed with its own key, so a
    // client can use the file itself as its trusted authority.
    X509_set_issuer_name(cert, name);
    // The address is given as an IP entry of the alternative names, which is where a TLS client
    // looks for a numeric host.
    X509_EXTENSION* san = X509V3_EXT_conf_nid(nullptr, nullptr, NID_subject_alt_name, "IP:127.0.0.1");
    // X509_add_ext stores a copy, so the original is still ours to free.
    X509_add_ext(cert, san, -1);
    X509_EXTENSION_free(san);
    // Signing comes last because the signature covers the fields set above.
    X509_sign(cert, key, EVP_sha256());
    FILE* out = std::fopen(certFile.c_str(), "wb");
    PEM_write_X509(out, cert);
    std::fclose(out);
    out = std::fopen(keyFile.c_str(), "wb");
    // No cipher is given, so the key is written unencrypted and can be loaded without a
    // passphrase.
    PEM_write_PrivateKey(out, key, nullptr, nullptr, 0, nullptr, nullptr);
    std::fclose(out);
    X509_free(cert);
    EVP_PKEY_free(key);
}

TEST_F(HttpServer, ServesHttpsWithACertificate) {
    WriteCertificate(dir / "cert.pem", dir / "key.pem");
    // Port 0 lets the system choose a free port, which Port() then tells.
    StartHttp({"127.0.0.1", 0, (dir / "cert.pem").string(), (dir / "key.pem").string()});
    ASSERT_TRUE(http->UsesTls());
    httplib::SSLClient client("127.0.0.1", http->Port());
    client.set_ca_cert_path((dir / "cert.pem").string());
    client.enable_server_certificate_verification(true);
    auto login = client.Post("/Client/LoginWithCustomID",
                             json{{"TitleId", kTitle}, {"CustomId", "dev"}, {"CreateAccount", true}}.dump(),
                             "application/json");
    ASSERT_TRUE(login) << httplib::to_string(login.error());
    EXPECT_EQ(Body(login)["data"]["NewlyCreated"], true);

    std::string error;
    // With a certificate path that does not exist, Start must fail instead of falling back to
    // plain HTTP.
    BackendHttpServer broken(api,
                             {"127.0.0.1", 0, (dir / "missing.pem").string(), (dir / "key.pem").string()});
    EXPECT_FALSE(broken.Start(error));
}

}  // namespace
}  // namespace nuxa::server::testing
