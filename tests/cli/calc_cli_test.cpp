// Runs the built varenzo-calc as a user would and reads what it prints.
#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <optional>
#include <regex>
#include <sstream>
#include <string>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <sys/wait.h>
#include <unistd.h>

#include "base/atomic_file.h"
#include "base/number_format.h"
#include "base/texts.h"
#include "plot/plot_test_support.h"
#include "support/aligned_columns.h"
#include "support/small_file_system.h"

using namespace varenzo;

namespace {

using testing::HasSubstr;

struct CalcRun {
    std::string out;
    std::string err;
    int status = -1;
};

// Runs varenzo-calc with `args`; `environment` comes before it on the shell's command line
// ("VARENZO_LANG=en", "env -u LANG").
CalcRun calc(const std::string& args, const std::string& environment = "") {
    // One file per test process: CTest runs the tests of this file side by side.
    const std::string errFile =
        testing::TempDir() + "varenzo-calc." + std::to_string(::getpid()) + ".err";
    const std::string command = environment + " " + std::string(VARENZO_BIN_DIR) +
                                "/varenzo-calc " + args + " 2>" + errFile;
    CalcRun run;
    FILE* pipe = popen(command.c_str(), "r");
    std::array<char, 4096> buf{};
    while (std::size_t n = fread(buf.data(), 1, buf.size(), pipe)) {
        run.out.append(buf.data(), n);
    }
    run.status = WEXITSTATUS(pclose(pipe));
    if (FILE* err = fopen(errFile.c_str(), "r")) {
        while (std::size_t n = fread(buf.data(), 1, buf.size(), err)) {
            run.err.append(buf.data(), n);
        }
        fclose(err);
        std::remove(errFile.c_str());
    }
    return run;
}

// What a command prints on its standard output.
std::string toolOutput(const std::string& command) {
    std::string out;
    FILE* pipe = popen(command.c_str(), "r");
    std::array<char, 4096> buf{};
    while (std::size_t n = fread(buf.data(), 1, buf.size(), pipe)) {
        out.append(buf.data(), n);
    }
    pclose(pipe);
    return out;
}

void writeText(const std::string& path, const std::string& text) {
    FILE* f = fopen(path.c_str(), "w");
    fputs(text.c_str(), f);
    fclose(f);
}

TEST(VarenzoCalc, TheThreeProblemsPrintTheReport) {
    const CalcRun flow =
        calc("flow --section ovoid:9 --formula chezy --coef 0.16 --slope 1 --depth 20");
    EXPECT_EQ(flow.status, 0) << flow.err;
    EXPECT_EQ(flow.out, "Ovoidale codice: 9 =110x165\n"
                        "lunghezze in centimetri aree in cmq\n"
                        "Altezza:   20.00 altezza massima=   165.00\n"
                        "Area bagnata:        792.244 perimetro bagnato:   72.969\n"
                        "Area max:  13897.2 perimetro max:436.144\n"
                        "alt/alt max= 0.12 Area/area max: 0.06 perimetro/perimetro max: 0.17\n"
                        "Raggio idraulico:    10.86\n"
                        "pendenzax10000:    1.000\n"
                        "Formula di calcolo:Chezy\n"
                        "coefficiente gamma= 0.1600\n"
                        "Velocità[m/s]=  0.193  portata[mc/sec]=  0.01529\n");

    const CalcRun depth =
        calc("depth --rect-cm 100,50,0 --formula manning --coef 0.015 --flow 0.5 --slope 20");
    EXPECT_EQ(depth.status, 0) << depth.err;
    EXPECT_THAT(depth.out, HasSubstr("Altezza:   44.12"));

    const CalcRun slope =
        calc("slope --rect-cm 100,50,0 --formula manning --coef 0.015 --flow 0.5 --depth 40");
    EXPECT_EQ(slope.status, 0) << slope.err;
    // the slope's report starts with its section too
    EXPECT_THAT(slope.out, testing::StartsWith("Rettangolare fuori archivio =100.0X 50.0\n"
                                               "lunghezze in centimetri aree in cmq\n"));
    EXPECT_THAT(slope.out, HasSubstr("pendenzax10000:   26.119"));

    const CalcRun pvc = calc("flow --circle-mm 300 --formula Pvc --slope 10 --depth 15");
    EXPECT_EQ(pvc.status, 0) << pvc.err;
    EXPECT_THAT(pvc.out,
                HasSubstr("Formula di calcolo:Pvc\nscabrezza k= 0.25 mm, acqua: 10 °C\nVelocità"));
}

// A pipe's name stands whole in the report's first line, padded to 10 characters when shorter.
TEST(VarenzoCalc, PipeNamesStandWholeInTheReport) {
    const struct {
        const char* section;
        const char* line;
    } cases[] = {
        {"pipe:34", "Circolare codice: 34  Dest=PVC 315 SN8  PVC-U fognatura SN8 SDR 34 EN 1401\n"},
        {"pipe:624",
         "Circolare codice:624  Dest=GS DN2000 K9  Ghisa sferoidale ISO 2531 classe K9\n"},
        {"pipe:539", "Circolare codice:539  Dest=SML DN300   Ghisa SML scarico EN 877\n"},
    };
    for (const auto& c : cases) {
        const CalcRun run = calc(std::string("flow --section ") + c.section +
                                 " --formula manning --coef 0.013 --slope 10 --depth 15");
        ASSERT_EQ(run.status, 0) << run.err;
        EXPECT_EQ(run.out.substr(0, run.out.find('\n') + 1), c.line);
    }
}

// Every DXF file the program saves is named by one rule: ".DXF" added unless the name ends in
// ".dxf", in any case of letters.
TEST(VarenzoCalc, OneRuleNamesEveryDxfFile) {
    TempDir dir;
    writeText(dir.file("line.csv"),
              "name,section,length_m,invert_up_m,invert_down_m,formula,"
              "coef,flow\nA1,circle-mm:500,80,104,103.2,manning,0.013,0.12\n");
    const struct {
        const char* given;
        const char* written;
    } cases[] = {{"curva", "curva.DXF"},
                 {"curva.dxf", "curva.dxf"},
                 {"curva.Dxf", "curva.Dxf"},
                 {"curva.txt", "curva.txt.DXF"}};
    for (const auto& c : cases) {
        for (const std::string& command :
             {std::string("dxf --circle-mm 300 --formula manning --coef 0.013 --out "),
              "profile " + dir.file("line.csv") + " --dxf "}) {
            const std::string folder = dir.file(command.substr(0, command.find(' ')));
            std::filesystem::create_directories(folder);
            const CalcRun run = calc(command + folder + "/" + c.given);
            ASSERT_EQ(run.status, 0) << command << c.given << ": " << run.err;
            EXPECT_TRUE(std::filesystem::exists(folder + "/" + c.written)) << command << c.given;
            std::filesystem::remove(folder + "/" + c.written);
            EXPECT_TRUE(std::filesystem::is_empty(folder)) << command << c.given;
        }
    }
}

TEST(VarenzoCalc, MessagesGoToStandardErrorWithStatusOne) {
    const CalcRun full =
        calc("depth --circle-mm 300 --formula manning --coef 0.013 --flow 0.04 --slope 10");
    EXPECT_EQ(full.status, 1);
    // the largest flow, just below the crown
    EXPECT_EQ(full.err, "La sezione consente una portata max di:    0.032895\n");
    // in the unit the flow was given in
    const CalcRun litres = calc("depth --circle-mm 300 --formula manning --coef 0.013 --flow 40 "
                                "--flow-unit l/s --slope 10");
    EXPECT_EQ(litres.status, 1);
    EXPECT_EQ(litres.err, "La sezione consente una portata max di:      32.895 l/s\n");
    const CalcRun deep =
        calc("flow --section ovoid:1 --formula chezy --coef 0.16 --slope 1 --depth 46");
    EXPECT_EQ(deep.status, 1);
    EXPECT_EQ(deep.err, "Altezza superiore al massimo!\n");
    // a refused command leaves standard output empty: no section line, no part of a report
    EXPECT_EQ(deep.out, "");
    for (const char* args :
         {"depth --circle-mm 300 --formula manning --coef 0.013 --flow 0.0329 --slope 10",
          "depth --circle-mm 300 --formula manning --coef 0.013 --flow 0.0329 --slope 10 "
          "--details",
          "slope --section ovoid:9 --formula chezy --coef 0.16 --flow 50 --depth 20",
          "flow --section ovoid:9 --formula chezy --coef -1 --slope 1 --depth 20"}) {
        const CalcRun refused = calc(args);
        EXPECT_EQ(refused.status, 1) << args;
        EXPECT_NE(refused.err, "") << args;
        EXPECT_EQ(refused.out, "") << args;
    }
}

// A number a command cannot go without is named as needed, as --formula is, not read as an
// empty number.
TEST(VarenzoCalc, MissingNumbersAreNamedAsNeeded) {
    const struct {
        const char* args;
        const char* message;
    } cases[] = {
        {"size --slope 50 --formula manning --coef 0.013", "varenzo-calc: --flow is needed\n"},
        {"size --flow 0.05 --formula manning --coef 0.013", "varenzo-calc: --slope is needed\n"},
        {"coef --rect-cm 100,50,0 --formula manning --flow 0.5 --slope 26",
         "varenzo-calc: --depth is needed\n"},
        {"coef --rect-cm 100,50,0 --formula manning --slope 26 --depth 40",
         "varenzo-calc: --flow is needed\n"},
        {"size --flow 0.05 --slope 50 --formula", "varenzo-calc: unexpected argument: --formula\n"},
        {"coef --rect-cm 100,50,0 --formula manning --flow x --slope 26 --depth 40",
         "varenzo-calc: not a number for --flow: x\n"},
    };
    for (const auto& c : cases) {
        const CalcRun run = calc(c.args);
        EXPECT_EQ(run.status, 2) << c.args;
        EXPECT_THAT(run.err, testing::StartsWith(c.message)) << c.args;
        EXPECT_EQ(run.out, "") << c.args;
    }
}

TEST(VarenzoCalc, UsageErrorsExitTwo) {
    for (const char* args :
         {"", "fly", "flow --section ovoid:9 --formula chezy --slope 1",
          "flow --section ovoid --formula chezy --slope 1 --depth 2",
          "flow --section box:1 --formula chezy --slope 1 --depth 2",
          "flow --circle-mm 300 --formula darcy --slope 1 --depth 2",
          "flow --circle-mm 300 --formula Pvc --flow 1 --slope 1 --depth 2",
          "rating --circle-mm 300 --formula manning --coef 0.013 --extra 1", "list",
          "list pipes ovoids", "list rect", "dxf --circle-mm 300 --formula manning --coef 0.013",
          "dxf --circle-mm 300 --formula manning --coef 0.013 --slope 2 --out c",
          "plot --circle-mm 300 --formula manning --coef 0.013 --out c.svg",
          "plot --circle-mm 300 --formula manning --out c.png"}) {
        const CalcRun run = calc(args);
        EXPECT_EQ(run.status, 2) << args;
        EXPECT_THAT(run.err, HasSubstr("usage: varenzo-calc")) << args;
        EXPECT_TRUE(run.out.empty()) << args;
    }
}

std::string golden(const std::string& name);

// The manual page of varenzo-calc, as the source tree has it.
std::string manualPage() {
    return readWholeFile(std::string(VARENZO_TEST_DIR "/../packaging/varenzo-calc.1")).value();
}

TEST(VarenzoCalc, HelpAndVersionAnswerOnStandardOutput) {
    const CalcRun help = calc("--help");
    EXPECT_EQ(help.status, 0);
    EXPECT_EQ(help.err, "");
    // the usage a wrong command line shows, without the line that says what was wrong
    std::string usage = golden("usage.txt");
    usage.erase(0, usage.find('\n') + 1);
    EXPECT_EQ(help.out, usage);

    const CalcRun version = calc("--version");
    EXPECT_EQ(version.status, 0);
    EXPECT_EQ(version.err, "");
    EXPECT_THAT(version.out, testing::MatchesRegex("varenzo-calc [0-9]+\\.[0-9]+\n"));
    EXPECT_EQ(calc("--help flow").status, 2);

    // The manual page describes every command of the usage, and names every family of
    // --section and the options beside the commands.
    const std::string page = manualPage();
    const std::string commands = page.substr(page.find(".SH COMMANDS"));
    std::istringstream lines(usage);
    std::string line;
    while (std::getline(lines, line) && line.find("SECTION is") != 0) {
        const std::string program = "varenzo-calc ";
        if (line.find(program) == std::string::npos) {
            continue; // a continued line
        }
        const std::size_t at = line.find(program) + program.size();
        std::string escaped;
        for (const char c : line.substr(at, line.find_first_of(" |", at) - at)) {
            escaped += c == '-' ? "\\-" : std::string(1, c);
        }
        EXPECT_TRUE(commands.find("\n.B " + escaped) != std::string::npos ||
                    commands.find("\n.BR " + escaped) != std::string::npos)
            << escaped;
    }
    for (const char* family : {"ovoid", "rect", "trap", "pipe", "special", "surveyed"}) {
        EXPECT_THAT(usage, HasSubstr(family));
        EXPECT_THAT(page, HasSubstr(std::string(".BR ") + family)) << family;
    }
    for (const char* option : {"points", "details", "json", "series"}) {
        EXPECT_THAT(page, HasSubstr(std::string("\\-\\-") + option)) << option;
    }
}

TEST(VarenzoCalc, RatingCurveAsCsv) {
    const CalcRun run = calc("rating --circle-mm 300 --formula manning --coef 0.013");
    ASSERT_EQ(run.status, 0) << run.err;
    EXPECT_THAT(run.out, testing::StartsWith("h_m,q_m3s\n0.0150,"));
    EXPECT_THAT(run.out, testing::EndsWith("0.3000,0.00967008\n"));
    EXPECT_EQ(std::count(run.out.begin(), run.out.end(), '\n'), 21);
}

TEST(VarenzoCalc, CurvesRefuseACoefficientTheProblemsRefuse) {
    TempDir dir;
    for (const std::string coefficient :
         {"--formula manning --coef 1e-310", "--formula manning --coef 11",
          "--formula chezy --coef 100.5", "--formula chezy --coef 1e300"}) {
        for (const std::string& command : {std::string("rating"), "dxf --out " + dir.file("c"),
                                           "plot --out " + dir.file("c.png")}) {
            const std::string args = command + " --section ovoid:9 " + coefficient;
            const CalcRun run = calc(args);
            EXPECT_EQ(run.status, 1) << args;
            EXPECT_THAT(run.err, HasSubstr(text(TextId::CoefficientOutOfRange))) << args;
            EXPECT_THAT(run.out, testing::Not(HasSubstr("inf"))) << args;
        }
        // and the problems refuse it as well
        const CalcRun flow =
            calc("flow --section ovoid:9 " + coefficient + " --slope 1 --depth 20");
        EXPECT_THAT(flow.err, HasSubstr(text(TextId::CoefficientOutOfRange))) << coefficient;
    }
    EXPECT_FALSE(std::filesystem::exists(dir.file("c.DXF")));
    EXPECT_FALSE(std::filesystem::exists(dir.file("c.png")));
}

// The rating curve's depths and flows as `rating` prints them, at S = 1.
std::vector<std::pair<double, double>> ratingCurve(const std::string& section) {
    const CalcRun run = calc("rating " + section);
    std::vector<std::pair<double, double>> points;
    std::istringstream in(run.out);
    std::string row;
    std::getline(in, row); // the heading
    while (std::getline(in, row)) {
        const std::size_t comma = row.find(',');
        points.emplace_back(std::stod(row.substr(0, comma)), std::stod(row.substr(comma + 1)));
    }
    return points;
}

TEST(VarenzoCalc, DxfDrawsTheGraphsCurve) {
    TempDir dir;
    const std::string section = "--section trap:1 --formula manning --coef 0.015";
    const CalcRun run = calc("dxf " + section + " --out " + dir.file("curva"));
    ASSERT_EQ(run.status, 0) << run.err;
    EXPECT_TRUE(run.out.empty());
    ASSERT_EQ(dir.entries(), std::vector<std::string>{"curva.DXF"});

    const DxfReading dxf = readWithEzdxf(dir.file("curva.DXF"));
    SCOPED_TRACE(dxf.output);
    EXPECT_EQ(dxf.auditErrors, 0);
    EXPECT_EQ(dxf.auditFixes, 0);
    EXPECT_EQ(std::ranges::count_if(dxf.texts,
                                    [](const PlacedText& t) {
                                        return t.x == 0 && t.y == 24 &&
                                               t.text.starts_with(" Trapezoidale codice:");
                                    }),
              1)
        << "the title";
    EXPECT_EQ(std::ranges::count_if(dxf.texts,
                                    [](const PlacedText& t) {
                                        return t.x == 0 && t.y == 12 &&
                                               t.text == " manning n=0.015  J=0.0001";
                                    }),
              1)
        << "the formula, its coefficient and the slope, as the graph window writes them";
    // The curve is the last 19 lines, from the origin of the axes (where the x axis, the first
    // line, starts) out to the rating curve at J = 0.0001, scaled to the last point.
    const auto points = ratingCurve(section);
    ASSERT_EQ(points.size(), 20u);
    ASSERT_GE(dxf.lines.size(), 19u);
    const double originX = dxf.lines.front()[0];
    const double originY = dxf.lines.front()[1];
    const std::vector<std::array<double, 4>> curve(dxf.lines.end() - 19, dxf.lines.end());
    const double lastX = curve.back()[2] - originX;
    const double lastY = curve.back()[3] - originY;
    const auto [hn, qn] = points.back();
    // The labels of the flow axis, written at the left edge above the x axis, give its scale:
    // the curve ends at the flow the rating curve has at J = 0.0001.
    const auto topLabel = std::ranges::max(
        dxf.texts, {}, [&](const PlacedText& t) { return t.x == 0 && t.y > originY ? t.y : -1; });
    EXPECT_NEAR(lastY * std::stod(topLabel.text) / (topLabel.y - originY), qn, 0.01 * qn);
    for (std::size_t i = 0; i < curve.size(); ++i) {
        const auto [h0, q0] = points[i];
        const auto [h1, q1] = points[i + 1];
        EXPECT_NEAR((curve[i][0] - originX) / lastX, h0 / hn, 1e-3) << i;
        EXPECT_NEAR((curve[i][1] - originY) / lastY, q0 / qn, 1e-3) << i;
        EXPECT_NEAR((curve[i][2] - originX) / lastX, h1 / hn, 1e-3) << i;
        EXPECT_NEAR((curve[i][3] - originY) / lastY, q1 / qn, 1e-3) << i;
    }
}

// The graph's DXF, read by ezdxf: the curve ends before the arrows of the axes, every long
// tick of the depth axis but the one at its end carries its label, and the axis's title
// overlaps no label (it stands above the axis when the labels reach its place).
TEST(VarenzoCalc, TheDxfCurveEndsBeforeTheArrowsAndEveryTickIsLabelled) {
    for (const char* section : {"--circle-mm 300", "--section trap:1", "--section pipe:4",
                                "--rect-cm 100,50,0", "--section ovoid:9", "--circle-mm 1250"}) {
        SCOPED_TRACE(section);
        TempDir dir;
        const CalcRun run = calc(std::string("dxf ") + section +
                                 " --formula manning --coef 0.013 --out " + dir.file("c.dxf"));
        ASSERT_EQ(run.status, 0) << run.err;
        const DxfReading dxf = readWithEzdxf(dir.file("c.dxf"));
        ASSERT_GE(dxf.lines.size(), 27u);
        // the x axis and its arrow, then its ticks; the y axis and its arrow
        const auto& xAxis = dxf.lines[0];
        const double originX = xAxis[0], originY = xAxis[1], end = xAxis[2];
        const double xArrowBase = dxf.lines[1][2];
        const auto yAxis = std::ranges::find_if(dxf.lines, [&](const auto& l) {
            return l[0] == originX && l[2] == originX && l[1] == originY && l[3] > originY;
        });
        ASSERT_NE(yAxis, dxf.lines.end());
        const double yArrowBase = (*(yAxis + 1))[3];
        const std::vector<std::array<double, 4>> curve(dxf.lines.end() - 19, dxf.lines.end());
        for (const auto& l : curve) {
            EXPECT_LT(std::max(l[0], l[2]), xArrowBase);
            EXPECT_LT(std::max(l[1], l[3]), yArrowBase);
        }
        std::vector<double> longTicks;
        const double longest = originY - 8.0; // a character's height below the axis
        for (const auto& l : dxf.lines) {
            if (l[1] == originY && l[0] == l[2] && std::fabs(l[3] - longest) < 0.01 &&
                l[0] < end - 1.0) {
                longTicks.push_back(l[0]);
            }
        }
        ASSERT_GE(longTicks.size(), 3u);
        std::vector<PlacedText> row;
        for (const PlacedText& t : dxf.texts) {
            if (t.y < originY && t.y > originY - 30) {
                row.push_back(t);
            }
        }
        for (const double x : longTicks) {
            const int labelX = static_cast<int>(std::floor(x - 8.0));
            EXPECT_TRUE(std::ranges::any_of(row,
                                            [&](const PlacedText& t) {
                                                return std::abs(t.x - labelX) <= 1 &&
                                                       std::isdigit(t.text.back());
                                            }))
                << "no label at " << x;
        }
        // and a label beside every long tick of the flow axis but the one at its end
        const double top = (*yAxis)[3];
        int yLabelled = 0;
        for (const auto& l : dxf.lines) {
            if (l[0] == originX && l[1] == l[3] && std::fabs(l[2] - (originX - 8.0)) < 0.01 &&
                l[1] < top - 1.0) {
                const int labelY = static_cast<int>(std::floor(l[1]));
                EXPECT_TRUE(std::ranges::any_of(dxf.texts,
                                                [&](const PlacedText& t) {
                                                    return std::abs(t.y - labelY) <= 1 &&
                                                           t.x < originX - 8.0 &&
                                                           std::isdigit(t.text.back());
                                                }))
                    << "no label at " << l[1];
                ++yLabelled;
            }
        }
        EXPECT_GE(yLabelled, 3);
        // no two texts of the row overlap (8 units a character)
        std::ranges::sort(row, {}, &PlacedText::x);
        for (std::size_t i = 1; i < row.size(); ++i) {
            EXPECT_LE(row[i - 1].x + 8 * static_cast<int>(row[i - 1].text.size()), row[i].x + 1)
                << row[i - 1].text << " / " << row[i].text;
        }
    }
}

// The drawing's words in English, through the file's Windows-1252 ("³" included).
TEST(VarenzoCalc, DxfSpeaksTheLanguage) {
    TempDir dir;
    const struct {
        const char* language;
        const char* title;
        const char* flowAxis;
    } cases[] = {{"it", " Trapezoidale codice:", " Q[mc/s]"},
                 {"en", " Trapezoidal code:   ", " Q[m³/s]"}};
    for (const auto& c : cases) {
        const std::string file = dir.file(std::string("curva_") + c.language + ".dxf");
        const CalcRun run =
            calc("dxf --section trap:1 --formula manning --coef 0.015 --out " + file,
                 std::string("VARENZO_LANG=") + c.language);
        ASSERT_EQ(run.status, 0) << run.err;
        const DxfReading dxf = readWithEzdxf(file);
        SCOPED_TRACE(dxf.output);
        EXPECT_EQ(std::ranges::count_if(
                      dxf.texts, [&](const PlacedText& t) { return t.text.starts_with(c.title); }),
                  1);
        EXPECT_EQ(std::ranges::count(dxf.texts, std::string(c.flowAxis), &PlacedText::text), 1);
    }
}

TEST(VarenzoCalc, GraphFileFailuresAreMessages) {
    TempDir dir;
    const CalcRun none = calc("dxf --section ovoid:0 --formula chezy --out " + dir.file("curva"));
    EXPECT_EQ(none.status, 1);
    EXPECT_EQ(none.err, std::string(text(TextId::NoSectionCode)) + "\n");
    // the last rectangular channel of the delivered archive is empty
    const CalcRun flat =
        calc("dxf --section rect:100 --formula manning --coef 0.015 --out " + dir.file("curva"));
    EXPECT_EQ(flat.status, 1);
    EXPECT_EQ(flat.err, std::string(text(TextId::CurveNotDrawable)) + "\n");
    const CalcRun nowhere =
        calc("dxf --circle-mm 300 --formula Pvc --out " + dir.file("missing/curva"));
    EXPECT_EQ(nowhere.status, 1);
    EXPECT_EQ(nowhere.err,
              dir.file("missing") + ": " + std::string(text(TextId::SystemNoSuchFile)) + "\n");
    EXPECT_TRUE(dir.entries().empty());
}

#ifdef VARENZO_CALC_PLOT
// Pure blue pixels in the part of the PNG that lies inside the axes of the 1024 x 768 screen
// (the y axis at x 54, the x axis at row 664), clear of the axes themselves and their arrows.
int bluePixelsInsideTheAxes(const std::string& png) {
    const std::string histogram = toolOutput("convert '" + png +
                                             "' -crop 940x645+60+10 +repage -format %c "
                                             "histogram:info:- 2>&1");
    std::istringstream in(histogram);
    for (std::string row; std::getline(in, row);) {
        if (row.find("#0000FF") != std::string::npos) {
            return std::stoi(row.substr(0, row.find(':')));
        }
    }
    return 0;
}

TEST(VarenzoCalc, PlotPaintsTheScreenAndThePrintedPage) {
    TempDir dir;
    const std::string section = "--circle-mm 300 --formula manning --coef 0.013";
    const CalcRun png = calc("plot " + section + " --out " + dir.file("curva.png"));
    ASSERT_EQ(png.status, 0) << png.err;
    EXPECT_EQ(toolOutput("identify -format '%m %w %h' " + dir.file("curva.png")), "PNG 1024 768");
    // The curve runs across the chart with the pen 2 pixels wide.
    EXPECT_GT(bluePixelsInsideTheAxes(dir.file("curva.png")), 1500);

    const CalcRun pdf = calc("plot " + section + " --out " + dir.file("curva.PDF"));
    ASSERT_EQ(pdf.status, 0) << pdf.err;
    const std::string info = toolOutput("pdfinfo " + dir.file("curva.PDF"));
    EXPECT_THAT(info, testing::ContainsRegex("Pages: +1\n"));
    const std::string text = toolOutput("pdftotext " + dir.file("curva.PDF") + " -");
    EXPECT_THAT(text, HasSubstr("Q[mc/s]"));
    EXPECT_THAT(text, HasSubstr("h[m]"));
    EXPECT_THAT(text, HasSubstr("Circolare fuori archivio =D 300 mm"));
    EXPECT_THAT(text, HasSubstr("manning n=0.013"));

    // A pipe of the archive has a long title, with its series: every word of it stays on the
    // page, inside its margins.
    const std::string longTitle = dir.file("serie.pdf");
    ASSERT_EQ(
        calc("plot --section pipe:4 --formula manning --coef 0.013 --out " + longTitle).status, 0);
    const std::string boxes = toolOutput("pdftotext -bbox " + longTitle + " -");
    EXPECT_THAT(boxes, HasSubstr(">EN</word>")); // the last word of the series' name
    const double pageWidth = std::stod(
        toolOutput("pdfinfo " + longTitle + " | sed -n 's/^Page size: *\\([0-9.]*\\) x.*/\\1/p'"));
    std::istringstream words(boxes);
    std::string line;
    int checked = 0;
    while (std::getline(words, line)) {
        const std::size_t at = line.find("xMax=\"");
        if (line.find("<word") != std::string::npos && at != std::string::npos) {
            EXPECT_LT(std::stod(line.substr(at + 6)), pageWidth - 20.0) << line;
            ++checked;
        }
    }
    EXPECT_GT(checked, 10);
}

// A picture is written whole or not at all: on a full disk the old file stays as it was and
// the message names the file and the reason.
TEST(VarenzoCalc, PicturesOnAFullDiskLeaveTheOldFile) {
    SmallFileSystem disk(8);
    if (!disk.whyNot().empty()) {
        GTEST_SKIP() << disk.whyNot();
    }
    for (const char* name : {"b.png", "b.pdf"}) {
        const std::string file = disk.file(name);
        writeText(file, "old picture");
        const CalcRun run =
            calc("plot --circle-mm 300 --formula manning --coef 0.013 --out " + file);
        EXPECT_EQ(run.status, 1) << name;
        EXPECT_EQ(run.err, file + ": " + std::string(text(TextId::SystemDiskFull)) + "\n");
        EXPECT_EQ(readWholeFile(file), "old picture");
        std::remove(file.c_str());
    }
    EXPECT_TRUE(std::filesystem::is_empty(disk.file("")));
}

TEST(VarenzoCalc, PlotWritesNothingOnStandardErrorWhenItWorks) {
    TempDir dir;
    const CalcRun run =
        calc("plot --circle-mm 300 --formula manning --coef 0.013 --out " + dir.file("c.png"),
             "env -u XDG_RUNTIME_DIR");
    EXPECT_EQ(run.status, 0);
    EXPECT_EQ(run.err, "");
}
#endif

// What Python's json module reads in `json`: the keys in order, then "key=value" for `keys`.
std::string readByPython(const std::string& json, const std::string& keys) {
    TempDir dir;
    const std::string file = dir.file("out.json");
    writeText(file, json);
    const std::string script =
        "import json,sys; d=json.load(open(sys.argv[1])); "
        "print(','.join(d)); "
        "[print(k + '=' + json.dumps(d[k])) for k in sys.argv[2].split(',')]";
    const std::string command = std::string(VARENZO_SYSTEM_PYTHON) + " -c \"" + script + "\" " +
                                file + " " + keys + " 2>&1";
    return toolOutput(command);
}

TEST(VarenzoCalc, DetailsFollowTheReportAndJsonCarriesThemInSIUnits) {
    const std::string full =
        "flow --circle-mm 300 --formula manning --coef 0.013 --slope 10 --depth 30";
    const CalcRun details = calc(full + " --details");
    ASSERT_EQ(details.status, 0) << details.err;
    // the full pipe's flow runs at 24.59 cm as well
    EXPECT_THAT(details.out, HasSubstr("portata[mc/sec]=  0.03058\nSeconda altezza con la stessa "
                                       "portata:   24.59\n\nDettagli idraulici\n"));
    EXPECT_THAT(details.out, HasSubstr("\nRegime:                                non definito\n"));

    const CalcRun json = calc(full + " --json");
    ASSERT_EQ(json.status, 0) << json.err;
    EXPECT_EQ(
        readByPython(json.out, "depth_m,top_width_m,froude,regime,fill_ratio"),
        "depth_m,flow_m3s,slope,velocity_ms,area_m2,wetted_perimeter_m,hydraulic_radius_m,"
        "top_width_m,hydraulic_depth_m,fill_ratio,froude,critical_depth_m,"
        "second_critical_depth_m,regime,shear_pa,specific_energy_m,reynolds,"
        "water_temperature_c,full_flow_m3s,max_flow_m3s,max_flow_depth_m,second_depth_m,formula,"
        "coefficient,friction_factor,equivalent_k_mm,equivalent_n\n"
        "depth_m=0.3\ntop_width_m=null\nfroude=null\nregime=null\nfill_ratio=1\n");
    const CalcRun half = calc("flow --circle-mm 300 --formula manning --coef 0.013 --slope 10 "
                              "--depth 15 --json");
    EXPECT_THAT(readByPython(half.out, "top_width_m,regime"),
                HasSubstr("top_width_m=0.3\nregime=\"subcritical\"\n"));

    const CalcRun refused = calc("depth --circle-mm 300 --formula manning --coef 0.013 --slope 10 "
                                 "--flow 5 --json");
    EXPECT_EQ(refused.status, 1);
    EXPECT_EQ(refused.out,
              "{\"error\": \"La sezione consente una portata max di:    0.032895\"}\n");
    EXPECT_EQ(calc(full + " --json --details").status, 2);
}

TEST(VarenzoCalc, SectionsNoTableCanHoldAreRefused) {
    struct Case {
        const char* section;
        int status;
        std::string_view message; // the start of what is written on standard error
    } cases[] = {
        // codes beyond any table index: a wrong command line, never a conversion out of range
        {"--section ovoid:1e300", 2, "varenzo-calc: "},
        {"--section ovoid:2147483648", 2, "varenzo-calc: "},
        {"--section special:-1e300", 2, "varenzo-calc: "},
        {"--section rect:1.5", 2, "varenzo-calc: "},
        // sizes no section can have: the program's message
        {"--circle-mm -300", 1, text(TextId::SectionSpecSizes)},
        {"--circle-mm 0", 1, text(TextId::SectionSpecSizes)},
        {"--rect-cm 0,50,0", 1, text(TextId::SectionSpecSizes)},
        {"--trap-cm 100,-5,30", 1, text(TextId::SectionSpecSizes)},
        {"--rect-cm 100,-50,0", 1, text(TextId::SectionSpecSizes)},
        {"--trap-cm -1,50,30", 1, text(TextId::SectionSpecSizes)},
        {"--circle-mm nan", 2, "varenzo-calc: "},
    };
    for (const auto& c : cases) {
        const CalcRun run = calc(std::string("flow ") + c.section +
                                 " --formula manning --coef 0.013 --slope 1 --depth 10");
        EXPECT_EQ(run.status, c.status) << c.section;
        EXPECT_THAT(run.err, testing::StartsWith(std::string(c.message))) << c.section;
        EXPECT_EQ(run.out, "") << c.section;
    }
}

// Runs a command with `input` on its standard input; what it prints and its exit status.
CalcRun calcWithInput(const std::string& args, const std::string& input) {
    TempDir dir;
    const std::string file = dir.file("input");
    writeText(file, input);
    return calc(args + " < " + file);
}

// `csv` read by Python's csv module with `delimiter`: one line per row, fields joined by "|".
std::string csvByPython(const std::string& csv, char delimiter) {
    TempDir dir;
    const std::string file = dir.file("out.csv");
    writeText(file, csv);
    const std::string command =
        std::string(VARENZO_SYSTEM_PYTHON) +
        " -c \"import csv,sys; [print('|'.join(r)) for r in csv.reader(open(sys.argv[1], "
        "newline=''), delimiter=sys.argv[2])]\" " +
        file + " '" + delimiter + "' 2>&1";
    return toolOutput(command);
}

TEST(VarenzoCalc, BatchSolvesEachRowAndKeepsGoingPastRefusedOnes) {
    // Italian spreadsheet style: ";" with decimal commas, a quoted field holding the separator
    const CalcRun semi =
        calcWithInput("batch -", "id;section;formula;coef;flow;slope;depth\n"
                                 "\"uno; due\";circle-mm:300;manning;0,013;;10;30\n"
                                 "2;ovoid:99;manning;0,013;;1;10\n"
                                 "3;rect-cm:100/50/0;chezy;0,16;0,5;;40\n");
    EXPECT_EQ(semi.status, 1) << semi.err; // a row was refused
    const std::string rows = csvByPython(semi.out, ';');
    std::istringstream lines(rows);
    std::string header, first, refused, third;
    std::getline(lines, header);
    std::getline(lines, first);
    std::getline(lines, refused);
    std::getline(lines, third);
    EXPECT_EQ(header, "id|section|formula|coef|flow|slope|depth|flow_m3s|slope_x10000|depth_cm|"
                      "velocity_ms|area_m2|hydraulic_radius_m|fill_ratio|froude|"
                      "critical_depth_cm|regime|shear_pa|message|second_depth_cm|"
                      "second_critical_depth_cm");
    // the full 300 mm pipe, as the flow problem gives it: 0.03058 m3/s, filled to the top
    EXPECT_THAT(first, testing::StartsWith("uno; due|circle-mm:300|manning|0,013||10|30|0,0305"));
    EXPECT_THAT(first, HasSubstr("|10|30|"));
    // no message; the full pipe's flow runs at 24.59 cm as well
    EXPECT_THAT(first, HasSubstr("||24,5888"));
    EXPECT_THAT(first, testing::EndsWith("|"));
    EXPECT_EQ(refused, "2|ovoid:99|manning|0,013||1|10||||||||||||" +
                           std::string(text(TextId::BatchNoSuchSection)) + "ovoid:99||");
    // the given flow and depth come back as given, not through a round trip in SI units
    EXPECT_THAT(third, HasSubstr("|0,5||40|0,5|"));
    EXPECT_THAT(third, HasSubstr("|40|1,"));
    EXPECT_THAT(third, HasSubstr("|subcritical|"));

    // "," with the columns in another order: every row solved
    const CalcRun comma = calcWithInput("batch", "depth,flow,slope,coef,formula,section\n"
                                                 ",0.02,10,,Pvc,circle-mm:300\n");
    EXPECT_EQ(comma.status, 0) << comma.err;
    EXPECT_THAT(csvByPython(comma.out, ','), HasSubstr("\n|0.02|10||Pvc|circle-mm:300|"));
}

// The water's temperature reaches every row of a batch and every reach of a profile: warm
// water runs shallower under Colebrook–White, as the single problem says; Pvc keeps its 10 °C.
TEST(VarenzoCalc, BatchAndProfileTakeTheWaterTemperature) {
    const std::string rows = "section,formula,coef,flow,slope,depth\n"
                             "circle-mm:300,colebrook,1.5,0.03,10,\n"
                             "circle-mm:300,Pvc,,0.03,10,\n";
    const auto depths = [&](const std::string& args) {
        const CalcRun run = calcWithInput(args, rows);
        EXPECT_EQ(run.status, 0) << args << ": " << run.err;
        std::istringstream lines(csvByPython(run.out, ','));
        std::string line;
        std::getline(lines, line);
        std::vector<double> cm;
        while (std::getline(lines, line)) {
            std::vector<std::string> fields;
            std::istringstream cells(line);
            for (std::string cell; std::getline(cells, cell, '|');) {
                fields.push_back(cell);
            }
            cm.push_back(std::stod(fields.at(8))); // depth_cm
        }
        return cm;
    };
    const std::vector<double> cold = depths("batch");
    const std::vector<double> warm = depths("batch - --temperature 30");
    ASSERT_EQ(cold.size(), 2U);
    ASSERT_EQ(warm.size(), 2U);
    EXPECT_LT(warm[0], cold[0]);
    EXPECT_EQ(warm[1], cold[1]);
    const CalcRun single = calc("depth --circle-mm 300 --formula colebrook --coef 1.5 --flow 0.03 "
                                "--slope 10 --temperature 30 --json");
    const std::string depth = readByPython(single.out, "depth_m");
    EXPECT_NEAR(100.0 * std::stod(depth.substr(depth.find("depth_m=") + 8)), warm[0], 1e-9);

    const CalcRun hot = calcWithInput("batch --temperature 50", rows);
    EXPECT_EQ(hot.status, 1);
    EXPECT_EQ(hot.out, "");
    EXPECT_THAT(hot.err, HasSubstr(text(TextId::WaterTemperatureOutOfRange)));

    const std::string line = "name,section,length_m,invert_up_m,invert_down_m,formula,coef,flow\n"
                             "A,circle-mm:500,80,104,103.9,colebrook,1.5,0.12\n";
    const auto normalDepth = [&](const std::string& args) {
        const CalcRun run = calcWithInput(args, line);
        EXPECT_EQ(run.status, 0) << args << ": " << run.err;
        const std::string at = "\"normal_depth_m\":";
        return std::stod(run.out.substr(run.out.find(at) + at.size()));
    };
    EXPECT_LT(normalDepth("profile - --json --temperature 30"), normalDepth("profile - --json"));
}

TEST(VarenzoCalc, BatchNamesTheLineOfAMalformedFile) {
    struct Case {
        std::string input;
        std::string message;
    } cases[] = {
        {"section,formula,coef,flow,slope\n", "riga 1: manca la colonna depth"},
        // the quote opened on line 3 is never closed, however many lines follow
        {"section,formula,coef,flow,slope,depth\npipe:1,manning,0.013,,1,10\n"
         "\"pipe:1,manning,0.013,,1,10\n" +
             std::string(5000, '\n'),
         "riga 3: virgolette non chiuse"},
        // a line without end is refused at its limit, not read whole
        {"section,formula,coef,flow,slope,depth\n" + std::string(3 << 20, ','),
         "riga 2: riga più lunga di 1 MB"},
        {std::string(2 << 20, 'x'), "riga 1: riga più lunga di 1 MB"},
    };
    for (const auto& c : cases) {
        const CalcRun run = calcWithInput("batch", c.input);
        EXPECT_EQ(run.status, 1) << c.message;
        EXPECT_EQ(run.err, c.message + "\n");
    }
    // No line break at all: refused at once, within a fraction of the memory it would take
    // (AddressSanitizer reserves more address space than that limit for its own use).
#ifdef __SANITIZE_ADDRESS__
    const CalcRun zero = calc("batch /dev/zero", "");
#else
    const CalcRun zero = calc("batch /dev/zero", "ulimit -v 200000;");
#endif
    EXPECT_EQ(zero.status, 1);
    EXPECT_EQ(zero.err, "riga 1: riga più lunga di 1 MB\n");
}

TEST(VarenzoCalc, BatchReadsTheFormsSpreadsheetsWrite) {
    const std::string rows = "pipe:4,manning,0.013,,1,10";
    struct Case {
        const char* what;
        std::string input;
    } cases[] = {
        {"UTF-8 mark", "\xEF\xBB\xBFsection,formula,coef,flow,slope,depth\n" + rows + "\n"},
        {"CR line ends", "section,formula,coef,flow,slope,depth\r" + rows + "\r" + rows + "\r"},
        {"CR LF line ends", "section,formula,coef,flow,slope,depth\r\n" + rows + "\r\n"},
        {"names with blanks and capitals", "Section, Formula , COEF,flow, slope,depth\n" + rows},
    };
    for (const auto& c : cases) {
        const CalcRun run = calcWithInput("batch", c.input);
        EXPECT_EQ(run.status, 0) << c.what << ": " << run.err;
        EXPECT_THAT(run.out, testing::ContainsRegex("\n" + rows + ",0\\.0[0-9]+,")) << c.what;
    }
    TempDir dir;
    const CalcRun folder = calc("batch " + dir.path().string());
    EXPECT_EQ(folder.status, 1);
    EXPECT_EQ(folder.err, dir.path().string() + ": non è un file\n");
}

// A row's results do not hang on the rows before it, whichever section they named or failed
// to name: the rows of a batch give the lines each gives in a batch of its own.
TEST(VarenzoCalc, BatchRowsStandOnTheirOwn) {
    const std::string header = "section,formula,coef,flow,slope,depth\n";
    const std::vector<std::string> rows = {"pipe:4,manning,0.013,0.02,10,\n",
                                           "circle-mm:x,manning,0.013,0.02,10,\n",
                                           "ovoid:99,manning,0.013,0.02,10,\n",
                                           "ovoid:99,manning,0.013,0.02,10,\n",
                                           "pipe:4,chezy,0.16,,10,20\n",
                                           "pipe:4,manning,0.013,0.02,10,\n",
                                           "rect-cm:100/50/0,manning,0.015,0.1,10,\n",
                                           "circle-mm:x,manning,0.013,0.02,10,\n",
                                           "pipe:4,manning,0.013,0.02,10,\n"};
    const auto body = [](const std::string& out) { return out.substr(out.find('\n') + 1); };
    std::string all = header;
    std::string alone;
    for (const std::string& row : rows) {
        all += row;
        alone += body(calcWithInput("batch", header + row).out);
    }
    EXPECT_EQ(body(calcWithInput("batch -", all).out), alone);
}

TEST(VarenzoCalc, BatchRowMessagesNameTheColumnsAndTheSection) {
    const CalcRun run = calcWithInput("batch", "id,section,formula,coef,flow,slope,depth\n"
                                               "1,ovoid:99,manning,0.013,,1,10\n"
                                               "2,pipe:4,manning,0.013,,,10\n"
                                               "3,pipe:4,manning,0.013,1,1,10\n"
                                               "4,pipe:4,manning,0.013,x,1,\n"
                                               "5,pipe:4,manning,0,0.01,1,\n"
                                               "6,pipe:4,manning\n"
                                               "7,pipe:4,manning,0.013,,1,10,extra\n"
                                               "8,pipe:4,manning,0.013,,1,10\n");
    EXPECT_EQ(run.status, 1);
    EXPECT_EQ(run.err, "");
    const std::string out = csvByPython(run.out, ',');
    std::istringstream lines(out);
    std::vector<std::string> messages;
    std::size_t fields = 0;
    std::size_t messageColumn = 0;
    for (std::string line; std::getline(lines, line);) {
        const auto count = static_cast<std::size_t>(std::ranges::count(line, '|'));
        EXPECT_TRUE(fields == 0 || count == fields) << line;
        fields = count;
        std::vector<std::string> cells;
        std::istringstream row(line);
        for (std::string cell; std::getline(row, cell, '|');) {
            cells.push_back(cell);
        }
        cells.resize(count + 1);
        if (messages.empty()) {
            messageColumn =
                static_cast<std::size_t>(std::ranges::find(cells, "message") - cells.begin());
        }
        messages.push_back(cells.at(messageColumn));
    }
    const std::vector<std::string> expected = {
        "message",
        "nessuna sezione del catalogo ha questo codice: ovoid:99",
        "colonne vuote: flow, slope (vanno date due di flow, slope e depth)!",
        "una delle colonne flow, slope e depth deve essere vuota!",
        "flow: portata non numerica!",
        "coef: coefficiente scabrezza non positivo!",
        "riga 7: numero di campi diverso dall'intestazione",
        "riga 8: numero di campi diverso dall'intestazione",
        "",
    };
    EXPECT_EQ(messages, expected);
}

// Every command checks that its output reached the file: a full disk is a failure, told on
// standard error, never a cut output with exit status 0.
TEST(VarenzoCalc, OutputThatCannotBeWrittenIsAFailure) {
    TempDir dir;
    std::string rows = "section,formula,coef,flow,slope,depth\n";
    for (int i = 0; i < 10000; ++i) {
        rows += "pipe:4,manning,0.013,,1,10\n";
    }
    writeText(dir.file("rows.csv"), rows);
    const std::string commands[] = {
        "batch " + dir.file("rows.csv"),
        "rating --circle-mm 300 --formula manning --coef 0.013",
        "flow --section ovoid:9 --formula chezy --coef 0.16 --slope 1 --depth 20",
        "flow --section ovoid:9 --formula chezy --coef 0.16 --slope 1 --depth 20 --json",
        "list pipes",
        "demo",
        "size --flow 0.05 --slope 10 --formula manning --coef 0.013",
    };
    const std::string message =
        std::string(text(TextId::OutputFailed)) + std::string(text(TextId::SystemDiskFull)) + "\n";
    for (const std::string& command : commands) {
        const CalcRun run = calc(command + " >/dev/full");
        EXPECT_EQ(run.status, 1) << command;
        EXPECT_EQ(run.err, message) << command;
    }
    SmallFileSystem disk(64);
    if (!disk.whyNot().empty()) {
        GTEST_SKIP() << disk.whyNot();
    }
    const CalcRun batch = calc("batch " + dir.file("rows.csv") + " >" + disk.file("out.csv"));
    EXPECT_EQ(batch.status, 1);
    EXPECT_EQ(batch.err, message);
}

// A batch writes a line a row and a profile one a station: to a pipe or to a file they go out
// in blocks of 64 KiB, not in a system call a line nor in pages.
TEST(VarenzoCalc, LongOutputsGoOutInLargeBlocks) {
    if (std::system("strace -V >/dev/null 2>&1") != 0) {
        GTEST_SKIP() << "strace is not installed";
    }
    TempDir dir;
    std::string rows = "section,formula,coef,flow,slope,depth\n";
    for (int i = 0; i < 3000; ++i) {
        rows += "pipe:4,manning,0.013,,1,10\n";
    }
    writeText(dir.file("rows.csv"), rows);
    std::string line = "name,section,length_m,invert_up_m,invert_down_m,formula,coef,flow\n";
    for (int i = 0; i < 100; ++i) {
        line += "R" + std::to_string(i) + ",circle-mm:500,200," + std::to_string(1000 - i) + "," +
                std::to_string(999 - i) + ",manning,0.013,0.12\n";
    }
    writeText(dir.file("line.csv"), line);
    const std::string trace = dir.file("trace");
    for (const std::string& command :
         {"batch " + dir.file("rows.csv"), "profile " + dir.file("line.csv")}) {
        for (const std::string& to : {std::string(), " >" + dir.file("out")}) {
            // LeakSanitizer cannot run under ptrace: the sanitizer build's leaves it off here
            const CalcRun run = calc(command + to, "ASAN_OPTIONS=detect_leaks=0 strace -o '" +
                                                       trace + "' -e trace=write");
            ASSERT_EQ(run.status, 0) << command << run.err;
            const std::string out =
                to.empty() ? run.out : toolOutput("cat '" + dir.file("out") + "'");
            ASSERT_GT(out.size(), 200000U) << command;
            const std::string calls = toolOutput("cat '" + trace + "'");
            std::size_t writes = 0;
            for (std::size_t at = 0; (at = calls.find("write(1,", at)) != std::string::npos; ++at) {
                ++writes;
            }
            EXPECT_LE(writes, out.size() / 65536 + 1) << command << to;
        }
    }
}

TEST(VarenzoCalc, SizeAndCoefAnswerTheDesignersQuestions) {
    const CalcRun size = calc("size --flow 0.05 --slope 50 --formula manning --coef 0.013 "
                              "--series SN8 --json");
    ASSERT_EQ(size.status, 0) << size.err;
    const std::string read = readByPython(size.out, "code,fill_ratio");
    EXPECT_THAT(read, testing::StartsWith("code,description,inner_diameter_mm,depth_m,fill_ratio,"
                                          "velocity_ms,shear_pa,candidates\n"));
    const CalcRun table =
        calc("size --flow 0.05 --slope 50 --formula manning --coef 0.013 --series SN8");
    EXPECT_THAT(table.out, HasSubstr("\n    34  PVC 315 SN8"));
    // a series is found whatever the case it is typed in
    const CalcRun lower =
        calc("size --flow 0.05 --slope 50 --formula manning --coef 0.013 --series sn8");
    EXPECT_EQ(lower.status, 0) << lower.err;
    EXPECT_EQ(lower.out, table.out);
    const CalcRun none = calc("size --flow 50 --slope 50 --formula manning --coef 0.013");
    EXPECT_EQ(none.status, 1);
    EXPECT_THAT(none.err, testing::StartsWith(std::string(text(TextId::SizingLargestPipe))));

    const CalcRun coef = calc("coef --circle-mm 300 --formula chezy --flow 0.05 --slope 10 "
                              "--depth 30 --json");
    ASSERT_EQ(coef.status, 0) << coef.err;
    EXPECT_THAT(readByPython(coef.out, "coef,warning"), testing::StartsWith("coef,warning\ncoef="));
    const CalcRun pvc =
        calc("coef --circle-mm 300 --formula Pvc --flow 0.05 --slope 10 --depth 30");
    EXPECT_EQ(pvc.status, 1);
    EXPECT_EQ(pvc.err, std::string(text(TextId::CalibrationPvc)) + "\n");
}

TEST(VarenzoCalc, DemoPrintsTheSixExamples) {
    const CalcRun run = calc("demo");
    ASSERT_EQ(run.status, 0) << run.err;
    EXPECT_THAT(run.out, testing::StartsWith("------------> Assegno J e H trovo Q\nEsempio 1\n"));
    EXPECT_THAT(run.out, HasSubstr("Velocità[m/s]=  1.659  portata[mc/sec]=  0.13725\n"));
    EXPECT_THAT(run.out, HasSubstr("Circolare codice:624"));
    EXPECT_THAT(run.out, HasSubstr("pendenzax10000:  151.633\n"));
}

TEST(VarenzoCalc, ListPrintsTheArchiveListings) {
    struct Case {
        const char* args;
        long lines;
        const char* head;
        const char* somewhere; // a line found further down
    } cases[] = {
        {"list ovoids", 11,
         "codice  descrizione  larghezza   altezza      Area    Raggio ovoide\n"
         "                     cm          cm           cmq     cm  \n"
         "     1  30x45             30.0      45.0      1034      15.0\n",
         "\n     9  110x165          110.0     165.0     13897      55.0\n"},
        // The delivered 250 mm pipe with a 235.4 mm bore: the code --section pipe:CODE takes,
        // its whole name, and its series apart from its thickness.
        {"list pipes", 627,
         "codice  tubazione             diametro  diametro   spessore  serie \n"
         "                               esterno   interno\n"
         "                                    mm        mm         mm\n",
         "\n    33  PVC 250 SN8              250.0     235.4       7.30  PVC-U fognatura SN8 SDR "
         "34"},
    };
    for (const auto& c : cases) {
        const CalcRun run = calc(c.args);
        ASSERT_EQ(run.status, 0) << c.args << ": " << run.err;
        EXPECT_EQ(std::count(run.out.begin(), run.out.end(), '\n'), c.lines) << c.args;
        EXPECT_THAT(run.out, testing::StartsWith(c.head));
        EXPECT_THAT(run.out, HasSubstr(c.somewhere));
    }
}

// The last line of `text`, without its newline.
std::string lastLine(const std::string& text) {
    const std::size_t end = text.find_last_not_of('\n');
    const std::size_t start = text.rfind('\n', end);
    return text.substr(start == std::string::npos ? 0 : start + 1, end - start);
}

TEST(VarenzoCalc, TheRatingCurveEndsAtTheFullSectionTheFlowProblemComputes) {
    for (const char* section :
         {"pipe:5", "pipe:6", "pipe:1", "special:2", "special:4", "ovoid:9"}) {
        const std::string common =
            std::string("--section ") + section + " --formula manning --coef 0.013";
        const CalcRun rating = calc("rating " + common);
        ASSERT_EQ(rating.status, 0) << section << rating.err;
        const std::string last = lastLine(rating.out);
        const std::size_t comma = last.find(',');
        const double hmax = std::stod(last.substr(0, comma));
        const double q = std::stod(last.substr(comma + 1));
        EXPECT_GT(q, 0.0) << section;
        // the depth with 4 decimals in m is the full depth to a tenth of a millimetre
        const CalcRun full =
            calc("flow " + common + " --slope 1 --depth " + fixedField(100.0 * hmax, 0, 2));
        ASSERT_EQ(full.status, 0) << section << full.err;
        EXPECT_THAT(full.out, HasSubstr("alt/alt max= 1.00 Area/area max: 1.00")) << section;
        EXPECT_THAT(full.out, HasSubstr("portata[mc/sec]=" + fixedField(q, 9, 5))) << section;
    }
}

// Command lines and what they must print: the status, a text of standard output or error and
// a text that must appear nowhere.
struct Expectation {
    std::string args;
    int status;
    std::string expected;
    std::string absent;
};

void expectAll(const std::vector<Expectation>& cases) {
    for (const auto& c : cases) {
        const CalcRun run = calc(c.args);
        EXPECT_EQ(run.status, c.status) << c.args << "\n" << run.err;
        EXPECT_THAT(run.out + run.err, HasSubstr(c.expected)) << c.args;
        if (!c.absent.empty()) {
            EXPECT_THAT(run.out + run.err, testing::Not(HasSubstr(c.absent))) << c.args;
        }
    }
}

TEST(VarenzoCalc, EdgesAndOutOfRangeValuesGiveSoundAnswers) {
    const std::string manning = " --formula manning --coef 0.013";
    expectAll({
        {"flow --section special:4" + manning + " --slope 1 --depth 114", 0,
         "Area bagnata:      10327.000", ""},
        {"flow --section pipe:6" + manning + " --slope 1 --depth 38.42", 0,
         "Altezza:   38.42 altezza massima=    38.42", ""},
        {"flow --section ovoid:9 --formula manning --coef 1e-310 --slope 1 --depth 20", 1,
         std::string(text(TextId::CoefficientOutOfRange)), "inf"},
        {"flow --section ovoid:9 --formula manning --coef 1e-310 --slope 1 --depth 0", 1,
         std::string(text(TextId::CoefficientOutOfRange)), "nan"},
        {"flow --section ovoid:9" + manning + " --slope 1e308 --depth 20", 1,
         std::string(text(TextId::SlopeOutOfRange)), "Velocit"},
        {"depth --rect-cm 100,1e15,0" + manning + " --slope 1 --flow 4845850191900", 1,
         std::string(text(TextId::FlowOutOfRange)), ""},
        {"depth --rect-cm 100,1e15,0" + manning + " --slope 1 --flow 1000", 0, "Altezza:", ""},
        {"flow --trap-cm 100,50,90" + manning + " --slope 1 --depth 20", 1,
         std::string(text(TextId::SideAngleOutOfRange)), "Area"},
        {"flow --rect-cm 100,50,90" + manning + " --slope 1 --depth 20", 1,
         std::string(text(TextId::SideAngleOutOfRange)), "Area"},
        {"flow --circle-mm 300 --formula Pvc --slope 1 --depth 0.01", 0, "Velocità[m/s]=  0.000",
         "-"},
        {"flow --circle-mm 300" + manning + " --slope 1 --depth -0", 0, "Altezza:    0.00", "-0"},
        {"rating --circle-mm 300" + manning + " --slope 1,5", 0, "0.3000,", ""},
    });
    // the comma reads as the point
    EXPECT_EQ(calc("rating --circle-mm 300" + manning + " --slope 1,5").out,
              calc("rating --circle-mm 300" + manning + " --slope 1.5").out);
}

// The outputs kept in golden/: what the Italian program printed before it had a second
// language (*_it.txt, usage.txt), and the English of the start-up report and the examples.
std::string golden(const std::string& name) {
    return readWholeFile(std::string(VARENZO_TEST_DIR "/cli/golden/") + name).value();
}

struct GoldenRun {
    const char* args;
    const char* file; // golden/FILE_it.txt, and FILE_en.txt when there is one
};
// "Calcolo" with the main window's start-up values, with the details; the examples; listings.
constexpr GoldenRun GoldenRuns[] = {
    {"flow --section ovoid:9 --formula chezy --coef 0.16 --slope 1 --depth 20 --details",
     "startup"},
    {"demo", "demo"},
    {"list pipes", "list_pipes"},
    {"list ovoids", "list_ovoids"},
};

TEST(VarenzoCalc, ItalianIsTheDefaultAndSpeaksAsBefore) {
    const char* environments[] = {
        "env -u VARENZO_LANG -u LC_ALL -u LC_MESSAGES -u LANG",
        "env -u VARENZO_LANG LC_ALL= LC_MESSAGES= LANG=it_IT.UTF-8",
        "env -u VARENZO_LANG LC_ALL=C LANG=en_US.UTF-8",
        "VARENZO_LANG=it LC_ALL=en_US.UTF-8",
    };
    for (const char* environment : environments) {
        SCOPED_TRACE(environment);
        for (const GoldenRun& run : GoldenRuns) {
            const CalcRun italian = calc(run.args, environment);
            EXPECT_EQ(italian.status, 0) << italian.err;
            EXPECT_EQ(italian.out, golden(std::string(run.file) + "_it.txt")) << run.args;
        }
        const CalcRun usage = calc("", environment);
        EXPECT_EQ(usage.status, 2);
        EXPECT_EQ(usage.err, golden("usage.txt"));
    }
}

TEST(VarenzoCalc, EnglishByVarenzoLangOrTheLocale) {
    for (const char* environment :
         {"VARENZO_LANG=en LANG=it_IT.UTF-8",
          "env -u VARENZO_LANG -u LC_ALL LC_MESSAGES=en_GB.UTF-8 LANG=it_IT.UTF-8"}) {
        SCOPED_TRACE(environment);
        for (const char* file : {"startup", "demo"}) {
            const GoldenRun& run =
                *std::ranges::find(GoldenRuns, std::string_view(file), &GoldenRun::file);
            EXPECT_EQ(calc(run.args, environment).out, golden(std::string(file) + "_en.txt"));
        }
        const CalcRun refused =
            calc("depth --circle-mm 300 --formula manning --coef 0.013 --flow 5 --slope 10",
                 environment);
        EXPECT_EQ(refused.status, 1);
        EXPECT_THAT(refused.err, testing::StartsWith("The section carries a flow of at most:"));
        // The command line's own words were English already, and stay as they were.
        EXPECT_EQ(calc("", environment).err, golden("usage.txt"));
    }
}

TEST(VarenzoCalc, EnglishLinesKeepTheColumnsOfTheirItalianTwins) {
    std::vector<std::string> args;
    for (const GoldenRun& run : GoldenRuns) {
        args.emplace_back(run.args);
    }
    // the depth and slope problems, on every family, with their details
    args.emplace_back("depth --section rect:4 --formula chezy --coef 0.16 --flow 0.5 --slope 1 "
                      "--details");
    args.emplace_back("slope --section pipe:624 --formula Pvc --flow 2 --depth 150 --details");
    args.emplace_back("slope --section special:1 --formula manning --coef 0.013 --flow 0.1 "
                      "--depth 100 --details");
    args.emplace_back("depth --circle-mm 300 --formula manning --coef 0.013 --flow 0.031 "
                      "--slope 10 --details");
    // the sizing table's header over its columns
    args.emplace_back("size --flow 0.05 --slope 50 --formula manning --coef 0.013 --series SN8");
    for (const std::string& a : args) {
        const CalcRun italian = calc(a, "VARENZO_LANG=it");
        const CalcRun english = calc(a, "VARENZO_LANG=en");
        ASSERT_EQ(italian.status, 0) << a << ": " << italian.err;
        ASSERT_EQ(english.status, 0) << a << ": " << english.err;
        std::istringstream it(italian.out), en(english.out);
        std::string itLine, enLine;
        int lines = 0;
        while (std::getline(it, itLine)) {
            ASSERT_TRUE(std::getline(en, enLine)) << a;
            EXPECT_EQ(alignmentProblem(itLine, enLine), "") << a << "\n"
                                                            << itLine << "\n"
                                                            << enLine;
            lines += itLine == enLine ? 0 : 1;
        }
        EXPECT_FALSE(std::getline(en, enLine)) << a << ": English has more lines";
        EXPECT_GT(lines, 0) << a << ": nothing in English";
    }
}

} // namespace

