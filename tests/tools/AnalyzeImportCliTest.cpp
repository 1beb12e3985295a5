// vantor-chords analyze and import on MIDI files written here: format 0 and
// 1, two resolutions, a tempo change, a drum track, note-ons with velocity
// 0, overlapping notes of one pitch; and on files it must refuse.
#include "library/Strip.h"
#include "plugin/UserLibraryFile.h"
#include "support/CliInProcess.h"

#include <juce_audio_basics/juce_audio_basics.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

using namespace testing_support;

namespace
{

// start and length are in quarter-note beats and become ticks in addNotes. The channel counts from
// 1, so 10 is the drum channel.
struct Note
{
    double start, length;
    int pitch, channel;
};

// C Am F G, a bar each, with a melody, drums and a tempo change.
std::vector<Note> songNotes()
{
    std::vector<Note> notes;
    const std::vector<std::vector<int>> chords { { 48, 52, 55 }, { 45, 48, 52 }, { 41, 45, 48 }, { 43, 47, 50 } };
    for (size_t bar = 0; bar < chords.size(); ++bar)
        for (const int pitch : chords[bar])
            notes.push_back ({ 4.0 * (double) bar, 4.0, pitch, 1 });
    // One note a beat for 16 beats, the same four bars as the chords. Some notes are foreign to
    // the chord below them, such as 74 (D) over C, and must not change the name that analyze gives
    // it.
    const std::vector<int> melody { 72, 74, 76, 72, 69, 71, 72, 76, 77, 76, 74, 72, 71, 72, 74, 74 };
    for (size_t beat = 0; beat < melody.size(); ++beat)
        notes.push_back ({ (double) beat, 1.0, melody[beat], 2 });
    // 32 eighths fill the same 16 beats. On a pitched channel 36 and 42 would add a C and an F# to
    // every bar, so the song also tests that channel 10 is kept out of the chords.
    for (int eighth = 0; eighth < 32; ++eighth)
        notes.push_back ({ eighth * 0.5, 0.25, eighth % 2 == 0 ? 36 : 42, 10 });
    return notes;
}

// One line per chord: start beat, length in beats, name and numeral, parted by tabs. At four beats
// a bar the third chord, F, starts at beat 8.
const char* const songAnalysis = "key: C Major\n0\t4\tC\tI\n4\t4\tAm\tvi\n8\t4\tF\tIV\n12\t4\tG\tV\n";

juce::MidiMessageSequence tempoTrack (int ticksPerBeat)
{
    juce::MidiMessageSequence track;
    // Tempo is in microseconds per quarter note, so 500000 is 120 bpm. addEvent adds its second
    // argument to the message's own time stamp, which is 0 here, so the argument is the tick
    // itself.
    track.addEvent (juce::MidiMessage::tempoMetaEvent (500000), 0);
    track.addEvent (juce::MidiMessage::tempoMetaEvent (750000), 8.0 * ticksPerBeat); // 80 bpm from bar 3
    // addEvent keeps the track sorted by time, so this lands ahead of the tempo change at beat 8
    // although it is added later.
    track.addEvent (juce::MidiMessage::timeSignatureMetaEvent (4, 4), 0);
    return track;
}

// Notes of one pitch and channel must come in order of their start. Events at the same tick stay
// in the order they were added, so from C to Am the release of 48 at beat 4 goes in before its
// next strike there.
void addNotes (juce::MidiMessageSequence& track, const std::vector<Note>& notes, int ticksPerBeat, bool zeroVelocityOffs)
{
    for (const auto& n : notes)
    {
        track.addEvent (juce::MidiMessage::noteOn (n.channel, n.pitch, (juce::uint8) 90), n.start * ticksPerBeat);
        // In MIDI a note-on with velocity 0 is a release, so both forms must read back as the same
        // note.
        const auto off = zeroVelocityOffs ? juce::MidiMessage::noteOn (n.channel, n.pitch, (juce::uint8) 0)
                                          : juce::MidiMessage::noteOff (n.channel, n.pitch);
        track.addEvent (off, (n.start + n.length) * ticksPerBeat);
    }
    track.updateMatchedPairs();
}

void write (const juce::File& file, const juce::MidiFile& midi, int format)
{
    // FileOutputStream appends to a file that already exists, and one test writes to the same path
    // several times.
    file.deleteFile();
    juce::FileOutputStream stream (file);
    // A failure here returns from this helper alone; the test that called it goes on.
    ASSERT_TRUE (midi.writeTo (stream, format));
}

class AnalyzeImportCli : public ::testing::Test
{
protected:
    juce::TemporaryFile midiFile { ".mid" };
    juce::File library = cb::UserLibraryFile::defaultFile();

    std::string path() const { return midiFile.getFile().getFullPathName().toStdString(); }

    // The import tests expect exactly one stored entry and the refusal test expects no library
    // file, so each test has to start without one.
    void SetUp() override { library.getParentDirectory().deleteRecursively(); }
    void TearDown() override { library.getParentDirectory().deleteRecursively(); }

