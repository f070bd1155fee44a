// The sign-in chain on its own against the bundled server: what it reports, in which order, and
// that the answers of an older attempt (or of a chain that is gone) change nothing.
#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <mutex>
#include <thread>

#include "game/online/OnlineFixture.h"
#include "game/online/SignInChain.h"

namespace nuxa {
namespace {

// Passes requests on, but keeps the answer of the next request of one operation until released.
class HoldingTransport : public playfab::PlayFabTransport {
public:
    explicit HoldingTransport(std::shared_ptr<playfab::PlayFabTransport> inner) : inner(std::move(inner)) {}
    void HoldNext(const std::string& operation) {
        std::lock_guard lock(mutex);
        hold = operation;
    }
    bool Holding() {
        std::lock_guard lock(mutex);
        return held.has_value();
    }
    // Delivers the kept answer: the real one, or a refused connection.
    void Release(bool fail) {
        std::unique_lock lock(mutex);
        auto [response, done] = std::move(*held);
        held.reset();
        lock.unlock();
        if (fail) response = {playfab::TransportFailure::ConnectionRefused, "refused on purpose", 0, ""};
        done(std::move(response));
    }
    void Send(playfab::TransportRequest request, Completion done) override {
        std::unique_lock lock(mutex);
        if (request.operation != hold) {
            lock.unlock();
            inner->Send(std::move(request), std::move(done));
            return;
        }
        hold.clear();
        lock.unlock();
        inner->Send(std::move(request), [this, done = std::move(done)](playfab::TransportResponse response) {
            std::lock_guard lock(mutex);
            held.emplace(std::move(response), done);
        });
    }

private:
    std::mutex mutex;
    std::string hold;
    std::optional<std::pair<playfab::TransportResponse, Completion>> held;
    std::shared_ptr<playfab::PlayFabTransport> inner;
};

class SignInChainTest : public testing::OnlineFixture {
protected:
    SignInChainTest() {
        StartServer();
        holding = std::make_shared<HoldingTransport>(flaky);
        link->Use(holding, kTitle);
        // Frames do not wait for answers (a held one would hold each frame): they are
        // polled on the wall clock instead.
        link->waitEachFrame = false;
        Listen(*chain);
    }

    void Listen(SignInChain& c) {
        c.SignedIn.Add([this](const playfab::LoginResult& login) {
            heard.push_back("signed in");
            EXPECT_FALSE(login.SessionTicket.empty());
        });
        c.Progress.Add(
            [this](float share) { heard.push_back("progress " + std::to_string(share).substr(0, 3)); });
        c.AccountReady.Add([this](const playfab::GetPlayerCombinedInfoResultPayload& account) {
            heard.push_back("account");
            EXPECT_TRUE(account.PlayerProfile);
            EXPECT_TRUE(account.TitleData);
        });
        c.Failed.Add([this] { heard.push_back("failed"); });
        c.UpdateNeeded.Add([this] { heard.push_back("update"); });
    }
    bool Finished() const {
        return !heard.empty() &&
               (heard.back() == "account" || heard.back() == "failed" || heard.back() == "update");
    }
    bool StepUntil(const std::function<bool()>& condition) {
        for (int i = 0; i < 2500 && !condition(); ++i) {
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
            harness.StepFrames(1);
        }
        return condition();
    }
    // Steps long enough for answers still on their way to have come.
    void Settle() {
        for (int i = 0; i < 50; ++i) {
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
            harness.StepFrames(1);
        }
    }
    void RunUntilFinished() {
        ASSERT_TRUE(StepUntil([this] { return Finished(); }));
    }

    std::shared_ptr<HoldingTransport> holding;
    std::shared_ptr<SignInChain> chain = std::make_shared<SignInChain>();
    std::vector<std::string> heard;
};

TEST_F(SignInChainTest, ReportsTheLoginTheBarsShareAndTheAccountInThatOrder) {
    chain->Start();
    RunUntilFinished();
    Settle();
    EXPECT_EQ(heard, (std::vector<std::string>{"signed in", "progress 0.2", "account"}));
    EXPECT_EQ(chain->Login().PlayFabId,
              GameManager::Scurity.Reading(MetaData::ConstVariable::PlayFabPlayer::PlayId));

    // A version the title data does not list stops before the bar moves or the account is told.
    heard.clear();
    harness.Scenes().DestroyAll();
    titleData["Version"] = "0.0.1";
    StartServer();
    holding = std::make_shared<HoldingTransport>(flaky);
    link->Use(holding, kTitle);
    link->waitEachFrame = false;
    chain = std::make_shared<SignInChain>();
    Listen(*chain);
    chain->Start();
    RunUntilFinished();
    EXPECT_EQ(heard, (std::vector<std::string>{"signed in", "update"}));
}

TEST_F(SignInChainTest, AnAnswerOfAnOlderAttemptOrOfAChainThatIsGoneChangesNothing) {
    for (const bool fail : {false, true}) {
        SCOPED_TRACE(fail ? "the old answer is a failure" : "the old answer is a success");
        heard.clear();
        holding->HoldNext("LoginWithCustomID");
        chain->Start();
        ASSERT_TRUE(StepUntil([this] { return holding->Holding(); }));
        chain->Start();  // "Reconnect" while the first login is on its way
        RunUntilFinished();
        const size_t sent = flaky->Sent().size();

        holding->Release(fail);
        Settle();
        EXPECT_EQ(heard, (std::vector<std::string>{"signed in", "progress 0.2", "account"}));
        EXPECT_EQ(flaky->Sent().size(), sent) << "the old attempt went on with its next step";
    }

    // The chain goes while its login is on its way: the answer finds nobody.
    heard.clear();
    holding->HoldNext("LoginWithCustomID");
    chain->Start();
    ASSERT_TRUE(StepUntil([this] { return holding->Holding(); }));
    const size_t sent = flaky->Sent().size();
    chain.reset();
    holding->Release(false);
    Settle();
    EXPECT_TRUE(heard.empty());
    EXPECT_EQ(flaky->Sent().size(), sent);
}

}  // namespace
}  // namespace nuxa