namespace {

// A main channel 4 m wide between vertical walls, 1 m deep, with a flood plain 10 m wide on
// each side; n 0.03 in the channel and 0.06 on the plains.
constexpr const char* CompoundPoints = "station_m,elevation_m,n\n"
                                       "0,3,0.06\n0,1,0.06\n10,1,0.03\n10,0,0.03\n"
                                       "14,0,0.03\n14,1,0.06\n24,1,0.06\n24,3,0.06\n";

// Its flow at h = 1.5 m, J = 0.0004 by parts: plains 5 m² over 10.5 m, channel 6 m² over 6 m.
double compoundFlow() {
    const double plain = 5.0 * std::pow(5.0 / 10.5, 2.0 / 3.0) / 0.06;
    return (2 * plain + 6.0 / 0.03) * 0.02;
}

} // namespace

TEST(VarenzoCalc, PointsFileIsASurveyedSectionForEveryCommand) {
    TempDir dir;
    const std::string comma = dir.file("golene.csv");
    writeText(comma, CompoundPoints);
    // the same in a spreadsheet's Italian style
    const std::string semicolon = dir.file("golene_it.csv");
    writeText(semicolon, "station_m;elevation_m;n\r\n0;3;0,06\r\n0;1;0,06\r\n10;1;0,03\r\n"
                         "10;0;0,03\r\n14;0;0,03\r\n14;1;0,06\r\n24;1;0,06\r\n24;3;0,06\r\n");

    const CalcRun flow =
        calc("flow --points " + comma + " --formula manning --slope 4 --depth 150");
    ASSERT_EQ(flow.status, 0) << flow.err;
    EXPECT_THAT(flow.out, testing::StartsWith("Rilevata fuori archivio =golene.csv\n"));
    EXPECT_THAT(flow.out, HasSubstr("Altezza:  150.00 altezza massima=   300.00\n"));
    EXPECT_THAT(flow.out, HasSubstr("portata[mc/sec]=" + fixedField(compoundFlow(), 9, 5)));
    // the equivalent n of the whole section: A R^(2/3) / K with A 16 m², P 27 m
    const double n = 16.0 * std::pow(16.0 / 27.0, 2.0 / 3.0) * 0.02 / compoundFlow();
    EXPECT_THAT(flow.out, HasSubstr("coefficiente enne=" + fixedField(n, 7, 4) + "\n"));
    const CalcRun italian =
        calc("flow --points " + semicolon + " --formula manning --slope 4 --depth 150");
    EXPECT_THAT(italian.out, testing::StartsWith("Rilevata fuori archivio =golene_it.csv\n"));
    EXPECT_EQ(italian.out.substr(italian.out.find('\n')), flow.out.substr(flow.out.find('\n')))
        << "decimal commas read as points";
    // the points as spreadsheets write them, read by the rules of the batch and the line
    const char* spreadsheets[] = {
        "\xEF\xBB\xBFstation_m,elevation_m,n\n0,3,0.06\n0,1,0.06\n10,1,0.03\n10,0,0.03\n"
        "14,0,0.03\n14,1,0.06\n24,1,0.06\n24,3,0.06\n",
        " Station_M , Elevation_m,N\n0,3,0.06\n0,1,0.06\n10,1,0.03\n10,0,0.03\n"
        "14,0,0.03\n14,1,0.06\n24,1,0.06\n24,3,0.06\n",
        "n,station_m,elevation_m\n0.06,0,3\n0.06,0,1\n0.03,10,1\n0.03,10,0\n"
        "0.03,14,0\n0.06,14,1\n0.06,24,1\n0.06,24,3\n",
        "\"station_m\";\"elevation_m\";\"n\"\n\"0\";\"3\";\"0,06\"\n0;1;0,06\n10;1;0,03\n"
        "10;0;0,03\n14;0;0,03\n14;1;0,06\n24;1;0,06\n24;3;\"0,06\"\n",
        "station_m,elevation_m,n,\n0,3,0.06,\n0,1,0.06,\n10,1,0.03,\n10,0,0.03,\n"
        "14,0,0.03,\n14,1,0.06,\n24,1,0.06,\n24,3,0.06,\n,,,\n",
    };
    for (const char* points : spreadsheets) {
        writeText(comma, points);
        const CalcRun read =
            calc("flow --points " + comma + " --formula manning --slope 4 --depth 150");
        EXPECT_EQ(read.status, 0) << points << read.err;
        EXPECT_EQ(read.out, flow.out) << points;
    }
    writeText(comma, CompoundPoints);

    // a coefficient given serves the whole section
    const CalcRun one =
        calc("flow --points " + comma + " --formula manning --coef 0.04 --slope 4 --depth 150");
    EXPECT_THAT(one.out, HasSubstr("coefficiente enne= 0.0400\n"));
    EXPECT_THAT(one.out,
                HasSubstr(fixedField(16.0 * std::pow(16.0 / 27.0, 2.0 / 3.0) / 0.04 * 0.02, 9, 5)));

    // the depth problem finds 150 cm back, with the details
    const CalcRun depth = calc("depth --points " + comma + " --formula manning --slope 4 --flow " +
                               std::to_string(compoundFlow()) + " --details");
    ASSERT_EQ(depth.status, 0) << depth.err;
    EXPECT_THAT(depth.out, HasSubstr("Altezza:  150.00"));
    EXPECT_THAT(depth.out, HasSubstr("Larghezza in superficie [cm]:               2400.00\n"));

    const CalcRun rating = calc("rating --points " + comma + " --formula manning --slope 4");
    ASSERT_EQ(rating.status, 0) << rating.err;
    EXPECT_THAT(rating.out, HasSubstr("\n1.5000," + significantDecimal(compoundFlow(), 6) + "\n"));

    const CalcRun batch = calcWithInput("batch -", "section,formula,coef,flow,slope,depth\n"
                                                   "points:" +
                                                       comma +
                                                       ",manning,,,4,150\n"
                                                       "points:" +
                                                       dir.file("none.csv") + ",manning,,,4,150\n");
    EXPECT_EQ(batch.status, 1);
    EXPECT_THAT(batch.out, HasSubstr(",manning,,,4,150," + shortestDecimal(compoundFlow())));
    EXPECT_THAT(batch.out, HasSubstr("none.csv: file o cartella inesistente"));
}

