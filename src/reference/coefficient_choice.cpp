#include "reference/coefficient_choice.h"

#include "base/texts.h"
#include "engine/formulas.h"

namespace varenzo {

namespace {

// The formula whose coefficients a table lists.
const FormulaEntry* formulaOfTable(CoefficientTableMode coefficientTable) {
    for (const FormulaEntry& f : formulaTable()) {
        if (f.table == coefficientTable && coefficientTable != CoefficientTableMode::None) {
            return &f;
        }
    }
    return nullptr;
}

} // namespace

std::vector<CoefficientTableChoice> coefficientTables() {
    std::vector<CoefficientTableChoice> tables;
    for (const FormulaEntry& f : formulaTable()) {
        if (f.document) {
            tables.push_back({f.table, text(f.reportName)});
        }
    }
    return tables;
}

std::optional<std::string_view> coefficientDocument(CoefficientTableMode coefficientTable) {
    const FormulaEntry* formula = formulaOfTable(coefficientTable);
    if (!formula || !formula->document) {
        return std::nullopt;
    }
    return text(*formula->document);
}

std::optional<CoefficientTake> takeCoefficient(std::string_view typed,
                                               CoefficientTableMode coefficientTable) {
    if (typed.find_first_not_of(" \t") == std::string_view::npos) {
        return std::nullopt;
    }
    const FormulaEntry* formula = formulaOfTable(coefficientTable);
    const CoefficientReading read =
        readCoefficient(typed, formula ? formula->formula : ResistanceFormula::Manning, false);
    return CoefficientTake{read.value.value_or(FallbackCoefficient), std::string(typed),
                           formula ? std::optional(formula->formula) : std::nullopt};
}

} // namespace varenzo
