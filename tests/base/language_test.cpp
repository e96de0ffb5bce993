#include "base/language.h"

#include <cstdlib>
#include <gtest/gtest.h>
#include <set>

#include "base/texts.h"

using namespace varenzo;

namespace {

// The same check the build makes of the program's table, on tables made to pass or fail it.
static_assert(textTableComplete(std::array{TextEntry{TextId{0}, "a", "b"}}));
static_assert(!textTableComplete(std::array{TextEntry{TextId{0}, "a", ""}}));
static_assert(!textTableComplete(std::array{TextEntry{TextId{0}, "", "b"}}));
static_assert(!textTableComplete(std::array{TextEntry{TextId{0}, "a", "b"},
                                            TextEntry{TextId{2}, "c", "d"}})); // one missing

TEST(Language, ChosenByVarenzoLangThenByTheFirstLocaleVariableSet) {
    const struct {
        LanguageEnvironment environment; // VARENZO_LANG, LC_ALL, LC_MESSAGES, LANG
        Language language;
    } cases[] = {
        {{}, Language::Italian},
        {{"en", "", "", ""}, Language::English},
        {{"it", "en_US.UTF-8", "en_US.UTF-8", "en_US.UTF-8"}, Language::Italian},
        {{"fr", "", "", "en_GB.UTF-8"}, Language::English}, // only en and it are choices
        {{"", "", "", "en_US.UTF-8"}, Language::English},
        {{"", "", "", "it_IT.UTF-8"}, Language::Italian},
        {{"", "", "", "C.UTF-8"}, Language::Italian},
        {{"", "", "", "de_DE.UTF-8"}, Language::Italian},
        {{"", "", "en_AU.UTF-8", "it_IT.UTF-8"}, Language::English},
        {{"", "", "it_IT.UTF-8", "en_US.UTF-8"}, Language::Italian},
        {{"", "C", "en_US.UTF-8", "en_US.UTF-8"}, Language::Italian}, // LC_ALL comes first
        {{"", "en_IE.UTF-8", "", "it_IT.UTF-8"}, Language::English},
    };
    for (const auto& c : cases) {
        const LanguageEnvironment& e = c.environment;
        EXPECT_EQ(languageFor(e), c.language)
            << "VARENZO_LANG=" << e.varenzoLang << " LC_ALL=" << e.lcAll
            << " LC_MESSAGES=" << e.lcMessages << " LANG=" << e.lang;
    }
}

TEST(Language, StartUpReadsThisProcessEnvironment) {
    for (const char* name : {"VARENZO_LANG", "LC_ALL", "LC_MESSAGES"}) {
        unsetenv(name);
    }
    setenv("LANG", "en_GB.UTF-8", 1);
    EXPECT_EQ(chooseLanguage(), Language::English);
    EXPECT_EQ(text(TextId::ReportDepth), "Depth:  ");
    setenv("VARENZO_LANG", "it", 1);
    EXPECT_EQ(chooseLanguage(), Language::Italian);
    EXPECT_EQ(text(TextId::ReportDepth), "Altezza:");
    unsetenv("LANG");
}

// Every text has both languages; an English text the same as the Italian one is a name, a
// unit or a symbol, which these are, or a text left untranslated.
TEST(Texts, EveryTextIsTranslated) {
    const std::set<TextId> sameInBothLanguages = {
        TextId::FormulaNameManning,
        TextId::FormulaNameChezy,
        TextId::FormulaNamePvc,
        TextId::FormulaItemManning,
        TextId::FormulaItemChezy,
        TextId::FormulaItemPvc,
        TextId::DetailsRegime,
        TextId::EditorHeaderWidth,
        TextId::EditorHeaderAngle,
        TextId::EditorHeaderMaxDepth,
        TextId::EditorHeaderDepth,
        TextId::PipeListingHeader3,
        TextId::GraphDepthAxis,
        TextId::GraphManningCoefficient,
        TextId::GraphBazinCoefficient,
        TextId::GraphSlope,
        TextId::SurveyedHeaderStation,
        TextId::SurveyedHeaderElevation,
        TextId::SurveyedHeaderN,
        TextId::UnitLitres,
        TextId::UnitTenThousandths,
        TextId::UnitPerMille,
        TextId::UnitPercent,
        TextId::UnitRatio,
        TextId::FormulaNameStrickler,
        TextId::FormulaNameKutter,
        TextId::FormulaNameColebrook,
        TextId::FormulaItemStrickler,
        TextId::FormulaItemKutter,
        TextId::FormulaItemColebrook,
        TextId::FormulaLetterPvc,
        TextId::FormulaLetterStrickler,
        TextId::FormulaLetterKutter,
        TextId::GraphStricklerCoefficient,
        TextId::GraphKutterCoefficient,
        TextId::GraphColebrookCoefficient,
    };
    for (const TextEntry& entry : TextTable) {
        const auto id = static_cast<std::size_t>(entry.id);
        EXPECT_FALSE(entry.english.empty()) << id;
        EXPECT_FALSE(entry.italian.empty()) << id;
        EXPECT_EQ(entry.italian == entry.english, sameInBothLanguages.contains(entry.id))
            << id << ": " << entry.italian;
        for (const Language language : {Language::Italian, Language::English}) {
            setLanguage(language);
            EXPECT_EQ(text(entry.id),
                      language == Language::English ? entry.english : entry.italian);
        }
    }
    setLanguage(Language::Italian);
}

} // namespace
