// Perform: keys that play the style on the beat grid, a bass channel and a
// scale lock, through processBlock with a scripted play head.
#include "NoteLedger.h"
#include "PlaybackHarness.h"

#include "engine/EventAssembly.h"
#include "engine/PatternGenerator.h"
#include "library/StripVoicing.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <map>

using namespace testing_support;

namespace
{
/** A note message as it left the plug-in, at a sample of the whole run. */
struct Sent
{
    int64_t sample = 0;
    bool on = false;
    int pitch = 0;
    int velocity = 0;
    int channel = 1;
};

std::ostream& operator<< (std::ostream& os, const Sent& s)
{
    return os << (s.on ? "on(" : "off(") << s.pitch << " @" << s.sample << " v" << s.velocity << " ch" << s.channel << ")";
}

// The label is the same whatever the chord, so tests tell cards apart by their slot index and not
// by text.
cb::StripSlot card (int rootOffset, cb::Quality quality, double bars = 1.0)
{
    cb::StripSlot s;
    s.chord = { rootOffset, quality, -1, "I" };
    s.lengthBars = bars;
    return s;
}

/** A processor in a host whose transport plays (or stands) at a tempo,
    driven in blocks of 256 samples; keys arrive at samples of the run. */
class Session
{
public:
    Host host;
    VantorChordsProcessor& processor = host.processor;
    NoteLedger ledger;
    std::vector<Sent> sent;
    // The host's beat is worked out from the whole run at the current tempo, so changing this in
    // mid-run also makes the beat jump.
    double bpm = 120.0;
    bool playing = true;
    // Moving it between two runTo calls acts as a locate: the next block reports a beat that does
    // not follow on from the last.
    double startBeat = 0.0; // the host's beat at sample 0 of the run
    // The first sample not yet processed. Keys must be queued at or after it, because earlier
    // blocks are not played again.
    int64_t now = 0;
    int blockSize = 256;

    // Replaces the processor's strip with two known cards, which the tests reach with keys 48
    // (slot 0) and 50 (slot 1). The strip is edited in place, so stripChanged() has to follow for
    // the processor to take it up.
    Session()
    {
        processor.strip = {};
        processor.strip.add (card (0, cb::Quality::Major));
        processor.strip.add (card (5, cb::Quality::Minor7));
        processor.stripChanged();
    }

    // The rate must match the default in Host. At 120 bpm a beat is 24000 samples; at 97 it is
    // about 29690.72, so most grid places fall between samples.
    double samplesPerBeat() const { return 48000.0 * 60.0 / bpm; }

    // Takes the parameter's own units and converts them, since JUCE expects 0 to 1 here: bass
    // channel 3 of 0 to 16 goes in as 0.1875. The timer callback is run by hand so that the work
    // the processor leaves to it is done before the next block.
    void set (const char* id, float denormalised)
    {
        auto* p = processor.apvts.getParameter (id);
        p->setValueNotifyingHost (p->convertTo0to1 (denormalised));
        processor.timerCallback();
    }

    void press (int note, int64_t at, int velocity = 127, int channel = 1)
    {
        // The cast picks JUCE's overload with velocities of 0 to 127; the other one takes a float
        // from 0 to 1.
        input.push_back ({ at, juce::MidiMessage::noteOn (channel, note, (juce::uint8) velocity) });
    }

    void release (int note, int64_t at, int channel = 1)
    {
        input.push_back ({ at, juce::MidiMessage::noteOff (channel, note) });
    }

    /** Plays every block up to the sample; bypassed blocks when asked. */
    void runTo (int64_t until, bool bypassed = false)
    {
        while (now < until)
        {
            // The last block is cut short so that the run stops exactly at the sample: until 1000
            // gives three blocks of 256 and one of 232. A change made after runTo therefore takes
            // effect at a known sample.
            const auto n = (int) std::min<int64_t> (blockSize, until - now);
            host.midi.clear();
            // Queued messages are never removed. The window includes its first sample and excludes
            // its end, so each message falls into one block only.
            for (const auto& [at, message] : input)
                if (at >= now && at < now + n)
                    host.midi.addEvent (message, (int) (at - now));
            host.playHead.bpm = bpm;
            host.playHead.playing = playing;
            // The beat of the block's first sample. It moves on with the run even while the
            // transport is reported as stopped.
            host.playHead.ppq = startBeat + (double) now / samplesPerBeat();
            juce::AudioBuffer<float> buffer (0, n);
            if (bypassed)
                processor.processBlockBypassed (buffer, host.midi);
            else
                processor.processBlock (buffer, host.midi);
            // The buffer that carried the keys in now holds what the processor sent, so both the
            // ledger and the list below see output only.
            ledger.follow (host.midi);
            for (const auto meta : host.midi)
            {
                const auto m = meta.getMessage();
                if (m.isNoteOnOrOff())
                    sent.push_back ({ now + meta.samplePosition, m.isNoteOn(), m.getNoteNumber(), m.getVelocity(), m.getChannel() });
            }
            now += n;
        }
    }

