#pragma once

#include "engine/NoteAnalysis.h"

#include <ostream>
#include <string>
#include <vector>

namespace vantorcli
{

/** vantor-chords analyze FILE.mid: the key, then one line per chord:
    start and length in beats, name in the key, numeral (tab-separated).
    A file that cannot be read is a UsageError (one line, exit 2). */
int runAnalyze (const std::vector<std::string>& args, std::ostream& out);

/** The chords and key of a MIDI file, or UsageError naming the file and
    what is wrong with it. */
cb::NoteAnalysis analyzeMidiFile (const std::string& path);

/** The key as the KEY and SCALE controls write it: "A Minor", "Eb Harmonic Minor". */
std::string keyText (const cb::MusicalKey& key);

extern const char* const analyzeUsage;

} // namespace vantorcli
