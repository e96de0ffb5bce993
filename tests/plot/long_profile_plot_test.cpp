// The long profile's layout as a surface receives it: on the page, the band's values inside
// their rows and clear of each other (also where reaches are too short for them), the water
// between invert and crown wherever it runs free.
#include "plot/long_profile_plot.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "base/language.h"
#include "catalogue/profile_line.h"
#include "engine/water_profile.h"
#include "plot/recording_surface.h"

using namespace varenzo;

namespace {

constexpr double CharWidth = 0.6; // units a point of font size, each character

struct Line {
    std::vector<ProfileReach> reaches;
    WaterProfile profile;
};

Line lineOf(const std::string& csv, ProfileOptions options = {}) {
    std::istringstream in(csv);
    auto read = readProfileLine(SectionCatalogue{}, in);
    if (const auto* refusal = std::get_if<std::string>(&read)) {
        ADD_FAILURE() << *refusal;
        return {};
    }
    Line line{std::get<std::vector<ProfileReach>>(std::move(read)), {}};
    const ProfileResult result = computeWaterProfile(line.reaches, options);
    EXPECT_TRUE(result.profile) << result.refusal;
    line.profile = result.profile.value_or(WaterProfile{});
    return line;
}

std::string deliveredLine() {
    std::ifstream file(VARENZO_DATA_DIR "/profilo.csv");
    std::stringstream text;
    text << file.rdbuf();
    return text.str();
}

ProfileOptions downstreamLevel(double level) {
    ProfileOptions options;
    options.downstream = {ControlKind::Level, level};
    return options;
}

// Ten reaches of 3 m, one of 300 m (a larger pipe), ten of 3 m: at 1:1000 the short ones are
// 3 mm on the sheet, far less than any of their values.
std::string shortReaches() {
    std::string csv = "name,section,length_m,invert_up_m,invert_down_m,formula,coef,flow,"
                      "ground_up_m,ground_down_m\n";
    double invert = 105.0;
    double ground = 107.0;
    const auto reach = [&](const std::string& name, const char* section, double length) {
        const double fall = length * 0.004;
        csv += name + "," + section + "," + std::to_string(length) + "," + std::to_string(invert) +
               "," + std::to_string(invert - fall) + ",manning,0.013,0.1," +
               std::to_string(ground) + "," + std::to_string(ground - fall) + "\n";
        invert -= fall;
        ground -= fall;
    };
    for (int i = 0; i < 10; ++i) {
        reach("a" + std::to_string(i), "circle-mm:500", 3.0);
    }
    reach("long", "circle-mm:600", 300.0);
    for (int i = 0; i < 10; ++i) {
        reach("b" + std::to_string(i), "circle-mm:500", 3.0);
    }
    return csv;
}

struct Segment {
    Rgb colour;
    int x1, y1, x2, y2;
};

// A text as it stands: from its top-left corner to the end of its last character, down to
// a font's height below the top.
struct Box {
    std::string text;
    int left, top, right, bottom;
};

struct Drawing {
    PageSize page;
    std::vector<Segment> segments;
    std::vector<Box> texts;
};

Drawing draw(const Line& line, PageSize page) {
    RecordingSurface surface(page);
    surface.charWidth = CharWidth;
    paintLongProfile(line.profile, line.reaches, surface);
    Drawing d{page, {}, {}};
    Rgb pen = 0;
    int x = 0;
    int y = 0;
    int size = 0;
    for (const SurfaceCall& c : surface.calls) {
        switch (c.kind) {
        case SurfaceCall::Kind::PenColour:
            pen = static_cast<Rgb>(c.args[0]);
            break;
        case SurfaceCall::Kind::FontSize:
            size = c.args[0];
            break;
        case SurfaceCall::Kind::MoveTo:
            x = c.args[0];
            y = c.args[1];
            break;
        case SurfaceCall::Kind::LineTo:
            d.segments.push_back({pen, x, y, c.args[0], c.args[1]});
            x = c.args[0];
            y = c.args[1];
            break;
        case SurfaceCall::Kind::Text: {
            surface.setFontSize(size);
            const int width = surface.textWidth(c.text);
            // a digit is half the font's height: the height is two digits' width
            const int height = static_cast<int>(2.0 * CharWidth * size);
            d.texts.push_back(
                {c.text, c.args[0], c.args[1], c.args[0] + width, c.args[1] + height});
            break;
        }
        default:
            break;
        }
    }
    return d;
}

// The band's ten rules, top first: the longest horizontal lines of the drawing.
std::vector<Segment> bandRules(const Drawing& d) {
    int longest = 0;
    for (const Segment& s : d.segments) {
        if (s.y1 == s.y2) {
            longest = std::max(longest, std::abs(s.x2 - s.x1));
        }
    }
    std::vector<Segment> rules;
    for (const Segment& s : d.segments) {
        if (s.y1 == s.y2 && std::abs(s.x2 - s.x1) >= longest - 1) {
            rules.push_back(s);
        }
    }
    std::ranges::sort(rules, {}, &Segment::y1);
    return rules;
}

std::string describe(const Box& b) {
    return "\"" + b.text + "\" at " + std::to_string(b.left) + ".." + std::to_string(b.right) +
           ", " + std::to_string(b.top) + ".." + std::to_string(b.bottom);
}

// The values of the band's row under rule `row`, left to right.
std::vector<Box> rowTexts(const Drawing& d, const std::vector<Segment>& rules, std::size_t row) {
    std::vector<Box> found;
    for (const Box& b : d.texts) {
        if (b.top > rules[row].y1 && b.top < rules[row + 1].y1) {
            found.push_back(b);
        }
    }
    std::ranges::sort(found, {}, &Box::left);
    return found;
}

TEST(LongProfileLayout, StaysOnThePageWithTheBandsValuesInTheirRowsAndApart) {
    const Line delivered = lineOf(deliveredLine(), downstreamLevel(102.9));
    const Line crowded = lineOf(shortReaches());
    for (const Language language : {Language::Italian, Language::English}) {
        setLanguage(language);
        for (const auto& [name, line] :
             {std::pair{"profilo.csv", &delivered}, std::pair{"short reaches", &crowded}}) {
            for (const PageSize page : {PageSize{1600, 900}, PageSize{4677, 3307}}) {
                SCOPED_TRACE(testing::Message()
                             << name << ", " << page.width << "x" << page.height << ", "
                             << (language == Language::English ? "English" : "Italian"));
                const Drawing d = draw(*line, page);
                for (const Segment& s : d.segments) {
                    for (const auto& [x, y] : {std::pair{s.x1, s.y1}, std::pair{s.x2, s.y2}}) {
                        EXPECT_TRUE(x >= 0 && x <= page.width && y >= 0 && y <= page.height)
                            << x << "," << y;
                    }
                }
                for (const Box& b : d.texts) {
                    EXPECT_TRUE(b.left >= 0 && b.right <= page.width && b.top >= 0 &&
                                b.bottom <= page.height)
                        << describe(b);
                }
                const std::vector<Segment> rules = bandRules(d);
                ASSERT_EQ(rules.size(), 10u);
                const int left = std::min(rules[0].x1, rules[0].x2);
                const int right = std::max(rules[0].x1, rules[0].x2);
                std::size_t inRows = 0;
                for (std::size_t row = 0; row + 1 < rules.size(); ++row) {
                    const std::vector<Box> texts = rowTexts(d, rules, row);
                    // the row's label and at least a value at each end of the line
                    EXPECT_GE(texts.size(), 3u) << "row " << row;
                    inRows += texts.size();
                    for (std::size_t i = 0; i < texts.size(); ++i) {
                        const Box& b = texts[i];
                        EXPECT_TRUE(b.left > left && b.right < right &&
                                    b.bottom < rules[row + 1].y1)
                            << describe(b);
                        if (i > 0) {
                            EXPECT_GT(b.left, texts[i - 1].right)
                                << describe(texts[i - 1]) << " covers " << describe(b);
                        }
                    }
                }
                // every text below the band's top rule stands inside one of its rows
                const auto below = std::ranges::count_if(
                    d.texts, [&](const Box& b) { return b.bottom > rules[0].y1; });
                EXPECT_EQ(static_cast<std::size_t>(below), inRows);
            }
        }
    }
    setLanguage(Language::Italian);
}

TEST(LongProfileLayout, ShortReachesLeaveValuesOutButKeepTheEndsAndTheLongReach) {
    const Line line = lineOf(shortReaches());
    const Drawing d = draw(line, {1600, 900});
    const std::vector<Segment> rules = bandRules(d);
    ASSERT_EQ(rules.size(), 10u);
    std::vector<std::string> chainages;
    for (const Box& b : rowTexts(d, rules, 0)) {
        chainages.push_back(b.text);
    }
    // the label, fewer values than the 22 ends of reaches, the line's two ends among them
    EXPECT_LT(chainages.size(), 1u + 22u);
    EXPECT_EQ(chainages.at(1), "0.00");
    EXPECT_EQ(chainages.back(), "360.00");
    std::vector<std::string> sections;
    for (const Box& b : rowTexts(d, rules, 5)) {
        sections.push_back(b.text);
    }
    EXPECT_NE(std::ranges::find(sections, "circle-mm:600"), sections.end());
}

// The water surface against the invert and crown of its own reach, at each station: between
// them where the pipe runs free, above the crown where it is surcharged.
TEST(LongProfileLayout, TheWaterStandsBetweenInvertAndCrownWhereItRunsFree) {
    const Line line = lineOf(deliveredLine(), downstreamLevel(102.9));
    const Drawing d = draw(line, {1600, 900});
    // the lines of a layer, but for the vertical ones (of a jump or a drop for the water)
    const auto ofColour = [&](ProfileLayer layer, bool vertical) {
        std::vector<Segment> found;
        for (const Segment& s : d.segments) {
            if (s.colour == profileLayerColour(layer) && (vertical || s.x1 != s.x2)) {
                found.push_back(s);
            }
        }
        return found;
    };
    const std::vector<Segment> water = ofColour(ProfileLayer::Water, true);
    // the manholes are vertical lines in the crown's colour; the band's rules and the datum
    // are horizontal lines in the invert's
    const std::vector<Segment> crowns = ofColour(ProfileLayer::Crown, false);
    std::vector<Segment> inverts; // the line's inverts all fall
    for (const Segment& s : ofColour(ProfileLayer::Invert, false)) {
        if (s.y1 != s.y2) {
            inverts.push_back(s);
        }
    }
    const auto& stations = line.profile.stations;
    ASSERT_EQ(inverts.size(), line.reaches.size());
    ASSERT_EQ(crowns.size(), line.reaches.size());
    ASSERT_EQ(water.size(), stations.size() - 1);
    // the y of a reach's line at x, by interpolation
    const auto at = [](const Segment& s, double x) {
        return s.y1 + (s.y2 - s.y1) * (x - s.x1) / (s.x2 - s.x1);
    };
    int free = 0;
    int surcharged = 0;
    for (std::size_t k = 0; k < stations.size(); ++k) {
        const int x = k == 0 ? water[0].x1 : water[k - 1].x2;
        const int y = k == 0 ? water[0].y1 : water[k - 1].y2;
        const std::size_t reach = stations[k].reach;
        const double invert = at(inverts[reach], x);
        const double crown = at(crowns[reach], x);
        SCOPED_TRACE(testing::Message()
                     << "station " << k << " at " << stations[k].chainage << " m: water " << y
                     << ", invert " << invert << ", crown " << crown);
        if (stations[k].surcharge > 0.0) {
            ++surcharged;
            EXPECT_LT(y, crown + 1.0);
        } else {
            ++free;
            EXPECT_LT(y, invert);
            EXPECT_GT(y, crown - 1.0);
        }
    }
    EXPECT_GT(free, 10);
    EXPECT_GT(surcharged, 10);
}

} // namespace

