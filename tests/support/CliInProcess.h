#pragma once

#include "tools/vantor-chords/VantorChordsCli.h"

#include <sstream>
#include <string>
#include <vector>

namespace testing_support
{
/** What a vantor-chords command returned and printed. */
struct CliRun
{
    int status = -1;
    std::string out, err;
};

/** Runs a vantor-chords command in this process, as its main would. */
inline CliRun runCliInProcess (const std::vector<std::string>& args)
{
    std::ostringstream out, err;
    CliRun run;
    run.status = vantorcli::run (args, out, err);
    run.out = out.str();
    run.err = err.str();
    return run;
}

/** The lines of a command's output, without their line ends. */
inline std::vector<std::string> linesOf (const std::string& text)
{
    std::vector<std::string> lines;
    std::istringstream stream (text);
    for (std::string line; std::getline (stream, line);)
        lines.push_back (line);
    return lines;
}
} // namespace testing_support
