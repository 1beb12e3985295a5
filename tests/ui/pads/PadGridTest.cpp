#include "engine/Chord.h"
#include "engine/Voicing.h"
#include "plugin/PlaybackHarness.h"
#include "support/EditorPadsFixture.h"
#include "support/MouseEvents.h"
#include "ui/editor/VantorChordsEditor.h"
#include "ui/pads/PadGridPad.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <vector>

// The pad grid inside the real editor, driven through its mouse handlers,
// heard through the processor's processBlock and dropped onto the real strip.
namespace
{
using testing_support::Written;

using testing_support::frame;
using testing_support::noteOffs;
using testing_support::noteOns;
using testing_support::slot;

class PadGridTest : public testing_support::EditorPadsFixture
{
public:
    PadGridTest()
    {
        // C major at 7ths unless a test says otherwise.
        set ("root", 0);
        set ("scale", 0);
        deliverChange();
        settle();
    }

    /** A second of frames: every pad animation comes to rest. */
    void settle()
    {
        for (auto* p : grid().pads)
            for (int i = 0; i < 60; ++i)
                p->tickAnimations (frame);
    }

    /** The notes the engine should sound for pad i: its shown chord in the
        key, voiced with the global settings. */
    std::vector<int> expectedNotes (int i) { return voiced (grid().palette[(size_t) i].chord); }
};
} // namespace

// ---- layout -----------------------------------------------------------------------------

TEST (PadGridLayout, SplitsTheWidthIntoSevenColumnsWithTheLeftoverOnBothSides)
{
    VantorChordsProcessor processor;
    PadGrid grid (processor);
    ASSERT_EQ (grid.pads.size(), 14);
    for (auto* pad : grid.pads)
        EXPECT_EQ (pad->getParentComponent(), &grid);

    // (150 - 48) / 7 = 14, remainder 4: two pixels on either side; the
    // pads share what the switch's row (22 and 4 pixels) leaves.
    grid.setSize (150, 100);
    EXPECT_EQ (grid.sourceSwitch.getBounds(), juce::Rectangle<int> (0, 0, 150, 22));
    EXPECT_EQ (grid.pads[0]->getBounds(), juce::Rectangle<int> (2, 26, 14, 33));
    EXPECT_EQ (grid.pads[1]->getBounds(), juce::Rectangle<int> (24, 26, 14, 33));
    EXPECT_EQ (grid.pads[6]->getBounds(), juce::Rectangle<int> (134, 26, 14, 33));
    EXPECT_EQ (grid.pads[7]->getBounds(), juce::Rectangle<int> (2, 67, 14, 33));
}

TEST_F (PadGridTest, FillsTheEditorsPadAreaWithTwoRowsOfSeven)
{
    ASSERT_EQ (grid().getBounds(), juce::Rectangle<int> (20, 66, 860, 182));
    EXPECT_EQ (grid().sourceSwitch.getBounds(), juce::Rectangle<int> (0, 0, 228, 22));
    const struct
    {
        int index;
        juce::Rectangle<int> bounds;
    } cases[] {
        { 0, { 0, 26, 116, 74 } },    { 1, { 124, 26, 116, 74 } }, { 6, { 744, 26, 116, 74 } },
        { 7, { 0, 108, 116, 74 } },   { 13, { 744, 108, 116, 74 } },
    };
    for (const auto& c : cases)
        EXPECT_EQ (pad (c.index).getBounds(), c.bounds) << "pad " << c.index;
    for (auto* p : grid().pads)
        EXPECT_EQ (p->getMouseCursor(), juce::MouseCursor (juce::MouseCursor::PointingHandCursor));
}

// ---- texts ---------------------------------------------------------------------------------

