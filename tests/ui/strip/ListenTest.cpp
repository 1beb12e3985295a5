// The plug-in listening: the HEARD line, REC on the strip and MIDI files
// dropped on the strip or imported from the library, through the editor's
// real handlers, its frame clock and processBlock.
#include "library/StripVoicing.h"
#include "plugin/PlaybackHarness.h"
#include "support/MouseEvents.h"
#include "ui/editor/VantorChordsEditor.h"
#include "ui/theme/Theme.h"

#include <gtest/gtest.h>

#include <memory>

namespace
{
using namespace testing_support;

// The step of the editor's clock. `block` pairs one such step with an audio block lasting 50 ms,
// so editor time and audio time run at different rates in these tests.
constexpr double frame = 1.0 / 60.0;
constexpr int blockSamples = 2400; // a tenth of a beat at 48 kHz and 120 bpm

// A one-chord slot with bass -1, an empty numeral and the default length.
cb::StripSlot card (int root, cb::Quality quality)
{
    cb::StripSlot s;
    s.chord = { root, quality, -1, "" };
    return s;
}

// Drives the processor and editor by hand. Audio moves when `block` is called, editor time when
// `run` is called, and change and timer callbacks are called directly, so no test waits for a
// message loop.
class ListenTest : public ::testing::Test
{
public:
    ListenTest()
    {
        processor().strip.add (card (0, cb::Quality::Minor));
        processor().stripChanged();
        // Key root 0 and scale 0 are the C major that the expected names and numerals below are
        // worked out in.
        setChoice ("root", 0);
        setChoice ("scale", 0);
        editor->changeListenerCallback (nullptr);
        run (0.3);
        // Clearing the history last lets a test count its own steps: after one undo, `canUndo`
        // must be false.
        processor().history.clear();
    }

    VantorChordsProcessor& processor() { return host.processor; }

    void setChoice (const char* id, int index)
    {
        auto* p = processor().apvts.getParameter (id);
        p->setValueNotifyingHost (p->convertTo0to1 ((float) index));
        // The timer is called here directly, so its work on the new value is done before the next
        // line of the test.
        processor().timerCallback();
    }

    void run (double seconds)
    {
        // The small tolerance stops rounding in the repeated additions from adding a frame: `run
        // (frame)` makes one call and `run (0.3)` makes 18.
        for (auto end = now + seconds; now < end - 1.0e-9;)
        {
            now += frame;
            editor->frameCallback (now);
        }
    }

    /** One audio block with these notes coming in (pitch > 0 down, < 0 up),
        then a frame of the editor; what left the plug-in. */
    std::vector<Written> block (const std::vector<int>& notes = {})
    {
        juce::AudioBuffer<float> buffer (0, blockSamples);
        host.midi.clear();
        // The events share sample 0 and keep the order of the list. A pitch that is released and
        // struck again in one block must therefore have its negative entry first.
        for (const int n : notes)
            host.midi.addEvent (n > 0 ? juce::MidiMessage::noteOn (1, n, (juce::uint8) 100) : juce::MidiMessage::noteOff (1, -n), 0);
        // `host.midi` is both input and output: `processBlock` rewrites it in place, and `written`
        // reads what is left there.
        processor().processBlock (buffer, host.midi);
        run (frame);
        return written (host.midi);
    }

    /** Keeps the keys as they are for so many beats. */
    void hold (double beats)
    {
        // Ten blocks make a beat, so `hold (3.6)` runs 36 of them.
        for (int i = 0; i < juce::roundToInt (beats * 10.0); ++i)
            block();
    }

    // The keys go down in one block and up in a later one, so they are down for a tenth of a beat
    // longer than `beats`: 1.0 gives 1.1 beats.
    void play (const std::vector<int>& pitches, double beats)
    {
        block (pitches);
        hold (beats);
        std::vector<int> ups;
        for (const int p : pitches)
            ups.push_back (-p);
        block (ups);
    }

    // The same click starts a take and ends it, so tests call this in pairs unless the strip ends
    // the take itself.
    void clickRec()
    {
        MouseEvents mouse (editor->strip.captureButton);
        mouse.click ({ 26.0f, 9.0f });
    }