    // The end is excluded, so windows that meet at a takeover, such as a to b and b to backAt, do
    // not count a note twice.
    std::vector<Sent> onsFrom (int64_t from, int64_t to = INT64_MAX) const
    {
        std::vector<Sent> out;
        for (const auto& s : sent)
            if (s.on && s.sample >= from && s.sample < to)
                out.push_back (s);
        return out;
    }

    /** The slot's chord through the style, as the strip renders it alone. */
    cb::NoteList slotPattern (int slot)
    {
        const auto values = processor.paramValues();
        // The whole strip is voiced before one slot is taken from it; only that slot goes through
        // the style, so its note starts count from the slot's own beginning. Parameters are read
        // at the time of the call, so ask for it while they are as they were during the run.
        const auto voiced = cb::voiceStrip (processor.strip, values.root, static_cast<cb::Scale> (values.scale),
                                            values.complexity, cb::voicingFor (values));
        return cb::generateEvents ({ voiced[(size_t) slot] }, cb::styleFor (values, values.seed));
    }

    // The bare pitches before the style is applied, enough to tell which card a sounding note
    // belongs to.
    std::vector<int> slotChord (int slot)
    {
        const auto values = processor.paramValues();
        return cb::voiceStrip (processor.strip, values.root, static_cast<cb::Scale> (values.scale),
                               values.complexity, cb::voicingFor (values))[(size_t) slot].notes;
    }

    /** The run's sample of a beat of the grid whose beat `origin` falls on sample `at`. */
    int64_t sampleOf (double beat, double origin, int64_t at) const
    {
        // The first sample at or after the beat: at 97 bpm, beat 0.25 falls at 7422.68 and gives
        // 7423. The small subtraction keeps a whole number that came out a hair too high from
        // moving to the next sample.
        return at + (int64_t) std::ceil ((beat - origin) * samplesPerBeat() - 1e-6);
    }