// The geometry of every family as the command line, the JSON and the batch print it.
TEST(VarenzoCalc, EveryFamilysFiguresAreThoseOfItsGeometry) {
    const std::string manning = " --formula manning --coef 0.015 --slope 10";
    struct Case {
        std::string args;
        std::string expected;
    } cases[] = {
        // (1 + 0.2 tan 45°) · 0.2 = 0.24 m²
        {"flow --trap-cm 100,50,45" + manning + " --depth 20", "Area bagnata:       2400.000"},
        // 2 · 0.2 + tan 10° + 1 / cos 10° = 1.591754 m, at full depth 2 · 0.5 + ...
        {"flow --rect-cm 100,50,10" + manning + " --depth 20", "perimetro bagnato:  159.175"},
        {"flow --rect-cm 100,50,10" + manning + " --depth 20", "perimetro max:219.175"},
        // the special rows at 5 and 10 cm (209 and 587 cm²), and the line from the bottom
        {"flow --section special:3" + manning + " --depth 9.99", "Area bagnata:        586.244"},
        {"flow --section special:3" + manning + " --depth 4.99", "Area bagnata:        208.582"},
        // the 60x90 egg: 4.5941 r², 7.9299 r
        {"flow --section ovoid:4" + manning + " --depth 45",
         "Area max:   4134.7 perimetro max:237.897"},
        {"list ovoids", "60x90             60.0      90.0      4135      30.0"},
    };
    for (const Case& c : cases) {
        const CalcRun run = calc(c.args);
        EXPECT_EQ(run.status, 0) << c.args << "\n" << run.err;
        EXPECT_THAT(run.out, HasSubstr(c.expected)) << c.args;
    }
    // the special section's surface from its rows: 75.6 cm between 5 and 10 cm, and a critical
    // depth in the section, not next to 0
    const auto jsonNumber = [](const std::string& json, const std::string& name) {
        const std::size_t at = json.find("\"" + name + "\": ");
        return at == std::string::npos ? std::nan("")
                                       : std::stod(json.substr(at + name.size() + 4));
    };
    const CalcRun json = calc("flow --section special:3" + manning + " --depth 9.99 --json");
    EXPECT_NEAR(jsonNumber(json.out, "top_width_m"), (587 - 209) / 5.0 / 100, 1e-12);
    EXPECT_GT(jsonNumber(json.out, "critical_depth_m"), 0.06);
    const CalcRun perimeter = calc("flow --rect-cm 100,50,10" + manning + " --depth 20 --json");
    EXPECT_NEAR(jsonNumber(perimeter.out, "wetted_perimeter_m"), 0.4 + 0.1763270 + 1.0154266, 1e-7);

    // a flow below the sloping bottom's own at depth 0 has no depth, whichever way it is asked
    const std::string wedge = "depth --rect-cm 100,100,10" + manning + " --flow 0.01";
    const std::string refusal = std::string(text(TextId::FlowBelowDryFlow)) + "    0.032754";
    const CalcRun report = calc(wedge);
    EXPECT_EQ(report.status, 1);
    EXPECT_EQ(report.err, refusal + "\n");
    EXPECT_THAT(report.out, testing::Not(HasSubstr("Altezza:")));
    EXPECT_EQ(calc(wedge + " --json").out, "{\"error\": \"" + refusal + "\"}\n");
    const CalcRun batch = calcWithInput("batch -", "section,formula,coef,flow,slope,depth\n"
                                                   "rect-cm:100/100/10,manning,0.015,0.01,10,\n"
                                                   "rect-cm:100/50/-10,manning,0.015,,10,20\n"
                                                   "trap-cm:100/200/90,manning,0.015,,10,20\n"
                                                   "trap-cm:100/50/45,manning,0.015,,10,20\n");
    EXPECT_EQ(batch.status, 1);
    EXPECT_THAT(batch.out, HasSubstr(refusal));
    const std::string angle(text(TextId::SideAngleOutOfRange));
    EXPECT_THAT(batch.out, HasSubstr("rect-cm:100/50/-10,manning,0.015,,10,20,"));
    EXPECT_EQ(std::ranges::count(batch.out.begin(), batch.out.end(), '!'), 2) << batch.out;
    EXPECT_THAT(batch.out, HasSubstr(",0.24,")); // the 45° trapezoid's area

    // side angles from 0 up to below 90 degrees only, for every command
    for (const char* section : {"--rect-cm 100,50,-10", "--trap-cm 100,200,-60",
                                "--trap-cm 100,200,1e300", "--rect-cm 100,50,90"}) {
        for (const std::string& command :
             {"flow " + std::string(section) + manning + " --depth 20",
              "rating " + std::string(section) + " --formula manning --coef 0.015",
              "dxf " + std::string(section) + " --formula manning --coef 0.015 --out /dev/null"}) {
            const CalcRun run = calc(command);
            EXPECT_EQ(run.status, 1) << command;
            EXPECT_EQ(run.err, angle + "\n") << command;
            EXPECT_EQ(run.out, "") << command;
        }
    }
}

