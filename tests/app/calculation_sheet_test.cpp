#include "app/calculation_sheet.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>

#include "base/atomic_file.h"
#include "catalogue/section_description.h"
#include "support/engine_fixture.h"
#include "support/scratch_directory.h"

using namespace varenzo;

namespace {

using testing::HasSubstr;
using testing::StartsWith;

// A solved calculation of `problem` on entry `code` of `family` among the known sections, as
// its sheet.
CalculationSheet solvedSheet(AppState& state, SectionFamily family, int code, Problem problem,
                             ProblemInputs given) {
    select(state, family, code);
    const ProblemResult result =
        solveProblem(state.selectedShape().value(), state.roughness(), problem, given);
    EXPECT_TRUE(result.solved) << result.refusal;
    CalculationSheet sheet = makeSheet(state, problem, given, result.solved.value());
    sheet.title = "Collettore \"via Roma\"";
    sheet.notes = "tratto 3–4\nverifica a bocca piena";
    return sheet;
}

CalculationSheet parsed(const std::string& text) {
    auto sheet = parseSheet(text);
    if (auto* refusal = std::get_if<std::string>(&sheet)) {
        ADD_FAILURE() << *refusal << "\n" << text;
        return {};
    }
    return std::get<CalculationSheet>(sheet);
}

AppState surveyedState() {
    AppState state = stateWithKnownSections();
    state.SectionTables.surveyed[0] = {
        "Fosso di guardia",
        SurveyedShape({{0, 0.8, 0.035}, {0.9, 0.15, 0.03}, {1.1, 0, 0.03}, {2.2, 0.8, 0.04}})};
    return state;
}

TEST(CalculationSheet, EveryFamilyReadsBackAsSavedAndRecomputesAlike) {
    struct Case {
        SectionFamily family;
        int code;
        ResistanceFormula formula;
        double coefficient;
        bool sectionN;
        Problem problem;
        ProblemInputs given;
    };
    const Case cases[] = {
        {SectionFamily::Ovoid,
         9,
         ResistanceFormula::Chezy,
         0.16,
         false,
         Problem::Flow,
         {0, 1e-4, 0.2}},
        {SectionFamily::Rectangular,
         2,
         ResistanceFormula::Manning,
         0.015,
         false,
         Problem::Depth,
         {0.5, 0.002, 0}},
        {SectionFamily::Trapezoidal,
         1,
         ResistanceFormula::Manning,
         0.02,
         false,
         Problem::Slope,
         {0.3, 0, 0.25}},
        {SectionFamily::Pipe,
         1,
         ResistanceFormula::Pvc,
         0.0,
         false,
         Problem::Depth,
         {0.02, 0.001, 0}},
        {SectionFamily::Special,
         1,
         ResistanceFormula::Manning,
         0.013,
         false,
         Problem::Flow,
         {0, 0.001, 0.25}},
        {SectionFamily::Surveyed,
         1,
         ResistanceFormula::Manning,
         0.0,
         true,
         Problem::Depth,
         {0.2, 0.001, 0}},
    };
    for (const Case& c : cases) {
        AppState state = surveyedState();
        state.formulaSelection = c.formula;
        state.RoughnessCoefficient = c.coefficient;
        state.SurveyedSectionN = c.sectionN;
        const CalculationSheet sheet = solvedSheet(state, c.family, c.code, c.problem, c.given);
        const std::string text = sheetJson(sheet);
        const CalculationSheet back = parsed(text);
        SCOPED_TRACE(familyName(c.family));
        EXPECT_EQ(back.title, sheet.title);
        EXPECT_EQ(back.notes, sheet.notes);
        EXPECT_EQ(back.section.family, c.family);
        EXPECT_EQ(back.section.code, c.code);
        EXPECT_EQ(back.section.description, sheet.section.description);
        EXPECT_FALSE(back.section.description.empty());
        EXPECT_EQ(back.section.shape.dimensions.index(), sheet.section.shape.dimensions.index());
        EXPECT_EQ(back.roughness.formula, c.formula);
        EXPECT_EQ(back.roughness.coefficient, c.coefficient);
        EXPECT_EQ(back.roughness.sectionN, c.sectionN);
        EXPECT_EQ(back.problem, c.problem);
        EXPECT_EQ(back.results.flow, sheet.results.flow);
        EXPECT_EQ(back.results.depth, sheet.results.depth);
        EXPECT_EQ(back.results.equivalentN, sheet.results.equivalentN);
        // every dimension and figure is kept to the bit: the text is written again the same
        EXPECT_EQ(sheetJson(back), text);
        const ProblemResult again = recomputeSheet(back);
        ASSERT_TRUE(again.solved) << again.refusal;
        EXPECT_THAT(differingFigures(back, *again.solved), testing::IsEmpty());
        EXPECT_EQ(sheetReportLines(back, *again.solved), sheetReportLines(sheet, sheet.results));
    }
}

TEST(CalculationSheet, AChangedCatalogueLeavesAReopenedSheetAlone) {
    AppState state = stateWithKnownSections();
    state.RoughnessCoefficient = 0.015;
    const CalculationSheet sheet =
        solvedSheet(state, SectionFamily::Rectangular, 1, Problem::Flow, {0, 0.001, 0.3});
    ScratchDirectory folder;
    ASSERT_EQ(saveSheet(folder.file("canale.varenzo"), sheet), std::nullopt);
    state.SectionTables.rectangular[0] = {250, 80, 0}; // the entry is edited afterwards
    const auto loaded = loadSheet(folder.file("canale.varenzo"));
    ASSERT_TRUE(std::holds_alternative<CalculationSheet>(loaded));
    const CalculationSheet& back = std::get<CalculationSheet>(loaded);
    EXPECT_EQ(std::get<ChannelShape>(back.section.shape.dimensions), (ChannelShape{100, 50, 0}));
    const ProblemResult again = recomputeSheet(back);
    ASSERT_TRUE(again.solved);
    EXPECT_EQ(again.solved->flow, sheet.results.flow);
}

// Opening a sheet takes the catalogue's entry only while it is the sheet's section; otherwise
// the sheet's own stands in for it, and the message says so.
TEST(CalculationSheet, TakingASheetKeepsItsOwnSectionWhereTheCatalogueDiffers) {
    AppState saving = stateWithKnownSections();
    saving.RoughnessCoefficient = 0.015;
    const CalculationSheet channel =
        solvedSheet(saving, SectionFamily::Rectangular, 1, Problem::Flow, {0, 0.001, 0.3});
    saving.formulaSelection = ResistanceFormula::Kutter;
    saving.RoughnessCoefficient = 0.35;
    const CalculationSheet pipe =
        solvedSheet(saving, SectionFamily::Pipe, 1, Problem::Depth, {0.02, 0.001, 0});
    CalculationSheet given = channel;
    given.section.code = 0;
    given.section.description = "Rettangolare fuori archivio =100.0X 50.0";
    CalculationSheet english = channel; // saved by a program speaking English
    english.section.description = "Rectangular code:   1  =100.0X 50.0";

    struct Case {
        const char* name;
        CalculationSheet sheet;
        std::function<void(SectionCatalogue&)> change;
        std::string message;          // empty: none
        std::string description = {}; // the line that stands; empty: the sheet's
    };
    const Case cases[] = {
        {"same entry", channel, [](SectionCatalogue&) {}, ""},
        {"entry edited", channel,
         [](SectionCatalogue& t) {
             t.rectangular[0] = {250, 80, 0};
         },
         "la sezione del foglio di calcolo non è più quella dell'archivio con lo stesso codice: "
         "si usa quella del foglio, Rettangolare codice: 1  =100.0X 50.0; l'archivio ha "
         "Rettangolare codice: 1  =250.0X 80.0"},
        // the same diameter under the same code is the same section, whatever its name
        {"pipe renamed", pipe, [](SectionCatalogue& t) { t.pipes[0].name = "PVC 315b"; }, "",
         "Circolare codice:  1  Dest=PVC 315b    PVC SN4"},
        {"line in another language", english, [](SectionCatalogue&) {}, "",
         "Rettangolare codice: 1  =100.0X 50.0"},
        {"no such entry", pipe, [](SectionCatalogue& t) { t.pipes.clear(); },
         "; l'archivio non ha una sezione con quel codice"},
        {"given on the spot", given,
         [](SectionCatalogue& t) {
             t.rectangular[0] = {1, 1, 0};
         },
         ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        AppState state = stateWithKnownSections();
        c.change(state.SectionTables);
        const auto message = takeSheet(state, c.sheet);
        if (c.message.empty()) {
            EXPECT_EQ(message, std::nullopt);
        } else {
            ASSERT_TRUE(message);
            EXPECT_THAT(*message, HasSubstr(c.message));
        }
        // whichever stands, it is the sheet's section, and solves as it did
        EXPECT_EQ(state.selectedShape(), c.sheet.section.shape);
        EXPECT_EQ(describeSelectedSection(state),
                  c.description.empty() ? c.sheet.section.description : c.description);
        EXPECT_TRUE(state.sectionSelected());
        EXPECT_EQ(state.roughness().formula, c.sheet.roughness.formula);
        EXPECT_EQ(state.roughness().coefficient, c.sheet.roughness.coefficient);
        const ProblemResult again = solveProblem(state.selectedShape().value(), state.roughness(),
                                                 c.sheet.problem, c.sheet.given);
        ASSERT_TRUE(again.solved);
        EXPECT_THAT(differingFigures(c.sheet, *again.solved), testing::IsEmpty());
        // a section chosen from the catalogue takes the place of the sheet's
        state.selectEntry(c.sheet.section.family, 1);
        EXPECT_EQ(state.selectedShape(),
                  sectionShape(state.SectionTables, c.sheet.section.family, 1));
    }
}

// The fields a sheet gives back are the values typed, in the units they were typed in.
TEST(CalculationSheet, GivesBackTheFieldsAsTypedInTheirUnits) {
    struct Case {
        CalculationFields fields;
        Units units;
    };
    const Case cases[] = {
        {{"", "1", "20", "0.16"}, {}},
        {{"500", "0.7", "", "0.16"}, {FlowUnit::Litres, SlopeUnit::PerMille}},
        {{"0.3", "", "35", "0.16"}, {FlowUnit::CubicMetres, SlopeUnit::Percent}},
        {{"", "0.0013", "12.5", "0.16"}, {FlowUnit::Litres, SlopeUnit::Ratio}},
    };
    for (const Case& c : cases) {
        AppState state = stateWithKnownSections();
        state.formulaSelection = ResistanceFormula::Chezy;
        state.units = c.units;
        select(state, SectionFamily::Ovoid, 9);
        RecordingMessageSink messages;
        MemoryResultsPane pane;
        const auto solved = calcola(state, c.fields, pane, messages);
        ASSERT_TRUE(solved) << testing::PrintToString(messages.messages);
        const CalculationSheet back =
            parsed(sheetJson(sheetOfCalculation(state, c.fields, *solved)));
        EXPECT_EQ(back.units.flow, c.units.flow);
        EXPECT_EQ(back.units.slope, c.units.slope);
        const CalculationFields fields = sheetFields(back);
        EXPECT_EQ(fields.flow, c.fields.flow);
        EXPECT_EQ(fields.slope, c.fields.slope);
        EXPECT_EQ(fields.depth, c.fields.depth);
        EXPECT_EQ(fields.coefficient, c.fields.coefficient);
        // and its report is the one "Calcolo" wrote, in the same units
        EXPECT_EQ(sheetReportLines(back, back.results), pane.lines());
    }
}

// The text of a good sheet with `from` replaced by `to`.
std::string spoilt(const std::string& text, std::string_view from, std::string_view to) {
    const std::size_t at = text.find(from);
    EXPECT_NE(at, std::string::npos) << from;
    std::string out = text;
    return out.replace(at, from.size(), to);
}

// A sheet's section line reads in the reader's language, whichever language wrote it; the
// archive's own names stay as they are.
TEST(CalculationSheet, TheSectionsLineReadsInTheReadersLanguage) {
    AppState state = stateWithKnownSections();
    state.RoughnessCoefficient = 0.013;
    const std::string pipe =
        sheetJson(solvedSheet(state, SectionFamily::Pipe, 1, Problem::Depth, {0.02, 0.001, 0}));
    const std::string ovoid =
        sheetJson(solvedSheet(state, SectionFamily::Ovoid, 9, Problem::Depth, {0.5, 0.001, 0}));
    struct Case {
        std::string text;
        Language reader;
        std::string description;
    };
    const Case cases[] = {
        {pipe, Language::English, "Circular code:     1  Name=PVC 315     PVC SN4"},
        {pipe, Language::Italian, "Circolare codice:  1  Dest=PVC 315     PVC SN4"},
        {ovoid, Language::English, "Ovoid code:      9 =110x165"},
        {spoilt(ovoid, "Ovoidale codice:", "Ovoid code:     "), Language::Italian,
         "Ovoidale codice: 9 =110x165"},
        {spoilt(ovoid, "\"Ovoidale codice: 9 =110x165\"",
                "\"Rettangolare fuori archivio =100.0X 50.0\""),
         Language::English, "Rectangular, not in archive =100.0X 50.0"},
        {spoilt(ovoid, "\"Ovoidale codice: 9 =110x165\"", "\"Collettore nord\""), Language::English,
         "Collettore nord"},
    };
    for (const Case& c : cases) {
        setLanguage(c.reader);
        const CalculationSheet sheet = parsed(c.text);
        setLanguage(Language::Italian);
        EXPECT_EQ(sheet.section.description, c.description);
    }
}

// The sheet `text` dated `date`.
std::string withDate(const std::string& text, const std::string& date) {
    const std::size_t at = text.find("\"date\": \"") + 9;
    return std::string(text).replace(at, 10, date);
}

// The limits let through what a window or the command line may write: a leap day, a title of
// the longest length in characters of two bytes each; and the mark an editor may put first.
TEST(CalculationSheet, ReadsWhatTheLimitsAllow) {
    AppState state = stateWithKnownSections();
    state.RoughnessCoefficient = 0.013;
    CalculationSheet sheet =
        solvedSheet(state, SectionFamily::Ovoid, 9, Problem::Depth, {0.5, 0.001, 0});
    std::string title;
    for (std::size_t i = 0; i < SheetTitleLimit; ++i) {
        title += "è";
    }
    sheet.title = title;
    sheet.date = "2024-02-29";
    const CalculationSheet back = parsed(sheetJson(sheet));
    EXPECT_EQ(back.title, title);
    EXPECT_EQ(back.date, "2024-02-29");
    EXPECT_EQ(parsed("\xEF\xBB\xBF" + sheetJson(sheet)).title, title);
    sheet.title += "è";
    EXPECT_TRUE(std::holds_alternative<std::string>(parseSheet(sheetJson(sheet))));
}

TEST(CalculationSheet, RefusesWhatIsNoUsableSheetSayingWhy) {
    AppState state = surveyedState();
    state.RoughnessCoefficient = 0.013;
    const std::string good =
        sheetJson(solvedSheet(state, SectionFamily::Ovoid, 9, Problem::Depth, {0.5, 0.001, 0}));
    const std::string surveyed =
        sheetJson(solvedSheet(state, SectionFamily::Surveyed, 1, Problem::Flow, {0, 0.001, 0.2}));
    struct Case {
        std::string text;
        std::string message;
    };
    const Case cases[] = {
        {"", "non è un foglio di calcolo di Varenzo"},
        {"Ovoidale codice: 9\r\n", "non è un foglio di calcolo di Varenzo"},
        {"{\"title\": \"x\"}", "non è un foglio di calcolo di Varenzo"},
        {"[\"varenzo-calculation-sheet\"]", "non è un foglio di calcolo di Varenzo"},
        {spoilt(good, "\"version\": 1", "\"version\": 7"),
         "foglio di calcolo di una versione più recente del programma (formato 7); questo "
         "programma legge fino al formato 1"},
        {good.substr(0, good.size() / 2), "foglio di calcolo danneggiato: riga "},
        {spoilt(good, "\"version\": 1", "\"version\": 0.5"),
         "foglio di calcolo danneggiato: campo mancante o non valido version"},
        {spoilt(good, "\"radius_cm\": 55", "\"radius_cm\": -55"),
         "foglio di calcolo danneggiato: campo mancante o non valido section.radius_cm"},
        {spoilt(good, "\"radius_cm\"", "\"raggio\""),
         "foglio di calcolo danneggiato: campo mancante o non valido section.radius_cm"},
        {spoilt(good, "\"family\": \"ovoid\"", "\"family\": \"rect\""),
         "foglio di calcolo danneggiato: campo mancante o non valido section.width_cm"},
        {spoilt(good, "\"title\"", "\"colour\": 1, \"title\""),
         "foglio di calcolo danneggiato: campo sconosciuto colour"},
        {spoilt(good, "\"formula\": \"manning\"", "\"formula\": \"darcy\""),
         "foglio di calcolo danneggiato: campo mancante o non valido formula"},
        {spoilt(good, "\"coefficient\": 0.013", "\"coefficient\": 0"),
         "foglio di calcolo danneggiato: campo mancante o non valido coefficient: "},
        {spoilt(good, "\"slope\": 0.001", "\"slope\": 3"),
         "foglio di calcolo danneggiato: campo mancante o non valido given.slope: "},
        {spoilt(good, "\"depth\": \"cm\"", "\"depth\": \"ft\""),
         "foglio di calcolo danneggiato: campo mancante o non valido units.depth"},
        {spoilt(good, "\"flow\": \"m3/s\"", "\"flow\": \"gal/min\""),
         "foglio di calcolo danneggiato: campo mancante o non valido units.flow"},
        {spoilt(good, "\"water_temperature_c\": 10", "\"water_temperature_c\": 60"),
         "foglio di calcolo danneggiato: campo mancante o non valido water_temperature_c"},
        {spoilt(good, "\"problem\": \"depth\"", "\"problem\": \"flow\""),
         "foglio di calcolo danneggiato: campo mancante o non valido given.depth_m"},
        {spoilt(good, "\"second_depth_m\"", "\"seconda\""),
         "foglio di calcolo danneggiato: campo mancante o non valido results.second_depth_m"},
        {spoilt(good, "\"date\": \"", "\"date\": \"ieri "),
         "foglio di calcolo danneggiato: campo mancante o non valido date"},
        // values no window accepts, which a report would print as nonsense
        {spoilt(good, "\"depth_m\": ", "\"depth_m\": 1e308, \"x\": "),
         "foglio di calcolo danneggiato: campo mancante o non valido results.depth_m"},
        {spoilt(good, "\"radius_cm\": 55", "\"radius_cm\": 1e300"),
         "foglio di calcolo danneggiato: campo mancante o non valido section.radius_cm"},
        {spoilt(good, "\"flow_m3s\": 0.5", "\"flow_m3s\": 2e6"),
         "foglio di calcolo danneggiato: campo mancante o non valido given.flow_m3s"},
        {spoilt(surveyed, "[0.9, 0.15, 0.03]", "[0.9, -1e200, 0.03]"),
         "foglio di calcolo danneggiato: campo mancante o non valido section.points_m_m_n[2]"},
        {withDate(good, "2024-13-45"),
         "foglio di calcolo danneggiato: campo mancante o non valido date"},
        {withDate(good, "2023-02-29"),
         "foglio di calcolo danneggiato: campo mancante o non valido date"},
        {withDate(good, "2024-04-31"),
         "foglio di calcolo danneggiato: campo mancante o non valido date"},
        {spoilt(good, "\"title\": \"", "\"title\": \"" + std::string(3 << 20, 't')),
         "foglio di calcolo danneggiato: campo mancante o non valido title"},
        {spoilt(good, "\"notes\": \"", "\"notes\": \"" + std::string(SheetNotesLimit * 2, 'n')),
         "foglio di calcolo danneggiato: campo mancante o non valido notes"},
        {spoilt(good, "\"section_n\": false", "\"section_n\": true"),
         "foglio di calcolo danneggiato: campo mancante o non valido section_n"},
        {spoilt(surveyed, "[0.9, 0.15, 0.03]", "[2.9, 0.15, 0.03]"),
         "foglio di calcolo danneggiato: campo mancante o non valido section.points_m_m_n: "},
        {spoilt(surveyed, "[0.9, 0.15, 0.03]", "[0.9, 0.15]"),
         "foglio di calcolo danneggiato: campo mancante o non valido section.points_m_m_n[2]"},
    };
    for (const Case& c : cases) {
        const auto sheet = parseSheet(c.text);
        ASSERT_TRUE(std::holds_alternative<std::string>(sheet)) << c.text;
        EXPECT_THAT(std::get<std::string>(sheet), StartsWith(c.message)) << c.text;
    }
}

TEST(CalculationSheet, ARefusedFileIsNamedAndAFailedSaveLeavesTheOldSheet) {
    ScratchDirectory folder;
    const std::string path = folder.file("rete.varenzo");
    folder.write("rete.varenzo", "{\"format\": \"varenzo-calculation-sheet\", \"version\": 1}");
    const auto loaded = loadSheet(path);
    ASSERT_TRUE(std::holds_alternative<std::string>(loaded));
    EXPECT_EQ(std::get<std::string>(loaded),
              path + ": foglio di calcolo danneggiato: campo mancante o non valido title");
    const auto missing = loadSheet(folder.file("nessuno.varenzo"));
    ASSERT_TRUE(std::holds_alternative<std::string>(missing));
    EXPECT_THAT(std::get<std::string>(missing), HasSubstr("nessuno.varenzo"));
    // the limit a sheet is read under is the one named
    std::filesystem::resize_file(path, SheetFileLimit + SheetFileLimit / 5);
    const auto large = loadSheet(path);
    ASSERT_TRUE(std::holds_alternative<std::string>(large));
    EXPECT_EQ(std::get<std::string>(large), path + ": file troppo grande (oltre 4 MB)");
}

TEST(CalculationSheet, NamesTheFiguresThatNoLongerCome) {
    AppState state = stateWithKnownSections();
    state.RoughnessCoefficient = 0.013;
    const CalculationSheet sheet =
        solvedSheet(state, SectionFamily::Pipe, 1, Problem::Depth, {0.02, 0.001, 0});
    // the stored figures as another roughness gave them
    const CalculationSheet edited =
        parsed(spoilt(sheetJson(sheet), "\"coefficient\": 0.013", "\"coefficient\": 0.015"));
    const ProblemResult again = recomputeSheet(edited);
    ASSERT_TRUE(again.solved);
    const auto differing = differingFigures(edited, *again.solved);
    ASSERT_FALSE(differing.empty());
    EXPECT_THAT(differing.front(), StartsWith("depth_m: salvato "));
    EXPECT_THAT(differing.front(), HasSubstr(", ricalcolato "));
    // the given flow and slope are the problem's own: they never differ
    for (const std::string& figure : differing) {
        EXPECT_THAT(figure, testing::Not(StartsWith("flow_m3s"))) << figure;
        EXPECT_THAT(figure, testing::Not(StartsWith("slope"))) << figure;
    }
}

} // namespace