TEST_F (PadGridTest, ShowsTheChordsWithTheCurrentComplexityUnderTheirNumerals)
{
    const char* names[] { "Cmaj7", "Dm7", "Em7", "Fmaj7", "G7", "Am7", "Bø7" };
    const char* numerals[] { "I", "ii", "iii", "IV", "V", "vi", "vii°" };
    for (int i = 0; i < 7; ++i)
    {
        EXPECT_EQ (pad (i).name.to, juce::String::fromUTF8 (names[i])) << i;
        EXPECT_EQ (pad (i).roman.to, juce::String::fromUTF8 (numerals[i])) << i;
        EXPECT_EQ (pad (i).name.mix.value, 1.0f);
    }

    // Accidentals are shown as musical signs on the second row.
    EXPECT_EQ (pad (10).name.to, juce::String::fromUTF8 ("A\xe2\x99\xadmaj7"));
    EXPECT_EQ (pad (10).roman.to, juce::String::fromUTF8 ("\xe2\x99\xadVI"));
}

TEST_F (PadGridTest, AKeyChangeCrossFadesTheNamesButLeavesTheNumerals)
{
    juce::StringArray numerals;
    for (auto* p : grid().pads)
        numerals.add (p->roman.to);

    set ("root", 2); // D major
    deliverChange();

    for (int i = 0; i < 14; ++i)
    {
        const auto& p = pad (i);
        EXPECT_NE (p.name.from, p.name.to) << i;
        EXPECT_EQ (p.name.mix.value, 0.0f) << i;
        EXPECT_EQ (p.roman.to, numerals[i]) << i;
        EXPECT_EQ (p.roman.mix.value, 1.0f) << i;
    }
    EXPECT_EQ (pad (0).name.from, "Cmaj7");
    EXPECT_EQ (pad (0).name.to, "Dmaj7");
    EXPECT_EQ (pad (6).name.to, juce::String::fromUTF8 ("C\xe2\x99\xaf\xc3\xb8" "7"));

    // The fade runs on the frame clock and comes to rest.
    EXPECT_TRUE (pad (0).tickAnimations (frame));
    EXPECT_GT (pad (0).name.mix.value, 0.0f);
    settle();
    EXPECT_EQ (pad (0).name.mix.value, 1.0f);
    EXPECT_FALSE (pad (0).tickAnimations (frame));
}

TEST_F (PadGridTest, AComplexityChangeCrossFadesNamesAndTheNumeralsThatChange)
{
    // A harmonic minor: at triads the extra V7 is its own pad; at 7ths it
    // equals the diatonic V (E7), so V/V takes its place.
    set ("root", 9);
    set ("scale", 6);
    set ("complexity", 0);
    deliverChange();
    settle();
    EXPECT_EQ (pad (0).name.to, "Am");
    EXPECT_EQ (pad (8).roman.to, "V7");
    EXPECT_EQ (pad (8).name.to, "E7");

    set ("complexity", 1);
    deliverChange();

    EXPECT_EQ (pad (0).name.from, "Am");
    EXPECT_EQ (pad (0).name.to, "Am(maj7)");
    EXPECT_EQ (pad (0).name.mix.value, 0.0f);
    EXPECT_EQ (pad (0).roman.mix.value, 1.0f); // "i" stays

    EXPECT_EQ (pad (8).roman.from, "V7");
    EXPECT_EQ (pad (8).roman.to, "V/V");
    EXPECT_EQ (pad (8).roman.mix.value, 0.0f);
    EXPECT_EQ (pad (8).name.to, "B7");

    // III+ stays an augmented triad at every level: nothing to fade.
    EXPECT_EQ (pad (2).name.to, "C+");
    EXPECT_EQ (pad (2).name.mix.value, 1.0f);
}

TEST_F (PadGridTest, APadPastThePaletteShowsAndSoundsNothing)
{
    auto* extra = grid().pads.add (new PadGrid::Pad (grid(), 14));
    grid().refresh (false);
    EXPECT_TRUE (extra->name.to.isEmpty());
    EXPECT_TRUE (extra->roman.to.isEmpty());

    MouseEvents mouse (*extra);
    mouse.down ({ 10.0f, 10.0f });
    EXPECT_TRUE (extra->pressed);
    EXPECT_FALSE (grid().pressedChord.has_value());
    EXPECT_TRUE (block().empty());
    EXPECT_TRUE (extra->dragPayload().isVoid());

    mouse.drag ({ 30.0f, 10.0f });
    mouse.up ({ 30.0f, 10.0f });
    EXPECT_FALSE (extra->pressed);
    EXPECT_TRUE (block().empty());
}

