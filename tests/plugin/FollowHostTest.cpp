#include "PlaybackHarness.h"

#include "engine/MidiFileBuilder.h"
#include "library/Strip.h"
#include "plugin/MidiExport.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <set>

using namespace testing_support;

namespace
{
constexpr double sampleRate = 48000.0;
constexpr int beat = 24000; // samples per beat at 120 bpm

/** One bar: C–E for two beats, then G, with a C on beat 4. */
const std::vector<cb::NoteEvent> bar { { 0.0, 2.0, 60, 100 }, { 0.0, 2.0, 64, 90 }, { 2.0, 2.0, 67, 80 }, { 3.0, 1.0, 72, 70 } };

/** A note at a sample of the host's timeline rather than of one block. */
struct Heard
{
    int64_t sample = 0;
    bool on = false;
    int pitch = 0;
    int velocity = 0;

    bool operator== (const Heard& o) const
    {
        return sample == o.sample && on == o.on && pitch == o.pitch && velocity == o.velocity;
    }
};

std::ostream& operator<< (std::ostream& os, const Heard& h)
{
    return os << (h.on ? "on(" : "off(") << h.pitch << " @" << h.sample << " v" << h.velocity << ")";
}

/** A processor in a host whose transport the test moves, with Follow on. */
struct FollowingHost : Host
{
    FollowingHost() : Host (sampleRate)
    {
        setFollow (true);
        processor.engine.setSequence (notes (bar), 4.0, true);
    }

    void setFollow (bool on)
    {
        processor.getParameters()[VantorChordsProcessor::parameterIds().indexOf ("follow")]->setValueNotifyingHost (on ? 1.0f : 0.0f);
    }

    double samplesPerBeat() const { return sampleRate * 60.0 / playHead.bpm.value_or (120.0); }

    /** One block of a playing host that reports its position. */
    std::vector<Written> at (double hostBeat, int numSamples)
    {
        playHead.playing = true;
        playHead.ppq = hostBeat;
        return block (numSamples);
    }

    /** Plays on from the host beat, block after block, with block sizes
        taken from the list in turn; returns what was written, at samples
        counted from the first block's start. Each block reports the
        position unless `reports` is false after the first. */
    std::vector<Heard> run (double from, int64_t totalSamples, const std::vector<int>& sizes, bool reports = true)
    {
        std::vector<Heard> heard;
        int64_t done = 0;
        for (size_t i = 0; done < totalSamples; ++i)
        {
            const auto n = (int) std::min<int64_t> (sizes[i % sizes.size()], totalSamples - done);
            playHead.answers = reports || i == 0;
            for (const auto& w : at (from + (double) done / samplesPerBeat(), n))
                heard.push_back ({ done + w.sample, w.on, w.pitch, w.velocity });
            done += n;
        }
        playHead.answers = true;
        return heard;
    }
};

/** The notes of the bar repeated from beat 0, at exact samples of the
    timeline (events at equal samples in the sequence's order). */
std::vector<Heard> expectedLoops (int64_t totalSamples, double samplesPerBeat)
{
    std::vector<Heard> expected;
    for (int cycle = 0;; ++cycle)
    {
        struct Ev
        {
            double beat;
            bool on;
            const cb::NoteEvent* note;
        };
        std::vector<Ev> events;
        for (const auto& n : bar)
        {
            events.push_back ({ n.start, true, &n });
            events.push_back ({ n.start + n.length, false, &n });
        }
        std::stable_sort (events.begin(), events.end(), [] (const Ev& a, const Ev& b)
                          { return a.beat != b.beat ? a.beat < b.beat : (! a.on && b.on); });
        for (const auto& e : events)
        {
            const auto sample = (int64_t) std::ceil ((cycle * 4.0 + e.beat) * samplesPerBeat - 1e-6);
            if (sample >= totalSamples)
                return expected;
            expected.push_back ({ sample, e.on, e.note->pitch, e.on ? e.note->velocity : 0 });
        }
    }
}

/** Checks a stream for doubled notes (an on for a pitch that sounds without
    an off first) and returns the pitches left sounding. */
std::set<int> soundingAfter (const std::vector<Written>& stream)
{
    std::set<int> sounding;
    for (const auto& w : stream)
    {
        if (w.on)
            EXPECT_TRUE (sounding.insert (w.pitch).second) << "doubled note " << w;
        else
            sounding.erase (w.pitch);
    }
    return sounding;
}
} // namespace

