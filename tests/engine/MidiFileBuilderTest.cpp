/*
 * Checks the MIDI files that cb::buildMidiFile makes from a list of notes, a length in quarter
 * notes and an optional tempo. One test compares the written bytes, and several others turn the
 * single track into absolute-tick events through noteAndEndEvents and compare those with lists
 * built by on, off and endOfTrack. Tempo is checked separately in a parameterised test, because
 * noteAndEndEvents leaves it out. The last test writes a file to disk and has Python's mido module
 * list it, so that the result does not rest on JUCE alone.
 */
#include "engine/MidiFileBuilder.h"

#include "support/PythonMido.h"
#include "support/TemporaryFolder.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

namespace
{

using cb::NoteEvent;
using Bytes = std::vector<int>;

// Serialises as a type 1 file. Bytes are held as ints so that a mismatch prints as numbers rather
// than characters.
Bytes fileBytes (const juce::MidiFile& file)
{
    juce::MemoryOutputStream out;
    // EXPECT rather than ASSERT, since gtest's fatal form cannot be used in a function that
    // returns a value.
    EXPECT_TRUE (file.writeTo (out, 1));

    Bytes bytes;
    auto* data = static_cast<const juce::uint8*> (out.getData());
    for (size_t i = 0; i < out.getDataSize(); ++i)
        bytes.push_back (data[i]);
    return bytes;
}

// A message with its absolute tick, not the delta time stored in a file. The bytes include the
// status byte even where the file would use running status.
struct TrackEvent
{
    int tick;
    Bytes message;