TEST(VarenzoCalc, PointsFileDrawsItsRatingCurveIntoADxf) {
    TempDir dir;
    writeText(dir.file("golene.csv"), CompoundPoints);
    const std::string section = "--points " + dir.file("golene.csv") + " --formula manning";
    const CalcRun run = calc("dxf " + section + " --out " + dir.file("curva"));
    ASSERT_EQ(run.status, 0) << run.err;
    const DxfReading dxf = readWithEzdxf(dir.file("curva.DXF"));
    SCOPED_TRACE(dxf.output);
    EXPECT_EQ(dxf.auditErrors, 0);
    const auto hasText = [&](const std::string& text) {
        return std::ranges::any_of(dxf.texts, [&](const PlacedText& t) { return t.text == text; });
    };
    EXPECT_TRUE(hasText(" Rilevata fuori archivio =golene.csv"));
    EXPECT_TRUE(hasText(" manning n dei tratti della sezione  J=0.0001"));
    // 20 depths up to the full 3 m: the curve's last 19 lines, rising
    ASSERT_GE(dxf.lines.size(), 19u);
    const std::vector<std::array<double, 4>> curve(dxf.lines.end() - 19, dxf.lines.end());
    for (const auto& line : curve) {
        EXPECT_GT(line[2], line[0]);
        EXPECT_GT(line[3], line[1]);
    }
}

