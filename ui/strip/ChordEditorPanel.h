#pragma once

#include "engine/RelChord.h"
#include "engine/Scale.h"
#include "ui/widgets/AnimatedTextButton.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>
#include <memory>

/** The compact chord editor shown over the chord strip: a title with the
    chord's name as heard and its numeral, and three rows of choices (root, quality and
    slash bass) spelled in the key. Every click reports the new chord at
    once; Return commits, Escape cancels. Message thread only. */
class ChordEditorPanel : public juce::Component
{
public:
    ChordEditorPanel();
    ~ChordEditorPanel() override;

    /** The key the choices are spelled and numbered in (key 0..11 = tonic pitch class, the processor's `root` param). */
    void setKey (int key, cb::Scale scale);
    /** The COMPLEXITY level (0..3) the chord is heard with, which the title shows. */
    void setComplexity (int level);
    /** Shows chord as the current choice (root, quality, bass); does not call onChange. */
    void setChord (const cb::RelChord& chord);
    /** The chord the choices make now, with its numeral in `roman`. */
    cb::RelChord chord() const;
    /** Preferred size in the strip's coordinates (must fit over the 900-px-wide editor's strip area; the strip is ~ 880 x 100 px, the panel may rise above it over the pads). */
    static juce::Rectangle<int> preferredSize();
    std::function<void (const cb::RelChord&)> onChange; // every choice, at once
    std::function<void()> onCommit;  // Return (and the owner calls it on a click outside)
    std::function<void()> onCancel;  // Escape
    bool keyPressed (const juce::KeyPress& key) override;

    void paint (juce::Graphics& g) override;
    void resized() override;

    /** Takes the keyboard focus whenever it is shown, so Return and Escape work at once. */
    void visibilityChanged() override;
    /** Only the card takes clicks; its shadow is outside it for the owner. */
    bool hitTest (int x, int y) override;

    /** The choice buttons, for tests and the owner's layout checks. Roots
        and basses are semitones above the tonic, bass -1 is "none"; a
        quality by its number. Null for a value outside the row. */
    juce::Button* rootButton (int rootOffset) const;
    juce::Button* qualityButton (int quality) const;
    juce::Button* bassButton (int bassOffset) const;

    /** The title line as drawn: the chord's name as it sounds (COMPLEXITY
        applied), its numeral (musical signs), and, when COMPLEXITY adds to
        the quality chosen below, the chosen chord's name and
        " + COMPLEXITY" ("D + COMPLEXITY" over "Dmaj7"); empty otherwise. */
    juce::String titleName() const;
    juce::String titleNumeral() const;
    juce::String complexityNote() const;

    /** The rounded card inside the component; the rest is its shadow. */
    juce::Rectangle<int> cardBounds() const;

private:
    struct Choices;
    std::unique_ptr<Choices> choices;

    void chosen();
    void refresh();
    bool step (int direction);
    void paintTitle (juce::Graphics& g);
    void paintCaptions (juce::Graphics& g);

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (ChordEditorPanel)
};
