/*
 * Lets online tests drive the game against a server living in the same process and make chosen
 * requests go wrong. StartServer builds the path a request takes: BackendLink, then
 * FlakyTransport, then the in-process transport, then ClientApi on its database. A test adjusts
 * titleData or locate first, calls StartServer, then StartEntry, and steps frames until the stub
 * "Main" scene is loaded. The helpers that call the server directly go to ClientApi, so injected
 * failures do not touch them and they do not appear in Sent.
 */
#pragma once
// The "Entry" scene against a real backend (the bundled server on a database in a fresh
// temporary folder, reached through the in-process transport), with a transport in between that
// fails chosen operations on demand.
#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <memory>
#include <mutex>
#include <nlohmann/json.hpp>
#include <random>
#include <set>
#include <string>
#include <vector>

#include "engine/app/Harness.h"
#include "engine/core/GameObject.h"
#include "engine/core/SceneManager.h"
#include "engine/input/InputInjector.h"
#include "engine/platform/Application.h"
#include "engine/platform/PlayerPrefs.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/TestReset.h"
#include "game/core/GameManager.h"
#include "game/core/InitializerManager.h"
#include "game/core/MessageUI.h"
#include "game/online/BackendLink.h"
#include "game/online/ZelmoraAPIServer.h"
#include "game/scenes/EntryScene.h"
#include "game/storage/MinePlayer.h"
#include "game/storage/ScurityCore.h"
#include "server/BackendStore.h"
#include "server/ClientApi.h"
#include "services/playfab/InProcessTransport.h"
#include "services/playfab/PlayFabClientAPI.h"
#include "services/playfab/RequestQueue.h"

namespace nuxa::testing {

// Passes requests on, except those of operations set to fail: those are "not reached" (as a
// refused connection) or refused by the service with an error envelope.
class FlakyTransport : public playfab::PlayFabTransport {
public:
    explicit FlakyTransport(std::shared_ptr<playfab::PlayFabTransport> inner) : inner(std::move(inner)) {}

    // Lasts until Heal, unlike Refuse and AnswerOnce, which are used up by the requests they
    // affect.
    void FailOperation(const std::string& operation) {
        std::lock_guard lock(mutex);
        unreachable.insert(operation);
    }
    // The next `times` requests of the operation get this service error.
    void Refuse(const std::string& operation, int times, const std::string& error = "NameNotAvailable",
                int code = 1058) {
        std::lock_guard lock(mutex);
        // Replaces what was left of an earlier refusal of the same operation. With times = 2, two
        // requests are refused and the third is passed on.
        refusals[operation] = {times, error, code};
    }
    // The next request of the operation gets this answer, whatever it is, without the server.
    void AnswerOnce(const std::string& operation, std::string body) {
        std::lock_guard lock(mutex);
        answers[operation] = std::move(body);
    }
    void Heal() {
        // Clears the planned failures but keeps sent and bodies, so the record still covers the
        // whole test.
        std::lock_guard lock(mutex);
        unreachable.clear();
        refusals.clear();
        answers.clear();
    }
    std::vector<std::string> Sent() const {
        std::lock_guard lock(mutex);
        return sent;
    }
    std::vector<std::string> Bodies(const std::string& operation) const {
        std::lock_guard lock(mutex);
        std::vector<std::string> found;
        // Both lists grow together under one lock in Send, so an index names the same request in
        // each.
        for (size_t i = 0; i < sent.size(); ++i)
            if (sent[i] == operation) found.push_back(bodies[i]);
        return found;
    }

    void Send(playfab::TransportRequest request, Completion done) override {
        // The request is recorded before its fate is decided, so Sent includes the failed ones. An
        // operation set up in several ways is treated as unreachable first, then gets its prepared
        // answer, then its refusals. Each branch unlocks before passing the request or its answer
        // on, because the mutex is not recursive and a completion may send again.
        std::unique_lock lock(mutex);
        sent.push_back(request.operation);
        bodies.push_back(request.body);
        if (unreachable.contains(request.operation)) {
            lock.unlock();
            queue.Push([done] {
                done({playfab::TransportFailure::ConnectionRefused, "refused on purpose", 0, ""});
            });
            return;
        }
        if (auto it = answers.find(request.operation); it != answers.end()) {
            // The text is moved out before the erase, which destroys the map's string; erasing is
            // what makes the answer serve once.
            std::string body = std::move(it->second);
            answers.erase(it);
            lock.unlock();
            queue.Push([done, body = std::move(body)] {
                done({playfab::TransportFailure::None, "", 200, body});
            });
            return;
        }
        if (auto it = refusals.find(request.operation); it != refusals.end() && it->second.times > 0) {
            // Counts down the refusals left. At 0 the entry stays in the map, but the condition
            // above lets requests through.
            --it->second.times;
            const nlohmann::json body = {{"code", 400},
                                         {"status", "BadRequest"},
                                         {"error", it->second.error},
                                         {"errorCode", it->second.code},
                                         {"errorMessage", "refused on purpose"}};
            lock.unlock();
            queue.Push([done, text = body.dump()] {
                done({playfab::TransportFailure::None, "", 400, text});
            });
            return;
        }
        lock.unlock();
        inner->Send(std::move(request), std::move(done));
    }

private:
    struct Refusal {
        int times = 0;
        std::string error;
        int code = 0;
    };
    mutable std::mutex mutex;
    std::set<std::string> unreachable;
    std::map<std::string, Refusal> refusals;
    std::map<std::string, std::string> answers;
    std::vector<std::string> sent, bodies;
    std::shared_ptr<playfab::PlayFabTransport> inner;
    playfab::RequestQueue queue;  // last: drained first
};

class OnlineFixture : public ::testing::Test {
protected:
    static constexpr const char* kTitle = "NX7Q2";