TEST (FollowHost, StartsAtTheHostsPositionWithTheChordsThatSpanIt)
{
    struct Case
    {
        const char* what;
        double from;
        std::vector<Written> firstBlock; // 13000 samples
    };
    const Case cases[] {
        { "at beat 0", 0.0, { on (0, 60, 100), on (0, 64, 90) } },
        { "mid-chord", 1.25, { on (0, 60, 100), on (0, 64, 90) } },
        { "later in the bar", 2.5, { on (0, 67, 80), on (beat / 2, 72, 70) } },
        { "a later bar: the beat modulo the loop", 9.5, { on (0, 60, 100), on (0, 64, 90), off (beat / 2, 60), off (beat / 2, 64), on (beat / 2, 67, 80) } },
        { "a count-in before beat 0", -0.5, { on (beat / 2, 60, 100), on (beat / 2, 64, 90) } },
        { "exactly on a chord change: the chord that ends there does not sound", 2.0, { on (0, 67, 80) } },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        FollowingHost host;
        EXPECT_EQ (host.at (c.from, 13000), c.firstBlock);
        EXPECT_TRUE (host.processor.isFollowingHost());
        EXPECT_FALSE (host.processor.engine.isPlaying()) << "our own loop is not running";
    }
}

TEST (FollowHost, BlockSizesAndTempoDoNotChangeWhatIsHeard)
{
    struct Case
    {
        const char* what;
        double bpm;
        std::vector<int> sizes;
        bool reports; // false: only the first block reports, as LV2 hosts do
    };
    const Case cases[] {
        { "one sample", 120.0, { 1 }, true },
        { "64", 120.0, { 64 }, true },
        { "4096", 120.0, { 4096 }, true },
        { "changing sizes", 120.0, { 1, 7, 512, 4096, 100, 333, 2048 }, true },
        { "changing sizes at 133 bpm", 133.0, { 480, 17, 4096, 1000 }, true },
        { "reported once, at 97 bpm", 97.0, { 256, 1024, 3 }, false },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        FollowingHost host;
        host.playHead.bpm = c.bpm;
        const auto total = (int64_t) (13 * host.samplesPerBeat()); // three loops and a bit
        EXPECT_EQ (host.run (0.0, total, c.sizes, c.reports), expectedLoops (total, host.samplesPerBeat()));
    }
}

TEST (FollowHost, StopsJumpsAndTempoChanges)
{
    FollowingHost host;
    host.at (0.0, beat / 2); // C–E sounding

    // A tempo change that the position continues through is not a jump: G
    // comes 1.5 beats later at 60 bpm.
    host.playHead.bpm = 60.0;
    EXPECT_TRUE (host.at (0.5, 1000).empty());
    EXPECT_EQ (host.at (0.5 + 1000.0 / 48000.0, 2 * 48000), (std::vector<Written> { off (71000, 60), off (71000, 64), on (71000, 67, 80) }));
    host.playHead.bpm = 120.0;

    struct Step
    {
        const char* what;
        double to;
        std::vector<Written> expected;
    };
    // A jump ends only the notes that do not sound at the new position and
    // starts only those that are missing there.
    const Step jumps[] {
        { "locate forwards inside the bar: G goes on, the C above joins it", 3.5, { on (0, 72, 70) } },
        { "back inside G alone: only the C above ends", 2.5, { off (0, 72) } },
        { "the host's loop wraps back to 0", 0.0, { off (0, 67), on (0, 60, 100), on (0, 64, 90) } },
        { "locate backwards inside one chord: it goes on sounding", 1.0, {} },
        { "the same chord a bar later: it goes on sounding", 5.0, {} },
        { "locate far forwards", 402.5, { off (0, 60), off (0, 64), on (0, 67, 80) } },
        { "a tempo jump that the host shows as a new position", 0.25, { on (0, 60, 100), on (0, 64, 90), off (0, 67) } },
    };
    for (const auto& j : jumps)
    {
        SCOPED_TRACE (j.what);
        EXPECT_EQ (host.at (j.to, 100), j.expected);
    }

    // The host stopping ends the notes at the block's first sample.
    host.playHead.playing = false;
    EXPECT_EQ (host.block (512), (std::vector<Written> { off (0, 60), off (0, 64) }));
    EXPECT_TRUE (host.block (512).empty());
    EXPECT_FALSE (host.processor.isFollowingHost());
}

