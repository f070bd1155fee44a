/*
 * Checks what the rest of the engine relies on from the art kit's pictures. Most tests walk the
 * kit's own list of names, draw the pictures and measure their pixels, so a newly listed picture
 * is tested without being added here, though one that is not a trap needs a row in the size table.
 * The others cover the list itself, the errors for unknown names and the contact sheet. The tests
 * share only constant data and small pixel helpers, so they can run in any order.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <map>
#include <set>
#include <stdexcept>

#include "engine/platform/Log.h"
#include "engine/render/art/ArtKit.h"
#include "engine/render/art/ContactSheet.h"

namespace nuxa::art {
namespace {

// Pixels are packed as ARGB, with alpha in the top byte.
uint32_t Alpha(uint32_t p) {
    return p >> 24;
}
// Shift 24 gives alpha, 16 red, 8 green and 0 blue. The result is signed so that callers can
// subtract two channels; unsigned, 10 - 12 would wrap round to a huge number.
int Channel(uint32_t p, int shift) {
    return static_cast<int>((p >> shift) & 0xff);
}

// One row covers every picture whose name begins with the prefix. solidAtPivot is false where the
// picture need not be opaque at its pivot.
struct Expected {
    const char* prefix;
    int width, height;
    bool solidAtPivot;
};

// The first matching row wins, so a longer name must stand before its own beginning: with "Button"
// ahead of "ButtonRound", the round button would be expected at 192 x 96 instead of 128 x 128.
const Expected kExpected[] = {
    {"PlayerStar/", 192, 192, true}, {"FriendlyStar", 128, 128, true}, {"Background/", 540, 960, true},
    {"Floor/", 540, 300, false},     {"WallGlow/", 64, 512, true},     {"FinishLine", 540, 128, true},
    {"Glow", 128, 128, true},        {"PanelDark", 128, 128, true},    {"Panel", 128, 128, true},
    {"ButtonRound", 128, 128, true}, {"Button", 192, 96, true},        {"Icon/", 128, 128, false},
    {"Logo", 256, 256, true},        {"SliderTrack", 96, 40, true},    {"SliderFill", 96, 40, true},
    {"SliderHandle", 72, 72, true},  {"Toggle", 128, 72, true},        {"InputField", 128, 80, true},
    {"Vignette", 270, 480, false},   {"Particle/Spark", 64, 64, true}, {"TrapMark/", 224, 224, false},
};

// Gives null when no row matches, which the caller turns into a failure asking for an expected
// size.
const Expected* ExpectedFor(const std::string& name) {
    for (const Expected& e : kExpected)
        if (name.starts_with(e.prefix)) return &e;
    return nullptr;
}

// Traps come in three shapes; the pivot is the body's centre (a comet's head) in each.
void ExpectTrapSize(const ArtImage& image) {
    // Width and height have to match as a pair; 168 x 192 is none of the three.
    const bool round = image.width == 168 && image.height == 168;
    const bool ringed = image.width == 256 && image.height == 192;
    const bool comet = image.width == 160 && image.height == 256;
    EXPECT_TRUE(round || ringed || comet) << image.width << " x " << image.height;
}

TEST(ArtKit, EveryPictureDrawsItsSizeVisiblyAndTheSameTwice) {
    for (const std::string& name : Names()) {
        SCOPED_TRACE(name);
        const ArtImage image = Draw(name);
        ASSERT_GT(image.width, 0);
        // Later checks index pixels by column and row, so a wrong count has to stop the test here.
        ASSERT_EQ(image.pixels.size(), static_cast<size_t>(image.width) * image.height);
        // Traps have no row in the table and keep this default: each must be opaque at its pivot.
        bool solidAtPivot = true;
        if (name.starts_with("Trap/")) {
            ExpectTrapSize(image);
            EXPECT_GT(image.bodyRadius, 20.0f);
        } else {
            const Expected* e = ExpectedFor(name);
            ASSERT_NE(e, nullptr) << "no expected size for this picture";
            EXPECT_EQ(image.width, e->width);
            EXPECT_EQ(image.height, e->height);
            solidAtPivot = e->solidAtPivot;
        }
        size_t visible = 0;
        // Alpha of 16 or less counts as invisible. More than a twentieth of the pixels must pass,
        // for example more than 819 of the 16384 in a 128 x 128 picture.
        for (uint32_t p : image.pixels) visible += Alpha(p) > 16;
        EXPECT_GT(visible, image.pixels.size() / 20) << "almost nothing drawn";
        if (solidAtPivot) {
            // The pivot is a fraction of the size: 0.5 of a width of 192 is column 96.
            const int px = static_cast<int>(image.pivotX * image.width);
            const int py = static_cast<int>(image.pivotY * image.height);
            EXPECT_GT(Alpha(image.At(px, py)), 200u) << "the middle of the picture is see-through";
        }
        const ArtImage again = Draw(name);
        EXPECT_TRUE(again.pixels == image.pixels) << "drawing is not deterministic";
        // Sprites are laid out from the description before the picture is drawn.
        const ArtImage described = Describe(name);
        // A description carries all the measures but no pixels. They are compared exactly, since a
        // layout made from the description would shift if the drawn picture differed.
        EXPECT_TRUE(described.pixels.empty());
        EXPECT_EQ(described.width, image.width);
        EXPECT_EQ(described.height, image.height);
        EXPECT_EQ(described.pivotX, image.pivotX);
        EXPECT_EQ(described.pivotY, image.pivotY);
        EXPECT_EQ(described.bodyRadius, image.bodyRadius);
        EXPECT_EQ(described.borderLeft, image.borderLeft);
        EXPECT_EQ(described.borderTop, image.borderTop);
        EXPECT_EQ(described.borderRight, image.borderRight);
        EXPECT_EQ(described.borderBottom, image.borderBottom);
    }
}

TEST(ArtKit, NamesCoverEveryWorldAndIconOnce) {
    const std::vector<std::string> names = Names();
    const std::set<std::string> unique(names.begin(), names.end());
    EXPECT_EQ(unique.size(), names.size());
    std::map<std::string, int> groups;
    // Groups by what stands before the first slash. A name without one forms its own group,
    // because find then returns npos and substr takes the whole string.
    for (const std::string& name : names) ++groups[name.substr(0, name.find('/'))];
    EXPECT_EQ(groups["PlayerStar"], 10);
    // Seven traps in each of ten worlds.
    EXPECT_EQ(groups["Trap"], 70);
    // Backgrounds, floors and wall glows have one more than the player stars because they are also
    // numbered 0, not just 1 to 10.
    EXPECT_EQ(groups["Background"], 11);
    EXPECT_EQ(groups["Floor"], 11);
    EXPECT_EQ(groups["WallGlow"], 11);
    for (const char* icon :
         {"Pause", "Play", "Home", "Retry", "Next", "Lock", "StarFilled", "StarEmpty", "Hand", "Touch",
          "Slide", "Sound", "SoundOff", "Close", "Trophy", "Video", "Settings", "Back", "Heart"}) {
        EXPECT_TRUE(unique.count(std::string("Icon/") + icon)) << icon;
    }
}

TEST(ArtKit, UnknownNamesAreAnErrorThatNamesThePicture) {
    // Besides unknown words these cover numbers just out of range, wrong case, missing or surplus
    // parts, and spellings a lenient number parser would accept, such as "01", "+1" and "1x".
    const char* unknown[] = {"",
                             "panel",
                             "Trap/0/1",
                             "Trap/11/1",
                             "Trap/1/8",
                             "Trap/1",
                             "Trap/1/1/",
                             "Trap/1/01",
                             "PlayerStar/0",
                             "PlayerStar/11",
                             "Background/11",
                             "Background/01",
                             "Background/-1",
                             "Background/+1",
                             "Floor/",
                             "Icon/Nope",
                             "Icon/",
                             "WallGlow/1x",
                             "Particle/Smoke"};
    for (const char* name : unknown) {
        SCOPED_TRACE(name);
        // Drawing and describing must refuse the same names, so both run through the same checks.
        for (auto* read : {&Draw, &Describe}) {
            try {
                read(name);
                // Reached only when nothing was thrown. An exception of another type passes the
                // handler below and is reported by the test framework.
                ADD_FAILURE() << "no error";
            } catch (const std::invalid_argument& e) {
                // The quotes are part of the search, so a message about a longer or shorter name
                // does not match, and for the empty name the message must contain a bare pair of
                // quotes.
                EXPECT_NE(std::string(e.what()).find(std::string("\"") + name + "\""), std::string::npos)
                    << e.what();
            }
        }
    }
}

TEST(ArtKit, PixelsAreStraightAlpha) {
    // A white glow stays white where it is half transparent; premultiplied pixels would be grey.
    const ArtImage glow = Draw("Glow");
    int checked = 0;
    for (uint32_t p : glow.pixels) {
        // Only the middle range tells the two forms apart clearly: premultiplied white at alpha
        // 128 would have channels of 128, far below 250, while near full opacity both forms look
        // alike.
        if (Alpha(p) < 40 || Alpha(p) > 200) continue;
        ++checked;
        EXPECT_GE(Channel(p, 16), 250);
        EXPECT_GE(Channel(p, 0), 250);
    }
    // Without this the test would pass on a picture with no half-transparent pixels at all.
    EXPECT_GT(checked, 100);
}

// Mean channel difference between two rows of a picture.
double RowDifference(const ArtImage& image, int a, int b) {
    double sum = 0;
    for (int x = 0; x < image.width; ++x)
        for (int shift : {24, 16, 8, 0})
            sum += std::abs(Channel(image.At(x, a), shift) - Channel(image.At(x, b), shift));
    // Averages over the four channels as well as the width: rows that differ by 10 in red alone,
    // in every column, give 2.5.
    return sum / (image.width * 4.0);
}

TEST(ArtKit, ScrollingPicturesTileVertically) {
    for (const std::string& name : Names()) {
        if (!name.starts_with("Background/") && !name.starts_with("WallGlow/")) continue;
        SCOPED_TRACE(name);
        const ArtImage image = Draw(name);
        const int h = image.height;
        // Across the seam the picture changes no more than on the row steps either side of it
        // (a thin line of light lying on the seam changes both sides alike; a break only the seam).
        const double around = std::max(RowDifference(image, h - 2, h - 1), RowDifference(image, 0, 1));
        // The last row meets the first when the picture repeats. The added 0.5 leaves room for
        // rounding in flat pictures, where the neighbouring steps are close to 0; with a step of 2
        // around the seam, up to 3.5 is accepted.
        EXPECT_LE(RowDifference(image, h - 1, 0), around * 1.5 + 0.5);
    }
}

TEST(ArtKit, NineSliceMiddlesStretchWithoutArtefacts) {
    for (const char* name : {"Panel", "PanelDark", "Button", "ButtonGreen", "ButtonRed", "SliderTrack",
                             "SliderFill", "InputField"}) {
        SCOPED_TRACE(name);
        const ArtImage image = Draw(name);
        ASSERT_TRUE(image.IsNineSlice());
        // The borders must leave at least one column and one row between them, or there is no
        // middle to stretch and the loop below compares nothing.
        ASSERT_LT(image.borderLeft + image.borderRight, image.width);
        ASSERT_LT(image.borderTop + image.borderBottom, image.height);
        // Stretching repeats the middle columns; a corner reaching into them would smear.
        int worst = 0;
        // Every row is compared with its own first middle column, so shading from top to bottom is
        // allowed and only changes along the row count.
        for (int y = 0; y < image.height; ++y)
            for (int x = image.borderLeft; x < image.width - image.borderRight; ++x)
                for (int shift : {24, 16, 8, 0})
                    worst = std::max(worst, std::abs(Channel(image.At(x, y), shift) -
                                                     Channel(image.At(image.borderLeft, y), shift)));
        // A difference of up to 3 in 255 is tolerated.
        EXPECT_LE(worst, 3);
    }
}

TEST(ArtKit, WorldsLookDifferent) {
    // Averages red, green and blue over the whole picture; alpha is left out.
    auto meanColor = [](const ArtImage& image) {
        double r = 0, g = 0, b = 0;
        for (uint32_t p : image.pixels) r += Channel(p, 16), g += Channel(p, 8), b += Channel(p, 0);
        const double n = image.pixels.size();
        return std::array<double, 3>{r / n, g / n, b / n};
    };
    std::vector<std::array<double, 3>> means;
    // Pushed in order from 0, so an index into means is also the background's number in the
    // failure message.
    for (int i = 0; i <= 10; ++i) means.push_back(meanColor(Draw("Background/" + std::to_string(i))));
    for (size_t a = 0; a < means.size(); ++a)
        for (size_t b = a + 1; b < means.size(); ++b) {
            const double d = std::abs(means[a][0] - means[b][0]) + std::abs(means[a][1] - means[b][1]) +
                             std::abs(means[a][2] - means[b][2]);
            // The three channel differences are added up: means that differ by 2 in red alone give
            // 2 and fail.
            EXPECT_GT(d, 3.0) << "backgrounds " << a << " and " << b << " have the same colour";
        }
    std::set<std::vector<uint32_t>> traps;
    for (const std::string& name : Names())
        if (name.starts_with("Trap/")) {
            // The set holds whole pixel arrays, so an insert is refused only when an earlier trap
            // has exactly the same pixels.
            EXPECT_TRUE(traps.insert(Draw(name).pixels).second) << name;
        }
}

TEST(ArtKit, ContactSheetWritesAPngOrReportsWhyNot) {
    {
        // The failure case comes first because the skip further down leaves the test at once. The
        // inner block ends the log capture before that.
        LogCapture log;
        EXPECT_FALSE(WriteContactSheet("/nonexistent-dir/sheet.png"));
        EXPECT_TRUE(log.Contains("ART: could not write the contact sheet"));
    }
    // Review aid: NUXA_ART_SHEET=<file.png> writes the whole kit onto one sheet.
    const char* path = std::getenv("NUXA_ART_SHEET");
    // An empty variable counts as unset, and null is tested first so that it is never
    // dereferenced.
    if (path == nullptr || *path == '\0') GTEST_SKIP() << "set NUXA_ART_SHEET=<file.png> to write the sheet";
    EXPECT_TRUE(WriteContactSheet(path));
}

}  // namespace
}  // namespace nuxa::art
