#pragma once

#include "plugin/VantorChordsProcessor.h"
#include "ui/editor/VantorChordsEditor.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <memory>

/** A headless processor and editor, brought into a state a person reaches
    in a host window, that tells where the things to click are.

    Every position is the centre of a real component's bounds (or of a part
    of it that the component's own geometry defines), converted into editor
    pixels; a test adds the on-screen origin of the editor window. Nothing
    here knows a coordinate of its own. Message thread only. */
class EditorLayout
{
public:
    /** What a person did before the layout is read or the editor drawn. */
    struct Steps
    {
        int droppedPad = -1;   // this pad dragged onto the middle of the strip
        juce::String libraryId; // then this progression loaded from the library
        float scale = 1.0f;     // the editor's size, as a person picks it (1 = 100 %)
    };

    /** A fresh editor at the steps' size whose frame clock has run for a second, brought
        through the steps, each followed by enough frames for every
        animation to settle. A pad drop goes through the strip's drop
        handlers with the pad's own payload; a library progression is loaded
        the way a click on its row loads it (the drawer opened, the row's
        load, the drawer closed again). An unknown pad or id throws
        std::invalid_argument. */
    explicit EditorLayout (const Steps& steps);
    ~EditorLayout();

    /** One line per target: "name x y" for positions (editor pixels) and
        "name text" for facts about them (a pad's chord written for
        vantor-chords --chords, the library id of a row). The library rows
        are measured with the drawer open, which is closed again afterwards. */
    juce::StringArray describe();

    /** The editor as it is drawn now, at a scale (1 = window pixels). */
    juce::Image render (float scale);

    /** A chord relative to the key in vantor-chords' --chords notation:
        a numeral for the root offset, then ":" and the quality's suffix
        when it is not a major triad. */
    static juce::String chordsText (const cb::RelChord& chord);

private:
    void runFrames (double seconds);
    void openLibrary (bool open);
    void dropPad (int index);
    void loadFromLibrary (const cb::LibraryEntry& entry);
    juce::Point<float> stripDropPoint() const;
    juce::Point<float> centreOf (juce::Component& component) const;
    juce::Point<float> inEditor (juce::Component& component, juce::Point<float> local) const;

    void describeHeader (juce::StringArray& lines);
    void describePads (juce::StringArray& lines);
    void describeStrip (juce::StringArray& lines);
    void describeModeSwitch (juce::StringArray& lines);
    void describeLibrary (juce::StringArray& lines);

    VantorChordsProcessor processor;
    std::unique_ptr<VantorChordsEditor> editor;
    double clock = 0.0;

    JUCE_DECLARE_NON_COPYABLE (EditorLayout)
};
