#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>

class ChordStrip;
class LibraryDrawer;

/** The editor's keys and where its keyboard focus rests. Ctrl+Z undoes,
    Ctrl+Shift+Z and Ctrl+Y redo; Space plays and stops the strip; Escape
    dismisses the device notice, closes the library or clears the selection;
    the strip and the open library take their own keys. Text typed in a text
    box is never a shortcut. A click on anything that does not take the
    focus gives it back to the editor (or the open library), so no control
    keeps an unseen focus. */
class EditorKeys : public juce::MouseListener
{
public:
    /** What the keys do beyond the strip and the library. */
    struct Actions
    {
        std::function<bool()> dismissNotice; // whether a notice was there to dismiss
        std::function<void()> undo;
        std::function<void()> redo;
    };

    EditorKeys (juce::Component& editor, ChordStrip& strip, LibraryDrawer& library, Actions actions);
    ~EditorKeys() override;

    /** The editor's keyPressed: whether the key was used. */
    bool keyPressed (const juce::KeyPress& key);

    /** Where the keyboard focus goes after a click on something that does not take it. */
    juce::Component& focusHome();

    /** A released click anywhere in the editor. */
    void mouseUp (const juce::MouseEvent& e) override;

private:
    bool handleHistoryKey (const juce::KeyPress& key);
    bool isTextBoxFocused() const;

    juce::Component& editor;
    ChordStrip& strip;
    LibraryDrawer& library;
    Actions actions;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (EditorKeys)
};
