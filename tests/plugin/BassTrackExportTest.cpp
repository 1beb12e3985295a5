// The drag-out file with a bass channel, read back by an independent reader.
#include "support/PythonMido.h"

#include "engine/EventAssembly.h"
#include "library/StripVoicing.h"
#include "plugin/MidiExport.h"
#include "support/TemporaryFolder.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <sstream>

namespace
{
// Each card carries the numeral "I" whatever its rootOffset, so the numeral does not tell the
// cards apart.
cb::StripSlot card (int rootOffset, cb::Quality quality, double bars)
{
    cb::StripSlot s;
    s.chord = { rootOffset, quality, -1, "I" };
    s.lengthBars = bars;
    return s;
}

/** One note-on as mido reads it: its track, channel (1..16), tick and pitch. */
struct ReadNote
{
    int track = 0, channel = 0, tick = 0, pitch = 0;
};

// Gives every test a temporary folder of its own and a strip of three cards of different lengths,
// so that a slot placed at the wrong tick shows up. Tests change values freely, as GoogleTest
// builds a new fixture for each.
class BassTrackExport : public testing::Test
{
protected:
    void SetUp() override
    {
        python = testing_support::pythonWithMido();
        // Skipping leaves SetUp before the folder exists, and the test body is then not run.
        if (python.empty())
            GTEST_SKIP() << "python3 with the mido module (Debian package python3-mido) is not installed";
        root = testing_support::newTemporaryFolder ("vantor-bass-test");
        ASSERT_TRUE (root.isDirectory());
        strip.add (card (0, cb::Quality::Major7, 1.0));
        strip.add (card (5, cb::Quality::Minor, 0.5));
        strip.add (card (7, cb::Quality::Dominant7, 2.0));
        // With the top line off, the file should hold chord notes only, which the lowest-note
        // comparison relies on.
        values.topline = false;
    }

    void TearDown() override { root.deleteRecursively(); }

    /** The file's tracks and note-ons as mido reads them; note-offs are
        checked to be on their note-on's track and channel. */
    std::vector<ReadNote> read (const juce::File& file, int& tracks, std::string& problems)
    {
        const auto script = root.getChildFile ("read.py");
        const auto listing = root.getChildFile ("listing.txt");
        // The script prints one record per line: "tracks N type T", "on track channel tick pitch",
        // or "problem ...". Ticks are running sums of mido's delta times, and its channels count
        // from 0, hence the + 1. A note-on with velocity 0 counts as a note-off.
        script.replaceWithText (
            "import sys, mido\n"
            "f = mido.MidiFile(sys.argv[1])\n"
            "out = ['tracks %d type %d' % (len(f.tracks), f.type)]\n"
            "for i, t in enumerate(f.tracks):\n"
            "    tick = 0\n"
            "    held = {}\n"
            "    for m in t:\n"
            "        tick += m.time\n"
            "        if m.type == 'set_tempo' and i != 0: out.append('problem tempo on track %d' % i)\n"
            "        if m.type == 'note_on' and m.velocity > 0:\n"
            "            held[(m.channel, m.note)] = True\n"
            "            out.append('on %d %d %d %d' % (i, m.channel + 1, tick, m.note))\n"
            "        elif m.type in ('note_off', 'note_on'):\n"
            "            if not held.pop((m.channel, m.note), False): out.append('problem off %d %d %d' % (i, m.channel + 1, m.note))\n"
            "    if held: out.append('problem unended on track %d' % i)\n"
            "open(sys.argv[2], 'w').write('\\n'.join(out))\n");
        // The paths are quoted for the shell because the case names used as folders contain
        // spaces, such as "held chords".
        const auto command = python + " '" + script.getFullPathName().toStdString() + "' '"
                             + file.getFullPathName().toStdString() + "' '" + listing.getFullPathName().toStdString() + "'";
        // GoogleTest's ASSERT macros need a void function, so a failing script is recorded here
        // and reading goes on.
        EXPECT_EQ (std::system (command.c_str()), 0);

        std::vector<ReadNote> notes;
        std::istringstream lines (listing.loadFileAsString().toStdString());
        std::string word;
        while (lines >> word)
        {
            if (word == "tracks")
            {
                int type = 0;
                // The second extraction only swallows the literal word "type": "tracks 2 type 1"
                // gives tracks 2 and type 1.
                lines >> tracks >> word >> type;
                EXPECT_EQ (type, 1);
            }
            else if (word == "on")
            {
                ReadNote n;
                lines >> n.track >> n.channel >> n.tick >> n.pitch;
                notes.push_back (n);
            }
            else if (word == "problem")
            {
                std::string rest;
                std::getline (lines, rest);
                // Problems are collected into one string, so callers check for none by comparing
                // with "" and see the full list on failure.
                problems += rest + ";";
            }
        }
        return notes;
    }

