/*
 * Plays keyboard messages through the processor and checks which keys become chords, which
 * messages pass untouched and when a held chord ends. The fixture loads a library strip, sets
 * parameters through their normalised values and sends one block at a time, with host.midi serving
 * as both input and output. What a strip key should sound is not written down as numbers but taken
 * from a second processor that plays the same strip. The remaining tests cover the key map by
 * itself and the loading of a state that lacks the keys parameter.
 */
#include "PlaybackHarness.h"

#include "engine/KeyMap.h"

#include <gtest/gtest.h>

using namespace testing_support;

namespace
{
/** A message from the keyboard at a sample of the block. */
struct In
{
    juce::MidiMessage message;
    int sample = 0;
};

In keyOn (int note, int velocity, int sample = 0, int channel = 1)
{
    return { juce::MidiMessage::noteOn (channel, note, (juce::uint8) velocity), sample };
}

In keyOff (int note, int sample = 0, int channel = 1)
{
    return { juce::MidiMessage::noteOff (channel, note), sample };
}

/** Everything a block wrote, note or not, for comparing pass-through. */
std::vector<std::pair<int, juce::String>> everything (const juce::MidiBuffer& midi)
{
    // The bytes are copied into strings, so a result taken before a block can still be compared
    // after the processor has rewritten the buffer.
    std::vector<std::pair<int, juce::String>> out;
    for (const auto meta : midi)
        out.emplace_back (meta.samplePosition, juce::String::toHexString (meta.data, meta.numBytes));
    return out;
}

class KeysTest : public ::testing::Test
{
public: // the endings table below drives the fixture from lambdas
    Host host;
    VantorChordsProcessor& processor = host.processor;

    void SetUp() override
    {
        // vantor-001's first chords: a strip to play from the keys.
        processor.strip = cb::toStrip (VantorChordsProcessor::library().entries[0]);
        // One slot gets an inversion of its own, so comparing keys with playback also covers a
        // voicing that the slot overrides.
        processor.strip.slots[1].inversionOverride = 2;
        processor.stripChanged();
    }

    // Takes the parameter's real value, such as 2 for a choice's third entry, and normalises it.
    // The id must name an existing parameter, as getParameter() returns null for others.
    void setParameter (const char* id, float denormalised)
    {
        auto* p = processor.apvts.getParameter (id);
        p->setValueNotifyingHost (p->convertTo0to1 (denormalised));
        processor.timerCallback(); // the 30 Hz rebuild
    }

    void setKeys (cb::KeysMode mode) { setParameter ("keys", (float) mode); }

    std::vector<Written> play (const std::vector<In>& input, int numSamples = 512, bool bypassed = false)
    {
        fill (input);
        juce::AudioBuffer<float> buffer (0, numSamples);
        if (bypassed)
            processor.processBlockBypassed (buffer, host.midi);
        else
            processor.processBlock (buffer, host.midi);
        return written (host.midi);
    }

    // Kept apart from play() so that a test can read the buffer as sent before the processor
    // changes it; play() then fills it again with the same input.
    void fill (const std::vector<In>& input)
    {
        host.midi.clear();
        for (const auto& in : input)
            host.midi.addEvent (in.message, in.sample);
    }

    /** The note-ons of one strip slot as the strip's own playback sounds it:
        the strip played in Chords mode from the slot's start. */
    std::vector<int> playedSlot (int slot)
    {
        // A second host does the playing, so the processor under test keeps its held keys and its
        // transport.
        Host other;
        auto* topline = other.processor.apvts.getParameter ("topline");
        topline->setValueNotifyingHost (0.0f); // the top line is the strip's melody, not its chords
        other.processor.strip = processor.strip;
        other.processor.stripChanged();
        other.processor.engine.play();
        double beats = 0.0;
        // The slot's start is the sum of the lengths before it: after one slot of 4 beats it would
        // be sample 96000. Rounding rather than truncating keeps a tiny error in the sum from
        // landing one sample early.
        for (int i = 0; i < slot; ++i)
            beats += processor.strip.slots[(size_t) i].lengthBeats();
        const auto before = (int) std::lround (beats * 24000.0);
        if (before > 0)
            other.block (before);
        std::vector<int> pitches;
        // A block of a single sample holds just what happens at the slot's start. Note-offs of the
        // slot before can fall on that sample too, so only note-ons are taken.
        for (const auto& w : other.block (1))
            if (w.on)
                pitches.push_back (w.pitch);
        return pitches;
    }
};

// Gives the pitches in the order they were sent, so comparing two results compares their order as
// well. A negative velocity accepts every note-on.
std::vector<int> pitchesOn (const std::vector<Written>& out, int velocity = -1)
{
    std::vector<int> pitches;
    for (const auto& w : out)
        if (w.on && (velocity < 0 || w.velocity == velocity))
            pitches.push_back (w.pitch);
    return pitches;
}
} // namespace