    /** What the pattern of a slot plays from a press at sample `at` up to
        sample `to` on a grid whose beat `origin` is at sample `originAt`:
        every step from the press on, and a step missed by up to a 32nd
        note sounded at the press. */
    std::vector<Sent> expectedOns (int slot, int64_t at, int64_t to, double origin, int64_t originAt, int velocity = 127)
    {
        const auto steps = slotPattern (slot);
        const auto length = processor.strip.slots[(size_t) slot].lengthBeats();
        const auto pressBeat = origin + (double) (at - originAt) / samplesPerBeat();
        std::vector<Sent> out;
        // Stands for no missed step; the beats the tests use are not negative.
        double missed = -1.0;
        // Cycles are anchored to beat 0 of the grid and not to the press. If the slot lasts 4
        // beats, a press at 9.37 joins the cycle that began at 8, partway through.
        const auto cycle = std::floor (pressBeat / length) * length;
        // Finds the latest step before the press that is at most 0.125 beat old. With sixteenth
        // steps, a press at 9.37 plus 17 samples at 120 bpm is about 0.121 beat past 9.25, so that
        // step is still caught.
        for (const auto& n : steps)
            if (cycle + n.start < pressBeat - 1e-9 && pressBeat - (cycle + n.start) <= 0.125)
                missed = std::max (missed, cycle + n.start);
        // Takes every note of the missed step, as long as it would still be sounding at the press.
        // The exact comparison works because both sides come from the same sum. Velocities scale
        // with the key: a pattern note of 100 under a key of 64 is sent as 50.
        for (const auto& n : steps)
            if (cycle + n.start == missed && cycle + n.start + n.length > pressBeat + 1e-9)
                out.push_back ({ at, true, n.pitch, (int) std::lround (n.velocity * velocity / 127.0), 1 });
        // Repeats the pattern until a cycle that begins after the press adds nothing before the
        // end. The cycle holding the press may be empty too, when its steps are all over, and must
        // not end the loop.
        for (double base = cycle;; base += length)
        {
            bool any = false;
            for (const auto& n : steps)
            {
                const auto beat = base + n.start;
                // Steps before the press are left out here; the one that may still sound was added
                // above.
                if (beat < pressBeat - 1e-9)
                    continue;
                const auto s = sampleOf (beat, origin, originAt);
                if (s >= to)
                    continue;
                any = true;
                out.push_back ({ s, true, n.pitch, (int) std::lround (n.velocity * velocity / 127.0), 1 });
            }
            if (! any && base > pressBeat)
                break;
        }
        // Cycles are added in order but notes within one need not be; a stable sort keeps the
        // pattern's order among notes at the same sample.
        std::stable_sort (out.begin(), out.end(), [] (const Sent& a, const Sent& b) { return a.sample < b.sample; });
        return out;
    }

private:
    std::vector<std::pair<int64_t, juce::MidiMessage>> input;
};

/** The note-ons as (sample, pitch, velocity), sorted, for comparing with a model. */
std::vector<std::tuple<int64_t, int, int>> ons (const std::vector<Sent>& list)
{
    // Leaves out the channel and sorts chords by pitch, so the order of notes within a sample does
    // not matter. Doubled notes stay in the list and make the comparison fail.
    std::vector<std::tuple<int64_t, int, int>> out;
    for (const auto& s : list)
        out.emplace_back (s.sample, s.pitch, s.velocity);
    std::sort (out.begin(), out.end());
    return out;
}

// Swing and humanize are left at their default of 0, so that tests can count on steps a quarter of
// a beat apart.
void arpStyle (Session& s)
{
    s.set ("keys", 2.0f);     // Strip
    s.set ("keysPlay", 1.0f); // Style
    s.set ("mode", 2.0f);     // Arp
    s.set ("arp", 0.0f);      // Cascade
    s.set ("rate", 3.0f);     // 1/16
}

// Call it once every key is up and the run has gone on past the release, because a note still held
// counts as stuck. The messages may use front() since gtest evaluates them only on failure, when
// the list has an entry.
void expectClean (const Session& s)
{
    EXPECT_TRUE (s.ledger.faults.empty()) << s.ledger.faults.size() << " faults, the first: " << s.ledger.faults.front();
    EXPECT_TRUE (s.ledger.stillSounding().empty()) << "stuck: " << s.ledger.stillSounding().front();
}
} // namespace

TEST (PerformStyleKeys, APatternPlaysOnTheHostsGridAt120And97BpmAndFromThePressWhenStopped)
{
    struct Case
    {
        const char* what;
        double bpm;
        bool playing;
        double startBeat;
        double pressBeat; // on the host's grid; stopped, the press starts the plug-in's own
        int velocity;
    };
    const std::vector<Case> cases {
        { "120 bpm, on a step", 120.0, true, 0.0, 6.5, 127 },
        { "120 bpm, between steps", 120.0, true, 0.0, 9.37, 127 },
        { "97 bpm, from mid-song", 97.0, true, 31.0, 37.61, 90 },
        { "97 bpm, a second bar", 97.0, true, 0.0, 5.2, 64 },
        { "stopped at 97 bpm", 97.0, false, 0.0, 3.33, 127 },
        { "stopped at 120 bpm", 120.0, false, 12.0, 13.0, 100 },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        Session s;
        arpStyle (s);
        s.bpm = c.bpm;
        s.playing = c.playing;
        s.startBeat = c.startBeat;
        // The 17 samples put the press just after the beat, so a case that names a step, such as
        // 6.5, also needs the step it missed by a moment.
        const auto at = s.sampleOf (c.pressBeat, c.startBeat, 0) + 17;
        const auto to = at + (int64_t) (9.0 * s.samplesPerBeat());
        s.press (50, at, c.velocity); // D3: the second card, one bar of Fm7
        s.release (50, to);
        // Runs on past the release: the comparison covers the entire run, so a note started after
        // the key went up would show as an extra one.
        s.runTo (to + 4096);

        // With the host stopped, beat 0 is the press itself and startBeat plays no part; otherwise
        // the grid runs from startBeat at sample 0.
        const auto expected = c.playing ? s.expectedOns (1, at, to, c.startBeat, 0, c.velocity)
                                        : s.expectedOns (1, at, to, 0.0, at, c.velocity);
        // Nine beats of sixteenths hold 36 steps. The bound keeps an empty model from matching an
        // empty output.
        ASSERT_GT (expected.size(), 30u);
        EXPECT_EQ (ons (s.onsFrom (0)), ons (expected));
        expectClean (s);
    }
}

