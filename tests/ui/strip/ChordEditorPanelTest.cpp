/*
 * Runs a real chord editor panel without a window and checks the chord, title and callbacks that
 * its buttons and keys produce. The fixture sizes the panel and records what it reports; tests set
 * a key, then a chord, and click through small row-and-value descriptions that are resolved to
 * buttons. Roots and basses are semitones above the key's tonic, so the same choice is spelled
 * differently in another key. GoogleTest builds a new fixture for each test, so the recorded
 * changes and counts start empty.
 */
#include "support/MouseEvents.h"
#include "ui/strip/ChordEditorPanel.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

// The chord editor on its own, its choices clicked through the buttons'
// own mouse handlers.
namespace
{

using cb::Quality;
using cb::Scale;

enum class Row { root, quality, bass };

struct Click
{
    Row row;
    int value; // semitones above the tonic (bass -1: none), or the quality's number
};

Click root (int offset) { return { Row::root, offset }; }
Click quality (Quality q) { return { Row::quality, (int) q }; }
Click bass (int offset) { return { Row::bass, offset }; }

// juce::String's plain const char* constructor expects ASCII, so text with sharps, flats or degree
// signs has to be decoded explicitly.
juce::String utf8 (const char* text)
{
    return juce::String::fromUTF8 (text);
}

// Builds a chord without a slash bass unless one is given; the bass counts from the tonic, not
// from the chord's root.
cb::RelChord relChord (int rootOffset, Quality q, const char* roman, int bassOffset = -1)
{
    cb::RelChord c;
    c.rootOffset = rootOffset;
    c.quality = q;
    c.roman = roman;
    c.bassOffset = bassOffset;
    return c;
}

class ChordEditorPanelTest : public ::testing::Test
{
public:
    ChordEditorPanelTest()
    {
        // Clicks aim at the buttons' centres, so the panel needs its size before a test starts.
        panel.setBounds (ChordEditorPanel::preferredSize());
        // The chord arrives by reference and is copied into the list, so earlier changes stay as
        // they were reported.
        panel.onChange = [this] (const cb::RelChord& c) { changes.push_back (c); };
        panel.onCommit = [this] { ++commits; };
        panel.onCancel = [this] { ++cancels; };
    }

    // Turns a description into the live button: qualities are found by their enum number, roots
    // and basses by offset, with -1 reaching the "No bass" button.
    juce::Button& button (const Click& click)
    {
        auto* b = click.row == Row::root      ? panel.rootButton (click.value)
                : click.row == Row::quality   ? panel.qualityButton (click.value)
                                              : panel.bassButton (click.value);
        EXPECT_NE (b, nullptr);
        return *b;
    }

    void clickOn (const Click& click)
    {
        auto& b = button (click);
        MouseEvents mouse { b };
        // The position is relative to the button itself, which is why the centre comes from its
        // local bounds.
        mouse.click (b.getLocalBounds().getCentre().toFloat());
    }

