#pragma once
// varenzo-calc: the calculations of the desktop program from the command line.
#include <iosfwd>
#include <string>
#include <vector>

struct AppState;

// Runs one command line (without the program name) on `state`, whose ProgramDirectory says
// where the archives are. Returns the exit status: 0 done, 1 the program refused with a
// message (on `err`), 2 the command line was wrong (usage on `err`).
int runCalc(AppState& state, const std::vector<std::string>& args, std::ostream& out,
            std::ostream& err);
