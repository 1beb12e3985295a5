#include "engine/EventAssembly.h"
#include "library/StripVoicing.h"
#include "ui/editor/VantorChordsEditor.h"
#include "ui/strip/ChordEditorPanel.h"
#include "ui/strip/ChordStripTestSupport.h"

// The chord editor's session on a card: opened by a double-click or the
// card menu, its choices change the card at once, and it ends as one undo
// step (Return, a click outside) or as if nothing happened (Escape).
namespace
{
using namespace chord_strip_testing;
using Cards = ChordStripCardsTest;

/** I, IV (2 bars, 1st inversion of its own, a top line), V, vi in C major. */
std::vector<cb::StripSlot> editorSlots()
{
    auto slots = std::vector<cb::StripSlot> { slot (0, cb::Quality::Major, "I"), slot (5, cb::Quality::Major, "IV", 2.0),
                                              slot (7, cb::Quality::Major, "V"), slot (9, cb::Quality::Minor, "vi") };
    slots[1].inversionOverride = 1;
    slots[1].melody = { { 4, 0.0, 1.0, 90 } };
    return slots;
}

/** Clicks a choice of the panel as its button would. */
void choose (juce::Button* button)
{
    ASSERT_NE (button, nullptr);
    ASSERT_TRUE (button->onClick != nullptr);
    button->onClick();
}
} // namespace

class ChordEditorSession : public ChordStripCardsTest
{
public:
    ChordEditorSession()
    {
        setParameter ("root", 0.0f);
        setParameter ("scale", 0.0f);
        fill (editorSlots());
    }

    ChordEditorPanel& open (int card)
    {
        doubleClick (body (card));
        auto* panel = strip.chordEditorPanel();
        EXPECT_NE (panel, nullptr);
        return *panel;
    }

    /** The strip with card 1's chord changed to bVII7 (Bb7 in C) and its top
        line fitted to it, the rest as it was. */
    cb::Strip withFlatSeven() const
    {
        cb::Strip s;
        for (const auto& each : editorSlots())
            s.add (each);
        s.slots[1].chord.rootOffset = 10;
        s.slots[1].chord.quality = cb::Quality::Dominant7;
        s.slots[1].melody = { { 5, 0.0, 1.0, 90 } }; // the top line's E moves to F, the nearest tone of Bb7
        return s;
    }

    void chooseFlatSeven (ChordEditorPanel& panel)
    {
        choose (panel.rootButton (10));
        choose (panel.qualityButton ((int) cb::Quality::Dominant7));
    }
};

TEST_F (ChordEditorSession, ADoubleClickOpensItOverItsCard)
{
    auto& panel = open (1);
    EXPECT_EQ (strip.chordEditorIndex(), 1);
    EXPECT_EQ (strip.selectedIndex, 1) << "the second click does not undo the first's selection";
    EXPECT_EQ (panel.getParentComponent(), &window);
    EXPECT_TRUE (window.getLocalBounds().contains (panel.getBounds()));
    const auto card = window.getLocalArea (&strip, strip.cardRects (1).body.getSmallestIntegerContainer());
    EXPECT_LE (panel.getBottom(), card.getY()) << "above the card, which stays visible";
    EXPECT_EQ (panel.chord(), processor().strip.slots[1].chord);
    EXPECT_EQ (processor().history.undoableSteps(), 0);

    // The menu's item opens the same session, on its own card.
    strip.applyCardMenuItem (2, ChordStrip::changeChordItem);
    ASSERT_NE (strip.chordEditorPanel(), nullptr);
    EXPECT_EQ (strip.chordEditorIndex(), 2);
    int panels = 0;
    for (auto* child : window.getChildren())
        panels += dynamic_cast<ChordEditorPanel*> (child) != nullptr ? 1 : 0;
    EXPECT_EQ (panels, 1) << "one panel at a time";
}