// ---- sound -----------------------------------------------------------------------------------

TEST_F (PadGridTest, HoldingAPadSoundsItsShownChordWithTheGlobalVoicing)
{
    const struct
    {
        int padIndex;
        int inversion;
        float spread;
        int octave;
        std::vector<int> notes; // empty: as voiceChord gives them
    } cases[] {
        { 0, 0, 0.0f, 0, { 48, 52, 55, 59 } }, // Cmaj7, Close: the chord as shown, not the written triad
        { 0, 0, 0.5f, 0, { 48, 64, 71, 79 } }, // Cmaj7, Open
        { 4, 1, 0.25f, -1, {} },
        { 9, 3, 1.0f, 2, {} },
        { 12, 2, 0.75f, -2, {} },
    };
    for (const auto& c : cases)
    {
        set ("inversion", (float) c.inversion);
        set ("spread", c.spread);
        set ("octave", (float) c.octave);
        deliverChange();
        block();

        const auto expected = c.notes.empty() ? expectedNotes (c.padIndex) : c.notes;
        MouseEvents mouse (pad (c.padIndex));
        mouse.down (centreOf (c.padIndex));
        EXPECT_EQ (block(), noteOns (expected)) << "pad " << c.padIndex;
        EXPECT_TRUE (block().empty()) << "the chord is held, not repeated";
        ASSERT_TRUE (grid().pressedChord.has_value());
        EXPECT_EQ (*grid().pressedChord, grid().palette[(size_t) c.padIndex].base);

        mouse.up (centreOf (c.padIndex));
        EXPECT_EQ (block(), noteOffs (expected)) << "pad " << c.padIndex;
        EXPECT_FALSE (grid().pressedChord.has_value());
        EXPECT_FALSE (pad (c.padIndex).pressed);
    }
}

TEST_F (PadGridTest, ASelectedSlotsInversionOverrideDoesNotReachThePads)
{
    set ("inversion", 1);
    deliverChange();
    auto withOverride = slot (0, cb::Quality::Major, "I");
    withOverride.inversionOverride = 3;
    processor().strip.add (withOverride);
    processor().stripChanged();
    processor().changeBroadcaster.dispatchPendingMessages();
    editor->strip.setSelected (0);
    ASSERT_EQ (editor->voicing.selectedSlot, 0);

    block();
    MouseEvents mouse (pad (0));
    mouse.down (centreOf (0));
    EXPECT_EQ (block(), noteOns ({ 52, 55, 59, 60 })); // Cmaj7 in the first inversion
    mouse.up (centreOf (0));
}

TEST_F (PadGridTest, DraggingSixPixelsEndsTheSoundAndStartsTheDrag)
{
    const struct
    {
        float dx, dy;
        bool drags;
    } cases[] {
        { 5.0f, 0.0f, false },
        { 5.4f, 0.0f, false }, // rounds to 5
        { 3.0f, 4.0f, false }, // exactly 5 diagonally
        { 5.6f, 0.0f, true },  // rounds to 6
        { 0.0f, -6.0f, true },
        { 4.3f, 4.3f, true },  // 6.08 diagonally
    };
    const auto from = centreOf (3);
    const auto notes = expectedNotes (3);
    for (const auto& c : cases)
    {
        block();
        MouseEvents mouse (pad (3));
        mouse.down (from);
        EXPECT_EQ (block(), noteOns (notes));

        mouse.drag (from + juce::Point<float> (c.dx, c.dy));
        EXPECT_EQ (pad (3).dragStarted, c.drags) << c.dx << ", " << c.dy;
        // The release is queued in the same drag event that starts the drag.
        EXPECT_EQ (block(), c.drags ? noteOffs (notes) : std::vector<Written>()) << c.dx << ", " << c.dy;
        EXPECT_TRUE (pad (3).pressed);
        EXPECT_TRUE (grid().pressedChord.has_value()) << "the held chord lasts until the release";

        // Further on every press becomes a drag, once; the release then
        // only ends the press.
        mouse.drag (from + juce::Point<float> (40.0f, 0.0f));
        EXPECT_TRUE (pad (3).dragStarted);
        EXPECT_EQ (block(), c.drags ? std::vector<Written>() : noteOffs (notes));
        mouse.up (from + juce::Point<float> (40.0f, 0.0f));
        EXPECT_TRUE (block().empty());
        EXPECT_FALSE (pad (3).pressed);
        EXPECT_FALSE (pad (3).dragStarted);
        EXPECT_FALSE (grid().pressedChord.has_value());
    }
}