TEST_F (KeysTest, OffPassesEveryMessageThroughUntouched)
{
    const std::vector<In> input { keyOn (48, 90, 3), keyOn (60, 100, 10), keyOff (48, 200), keyOff (60, 300) };
    fill (input);
    const auto sent = everything (host.midi);
    play (input);
    EXPECT_EQ (everything (host.midi), sent);
}

TEST_F (KeysTest, MappedKeysPlayChordsAndEverythingElsePasses)
{
    struct Row
    {
        cb::KeysMode mode;
        int note;
        bool mapped;
    };
    const auto slots = (int) processor.strip.slots.size(); // 4 chords: C3 D3 E3 F3
    const std::vector<Row> rows {
        { cb::KeysMode::Pads, 48, true },   // C3: pad 1
        { cb::KeysMode::Pads, 71, true },   // B4: pad 14
        { cb::KeysMode::Pads, 72, false },  // C5: past the pads
        { cb::KeysMode::Pads, 49, false },  // C♯3: a black key
        { cb::KeysMode::Pads, 47, false },  // B2: below the map
        { cb::KeysMode::Strip, 48, true },  // slot 1
        { cb::KeysMode::Strip, 53, true },  // F3: slot 4
        { cb::KeysMode::Strip, 55, false }, // G3: past the strip's four chords
        { cb::KeysMode::Strip, 54, false }, // F♯3
    };
    ASSERT_EQ (slots, 4);

    for (const auto& row : rows)
    {
        setKeys (row.mode);
        const auto down = play ({ keyOn (row.note, 77, 5) });
        const auto up = play ({ keyOff (row.note, 9) });
        const auto label = juce::String ((int) row.mode) + " note " + juce::String (row.note);
        if (row.mapped)
        {
            // The loops below would pass on an empty block, so the chord must first be shown to
            // have sounded.
            EXPECT_FALSE (pitchesOn (down).empty()) << label;
            for (const auto& w : down)
            {
                EXPECT_TRUE (w.on) << label;
                EXPECT_EQ (w.sample, 5) << label;
                EXPECT_EQ (w.velocity, 77) << label << ": the key's velocity";
            }
            EXPECT_EQ (up.size(), down.size()) << label << ": one note-off per pitch";
            for (const auto& w : up)
                EXPECT_TRUE (! w.on && w.sample == 9) << label;
        }
        else
        {
            EXPECT_EQ (down, (std::vector<Written> { on (5, row.note, 77) })) << label;
            EXPECT_EQ (up, (std::vector<Written> { off (9, row.note) })) << label;
        }
    }
}

TEST_F (KeysTest, AStripKeySoundsItsSlotAsThePlaybackDoes)
{
    setKeys (cb::KeysMode::Strip);
    for (int slot = 0; slot < (int) processor.strip.slots.size(); ++slot)
    {
        // The offsets are the first four white keys from C3, giving 48, 50, 52 and 53 for slots 0
        // to 3. The table has four entries, so the strip may not have more slots.
        const auto key = 48 + std::array<int, 4> { 0, 2, 4, 5 }[(size_t) slot];
        EXPECT_EQ (pitchesOn (play ({ keyOn (key, 100) })), playedSlot (slot)) << "slot " << slot;
        // The key goes up before the next slot is tried, or pitches the two chords share would be
        // retriggered and add their note-offs.
        play ({ keyOff (key) });
    }
}

