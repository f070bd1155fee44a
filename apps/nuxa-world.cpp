// nuxa-world: the world file tool.
//   encode FILE     JSON world file to its packaged Base64 form (stdout)
//   decode FILE     packaged Base64 form back to the JSON text (stdout)
//   validate FILE   checks the map (JSON or Base64); each violation on one line, exit 1 if any
//   stats FILE      a table per world (JSON or Base64)
// Bad input (unreadable file, not Base64, not JSON, wrong types) is one line on stderr, exit 1.
#include <CLI/CLI.hpp>
#include <fstream>
#include <iostream>
#include <sstream>

#include "engine/platform/Sigpipe.h"
#include "engine/text/Text.h"
#include "game/world/WorldStats.h"
#include "game/world/WorldValidator.h"
#include "game/world/ZelmoraCore.h"

namespace {

using nuxa::ZelmoraCore;

class InputError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

std::string ReadFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) throw InputError("cannot be read");
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

int Encode(const std::string& path) {
    const std::string json = ReadFile(path);
    ZelmoraCore::ParseWorld(json);  // refuse to package a file the game could not read
    std::cout << nuxa::Base64Encode(json) << "\n";
    return 0;
}

int Decode(const std::string& path) {
    const std::string json = ZelmoraCore::DecodeWorldFile(ReadFile(path));
    ZelmoraCore::ParseWorld(json);
    std::cout << json;
    if (!json.empty() && json.back() != '\n') std::cout << "\n";
    return 0;
}

ZelmoraCore::World Load(const std::string& path) {
    return ZelmoraCore::ParseWorld(ZelmoraCore::WorldJsonText(ReadFile(path)));
}

int Validate(const std::string& path) {
    const ZelmoraCore::World world = Load(path);
    const auto violations = nuxa::WorldValidator::Validate(world);
    for (const auto& violation : violations) std::cout << violation.ToString() << "\n";
    if (!violations.empty()) {
        std::cout << violations.size() << (violations.size() == 1 ? " problem\n" : " problems\n");
        return 1;
    }
    size_t levels = 0;
    for (const auto& w : world.SolarSystem.Planets) levels += w.ChiledLevel.size();
    std::cout << "ok: " << world.SolarSystem.Planets.size() << " worlds, " << levels << " levels\n";
    return 0;
}

int Stats(const std::string& path) {
    std::cout << nuxa::WorldStats::Table(Load(path));
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    nuxa::IgnoreSigpipe();
    CLI::App app{"nuxa-world: encode, decode, check and summarise the world file"};
    app.require_subcommand(1);
    std::string file;
    int (*action)(const std::string&) = nullptr;
    const auto command = [&](const char* name, const char* help, int (*run)(const std::string&)) {
        CLI::App* sub = app.add_subcommand(name, help);
        sub->add_option("FILE", file, "the world file")->required();
        sub->callback([&action, run] { action = run; });
    };
    command("encode", "JSON world file to the packaged Base64 text", Encode);
    command("decode", "packaged Base64 text to the JSON world file", Decode);
    command("validate", "check the map (JSON or Base64); exit 1 on any problem", Validate);
    command("stats", "a table per world (JSON or Base64)", Stats);
    try {
        app.parse(argc, argv);
    } catch (const CLI::ParseError& error) {
        const int code = app.exit(error);
        return code == 0 ? 0 : 2;
    }
    try {
        return action(file);
    } catch (const std::exception& error) {
        std::cerr << "nuxa-world: " << file << ": " << error.what() << "\n";
        return 1;
    }
}