    Host host;
    // Declared after `host`, so the editor is built once the processor exists and destroyed before
    // it.
    std::unique_ptr<VantorChordsEditor> editor = std::make_unique<VantorChordsEditor> (host.processor);
    double now = 100.0;
};

// What the heard line shows while no chord is held. The explicit UTF-8 pointer is needed because a
// plain char literal given to `juce::String` is taken as ASCII.
const juce::String dash (juce::CharPointer_UTF8 ("\xe2\x80\x94"));

TEST_F (ListenTest, TheHeardLineNamesWhatIsPlayedInTheKeyWithKeysOff)
{
    auto& heard = editor->heardChord;
    EXPECT_TRUE (heard.isVisible());
    EXPECT_EQ (heard.text, dash);

    const auto out = block ({ 52, 55, 60 });
    EXPECT_EQ (out, (std::vector<Written> { on (0, 52), on (0, 55), on (0, 60) })) << "what is played passes through";
    EXPECT_EQ (heard.text, "C/E");
    // Pitch 60 is in both chords. Its release comes first in the list, so it ends up held and the
    // four keys D F A C read as Dm7.
    block ({ -52, -55, -60, 50, 53, 57, 60 });
    EXPECT_EQ (heard.text, "Dm7");

    // Spelled in the key, as a card in that key is: A# D F in Bb major.
    setChoice ("root", 10);
    block ({ -50, -53, -57, -60, 58, 62, 65 });
    EXPECT_EQ (heard.text, Theme::pretty ("Bb"));
    block ({ -58, -62, -65 });
    EXPECT_EQ (heard.text, dash);

    // With keys playing the pads, keys are not heard as chords.
    setChoice ("keys", 1);
    // The line's visibility is checked after a further frame of the editor.
    run (frame);
    EXPECT_FALSE (heard.isVisible());
}

TEST_F (ListenTest, RecordTurnsEachChordPlayedIntoACardAsOneUndoStep)
{
    // A copy by value, so it stays as it was while the take changes the strip.
    const auto before = processor().strip;
    clickRec();
    ASSERT_TRUE (editor->strip.captureButton.isCapturing());

    play ({ 48, 52, 55 }, 1.0);            // C, then all keys up
    block ({ 45, 48 });                    // a sixteenth's passing dyad ...
    block ({ -45, -48 });
    block ({ 50, 53, 57 });                // ... Dm, held into G7 without a gap
    hold (1.0);
    block ({ -50, -53, -57, 43, 47, 50, 53 });
    hold (1.0);
    // A card is added when its chord ends. The strip now has the fixture's card, C and Dm; the
    // second click on REC ends G7 and adds the fourth. The dyad, down for a single block, gave
    // none.
    EXPECT_EQ (processor().strip.slots.size(), 3u) << "G7 still held";
    clickRec();
    EXPECT_FALSE (editor->strip.captureButton.isCapturing());

    const auto& slots = processor().strip.slots;
    ASSERT_EQ (slots.size(), 4u);
    EXPECT_EQ (slots[1].chord, (cb::RelChord { 0, cb::Quality::Major, -1, "I" }));
    EXPECT_EQ (slots[2].chord, (cb::RelChord { 2, cb::Quality::Minor, -1, "ii" }));
    // The numeral is plain "V" although the chord is a seventh, because the quality is held in its
    // own field.
    EXPECT_EQ (slots[3].chord, (cb::RelChord { 7, cb::Quality::Dominant7, -1, "V" }));
    for (size_t i = 1; i < 4; ++i)
        EXPECT_EQ (slots[i].lengthBars, 1.0) << "the host is not playing: one bar each";
    editor->changeListenerCallback (nullptr); // the change message, as the message loop delivers it
    EXPECT_EQ (editor->strip.cards().size(), 4u) << "the strip shows the cards";

    ASSERT_TRUE (editor->undo());
    EXPECT_EQ (processor().strip, before) << "the take is one step";
    EXPECT_FALSE (processor().history.canUndo());
}

TEST_F (ListenTest, WhileTheHostPlaysACardLastsAsLongAsItsChordWasHeld)
{
    host.playHead.playing = true;
    host.playHead.ppq = 0.0;
    // One block runs with the transport playing before REC is clicked.
    block();
    clickRec();
    play ({ 45, 48, 52 }, 8.0);  // two bars
    play ({ 41, 45, 48 }, 2.0);  // half a bar
    play ({ 43, 47, 50 }, 3.6);  // about a bar
    clickRec();

    const auto& slots = processor().strip.slots;
    ASSERT_EQ (slots.size(), 4u);
    // Lengths come out rounded, not raw. Counting the extra block in `play`, the chords last 8.1,
    // 2.1 and 3.7 beats, or 2.025, 0.525 and 0.925 bars of four beats, and become 2, 0.5 and 1.
    EXPECT_EQ (slots[1].lengthBars, 2.0);
    EXPECT_EQ (slots[2].lengthBars, 0.5);
    EXPECT_EQ (slots[3].lengthBars, 1.0);
}

TEST_F (ListenTest, AFullStripEndsTheTakeWithItsNotice)
{
    // With the fixture's own card this makes 15, one short of the 16 a strip holds. The remainder
    // keeps the roots within 0 to 11.
    for (int i = 0; i < 14; ++i)
        processor().strip.add (card (i % 12, cb::Quality::Major));
    processor().stripChanged();
    editor->changeListenerCallback (nullptr);
    processor().history.clear();
    ASSERT_EQ (processor().strip.slots.size(), 15u);

    clickRec();
    block ({ 48, 52, 55 });
    hold (1.0);
    block ({ -48, -52, -55, 53, 57, 60 }); // F starts: C is the sixteenth card
    hold (1.0);
    EXPECT_EQ (processor().strip.slots.size(), 16u);
    EXPECT_FALSE (editor->strip.captureButton.isCapturing());
    EXPECT_FALSE (editor->strip.captureButton.getToggleState());
    // The animation's target is checked, not its current value, so the result does not depend on
    // how far the fade has got.
    EXPECT_EQ (editor->strip.drop().fullNotice().target, 1.0f);
    // F was still held when the take ended, so its release must not add a card.
    block ({ -53, -57, -60 });
    EXPECT_EQ (processor().strip.slots.size(), 16u);

    // Armed on a full strip, it refuses at once.
    clickRec();
    EXPECT_FALSE (editor->strip.captureButton.isCapturing());
    run (StripDropTarget::fullNoticeSeconds + 1.0);
    EXPECT_EQ (editor->strip.drop().fullNotice().target, 0.0f) << "the notice goes after a while";
}

// ---- MIDI files ---------------------------------------------------------------------------

void writeChords (const juce::File& file, const std::vector<std::vector<int>>& bars)
{
    juce::MidiMessageSequence track;
    for (size_t bar = 0; bar < bars.size(); ++bar)
        for (const int p : bars[bar])
        {
            // At 960 ticks to the quarter, a bar of four beats is 3840 ticks, so bar 2 starts at
            // 7680. Each chord ends on the tick where the next begins. Bars are added in order, so
            // pitch 50, shared by the second and third chords, is released before it is struck
            // again.
            track.addEvent (juce::MidiMessage::noteOn (1, p, (juce::uint8) 90), 960.0 * 4.0 * (double) bar);
            track.addEvent (juce::MidiMessage::noteOff (1, p), 960.0 * 4.0 * (double) (bar + 1));
        }
    track.updateMatchedPairs();
    juce::MidiFile midi;
    midi.setTicksPerQuarterNote (960);
    midi.addTrack (track);
    // `FileOutputStream` appends to a file that exists, so the old contents have to go first.
    file.deleteFile();
    juce::FileOutputStream out (file);
    midi.writeTo (out, 1);
}

class MidiDropTest : public ListenTest
{
public:
    // Four bars: Am, Dm, E7, Am. `file` is already constructed when this body runs, as members are
    // initialised before it.
    MidiDropTest() { writeChords (file.getFile(), { { 45, 48, 52 }, { 50, 53, 57 }, { 40, 44, 47, 50 }, { 45, 48, 52 } }); }