TEST_F (KeysTest, APitchTwoKeysShareSoundsUntilTheLastLetsGo)
{
    setKeys (cb::KeysMode::Strip);
    const auto first = pitchesOn (play ({ keyOn (48, 100) }));
    const auto again = pitchesOn (play ({ keyOn (48, 100) })); // a second press of the same key retriggers
    EXPECT_EQ (again, first);

    // Slot 1 pressed twice still takes one release; then a key shares slot 1's chord.
    processor.strip.slots[1] = processor.strip.slots[0];
    // Keys 48 and 50 now play the same chord, so every pitch has two holders. Releasing 48 must
    // send nothing, and releasing 50 must then end each pitch once.
    processor.stripChanged();
    EXPECT_EQ (pitchesOn (play ({ keyOn (50, 100) })), first);
    EXPECT_EQ (play ({ keyOff (48) }), std::vector<Written> {}) << "D3 still holds every pitch of C3";
    const auto last = play ({ keyOff (50) });
    EXPECT_EQ (last.size(), first.size());
    EXPECT_EQ (play ({ keyOff (50) }), (std::vector<Written> { off (0, 50) }))
        << "a second note-off ends no chord: its note-on was not taken, so it goes out as it came";
}

TEST_F (KeysTest, ANoteOffReleasesWhatItsKeySoundedWhateverChangedMeanwhile)
{
    setKeys (cb::KeysMode::Pads);
    // The pitches have to be remembered at the press. Working them out again at the release, from
    // the new root, complexity and octave, would end other pitches and leave the old ones
    // sounding.
    const auto sounded = pitchesOn (play ({ keyOn (48, 100) }));
    setParameter ("root", 2.0f);
    setParameter ("complexity", 3.0f);
    setParameter ("octave", 1.0f);
    processor.strip.slots.clear();
    processor.stripChanged();

    std::vector<int> released;
    for (const auto& w : play ({ keyOff (48) }))
        if (! w.on)
            released.push_back (w.pitch);
    EXPECT_EQ (released, sounded);
}

TEST_F (KeysTest, HeldChordsEndWhenKeysTurnOffOnBypassAndOnAStateLoad)
{
    // The state is saved before the loop turns the keys on and a chord is held, so loading it
    // replaces the settings under a sounding chord.
    juce::MemoryBlock state;
    processor.getStateInformation (state);

    using Action = std::function<std::vector<Written> (KeysTest&)>;
    // Each ending returns the output of the first block after its change, or of the bypassed block
    // itself, and that is where the chord's note-offs must appear.
    const std::vector<std::pair<const char*, Action>> endings {
        { "keys off", [] (KeysTest& t) { t.setKeys (cb::KeysMode::Off); return t.play ({}); } },
        { "mode changed", [] (KeysTest& t) { t.setKeys (cb::KeysMode::Pads); return t.play ({}); } },
        { "bypass", [] (KeysTest& t) { return t.play ({}, 512, true); } },
        { "state load", [&state] (KeysTest& t)
          {
              t.processor.setStateInformation (state.getData(), (int) state.getSize());
              return t.play ({});
          } },
        { "release resources", [] (KeysTest& t) { t.processor.releaseResources(); return t.play ({}); } },
    };

    for (const auto& [what, end] : endings)
    {
        // Some endings leave another mode behind, so every round sets Strip again before it
        // presses the key.
        setKeys (cb::KeysMode::Strip);
        const auto sounded = pitchesOn (play ({ keyOn (48, 100) }));
        ASSERT_FALSE (sounded.empty());
        const auto out = end (*this);
        std::vector<int> released;
        for (const auto& w : out)
            if (! w.on)
                released.push_back (w.pitch);
        EXPECT_EQ (released, sounded) << what;
        // The key is still physically down when its chord ends, so its note-off arrives later. The
        // plug-in never sent the raw note-on, and passing the note-off would leave it without a
        // partner.
        EXPECT_TRUE (play ({ keyOff (48) }).empty()) << what << ": the key's own note-off is swallowed";
    }
}

TEST_F (KeysTest, NonNoteMessagesPassAndKeepTheirPlaceBesideChords)
{
    setKeys (cb::KeysMode::Pads);
    // The messages run from the block's first sample to its last, 511, so one lost or moved at
    // either edge would show.
    const std::vector<In> input {
        { juce::MidiMessage::controllerEvent (1, 1, 64), 0 },  // mod wheel
        keyOn (48, 100, 100),
        { juce::MidiMessage::pitchWheel (1, 9000), 150 },
        { juce::MidiMessage::controllerEvent (1, 64, 127), 200 }, // sustain
        keyOn (61, 90, 300, 2), // a black key on another channel: a melody note
        { juce::MidiMessage::channelPressureChange (1, 40), 511 },
    };
    play (input);

    std::vector<std::pair<int, juce::String>> others;
    int chordNotes = 0;
    for (const auto meta : host.midi)
    {
        const auto m = meta.getMessage();
        // Channel and sample together pick out the chord: the melody note-on at sample 300 on
        // channel 2 goes with the other messages, which must match the input without key 48 in
        // bytes, sample and order.
        if (m.isNoteOn() && m.getChannel() == 1 && meta.samplePosition == 100)
            ++chordNotes;
        else
            others.emplace_back (meta.samplePosition, juce::String::toHexString (meta.data, meta.numBytes));
    }
    juce::MidiBuffer expected;
    for (const auto& in : input)
        if (! (in.message.isNoteOn() && in.message.getNoteNumber() == 48))
            expected.addEvent (in.message, in.sample);
    EXPECT_EQ (others, everything (expected));
    EXPECT_GE (chordNotes, 3);
}

