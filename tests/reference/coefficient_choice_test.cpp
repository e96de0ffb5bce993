/*
 * Checks takeCoefficient, which turns the text typed into a coefficient field into a roughness
 * coefficient for a given formula table, and coefficientDocument, which names the reference
 * document for each table in the current language. The first test traces typed strings through the
 * tables: positive numbers pass, whether written with a sign, an exponent or a decimal comma,
 * while zero, negatives, unreadable text and underflowing values fall back to 0.1 (Bazin alone
 * takes a typed 0), and blank text gives nothing. The second test changes the global language, so
 * it ends by setting Italian again.
 */
#include "reference/coefficient_choice.h"

#include <gtest/gtest.h>

#include "base/language.h"

using namespace varenzo;

// "1e-400" underflows to zero as a double and so falls back like "0.0"; "-0.6" falls back even
// under the wall roughness table.
TEST(CoefficientChoice, TakesTheFormulasCoefficientOrFallsBackAndKeepsTheText) {
    struct Case {
        CoefficientTableMode table;
        const char* typed;
        double coefficient;
    } cases[] = {
        {CoefficientTableMode::Manning, "0.013", 0.013},
        {CoefficientTableMode::Manning, "  +0.16", 0.16},
        {CoefficientTableMode::Manning, "1.3e-2", 0.013},
        {CoefficientTableMode::Manning, "0", 0.1},
        {CoefficientTableMode::Manning, "-1", 0.1},
        {CoefficientTableMode::Manning, "abc", 0.1},
        // a decimal comma reads as in the main window's field
        {CoefficientTableMode::Manning, "0,013", 0.013},
        {CoefficientTableMode::Manning, "0.0", 0.1},
        {CoefficientTableMode::Manning, "1e-400", 0.1},
        // Bazin's and Kutter's smoothest wall, and a smooth pipe, are 0; none is negative
        {CoefficientTableMode::Bazin, "0", 0.0},
        {CoefficientTableMode::Kutter, "0,35", 0.35},
        {CoefficientTableMode::WallRoughness, "-0.6", 0.1},
        {CoefficientTableMode::Strickler, "0", 0.1},
    };
    // Every non-blank entry must yield a take, and fieldText keeps the exact typed string, leading
    // spaces and comma included, even when the coefficient itself fell back to 0.1.
    for (const auto& c : cases) {
        const auto take = takeCoefficient(c.typed, c.table);
        ASSERT_TRUE(take) << c.typed;
        EXPECT_DOUBLE_EQ(take->RoughnessCoefficient, c.coefficient) << c.typed;
        EXPECT_EQ(take->fieldText, c.typed);
    }
    // an empty field takes nothing
    for (const char* blank : {"", "   ", "\t"}) {
        // Whitespace alone counts as blank, so spaces or a tab yield an empty optional rather than
        // the fallback.
        EXPECT_FALSE(takeCoefficient(blank, CoefficientTableMode::Manning)) << blank;
    }
}

// Each language maps every table to its own file name: the wall roughness table is "scabrezza.rtf"
// in Italian but "roughness_en.rtf" in English, not a suffixed form of one name.
TEST(CoefficientChoice, OpensTheDocumentsOfTheLanguage) {
    const struct {
        Language language;
        const char* bazin;
        const char* manning;
        const char* strickler;
        const char* kutter;
        const char* wall;
    } cases[] = {{Language::Italian, "bazin.rtf", "manning.rtf", "strickler.rtf", "kutter.rtf",
                  "scabrezza.rtf"},
                 {Language::English, "bazin_en.rtf", "manning_en.rtf", "strickler_en.rtf",
                  "kutter_en.rtf", "roughness_en.rtf"}};
    for (const auto& c : cases) {
        setLanguage(c.language);
        EXPECT_EQ(coefficientDocument(CoefficientTableMode::Bazin), c.bazin);
        EXPECT_EQ(coefficientDocument(CoefficientTableMode::Manning), c.manning);
        EXPECT_EQ(coefficientDocument(CoefficientTableMode::Strickler), c.strickler);
        EXPECT_EQ(coefficientDocument(CoefficientTableMode::Kutter), c.kutter);
        EXPECT_EQ(coefficientDocument(CoefficientTableMode::WallRoughness), c.wall);
        // The None table has no document, so the optional stays empty in both languages.
        EXPECT_FALSE(coefficientDocument(CoefficientTableMode::None));
    }
    // setLanguage changes state that outlives this test, so the language is set back to Italian
    // here.
    setLanguage(Language::Italian);
}