    ChordEditorPanel panel;
    std::vector<cb::RelChord> changes;
    int commits = 0;
    int cancels = 0;
};

TEST_F (ChordEditorPanelTest, ClickedChoicesMakeTheChordItsNameAndNumeral)
{
    struct Case
    {
        const char* what;
        int key;
        Scale scale;
        std::vector<Click> clicks;
        int rootOffset;
        Quality quality;
        int bassOffset;
        const char* name;    // as the title shows it, with the musical signs
        const char* numeral;
    };

    // Note names follow from key plus offset, modulo 12: in E (4), offset 10 gives 14, so 2, which
    // is D. Numerals count from the major scale even in minor, so offset 3 in F minor is a flat
    // III. They show case and the diminished sign but no seventh or ninth. Literals such as "\xB0"
    // "7" are split because a hex escape would otherwise swallow the digit.
    const std::vector<Case> cases {
        // E major: a sharp key.
        { "E major: D7 outside the scale", 4, Scale::Major, { root (10), quality (Quality::Dominant7) },
          10, Quality::Dominant7, -1, "D7", "\xE2\x99\xADVII" },
        { "E major: C#m7", 4, Scale::Major, { root (9), quality (Quality::Minor7) },
          9, Quality::Minor7, -1, "C\xE2\x99\xAFm7", "vi" },
        { "E major: I over its fifth", 4, Scale::Major, { bass (7) },
          0, Quality::Major, 7, "E/B", "I" },
        { "E major: a slash bass and back to none", 4, Scale::Major, { bass (7), bass (-1) },
          0, Quality::Major, -1, "E", "I" },
        { "E major: a passing diminished seventh", 4, Scale::Major, { root (6), quality (Quality::Diminished7) },
          6, Quality::Diminished7, -1, "A\xE2\x99\xAF\xC2\xB0" "7", "\xE2\x99\xAFiv\xC2\xB0" },
        { "E major: Esus2 over D", 4, Scale::Major, { quality (Quality::Sus2), bass (10) },
          0, Quality::Sus2, 10, "Esus2/D", "I" },
        // Eb major: a flat key.
        { "Eb major: Db, the borrowed VII", 3, Scale::Major, { root (10) },
          10, Quality::Major, -1, "D\xE2\x99\xAD", "\xE2\x99\xADVII" },
        { "Eb major: Abmaj7 over Bb", 3, Scale::Major, { root (5), quality (Quality::Major7), bass (7) },
          5, Quality::Major7, 7, "A\xE2\x99\xAD" "maj7/B\xE2\x99\xAD", "IV" },
        { "Eb major: Fm9", 3, Scale::Major, { root (2), quality (Quality::Minor9) },
          2, Quality::Minor9, -1, "Fm9", "ii" },
        // F minor: a flat minor key, numerals measured as the library writes them.
        { "F minor: the major IV", 5, Scale::Minor, { root (5) },
          5, Quality::Major, -1, "B\xE2\x99\xAD", "IV" },
        { "F minor: the minor iv", 5, Scale::Minor, { root (5), quality (Quality::Minor) },
          5, Quality::Minor, -1, "B\xE2\x99\xAD" "m", "iv" },
        { "F minor: the relative major", 5, Scale::Minor, { root (3) },
          3, Quality::Major, -1, "A\xE2\x99\xAD", "\xE2\x99\xADIII" },
        { "F minor: C7 over E", 5, Scale::Minor, { root (7), quality (Quality::Dominant7), bass (11) },
          7, Quality::Dominant7, 11, "C7/E", "V" },
        { "F minor: Csus4 takes the minor v", 5, Scale::Minor, { root (7), quality (Quality::Sus4) },
          7, Quality::Sus4, -1, "Csus4", "v" },
        { "F minor: Gbmaj7, the Neapolitan", 5, Scale::Minor, { root (1), quality (Quality::Major7) },
          1, Quality::Major7, -1, "G\xE2\x99\xAD" "maj7", "\xE2\x99\xADII" },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        // One panel serves all the rows, so each starts again from its own key and a plain tonic
        // chord, leaving no root, quality or bass from the row before.
        panel.setKey (c.key, c.scale);
        panel.setChord (relChord (0, Quality::Major, "I"));
        // The count below is compared with the number of clicks, so it has to start from zero.
        changes.clear();

        for (size_t i = 0; i < c.clicks.size(); ++i)
        {
            clickOn (c.clicks[i]);
            // Going back to no bass counts as a change too. The assertion stops the test before
            // back() could read an empty list.
            ASSERT_EQ (changes.size(), i + 1) << "one change a click";
            EXPECT_EQ (changes.back(), panel.chord()) << "the change carries the chord at once";
        }

        const auto chord = panel.chord();
        EXPECT_EQ (chord.rootOffset, c.rootOffset);
        EXPECT_EQ (chord.quality, c.quality);
        EXPECT_EQ (chord.bassOffset, c.bassOffset);
        EXPECT_EQ (panel.titleName(), utf8 (c.name));
        EXPECT_EQ (panel.titleNumeral(), utf8 (c.numeral));
        // The buttons must agree with the chord as well; a row without a slash bass expects the
        // "No bass" button to be on.
        EXPECT_TRUE (button (root (c.rootOffset)).getToggleState());
        EXPECT_TRUE (button (quality (c.quality)).getToggleState());
        EXPECT_TRUE (button (bass (c.bassOffset)).getToggleState());
        // Both counters only ever go up, so a sum of zero proves that neither callback ran.
        EXPECT_EQ (commits + cancels, 0);
    }
}

TEST_F (ChordEditorPanelTest, SetChordShowsTheChoicesWithoutReportingThem)
{
    panel.setKey (4, Scale::Major);
    panel.setChord (relChord (9, Quality::Minor7, "vi", 7));

    EXPECT_TRUE (changes.empty());
    EXPECT_EQ (panel.chord(), relChord (9, Quality::Minor7, "vi", 7));
    // Exactly one button may be lit in each row, so the others are checked to be off as well.
    for (int offset = 0; offset < 12; ++offset)
    {
        EXPECT_EQ (panel.rootButton (offset)->getToggleState(), offset == 9) << offset;
        EXPECT_EQ (panel.bassButton (offset)->getToggleState(), offset == 7) << offset;
    }
    EXPECT_FALSE (panel.bassButton (-1)->getToggleState());
    for (int q = 0; q < cb::numQualities; ++q)
        EXPECT_EQ (panel.qualityButton (q)->getToggleState(), q == (int) Quality::Minor7) << q;
    EXPECT_EQ (panel.titleName(), "C" + utf8 ("\xE2\x99\xAF") + "m7/B");

    // The offsets stay and the notes move: root 9 goes from C sharp in E to C in E flat, and bass
    // 7 from B to B flat.
    panel.setKey (3, Scale::Major);
    EXPECT_TRUE (changes.empty()) << "a new key respells without a change";
    EXPECT_EQ (panel.titleName(), "Cm7/B" + utf8 ("\xE2\x99\xAD"));
}

// A card's own numeral ("V/V" on D7) stays while its root and quality do;
// any other chord gets its numeral from the choices.
TEST_F (ChordEditorPanelTest, TheCardsOwnNumeralStaysWhileRootAndQualityDo)
{
    panel.setKey (0, Scale::Major);
    panel.setChord (relChord (2, Quality::Dominant7, "V/V"));

    // In C, offset 6 is F sharp. Changing the bass leaves root and quality alone, so the given
    // numeral survives.
    clickOn (bass (6));
    EXPECT_EQ (changes.back().roman, "V/V");
    EXPECT_EQ (panel.titleName(), "D7/F" + utf8 ("\xE2\x99\xAF"));
    clickOn (quality (Quality::Dominant9));
    EXPECT_EQ (changes.back().roman, "II");
    // The panel still remembers the numeral it was given: returning to the original root and
    // quality brings "V/V" back after the computed "II".
    clickOn (quality (Quality::Dominant7));
    EXPECT_EQ (changes.back().roman, "V/V");
    clickOn (root (7));
    EXPECT_EQ (changes.back().roman, "V");

    // An empty numeral is not kept as the card's own; chord() already returns the computed one,
    // before any click.
    panel.setChord (relChord (4, Quality::Minor, ""));
    EXPECT_EQ (panel.chord().roman, "iii") << "a chord without a numeral gets one";
}

TEST_F (ChordEditorPanelTest, ReturnCommitsEscapeCancelsTheArrowsStepTheRoot)
{
    panel.setKey (0, Scale::Major);
    panel.setChord (relChord (0, Quality::Major, "I"));

    EXPECT_TRUE (panel.keyPressed (juce::KeyPress (juce::KeyPress::returnKey)));
    EXPECT_EQ (commits, 1);
    EXPECT_EQ (cancels, 0);
    EXPECT_TRUE (panel.keyPressed (juce::KeyPress (juce::KeyPress::escapeKey)));
    EXPECT_EQ (cancels, 1);
    EXPECT_EQ (commits, 1);
    EXPECT_TRUE (changes.empty());

    // A focused choice leaves Return to the panel instead of choosing itself.
    juce::Component& focusedChoice = *panel.qualityButton ((int) Quality::Minor);
    EXPECT_FALSE (focusedChoice.keyPressed (juce::KeyPress (juce::KeyPress::returnKey)));
    EXPECT_TRUE (changes.empty());

    EXPECT_TRUE (panel.keyPressed (juce::KeyPress (juce::KeyPress::rightKey)));
    EXPECT_TRUE (panel.keyPressed (juce::KeyPress (juce::KeyPress::rightKey)));
    EXPECT_TRUE (panel.keyPressed (juce::KeyPress (juce::KeyPress::leftKey)));
    // Each arrow press reports its own change. The root goes 0, 1, 2 and back to 1, which C major
    // spells as D flat.
    ASSERT_EQ (changes.size(), 3u);
    EXPECT_EQ (changes.back().rootOffset, 1);
    EXPECT_EQ (panel.titleName(), "D" + utf8 ("\xE2\x99\xAD"));
    // An unused key must be reported as unhandled so that it can travel on to other components.
    EXPECT_FALSE (panel.keyPressed (juce::KeyPress ('x')));
}

TEST_F (ChordEditorPanelTest, ChoicesAreTitledForAccessibility)
{
    panel.setKey (4, Scale::Major);
    panel.setChord (relChord (0, Quality::Major, "I"));

    struct Titled { Click click; const char* title; };
    // Titles name the note in the current key: offset 6 in E is A sharp and bass 3 is G. A major
    // chord adds nothing to the root's name, so its quality is titled with the word "major".
    const std::vector<Titled> titles {
        { root (0),                   "Root E" },
        { root (6),                   "Root A\xE2\x99\xAF" },
        { quality (Quality::Minor7),  "Quality m7" },
        { quality (Quality::Major),   "Quality major" },
        { quality (Quality::HalfDiminished7), "Quality \xC3\xB8" "7" },
        { bass (3),                   "Bass G" },
        { bass (-1),                  "No bass" },
    };
    for (const auto& t : titles)
        EXPECT_EQ (button (t.click).getTitle(), utf8 (t.title));

    // Each quality reads as the chord it makes.
    EXPECT_EQ (panel.qualityButton ((int) Quality::Minor7)->getButtonText(), "Em7");
    EXPECT_EQ (panel.qualityButton ((int) Quality::Major)->getButtonText(), "E");
}

TEST_F (ChordEditorPanelTest, FitsOverTheStripAndLaysOutEveryChoiceInsideTheCard)
{
    const auto size = ChordEditorPanel::preferredSize();
    EXPECT_LE (size.getWidth(), 880);

    const auto card = panel.cardBounds();
    std::vector<juce::Rectangle<int>> placed;
    // Compares each button with those placed before it, so every pair is tested once across all
    // three rows. The ASSERT_NE leaves only this lambda, and the loops go on with the next button.
    const auto check = [&] (juce::Button* b)
    {
        ASSERT_NE (b, nullptr);
        const auto bounds = b->getBounds();
        EXPECT_FALSE (bounds.isEmpty()) << b->getTitle();
        EXPECT_TRUE (card.contains (bounds)) << b->getTitle();
        for (const auto& other : placed)
            EXPECT_FALSE (other.intersects (bounds)) << b->getTitle();
        placed.push_back (bounds);
    };
    for (int offset = 0; offset < 12; ++offset)
        check (panel.rootButton (offset));
    for (int q = 0; q < cb::numQualities; ++q)
        check (panel.qualityButton (q));
    // Starts at -1 so that the "No bass" button is checked along with the twelve notes.
    for (int offset = -1; offset < 12; ++offset)
        check (panel.bassButton (offset));

    // The shadow around the card lets clicks through to what lies below.
    EXPECT_FALSE (panel.hitTest (2, 2));
    EXPECT_TRUE (panel.hitTest (card.getX() + 4, card.getY() + 4));
}

} // namespace
