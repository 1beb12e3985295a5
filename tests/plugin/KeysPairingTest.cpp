// Keys at their edges: every note that leaves the plug-in gets its note-off,
// and keys and the strip's playback sharing a pitch never double a note.
#include "NoteLedger.h"
#include "PlaybackHarness.h"

#include <gtest/gtest.h>

#include <functional>
#include <random>
#include <utility>

using namespace testing_support;

namespace
{
// A keyboard message and its sample in the block. juce::MidiBuffer sorts by sample and puts a
// later addition after those already at the same sample, so the order of a list matters only
// between equal samples.
struct In
{
    juce::MidiMessage message;
    int sample = 0;
};

// The fixed velocity of 90 tells a key's notes apart from those of the sequences, which these
// tests play at 100.
In keyOn (int note, int sample = 0, int channel = 1)
{
    return { juce::MidiMessage::noteOn (channel, note, (juce::uint8) 90), sample };
}

In keyOff (int note, int sample = 0, int channel = 1)
{
    return { juce::MidiMessage::noteOff (channel, note), sample };
}

cb::StripSlot card (int rootOffset)
{
    cb::StripSlot s;
    s.chord = { rootOffset, cb::Quality::Major, -1, "I" };
    return s;
}

// Runs blocks through one processor and hands each block's output to a ledger, which the tests ask
// at the end for faults and for notes still sounding. Each test starts with three cards.
class KeysPairingTest : public ::testing::Test
{
public:
    Host host;
    VantorChordsProcessor& processor = host.processor;
    NoteLedger ledger;

    void SetUp() override { setCards (3); }

    // Fills a new strip with major chords whose roots step by five semitones, wrapped at 12: three
    // cards give 0, 5 and 10, a fourth gives 3. The cards are written straight into the strip, so
    // stripChanged() has to follow.
    void setCards (int count)
    {
        processor.strip = {};
        for (int i = 0; i < count; ++i)
            processor.strip.add (card ((i * 5) % 12));
        processor.stripChanged();
    }

    // setValueNotifyingHost() takes a normalised value, hence convertTo0to1(). Calling
    // timerCallback() by hand does the timer's work before the next block, with no wait for a
    // message loop.
    void setKeys (cb::KeysMode mode)
    {
        auto* p = processor.apvts.getParameter ("keys");
        p->setValueNotifyingHost (p->convertTo0to1 ((float) mode));
        processor.timerCallback();
    }

    /** One block with the keyboard's messages; what went out, notes only. */
    std::vector<Written> play (const std::vector<In>& input, bool bypassed = false, int numSamples = 512)
    {
        // host.midi is both input and output: the processor rewrites it in place, so what the last
        // block sent has to go before the new messages come in.
        host.midi.clear();
        for (const auto& in : input)
            host.midi.addEvent (in.message, in.sample);
        juce::AudioBuffer<float> buffer (0, numSamples);
        if (bypassed)
            processor.processBlockBypassed (buffer, host.midi);
        else
            processor.processBlock (buffer, host.midi);
        // Bypassed blocks count too: if the ledger missed one, a note sent or ended in it would
        // upset the pairing later.
        ledger.follow (host.midi);
        return written (host.midi);
    }
};

bool contains (const std::vector<Written>& out, const Written& w)
{
    return std::find (out.begin(), out.end(), w) != out.end();
}
} // namespace