TEST(VarenzoCalc, PointsFilesThatMakeNoSectionAreRefused) {
    TempDir dir;
    struct Case {
        const char* text;
        std::string message; // after the file's path
    };
    const Case cases[] = {
        {"x,z,n\n0,1,0.03\n1,0,0.03\n2,1,0.03\n",
         ": la prima riga deve essere station_m,elevation_m,n"},
        {"station_m,elevation_m,n\n0,1,0.03\n1,0\n2,1,0.03\n", ", riga 3: tre numeri attesi"},
        {"station_m,elevation_m,n\n0,1,0.03\n1,0,0.03,4\n", ", riga 3: tre numeri attesi"},
        {"station_m,elevation_m\n0,1\n", ": la prima riga deve essere station_m,elevation_m,n"},
        {"station_m,elevation_m,n\n0,1,0.03\n1,0,0.03\n0.5,1,0.03\n",
         ": sezione rilevata: la progressiva torna indietro al punto 3"},
        {"station_m,elevation_m,n\n0,1,0.03\n1,0,0.03\n",
         ": una sezione rilevata ha da 3 a 200 punti!"},
    };
    for (const Case& c : cases) {
        writeText(dir.file("punti.csv"), c.text);
        const CalcRun run = calc("flow --points " + dir.file("punti.csv") +
                                 " --formula manning --slope 4 --depth 50");
        EXPECT_EQ(run.status, 1) << c.text;
        EXPECT_EQ(run.err, dir.file("punti.csv") + c.message + "\n");
    }
    // without --coef only Manning has the points' n to fall back on
    writeText(dir.file("punti.csv"), CompoundPoints);
    const CalcRun chezy =
        calc("flow --points " + dir.file("punti.csv") + " --formula chezy --slope 4 --depth 50");
    EXPECT_EQ(chezy.err, "coefficiente non numerico!\n");
}

