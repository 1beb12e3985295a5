/*
 * Builds the buttons of a small chord picker, lays them out, paints the card around them and turns
 * clicks and arrow keys into chords. Everything works on one shared state: a button's action
 * writes one field of the current chord, then chosen() respells the labels and reports the chord,
 * with its numeral, to the owner. The setters change the same state but only refresh, so the owner
 * can push in a key, chord or complexity level without being called back. The title is not cached
 * but worked out from that state at each paint.
 */
#include "ui/strip/ChordEditorPanel.h"

#include "engine/ChordNumeral.h"
#include "engine/Complexity.h"
#include "engine/Naming.h"
#include "engine/PitchClass.h"
#include "engine/Quality.h"
#include "library/StripVoicing.h"
#include "ui/theme/Theme.h"
#include "ui/widgets/FocusRing.h"

#include <array>
#include <vector>

namespace
{
constexpr int shadowMargin = 12;  // room for the card's shadow inside the component
constexpr int padding = 14;
constexpr int titleHeight = 30;
constexpr int rowHeight = 22;
constexpr int rowGap = 5;
constexpr int sectionGap = 6;     // extra space between root, quality and bass
constexpr int captionWidth = 68;
constexpr int gridColumns = 13;   // the twelve basses under the twelve roots, then "none"
constexpr int cellWidth = 40;
constexpr int cellGap = 4;
constexpr int qualityColumns = 8; // the longest quality group
constexpr float cornerSize = 10.0f;

// One captioned row of quality buttons, with both ends included. A button is made for every
// quality number, but only those inside a group are given bounds, so a quality added to the
// enumeration must also fall within a group. A group of more than qualityColumns entries would run
// past the row's right edge.
struct QualityGroup
{
    const char* caption;
    cb::Quality first;
    cb::Quality last;
};

// The groups follow the enumeration, so a row is a range of it.
constexpr std::array<QualityGroup, 4> qualityGroups { {
    { "TRIAD",    cb::Quality::Major,  cb::Quality::Sus4 },
    { "ADDED",    cb::Quality::Six,    cb::Quality::Add9 },
    { "SEVENTH",  cb::Quality::Major7, cb::Quality::SevenFlat9 },
    { "EXTENDED", cb::Quality::Major9, cb::Quality::Minor13 },
} };

// The text goes through fromUTF8 with its byte count because juce::String's plain char constructor
// expects ASCII and would garble musical signs.
juce::String utf8 (const std::string& s)
{
    return juce::String::fromUTF8 (s.c_str(), (int) s.size());
}

juce::Font captionFont()
{
    return Theme::uiFont (9.5f, "Semibold", 0.14f);
}

// 13 cells of 40 and 12 gaps of 4 give 568 px.
int gridWidth()
{
    return gridColumns * cellWidth + (gridColumns - 1) * cellGap;
}

// Brings a chord from outside into the ranges the rows can show, since step() uses the root offset
// as a row index. An unknown quality falls back to major, and any negative bass becomes -1, the
// one value that means "none".
cb::RelChord sanitised (const cb::RelChord& chord)
{
    auto c = chord;
    c.rootOffset = cb::mod12 (c.rootOffset);
    if ((int) c.quality < 0 || (int) c.quality >= cb::numQualities)
        c.quality = cb::Quality::Major;
    c.bassOffset = c.bassOffset < 0 ? -1 : cb::mod12 (c.bassOffset);
    return c;
}
} // namespace

struct ChordEditorPanel::Choices
{
    /** A choice in a row: Return is left to the panel (it keeps the chord)
        and the arrows move along the row. */
    class ChoiceButton : public AnimatedTextButton
    {
    public:
        ChoiceButton() : AnimatedTextButton ({}) {}

