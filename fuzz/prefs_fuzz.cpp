// The preference file as found on disk. Whatever the store accepts it must write back in a form
// it accepts again: a file it wrote and then calls damaged would cost the player's progress.
#include <unistd.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "engine/platform/Log.h"
#include "engine/platform/PlayerPrefs.h"

namespace {

const std::filesystem::path& Folder() {
    static const std::filesystem::path folder = [] {
        std::string pattern = (std::filesystem::temp_directory_path() / "nuxa-fuzz-prefs-XXXXXX").string();
        if (!mkdtemp(pattern.data())) std::abort();
        nuxa::Log::SetEcho(false);
        return std::filesystem::path(pattern);
    }();
    return folder;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::filesystem::path& folder = Folder();
    std::filesystem::remove_all(folder);
    std::filesystem::create_directories(folder);
    std::ofstream(folder / "prefs.json", std::ios::binary).write(reinterpret_cast<const char*>(data), size);

    nuxa::LogCapture log;
    nuxa::PlayerPrefs::Open(folder);
    const bool accepted = !nuxa::PlayerPrefs::IsReadOnly() && std::filesystem::exists(folder / "prefs.json");
    if (accepted) {
        nuxa::PlayerPrefs::Save();
        nuxa::PlayerPrefs::Close();
        nuxa::LogCapture again;
        nuxa::PlayerPrefs::Open(folder);
        if (again.Contains("damaged") || nuxa::PlayerPrefs::IsReadOnly()) std::abort();
    }
    nuxa::PlayerPrefs::Close();
    return 0;
}