TEST (PerformStyleKeys, APressUpToA32ndLateSoundsTheStepItMissedOtherwiseTheNextStep)
{
    // 1/16 steps at 120 bpm are 6000 samples apart; a 32nd note is 3000.
    struct Case
    {
        int64_t late; // samples after a step
        bool soundsAtThePress;
    };
    // 2999 and 3001 stand on either side of the limit; the exact 3000 is not tried.
    for (const auto& c : std::vector<Case> { { 0, true }, { 1, true }, { 2999, true }, { 3001, false }, { 5000, false } })
    {
        SCOPED_TRACE (c.late);
        Session s;
        arpStyle (s);
        // Beat 8.75 is sample 210000. A press 2999 later sounds at 212999, while one 3001 later
        // waits for 216000.
        const auto step = (int64_t) s.sampleOf (8.75, 0.0, 0);
        s.press (48, step + c.late);
        s.release (48, step + 30000);
        s.runTo (step + 40000);
        const auto first = s.onsFrom (0);
        ASSERT_FALSE (first.empty());
        EXPECT_EQ (first.front().sample, c.soundsAtThePress ? step + c.late : step + 6000);
        expectClean (s);
    }
}

TEST (PerformStyleKeys, ANewerKeyTakesOverOnTheGridAndReleasingItReturnsToTheKeyHeldBefore)
{
    Session s;
    arpStyle (s);
    const auto spb = s.samplesPerBeat();
    // Both presses come a little after a step, at 24100 and about beat 5.1, so each key starts by
    // sounding the step it just missed.
    const auto a = (int64_t) (1.0 * spb) + 100, b = (int64_t) (5.1 * spb), backAt = (int64_t) (7.3 * spb);
    const auto end = (int64_t) (10.05 * spb);
    s.press (48, a);  // C: the first card
    s.press (50, b);  // Fm7 over it
    s.release (50, backAt);
    s.release (48, end);
    s.runTo (end + 48000);

    const auto first = s.slotChord (0), second = s.slotChord (1);
    const auto in = [] (const std::vector<int>& chord, int pitch) { return std::find (chord.begin(), chord.end(), pitch) != chord.end(); };

    // Each key's notes are its chord's, at its pattern's own grid places.
    EXPECT_EQ (ons (s.onsFrom (a, b)), ons (s.expectedOns (0, a, b, 0.0, 0)));
    EXPECT_EQ (ons (s.onsFrom (b, backAt)), ons (s.expectedOns (1, b, backAt, 0.0, 0)));
    // The return is modelled as a new press of the first card at backAt. Beat 7.3 is 0.05 past the
    // step at 7.25, so that step sounds at the very moment of the release.
    EXPECT_EQ (ons (s.onsFrom (backAt, end)), ons (s.expectedOns (0, backAt, end, 0.0, 0)));

    // What the older key sounded ends at the takeover, and the other way round.
    for (const auto& x : s.sent)
    {
        if (x.on && x.sample >= b && x.sample < backAt)
        {
            EXPECT_TRUE (in (second, x.pitch)) << x;
        }
        if (x.on && x.sample >= backAt && x.sample < end)
        {
            EXPECT_TRUE (in (first, x.pitch)) << x;
        }
        // The end itself is allowed, since the last note-offs are sent there.
        EXPECT_LE (x.sample, end) << "a note after the last key let go: " << x;
    }
    expectClean (s);
}

TEST (PerformStyleKeys, ReleasingTheLastKeyEndsEveryNoteAtTheRelease)
{
    for (const auto mode : { 1.0f, 2.0f }) // Rhythm, Arp
    {
        SCOPED_TRACE (mode);
        Session s;
        arpStyle (s);
        s.set ("mode", mode);
        // Full gate makes notes last their whole step, so the release is more likely to cut into
        // one that is sounding.
        s.set ("gate", 1.0f);
        const auto up = (int64_t) (3.6 * s.samplesPerBeat()) + 7;
        s.press (48, 1000);
        s.release (48, up);
        s.runTo (up + 100000);
        // Messages are read in the order they were sent, so the last one for a pitch decides
        // whether it was left on.
        std::map<int, bool> sounding;
        for (const auto& x : s.sent)
        {
            if (x.sample > up)
                ADD_FAILURE() << "after the release: " << x;
            sounding[x.pitch] = x.on;
        }
        for (const auto& [pitch, on] : sounding)
            EXPECT_FALSE (on) << pitch;
        expectClean (s);
    }
}

