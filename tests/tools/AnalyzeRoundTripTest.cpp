// Every library progression, rendered as held chords by the command-line
// tool, reads back through "analyze" as the chords the library names for it
// at that complexity, at the same beats: every entry at every complexity,
// the keys spread over them deterministically so that it runs in a second.
#include "engine/ChordDetection.h"
#include "engine/Complexity.h"
#include "engine/PitchClass.h"
#include "engine/Voicing.h"
#include "engine/KeyDetection.h"
#include "library/StripVoicing.h"
#include "plugin/VantorChordsProcessor.h"
#include "tools/vantor-chords/VantorChordsCli.h"

#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

namespace
{

struct Line
{
    double start = 0.0, length = 0.0;
    std::string name;
};

struct Expected
{
    double start = 0.0, length = 0.0;
    cb::Chord chord;
    std::string name;
};

// The chord's notes as the tool renders it held: root position, close.
std::vector<cb::SoundingNote> heldNotes (const cb::Chord& chord)
{
    std::vector<cb::SoundingNote> notes;
    for (const int pitch : cb::voiceChord (chord, {}))
        notes.push_back ({ pitch, 1.0 });
    return notes;
}

int toneMask (const cb::Chord& chord)
{
    int mask = 0;
    for (const int interval : cb::qualityIntervals (chord.quality))
        mask |= 1 << cb::mod12 (chord.root + interval);
    return mask;
}

bool sameNotes (const cb::Chord& a, const cb::Chord& b)
{
    const int bassA = a.hasBass() ? a.bass : a.root, bassB = b.hasBass() ? b.bass : b.root;
    return bassA == bassB && (toneMask (a) | 1 << bassA) == (toneMask (b) | 1 << bassB);
}

// The chords as cards show them, a chord whose notes the next card repeats
// joined to it: sounding the same, the two cards are one chord to a listener.
std::vector<Expected> expectedChords (const cb::LibraryEntry& entry, int key, int complexity)
{
    std::vector<Expected> expected;
    const auto strip = cb::toStrip (entry);
    double start = 0.0;
    for (const auto& slot : strip.slots)
    {
        const auto chord = cb::absoluteChord (cb::applyComplexity (slot.chord, entry.scale, complexity), key);
        if (! expected.empty() && sameNotes (expected.back().chord, chord))
            expected.back().length += slot.lengthBeats();
        else
            expected.push_back ({ start, slot.lengthBeats(), chord,
                                  cb::heardChordName (slot.chord, key, entry.scale, complexity) });
        start += slot.lengthBeats();
    }
    return expected;
}

std::vector<std::string> split (const std::string& line, char separator)
{
    std::vector<std::string> parts;
    std::stringstream stream (line);
    for (std::string part; std::getline (stream, part, separator);)
        parts.push_back (part);
    return parts;
}

TEST (AnalyzeRoundTrip, EveryLibraryProgressionHeldReadsBackAsItsChordsAtTheirBeats)
{
    const auto& entries = VantorChordsProcessor::library().entries;
    ASSERT_FALSE (entries.empty());
    const juce::TemporaryFile midi (".mid");
    const auto path = midi.getFile().getFullPathName().toStdString();

    int keysAsRendered = 0, sameNotesOtherName = 0;
    int rendered = 0;
    for (size_t run = 0; run < entries.size() * 4; ++run)
    {
        // Every entry at every complexity, each time in another key.
        const auto& entry = entries[run / 4];
        const int complexity = (int) (run % 4);
        const int key = (int) ((run / 4 * 5 + run % 4 * 7) % 12);
        ++rendered;
        const auto label = entry.id + " in key " + std::to_string (key) + " at complexity " + std::to_string (complexity);

        std::ostringstream out, err;
        ASSERT_EQ (vantorcli::run ({ "render", entry.id, "--mode", "Chords", "--topline", "off", "--root", std::to_string (key),
                                     "--complexity", std::to_string (complexity), "-o", path }, out, err), 0)
            << label << ": " << err.str();

        std::ostringstream analyzed, analyzeErr;
        ASSERT_EQ (vantorcli::run ({ "analyze", path }, analyzed, analyzeErr), 0) << label << ": " << analyzeErr.str();

        const auto lines = split (analyzed.str(), '\n');
        ASSERT_FALSE (lines.empty()) << label;
        ASSERT_EQ (lines[0].rfind ("key: ", 0), 0u) << label << ": " << lines[0];

        const auto expected = expectedChords (entry, key, complexity);
        std::string expectedText;
        for (const auto& e : expected)
            expectedText += std::to_string (e.start) + " " + std::to_string (e.length) + " " + e.name + "\n";
        EXPECT_EQ (lines.size() - 1, expected.size()) << label << ":\n" << analyzed.str() << "expected:\n" << expectedText;
        if (lines.size() - 1 != expected.size())
            continue;

        // The key line names a root and a scale; the chords are spelled in it.
        cb::MusicalKey detected;
        bool keyFound = false;
        for (int s = 0; s < cb::numScales && ! keyFound; ++s)
            for (int tonic = 0; tonic < 12 && ! keyFound; ++tonic)
            {
                VantorChordsProcessor processor;
                const cb::MusicalKey candidate { tonic, static_cast<cb::Scale> (s) };
                const auto* root = dynamic_cast<juce::AudioParameterChoice*> (processor.apvts.getParameter ("root"));
                if (lines[0] == "key: " + root->choices[tonic].toStdString() + " " + cb::scaleName (candidate.scale))
                {
                    detected = candidate;
                    keyFound = true;
                }
            }
        ASSERT_TRUE (keyFound) << label << ": " << lines[0];
        const bool asRendered = detected == cb::MusicalKey { key, entry.scale };
        keysAsRendered += asRendered ? 1 : 0;

        for (size_t c = 0; c < expected.size(); ++c)
        {
            const auto columns = split (lines[c + 1], '\t');
            ASSERT_EQ (columns.size(), 4u) << label << ": " << lines[c + 1];
            EXPECT_DOUBLE_EQ (std::stod (columns[0]), expected[c].start) << label << " chord " << c;
            EXPECT_DOUBLE_EQ (std::stod (columns[1]), expected[c].length) << label << " chord " << c;
            // In the key it was rendered in, the name is the library's own;
            // in another key, the same chord spelled in that key.
            const auto name = asRendered ? expected[c].name : cb::chordNameIn (expected[c].chord, detected);
            if (columns[2] == name)
                continue;

            // Where the library writes a chord whose notes another of our
            // chords holds too, over the same bass (F#m7/A is A6), the one
            // the tie rules pick is named; it must be that chord.
            const auto winner = cb::detectChord (heldNotes (expected[c].chord));
            ASSERT_TRUE (winner.has_value()) << label;
            EXPECT_TRUE (sameNotes (*winner, expected[c].chord) && *winner != expected[c].chord
                         && columns[2] == cb::chordNameIn (*winner, detected))
                << label << " chord " << c << ": " << columns[2] << ", library: " << expected[c].name << ", " << lines[0];
            ++sameNotesOtherName;
        }
    }
    std::cout << sameNotesOtherName << " chords named by the tie rules where the library writes another chord of the same notes\n";
    std::cout << keysAsRendered << " of " << rendered << " progressions read back in the key they were rendered in\n";
}

} // namespace