        bool keyPressed (const juce::KeyPress& press) override
        {
            // Returning false hands the key up to the panel's keyPressed(). A JUCE button would
            // otherwise take Return as a click on itself, and the panel would never commit.
            if (press.isKeyCode (juce::KeyPress::returnKey) || press.isKeyCode (juce::KeyPress::leftKey)
                || press.isKeyCode (juce::KeyPress::rightKey))
                return false;
            return AnimatedTextButton::keyPressed (press);
        }

    private:
        JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (ChoiceButton)
    };

    juce::OwnedArray<ChoiceButton> roots;     // index: semitones above the tonic
    juce::OwnedArray<ChoiceButton> qualities; // index: the quality's number
    juce::OwnedArray<ChoiceButton> basses;    // index: bass offset + 1, 0 is "none"

    int tonic = 0;
    cb::Scale scale = cb::Scale::Major;
    int complexity = 0;   // the COMPLEXITY knob's level, which the chord is heard with
    cb::RelChord given;   // as set; its numeral stays while root and quality do
    cb::RelChord current;
};

ChordEditorPanel::ChordEditorPanel()
    : choices (std::make_unique<Choices>())
{
    setTitle ("Chord editor");
    setWantsKeyboardFocus (true);
    setFocusContainerType (FocusContainerType::keyboardFocusContainer);
    FocusRing::hideFor (*this);

    // The row owns the button and the panel only shows it as a child. The actions capture the
    // panel, which is sound because the buttons live inside its own choices and go with it.
    const auto addChoice = [this] (juce::OwnedArray<Choices::ChoiceButton>& row, std::function<void()> choose)
    {
        auto* button = row.add (std::make_unique<Choices::ChoiceButton>());
        button->onClick = std::move (choose);
        addAndMakeVisible (button);
    };

    // The order of adding sets each button's index, which the rest of the code relies on: roots by
    // offset, qualities by number, basses by offset + 1.
    for (int offset = 0; offset < 12; ++offset)
        addChoice (choices->roots, [this, offset] { choices->current.rootOffset = offset; chosen(); });
    for (int q = 0; q < cb::numQualities; ++q)
        addChoice (choices->qualities, [this, q] { choices->current.quality = static_cast<cb::Quality> (q); chosen(); });
    for (int offset = -1; offset < 12; ++offset)
        addChoice (choices->basses, [this, offset] { choices->current.bassOffset = offset; chosen(); });

    // setSize() calls resized() straight away, and that indexes all three rows, so the buttons
    // must exist by now.
    setSize (preferredSize().getWidth(), preferredSize().getHeight());
    refresh();
}

// Defined here, where Choices is a complete type, because the unique_ptr needs that to delete it.
ChordEditorPanel::~ChordEditorPanel() = default;

// Must reserve what resized() takes. Width: 2 * (12 + 14) + 68 + 568 = 688. Height, with six rows:
// 52 + 30 + 6 * 22 + 5 * 5 + 2 * 6 = 251.
juce::Rectangle<int> ChordEditorPanel::preferredSize()
{
    constexpr int rows = 2 + (int) qualityGroups.size();
    const auto width = 2 * (shadowMargin + padding) + captionWidth + gridWidth();
    const auto height = 2 * (shadowMargin + padding) + titleHeight + rows * rowHeight + (rows - 1) * rowGap + 2 * sectionGap;
    return { width, height };
}

void ChordEditorPanel::setKey (int key, cb::Scale scale)
{
    choices->tonic = cb::mod12 (key);
    choices->scale = scale;
    refresh();
}

void ChordEditorPanel::setChord (const cb::RelChord& chord)
{
    choices->given = sanitised (chord);
    choices->current = choices->given;
    refresh();
}

// The numeral the chord came with is kept while root and quality equal those last set, so a bass
// change leaves it alone. The comparison is with the chord as set, not the previous choice: trying
// another root and coming back brings the original numeral back. Otherwise a new one is derived
// from the scale.
cb::RelChord ChordEditorPanel::chord() const
{
    const auto& given = choices->given;
    auto result = choices->current;
    const auto keepsNumeral = ! given.roman.empty() && result.rootOffset == given.rootOffset
                           && result.quality == given.quality;
    result.roman = keepsNumeral ? given.roman : cb::numeralFor (result.rootOffset, result.quality, choices->scale);
    return result;
}