namespace {

const std::string Pipe300 = " --circle-mm 300 --formula manning --coef 0.013";

TEST(VarenzoCalc, DepthAnswersCarryTheFlowAndNameASecondDepth) {
    expectAll({
        // between the full pipe's 0.030579 and the largest flow 0.032895: y/D 0.833, 0.999
        {"depth" + Pipe300 + " --slope 10 --flow 0.031", 0,
         "Altezza:   24.98 altezza massima=    30.00", ""},
        {"depth" + Pipe300 + " --slope 10 --flow 0.031", 0,
         "portata[mc/sec]=  0.03100\nSeconda altezza con la stessa portata:   29.97\n", ""},
        {"depth" + Pipe300 + " --slope 10 --flow 0.031 --details", 0,
         "Seconda altezza normale [cm]:                 29.97", ""},
        {"depth" + Pipe300 + " --slope 10 --flow 0.02", 0, "Altezza:   17.69", "Seconda altezza"},
        // a bottom rising at 10 degrees: its wedge is wet at once, and no depth carries less
        {"depth --rect-cm 100,100,10 --formula manning --coef 0.015 --slope 10 --flow 0.01", 1, "",
         "Altezza:"},
        // no flow: depth 0 and nothing moves
        {"depth --section ovoid:9 --formula manning --coef 0.015 --slope 10 --flow 0 --details", 0,
         "Numero di Froude:                      non definito", "Raggio idraulico:     2.49"},
        {"depth --section ovoid:9 --formula manning --coef 0.015 --slope 10 --flow 0", 0,
         "Velocità[m/s]=  0.000  portata[mc/sec]=  0.00000", ""},
        // the water of every value, named
        {"flow" + Pipe300 + " --slope 10 --depth 15 --details", 0,
         "Temperatura dell'acqua [°C]:                     10", ""},
    });

    const CalcRun json = calc("depth" + Pipe300 + " --slope 10 --flow 0.031 --json");
    ASSERT_EQ(json.status, 0) << json.err;
    const std::string read = readByPython(json.out, "fill_ratio,second_depth_m");
    const double fill = std::stod(read.substr(read.find("fill_ratio=") + 11));
    const double second = std::stod(read.substr(read.find("second_depth_m=") + 15));
    EXPECT_NEAR(fill, 0.833, 0.001);
    EXPECT_GT(second / 0.3, 0.99);
    EXPECT_LT(second / 0.3, 1.0);
    const CalcRun none = calc("depth" + Pipe300 + " --slope 10 --flow 0 --json");
    ASSERT_EQ(none.status, 0) << none.err;
    EXPECT_THAT(readByPython(none.out, "depth_m,velocity_ms,froude,second_depth_m"),
                HasSubstr("\ndepth_m=0\nvelocity_ms=0\nfroude=null\nsecond_depth_m=null\n"));
    const CalcRun refused =
        calc("depth --rect-cm 100,100,10 --formula manning --coef 0.015 --slope 10 --flow 0.01 "
             "--json");
    EXPECT_EQ(refused.status, 1);
    EXPECT_THAT(refused.out, testing::StartsWith("{\"error\": "));

    const CalcRun batch = calcWithInput("batch", "section,formula,coef,flow,slope,depth\n"
                                                 "circle-mm:300,manning,0.013,0.031,10,\n"
                                                 "rect-cm:100/100/10,manning,0.015,0.01,10,\n"
                                                 "circle-mm:300,manning,0.013,0,10,\n");
    EXPECT_EQ(batch.status, 1);
    std::istringstream rows(csvByPython(batch.out, ','));
    std::string header, twoDepths, jump, still;
    std::getline(rows, header);
    std::getline(rows, twoDepths);
    std::getline(rows, jump);
    std::getline(rows, still);
    EXPECT_THAT(twoDepths, HasSubstr("|24.97939"));
    EXPECT_THAT(twoDepths, HasSubstr("||29.96915"));
    EXPECT_THAT(jump, testing::StartsWith("rect-cm:100/100/10|manning|0.015|0.01|10||||||||||||"));
    EXPECT_THAT(jump, testing::Not(testing::EndsWith("||||")));
    // depth 0: no Froude number, no regime, no second depth
    EXPECT_THAT(still, HasSubstr("|0|10|0|0|0|0|0||0||0|||"));
}

TEST(VarenzoCalc, OneSlopeRangeForProblemsCurvesAndBatches) {
    const std::string outside = "pendenza fuori dai limiti! (pendenzax10000 da 0.001 a 10000)";
    expectAll({
        {"flow" + Pipe300 + " --slope 20000 --depth 15", 1, outside, "Velocit"},
        {"flow" + Pipe300 + " --slope 0 --depth 15", 1, outside, "Velocit"},
        {"depth" + Pipe300 + " --slope 0.0005 --flow 0.01", 1, outside, "Velocit"},
        {"rating" + Pipe300 + " --slope 1e300", 1, outside, "h_m"},
        {"rating" + Pipe300 + " --slope -1", 1, "pendenza negativa!", "h_m"},
        {"size --flow 0.05 --slope 20000 --formula manning --coef 0.013", 1, outside, ""},
        {"coef --circle-mm 300 --formula manning --flow 0.01 --slope 0 --depth 10", 1, outside, ""},
        // a slope the flow problem takes, the slope problem finds: J 0.17 on a half-full pipe
        {"slope" + Pipe300 + " --flow 0.2 --depth 15", 0, "pendenzax10000: 17", ""},
    });
    const CalcRun batch = calcWithInput("batch", "section,formula,coef,flow,slope,depth\n"
                                                 "circle-mm:300,manning,0.013,,20000,15\n");
    EXPECT_EQ(batch.status, 1);
    EXPECT_THAT(csvByPython(batch.out, ','), HasSubstr(outside));
}

TEST(VarenzoCalc, TheRatingCurveRefusesAnEmptyEntryAndKeepsSixDigits) {
    expectAll({
        {"rating --section rect:50 --formula manning --coef 0.015", 1,
         std::string(text(TextId::CurveNotDrawable)), "0.000000"},
        {"rating --circle-mm 50 --formula manning --coef 0.013", 0, "\n0.0025,0.000000390653\n",
         ",0.000000\n"},
        {"rating" + Pipe300, 0, "\n0.3000,0.00967008\n", ""},
    });
}

TEST(VarenzoCalc, SizingAndCalibrationSayWhichInputIsImpossible) {
    const std::string sizing = "size --flow 0.05 --slope 50 --formula manning --coef 0.013";
    const std::string maxFill = std::string(text(TextId::SizingMaxFillRange));
    const std::string coef = "coef --circle-mm 300 --formula manning";
    expectAll({
        {sizing + " --max-fill -1", 1, maxFill, "PVC"},
        {sizing + " --max-fill 0", 1, maxFill, "PVC"},
        {sizing + " --max-fill 2", 1, maxFill, "PVC"},
        {sizing + " --max-fill 1", 0, "PVC", ""},
        {sizing + " --min-velocity 3 --max-velocity 1", 1,
         std::string(text(TextId::SizingVelocityOrder)), "PVC"},
        {sizing + " --min-velocity -1", 1, std::string(text(TextId::SizingNegativeVelocity)),
         "PVC"},
        {"size --flow 0 --slope 50 --formula manning --coef 0.013", 1,
         std::string(text(TextId::SizingZeroFlow)), "PVC"},
        {coef + " --flow 0 --slope 10 --depth 10", 1,
         std::string(text(TextId::CalibrationZeroFlow)), ""},
        {coef + " --flow 0.01 --slope 10 --depth 0", 1,
         std::string(text(TextId::CalibrationDryDepth)), ""},
        // n 0.953: no lining of the tables is so rough; the value comes with a warning
        {coef + " --flow 0.0001 --slope 10 --depth 10", 0,
         "0.953012\nattenzione: coefficiente fuori dalle tabelle dei coefficienti (da 0.008 a "
         "0.15)!\n",
         ""},
        {coef + " --flow 0.01 --slope 10 --depth 10", 0, "0.0", "attenzione"},
    });
    const CalcRun json = calc(coef + " --flow 0.0001 --slope 10 --depth 10 --json");
    EXPECT_EQ(json.status, 0);
    EXPECT_THAT(readByPython(json.out, "warning"),
                HasSubstr("warning=\"attenzione: coefficiente fuori dalle tabelle"));
}

TEST(VarenzoCalc, ASavedSheetIsSolvedAgainAndToldWhenItsFiguresDiffer) {
    TempDir dir;
    const std::string file = dir.file("collettore.varenzo");
    const std::string problem = "depth --section ovoid:9 --formula chezy --coef 0.16 --flow 0.5 "
                                "--slope 10";
    const CalcRun plain = calc(problem);
    const CalcRun saved = calc(problem + " --save-sheet " + file + " --title 'Via Roma'");
    ASSERT_EQ(saved.status, 0) << saved.err;
    EXPECT_EQ(saved.out, plain.out);
    const CalcRun again = calc("sheet " + file);
    EXPECT_EQ(again.status, 0) << again.err;
    EXPECT_EQ(again.out, plain.out);

    // the same sheet, as another coefficient would have solved it
    std::string text = readWholeFile(file).value();
    text.replace(text.find("\"coefficient\": 0.16"), 19, "\"coefficient\": 0.18");
    writeText(dir.file("cambiato.varenzo"), text);
    const CalcRun changed = calc("sheet " + dir.file("cambiato.varenzo"));
    EXPECT_EQ(changed.status, 1);
    EXPECT_THAT(changed.err, testing::StartsWith("i valori ricalcolati differiscono da quelli "
                                                 "salvati: depth_m: salvato 0.678"));
    EXPECT_THAT(changed.out, HasSubstr("coefficiente gamma= 0.1800"));
    const CalcRun recomputed = calc("sheet " + dir.file("cambiato.varenzo") + " --recompute");
    EXPECT_EQ(recomputed.status, 0) << recomputed.err;
    EXPECT_EQ(recomputed.err, "");
    EXPECT_EQ(recomputed.out, changed.out);

    struct Case {
        std::string args;
        int status;
        std::string err;
    };
    writeText(dir.file("rete.txt"), "Ovoidale codice: 9\n");
    const Case refused[] = {
        {"sheet " + dir.file("rete.txt"), 1,
         dir.file("rete.txt") + ": non è un foglio di calcolo di Varenzo\n"},
        {problem + " --save-sheet " + dir.file("manca/f.varenzo"), 1, dir.file("manca")},
        {problem + " --title Via", 2, "varenzo-calc: --title goes with --save-sheet\n"},
        {"sheet", 2, "varenzo-calc: sheet takes one FILE [--recompute]\n"},
    };
    for (const Case& c : refused) {
        const CalcRun run = calc(c.args);
        EXPECT_EQ(run.status, c.status) << c.args;
        EXPECT_THAT(run.err, HasSubstr(c.err)) << c.args;
    }
    EXPECT_FALSE(std::filesystem::exists(dir.file("manca")));
}

// A sheet keeps the units its values were given in, and a section given on the spot is named
// as one without a code, in the report and in the sheet alike.
TEST(VarenzoCalc, ASheetKeepsItsUnitsAndItsSectionGivenOnTheSpot) {
    TempDir dir;
    struct Case {
        std::string problem;
        std::string firstLine;
    };
    const Case cases[] = {
        {"depth --section ovoid:9 --formula chezy --coef 0.16 --flow 500 --flow-unit l/s "
         "--slope 1 --slope-unit permille",
         "Ovoidale codice: 9 =110x165"},
        {"flow --rect-cm 100,50,0 --formula manning --coef 0.015 --slope 20 --depth 30",
         "Rettangolare fuori archivio =100.0X 50.0"},
        {"depth --trap-cm 80,60,30 --formula kutter --coef 0.35 --flow 0.2 --slope 0.5 "
         "--slope-unit percent",
         "Trapezoidale fuori archivio = 80.0X 60.0"},
        {"slope --circle-mm 300 --formula Pvc --flow 20 --flow-unit l/s --depth 15", "pendenza"},
    };
    for (const Case& c : cases) {
        const std::string file = dir.file("foglio.varenzo");
        const CalcRun plain = calc(c.problem);
        ASSERT_EQ(plain.status, 0) << c.problem << plain.err;
        EXPECT_THAT(plain.out, HasSubstr(c.firstLine)) << c.problem;
        EXPECT_THAT(plain.out, testing::Not(HasSubstr("codice: 1 "))) << c.problem;
        const CalcRun saved = calc(c.problem + " --save-sheet " + file);
        ASSERT_EQ(saved.status, 0) << c.problem << saved.err;
        const CalcRun again = calc("sheet " + file);
        EXPECT_EQ(again.status, 0) << c.problem << again.err;
        EXPECT_EQ(again.out, plain.out) << c.problem;
    }
}

#ifdef VARENZO_CALC_PLOT
// How many pixels of the PNG have the colour `hex` ("#RRGGBB").
int pixelsOf(const std::string& png, const std::string& hex) {
    std::istringstream in(toolOutput("convert '" + png + "' -format %c histogram:info:- 2>&1"));
    for (std::string row; std::getline(in, row);) {
        if (row.find(hex) != std::string::npos) {
            return std::stoi(row.substr(0, row.find(':')));
        }
    }
    return 0;
}

// A report never prints a stored figure beside one computed now: a sheet whose stored
// figures differ from the recomputed ones is refused, naming them, unless --recompute takes
// the recomputed ones alone.
TEST(VarenzoCalc, AReportOfFiguresThatNoLongerComeIsRefusedUnlessRecomputed) {
    TempDir dir;
    const std::string sheet = dir.file("collettore.varenzo");
    ASSERT_EQ(calc("depth --section ovoid:9 --formula chezy --coef 0.16 --flow 0.5 --slope 10 "
                   "--save-sheet " +
                   sheet)
                  .status,
              0);
    std::string text = readWholeFile(sheet).value();
    text.replace(text.find("\"coefficient\": 0.16"), 19, "\"coefficient\": 0.30");
    writeText(sheet, text);
    const std::string pdf = dir.file("relazione.pdf");
    const CalcRun refused = calc("report " + sheet + " --out " + pdf);
    EXPECT_EQ(refused.status, 1);
    EXPECT_THAT(refused.err, testing::StartsWith("i valori ricalcolati differiscono da quelli "
                                                 "salvati: depth_m: salvato 0.678"));
    EXPECT_THAT(refused.err, HasSubstr("--recompute"));
    EXPECT_FALSE(std::filesystem::exists(pdf));

    const CalcRun recomputed = calc("report " + sheet + " --out " + pdf + " --recompute");
    ASSERT_EQ(recomputed.status, 0) << recomputed.err;
    const std::string page = toolOutput("pdftotext -layout " + pdf + " -");
    // the coefficient and the depth of now; the stored depth nowhere
    EXPECT_THAT(page, HasSubstr("0.3000"));
    EXPECT_THAT(page, testing::ContainsRegex("Altezza h +75\\.07 cm")) << page;
    EXPECT_THAT(page, testing::Not(HasSubstr("67.86"))) << page;
    EXPECT_THAT(page, testing::Not(HasSubstr("0.679 m"))) << page;
}

TEST(VarenzoCalc, ReportPrintsTheSheetOnOneA4PageInEitherLanguage) {
    TempDir dir;
    const std::string sheet = dir.file("collettore.varenzo");
    ASSERT_EQ(calc("depth --section ovoid:9 --formula chezy --coef 0.16 --flow 0.5 --slope 10 "
                   "--save-sheet " +
                   sheet + " --title 'Collettore via Roma' --notes 'Tratto 3-4'")
                  .status,
              0);
    const CalcRun italian = calc("report " + sheet + " --out " + dir.file("relazione.pdf"));
    ASSERT_EQ(italian.status, 0) << italian.err;
    const std::string info = toolOutput("pdfinfo " + dir.file("relazione.pdf"));
    EXPECT_THAT(info, testing::ContainsRegex("Pages: +1\n"));
    EXPECT_THAT(info, HasSubstr("(A4)"));
    EXPECT_THAT(info, testing::ContainsRegex("Title: +Collettore via Roma\n"));
    const std::string text = toolOutput("pdftotext -layout " + dir.file("relazione.pdf") + " -");
    for (const char* expected : {"Relazione di calcolo",
                                 "Collettore via Roma",
                                 "Tratto 3-4",
                                 "Ovoidale codice: 9 =110x165",
                                 "Incognita: altezza",
                                 "Chezy",
                                 "0.1600",
                                 "Portata Q",
                                 "0.50000 m³/s",
                                 "10.000",
                                 "Altezza h",
                                 "67.86 cm",
                                 "1.072 m/s",
                                 "h = 0.679 m",
                                 "Hmax = 1.650 m",
                                 "Numero di Froude:",
                                 "corrente lenta",
                                 "Scala di deflusso a J x 10000 = 10.000",
                                 "punto di lavoro",
                                 "Q[mc/s]",
                                 "h[m]"}) {
        EXPECT_THAT(text, HasSubstr(expected));
    }
    // every font is embedded
    const std::string fonts = toolOutput("pdffonts " + dir.file("relazione.pdf"));
    EXPECT_THAT(fonts, HasSubstr("LiberationSans"));
    EXPECT_THAT(fonts, testing::Not(testing::ContainsRegex(" no +(yes|no) +(yes|no) +[0-9]")));
    // the picture: the water in the section, the curve and the working point
    toolOutput("pdftoppm -r 100 -png -singlefile " + dir.file("relazione.pdf") + " " +
               dir.file("pagina"));
    EXPECT_GT(pixelsOf(dir.file("pagina.png"), "#1F6FD0"), 300);
    EXPECT_GT(pixelsOf(dir.file("pagina.png"), "#0000C0"), 300);
    EXPECT_GT(pixelsOf(dir.file("pagina.png"), "#D02020"), 100);

    const CalcRun english =
        calc("report " + sheet + " --out " + dir.file("report.pdf"), "VARENZO_LANG=en");
    ASSERT_EQ(english.status, 0) << english.err;
    const std::string words = toolOutput("pdftotext -layout " + dir.file("report.pdf") + " -");
    for (const char* expected : {"Calculation report", "Unknown: depth", "Flow rate Q", "Depth h",
                                 "working point", "Froude number"}) {
        EXPECT_THAT(words, HasSubstr(expected));
    }
    const CalcRun notPdf = calc("report " + sheet + " --out " + dir.file("r.png"));
    EXPECT_EQ(notPdf.status, 2);
    const CalcRun noSheet =
        calc("report " + dir.file("none.varenzo") + " --out " + dir.file("r.pdf"));
    EXPECT_EQ(noSheet.status, 1);
    EXPECT_THAT(noSheet.err, HasSubstr("none.varenzo"));
    EXPECT_FALSE(std::filesystem::exists(dir.file("r.pdf")));
}

// The left and right edges (pt) of the first `word` on a PDF's page, as pdftotext -bbox reads
// them; nothing when the page does not hold it.
std::optional<std::pair<double, double>> wordEdges(const std::string& pdf,
                                                   const std::string& word) {
    const std::string boxes = toolOutput("pdftotext -bbox " + pdf + " -");
    const std::regex box("<word xMin=\"([0-9.]+)\" yMin=\"[0-9.]+\" xMax=\"([0-9.]+)\" "
                         "yMax=\"[0-9.]+\">" +
                         word + "</word>");
    std::smatch match;
    if (!std::regex_search(boxes, match, box)) {
        return std::nullopt;
    }
    return std::pair{std::stod(match[1]), std::stod(match[2])};
}

// A pipe's description, longer than its column, wraps inside it: none of its words runs into
// the values beside it, and it is whole.
TEST(VarenzoCalc, TheReportWrapsALongDescriptionInsideItsColumn) {
    TempDir dir;
    const std::string sheet = dir.file("tubo.varenzo");
    ASSERT_EQ(calc("depth --section pipe:34 --formula manning --coef 0.013 --flow 0.05 --slope 50 "
                   "--save-sheet " +
                   sheet)
                  .status,
              0);
    const std::string pdf = dir.file("tubo.pdf");
    const CalcRun run = calc("report " + sheet + " --out " + pdf);
    ASSERT_EQ(run.status, 0) << run.err;
    const auto values = wordEdges(pdf, "Incognita:");
    ASSERT_TRUE(values);
    // the whole name and the series' last word, left of the values' column
    for (const char* word : {"Dest=PVC", "SN8", "fognatura", "1401"}) {
        const auto edges = wordEdges(pdf, word);
        ASSERT_TRUE(edges) << word;
        EXPECT_LT(edges->second, values->first) << word;
    }
}
#endif

} // namespace