TEST_F (PadGridTest, ADragWithoutAContainerStillEndsTheSound)
{
    // Outside the editor there is nothing to drag into, but picking a pad up
    // must still silence it.
    PadGrid loose (processor());
    loose.setSize (860, 170);
    block();

    MouseEvents mouse (*loose.pads[5]);
    mouse.down ({ 20.0f, 20.0f });
    const auto notes = expectedNotes (5);
    EXPECT_EQ (block(), noteOns (notes));
    mouse.drag ({ 40.0f, 20.0f });
    EXPECT_TRUE (loose.pads[5]->dragStarted);
    EXPECT_EQ (block(), noteOffs (notes));
    mouse.up ({ 40.0f, 20.0f });
}

// ---- animation ---------------------------------------------------------------------------

TEST_F (PadGridTest, PressRisesWhileHeldAndFallsAfterTheRelease)
{
    auto& p = pad (2);
    EXPECT_FALSE (p.tickAnimations (frame)) << "a pad at rest repaints nothing";

    MouseEvents mouse (p);
    mouse.down (centreOf (2));
    EXPECT_TRUE (p.tickAnimations (0.12f));
    EXPECT_NEAR (p.press.value, 1.0f - std::exp (-1.0f), 1.0e-4f);
    settle();
    EXPECT_EQ (p.press.value, 1.0f);

    mouse.up (centreOf (2));
    EXPECT_TRUE (p.tickAnimations (frame));
    settle();
    EXPECT_EQ (p.press.value, 0.0f);
    EXPECT_EQ (p.hover.value, 0.0f); // the pointer is nowhere near a headless pad
}

// ---- drag contents and the strip -------------------------------------------------------------

TEST_F (PadGridTest, TheDragImageIsThePadAtTwiceItsSizeSlightlySeeThroughAboveTheHeldPoint)
{
    auto& p = pad (0);
    MouseEvents mouse (p);
    mouse.down (centreOf (0));
    const auto scaled = p.dragImage();
    mouse.up (centreOf (0));

    EXPECT_EQ (scaled.getScale(), 2.0);
    const auto image = scaled.getImage();
    EXPECT_EQ (image.getWidth(), 2 * p.getWidth());
    EXPECT_EQ (image.getHeight(), 2 * (p.getHeight() + PadGrid::Pad::dragImageGap));
    EXPECT_EQ (image.getFormat(), juce::Image::ARGB);

    // The opaque body comes out at 85 %; the rounded corner stays clear.
    EXPECT_NEAR (image.getPixelAt (image.getWidth() / 2, 8).getAlpha(), 217, 1);
    EXPECT_EQ (image.getPixelAt (0, 0).getAlpha(), 0);

    // Below the pad, down to the point the pointer holds, nothing is drawn.
    for (int y = 2 * p.getHeight(); y < image.getHeight(); ++y)
        for (int x = 0; x < image.getWidth(); x += 7)
            ASSERT_EQ (image.getPixelAt (x, y).getAlpha(), 0) << x << ", " << y;
    EXPECT_EQ (PadGrid::Pad::dragImageHold (scaled), juce::Point<int> (p.getWidth() / 2, p.getHeight() + PadGrid::Pad::dragImageGap));
}