TEST_F (KeysPairingTest, ANoteThatWentOutAsItCameGetsItsNoteOff)
{
    // Each case presses a key, changes something, then releases the key: a
    // note-on that passed through must see its note-off pass too, and one
    // that became a chord must not let its note-off out.
    struct Case
    {
        const char* what;
        std::function<void (KeysPairingTest&)> before;
        In press;
        bool pressBypassed;
        std::function<void (KeysPairingTest&)> between;
        In release;
        bool releaseBypassed;
        bool releasePasses;
    };
    using T = KeysPairingTest;
    // White keys count from 48, so 48, 50 and 52 play a three-card strip and 53 passes through.
    // With five cards 53 is the fourth card's key, yet its note-off must still pass because its
    // note-on did. What decides is how the press was handled, not what the key would do at its
    // release.
    const std::vector<Case> cases {
        { "held with Keys Off, released with Keys on Pads",
          [] (T& t) { t.setKeys (cb::KeysMode::Off); }, keyOn (48, 10), false,
          [] (T& t) { t.setKeys (cb::KeysMode::Pads); }, keyOff (48, 20), false, true },
        { "pressed while bypassed with Keys on Pads, released after the bypass",
          [] (T& t) { t.setKeys (cb::KeysMode::Pads); }, keyOn (50, 10), true,
          [] (T&) {}, keyOff (50, 20), false, true },
        { "a white key above a three-card strip, released after it grew to five",
          [] (T& t) { t.setKeys (cb::KeysMode::Strip); }, keyOn (53, 10), false,
          [] (T& t) { t.setCards (5); }, keyOff (53, 20), false, true },
        { "a chord key on channel 2 while channel 1 holds the same key's chord",
          [] (T& t) { t.setKeys (cb::KeysMode::Strip); t.play ({ keyOn (48, 0, 1) }); t.setKeys (cb::KeysMode::Off); },
          keyOn (48, 10, 2), false, [] (T&) {}, keyOff (48, 20, 2), false, true },
        { "a chord key released during a bypass",
          [] (T& t) { t.setKeys (cb::KeysMode::Strip); }, keyOn (48, 10), false,
          [] (T&) {}, keyOff (48, 20), true, false },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        c.before (*this);
        const auto pressed = play ({ c.press }, c.pressBypassed);
        c.between (*this);
        const auto released = play ({ c.release }, c.releaseBypassed);
        const auto rawOff = off (c.release.sample, c.release.message.getNoteNumber());
        EXPECT_EQ (contains (released, rawOff), c.releasePasses);
        play ({}); // a block to end whatever a mode change left
        setKeys (cb::KeysMode::Off);
        play ({});
        // gtest builds the message only when the check fails, so front() is not called on an empty
        // list.
        EXPECT_TRUE (ledger.faults.empty()) << ledger.faults.front();
        EXPECT_TRUE (ledger.stillSounding().empty()) << ledger.stillSounding().front();
        // Only the ledger starts afresh. The processor and its strip carry over, so the cases
        // after the one that grows the strip run with five cards.
        ledger = {};
    }
}

// The chord key goes up during a bypass, and the same key on the same channel is then played raw.
// If the plug-in still remembered it as a chord key, it would swallow the second note-off and the
// raw note would hang.
TEST_F (KeysPairingTest, AReleaseDuringABypassLeavesNoFlagThatSwallowsALaterNoteOff)
{
    setKeys (cb::KeysMode::Strip);
    play ({ keyOn (48, 5) });
    play ({ keyOff (48, 7) }, true);
    setKeys (cb::KeysMode::Off);
    play ({});
    EXPECT_EQ (play ({ keyOn (48, 3) }), (std::vector<Written> { on (3, 48, 90) }));
    EXPECT_EQ (play ({ keyOff (48, 4) }), (std::vector<Written> { off (4, 48) })) << "the raw note gets its note-off";
    EXPECT_TRUE (ledger.faults.empty()) << ledger.faults.front();
    EXPECT_TRUE (ledger.stillSounding().empty());
}

