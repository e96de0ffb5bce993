#pragma once
#include <string>

#include "catalogue/section_tables.h"

// The one-line text that names a section; empty when the code names no entry.
std::string describeSection(const SectionCatalogue& tables, int family, int code);

// A pipe's series name, empty when its series number names no loaded series.
std::string pipeSeriesName(const SectionCatalogue& tables, const PipeSection& pipe);