// A line of three pipes with a jump on the first, the outlet under 1.2 m of water: the table
// of stations, the reaches, the jump, and the same as JSON with its keys.
const std::string PipeLine =
    "name;section;length_m;invert_up_m;invert_down_m;formula;coef;flow;ground_up_m;ground_down_m\n"
    "A1;circle-mm:500;80;104,00;103,20;manning;0,013;0,12;106,5;106,0\n"
    "A2;circle-mm:500;120;103,20;102,60;manning;0,013;0,15;106,0;105,2\n"
    "A3;circle-mm:600;150;102,00;101,70;manning;0,013;0,20;105,2;103,0\n";

TEST(VarenzoCalc, ProfilePrintsAStationALineAndTheSameAsJson) {
    const CalcRun run = calcWithInput("profile - --downstream 102,9", PipeLine);
    ASSERT_EQ(run.status, 0) << run.err;
    std::istringstream lines(run.out);
    std::string line;
    std::getline(lines, line);
    EXPECT_EQ(line, " progr. [m]  fondo [m] tirante [m]   pelo [m] energia [m] V [m/s] Froude  "
                    "regime         tipo riemp. press. [m]");
    // the first station: critical depth at the head of a steep pipe; the last: 1.2 m of water
    // in a 0.6 m pipe, 0.6 m above its crown
    std::getline(lines, line);
    EXPECT_THAT(line, testing::MatchesRegex(" +0\\.00 +104\\.000 +0\\.234 .* critica +S2 +0\\.47 "
                                            "+0\\.000"));
    std::string last;
    int stations = 0;
    while (std::getline(lines, line) && !line.empty()) {
        last = line;
        ++stations;
    }
    EXPECT_THAT(last, testing::MatchesRegex(" +350\\.00 +101\\.700 +1\\.200 +102\\.900 .* - +in "
                                            "pressione +M1 +1\\.00 +0\\.600"));
    EXPECT_THAT(run.out, HasSubstr("tratto A3: pendenza 2.000 per mille, altezza di moto uniforme "
                                   "0.380 m, altezza critica 0.289 m, profilo M1\n"));
    EXPECT_THAT(run.out, testing::ContainsRegex("\nrisalto idraulico a 76\\.[0-9]{2} m: da 0\\.194 "
                                                "m a 0\\.280 m\n$"));

    const CalcRun json = calcWithInput("profile - --downstream 102.9 --json", PipeLine);
    ASSERT_EQ(json.status, 0) << json.err;
    const std::string path = testing::TempDir() + "profile." + std::to_string(::getpid()) + ".json";
    writeText(path, json.out);
    const std::string keys = toolOutput(
        std::string(VARENZO_SYSTEM_PYTHON) +
        " -c \"import json,sys; d=json.load(open(sys.argv[1])); "
        "print(list(d), list(d['stations'][0]), list(d['reaches'][0]), list(d['jumps'][0]), "
        "len(d['stations']), d['stations'][-1]['surcharged'], d['stations'][-1]['regime'], "
        "d['reaches'][0]['profile'])\" " +
        path);
    std::remove(path.c_str());
    EXPECT_EQ(keys, "['stations', 'reaches', 'jumps'] ['reach', 'chainage_m', 'invert_m', "
                    "'depth_m', 'level_m', 'energy_m', 'velocity_ms', 'froude', 'regime', "
                    "'profile', 'surcharged'] ['name', 'normal_depth_m', 'critical_depth_m', "
                    "'profile'] ['chainage_m', 'depth_before_m', 'depth_after_m'] " +
                        std::to_string(stations + 1) + " True None S2+N+S1\n");
}

// The jump of the delivered line stands where the forces meet, whatever the step.
TEST(VarenzoCalc, ProfileJumpDoesNotMoveWithTheStep) {
    for (const char* step :
         {"", " --step 1", " --step 15", " --step 20", " --step 25", " --step 40", " --step 80"}) {
        const CalcRun run =
            calcWithInput(std::string("profile - --downstream 102.9") + step, PipeLine);
        ASSERT_EQ(run.status, 0) << run.err;
        EXPECT_THAT(run.out, testing::ContainsRegex("\nrisalto idraulico a 76\\.1[0-3] m: da "
                                                    "0\\.194 m a 0\\.280 m\n$"))
            << step;
    }
}