TEST_F (ChordEditorSession, ChoicesChangeTheCardAtOnceAndSoundIt)
{
    auto& panel = open (1);
    host.block (512);
    const auto heard = [this]
    {
        const auto p = processor().paramValues();
        return cb::voiceStrip (processor().strip, p.root, static_cast<cb::Scale> (p.scale), p.complexity, cb::voicingFor (p))[1].notes;
    };

    // Each choice sounds as the strip plays it, ending the one before.
    choose (panel.rootButton (10));
    const auto first = sounded (host.block (512));
    EXPECT_EQ (first.on, heard());
    choose (panel.qualityButton ((int) cb::Quality::Dominant7));
    const auto second = sounded (host.block (512));
    EXPECT_EQ (second.on, heard());
    EXPECT_EQ (second.off, first.on);

    // The numeral is the panel's; the rest of the slot is the card's.
    auto expected = withFlatSeven();
    expected.slots[1].chord.roman = panel.chord().roman;
    EXPECT_EQ (processor().strip, expected);
    EXPECT_EQ (strip.cards()[1].name.to, strip.slotName (1, false));
    EXPECT_TRUE (strip.cards()[1].name.to.startsWith ("B")) << strip.cards()[1].name.to;

    // The last one stops by itself after a moment.
    tick (ChordStrip::choiceSoundSeconds + 0.1f);
    EXPECT_EQ (sounded (host.block (512)).off, heard());
}

TEST_F (ChordEditorSession, EscapePutsTheCardBackAndLeavesNoStep)
{
    const auto before = processor().strip;
    auto& panel = open (1);
    chooseFlatSeven (panel);
    ASSERT_NE (processor().strip, before);

    panel.keyPressed (juce::KeyPress (juce::KeyPress::escapeKey));
    EXPECT_EQ (strip.chordEditorPanel(), nullptr);
    EXPECT_EQ (processor().strip, before);
    EXPECT_FALSE (processor().history.canUndo());
    tick (0.1f);
    EXPECT_EQ (strip.cards()[1].name.to, strip.slotName (1, false));
}

TEST_F (ChordEditorSession, ReturnKeepsTheChoicesAsOneStep)
{
    const auto before = processor().strip;
    auto& panel = open (1);
    chooseFlatSeven (panel);
    const auto chosen = processor().strip;
    choose (panel.bassButton (2)); // a slash chord: Bb7/D
    const auto slash = processor().strip;
    ASSERT_NE (slash, chosen);

    panel.keyPressed (juce::KeyPress (juce::KeyPress::returnKey));
    EXPECT_EQ (strip.chordEditorPanel(), nullptr);
    EXPECT_EQ (processor().strip, slash);
    EXPECT_EQ (processor().strip.slots[1].chord.bassOffset, 2);
    EXPECT_EQ (processor().history.undoableSteps(), 1);

    processor().history.undo();
    EXPECT_EQ (processor().strip, before);

    // The next edit is a step of its own.
    strip.applyCardMenuItem (0, ChordStrip::lengthTwoItem);
    EXPECT_EQ (processor().history.undoableSteps(), 1);
}

TEST_F (ChordEditorSession, AClickOutsideKeepsTheChoices)
{
    juce::Component elsewhere;
    window.addAndMakeVisible (elsewhere);
    elsewhere.setBounds (0, 0, 100, 100);

    auto& panel = open (1);
    chooseFlatSeven (panel);
    const auto chosen = processor().strip;

    // A click inside the panel keeps it open.
    strip.outsideClicks.mouseDown (MouseEvents (panel).at ({ 20.0f, 20.0f }));
    ASSERT_NE (strip.chordEditorPanel(), nullptr);

    // The window hands every click to the watcher: one on another component closes it.
    strip.outsideClicks.mouseDown (MouseEvents (elsewhere).at ({ 5.0f, 5.0f }));
    EXPECT_EQ (strip.chordEditorPanel(), nullptr);
    EXPECT_EQ (processor().strip, chosen);
    EXPECT_EQ (processor().history.undoableSteps(), 1);
}

TEST_F (ChordEditorSession, ItClosesWhenTheStripChangesUnderneath)
{
    // Undo from the header while it is open: the strip as undone stays.
    auto& panel = open (1);
    chooseFlatSeven (panel);
    processor().history.undo();
    strip.refresh();
    EXPECT_EQ (strip.chordEditorPanel(), nullptr);
    EXPECT_EQ (processor().strip.slots, editorSlots());

    // A progression loaded in its place.
    open (2);
    auto other = processor().strip;
    other.slots.erase (other.slots.begin() + 2);
    processor().history.editStrip (other);
    strip.refresh();
    EXPECT_EQ (strip.chordEditorPanel(), nullptr);
    EXPECT_EQ (processor().strip, other);

    // A strip key (Delete removes the selected card) ends it first, as a step of its own.
    open (0);
    const auto steps = processor().history.undoableSteps();
    EXPECT_TRUE (strip.handleKey (juce::KeyPress (juce::KeyPress::deleteKey)));
    EXPECT_EQ (strip.chordEditorPanel(), nullptr);
    EXPECT_EQ (processor().history.undoableSteps(), steps + 1);
}