TEST_F (KeysTest, KeysLeaveTheStripsPlaybackAndPadAuditionsAlone)
{
    setKeys (cb::KeysMode::Strip);
    processor.engine.play();
    play ({}, 512);
    const auto held = pitchesOn (play ({ keyOn (48, 100, 10) }));

    // The audition and the sequence come and go (retriggering what they
    // share with the key); each of the key's pitches still sounds after.
    processor.engine.audition ({ held.front(), 100 });
    auto out = play ({}, 512);
    processor.engine.releaseAudition();
    processor.engine.stop();
    for (const auto& w : play ({}, 48000))
        out.push_back (w);
    for (const auto pitch : held)
    {
        // The search runs from the end, so it finds the last thing that happened to the pitch.
        // Finding nothing means the note from the press was left alone; otherwise the last event
        // must be a note-on, since a note-off would have silenced a held key.
        const auto last = std::find_if (out.rbegin(), out.rend(), [pitch] (const Written& w) { return w.pitch == pitch; });
        EXPECT_TRUE (last == out.rend() || last->on) << "pitch " << pitch << " was cut while its key is held";
    }

    std::vector<int> released;
    for (const auto& w : play ({ keyOff (48) }))
        released.push_back (w.pitch);
    // Note-offs may come in any order, so they are sorted first. The list from the press is
    // compared as it came, so it must already ascend.
    std::sort (released.begin(), released.end());
    EXPECT_EQ (released, held);
}

TEST (KeyMapTest, WhiteKeysFromC3AndTheirNames)
{
    // Targets count white keys from C3 (48) and start at 0, seven to an octave. C4 is 12 semitones
    // up, so it gives 7; D5 is two octaves and one white key up, so it gives 15. E5 gives 16,
    // which a strip of 16 slots does not have, hence -1. The pads ignore the strip's length, here
    // 0.
    EXPECT_EQ (cb::keyTarget (cb::KeysMode::Pads, 60, 0), 7) << "C4 is the second row's first pad";
    EXPECT_EQ (cb::keyTarget (cb::KeysMode::Strip, 74, 16), 15) << "D5 is slot 16";
    EXPECT_EQ (cb::keyTarget (cb::KeysMode::Strip, 76, 16), -1);
    EXPECT_EQ (cb::keyTarget (cb::KeysMode::Off, 48, 16), -1);
    EXPECT_EQ (cb::keyName (0), "C3");
    EXPECT_EQ (cb::keyName (6), "B3");
    EXPECT_EQ (cb::keyName (7), "C4");
    EXPECT_EQ (cb::keyName (15), "D5");
}

TEST_F (KeysTest, AStateSavedBeforeKeysExistedLoadsWithKeysOff)
{
    juce::MemoryBlock saved;
    processor.getStateInformation (saved);
    auto xml = juce::AudioProcessor::getXmlFromBinary (saved.getData(), (int) saved.getSize());
    ASSERT_NE (xml, nullptr);
    // Parameters are stored as child elements with an id attribute, so removing this one leaves a
    // state that does not mention the keys. The second argument deletes the element as well as
    // unlinking it.
    xml->removeChildElement (xml->getChildByAttribute ("id", "keys"), true);
    juce::MemoryBlock old;
    juce::AudioProcessor::copyXmlToBinary (*xml, old);

    // Turning the keys on first means that the Off found at the end must come from the load and
    // not from a setting that was never touched.
    setKeys (cb::KeysMode::Strip);
    processor.setStateInformation (old.getData(), (int) old.getSize());
    EXPECT_EQ (processor.keysMode(), cb::KeysMode::Off);
}