// The refresh comes first, so the panel already shows the new choice when the owner's callback
// runs.
void ChordEditorPanel::chosen()
{
    refresh();
    if (onChange)
        onChange (chord());
}

void ChordEditorPanel::setComplexity (int level)
{
    // The host passes the level each time it follows the strip; an unchanged one costs no
    // relabelling or repaint.
    if (level == choices->complexity)
        return;
    choices->complexity = level;
    refresh();
}

juce::String ChordEditorPanel::titleName() const
{
    // As the card names it and the strip plays it.
    return Theme::pretty (utf8 (cb::heardChordName (chord(), choices->tonic, choices->scale, choices->complexity)));
}

// Only the quality is compared: if the complexity level leaves it as chosen, the note is empty and
// the title stands alone.
juce::String ChordEditorPanel::complexityNote() const
{
    const auto chosen = chord();
    if (cb::applyComplexity (chosen, choices->scale, choices->complexity).quality == chosen.quality)
        return {};
    return Theme::pretty (utf8 (cb::chordNameInKey (chosen, choices->tonic, choices->scale))) + " + COMPLEXITY";
}

juce::String ChordEditorPanel::titleNumeral() const
{
    return Theme::pretty (utf8 (chord().roman));
}

juce::Button* ChordEditorPanel::rootButton (int rootOffset) const
{
    return choices->roots[rootOffset];
}

juce::Button* ChordEditorPanel::qualityButton (int quality) const
{
    return choices->qualities[quality];
}

// "None" (-1) is at index 0 and offset 11 at index 12. OwnedArray checks the index, so an offset
// outside -1..11 gives null.
juce::Button* ChordEditorPanel::bassButton (int bassOffset) const
{
    return choices->basses[bassOffset + 1];
}

void ChordEditorPanel::refresh()
{
    const auto& c = *choices;
    const auto noteName = [&c] (int offset) { return Theme::pretty (utf8 (cb::noteNameInKey (c.tonic + offset, c.tonic, c.scale))); };

    for (int offset = 0; offset < 12; ++offset)
    {
        auto* button = c.roots[offset];
        button->setButtonText (noteName (offset));
        button->setTitle ("Root " + noteName (offset));
        // Without dontSendNotification, setting the toggle could count as a click and lead back
        // through chosen() into this method.
        button->setToggleState (offset == c.current.rootOffset, juce::dontSendNotification);
    }

    for (int q = 0; q < cb::numQualities; ++q)
    {
        // Each choice reads as the chord it makes, spelled as the title would spell it.
        const auto quality = static_cast<cb::Quality> (q);
        cb::RelChord candidate;
        // The candidate takes the current root, so choosing another root respells the whole
        // quality grid. The chosen bass is not carried over to these labels.
        candidate.rootOffset = c.current.rootOffset;
        candidate.quality = quality;
        candidate.roman = cb::numeralFor (candidate.rootOffset, quality, c.scale);
        const juce::String suffix (juce::CharPointer_UTF8 (cb::qualitySuffix (quality)));

        auto* button = c.qualities[q];
        button->setButtonText (Theme::pretty (utf8 (cb::chordNameInKey (candidate, c.tonic, c.scale))));
        button->setTitle ("Quality " + (suffix.isEmpty() ? juce::String ("major") : suffix));
        button->setToggleState (quality == c.current.quality, juce::dontSendNotification);
    }

    for (int offset = -1; offset < 12; ++offset)
    {
        auto* button = c.basses[offset + 1];
        button->setButtonText (offset < 0 ? juce::String ("none") : noteName (offset));
        button->setTitle (offset < 0 ? juce::String ("No bass") : "Bass " + noteName (offset));
        button->setToggleState (offset == c.current.bassOffset, juce::dontSendNotification);
    }

    const auto note = complexityNote();
    // The description gives screen readers the painted title line, which no child component holds.
    setDescription (titleName() + ", " + titleNumeral() + (note.isEmpty() ? juce::String() : ", " + note));
    repaint();
}

