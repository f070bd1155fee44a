// One Client API call through the handler that both the HTTP server and the game's in-process
// transport use. Input: the operation (the path after /Client/) on the first line, then "1" on
// the second line to send a valid session ticket (anything else is sent as the ticket itself),
// then the body. Every answer must be a JSON envelope whose code matches the HTTP status.
#include <unistd.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <string_view>

#include "engine/platform/Log.h"
#include "server/BackendStore.h"
#include "server/ClientApi.h"

namespace {

constexpr const char* kTitle = "NX7Q2";

struct Backend {
    std::shared_ptr<nuxa::server::ClientApi> api;
    std::string ticket;
};

Backend& Shared() {
    static Backend backend = [] {
        nuxa::Log::SetEcho(false);
        std::string pattern = (std::filesystem::temp_directory_path() / "nuxa-fuzz-api-XXXXXX").string();
        if (!mkdtemp(pattern.data())) std::abort();
        std::string error;
        std::shared_ptr<nuxa::server::BackendStore> store =
            nuxa::server::BackendStore::Open(std::filesystem::path(pattern) / "backend.sqlite", error);
        if (!store) std::abort();
        nuxa::server::ServerOptions options;
        options.titleId = kTitle;
        options.titleData = {{"Version", "1.0_1.1"}, {"MaxCrashEndlessOpps", "3"}};
        // Ranked rounds offered, with no checking game: records are read, never re-played.
        options.ranked.checker = std::make_shared<nuxa::server::RoundChecker>("", "", 1);
        Backend made{std::make_shared<nuxa::server::ClientApi>(store, options), {}};
        const auto login = made.api->Handle({"LoginWithCustomID",
                                             R"({"TitleId":"NX7Q2","CustomId":"fuzz","CreateAccount":true})",
                                             "", "127.0.0.1"});
        made.ticket = nlohmann::json::parse(login.body)["data"]["SessionTicket"];
        return made;
    }();
    return backend;
}

std::string_view Line(std::string_view& rest) {
    const size_t end = rest.find('\n');
    const std::string_view line = rest.substr(0, end);
    rest = end == std::string_view::npos ? std::string_view() : rest.substr(end + 1);
    return line;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    Backend& backend = Shared();
    std::string_view rest(reinterpret_cast<const char*>(data), size);
    const std::string_view operation = Line(rest);
    const std::string_view ticketLine = Line(rest);
    const std::string_view ticket = ticketLine == "1" ? std::string_view(backend.ticket) : ticketLine;
    const auto answer = backend.api->Handle({operation, rest, ticket, "127.0.0.1"});
    const auto envelope = nlohmann::json::parse(answer.body, nullptr, false);
    if (envelope.is_discarded() || !envelope.is_object() || !envelope.contains("code") ||
        envelope["code"] != answer.httpStatus) {
        std::abort();
    }
    return 0;
}
