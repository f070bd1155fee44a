// The browser's WebGet: a synchronous request of the page (the only way a page can wait for an
// answer on its one thread). A page may not set a time-out on such a request; the browser's own
// limit applies. Another origin answers only where it allows the page to read it.
#include <emscripten.h>

#include <cstdlib>

#include "services/playfab/WebGet.h"

namespace nuxa::playfab {
namespace {

// "STATUS\nBODY" in memory the caller frees, or null when nothing answered.
EM_JS(char*, GetWholeAddress, (const char* url), {
    try {
        var request = new XMLHttpRequest();
        request.open("GET", UTF8ToString(url), false);
        request.send(null);
        if (!request.status) return 0;
        var text = request.status + "\n" + request.responseText;
        var size = lengthBytesUTF8(text) + 1;
        var out = _malloc(size);
        stringToUTF8(text, out, size);
        return out;
    } catch (e) {
        return 0;
    }
});

}  // namespace

std::optional<WebAnswer> WebGet(const std::string& url, std::chrono::seconds) {
    if (!url.starts_with("http://") && !url.starts_with("https://")) return std::nullopt;
    char* raw = GetWholeAddress(url.c_str());
    if (!raw) return std::nullopt;
    std::string text(raw);
    std::free(raw);
    const size_t newline = text.find('\n');
    WebAnswer answer;
    answer.status = std::atoi(text.substr(0, newline).c_str());
    answer.body = newline == std::string::npos ? "" : text.substr(newline + 1);
    return answer;
}

}  // namespace nuxa::playfab