bool ChordEditorPanel::keyPressed (const juce::KeyPress& key)
{
    if (key.isKeyCode (juce::KeyPress::returnKey))
    {
        // The callback may hide this panel and take it out of its parent, as the host does, so
        // nothing here touches the panel afterwards.
        if (onCommit)
            onCommit();
        return true;
    }
    if (key.isKeyCode (juce::KeyPress::escapeKey))
    {
        if (onCancel)
            onCancel();
        return true;
    }
    if (key.isKeyCode (juce::KeyPress::leftKey) || key.isKeyCode (juce::KeyPress::rightKey))
        return step (key.isKeyCode (juce::KeyPress::leftKey) ? -1 : 1);
    return false;
}

// Moves one place along a row and chooses what it lands on, as a click would. The index is
// clamped, not wrapped: Right on "none", index 12 of the basses, chooses "none" again and reports
// it again.
bool ChordEditorPanel::step (int direction)
{
    // The rows in the order shown: the qualities run on from group to group,
    // "none" ends the basses.
    std::vector<std::vector<Choices::ChoiceButton*>> rows (3);
    rows[0].assign (choices->roots.begin(), choices->roots.end());
    rows[1].assign (choices->qualities.begin(), choices->qualities.end());
    rows[2].assign (choices->basses.begin() + 1, choices->basses.end());
    rows[2].push_back (choices->basses[0]);

    // Along the row of the focused choice; the root when the panel itself has the focus.
    const auto* row = &rows[0];
    auto index = choices->current.rootOffset;
    for (const auto& candidate : rows)
        for (int i = 0; i < (int) candidate.size(); ++i)
            if (candidate[(size_t) i]->hasKeyboardFocus (false))
            {
                row = &candidate;
                index = i;
            }

    auto* next = (*row)[(size_t) juce::jlimit (0, (int) row->size() - 1, index + direction)];
    next->onClick();
    // The focus moves only if a button had it. When the panel itself has it, it stays there and
    // the arrows go on stepping through the roots.
    if (hasKeyboardFocus (true) && ! hasKeyboardFocus (false))
        next->grabKeyboardFocus();
    return true;
}

void ChordEditorPanel::visibilityChanged()
{
    // This also runs on hiding, and when the panel is made visible before it has a parent on
    // screen; JUCE can't give focus in either case. The host therefore asks for it again after
    // adding the panel.
    if (isShowing())
        grabKeyboardFocus();
}

// A click on the shadow falls through to the component behind, so the host's click watcher sees it
// as outside and closes the panel.
bool ChordEditorPanel::hitTest (int x, int y)
{
    return cardBounds().contains (x, y);
}

juce::Rectangle<int> ChordEditorPanel::cardBounds() const
{
    return getLocalBounds().reduced (shadowMargin);
}

void ChordEditorPanel::resized()
{
    auto area = cardBounds().reduced (padding);
    area.removeFromTop (titleHeight);

    const auto takeRow = [&area]
    {
        auto row = area.removeFromTop (rowHeight);
        area.removeFromTop (rowGap);
        row.removeFromLeft (captionWidth);
        return row;
    };
    // Both edges are rounded from the exact position, so rounding errors don't add up along the
    // row. With 568 px and 8 columns a cell is 67.5 wide, and column 1 runs from 71.5 to 139
    // before rounding.
    const auto cell = [] (juce::Rectangle<int> row, int column, int columns)
    {
        const auto width = (row.getWidth() - (columns - 1) * cellGap) / (float) columns;
        const auto left = row.getX() + juce::roundToInt ((float) column * (width + (float) cellGap));
        const auto right = row.getX() + juce::roundToInt ((float) column * (width + (float) cellGap) + width);
        return row.withLeft (left).withRight (right);
    };

    auto roots = takeRow();
    for (int offset = 0; offset < 12; ++offset)
        choices->roots[offset]->setBounds (cell (roots, offset, gridColumns));
    area.removeFromTop (sectionGap);

    for (const auto& group : qualityGroups)
    {
        auto row = takeRow();
        for (int q = (int) group.first; q <= (int) group.last; ++q)
            choices->qualities[q]->setBounds (cell (row, q - (int) group.first, qualityColumns));
    }
    area.removeFromTop (sectionGap);

    // Each bass under the same root, "none" at the end.
    auto basses = takeRow();
    // "None" goes to column 12, the one without a root above it.
    for (int offset = -1; offset < 12; ++offset)
        choices->basses[offset + 1]->setBounds (cell (basses, offset < 0 ? 12 : offset, gridColumns));
}

