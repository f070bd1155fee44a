// Nothing in the game flashes more than three times a second, with reduced motion or without:
// a busy recorded round (two crashes, a video, a continue with its blinking star) is replayed
// and photographed, and the large swings of luminance in each quarter of the screen are counted.
// A flash is a pair of opposite swings of a tenth of the luminance range or more while the
// darker side stays below 0.8, over at least a quarter of the screen (on a phone held at
// reading distance the screen is about the ten degrees of sight these limits are set for).
#include <SDL_image.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <string>
#include <vector>

#include "ProgramRun.h"

namespace {

namespace fs = std::filesystem;

constexpr double kSwing = 0.1;
constexpr double kDarkBelow = 0.8;
constexpr double kShotsPerSecond = 12;

// The most flashes in any one second of a series of luminances sampled at `rate` a second.
int MostFlashesInASecond(const std::vector<double>& series, double rate) {
    std::vector<double> swings;  // when each swing completed, seconds
    if (series.empty()) return 0;
    double low = series[0], high = series[0];
    int direction = 0;  // of the swing under way: +1 rising, -1 falling
    for (size_t i = 1; i < series.size(); ++i) {
        const double v = series[i];
        low = std::min(low, v);
        high = std::max(high, v);
        if (direction >= 0 && v <= high - kSwing && v < kDarkBelow) {
            if (direction > 0 || high - low >= kSwing) swings.push_back(i / rate);
            direction = -1;
            low = high = v;
        } else if (direction <= 0 && v >= low + kSwing && low < kDarkBelow) {
            if (direction < 0 || high - low >= kSwing) swings.push_back(i / rate);
            direction = 1;
            low = high = v;
        }
    }
    int most = 0;
    for (size_t i = 0; i < swings.size(); ++i) {
        size_t j = i;
        while (j < swings.size() && swings[j] < swings[i] + 1.0) ++j;
        most = std::max(most, static_cast<int>((j - i) / 2));
    }
    return most;
}

TEST(Flashes, TheMeasureCountsFlashesPerSecond) {
    struct Case {
        const char* name;
        double hertz, low, high;
        int flashes;  // most in a second
    };
    const Case cases[] = {
        {"a dark screen strobing 10 times a second", 10, 0.02, 0.6, 10},
        {"four times a second", 4, 0.05, 0.5, 4},
        {"once a second", 1, 0.05, 0.9, 1},
        {"a faint ripple", 6, 0.05, 0.1, 0},
        {"bright all the time", 5, 0.85, 1.0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<double> series;
        for (int i = 0; i < 5 * 60; ++i) {
            const double phase = std::fmod(i / 60.0 * c.hertz, 1.0);
            series.push_back(phase < 0.5 ? c.high : c.low);
        }
        EXPECT_NEAR(MostFlashesInASecond(series, 60), c.flashes, 1);
    }
}

// Relative luminance of each quarter of the screen (the nine windows of half its width and half
// its height, in steps of a quarter), and of the whole, per photograph.
std::vector<std::vector<double>> QuarterLuminances(const std::vector<fs::path>& shots) {
    std::vector<std::vector<double>> series(10);
    auto linear = [](Uint8 c) {
        const double v = c / 255.0;
        return v <= 0.04045 ? v / 12.92 : std::pow((v + 0.055) / 1.055, 2.4);
    };
    for (const fs::path& shot : shots) {
        SDL_Surface* loaded = IMG_Load(shot.c_str());
        EXPECT_NE(loaded, nullptr) << shot;
        if (!loaded) return {};
        SDL_Surface* rgb = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_RGBA32, 0);
        SDL_FreeSurface(loaded);
        const int w = rgb->w, h = rgb->h;
        std::vector<double> cells(16, 0);
        for (int y = 0; y < h; ++y) {
            const Uint8* row = static_cast<const Uint8*>(rgb->pixels) + y * rgb->pitch;
            for (int x = 0; x < w; ++x) {
                const Uint8* p = row + 4 * x;
                cells[static_cast<size_t>((y * 4 / h) * 4 + x * 4 / w)] +=
                    0.2126 * linear(p[0]) + 0.7152 * linear(p[1]) + 0.0722 * linear(p[2]);
            }
        }
        SDL_FreeSurface(rgb);
        const double perCell = double(w) * h / 16;
        size_t k = 0;
        for (int cy = 0; cy < 3; ++cy) {
            for (int cx = 0; cx < 3; ++cx) {
                double sum = 0;
                for (int dy = 0; dy < 2; ++dy)
                    for (int dx = 0; dx < 2; ++dx) sum += cells[static_cast<size_t>((cy + dy) * 4 + cx + dx)];
                series[k++].push_back(sum / (4 * perCell));
            }
        }
        double all = 0;
        for (double c : cells) all += c;
        series[9].push_back(all / (16 * perCell));
    }
    return series;
}

TEST(Flashes, ABusyRoundFlashesAtMostThreeTimesASecondWithOrWithoutReducedMotion) {
    const fs::path root = nuxa::test::FreshFolder("flash-test");
    for (const bool calm : {false, true}) {
        SCOPED_TRACE(calm ? "reduced motion" : "as it comes");
        const fs::path data = root / (calm ? "calm" : "plain");
        if (calm) {
            const auto set =
                nuxa::test::RunNuxaStar(data, "--headless --scene Main --seconds 3 --input '" +
                                                  nuxa::test::Script("comfort-reduced-motion.txt") + "'");
            ASSERT_EQ(set.exitCode, 0) << set.output;
        }
        // A small screen: the windows average its pixels anyway.
        const fs::path record = data / "busy.txt";
        const auto played = nuxa::test::RunNuxaStar(
            data,
            "--headless --summary --window 90x160 --scene InGame --mode endless --seconds 30 --input '" +
                nuxa::test::Script("endless-busy.txt") + "' --record '" + record.string() + "'");
        const nlohmann::json summary = nuxa::test::SummaryOf(played.output);
        ASSERT_TRUE(summary.is_object()) << played.output;
        ASSERT_EQ(summary["crashes"], 2) << summary;
        ASSERT_EQ(summary["continues"], 1) << summary;

        // From just before the first crash to the end of the round.
        const double from = summary["first_crash"].get<double>() - 0.5;
        std::string shots;
        std::vector<fs::path> files;
        for (double at = from; at < 29.9; at += 1 / kShotsPerSecond) {
            files.push_back(data / ("shot" + std::to_string(files.size()) + ".png"));
            shots += " --screenshot '" + files.back().string() + "' --screenshot-at " + std::to_string(at);
        }
        const auto replayed = nuxa::test::RunNuxaStar(
            root / "replay", "--headless --summary --replay '" + record.string() + "'" + shots);
        ASSERT_EQ(replayed.exitCode, 0) << replayed.output;
        const auto series = QuarterLuminances(files);
        ASSERT_EQ(series.size(), 10u);
        for (size_t k = 0; k < series.size(); ++k) {
            SCOPED_TRACE(k < 9 ? "quarter " + std::to_string(k) : std::string("whole screen"));
            EXPECT_LE(MostFlashesInASecond(series[k], kShotsPerSecond), 3);
        }
        // The measure sees the crash flash; reduced motion has none at all.
        const auto [dimmest, brightest] = std::minmax_element(series[9].begin(), series[9].end());
        if (calm) {
            for (const auto& quarter : series) EXPECT_EQ(MostFlashesInASecond(quarter, kShotsPerSecond), 0);
        } else {
            EXPECT_GE(*brightest - *dimmest, kSwing) << "no crash flash seen";
        }
    }
    fs::remove_all(root);
}

}  // namespace
