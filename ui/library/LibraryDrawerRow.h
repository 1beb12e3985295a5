#pragma once

#include "ui/library/LibraryDrawer.h"
#include "ui/widgets/ChordNameFit.h"

/** One progression in the drawer's list: the chords as the strip will show
    them once it is loaded (in the current key, with the current complexity),
    the name with its numerals, the genre, and the round preview button on the
    left. The list box recycles rows as it scrolls; a row with a null entry
    shows nothing. */
class LibraryDrawer::Row : public ClickableComponent,
                           public Animated
{
public:
    /** The left part of the row that acts as the preview button. */
    static constexpr float buttonWidth = 49.5f;

    explicit Row (LibraryDrawer& owner);

    void mouseMove (const juce::MouseEvent& e) override;
    void mouseExit (const juce::MouseEvent& e) override;
    void paint (juce::Graphics& g) override;
    bool tickAnimations (float dt) override;

    /** Sets the chords and title lines from the entry with the current key
        and complexity, cross-fading when animate is set. */
    void refreshText (bool animate);

    /** The user's rows: RENAME and DELETE, where other rows show the genre. */
    juce::Rectangle<float> renameArea() const;
    juce::Rectangle<float> deleteArea() const;

    /** A chords line as the row draws it: fitted to the row's width, chord
        names whole, ending after a whole chord when it cannot fit. */
    ChordNameFit::Fit fittedChords (const juce::String& line) const;

    LibraryDrawer& drawer;
    const cb::LibraryEntry* entry = nullptr;
    int generation = -1; // the drawer's filterGeneration when the entry was assigned
    FadeText chordsLine;
    FadeText titleLine;
    cb::Anim hover;
    cb::Anim buttonHover;
    cb::Anim loaded;
    cb::Anim previewing;
    cb::Anim appear;
    cb::Anim highlight; // the keyboard's row
    float progress = 0.0f; // 0..1 through the preview
    bool overButton = false;
    bool ticked = false;

private:
    void clicked (const juce::MouseEvent& e) override;

    /** The entry's chords as the strip names them once the entry is loaded,
        joined by dashes: the text of the chords line. */
    juce::String chordsText() const;

    /** The card inside the row. */
    juce::Rectangle<float> card() const;

    /** The width of the chords and title lines, left of the genre tag. */
    float linesWidth() const;

    void paintCard (juce::Graphics& g, juce::Rectangle<float> c) const;
    void paintButton (juce::Graphics& g, float cy) const;
    void paintTexts (juce::Graphics& g, juce::Rectangle<float> c) const;
    void paintUserActions (juce::Graphics& g) const;

    /** The tag column right of the texts. */
    juce::Rectangle<float> tagArea() const;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (Row)
};