TEST (PerformBassChannel, TheLowestNoteOfEveryChordGoesOutOnTheBassChannelAndItsNoteOffFollows)
{
    struct Case
    {
        const char* what;
        std::function<void (Session&)> play;
    };
    // Each case starts chords by a different route, and ends them as well, so that one check of
    // channels and note-offs covers them all.
    const std::vector<Case> cases {
        { "the strip's playback", [] (Session& s) { s.processor.engine.play(); s.runTo (200000); s.processor.engine.stop(); s.runTo (210000); } },
        { "following the host", [] (Session& s)
          {
              s.set ("follow", 1.0f);
              s.runTo (200000);
              s.playing = false;
              // Following is switched off after the host has stopped, and the run goes on so that
              // the remaining notes can end.
              s.set ("follow", 0.0f);
              s.runTo (210000);
          } },
        { "a pad", [] (Session& s)
          {
              // The pitches are out of order, so the bass must be 55, the lowest, and not the 64
              // that comes first.
              s.processor.engine.audition ({ 64, 55, 60 });
              s.runTo (1000);
              s.processor.engine.releaseAudition();
              s.runTo (2000);
          } },
        { "chord keys", [] (Session& s)
          {
              s.set ("keys", 2.0f);
              s.press (48, 10);
              s.press (50, 5000);
              s.release (48, 9000);
              s.release (50, 20000);
              s.runTo (30000);
          } },
        { "style keys", [] (Session& s)
          {
              arpStyle (s);
              s.set ("mode", 1.0f); // Rhythm: chords on the grid
              s.press (50, 10);
              s.release (50, 150000);
              s.runTo (160000);
          } },
    };

    int checkedChords = 0;
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        Session s;
        s.set ("bassChannel", 3.0f);
        s.set ("topline", 0.0f);
        c.play (s);

        // At each sample, the lowest pitch of the chord that starts there is
        // on channel 3 and every other note on channel 1.
        std::map<int64_t, std::vector<Sent>> starts;
        for (const auto& x : s.sent)
            if (x.on)
                starts[x.sample].push_back (x);
        ASSERT_FALSE (starts.empty());
        ++checkedChords;
        for (const auto& [sample, group] : starts)
        {
            // A note that starts alone says nothing about which note of a chord is lowest.
            if (group.size() < 2)
                continue;
            // One above the highest MIDI pitch, so the first note replaces it.
            int lowest = 128;
            for (const auto& x : group)
                lowest = std::min (lowest, x.pitch);
            for (const auto& x : group)
                EXPECT_EQ (x.channel, x.pitch == lowest ? 3 : 1) << sample << " " << x;
        }
        // The ledger keeps channels apart: a note-off on another channel
        // than its note-on would show as a fault and a stuck note.
        expectClean (s);
    }
}

TEST (PerformBassChannel, ChangingTheChannelWhileANoteSoundsEndsItWhereItStarted)
{
    Session s;
    s.set ("keys", 1.0f); // Pads
    s.set ("bassChannel", 2.0f);
    s.press (48, 10);
    s.runTo (1000);
    // The key is still down. Its bass note began on channel 2 and has to end there, not on the new
    // channel 9.
    s.set ("bassChannel", 9.0f);
    s.release (48, 1500);
    s.runTo (3000);
    int bassOns = 0;
    for (const auto& x : s.sent)
        if (x.channel == 2)
            bassOns += x.on ? 1 : 0;
    // Exactly one: changing the channel must not start the note again on the old one. The note-off
    // is left to the ledger.
    EXPECT_EQ (bassOns, 1);
    expectClean (s);
}