    std::string python;
    juce::File root;
    cb::Strip strip;
    cb::ParamValues values;
};
} // namespace

TEST_F (BassTrackExport, TheLowestNoteOfEveryChordIsOnATrackOfItsOwnOnTheBassChannel)
{
    struct Case
    {
        const char* what;
        int mode;
        cb::ExportTarget target;
    };
    const std::vector<Case> cases {
        { "held chords", 0, cb::ExportTarget::strip() },
        { "a rhythm", 1, cb::ExportTarget::strip() },
        { "an arpeggio", 2, cb::ExportTarget::strip() },
        { "one card", 1, cb::ExportTarget::oneSlot (2) },
    };
    // Voiced once, outside the loop: the lowest note of each chord is expected to be the same in
    // every mode.
    const auto voiced = cb::voiceStrip (strip, values.root, static_cast<cb::Scale> (values.scale), values.complexity,
                                        cb::voicingFor (values));

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        values.mode = c.mode;
        values.bassChannel = 4;
        // Each case exports to a folder named after it, which keeps the files apart.
        const auto file = cb::exportMidi (strip, values, values.seed, c.target, 0.0, root.getChildFile (c.what));
        ASSERT_TRUE (file.has_value());

        int tracks = 0;
        std::string problems;
        const auto notes = read (*file, tracks, problems);
        EXPECT_EQ (tracks, 2);
        EXPECT_EQ (problems, "");

        // The bass track holds exactly the lowest notes of the chords, at
        // their ticks, on channel 4; the first track the rest on channel 1.
        const auto first = c.target.wholeStrip ? 0 : c.target.slot;
        const auto last = c.target.wholeStrip ? (int) voiced.size() : c.target.slot + 1;
        double start = 0.0;
        std::map<int, int> lowestFrom; // tick where a slot starts -> its lowest note
        for (int i = first; i < last; ++i)
        {
            // There are 960 ticks to a beat, so a first slot of 4 beats puts the second at tick
            // 3840. Rounding keeps a tiny floating-point error from moving the key by one tick.
            lowestFrom[(int) std::lround (start * 960.0)] = *std::min_element (voiced[(size_t) i].notes.begin(), voiced[(size_t) i].notes.end());
            start += voiced[(size_t) i].lengthBeats;
        }
        int bassNotes = 0;
        for (const auto& n : notes)
        {
            EXPECT_EQ (n.channel, n.track == 1 ? 4 : 1) << n.tick << " " << n.pitch;
            // upper_bound finds the first slot starting after the note, so the one before it is
            // the slot the note belongs to; a note exactly on a boundary goes to the later slot.
            // The key 0 is always present, so std::prev has an element to step back to.
            const auto slot = std::prev (lowestFrom.upper_bound (n.tick));
            // Comparing two booleans checks both directions: no other note on the bass track, and
            // no lowest note left on the first.
            EXPECT_EQ (n.track == 1, n.pitch == slot->second) << "tick " << n.tick << " pitch " << n.pitch;
            bassNotes += n.track == 1 ? 1 : 0;
        }
        // The loop alone would pass if the lowest notes were missing from the file. Rhythms and
        // arpeggios may repeat a note, so this is a minimum.
        EXPECT_GE (bassNotes, (int) lowestFrom.size());
    }
}

TEST_F (BassTrackExport, WithoutABassChannelTheFileKeepsItsOneTrack)
{
    const auto file = cb::exportMidi (strip, values, values.seed, cb::ExportTarget::strip(), 0.0, root);
    ASSERT_TRUE (file.has_value());
    int tracks = 0;
    std::string problems;
    const auto notes = read (*file, tracks, problems);
    EXPECT_EQ (tracks, 1);
    EXPECT_EQ (problems, "");
    for (const auto& n : notes)
        EXPECT_EQ (n.channel, 1);

    // Builds the same export by two routes, directly and from the rendered notes with no bass
    // channel given, and expects identical bytes.
    const auto bytes = cb::exportBytes (strip, values, values.seed, cb::ExportTarget::strip(), 0.0);
    const auto rendered = cb::exportNotes (strip, values, values.seed, cb::ExportTarget::strip());
    ASSERT_TRUE (bytes.has_value() && rendered.has_value());
    EXPECT_EQ (*bytes, cb::midiFileBytes (rendered->notes, rendered->lengthBeats, std::nullopt)) << "byte for byte as before";
}