TEST_F (KeysPairingTest, KeysAndPlaybackSharingAPitchNeverDoubleANote)
{
    setKeys (cb::KeysMode::Strip);
    // The shared pitch is read from what the key really sounds, so the test does not depend on how
    // the chord is voiced.
    const auto chord = play ({ keyOn (48, 0) });
    play ({ keyOff (48, 0) });
    ASSERT_FALSE (chord.empty());
    const auto pitch = chord.front().pitch;

    // The strip's sequence sounds the key's pitch at sample 100 for a beat;
    // the key goes down at 400, before the sequence ends the note.
    const auto samplesPerBeat = 24000.0;
    // At 24000 samples a beat, 100 / 24000 of a beat puts the note-on at sample 100, and one beat
    // of length puts its end at sample 24100.
    processor.engine.setSequence (notes ({ { 100.0 / samplesPerBeat, 1.0, pitch, 100 } }), 4.0, true);
    processor.engine.play();
    // This block takes up sample 0, so offsets in the next one are one less than the sequence's
    // time: its sample 100 shows at 99, and a key at 399 comes at time 400.
    play ({}, false, 1); // the sequence starts: one sample
    auto first = play ({ keyOn (48, 399) }, false, 511);
    std::vector<Written> ofPitch;
    for (const auto& w : first)
        if (w.pitch == pitch)
            ofPitch.push_back (w);
    EXPECT_EQ (ofPitch, (std::vector<Written> { on (99, pitch), off (399, pitch), on (399, pitch, 90) }))
        << "the key retriggers the sounding pitch at its own sample";

    // The sequence's note-off waits for the key, the key's for nothing.
    for (int i = 0; i < 50; ++i)
        play ({});
    // The fifty blocks add 25600 samples to the 512 already run, which is past the sequence's end
    // at 24100 and short of the loop at 96000. Only the key still holds the pitch, so its release
    // must send the note-off at once.
    const auto up = play ({ keyOff (48, 30) });
    EXPECT_TRUE (contains (up, off (30, pitch)));

    // The other way round: the key first, the sequence's note-on later in
    // the same block.
    processor.engine.stop();
    play ({});
    processor.engine.setSequence (notes ({ { 400.0 / samplesPerBeat, 0.5, pitch, 100 } }), 4.0, true);
    processor.engine.play();
    play ({}, false, 1);
    const auto second = play ({ keyOn (48, 99) }, false, 511);
    ofPitch.clear();
    for (const auto& w : second)
        if (w.pitch == pitch)
            ofPitch.push_back (w);
    EXPECT_EQ (ofPitch, (std::vector<Written> { on (99, pitch, 90), off (399, pitch), on (399, pitch) }));
    // The key lets go while the sequence's half-beat note, 12000 samples long, still has most of
    // its time to run. The five blocks after the stop cover only 2560 samples, so the stop itself
    // has to end the note.
    play ({ keyOff (48, 0) });
    processor.engine.stop();
    for (int i = 0; i < 5; ++i)
        play ({});

    EXPECT_TRUE (ledger.faults.empty()) << ledger.faults.front();
    EXPECT_TRUE (ledger.stillSounding().empty());
}

TEST_F (KeysPairingTest, SixtyFourKeyEventsBesideADenseSequenceStayInOrderAndPaired)
{
    setCards (8);
    setKeys (cb::KeysMode::Strip);
    std::vector<cb::NoteEvent> dense;
    // A note starts every 1000 samples and lasts 2400, so neighbours overlap. The 60 blocks cover
    // 30720 samples, enough for the sequence to reach all 30 pitches from 48 to 77.
    for (int i = 0; i < 96; ++i)
        dense.push_back ({ i / 24.0, 0.1, 48 + i % 30, 100 });
    processor.engine.setSequence (notes (dense), 4.0, true);
    processor.engine.play();

    const std::array<int, 8> whiteKeys { 48, 50, 52, 53, 55, 57, 59, 60 };
    for (int block = 0; block < 60; ++block)
    {
        std::vector<In> input;
        for (int k = 0; k < 32; ++k)
        {
            // As 5 and 8 share no factor, every eight steps of k visit each key once, so a block
            // presses each key four times. Presses fall on samples 0 to 255 and releases on 256 to
            // 511, so a key is pressed repeatedly before its first release.
            const auto note = whiteKeys[(size_t) ((k * 5 + block) % 8)]; // the eight cards' keys
            input.push_back (keyOn (note, (k * 13 + block) % 256));
            input.push_back (keyOff (note, 256 + (k * 7) % 256));
        }
        // The stable sort keeps events on the same sample in the order they were made.
        std::stable_sort (input.begin(), input.end(), [] (const In& a, const In& b) { return a.sample < b.sample; });
        play (input);
    }
    processor.engine.stop();
    play ({});
    EXPECT_TRUE (ledger.faults.empty()) << ledger.faults.size() << " faults, the first: " << ledger.faults.front();
    EXPECT_TRUE (ledger.stillSounding().empty()) << ledger.stillSounding().front();
}

