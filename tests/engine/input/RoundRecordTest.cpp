// The recorder over a long run: it keeps only the latest inputs in memory, and the record it
// writes holds every input, in order, as a short run's would.
#include <gtest/gtest.h>

#include "engine/app/Harness.h"
#include "engine/input/InputInjector.h"
#include "engine/input/RoundRecord.h"

namespace nuxa {
namespace {

TEST(RoundRecorder, ALongRunKeepsFewInputsInMemoryAndWritesThemAll) {
    Harness harness;
    harness.WithStandardSystems();
    auto& taps = harness.GetEngine().AddSystem<InputInjector>();
    RoundRecorder recorder;
    const int kTaps = 3000;  // 6,000 inputs, several times what stays in memory
    size_t mostKept = 0;
    for (int i = 0; i < kTaps; ++i) {
        taps.Tap({static_cast<float>(10 + i % 500), 300});
        harness.StepFrames(2);
        mostKept = std::max(mostKept, recorder.Record().inputs.size());
    }
    EXPECT_LE(mostKept, size_t{kTaps} / 2) << "inputs pile up in memory";

    recorder.Record().ticks = harness.GetEngine().Ticks();
    recorder.Record().build = RoundRecord::ThisBuild();
    std::string error;
    const auto read = RoundRecord::Parse(recorder.Record().ToText(), "test", error);
    ASSERT_TRUE(read) << error;
    ASSERT_EQ(read->inputs.size(), size_t{2 * kTaps});
    for (int i = 0; i < kTaps; ++i) {
        SCOPED_TRACE(i);
        const RecordedInput& down = read->inputs[2 * i];
        const RecordedInput& up = read->inputs[2 * i + 1];
        EXPECT_EQ(down.event.type, InputEvent::Type::PointerDown);
        EXPECT_EQ(up.event.type, InputEvent::Type::PointerUp);
        EXPECT_FLOAT_EQ(down.event.position.x, static_cast<float>(10 + i % 500));
        if (i > 0) EXPECT_GT(down.tick, read->inputs[2 * i - 1].tick - 1);
        if (HasFailure()) break;
    }
    // Written twice (as a run's end writes --record and the last round), the same text.
    EXPECT_EQ(recorder.Record().ToText(), recorder.Record().ToText());
}

}  // namespace
}  // namespace nuxa