TEST(VarenzoCalc, ProfileRefusesWhatTheLineCannotBe) {
    const std::string header =
        "name,section,length_m,invert_up_m,invert_down_m,formula,coef,flow\n";
    struct Case {
        std::string args;
        std::string input;
        int status;
        std::string err;
    } cases[] = {
        {"profile -", "name,section,length_m,invert_up_m,invert_down_m,formula,coef\n", 1,
         "riga 1: manca la colonna flow\n"},
        {"profile -", header + "A,circle-mm:500,80,104,103,manning,0.013,0.12\nB,x,1\n", 1,
         "riga 3: numero di campi diverso dall'intestazione\n"},
        {"profile -", header + "A,circle-mm:500,8O,104,103,manning,0.013,0.12\n", 1,
         "riga 2: length_m non numerico!\n"},
        {"profile -", header + "A,pipe:9999,80,104,103,manning,0.013,0.12\n", 1,
         "riga 2: nessuna sezione del catalogo ha questo codice: pipe:9999\n"},
        {"profile -", header + "A,circle-mm:500,80,104,103,manning,0.013,2\n", 1,
         "tratto A: La sezione consente una portata max di:    0.454125\n"},
        {"profile - --downstream 100", header + "A,circle-mm:500,80,104,103,manning,0.013,0.1\n", 1,
         "livello di valle sotto lo scorrimento dell'ultimo tratto: 100 < 103\n"},
        {"profile - --step 0", header, 2, "varenzo-calc: --step must be above 0\n"},
        // more steps than an int counts: refused, not a crash
        {"profile - --step 1e-9", header + "A,circle-mm:500,80,104,103,manning,0.013,0.1\n", 1,
         "troppi passi di calcolo (al massimo 10000000): passo più lungo!\n"},
        {"profile -", header + "A,circle-mm:500,1e300,104,103,manning,0.013,0.1\n", 1,
         "troppi passi di calcolo (al massimo 10000000): passo più lungo!\n"},
        {"profile - --downstream high", header, 2,
         "varenzo-calc: not a number for --downstream: high\n"},
        // numbers far beyond any level, length or flow
        {"profile - --downstream 1e308", header, 2,
         "varenzo-calc: --downstream must be from -10000 to 10000: 1e308\n"},
        {"profile - --upstream -2e4", header, 2,
         "varenzo-calc: --upstream must be from -10000 to 10000: -2e4\n"},
        {"profile - --step 1e300", header, 2,
         "varenzo-calc: --step must be from -1000000000 to 1000000000: 1e300\n"},
        {"size --flow 1e308 --slope 10 --formula manning --coef 0.013", "", 2,
         "varenzo-calc: --flow must be from -1000000000 to 1000000000: 1e308\n"},
    };
    for (const auto& c : cases) {
        const CalcRun run = calcWithInput(c.args, c.input);
        EXPECT_EQ(run.status, c.status) << c.err;
        EXPECT_EQ(run.err.substr(0, c.status == 2 ? run.err.find('\n') + 1 : std::string::npos),
                  c.err);
    }
    TempDir dir;
    writeText(dir.file("line.csv"), header + "A,circle-mm:500,80,104,103,manning,0.013,0.1\n");
    const CalcRun english =
        calc("profile " + dir.file("line.csv") + " --downstream 100", "VARENZO_LANG=en");
    EXPECT_EQ(english.status, 1);
    EXPECT_EQ(english.err, "downstream level below the last reach's invert: 100 < 103\n");
    const CalcRun json = calcWithInput("profile - --json",
                                       header + "A,circle-mm:500,8O,104,103,manning,0.013,0.1\n");
    EXPECT_EQ(json.status, 1);
    EXPECT_EQ(json.out, "{\"error\": \"riga 2: length_m non numerico!\"}\n");
}

// An output path that is a device or a FIFO is refused and left as it is; `-` and /dev/stdout
// are standard output, which then carries the file alone.
TEST(VarenzoCalc, OutputsThatAreNoFileAreRefusedAndADashIsStandardOutput) {
    TempDir dir;
    // named as drawings are, so that no extension is added to them
    ASSERT_EQ(::mkfifo(dir.file("fifo.dxf").c_str(), 0666), 0);
    std::vector<std::string> devices = {dir.file("fifo.dxf")};
    if (::geteuid() == 0) {
        ASSERT_EQ(::mknod(dir.file("null.dxf").c_str(), S_IFCHR | 0666, ::makedev(1, 3)), 0);
        devices.push_back(dir.file("null.dxf"));
    }
    writeText(dir.file("line.csv"), PipeLine);
    const std::string problem = "depth --section ovoid:9 --formula chezy --coef 0.16 --flow 0.5 "
                                "--slope 10";
    for (const std::string& device : devices) {
        for (const std::string& args :
             {problem + " --save-sheet " + device,
              "profile " + dir.file("line.csv") + " --downstream 102.9 --dxf " + device}) {
            const CalcRun run = calc(args);
            EXPECT_EQ(run.status, 1) << args;
            EXPECT_THAT(run.err, HasSubstr(device + ": non è un file")) << args;
            struct stat st {};
            ASSERT_EQ(::stat(device.c_str(), &st), 0);
            EXPECT_FALSE(S_ISREG(st.st_mode)) << args;
        }
    }

    const CalcRun sheet = calc(problem + " --save-sheet -");
    ASSERT_EQ(sheet.status, 0) << sheet.err;
    ASSERT_TRUE(sheet.out.starts_with("{\n  \"format\": \"varenzo-calculation-sheet\""))
        << sheet.out;
    EXPECT_TRUE(sheet.out.ends_with("}\n"));
    for (const std::string& args :
         {"profile " + dir.file("line.csv") + " --downstream 102.9 --dxf -",
          "profile " + dir.file("line.csv") + " --downstream 102.9 --dxf /dev/stdout",
          std::string("dxf --circle-mm 300 --formula Pvc --out -")}) {
        const CalcRun drawing = calc(args + " > " + dir.file("piped.dxf"));
        ASSERT_EQ(drawing.status, 0) << args << drawing.err;
        const std::string facts =
            toolOutput(std::string(VARENZO_SYSTEM_PYTHON) +
                       " -c \"import ezdxf,sys; d=ezdxf.readfile(sys.argv[1]); "
                       "print(len(d.audit().errors), len(d.modelspace()) > 10)\" " +
                       dir.file("piped.dxf"));
        EXPECT_EQ(facts, "0 True\n") << args;
    }
    // the devices, the line and the piped drawing: nothing more
    EXPECT_EQ(dir.entries().size(), devices.size() + 2);
    const CalcRun both = calc("profile " + dir.file("line.csv") + " --dxf - --plot /dev/stdout");
    EXPECT_EQ(both.status, 2);
    EXPECT_THAT(both.err, HasSubstr("only one output can go to standard output"));
}

// The long profile as DXF, read by ezdxf: no audit errors, a layer for each kind of line, the
// critical depth dashed, the water surface through every station; and as a picture.
TEST(VarenzoCalc, ProfileDrawsTheLongProfileInLayers) {
    TempDir dir;
    writeText(dir.file("line.csv"), PipeLine);
    const CalcRun run = calc("profile " + dir.file("line.csv") + " --downstream 102.9 --dxf " +
                             dir.file("profilo.dxf"));
    ASSERT_EQ(run.status, 0) << run.err;
    const std::string facts = toolOutput(
        std::string(VARENZO_SYSTEM_PYTHON) +
        " -c \"import ezdxf,sys,collections; d=ezdxf.readfile(sys.argv[1]); a=d.audit(); "
        "c=collections.Counter(e.dxf.layer for e in d.modelspace()); "
        "print(len(a.errors), sorted(c.items()), d.layers.get('critical').dxf.linetype, "
        "d.linetypes.get('DASHED').dxf.description, "
        "[ezdxf.decode_dxf_unicode(t.dxf.text) for t in d.modelspace().query('TEXT') "
        "if t.dxf.layer == 'text'])\" " +
        dir.file("profilo.dxf"));
    // 65 stations: 64 pieces of water and energy line; the critical line only within reaches
    EXPECT_EQ(facts, "0 [('band', 60), ('critical', 61), ('crown', 7), ('energy', 64), "
                     "('invert', 3), ('terrain', 3), ('text', 4), ('water', 64)] DASHED __ __ __ "
                     "['Profilo longitudinale', 'scala orizzontale 1:1000, verticale 1:50', "
                     "'risalto']\n");
#ifdef VARENZO_CALC_PLOT
    for (const char* picture : {"profilo.png", "profilo.pdf"}) {
        const CalcRun plot = calc("profile " + dir.file("line.csv") +
                                  " --downstream 102.9 --plot " + dir.file(picture));
        EXPECT_EQ(plot.status, 0) << plot.err;
    }
    EXPECT_THAT(toolOutput("file -b " + dir.file("profilo.png")),
                HasSubstr("PNG image data, 1600 x 900"));
    const std::string page = toolOutput("pdftotext " + dir.file("profilo.pdf") + " -");
    for (const char* words :
         {"longitudinale", "Quota fondo [m]", "102.60/102.00", "circle-mm:600", "risalto"}) {
        EXPECT_THAT(page, HasSubstr(words));
    }
#endif
}

namespace {

// The report line that starts with `label`, or empty.
std::string lineStarting(const std::string& report, std::string_view label) {
    std::istringstream in(report);
    for (std::string line; std::getline(in, line);) {
        if (line.rfind(label, 0) == 0) {
            return line;
        }
    }
    return {};
}

} // namespace

TEST(VarenzoCalc, EuropeanFormulasUnitsAndTemperature) {
    const std::string pipe = "depth --circle-mm 300 --slope 10 --flow 0.02";
    // Strickler's Ks = 1/n reports Manning's depth, flow and velocity
    const CalcRun manning = calc(pipe + " --formula manning --coef 0.0125");
    const CalcRun strickler = calc(pipe + " --formula strickler --coef 80");
    ASSERT_EQ(strickler.status, 0) << strickler.err;
    for (const std::string_view label : {"Altezza:", "Velocit"}) {
        EXPECT_EQ(lineStarting(strickler.out, label), lineStarting(manning.out, label));
    }
    EXPECT_THAT(strickler.out, HasSubstr("Formula di calcolo:Gauckler-Strickler\n"
                                         "coefficiente Ks=80.0000\n"));
    // the same problem in l/s and ‰ gives the same depth, and the report names its units
    const CalcRun units = calc("depth --circle-mm 300 --slope 1 --flow 20 --formula manning "
                               "--coef 0.0125 --flow-unit l/s --slope-unit permille");
    ASSERT_EQ(units.status, 0) << units.err;
    EXPECT_EQ(lineStarting(units.out, "Altezza:"), lineStarting(manning.out, "Altezza:"));
    EXPECT_THAT(units.out, HasSubstr("pendenza[‰]:      1.0000\n"));
    EXPECT_THAT(units.out, HasSubstr("  portata[l/s]=       20.00\n"));
    EXPECT_EQ(calc(pipe + " --formula manning --coef 0.0125 --slope-unit ratio").status, 2);

    // Colebrook–White's JSON names the formula, the roughness, λ and the water
    const CalcRun json = calc("flow --circle-mm 1200 --formula colebrook --coef 0.6 --slope 40 "
                              "--depth 120 --temperature 20 --json");
    ASSERT_EQ(json.status, 0) << json.err;
    for (const char* key :
         {"\"formula\": \"colebrook\"", "\"coefficient\": 0.6", "\"water_temperature_c\": 20",
          "\"friction_factor\": 0.01", "\"velocity_ms\": 2.36", "\"equivalent_n\": 0.0"}) {
        EXPECT_THAT(json.out, HasSubstr(key)) << json.out;
    }
    // a water outside the table is refused; Pvc keeps its 10 °C
    const CalcRun cold = calc(pipe + " --formula colebrook --coef 0.6 --temperature 45");
    EXPECT_EQ(cold.status, 1);
    EXPECT_THAT(cold.err, HasSubstr(text(TextId::WaterTemperatureOutOfRange)));
    EXPECT_EQ(calc(pipe + " --formula Pvc --temperature 30").out,
              calc(pipe + " --formula Pvc").out);
    // calibration finds k back; a flow no k from 0.001 to 50 mm gives is refused
    const CalcRun atK = calc("flow --circle-mm 300 --formula colebrook --coef 0.6 --slope 10 "
                             "--depth 15 --temperature 15 --json");
    const std::size_t at = atK.out.find("\"flow_m3s\": ") + 12;
    const std::string flow = atK.out.substr(at, atK.out.find(',', at) - at);
    const CalcRun k = calc("coef --circle-mm 300 --formula colebrook --flow " + flow +
                           " --slope 10 --depth 15 --temperature 15");
    ASSERT_EQ(k.status, 0) << k.err;
    EXPECT_NEAR(std::stod(k.out), 0.6, 1e-5) << flow;
    const CalcRun none =
        calc("coef --circle-mm 300 --formula colebrook --flow 2 --slope 10 --depth 15");
    EXPECT_EQ(none.status, 1);
    EXPECT_THAT(none.err, HasSubstr(text(TextId::CalibrationNoWallRoughness)));
    // one reader: a decimal comma, and a refusal that is a message, not a usage error
    EXPECT_EQ(calc("rating --circle-mm 300 --formula kutter --coef 0,35").out,
              calc("rating --circle-mm 300 --formula kutter --coef 0.35").out);
    // a batch takes the formulas by their names: Ks 80 and n 0.0125 carry at the same depth
    const CalcRun batch = calcWithInput("batch -", "section,formula,coef,flow,slope,depth\n"
                                                   "circle-mm:300,manning,0.0125,0.02,10,\n"
                                                   "circle-mm:300,strickler,80,0.02,10,\n"
                                                   "circle-mm:300,colebrook,0.6,0.02,10,\n");
    ASSERT_EQ(batch.status, 0) << batch.out << batch.err;
    std::istringstream rows(batch.out);
    std::string header, manningRow, stricklerRow, colebrookRow;
    std::getline(rows, header);
    std::getline(rows, manningRow);
    std::getline(rows, stricklerRow);
    std::getline(rows, colebrookRow);
    const auto results = [](const std::string& row) { return row.substr(row.find(",0.02,10,")); };
    EXPECT_EQ(results(stricklerRow), results(manningRow));
    EXPECT_NE(results(colebrookRow), results(manningRow));
    const CalcRun negative = calc("rating --circle-mm 300 --formula strickler --coef -70");
    EXPECT_EQ(negative.status, 1);
    EXPECT_THAT(negative.err, HasSubstr(text(TextId::CoefficientNotPositive)));
}