TEST_F (KeysPairingTest, ABlockWithMoreKeyEventsThanItHasRoomForLeavesNothingSounding)
{
    setKeys (cb::KeysMode::Strip);
    std::vector<In> input;
    // The 6000 events put eight press and release pairs on each sample from 0 to 374. Channels go
    // round all 16, with note 48 on the odd ones and 50 on the even ones.
    for (int k = 0; k < 3000; ++k)
    {
        input.push_back (keyOn (48 + (k % 2) * 2, k / 8, 1 + k % 16));
        input.push_back (keyOff (48 + (k % 2) * 2, k / 8, 1 + k % 16));
    }
    host.midi.ensureSize (1 << 20);
    play (input);
    // One more empty block runs before the ledger is asked, so note-offs carried over from the
    // full block still count.
    play ({});
    EXPECT_TRUE (ledger.faults.empty()) << ledger.faults.front();
    EXPECT_TRUE (ledger.stillSounding().empty()) << ledger.stillSounding().front();
}

TEST_F (KeysPairingTest, ANoteThePlayerHoldsOnTheOutputChannelNeitherDoublesNorCutsThePlaybacksNote)
{
    setKeys (cb::KeysMode::Off);
    // 0.01 of a beat is 240 samples, so the note both starts and ends inside the 511-sample block:
    // its note-on comes at 99 and its end falls at 339, where the list below must show no
    // note-off.
    processor.engine.setSequence (notes ({ { 100.0 / 24000.0, 0.01, 60, 100 } }), 4.0, true);
    processor.engine.play();
    play ({}, false, 1);

    // The player holds C4 from sample 50; the sequence's C4 at 99 retriggers
    // it and its end (240 samples later) leaves the player's note sounding.
    const auto first = play ({ keyOn (60, 50) }, false, 511);
    EXPECT_EQ (first, (std::vector<Written> { on (50, 60, 90), off (99, 60), on (99, 60), }));
    EXPECT_TRUE (play ({}).empty()) << "the sequence's note-off would cut the held key";
    EXPECT_EQ (play ({ keyOff (60, 7) }), (std::vector<Written> { off (7, 60) }));
    processor.engine.stop();
    play ({});
    EXPECT_TRUE (ledger.faults.empty()) << ledger.faults.front();
    EXPECT_TRUE (ledger.stillSounding().empty());
}