TEST (PerformScaleLock, NotesKeysLeaveAloneMoveToTheNearestNoteOfTheScaleATieGoingDown)
{
    struct Case
    {
        int root, scale;
        std::vector<std::pair<int, int>> moves; // played -> sent
    };
    // In C major 61 is one semitone from both 60 and 62 and goes down to 60. In A harmonic minor
    // 67 is one from 68 but two from 65, so it moves up: only ties go down.
    const std::vector<Case> cases {
        { 0, 0, { { 60, 60 }, { 61, 60 }, { 63, 62 }, { 66, 65 }, { 68, 67 }, { 70, 69 }, { 71, 71 } } },   // C major
        { 9, 1, { { 61, 60 }, { 68, 67 }, { 56, 55 }, { 57, 57 } } },                                       // A minor
        { 2, 0, { { 60, 59 }, { 62, 62 }, { 63, 62 }, { 65, 64 }, { 67, 67 }, { 68, 67 }, { 70, 69 } } },   // D major: C ties B/C#
        { 9, 6, { { 66, 65 }, { 67, 68 }, { 70, 69 } } },                                                   // A harmonic minor: G#
        { 7, 5, { { 66, 65 }, { 61, 60 }, { 68, 67 } } },                                                   // G mixolydian
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (juce::String (c.root) + " " + juce::String (c.scale));
        Session s;
        s.set ("scaleLock", 1.0f);
        s.set ("root", (float) c.root);
        s.set ("scale", (float) c.scale);
        int64_t t = 0;
        for (const auto& [played, expected] : c.moves)
        {
            // Keys is at its default, Off, so every note passes through the lock. Channel 2 shows
            // that the lock leaves the channel alone.
            s.press (played, t + 5, 80, 2);
            s.release (played, t + 50, 2);
            // Press and release share one block, and clearing first leaves just the two messages
            // of this move to look at.
            s.sent.clear();
            s.runTo (t + 256);
            ASSERT_EQ (s.sent.size(), 2u) << played;
            EXPECT_EQ (s.sent[0].pitch, expected) << played;
            EXPECT_EQ (s.sent[0].channel, 2);
            EXPECT_EQ (s.sent[1].pitch, expected);
            EXPECT_FALSE (s.sent[1].on);
            t += 256;
        }
        expectClean (s);
    }
}

TEST (PerformScaleLock, ANoteOffEndsTheNoteThatWasSentEvenAfterTheKeyChanged)
{
    Session s;
    s.set ("scaleLock", 1.0f);
    s.set ("root", 0.0f);
    s.set ("scale", 0.0f);
    s.press (61, 0);   // C# -> C in C major
    s.press (60, 100); // C itself: the same pitch sounds once, retriggered
    s.runTo (256);
    // Changed while both keys are held. Looking up 61 again in the new scale would end C#, which
    // never sounded.
    s.set ("root", 2.0f); // D major: C# is in the scale now
    // Nothing is sent here: key 60 still holds the pitch that both keys play, so it ends at 600.
    s.release (61, 300);
    s.runTo (512);
    s.release (60, 600);
    s.press (61, 700); // now C# stays C#
    s.release (61, 800);
    s.runTo (1024);
    const std::vector<std::tuple<int64_t, int, int>> expected { { 0, 60, 127 }, { 100, 60, 127 }, { 700, 61, 127 } };
    EXPECT_EQ (ons (s.onsFrom (0)), expected);
    std::vector<int64_t> offs;
    for (const auto& x : s.sent)
        if (! x.on)
            offs.push_back (x.sample);
    EXPECT_EQ (offs, (std::vector<int64_t> { 100, 600, 800 })) << "the retrigger, the last of the two keys, the C#";
    expectClean (s);
}

TEST (PerformScaleLock, MappedKeysStillPlayChordsAndABypassedNoteOffEndsTheMovedNote)
{
    Session s;
    s.set ("scaleLock", 1.0f);
    s.set ("root", 0.0f);
    s.set ("scale", 0.0f);
    s.set ("keys", 1.0f); // Pads: white keys from C3 play chords, black keys pass
    s.press (49, 0);      // C#3: not mapped, moved to C3
    s.press (52, 10);     // E3: a pad
    s.runTo (256);
    EXPECT_GT (s.onsFrom (0).size(), 2u);
    // 49 lies between 48 and 50, both in C major, and goes down.
    EXPECT_EQ (s.onsFrom (0).front().pitch, 48);
    s.release (49, 300);
    s.release (52, 310);
    // Both releases arrive in bypassed blocks, which still have to end the moved note and the
    // pad's chord.
    s.runTo (512, true);
    s.runTo (1024);
    expectClean (s);
}