    OnlineFixture() {
        std::random_device random;
        // Two random numbers keep test processes running at the same time out of each other's
        // folders.
        dir = std::filesystem::temp_directory_path() /
              ("nuxa-online-" + std::to_string(random()) + std::to_string(random()));
        std::filesystem::create_directories(dir);
        TestReset();
        Application::SetPersistentDataPath(dir);
        // The id is static and would otherwise carry over from a test run earlier in the same
        // process.
        ScurityCore::Installation::sID.reset();
        // Version matches the running application, because a sign-in against a version the title
        // data does not list ends in a request to update.
        titleData = {{"Version", Application::Version()},
                     {"MaxCrashEndlessOpps", "4"},
                     {"VoteButton", "https://store.test/nuxa"},
                     {"MiniAnalytics", "1"},
                     {"FirstMissionByTutorial", "0"}};
        harness.WithStandardSystems();
        harness.GetEngine().AddSystem<InputInjector>();
        harness.Scenes().Register("Main", [this](Scene&) { ++mainLoads; });
    }
    ~OnlineFixture() override {
        // Scenes go first, while the store, the API and the transports their objects may use still
        // exist.
        harness.Scenes().DestroyAll();
        TestReset();
        ScurityCore::Installation::sID.reset();
        std::filesystem::remove_all(dir);
    }

    // Opens the server (with the title data as it is then) and points the game's client at it.
    void StartServer() {
        std::string error;
        store = server::BackendStore::Open(dir / "backend.sqlite", error);
        // On failure this leaves the function with api, flaky and link not yet set.
        ASSERT_TRUE(store) << error;
        server::ServerOptions options;
        options.titleId = kTitle;
        options.titleData = titleData;
        options.locate = locate;
        options.clientStatisticWrites = true;  // a title that lets the game post its league
        api = std::make_shared<server::ClientApi>(store, options);
        flaky = std::make_shared<FlakyTransport>(std::make_shared<playfab::InProcessTransport>(api));
        GameObject& object = GameObject::Create("TestBackend");
        // Keeps the link alive when StartEntry loads the Entry scene.
        DontDestroyOnLoad(object);
        link = &object.AddComponent<BackendLink>();
        // Frames wait for the answers, so steps do not depend on the wall clock. A test that holds
        // an answer back must turn this off, or the frame would wait for it.
        link->waitEachFrame = true;
        link->Use(flaky, kTitle);
    }

    // Signs the installation in directly on the server (creating the account, as an earlier run
    // or another device would have) and returns the session ticket.
    std::string PrepareAccount() {
        // Uses the installation's own device id, so the game's later sign-in reaches this same
        // account. StartServer must have run, since api is null before it.
        const nlohmann::json body = {{"CustomId", ScurityCore::Installation().IdDevice()},
                                     {"CreateAccount", true},
                                     {"TitleId", kTitle}};
        const auto answer = api->Handle({"LoginWithCustomID", body.dump(), "", "127.0.0.1"});
        return nlohmann::json::parse(answer.body)["data"]["SessionTicket"];
    }
    nlohmann::json ServerCall(const std::string& operation, const nlohmann::json& body,
                              const std::string& ticket) {
        const auto answer = api->Handle({operation, body.dump(), ticket, "127.0.0.1"});
        return nlohmann::json::parse(answer.body);
    }

    // The Entry scene, with the consent already given unless asked otherwise.
    void StartEntry(bool consented = true) {
        // Written before the scene is built. Passing false leaves the preference as it is and does
        // not clear it.
        if (consented) PlayerPrefs::SetString(MetaData::ConstVariable::FilesSetting::PrivcyPolicy, "1");
        harness.LoadScene("Entry", &EntryScene::Build);
    }

    bool RunUntilMain(int frames = 1200) {
        // Gives false when the frames run out. mainLoads is not reset here, so after a first load
        // the condition already holds.
        return harness.StepUntil([this] { return mainLoads > 0; }, frames);
    }

    static InitializerManager& Startup() { return *InitializerManager::instance; }
    static MessageUI& Dialog() { return *Startup().Message; }
    static bool DialogShown() { return Dialog().gameObject().activeInHierarchy(); }

    // The account's user data on the server, read with the game's own session.
    nlohmann::json ServerUserData() {
        // Needs a game that has signed in, as the ticket comes from ZelmoraAPIServer. If the
        // answer has no user data, the result is a null value and not an exception.
        const auto answer =
            api->Handle({"GetPlayerCombinedInfo", R"({"InfoRequestParameters":{"GetUserData":true}})",
                         ZelmoraAPIServer::instance->Playerid.SessionTicket, "127.0.0.1"});
        return nlohmann::json::parse(answer.body)["data"]["InfoResultPayload"]["UserData"];
    }
    nlohmann::json ServerCall(const std::string& operation, const std::string& body) {
        const auto answer =
            api->Handle({operation, body, ZelmoraAPIServer::instance->Playerid.SessionTicket, "127.0.0.1"});
        return nlohmann::json::parse(answer.body);
    }

    std::filesystem::path dir;
    std::map<std::string, std::string> titleData;
    std::function<std::optional<server::Location>(const std::string&)> locate;
    // Declared before the backend members and so destroyed after them, which is why the destructor
    // clears the scenes itself.
    Harness harness;
    std::shared_ptr<server::BackendStore> store;
    std::shared_ptr<server::ClientApi> api;
    std::shared_ptr<FlakyTransport> flaky;
    // Not owned: the component belongs to the TestBackend object, so the pointer is stale once the
    // scenes are destroyed, until StartServer sets it again.
    BackendLink* link = nullptr;
    int mainLoads = 0;
};

}  // namespace nuxa::testing