TEST_F (KeysPairingTest, AMelodyInTheScaleOverPlaybackChordsAndBypassesStaysPaired)
{
    // Scale lock moves a melody played on channel 1 and on the bass channel
    // onto the chords' pitches; with keys on pads and bypasses between.
    auto* lock = processor.apvts.getParameter ("scaleLock");
    lock->setValueNotifyingHost (1.0f);
    auto* bass = processor.apvts.getParameter ("bassChannel");
    bass->setValueNotifyingHost (bass->convertTo0to1 (2.0f));
    setCards (4);
    setKeys (cb::KeysMode::Pads);
    std::vector<cb::NoteEvent> dense;
    // A note starts every 1500 samples and lasts 7200, so four or five sound together. The 400
    // blocks run for 204800 samples, which takes the 96000-sample loop round more than twice.
    for (int i = 0; i < 64; ++i)
        dense.push_back ({ i / 16.0, 0.3, 45 + i % 24, 100 });
    processor.engine.setSequence (notes (dense), 4.0, true);
    processor.engine.play();

    std::mt19937 rng (7);
    // A note is down on one channel at most, so its release can go to the channel it was pressed
    // on.
    std::array<int, 128> downOn {}; // the channel a note went down on, 0 while it is up
    // std::exchange() hands over the channel and marks the note as up in one step. The releases
    // take a block of their own, which is not bypassed.
    const auto releaseAll = [&]
    {
        std::vector<In> ups;
        for (int n = 0; n < 128; ++n)
            if (downOn[(size_t) n] != 0)
                ups.push_back (keyOff (n, 0, std::exchange (downOn[(size_t) n], 0)));
        play (ups);
    };
    for (int block = 0; block < 400; ++block)
    {
        std::vector<In> input;
        for (int k = 0; k < 6; ++k)
        {
            // Notes from 36 to 84 reach past both ends of the pads' keys, 48 to 71, and include
            // black keys, so raw notes and chord keys mix.
            const auto note = std::uniform_int_distribution<int> (36, 84) (rng);
            const auto sample = k * 80 + std::uniform_int_distribution<int> (0, 79) (rng); // in time order
            auto& channel = downOn[(size_t) note];
            // A note that is up is pressed, on channel 2 (the bass channel) for k of 0 and 3 and
            // otherwise on channel 1; the assignment inside the call records the channel. A note
            // that is down is released.
            if (channel == 0)
                input.push_back (keyOn (note, sample, channel = k % 3 == 0 ? 2 : 1));
            else
                input.push_back (keyOff (note, sample, std::exchange (channel, 0)));
        }
        // Blocks 5, 42, 79 and so on are bypassed, each between normal blocks, so keys are pressed
        // on one side of a bypass and released on the other.
        play (input, block % 37 == 5);
        if (block % 50 == 0)
            releaseAll();
    }
    releaseAll();
    processor.engine.stop();
    play ({});
    EXPECT_TRUE (ledger.faults.empty()) << ledger.faults.size() << " faults, the first: " << ledger.faults.front();
    EXPECT_TRUE (ledger.stillSounding().empty()) << ledger.stillSounding().size() << " stuck, the first: " << ledger.stillSounding().front();
}

TEST_F (KeysPairingTest, TheKeyboardsOwnNotesOnTheOutputChannelsPassByteForByte)
{
    // Note-off velocities and note-ons on channel 1 and the bass channel
    // come out as they went in while nothing of the plug-in's shares them.
    auto* bass = processor.apvts.getParameter ("bassChannel");
    bass->setValueNotifyingHost (bass->convertTo0to1 (4.0f));
    setKeys (cb::KeysMode::Off);
    // The release velocities 64 and 12 are not zero, so a note-off built anew without its velocity
    // would show in the bytes.
    const std::vector<In> input { { juce::MidiMessage::noteOn (1, 61, (juce::uint8) 77), 3 },
                                  { juce::MidiMessage::noteOn (4, 40, (juce::uint8) 90), 9 },
                                  { juce::MidiMessage::noteOff (1, 61, (juce::uint8) 64), 200 },
                                  { juce::MidiMessage::noteOff (4, 40, (juce::uint8) 12), 300 } };
    // play() overwrites host.midi, so the expected bytes come from a separate copy.
    juce::MidiBuffer sent;
    for (const auto& in : input)
        sent.addEvent (in.message, in.sample);
    play (input);
    std::vector<std::pair<int, juce::String>> in, out;
    for (const auto meta : sent)
        in.emplace_back (meta.samplePosition, juce::String::toHexString (meta.data, meta.numBytes));
    for (const auto meta : host.midi)
        out.emplace_back (meta.samplePosition, juce::String::toHexString (meta.data, meta.numBytes));
    EXPECT_EQ (out, in);
}
