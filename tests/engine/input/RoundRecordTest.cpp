/*
 * Checks the text form of a recorded round and the recorder that fills one while the engine runs.
 * Most tests build a record's text by hand, close it with an "end" line whose checksum covers
 * everything before it, and expect Parse to return a record or to refuse with a certain message in
 * `error`. Others write a record with ToText and read it back, expecting the same content. The
 * last one plays thousands of taps through a Harness and compares what was written with what was
 * tapped.
 */
#include <gtest/gtest.h>

#include <cstdio>
#include <string>

#include "engine/app/Harness.h"
#include "engine/input/InputInjector.h"
#include "engine/input/RoundRecord.h"

namespace nuxa {
namespace {

std::string Hex64(uint64_t value) {
    // Sixteen hex digits and the terminating zero.
    char text[17];
    std::snprintf(text, sizeof text, "%016llx", static_cast<unsigned long long>(value));
    return text;
}

uint64_t Fnv1a(std::string_view bytes) {
    Fnv1a64 sum;
    sum.Add(bytes);
    return sum.value;
}

TEST(RoundRecord, ChecksumIsTheStandard64BitFnv1a) {
    // Published test vectors of 64-bit FNV-1a.
    EXPECT_EQ(Fnv1a(""), 0xcbf29ce484222325ull);
    EXPECT_EQ(Fnv1a("a"), 0xaf63dc4c8601ec8cull);
    EXPECT_EQ(Fnv1a("foobar"), 0x85944171f73967e8ull);
    // Fed in pieces, the same.
    Fnv1a64 pieces;
    // The sum carries on from its current value, so where the pieces are split makes no
    // difference.
    pieces.Add("foo");
    pieces.Add("bar");
    EXPECT_EQ(pieces.value, 0x85944171f73967e8ull);

    RoundRecord record;
    record.build = "0123abcd";
    record.ticks = 10;
    const std::string text = record.ToText();
    ASSERT_TRUE(text.starts_with("nuxa-star round 3\n")) << text;
    // The sum covers the text up to "end ", including the line break before it, but not the end
    // line itself.
    const size_t endAt = text.rfind("end ");
    EXPECT_EQ(text.substr(endAt), "end " + Hex64(Fnv1a(text.substr(0, endAt))) + "\n");
}

uint64_t OldSum(std::string_view bytes) {
    Fnv1a64 sum;
    // Only the starting value differs from Fnv1a. It must be set before Add, which works the bytes
    // into whatever value is there.
    sum.value = 1469598103934665603ull;
    sum.Add(bytes);
    return sum.value;
}

// Files written before the checksum was mended say "round 1" and carry the old sum.
constexpr const char* kVersion1Body =
    "nuxa-star round 1\nbuild 0123abcd\nseed 5\nscreen 540 960\noption mode endless\n"
    "option scene InGame\nprefs 7b7d\nticks 240\n85 0 down 0 270 480\n86 0 up 0 270 480\n";

TEST(RoundRecord, EachVersionIsCheckedWithItsOwnChecksum) {
    struct Case {
        const char* name;
        std::string text;
        bool read;
    };
    const std::string body1 = kVersion1Body;
    // Keeps everything from the first line break on, so the two bodies differ in nothing but the
    // version number.
    const std::string body2 = "nuxa-star round 2" + body1.substr(body1.find('\n'));
    // Rounds 1 and 2 are each tried with both sums, so a reader that took either sum for either
    // version would fail here.
    const Case cases[] = {
        {"round 1, old sum (a file of an earlier build)", body1 + "end c5ead96ea9cc1729\n", true},
        {"round 1, standard sum", body1 + "end " + Hex64(Fnv1a(body1)) + "\n", false},
        {"round 2, standard sum", body2 + "end " + Hex64(Fnv1a(body2)) + "\n", true},
        {"round 2, old sum", body2 + "end " + Hex64(OldSum(body2)) + "\n", false},
        {"round 4", "nuxa-star round 4" + body1.substr(body1.find('\n')) + "end 0\n", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::string error;
        const auto record = RoundRecord::Parse(c.text, "r.txt", error);
        ASSERT_EQ(record.has_value(), c.read) << error;
        if (!record) continue;
        EXPECT_EQ(record->seed, 5u);
        // Preferences are written as hex, two digits a byte: 7b7d is "{}".
        EXPECT_EQ(record->prefs, "{}");
        EXPECT_EQ(record->options.at("mode"), "endless");
        ASSERT_EQ(record->inputs.size(), 2u);
        EXPECT_EQ(record->inputs[1].tick, 86);
        EXPECT_EQ(record->inputs[1].event.type, InputEvent::Type::PointerUp);
    }

    // Only from round 3 on does a record hold what outside services answered.
    const std::string withOutcome = body2.substr(0, body2.find("85 0")) + "outcome 80 ad load filled unit\n" +
                                    body2.substr(body2.find("85 0"));
    std::string outcomeError;
    EXPECT_FALSE(RoundRecord::Parse(RoundRecord::Sealed(withOutcome).replace(0, 17, "nuxa-star round 2"), "r.txt",
                                    outcomeError));
    // The message is checked too, since a refusal for another reason, such as a bad checksum,
    // would also return no record.
    EXPECT_NE(outcomeError.find("an outcome in a record of round 2"), std::string::npos) << outcomeError;

    // A round-1 record still writes back as it was read.
    std::string error;
    auto old = RoundRecord::Parse(body1 + "end c5ead96ea9cc1729\n", "r.txt", error);
    ASSERT_TRUE(old) << error;
    // The record keeps the version it was read with: it writes the round 1 header and the old sum,
    // where a new record writes round 3.
    EXPECT_EQ(old->ToText(), body1 + "end c5ead96ea9cc1729\n");
}

// The services' answers go into the record with their ticks and come back as they went in; a
// record of round 3 without any holds none (its ads were never answered), an older one cannot.
TEST(RoundRecord, OutcomesOfServicesAreKeptWithTheirTicks) {
    RoundRecord record;
    record.build = "0123abcd";
    record.ticks = 500;
    record.inputs.push_back({85, 0, InputEvent{}});
    // The last outcome falls on tick 500, the record's own length, which is still allowed; below,
    // tick 101 of 100 is refused.
    record.outcomes = {{0, "ad", "load filled nuxa-local-rewarded"}, {120, "ad", "shown"}, {420, "ad", "reward"},
                       {500, "ad", "closed watched"}};
    std::string error;
    const auto back = RoundRecord::Parse(record.ToText(), "r.txt", error);
    ASSERT_TRUE(back) << error;
    EXPECT_TRUE(back->HoldsOutcomes());
    EXPECT_EQ(back->outcomes, record.outcomes);
    EXPECT_EQ(back->inputs.size(), 1u);
    EXPECT_EQ(back->ToText(), record.ToText());

    const std::string head = "nuxa-star round 3\nbuild 0123abcd\nseed 1\nscreen 540 960\nprefs \nticks 100\n";
    struct Case {
        const char* name;
        std::string lines;
        const char* message;
    };
    // Each text breaks one rule: outcomes stand before the input, their ticks never go back or
    // pass the record's length, and each names a service and its answer.
    const Case cases[] = {
        {"after the input", "5 0 down 0 1 1\noutcome 7 ad shown\n", "\"outcome\" after the input"},
        {"out of order", "outcome 9 ad shown\noutcome 8 ad reward\n", "outcomes out of order"},
        {"past the last tick", "outcome 101 ad shown\n", "bad outcome"},
        {"without what", "outcome 5 ad\n", "bad outcome"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The checksum has to be good here, or Parse would stop at it before it reached the broken
        // line.
        EXPECT_FALSE(RoundRecord::Parse(RoundRecord::Sealed(head + c.lines), "r.txt", error));
        EXPECT_NE(error.find(c.message), std::string::npos) << error;
    }
}

// Builds a record text with a good checksum around `lines` (which come after "ticks").
std::string Sealed(const std::string& header, const std::string& lines) {
    const std::string body = "nuxa-star round 2\nbuild 0123abcd\nseed 1\nscreen 540 960\n" + header + lines;
    return body + "end " + Hex64(Fnv1a(body)) + "\n";
}

TEST(RoundRecord, WhatARecordMayHoldIsLimited) {
    std::string manyOnOneTick, limitOnOneTick;
    // All on tick 7, because the limit counts the events of a single tick and not those of the
    // whole record.
    for (int i = 0; i < RecordLimits::kEventsPerTick; ++i) limitOnOneTick += "7 0 move 0 1 1\n";
    manyOnOneTick = limitOnOneTick + "7 0 move 0 1 1\n";
    struct Case {
        const char* name;
        std::string text;
        const char* message;  // nullptr: read
    };
    // Most limits are tried at the last value allowed and just past it. Preferences grow by two
    // digits because that is one byte more. The long option's value alone is kLineBytes long, so
    // the words before it take the line over. The tick count 9223372036854775807 is the largest a
    // signed 64-bit number holds, and must be refused as too long like any other.
    const Case cases[] = {
        {"ticks at the limit", Sealed("prefs \nticks " + std::to_string(RecordLimits::kTicks) + "\n", ""),
         nullptr},
        {"ticks past the limit",
         Sealed("prefs \nticks " + std::to_string(RecordLimits::kTicks + 1) + "\n", ""),
         "longer than a record may last"},
        {"ticks 9223372036854775807", Sealed("prefs \nticks 9223372036854775807\n", ""),
         "longer than a record may last"},
        {"events per tick at the limit", Sealed("prefs \nticks 10\n", limitOnOneTick), nullptr},
        {"one event too many on a tick", Sealed("prefs \nticks 10\n", manyOnOneTick),
         "more than 1000 input events on tick 7"},
        {"preferences at the limit",
         Sealed("prefs " + std::string(2 * RecordLimits::kPrefsBytes, '7') + "\nticks 1\n", ""), nullptr},
        {"preferences past the limit",
         Sealed("prefs " + std::string(2 * RecordLimits::kPrefsBytes + 2, '7') + "\nticks 1\n", ""),
         "preferences are larger than a record may hold"},
        {"a long option line",
         Sealed("option level " + std::string(RecordLimits::kLineBytes, 'x') + "\nprefs \nticks 1\n", ""),
         "line 5 is longer than a record's line may be"},
        {"a line past any limit",
         Sealed("prefs " + std::string(6 * RecordLimits::kPrefsBytes, '7') + "\n", ""),
         "line 5 is longer than a record's line may be"},
        {"too many options",
         Sealed(
             [] {
                 std::string lines;
                 // Runs up to and including kOptions, one option too many. The names differ, so
                 // that none replaces another.
                 for (size_t i = 0; i <= RecordLimits::kOptions; ++i)
                     lines += "option o" + std::to_string(i) + " 1\n";
                 return lines;
             }() +
                 "prefs \nticks 1\n",
             ""),
         "more options than a record may hold"},
        {"input before the tick count", Sealed("prefs \n", "1 0 up 0 1 1\nticks 5\n"),
         "input before the tick count"},
        {"a header line after the input", Sealed("prefs \nticks 5\n", "1 0 up 0 1 1\nseed 4\n"),
         "\"seed\" after the input"},
        // The checksum speaks first: a file changed on the way is called damaged.
        {"damaged and malformed", Sealed("prefs \nticks 5\n", "1 0 jump\n") + "x", "checksum"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::string error;
        const auto record = RoundRecord::Parse(c.text, "r.txt", error);
        if (!c.message) {
            EXPECT_TRUE(record) << error;
            continue;
        }
        EXPECT_FALSE(record);
        EXPECT_NE(error.find(c.message), std::string::npos) << error;
    }
    std::string error;
    // Line breaks alone make no long line and no valid header, yet the message is about size: the
    // size is checked before the content.
    EXPECT_FALSE(RoundRecord::Parse(std::string(RecordLimits::kFileBytes + 1, '\n'), "r.txt", error));
    EXPECT_NE(error.find("larger than a record may be"), std::string::npos) << error;
}

// Over a long run the recorder keeps only the latest inputs in memory, and the record it writes
// holds every input, in order, as a short run's would.
TEST(RoundRecorder, ALongRunKeepsFewInputsInMemoryAndWritesThemAll) {
    Harness harness;
    harness.WithStandardSystems();
    auto& taps = harness.GetEngine().AddSystem<InputInjector>();
    // Made before the first step, so that it misses no input.
    RoundRecorder recorder;
    const int kTaps = 3000;  // 6,000 inputs, several times what stays in memory
    size_t mostKept = 0;
    for (int i = 0; i < kTaps; ++i) {
        // The x position runs from 10 to 509 and starts again (tap 503 is at 13), so a lost or
        // swapped tap shows up as a wrong position. The two steps play the press and the release.
        taps.Tap({static_cast<float>(10 + i % 500), 300});
        harness.StepFrames(2);
        // Measured after every tap, because the list shrinks again when older inputs leave it.
        mostKept = std::max(mostKept, recorder.Record().inputs.size());
    }
    EXPECT_LE(mostKept, size_t{kTaps} / 2) << "inputs pile up in memory";

    recorder.Record().ticks = harness.GetEngine().Ticks();
    recorder.Record().build = RoundRecord::ThisBuild();
    std::string error;
    // The text must also hold the inputs that are no longer in Record().inputs.
    const auto read = RoundRecord::Parse(recorder.Record().ToText(), "test", error);
    ASSERT_TRUE(read) << error;
    // Fatal on a mismatch, because the loop below reads by index up to 5999.
    ASSERT_EQ(read->inputs.size(), size_t{2 * kTaps});
    for (int i = 0; i < kTaps; ++i) {
        SCOPED_TRACE(i);
        // A tap gives two inputs in a row, so tap 7 is at 14 (down) and 15 (up).
        const RecordedInput& down = read->inputs[2 * i];
        const RecordedInput& up = read->inputs[2 * i + 1];
        EXPECT_EQ(down.event.type, InputEvent::Type::PointerDown);
        EXPECT_EQ(up.event.type, InputEvent::Type::PointerUp);
        EXPECT_FLOAT_EQ(down.event.position.x, static_cast<float>(10 + i % 500));
        if (i > 0) {
            // Greater than the previous release's tick less one, so the same tick passes and only
            // going back in time fails.
            EXPECT_GT(down.tick, read->inputs[2 * i - 1].tick - 1);
        }
        // Stops at the first bad tap, as one lost input would make every later one fail as well.
        if (HasFailure()) break;
    }
    // Written twice (as a run's end writes --record and the last round), the same text.
    EXPECT_EQ(recorder.Record().ToText(), recorder.Record().ToText());
}

}  // namespace
}  // namespace nuxa