    bool operator== (const TrackEvent& other) const { return tick == other.tick && message == other.message; }
};

// gtest finds this operator when a comparison fails and prints, for example, "960: 80 3c 0".
std::ostream& operator<< (std::ostream& os, const TrackEvent& e)
{
    os << e.tick << ":";
    // The stream goes back to decimal after each byte, or the tick of the next event would print
    // in hex.
    for (auto b : e.message)
        os << " " << std::hex << b << std::dec;
    return os;
}

// The single track's events, without the tempo and time signature at tick 0.
std::vector<TrackEvent> noteAndEndEvents (const juce::MidiFile& file)
{
    std::vector<TrackEvent> events;
    EXPECT_EQ (file.getNumTracks(), 1);
    // A positive time format means ticks per quarter note, so 1.0 in a NoteEvent is 960 ticks.
    EXPECT_EQ (file.getTimeFormat(), 960);

    const auto* track = file.getTrack (0);
    for (int i = 0; i < track->getNumEvents(); ++i)
    {
        const auto& m = track->getEventPointer (i)->message;
        if (m.isTempoMetaEvent() || m.isTimeSignatureMetaEvent())
            continue;

        Bytes raw (m.getRawData(), m.getRawData() + m.getRawDataSize());
        // Time stamps in a juce::MidiFile are doubles counted in ticks, so rounding gives an exact
        // integer to compare.
        events.push_back ({ juce::roundToInt (m.getTimeStamp()), raw });
    }
    return events;
}

// 0x90 and 0x80 are note-on and note-off on the first channel. Note-offs are expected with
// velocity 0.
TrackEvent on (int tick, int pitch, int velocity = 100) { return { tick, { 0x90, pitch, velocity } }; }
TrackEvent off (int tick, int pitch) { return { tick, { 0x80, pitch, 0 } }; }
TrackEvent endOfTrack (int tick) { return { tick, { 0xff, 0x2f, 0 } }; }

const std::vector<NoteEvent> cChord { { 0, 4, 60, 100 }, { 0, 4, 64, 100 }, { 0, 4, 67, 100 } };

TEST (MidiFileBuilder, CChordAtHundredBpmByteForByte)
{
    // The track length of 40 covers everything after it: 7 + 8 bytes of meta events, 10 of
    // note-ons, 11 of note-offs and 4 for the end. Delta 3840 is 30 * 128, hence 0x9e (30 with the
    // continuation bit) and then 0x00.
    const Bytes expected {
        'M', 'T', 'h', 'd', 0, 0, 0, 6, 0, 1, 0, 1, 0x03, 0xc0,
        'M', 'T', 'r', 'k', 0, 0, 0, 40,
        0x00, 0xff, 0x51, 0x03, 0x09, 0x27, 0xc0,       // 600000 us per quarter
        0x00, 0xff, 0x58, 0x04, 0x04, 0x02, 0x01, 0x60, // 4/4
        0x00, 0x90, 60, 100,
        0x00, 64, 100,                                  // running status
        0x00, 67, 100,
        0x9e, 0x00, 0x80, 60, 0,                        // delta 3840
        0x00, 64, 0,
        0x00, 67, 0,
        0x00, 0xff, 0x2f, 0x00,
    };

    EXPECT_EQ (fileBytes (cb::buildMidiFile (cChord, 4.0, 100.0)), expected);
}

struct TempoCase
{
    std::optional<double> bpm;
    int microseconds;
};

class TempoEvent : public testing::TestWithParam<TempoCase>
{
};

TEST_P (TempoEvent, HoldsMicrosecondsPerQuarter)
{
    const auto& c = GetParam();
    // Kept in a local because the message below is a reference into its track.
    const auto file = cb::buildMidiFile (cChord, 4.0, c.bpm);
    const auto& first = file.getTrack (0)->getEventPointer (0)->message;

    ASSERT_TRUE (first.isTempoMetaEvent());
    EXPECT_EQ (first.getTimeStamp(), 0.0);
    const auto* data = first.getMetaEventData();
    // The tempo is a 24-bit big-endian number: 0x09, 0x27, 0xc0 gives 600000.
    EXPECT_EQ ((data[0] << 16) | (data[1] << 8) | data[2], c.microseconds);
}

// Microseconds per quarter are 60000000 / bpm. A missing, zero or negative tempo falls back to
// 500000, which is 120 bpm; 0.5 bpm would need 120000000, above the three-byte limit of 16777215.
INSTANTIATE_TEST_SUITE_P (MidiFileBuilder, TempoEvent, testing::Values (
    TempoCase { std::nullopt, 500000 },
    TempoCase { 0.0, 500000 },
    TempoCase { -90.0, 500000 },
    TempoCase { 100.0, 600000 },
    TempoCase { 133.0, 451128 },     // 451127.8 rounded
    TempoCase { 0.5, 0xffffff }));   // too slow for three bytes: slowest expressible

TEST (MidiFileBuilder, NotesAreCutAtTheEndAndDroppedAtOrAfterIt)
{
    const std::vector<NoteEvent> notes {
        { 3.0, 2.0, 60, 100 },        // runs past the end: cut
        { 4.0, 1.0, 62, 100 },        // starts at the end: dropped
        { 3.9999, 1.0, 64, 100 },     // rounds onto the end tick: dropped
        { 1.0, 0.0001, 65, 90 },      // shorter than a tick: lasts one tick
        { 3.0 / 128.0, 1.0, 67, 80 }, // 22.5 and 982.5 ticks round away from zero
    };

    // Sorted by tick, not by list order. The short note starts at 960 and its end, 960.096, also
    // rounds to 960, so it is moved to 961.
    const std::vector<TrackEvent> expected {
        on (23, 67, 80), on (960, 65, 90), off (961, 65), off (983, 67),
        on (2880, 60), off (3840, 60), endOfTrack (3840),
    };

    EXPECT_EQ (noteAndEndEvents (cb::buildMidiFile (notes, 4.0, std::nullopt)), expected);
}

// A length of zero or less means no length: nothing is cut, and the track ends at (5.0 + 2.5) *
// 960 = 7200, or at 0 without notes.
TEST (MidiFileBuilder, WithoutLengthTrackEndsAtLastNoteOff)
{
    const std::vector<NoteEvent> notes { { 5.0, 2.5, 62, 100 }, { 0.0, 1.0, 60, 100 } };
    const std::vector<TrackEvent> expected { on (0, 60), off (960, 60), on (4800, 62), off (7200, 62), endOfTrack (7200) };

    EXPECT_EQ (noteAndEndEvents (cb::buildMidiFile (notes, 0.0, std::nullopt)), expected);
    EXPECT_EQ (noteAndEndEvents (cb::buildMidiFile (notes, -1.0, std::nullopt)), expected);
    EXPECT_EQ (noteAndEndEvents (cb::buildMidiFile ({}, 0.0, std::nullopt)), std::vector<TrackEvent> { endOfTrack (0) });
}

TEST (MidiFileBuilder, EmptyListStillEndsAtTheLength)
{
    // 2.0 * 960 = 1920; the tempo has no influence on ticks.
    EXPECT_EQ (noteAndEndEvents (cb::buildMidiFile ({}, 2.0, 90.0)), std::vector<TrackEvent> { endOfTrack (1920) });
}

TEST (MidiFileBuilder, NoteOffComesBeforeNoteOnAtTheSameTick)
{
    // With the opposite order at tick 960, the note-off would silence the note of the same pitch
    // that has just started.
    const std::vector<TrackEvent> expected { on (0, 60), off (960, 60), on (960, 60, 90), off (1920, 60), endOfTrack (1920) };

    // Whatever the list order, the note that ends is released before the next one starts.
    const std::vector<NoteEvent> inOrder { { 0.0, 1.0, 60, 100 }, { 1.0, 1.0, 60, 90 } };
    const std::vector<NoteEvent> reversed { { 1.0, 1.0, 60, 90 }, { 0.0, 1.0, 60, 100 } };

    EXPECT_EQ (noteAndEndEvents (cb::buildMidiFile (inOrder, 2.0, std::nullopt)), expected);
    EXPECT_EQ (noteAndEndEvents (cb::buildMidiFile (reversed, 2.0, std::nullopt)), expected);
}

TEST (MidiFileBuilder, MetaEventsLeadAndNotesKeepListOrderWithinATick)
{
    const auto file = cb::buildMidiFile ({ { 0.0, 1.0, 67, 100 }, { 0.0, 1.0, 60, 100 } }, 1.0, std::nullopt);
    const auto* track = file.getTrack (0);

    // Tempo, time signature, two note-ons, two note-offs and the end of the track.
    ASSERT_EQ (track->getNumEvents(), 7);
    EXPECT_TRUE (track->getEventPointer (0)->message.isTempoMetaEvent());
    EXPECT_TRUE (track->getEventPointer (1)->message.isTimeSignatureMetaEvent());
    EXPECT_EQ (noteAndEndEvents (file), (std::vector<TrackEvent> { on (0, 67), on (0, 60), off (960, 67), off (960, 60), endOfTrack (960) }));
}

TEST (MidiFileBuilder, PitchAndVelocityAreClamped)
{
    const std::vector<NoteEvent> notes { { 0.0, 1.0, -5, 0 }, { 1.0, 1.0, 200, 300 } };
    // Velocity 0 is raised to 1 because MIDI readers take a note-on with velocity 0 as a note-off.
    const std::vector<TrackEvent> expected { on (0, 0, 1), off (960, 0), on (960, 127, 127), off (1920, 127), endOfTrack (1920) };

    EXPECT_EQ (noteAndEndEvents (cb::buildMidiFile (notes, 2.0, std::nullopt)), expected);
}

// Runs a command through the shell and reports whether it exited with 0.
bool succeeds (const std::string& command)
{
    return std::system (command.c_str()) == 0;
}

TEST (MidiFileBuilder, IndependentReaderParsesTheFile)
{
    const auto python = testing_support::pythonWithMido();

    if (python.empty())
        GTEST_SKIP() << "python3 with the mido module (Debian package python3-mido) is not installed; "
                        "the independent MIDI reader check did not run";

    const auto dir = testing_support::newTemporaryFolder ("vantor-midi-reader");
    ASSERT_TRUE (dir.isDirectory());

    const auto midiPath = dir.getChildFile ("notes.mid");
    const auto scriptPath = dir.getChildFile ("read.py");
    const auto listingPath = dir.getChildFile ("listing.txt");

    // Covers overlapping notes, a pitch repeated at tick 960 and a last note cut from 5280 to
    // 3840.
    const std::vector<NoteEvent> notes { { 0, 1, 60, 100 }, { 0, 4, 64, 90 }, { 1, 2.5, 60, 80 }, { 3.5, 2, 67, 127 } };
    {
        // The scope closes the stream, so the whole file is on disk before Python opens it.
        juce::FileOutputStream out (midiPath);
        ASSERT_TRUE (out.openedOk());
        ASSERT_TRUE (cb::buildMidiFile (notes, 4.0, 100.0).writeTo (out, 1));
    }

    // mido gives delta times, so the script adds them up to absolute ticks; its channels count
    // from 0, hence the + 1.
    ASSERT_TRUE (scriptPath.replaceWithText (
        "import sys, mido\n"
        "f = mido.MidiFile(sys.argv[1])\n"
        "lines = ['type %d tracks %d ticks %d' % (f.type, len(f.tracks), f.ticks_per_beat)]\n"
        "tick = 0\n"
        "for m in f.tracks[0]:\n"
        "    tick += m.time\n"
        "    if m.type == 'set_tempo':\n"
        "        text = 'tempo %d' % m.tempo\n"
        "    elif m.type == 'time_signature':\n"
        "        text = 'time_signature %d/%d' % (m.numerator, m.denominator)\n"
        "    elif m.type in ('note_on', 'note_off'):\n"
        "        text = '%s ch%d %d %d' % (m.type, m.channel + 1, m.note, m.velocity)\n"
        "    else:\n"
        "        text = m.type\n"
        "    lines.append('%d %s' % (tick, text))\n"
        "open(sys.argv[2], 'w').write('\\n'.join(lines) + '\\n')\n"));

    // The quotes keep a path with spaces as one shell argument.
    const auto command = python + " '" + scriptPath.getFullPathName().toStdString() + "' '"
                       + midiPath.getFullPathName().toStdString() + "' '"
                       + listingPath.getFullPathName().toStdString() + "'";
    // Not fatal, so the listing is still compared and the folder removed when the script fails.
    EXPECT_TRUE (succeeds (command)) << command;

    EXPECT_EQ (listingPath.loadFileAsString().toStdString(),
               "type 1 tracks 1 ticks 960\n"
               "0 tempo 600000\n"
               "0 time_signature 4/4\n"
               "0 note_on ch1 60 100\n"
               "0 note_on ch1 64 90\n"
               "960 note_off ch1 60 0\n"
               "960 note_on ch1 60 80\n"
               "3360 note_off ch1 60 0\n"
               "3360 note_on ch1 67 127\n"
               "3840 note_off ch1 64 0\n"
               "3840 note_off ch1 67 0\n"
               "3840 end_of_track\n");

    dir.deleteRecursively();
}

} // namespace