    // Lays the chords end to end on channel 1. The number beside each set of pitches is its length
    // in beats, not bars: 12.0 is three bars of 4/4. No tempo or time signature is written.
    void writeBars (const std::vector<std::pair<std::vector<int>, double>>& chords)
    {
        juce::MidiMessageSequence track;
        std::vector<Note> notes;
        double start = 0.0;
        for (const auto& [pitches, beats] : chords)
        {
            for (const int p : pitches)
                notes.push_back ({ start, beats, p, 1 });
            start += beats;
        }
        addNotes (track, notes, 960, false);
        juce::MidiFile midi;
        midi.setTicksPerQuarterNote (960);
        midi.addTrack (track);
        write (midiFile.getFile(), midi, 1);
    }

    /** Writes the file in the format, then analyze must read the song from it. */
    void expectSongAnalysis (const juce::MidiFile& midi, int format)
    {
        write (midiFile.getFile(), midi, format);
        const auto r = runCliInProcess ({ "analyze", path() });
        EXPECT_EQ (r.status, 0) << r.err;
        EXPECT_EQ (r.out, songAnalysis);
    }
};

TEST_F (AnalyzeImportCli, FormatOneWithTracksTempoChangeAndDrums)
{
    // Chords, melody and drums each on a track of their own.
    const auto notes = songNotes();
    juce::MidiFile midi;
    midi.setTicksPerQuarterNote (480);
    midi.addTrack (tempoTrack (480));
    for (const int channel : { 1, 2, 10 })
    {
        std::vector<Note> ofChannel;
        for (const auto& n : notes)
            if (n.channel == channel)
                ofChannel.push_back (n);
        juce::MidiMessageSequence track;
        // Only the melody ends its notes with velocity 0, so this one file mixes both kinds of
        // release.
        addNotes (track, ofChannel, 480, channel == 2);
        midi.addTrack (track);
    }
    expectSongAnalysis (midi, 1);
}

TEST_F (AnalyzeImportCli, FormatZeroAtAnotherResolutionReadsTheSame)
{
    // Format 0 holds a single track, so the tempo events and all the channels share this one.
    juce::MidiMessageSequence track = tempoTrack (96);
    // At 96 ticks a beat the shortest length used, 0.25 beat, is still a whole 24 ticks. The
    // second strike of 48 is added after this call because updateMatchedPairs would put a release
    // in front of it.
    addNotes (track, songNotes(), 96, true);
    // The same pitch struck again while it sounds: one note until the last release.
    track.addEvent (juce::MidiMessage::noteOn (1, 48, (juce::uint8) 80), 2 * 96);
    // Beat 3 lies inside the C chord, whose own release of 48 comes at beat 4. Ending the note
    // here would take the root out of the last beat, while the expected line still gives C all
    // four beats.
    track.addEvent (juce::MidiMessage::noteOff (1, 48), 3 * 96);
    juce::MidiFile midi;
    midi.setTicksPerQuarterNote (96);
    midi.addTrack (track);
    expectSongAnalysis (midi, 0);
}

TEST_F (AnalyzeImportCli, FilesItCannotReadAreOneLineAndExitTwo)
{
    const auto file = midiFile.getFile();
    // All cases share one path, so make has to run just before the analyze that reads its file.
    // message is the text expected after the quoted path.
    struct Case { const char* label; std::function<void()> make; std::string message; };

    juce::MidiFile drumsOnly;
    drumsOnly.setTicksPerQuarterNote (960);
    juce::MidiMessageSequence drums;
    // 36, 40 and 43 are C, E and G, a C major chord on a pitched channel. Only channel 10 makes
    // this a file without notes to analyze.
    addNotes (drums, { { 0, 1, 36, 10 }, { 0, 1, 40, 10 }, { 0, 1, 43, 10 } }, 960, false);
    drumsOnly.addTrack (drums);

    // A well-formed file with nothing but tempo and time signature events, to keep "no notes"
    // apart from "damaged".
    juce::MidiFile tempoOnly;
    tempoOnly.setTicksPerQuarterNote (960);
    tempoOnly.addTrack (tempoTrack (960));

    const std::vector<Case> cases {
        { "text", [&] { file.replaceWithText ("MIDI? no.\n"); }, "not a MIDI file" },
        { "empty", [&] { file.replaceWithText (""); }, "not a MIDI file" },
        { "cut after the header", [&] {
              juce::MemoryOutputStream m;
              m.write ("MThd\0\0\0\6\0\1\0\2\3\xC0MTrk\0\0\1\0\x90", 27);
              file.replaceWithData (m.getData(), m.getDataSize()); }, "damaged MIDI file" },
        { "drums only", [&] { write (file, drumsOnly, 1); }, "no notes in the file" },
        { "no notes", [&] { write (file, tempoOnly, 1); }, "no notes in the file" },
    };
    for (const auto& c : cases)
    {
        c.make();
        const auto r = runCliInProcess ({ "analyze", path() });
        EXPECT_EQ (r.status, 2) << c.label;
        EXPECT_EQ (r.err, "vantor-chords: \"" + path() + "\": " + c.message + "\n") << c.label;
        EXPECT_TRUE (r.out.empty()) << c.label;
    }

    for (const auto& args : std::vector<std::vector<std::string>> {
             { "analyze" }, { "analyze", "/no/such/file.mid" }, { "analyze", path(), "extra" },
             { "import", path() }, { "import", "--name", "x" }, { "import", path(), "--name", "x", "--root", "H" } })
    {
        const auto r = runCliInProcess (args);
        EXPECT_EQ (r.status, 2) << args.size();
        EXPECT_EQ (std::count (r.err.begin(), r.err.end(), '\n'), 1) << r.err;
    }
    EXPECT_FALSE (library.exists()) << "nothing is stored from bad input";
}

TEST_F (AnalyzeImportCli, ImportStoresCardsOfTheStripsLengthsInTheDetectedKey)
{
    // A minor: Am for three bars, Dm half a bar, E7 a bar and a quarter, Am.
    writeBars ({ { { 45, 48, 52 }, 12.0 }, { { 50, 53, 57 }, 2.0 }, { { 40, 44, 47, 50 }, 5.0 }, { { 45, 48, 52 }, 4.0 } });
    const auto r = runCliInProcess ({ "import", path(), "--name", "Three bars of A" });
    ASSERT_EQ (r.status, 0) << r.err;
    EXPECT_TRUE (r.err.empty()) << r.err;

    cb::UserLibraryFile mine;
    ASSERT_EQ (mine.entries().size(), 1u);
    const auto& entry = mine.entries().front();
    EXPECT_EQ (r.out, entry.id + "\n");
    EXPECT_EQ (entry.name, "Three bars of A");
    // Keys count semitones up from C, so A is 9.
    EXPECT_EQ (entry.key, 9);
    // Am and Dm fit both scales, and the G# of E7 belongs to harmonic minor, so either answer is
    // accepted.
    EXPECT_TRUE (entry.scale == cb::Scale::Minor || entry.scale == cb::Scale::HarmonicMinor) << cb::scaleName (entry.scale);

    const auto strip = cb::toStrip (entry);
    struct Card { int root; cb::Quality quality; double bars; };
    // Am's 12 beats are three bars, stored as a card of two bars and a card of one. E7's 5 beats
    // are 1.25 bars and become 1.0. Roots are semitones above A: Dm is 5 and E7 is 7.
    const std::vector<Card> expected { { 0, cb::Quality::Minor, 2.0 }, { 0, cb::Quality::Minor, 1.0 },
                                       { 5, cb::Quality::Minor, 0.5 }, { 7, cb::Quality::Dominant7, 1.0 },
                                       { 0, cb::Quality::Minor, 1.0 } };
    ASSERT_EQ (strip.slots.size(), expected.size());
    for (size_t i = 0; i < expected.size(); ++i)
    {
        EXPECT_EQ (strip.slots[i].chord.rootOffset, expected[i].root) << i;
        EXPECT_EQ (strip.slots[i].chord.quality, expected[i].quality) << i;
        EXPECT_EQ (strip.slots[i].lengthBars, expected[i].bars) << i;
    }
    // The numeral carries no 7, because the seventh is held in the quality. E7 is slot 3 since the
    // first Am fills two slots.
    EXPECT_EQ (strip.slots[3].chord.roman, "V");
}

TEST_F (AnalyzeImportCli, ImportInAGivenKeyAndAProgressionTooLongForTheStrip)
{
    std::vector<std::pair<std::vector<int>, double>> bars;
    // Neighbouring bars differ, so none can join into a longer card: 20 bars give 20 cards, of
    // which 16 are kept and 4 reported.
    for (int i = 0; i < 20; ++i)
        bars.push_back ({ i % 2 == 0 ? std::vector<int> { 48, 52, 55 } : std::vector<int> { 43, 47, 50, 53 }, 4.0 });
    writeBars (bars);

    const auto r = runCliInProcess ({ "import", path(), "--name", "Long", "--root", "D", "--scale", "mixolydian" });
    ASSERT_EQ (r.status, 0) << r.err;
    EXPECT_EQ (r.err, "vantor-chords: kept the first 16 cards; 4 more did not fit on the strip\n");

    cb::UserLibraryFile mine;
    ASSERT_EQ (mine.entries().size(), 1u);
    const auto& entry = mine.entries().front();
    EXPECT_EQ (entry.key, 2);
    EXPECT_EQ (entry.scale, cb::Scale::Mixolydian);
    const auto strip = cb::toStrip (entry);
    ASSERT_EQ (strip.slots.size(), 16u);
    // The numerals of C major's I and V7, now in D.
    EXPECT_EQ (strip.slots[0].chord.rootOffset, 0);
    // The offset is taken from the key the chords were heard in: G is 7 above C, so this card
    // sounds A7 in D. Measured from D, the G would have been 5.
    EXPECT_EQ (strip.slots[1].chord.rootOffset, 7);
    // The quality stays as it was heard, although the A7 it gives in D has a C# that D mixolydian
    // lacks.
    EXPECT_EQ (strip.slots[1].chord.quality, cb::Quality::Dominant7);
}

} // namespace