TEST_F (PadGridTest, ThePayloadCarriesTheWrittenChordAndTheShownName)
{
    const struct
    {
        int root, scale, complexity, padIndex;
    } cases[] {
        { 0, 0, 1, 3 },  // IV: shown as Fmaj7, written as F
        { 9, 1, 2, 0 },  // i in A minor: Am9, written Am
        { 2, 0, 3, 12 }, // V/V in D major at 13ths
        { 4, 4, 0, 9 },  // a Lydian extra pad at triads
    };
    for (const auto& c : cases)
    {
        set ("root", (float) c.root);
        set ("scale", (float) c.scale);
        set ("complexity", (float) c.complexity);
        deliverChange();

        MouseEvents mouse (pad (c.padIndex));
        mouse.down (centreOf (c.padIndex));
        const auto payload = pad (c.padIndex).dragPayload();
        mouse.up (centreOf (c.padIndex));

        cb::RelChord chord;
        juce::String name;
        ASSERT_TRUE (editor->strip.decodePadDrag (payload, chord, name));
        EXPECT_EQ (chord, grid().palette[(size_t) c.padIndex].base) << "pad " << c.padIndex;
        EXPECT_EQ (chord.bassOffset, -1);
        EXPECT_EQ (name, pad (c.padIndex).name.to) << "pad " << c.padIndex;
    }
}

TEST_F (PadGridTest, ADroppedPadBecomesASlotOfTheWrittenChordNamedLikeThePad)
{
    processor().strip.add (slot (9, cb::Quality::Minor, "vi"));
    processor().strip.add (slot (7, cb::Quality::Major, "V"));
    processor().stripChanged();
    processor().changeBroadcaster.dispatchPendingMessages();

    // Pick up IV (Fmaj7 at 7ths) and let go of it left of the first card.
    auto& p = pad (3);
    MouseEvents mouse (p);
    mouse.down (centreOf (3));
    mouse.drag (centreOf (3) + juce::Point<float> (0.0f, 10.0f));
    ASSERT_TRUE (p.dragStarted);

    auto& strip = editor->strip;
    const juce::DragAndDropTarget::SourceDetails details (p.dragPayload(), &p, { 70, 44 });
    ASSERT_TRUE (strip.isInterestedInDragSource (details));
    strip.itemDragEnter (details);
    strip.itemDragMove (details);
    strip.itemDropped (details);
    mouse.up (centreOf (3));
    processor().changeBroadcaster.dispatchPendingMessages();

    ASSERT_EQ (processor().strip.slots.size(), 3u);
    const auto& added = processor().strip.slots[0];
    EXPECT_EQ (added.chord, grid().palette[3].base);
    EXPECT_EQ (added.chord.quality, cb::Quality::Major) << "stored before complexity";
    EXPECT_EQ (added.lengthBars, 1.0);
    EXPECT_FALSE (added.inversionOverride.has_value());
    ASSERT_EQ (strip.cards().size(), 3u);
    EXPECT_EQ (strip.cards()[0].name.to, p.name.to);
    EXPECT_EQ (strip.cards()[0].name.to, "Fmaj7");
}

TEST_F (PadGridTest, AFullStripRefusesTheDropAndThePadCarriesOn)
{
    for (int i = 0; i < cb::Strip::maxSlots; ++i)
        processor().strip.add (slot (0, cb::Quality::Major, "I"));
    processor().stripChanged();
    processor().changeBroadcaster.dispatchPendingMessages();
    const auto before = processor().strip;

    auto& p = pad (5);
    MouseEvents mouse (p);
    mouse.down (centreOf (5));
    mouse.drag (centreOf (5) + juce::Point<float> (0.0f, 10.0f));
    // Near a card's edge, where a pad inserts (a card's middle would take a replacement).
    const juce::DragAndDropTarget::SourceDetails details (p.dragPayload(), &p, { 300, 44 });
    auto& strip = editor->strip;
    strip.itemDragEnter (details);
    strip.itemDropped (details);
    EXPECT_EQ (processor().strip, before);
    EXPECT_TRUE (p.pressed);
    mouse.up (centreOf (5));
    processor().changeBroadcaster.dispatchPendingMessages();

    EXPECT_EQ (processor().strip, before);
    EXPECT_EQ (p.name.to, "Am7");
    EXPECT_EQ (p.name.mix.value, 1.0f);
    EXPECT_FALSE (grid().pressedChord.has_value());

    // And it still sounds when pressed again.
    block();
    mouse.down (centreOf (5));
    EXPECT_EQ (block(), noteOns (expectedNotes (5)));
    mouse.up (centreOf (5));
}