void ChordEditorPanel::paint (juce::Graphics& g)
{
    const auto card = cardBounds().toFloat();
    juce::Path shape;
    shape.addRoundedRectangle (card, cornerSize);
    juce::DropShadow (juce::Colours::black.withAlpha (0.55f), shadowMargin + 4, { 0, 3 }).drawForPath (g, shape);

    g.setColour (Theme::surface);
    g.fillPath (shape);
    g.setColour (Theme::line.brighter (0.3f));
    // The stroke is centred on its path, so the half-pixel inset keeps the 1 px outline inside the
    // card.
    g.drawRoundedRectangle (card.reduced (0.5f), cornerSize, 1.0f);

    paintTitle (g);
    paintCaptions (g);
}

void ChordEditorPanel::paintTitle (juce::Graphics& g)
{
    // The text line is 22 px high and the rule sits 25 px below the padded top, which leaves 5 px
    // before the root row at 30.
    auto line = cardBounds().reduced (padding).removeFromTop (titleHeight - 8).toFloat();

    // The name, then the numeral after it, each taking its width off the line.
    const auto drawInLine = [&] (const juce::Font& font, const juce::String& text, juce::Colour colour, float gapAfter)
    {
        g.setFont (font);
        g.setColour (colour);
        g.drawText (text, line, juce::Justification::centredLeft, false);
        line.removeFromLeft (font.getStringWidthFloat (text) + gapAfter);
    };
    drawInLine (Theme::uiFont (18.0f, "Semibold", 0.0f), titleName(), Theme::text, 10.0f);
    drawInLine (Theme::uiFont (13.5f, "Semibold", 0.04f), titleNumeral(), Theme::accent, 14.0f);

    // The quality chosen below is less than what is heard: say where the rest comes from.
    g.setFont (captionFont());
    g.setColour (Theme::dim);
    g.drawText (complexityNote(), line, juce::Justification::centredLeft, false);

    g.setFont (captionFont());
    g.setColour (Theme::dim);
    g.drawText ("RETURN KEEPS   ESC CANCELS", line, juce::Justification::centredRight, false);

    const auto inner = cardBounds().reduced (padding).toFloat();
    g.setColour (Theme::line);
    g.drawHorizontalLine (juce::roundToInt (inner.getY() + (float) titleHeight - 5.0f), inner.getX(), inner.getRight());
}

void ChordEditorPanel::paintCaptions (juce::Graphics& g)
{
    g.setFont (captionFont());
    g.setColour (Theme::dim);

    const auto caption = [&g, this] (const juce::String& text, const juce::Button& rowButton)
    {
        // Only the button's vertical position and height are used, so captions follow resized() by
        // themselves. That is why "none", last in its row, can stand for the basses.
        const auto row = rowButton.getBounds().withX (cardBounds().getX() + padding).withWidth (captionWidth);
        g.drawText (text, row, juce::Justification::centredLeft, false);
    };

    caption ("ROOT", *choices->roots[0]);
    for (const auto& group : qualityGroups)
        caption (group.caption, *choices->qualities[(int) group.first]);
    caption ("BASS", *choices->basses[0]);
}
