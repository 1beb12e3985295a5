#include "ui/editor/EditorKeys.h"

#include "ui/library/LibraryDrawer.h"
#include "ui/strip/ChordStrip.h"

EditorKeys::EditorKeys (juce::Component& editorComponent, ChordStrip& chordStrip, LibraryDrawer& drawer, Actions keyActions)
    : editor (editorComponent), strip (chordStrip), library (drawer), actions (std::move (keyActions))
{
    // Sees every click inside, to give the focus back from a control (mouseUp).
    editor.addMouseListener (this, true);
}

EditorKeys::~EditorKeys()
{
    editor.removeMouseListener (this);
}

bool EditorKeys::keyPressed (const juce::KeyPress& key)
{
    // Keys typed into a text box are its own, Ctrl+Z included.
    if (isTextBoxFocused())
        return false;

    if (key == juce::KeyPress::escapeKey && actions.dismissNotice && actions.dismissNotice())
        return true;

    if (handleHistoryKey (key))
        return true;

    if (strip.handleChordEditorKey (key))
        return true;

    if (library.isOpen())
        return library.handleKey (key);

    const auto mods = key.getModifiers();
    const auto plain = ! (mods.isShiftDown() || mods.isCtrlDown() || mods.isAltDown() || mods.isCommandDown());
    const auto code = key.getKeyCode();
    if (code == juce::KeyPress::escapeKey && plain)
    {
        if (strip.selectedIndex < 0)
            return false;
        strip.setSelected (-1);
        return true;
    }

    if (code == juce::KeyPress::spaceKey && plain)
    {
        // As the play button; an empty strip leaves Space to the host.
        if (! strip.playButton.isEnabled() || ! strip.playButton.onClick)
            return false;
        strip.playButton.onClick();
        return true;
    }

    return strip.handleKey (key);
}

bool EditorKeys::handleHistoryKey (const juce::KeyPress& key)
{
    using juce::ModifierKeys;
    if (key == juce::KeyPress ('z', ModifierKeys::commandModifier, 0))
    {
        actions.undo();
        return true;
    }
    if (key == juce::KeyPress ('z', ModifierKeys::commandModifier | ModifierKeys::shiftModifier, 0)
        || key == juce::KeyPress ('y', ModifierKeys::commandModifier, 0))
    {
        actions.redo();
        return true;
    }
    return false;
}

bool EditorKeys::isTextBoxFocused() const
{
    return dynamic_cast<juce::TextEditor*> (juce::Component::getCurrentlyFocusedComponent()) != nullptr;
}

void EditorKeys::mouseUp (const juce::MouseEvent& e)
{
    // A control that takes the focus from clicks (a text box) keeps it;
    // anything else hands it back, so no control keeps an unseen focus that
    // Return or Space would act on. On the release, after the clicked
    // control has done its part: nothing a focus change sets off can come
    // between a press and its release.
    for (auto* c = e.eventComponent; c != nullptr && c != &editor; c = c->getParentComponent())
        if (dynamic_cast<juce::TextEditor*> (c) != nullptr)
            return;

    auto& home = focusHome();
    if (home.isShowing() && ! home.hasKeyboardFocus (false))
        home.grabKeyboardFocus();
}

juce::Component& EditorKeys::focusHome()
{
    return library.isOpen() ? static_cast<juce::Component&> (library) : editor;
}