TEST (FollowHost, SwitchingFollowWhilePlaying)
{
    FollowingHost host;
    host.setFollow (false);
    EXPECT_TRUE (host.at (2.5, 512).empty()) << "Off: the host playing plays nothing";
    host.setFollow (true);
    EXPECT_EQ (host.at (2.5 + 512.0 / beat, 512), (std::vector<Written> { on (0, 67, 80) }));
    host.setFollow (false);
    EXPECT_EQ (host.at (2.5 + 1024.0 / beat, 512), (std::vector<Written> { off (0, 67) }));
    EXPECT_FALSE (host.processor.isFollowingHost());

    // Our own loop started while the host plays gives way when Follow comes on.
    host.processor.engine.play();
    EXPECT_EQ (host.at (3.0, 512), (std::vector<Written> { on (0, 60, 100), on (0, 64, 90) }));
    host.setFollow (true);
    EXPECT_EQ (host.at (3.0 + 512.0 / beat, 512), (std::vector<Written> { off (0, 60), off (0, 64), on (0, 67, 80), on (0, 72, 70) }));
    EXPECT_FALSE (host.processor.engine.isPlaying());
}

TEST (FollowHost, HostsThatReportOnlyATimeInSamples)
{
    // jalv passes the JACK transport's frame; the beat comes from it at the
    // host's tempo (or 120 bpm).
    FollowingHost host;
    host.playHead.playing = true;
    host.playHead.samples = (int64_t) (1.5 * beat);
    EXPECT_EQ (host.block (beat), (std::vector<Written> { on (0, 60, 100), on (0, 64, 90), off (beat / 2, 60), off (beat / 2, 64), on (beat / 2, 67, 80) }));

    // Blocks without a report continue from where the last one ended.
    host.playHead.answers = false;
    EXPECT_EQ (host.block (beat), (std::vector<Written> { on (beat / 2, 72, 70) }));
    host.playHead.answers = true;
    host.playHead.playing = false;
    EXPECT_EQ (host.block (64), (std::vector<Written> { off (0, 67), off (0, 72) }));
}

TEST (FollowHost, APreviewPausesFollowingAndFollowingResumesAtTheHostsPosition)
{
    FollowingHost host;
    auto& engine = host.processor.engine;
    host.at (0.0, beat); // C–E sounding

    engine.setSequence (notes ({ { 0.0, 1.0, 70, 100 } }), 1.0, false);
    engine.play();
    EXPECT_EQ (host.at (1.0, beat / 2), (std::vector<Written> { off (0, 60), off (0, 64), on (0, 70, 100) }));
    EXPECT_FALSE (host.processor.isFollowingHost());
    EXPECT_EQ (host.at (1.5, beat), (std::vector<Written> { off (beat / 2, 70) }));
    EXPECT_TRUE (host.at (2.5, 64).empty()) << "the preview's sequence is still there";

    // The strip's loop comes back: following picks up at the host's beat.
    engine.setSequence (notes (bar), 4.0, true);
    EXPECT_EQ (host.at (2.5 + 64.0 / beat, 64), (std::vector<Written> { on (0, 67, 80) }));
    EXPECT_TRUE (host.processor.isFollowingHost());
}

TEST (FollowHost, AChangedStripKeepsItsPlaceAndItsNotes)
{
    FollowingHost host;
    host.at (0.0, beat);
    auto changed = bar;
    changed[1].pitch = 63; // C minor instead of C major
    host.processor.engine.setSequence (notes (changed), 4.0, true);
    EXPECT_EQ (host.at (1.0, 64), (std::vector<Written> { on (0, 63, 90), off (0, 64) })) << "C goes on sounding";
}

TEST (FollowHost, BypassReleasesAndResumesAtTheHostsPosition)
{
    FollowingHost host;
    host.at (0.0, beat);
    host.playHead.ppq = 1.0;
    EXPECT_EQ (host.block (beat, true), (std::vector<Written> { off (0, 60), off (0, 64) }));
    host.playHead.ppq = 2.0;
    host.block (beat, true);
    EXPECT_EQ (host.at (3.0, 64), (std::vector<Written> { on (0, 67, 80), on (0, 72, 70) }));
}