namespace {

// A line of 2,000 reaches (42,000 stations) on a 400 mm sheet: the water surface is drawn from
// the line's start to its end without a gap, with no more segments than the sheet can show
// (one every 0.05 mm), and the band still thins its values.
TEST(LongProfileLayout, ALongLineDrawsNoMoreSegmentsThanTheSheetShows) {
    std::string csv = "name,section,length_m,invert_up_m,invert_down_m,formula,coef,flow\n";
    double invert = 1000.0;
    for (int i = 0; i < 2000; ++i) {
        csv += "T" + std::to_string(i) + ",circle-mm:500,40," + std::to_string(invert) + "," +
               std::to_string(invert - 0.2) + ",manning,0.013,0.12\n";
        invert -= 0.2;
    }
    const Line line = lineOf(csv);
    ASSERT_EQ(line.profile.stations.size(), 42000u);
    const Drawing d = draw(line, {1600, 900});
    std::vector<Segment> water;
    for (const Segment& s : d.segments) {
        if (s.colour == profileLayerColour(ProfileLayer::Water)) {
            water.push_back(s);
        }
    }
    ASSERT_FALSE(water.empty());
    EXPECT_LT(water.size(), 8100u);
    for (std::size_t i = 1; i < water.size(); ++i) {
        EXPECT_EQ(water[i].x1, water[i - 1].x2) << i;
        EXPECT_EQ(water[i].y1, water[i - 1].y2) << i;
    }
    // to the band's right end, and the critical-depth line along the whole line too
    const std::vector<Segment> rules = bandRules(d);
    const int right = std::max(rules[0].x1, rules[0].x2);
    EXPECT_NEAR(water.back().x2, right, 1);
    int criticalLeft = right;
    int criticalRight = 0;
    for (const Segment& s : d.segments) {
        if (s.colour == profileLayerColour(ProfileLayer::Critical)) {
            criticalLeft = std::min({criticalLeft, s.x1, s.x2});
            criticalRight = std::max({criticalRight, s.x1, s.x2});
        }
    }
    EXPECT_NEAR(criticalLeft, water.front().x1, 2);
    EXPECT_NEAR(criticalRight, right, 2);
    EXPECT_LT(d.texts.size(), 2000u);
    // a rule crosses the band only at a manhole whose chainage is written: a chainage value
    // begins or ends at each rule but the band's own two on the left
    std::vector<int> across;
    for (const Segment& s : d.segments) {
        if (s.x1 == s.x2 && std::min(s.y1, s.y2) <= rules.front().y1 &&
            std::max(s.y1, s.y2) >= rules.back().y1) {
            across.push_back(s.x1);
        }
    }
    std::vector<Box> chainages = rowTexts(d, rules, 0);
    ASSERT_GT(chainages.size(), 5u);
    chainages.erase(chainages.begin()); // the row's label
    EXPECT_EQ(across.size(), chainages.size() + 2);
    for (const Box& b : chainages) {
        EXPECT_TRUE(std::ranges::any_of(across, [&](int x) {
            return std::abs(x - b.left) <= 3 || std::abs(x - b.right) <= 3;
        })) << describe(b);
    }
    // the scale written whole
    EXPECT_TRUE(std::ranges::any_of(
        d.texts, [](const Box& b) { return b.text.find("1:200000,") != std::string::npos; }));
}

} // namespace