TEST (PerformNeverStuck, HeldKeysLeaveNothingSoundingThroughEveryChange)
{
    struct Change
    {
        const char* what;
        std::function<void (Session&)> apply;
        bool bypassed = false;
    };
    // Saved from a session with default parameters, so loading it also turns the keys off while
    // they are held.
    juce::MemoryBlock state;
    {
        Session other;
        other.processor.getStateInformation (state);
    }
    // Each change is made with three keys down. Erasing the first card, for one, leaves a single
    // slot, so the second key's card no longer exists at its index.
    const std::vector<Change> changes {
        { "Keys play to Chord", [] (Session& s) { s.set ("keysPlay", 0.0f); } },
        { "Keys to Pads", [] (Session& s) { s.set ("keys", 1.0f); } },
        { "Keys off", [] (Session& s) { s.set ("keys", 0.0f); } },
        { "Mode to Chords", [] (Session& s) { s.set ("mode", 0.0f); } },
        { "Rate", [] (Session& s) { s.set ("rate", 4.0f); } },
        { "Bass channel", [] (Session& s) { s.set ("bassChannel", 5.0f); } },
        { "Scale lock", [] (Session& s) { s.set ("scaleLock", 1.0f); } },
        { "key", [] (Session& s) { s.set ("root", 4.0f); } },
        { "strip", [] (Session& s) { s.processor.strip.slots.erase (s.processor.strip.slots.begin()); s.processor.stripChanged(); } },
        { "state load", [&state] (Session& s) { s.processor.setStateInformation (state.getData(), (int) state.getSize()); } },
        { "host stops", [] (Session& s) { s.playing = false; } },
        { "host locates", [] (Session& s) { s.startBeat += 13.7; } },
        { "bypass", [] (Session&) {}, true },
    };

    for (const auto style : { true, false })
        for (const auto& change : changes)
        {
            SCOPED_TRACE (juce::String (change.what) + (style ? " (Style)" : " (Chord)"));
            Session s;
            arpStyle (s);
            s.set ("keysPlay", style ? 1.0f : 0.0f);
            s.set ("bassChannel", 2.0f);
            s.press (48, 100);
            s.press (50, 3000);
            s.press (61, 3500, 90, 2); // a note that passes, on the keyboard's own channel
            s.runTo (20000);
            change.apply (s);
            // Only the bypass case uses bypassed blocks, and only here; the releases that follow
            // come in normal ones.
            s.runTo (40000, change.bypassed);
            s.release (48, 41000);
            s.release (50, 42000);
            s.release (61, 43000, 2);
            s.runTo (60000);
            s.set ("keys", 0.0f);
            s.runTo (61000);
            expectClean (s);
        }
}

TEST (PerformState, AStateSavedBeforeThePerformParametersLoadsWithTodaysBehaviour)
{
    Session source;
    // Values other than the defaults, to show that what the old state does contain is still
    // restored.
    source.set ("root", 4.0f);
    source.set ("keys", 2.0f);
    juce::MemoryBlock saved;
    source.processor.getStateInformation (saved);
    auto xml = juce::AudioProcessor::getXmlFromBinary (saved.getData(), (int) saved.getSize());
    ASSERT_NE (xml, nullptr);
    // Removes the elements of the three newer parameters, which gives a state that knows nothing
    // of them.
    for (const auto* id : { "keysPlay", "bassChannel", "scaleLock" })
        xml->removeChildElement (xml->getChildByAttribute ("id", id), true);
    juce::MemoryBlock old;
    juce::AudioProcessor::copyXmlToBinary (*xml, old);

    Session target;
    // Set away from their defaults first, so the load must reset them and not merely leave them as
    // they were.
    target.set ("keysPlay", 1.0f);
    target.set ("bassChannel", 7.0f);
    target.set ("scaleLock", 1.0f);
    target.processor.setStateInformation (old.getData(), (int) old.getSize());
    EXPECT_FALSE (target.processor.keysPlayStyle());
    EXPECT_EQ (target.processor.bassChannel(), 0);
    EXPECT_FALSE (target.processor.scaleLockOn());
    EXPECT_EQ (target.processor.keysMode(), cb::KeysMode::Strip);
    EXPECT_EQ (target.processor.paramValues().root, 4);

    // And it plays as before: a chord key on channel 1, held.
    target.press (48, 10);
    target.runTo (256);
    // The key is never let go, so a note-off, or a note-on at another sample, fails the check.
    for (const auto& x : target.sent)
        EXPECT_TRUE (x.on && x.sample == 10 && x.channel == 1) << x;
}
