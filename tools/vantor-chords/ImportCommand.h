#pragma once

#include <ostream>
#include <string>
#include <vector>

namespace vantorcli
{

/** vantor-chords import FILE.mid --name NAME [--root R] [--scale S]:
    stores the file's chords as one of the user's own progressions (as the
    drawer's SAVE does) and prints its id. Bad input is a UsageError. */
int runImport (const std::vector<std::string>& args, std::ostream& out, std::ostream& err);

extern const char* const importUsage;

} // namespace vantorcli
