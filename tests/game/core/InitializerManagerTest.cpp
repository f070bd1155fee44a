// The start-up's sign-in step, which reaches the backend client only through the services record.
#include <gtest/gtest.h>

#include <memory>

#include "engine/app/Harness.h"
#include "engine/core/GameObject.h"
#include "engine/platform/Log.h"
#include "game/TestReset.h"
#include "game/core/GameServices.h"
#include "game/core/InitializerManager.h"

namespace nuxa {
namespace {

using InitEnum = MetaData::InitEnum;

// Runs the sign-in step of the start-up twice, with a backend client provided through GameServices
// and without one, and expects it to advance to the next step both times. The counting client
// shows whether it was asked, and the captured log shows whether its absence was reported.
struct CountingBackend : BackendService {
    bool SignIn() override {
        ++asked;
        return true;
    }
    int asked = 0;
};

TEST(StartupSignIn, TheSignInStepAsksTheBackendOnceOrSaysThereIsNone) {
    for (const bool withBackend : {true, false}) {
        SCOPED_TRACE(withBackend ? "a backend client" : "no backend client");
        TestReset();
        Harness harness;
        harness.WithStandardSystems();
        // Made in both passes so the count can be read either way; when not provided it must stay
        // 0.
        auto backend = std::make_shared<CountingBackend>();
        if (withBackend) GameServices::Provide<BackendService>(&GameServices::backend, backend);
        auto& start = GameObject::Create("Initializer").AddComponent<InitializerManager>();
        start.InitializeEnum = InitEnum::DataPlayerFromDivice;
        // Capturing begins after the setup, so messages from creating the component are not
        // counted.
        LogCapture log;
        start.Initializer();
        EXPECT_EQ(start.InitializeEnum, InitEnum::DataFileSaves);
        EXPECT_EQ(backend->asked, withBackend ? 1 : 0);
        EXPECT_EQ(log.Count("STARTUP: there is no backend component to sign in with"), withBackend ? 0u : 1u);
    }
    TestReset();
}

}  // namespace
}  // namespace nuxa