TEST (ChordEditorInTheEditor, ItOpensInThePluginWindowAndTakesReturnAndEscapeFromIt)
{
    VantorChordsProcessor processor;
    VantorChordsEditor editor (processor);
    for (const auto& s : editorSlots())
        processor.strip.add (s);
    processor.stripChanged();
    editor.changeListenerCallback (&processor.changeBroadcaster);
    const auto before = processor.strip;

    struct Case
    {
        const char* what;
        int keyCode;
        bool kept;
    };
    for (const auto& c : { Case { "Escape", juce::KeyPress::escapeKey, false }, Case { "Return", juce::KeyPress::returnKey, true } })
    {
        SCOPED_TRACE (c.what);
        editor.strip.openChordEditor (1);
        auto* panel = editor.strip.chordEditorPanel();
        ASSERT_NE (panel, nullptr);
        EXPECT_EQ (panel->getParentComponent(), &editor.content) << "drawn at the editor's size";
        EXPECT_TRUE (editor.content.getLocalBounds().contains (panel->getBounds()));
        choose (panel->rootButton (10));

        // The focus may be anywhere in the window: the editor hands the key over.
        EXPECT_TRUE (editor.keyPressed (juce::KeyPress (c.keyCode)));
        EXPECT_EQ (editor.strip.chordEditorPanel(), nullptr);
        EXPECT_EQ (processor.strip == before, ! c.kept);
        EXPECT_EQ (editor.strip.selectedIndex, 1) << "the key ended the session, nothing else";
    }
}

TEST_F (ChordEditorSession, EachChoiceFitsTheCardsTopLineAsItWasBeforeTheSession)
{
    auto& panel = open (1);
    const auto written = processor().strip.slots[1].melody; // E on beat 1, over IV (F A C)

    choose (panel.rootButton (10)); // Bb: E moves to F
    EXPECT_EQ (processor().strip.slots[1].melody, (std::vector<cb::MelodyNote> { { 5, 0.0, 1.0, 90 } }));
    choose (panel.rootButton (4)); // E: E is its root
    EXPECT_EQ (processor().strip.slots[1].melody, written);
    choose (panel.rootButton (10));
    choose (panel.rootButton (5)); // back to IV: the line as written, not the F the Bb left
    EXPECT_EQ (processor().strip.slots[1].chord.rootOffset, 5);
    EXPECT_EQ (processor().strip.slots[1].melody, written);

    panel.keyPressed (juce::KeyPress (juce::KeyPress::returnKey));
    EXPECT_EQ (processor().strip.slots[1].melody, written);
}

// One chord, one name: the title names the chord as the card names it and
// the strip plays it, and says when COMPLEXITY adds to the quality chosen.
TEST_F (ChordEditorSession, TheTitleNamesTheChordAsItSounds)
{
    struct Case
    {
        int complexity;
        cb::Quality quality; // chosen in the panel
        const char* name;
        const char* note;
    };
    const Case cases[] {
        { 1, cb::Quality::Major, "Cmaj7", "C + COMPLEXITY" }, // a pad's triad, as the strip plays it
        { 0, cb::Quality::Major, "C", "" },
        { 3, cb::Quality::Major, "Cmaj13", "C + COMPLEXITY" },
        { 1, cb::Quality::Dominant7, "C7", "" },
        { 2, cb::Quality::Dominant7, "C9", "C7 + COMPLEXITY" },
        { 2, cb::Quality::Major9, "Cmaj9", "" },
    };

    auto& panel = open (0);
    for (const auto& c : cases)
    {
        SCOPED_TRACE (juce::String (c.name) + " at " + juce::String (c.complexity));
        setParameter ("complexity", (float) c.complexity);
        strip.refresh(); // as the editor does on the processor's change message
        choose (panel.qualityButton ((int) c.quality));

        EXPECT_EQ (panel.titleName(), c.name);
        EXPECT_EQ (panel.titleName(), strip.slotName (0, false));
        EXPECT_EQ (panel.complexityNote(), c.note);
        EXPECT_TRUE (panel.qualityButton ((int) c.quality)->getToggleState()) << "the quality chosen stays lit";
        EXPECT_TRUE (panel.getDescription().startsWith (panel.titleName()));
    }
}