TEST (FollowHost, NoStuckOrDoubledNotesWhateverTheHostDoes)
{
    // A long, seeded, random script of starts, stops, locates, tempo and
    // block-size changes, Follow switches, bypasses, strip changes, our own
    // Play and auditions.
    FollowingHost host;
    juce::Random random (1234);
    std::vector<Written> stream;
    double hostBeat = 0.0;
    for (int i = 0; i < 3000; ++i)
    {
        const auto choice = random.nextInt (100);
        if (choice < 4)
            host.playHead.playing = ! host.playHead.playing;
        else if (choice < 8)
            hostBeat = random.nextDouble() * 40.0 - 2.0;
        else if (choice < 10)
            host.playHead.bpm = 40.0 + random.nextInt (200);
        else if (choice < 12)
            host.setFollow (random.nextBool());
        else if (choice < 14)
            host.processor.engine.setSequence (notes (random.nextBool() ? bar : std::vector<cb::NoteEvent> { { 0.5, 1.0, 64, 80 } }), 4.0, true);
        else if (choice < 15)
            host.processor.engine.play();
        else if (choice < 16)
            host.processor.engine.stop();
        else if (choice < 17)
            host.processor.engine.audition ({ 60, 67 });
        else if (choice < 18)
            host.processor.engine.releaseAudition();

        host.playHead.ppq = hostBeat;
        host.playHead.answers = random.nextInt (4) != 0;
        const auto n = random.nextInt ({ 1, 4097 });
        for (const auto& w : host.block (n, random.nextInt (30) == 0))
            stream.push_back (w);
        if (host.playHead.playing)
            hostBeat += n / host.samplesPerBeat();
    }

    host.processor.engine.stop();
    host.processor.engine.releaseAudition();
    host.playHead.playing = false;
    host.playHead.answers = true;
    for (const auto& w : host.block (64))
        stream.push_back (w);
    EXPECT_TRUE (soundingAfter (stream).empty()) << "notes left sounding after everything stopped";
}

TEST (FollowHost, OneLoopFromBeatZeroIsTheExportedFile)
{
    // An arpeggiated, swung, humanized progression with its top line: what
    // the host records equals the MIDI file that DRAG MIDI writes, note for
    // note, at the samples of the file's ticks at the host's tempo.
    FollowingHost host;
    auto& processor = host.processor;
    const auto& library = VantorChordsProcessor::library();
    ASSERT_FALSE (library.entries.empty());
    processor.strip = cb::toStrip (library.entries[3]);
    for (const auto& [id, value] : { std::pair { "mode", 2.0f }, { "arp", 3.0f }, { "swing", 0.3f }, { "humanize", 0.6f } })
        processor.getParameters()[VantorChordsProcessor::parameterIds().indexOf (id)]->setValueNotifyingHost (
            processor.apvts.getParameterRange (id).convertTo0to1 (value));
    processor.seed = 99;
    processor.rebuildPreview();

    // 125 bpm at 48 kHz: a tick of a 960-per-quarter file is 24 samples.
    host.playHead.bpm = 125.0;
    const auto exported = cb::exportNotes (processor.strip, processor.paramValues(), processor.seed, cb::ExportTarget::strip());
    ASSERT_TRUE (exported.has_value());
    const auto file = cb::buildMidiFile (exported->notes, exported->lengthBeats, 125.0);
    const auto loopSamples = (int64_t) std::llround (exported->lengthBeats * host.samplesPerBeat());
    // One sample more, for the note-offs at the loop's end.
    auto heard = host.run (0.0, loopSamples + 1, { 512, 1000, 64 });
    heard.erase (std::remove_if (heard.begin(), heard.end(), [&] (const Heard& h) { return h.sample == loopSamples && h.on; }),
                 heard.end());

    // Per pitch, the ons and offs in order, with their samples.
    using Track = std::map<int, std::vector<std::tuple<bool, int, int64_t>>>;
    // The file's notes as one MIDI channel plays them: a note that starts
    // while the same pitch sounds retriggers it, and the pitch ends with the
    // last note that holds it (the top line and the arpeggio can overlap).
    Track fromFile, fromHost;
    std::map<int, int> holds;
    const auto& track = *file.getTrack (0);
    for (const auto* holder : track)
    {
        const auto& m = holder->message;
        const auto pitch = m.getNoteNumber();
        const auto sample = (int64_t) m.getTimeStamp() * 24;
        if (m.isNoteOn())
        {
            if (holds[pitch]++ > 0)
                fromFile[pitch].emplace_back (false, 0, sample);
            fromFile[pitch].emplace_back (true, m.getVelocity(), sample);
        }
        else if (m.isNoteOff() && --holds[pitch] == 0)
        {
            fromFile[pitch].emplace_back (false, 0, sample);
        }
    }
    for (const auto& h : heard)
        fromHost[h.pitch].emplace_back (h.on, h.velocity, h.sample);

    ASSERT_EQ (fromHost.size(), fromFile.size());
    for (const auto& [pitch, events] : fromFile)
    {
        SCOPED_TRACE (pitch);
        ASSERT_EQ (fromHost[pitch].size(), events.size());
        for (size_t i = 0; i < events.size(); ++i)
        {
            const auto& [isOn, velocity, sample] = events[i];
            const auto& [hostOn, hostVelocity, hostSample] = fromHost[pitch][i];
            EXPECT_EQ (hostOn, isOn);
            EXPECT_EQ (hostVelocity, velocity);
            // The file rounds to its ticks; the plug-in plays the exact beat.
            EXPECT_LE (std::abs (hostSample - sample), 13) << "event " << i;
        }
    }
}
