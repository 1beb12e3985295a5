/*
 * Each test fills the strip, then alternates one mouse event with one audio block and looks at the
 * notes that block started and stopped. The expected notes are not written out: they come from
 * voicing the processor's own strip with its current parameters. The block run after filling is
 * discarded, so nothing it emits is counted against the press that follows.
 */
#include "engine/EventAssembly.h"
#include "library/StripVoicing.h"
#include "ui/strip/ChordStripTestSupport.h"

#include <functional>
#include <optional>

// Pressing a card sounds its chord as the strip plays it, through the real
// mouse handlers and the processor's audio blocks.
namespace
{
using namespace chord_strip_testing;
using Cards = ChordStripCardsTest;

/** The notes of slot index as the strip plays them. */
std::vector<int> stripNotes (const cb::Strip& strip, const cb::ParamValues& p, int index)
{
    // The whole strip is voiced and one slot picked from the result, because voice leading makes a
    // chord's notes depend on its neighbours. The index is not checked and must name an existing
    // slot.
    return cb::voiceStrip (strip, p.root, static_cast<cb::Scale> (p.scale), p.complexity, cb::voicingFor (p))[(size_t) index].notes;
}
} // namespace

TEST_F (Cards, AHeldCardSoundsItsChordAsTheStripPlaysItUntilReleased)
{
    struct Case
    {
        const char* what;
        int card;
        std::optional<int> inversion; // the card's own
        bool voiceLeading;
        bool differsFromTheChordAlone; // the case shows that the context counts
    };
    const Case cases[] {
        { "no override", 1, std::nullopt, false, false },
        { "its own inversion", 1, 2, false, true },
        { "voice leading", 2, std::nullopt, true, true },
        { "voice leading with its own inversion", 3, 1, true, true },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        auto slots = std::vector<cb::StripSlot> { slot (0, cb::Quality::Major, "I"), slot (5, cb::Quality::Major, "IV"),
                                                  slot (7, cb::Quality::Major, "V"), slot (9, cb::Quality::Minor, "vi") };
        slots[(size_t) c.card].inversionOverride = c.inversion;
        setParameter ("voiceLeading", c.voiceLeading ? 1.0f : 0.0f);
        fill (slots);
        host.block (512);

        const auto p = processor().paramValues();
        const auto expected = stripNotes (processor().strip, p, c.card);
        // The same chord in a strip by itself, without its own inversion, gives the notes a press
        // would sound if it ignored the card's context.
        cb::Strip alone;
        auto bare = slots[(size_t) c.card];
        bare.inversionOverride.reset();
        alone.add (bare);
        // Guards the row itself: if both voicings were equal, the later checks would pass even
        // with the context ignored. Only the first row, with neither override nor voice leading,
        // is exempt.
        if (c.differsFromTheChordAlone)
        {
            ASSERT_NE (expected, stripNotes (alone, p, 0));
        }

        mouse.down (body (c.card));
        const auto pressed = sounded (host.block (512));
        EXPECT_EQ (pressed.on, expected);
        EXPECT_TRUE (pressed.off.empty());
        EXPECT_TRUE (sounded (host.block (512)).on.empty()) << "held, not repeated";

        mouse.up (body (c.card));
        const auto released = sounded (host.block (512));
        // All the notes must end here, since the next row presses a card on the same processor.
        EXPECT_EQ (released.off, expected);
        EXPECT_TRUE (released.on.empty());
    }
}

TEST_F (Cards, PickingACardUpEndsItsSound)
{
    fill();
    host.block (512);
    const auto expected = stripNotes (processor().strip, processor().paramValues(), 1);

    mouse.down (body (1));
    EXPECT_EQ (sounded (host.block (512)).on, expected);
    // 3 pixels still count as a press and 40 as a drag, so the threshold lies somewhere between.
    mouse.drag (body (1) + juce::Point<float> (3.0f, 0.0f));
    EXPECT_TRUE (sounded (host.block (512)).off.empty()) << "a small wobble is still a press";
    mouse.drag (body (1) + juce::Point<float> (40.0f, 0.0f));
    ASSERT_TRUE (strip.gestures().isReordering());
    EXPECT_EQ (sounded (host.block (512)).off, expected);

    // The notes already ended when the card was picked up, so the drop must neither end them again
    // nor sound the card in its new place.
    mouse.up (body (1) + juce::Point<float> (40.0f, 0.0f));
    const auto after = sounded (host.block (512));
    EXPECT_TRUE (after.on.empty());
    EXPECT_TRUE (after.off.empty());
}

TEST_F (Cards, TheLengthPillTheCrossAndTheRightButtonDoNotSound)
{
    struct Case
    {
        const char* what;
        // A function rather than a point, because the table is built before the strip is filled
        // and the position has to be measured on the cards as they are laid out then.
        std::function<juce::Point<float>()> at;
        juce::ModifierKeys mods;
    };
    const auto left = juce::ModifierKeys (juce::ModifierKeys::leftButtonModifier);
    const Case cases[] {
        { "length pill", [this] { return pill (2); }, left },
        { "remove cross", [this] { return strip.cardRects (2).remove.getCentre(); }, left },
        { "right button", [this] { return body (2); }, juce::ModifierKeys (juce::ModifierKeys::rightButtonModifier) },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        fill();
        strip.setSelected (2);
        host.block (512);

        const auto at = c.at();
        strip.mouseDown (mouse.at (at, false, c.mods));
        EXPECT_TRUE (sounded (host.block (512)).on.empty());
        strip.mouseUp (mouse.at (at, false, c.mods));
        // Closes a menu the right button may have opened, so that it does not stay up into the
        // next row.
        juce::PopupMenu::dismissAllActiveMenus();
        EXPECT_TRUE (sounded (host.block (512)).on.empty());
    }
}
