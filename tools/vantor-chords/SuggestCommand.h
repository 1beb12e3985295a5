#pragma once

#include <ostream>
#include <string>
#include <vector>

namespace vantorcli
{

/** The "suggest" command: the chords that could come after a library entry
    or after chords written as for render --chords, one per line: rank, name
    in the key, numeral and reason, tab-separated, the best first. args are
    the arguments after "suggest". Throws UsageError for bad input. */
int runSuggest (const std::vector<std::string>& args, std::ostream& out, std::ostream& err);

void printSuggestHelp (std::ostream& out);

} // namespace vantorcli