    void dropOnStrip()
    {
        const juce::StringArray files { file.getFile().getFullPathName() };
        // A failed ASSERT here returns from this helper but not from the calling test, which is
        // why callers check the prompt for themselves.
        ASSERT_TRUE (editor->strip.isInterestedInFileDrag (files));
        editor->strip.filesDropped (files, 300, 40);
    }

    void press (juce::Button& button)
    {
        MouseEvents mouse (button);
        mouse.click ({ 10.0f, 10.0f });
    }

    // Deletes the file on disk when the fixture is destroyed.
    juce::TemporaryFile file { ".mid" };
};

TEST_F (MidiDropTest, ReplaceTakesTheChordsAndTheDetectedKeyAsOneStep)
{
    EXPECT_FALSE (editor->strip.isInterestedInFileDrag ({ "/tmp/notes.txt" }));
    const auto before = processor().strip;
    dropOnStrip();

    auto& prompt = editor->importPrompt;
    ASSERT_TRUE (prompt.isVisible());
    // Either scale is accepted: the G sharp in E7 belongs to A harmonic minor, while the other
    // notes fit both.
    EXPECT_TRUE (prompt.keyLine == "Key: A Minor" || prompt.keyLine == "Key: A Harmonic Minor") << prompt.keyLine;
    const juce::String sep (juce::CharPointer_UTF8 (" \xe2\x80\x93 "));
    EXPECT_EQ (prompt.chordsLine, "Am" + sep + "Dm" + sep + "E7" + sep + "Am");
    EXPECT_TRUE (prompt.useDetectedKey.getToggleState());

    press (prompt.replaceButton);
    EXPECT_FALSE (prompt.isVisible());
    const auto& slots = processor().strip.slots;
    ASSERT_EQ (slots.size(), 4u);
    // Offsets count semitones from the detected root A: Am is 0, Dm is 5 and E7 is 7. The root
    // parameter counts from C, so A is 9 below.
    EXPECT_EQ (slots[0].chord.rootOffset, 0);
    EXPECT_EQ (slots[1].chord.rootOffset, 5);
    EXPECT_EQ (slots[2].chord, (cb::RelChord { 7, cb::Quality::Dominant7, -1, "V" }));
    const auto values = processor().paramValues();
    EXPECT_EQ (values.root, 9);
    EXPECT_TRUE (values.scale == 1 || values.scale == 6);
    editor->changeListenerCallback (nullptr);
    EXPECT_EQ (editor->strip.cards().size(), 4u);

    ASSERT_TRUE (editor->undo());
    EXPECT_EQ (processor().strip, before);
    EXPECT_EQ (processor().paramValues().root, 0);
    EXPECT_EQ (processor().paramValues().scale, 0);
    EXPECT_FALSE (processor().history.canUndo()) << "strip, key and scale were one step";
}

TEST_F (MidiDropTest, AppendInThePluginsKeyAndCancel)
{
    const auto before = processor().strip;
    dropOnStrip();
    auto& prompt = editor->importPrompt;
    press (prompt.cancelButton);
    EXPECT_FALSE (prompt.isVisible());
    EXPECT_EQ (processor().strip, before);
    EXPECT_FALSE (processor().history.canUndo());

    // Unticked, the key stays C major and the progression keeps its numerals in it.
    dropOnStrip();
    // The box starts ticked, so one click clears it.
    press (prompt.useDetectedKey);
    EXPECT_FALSE (prompt.useDetectedKey.getToggleState());
    press (prompt.appendButton);
    const auto& slots = processor().strip.slots;
    ASSERT_EQ (slots.size(), 5u);
    EXPECT_EQ (slots[0], before.slots[0]);
    // Slot 0 is the old card, so slot 3 is the file's third chord, E7. It keeps offset 7, which in
    // C is a G, just as Am at offset 0 now reads Cm.
    EXPECT_EQ (slots[3].chord.rootOffset, 7);
    EXPECT_EQ (cb::heardChordName (slots[1].chord, 0, cb::Scale::Major, 0), "Cm");
    EXPECT_EQ (processor().paramValues().root, 0);
    ASSERT_TRUE (editor->undo());
    EXPECT_EQ (processor().strip, before);
    EXPECT_FALSE (processor().history.canUndo());
}

TEST_F (MidiDropTest, AFileThatCannotBeReadSaysWhyAndChangesNothing)
{
    // The name still ends in .mid, so the strip accepts the drop and the problem is found on
    // reading the contents.
    file.getFile().replaceWithText ("not music");
    const auto before = processor().strip;
    dropOnStrip();
    auto& prompt = editor->importPrompt;
    ASSERT_TRUE (prompt.isVisible());
    EXPECT_EQ (prompt.problem, "Cannot import: not a MIDI file.");
    EXPECT_FALSE (prompt.replaceButton.isVisible());
    EXPECT_FALSE (prompt.appendButton.isVisible());
    // Called directly because the button is hidden. With nothing to import it must leave both
    // prompt and strip as they are.
    prompt.replace();
    EXPECT_TRUE (prompt.isVisible());
    EXPECT_TRUE (prompt.keyPressed (juce::KeyPress (juce::KeyPress::escapeKey)));
    EXPECT_FALSE (prompt.isVisible());
    EXPECT_EQ (processor().strip, before);
}

TEST_F (MidiDropTest, TheLibrarysImportOffersTheChosenFile)
{
    editor->header.libraryButton.setToggleState (true, juce::sendNotificationSync);
    run (0.5);
    auto& drawer = editor->library;
    // Replaces the file chooser with one that answers at once with the test's file, so no dialog
    // opens and the prompt is ready when `press` returns.
    drawer.importFlow.chooseFile = [this] (std::function<void (const juce::File&)> chosen) { chosen (file.getFile()); };
    press (drawer.importFlow.button);
    ASSERT_TRUE (editor->importPrompt.isVisible());
    EXPECT_EQ (editor->importPrompt.title, "Import " + file.getFile().getFileName());
    press (editor->importPrompt.replaceButton);
    EXPECT_EQ (processor().strip.slots.size(), 4u);
}

} // namespace
