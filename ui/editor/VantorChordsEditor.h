#pragma once

#include "ui/editor/HeaderBar.h"
#include "ui/editor/HostHint.h"
#include "ui/editor/StandaloneBar.h"
#include "ui/views/DeviceNotice.h"
#include "ui/panels/StylePanel.h"
#include "ui/panels/VoicingPanel.h"
#include "ui/theme/ChordLookAndFeel.h"
#include "ui/views/ChordStrip.h"
#include "ui/views/LibraryDrawer.h"
#include "ui/views/PadGrid.h"
#include "ui/widgets/FocusRing.h"

#include <juce_audio_processors/juce_audio_processors.h>

#include <cstdint>

class VantorChordsProcessor;

/** The plug-in window: a fixed 900 x 560 editor that owns the look-and-feel,
    the views and the display-synchronised frame clock that drives every
    animation. It also watches the host: when previews are requested but the
    host stops calling the audio callback, it shows a hint and cancels a
    preview that would otherwise burst out later.

    Keys: Ctrl+Z undoes, Ctrl+Shift+Z and Ctrl+Y redo; Space plays and stops
    the strip; Escape closes the library or clears the selection; the strip
    and the open library take their own keys. A focused control gets its keys
    first, text typed in a text box is never a shortcut, and every other key
    goes back to the host. Controls take the focus from Tab only; a click
    elsewhere gives it back to the editor (or the open library). */
class VantorChordsEditor : public juce::AudioProcessorEditor,
                           public juce::DragAndDropContainer,
                           public juce::ChangeListener
{
public:
    static constexpr int editorWidth = 900;
    static constexpr int editorHeight = 560;

    explicit VantorChordsEditor (VantorChordsProcessor& owner);
    ~VantorChordsEditor() override;

    void paint (juce::Graphics& g) override;
    void resized() override;
    bool keyPressed (const juce::KeyPress& key) override;
    void visibilityChanged() override;
    void mouseDown (const juce::MouseEvent& e) override;
    void changeListenerCallback (juce::ChangeBroadcaster* source) override;

    /** One frame of the clock at a timestamp in seconds: host-activity watch,
        then every animated descendant advances. Returns how many components
        asked to be repainted (none for an editor at rest). */
    int frameCallback (double timestampSeconds);

    /** Whether the library drawer is open. */
    bool isLibraryOpen() const;

    /** Undoes (or redoes) one step; the strip's selection follows its card.
        Returns whether there was a step. */
    bool undo();
    bool redo();

    /** JUCE's question when a drag leaves the window: which files to hand to
        the operating system. They are always copies, never moved. */
    bool shouldDropFilesWhenDraggedExternally (const juce::DragAndDropTarget::SourceDetails& details,
                                               juce::StringArray& files, bool& canMoveFiles) override;

private:
    VantorChordsProcessor& processorRef;
    // Shared by all open editors, and JUCE's default while any is open.
    juce::SharedResourcePointer<ChordLookAndFeel> lookAndFeel;

public:
    // The views, bottom to top.
    HeaderBar header;
    PadGrid pads;
    VoicingPanel voicing;
    StylePanel style;
    ChordStrip strip;
    LibraryDrawer library;
    HostHint hostHint;
    std::unique_ptr<StandaloneBar> standaloneBar; // the Standalone app only
    std::unique_ptr<DeviceNotice> deviceNotice;   // the Standalone app only
    FocusRing focusRing { *this };

private:
    /** Steps 2 onwards of a frame: everything after the dt bookkeeping. */
    int advance (float dt);

    void installCallbacks();
    void libraryToggled (bool open);
    void closeLibrary();
    void endLibraryPreview();
    bool stepHistory (bool forward);
    bool handleHistoryKey (const juce::KeyPress& key);
    bool isTextBoxFocused() const;

    /** Where the keyboard focus goes after a click on something that does not take it. */
    juce::Component& focusHome();

    bool hintPrimed = false;
    int32_t lastBlockCount = 0;
    uint64_t lastRequestCount = 0;
    float secondsSinceBlock = 0.0f;
    float secondsSinceRequest = 1000000.0f;
    double lastFrameTime = -1.0;
    juce::VBlankAttachment vblank;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (VantorChordsEditor)
};