TEST_F (PadGridTest, NarrowPadsShowWholeChordNamesNeverAPartOfOne)
{
    // The richest names, on pads a quarter of their usual width.
    set ("root", 10);
    set ("complexity", 3);
    deliverChange();
    settle();
    grid().setSize (7 * 30 + 6 * PadGrid::gap, 170);

    for (int i = 0; i < (int) grid().palette.size(); ++i)
    {
        const auto& name = pad (i).name.to;
        SCOPED_TRACE (name);
        ASSERT_TRUE (name.isNotEmpty());
        const auto fit = pad (i).fittedName (name);
        EXPECT_TRUE (fit.text == name || fit.text == ChordNameFit::shortName (name)) << fit.text;
        EXPECT_TRUE (fit.fits);
        EXPECT_GE (fit.font.getHeight(), ChordNameFit::minimumHeight);
    }
}

// ---- the keyboard -------------------------------------------------------------------------

TEST_F (PadGridTest, AHeldKeyLightsItsPadAsAPressDoesAndOnlyThatPad)
{
    set ("keys", (float) cb::KeysMode::Pads);
    deliverChange();

    const struct
    {
        int note;
        int pad;
    } cases[] { { 48, 0 }, { 50, 1 }, { 59, 6 }, { 60, 7 }, { 64, 9 }, { 71, 13 } };
    for (const auto& c : cases)
    {
        playKey (c.note, true);
        runFrames();
        for (int i = 0; i < PadGrid::numPads; ++i)
        {
            EXPECT_EQ (pad (i).isLit(), i == c.pad) << "note " << c.note << ", pad " << i;
            EXPECT_EQ (pad (i).press.value, i == c.pad ? 1.0f : 0.0f) << "note " << c.note << ", pad " << i;
        }

        playKey (c.note, false);
        runFrames();
        EXPECT_FALSE (pad (c.pad).isLit()) << c.note;
        EXPECT_LT (pad (c.pad).press.value, 0.05f) << c.note;
    }

    // A black key, and any key while the keyboard plays the strip, lights nothing.
    const struct
    {
        cb::KeysMode mode;
        int note;
    } dark[] { { cb::KeysMode::Pads, 49 }, { cb::KeysMode::Strip, 48 }, { cb::KeysMode::Off, 48 } };
    for (const auto& c : dark)
    {
        set ("keys", (float) c.mode);
        deliverChange();
        playKey (c.note, true);
        runFrames();
        for (auto* p : grid().pads)
            EXPECT_FALSE (p->isLit()) << "note " << c.note << ", pad " << p->index;
        playKey (c.note, false);
    }
}

TEST_F (PadGridTest, PadsShowTheirKeysOnlyWhileTheKeyboardPlaysThem)
{
    const char* const names[] { "C3", "D3", "E3", "F3", "G3", "A3", "B3", "C4", "D4", "E4", "F4", "G4", "A4", "B4" };
    const struct
    {
        cb::KeysMode mode;
        bool shown;
    } cases[] { { cb::KeysMode::Off, false }, { cb::KeysMode::Pads, true }, { cb::KeysMode::Strip, false },
                { cb::KeysMode::Pads, true }, { cb::KeysMode::Off, false } };
    for (const auto& c : cases)
    {
        set ("keys", (float) c.mode);
        runFrames();
        for (int i = 0; i < PadGrid::numPads; ++i)
        {
            EXPECT_EQ (pad (i).keyLabel(), c.shown ? names[i] : "") << (int) c.mode << ", pad " << i;
            EXPECT_EQ (pad (i).keyShown.value, c.shown ? 1.0f : 0.0f) << (int) c.mode << ", pad " << i;
        }
    }

    // The label fades out rather than vanishing, keeping its text meanwhile.
    set ("keys", (float) cb::KeysMode::Pads);
    runFrames();
    set ("keys", (float) cb::KeysMode::Off);
    now += frame;
    editor->frameCallback (now);
    EXPECT_GT (pad (3).keyShown.value, 0.5f);
    EXPECT_LT (pad (3).keyShown.value, 1.0f);
    EXPECT_EQ (pad (3).keyText, "F3");
}
