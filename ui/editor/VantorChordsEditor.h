#pragma once

#include "ui/editor/DeviceNotice.h"
#include "ui/editor/EditorSizeCorner.h"
#include "ui/editor/DrawerToggle.h"
#include "ui/editor/EditorKeys.h"
#include "ui/editor/EditorScaling.h"
#include "ui/editor/FrameClock.h"
#include "ui/editor/HeardChordReadout.h"
#include "ui/editor/HeaderBar.h"
#include "ui/editor/HostActivityWatch.h"
#include "ui/editor/HostHint.h"
#include "ui/editor/StandaloneBar.h"
#include "ui/library/LibraryDrawer.h"
#include "ui/pads/PadGrid.h"
#include "ui/panels/StylePanel.h"
#include "ui/panels/VoicingPanel.h"
#include "ui/strip/ChordStrip.h"
#include "ui/strip/MidiDropPrompt.h"
#include "ui/theme/ChordLookAndFeel.h"
#include "ui/widgets/FocusRing.h"
#include "ui/widgets/ReadingOrderFocusTraverser.h"

#include <juce_audio_processors/juce_audio_processors.h>

class VantorChordsProcessor;

/** The plug-in window: a 900 x 560 design, shown at 75 % to 200 %, that owns
    the look-and-feel, the views and the display-synchronised frame clock
    that drives every animation. The views are laid out in 900 x 560 units
    inside one content component that the editor scales as a whole, so that
    everything is drawn at the final size; a display scale the host gives
    (setScaleFactor) applies on top, to the editor itself, as JUCE does.
    It also watches the host: when previews are requested but the host
    stops calling the audio callback, it shows a hint and cancels a preview
    that would otherwise burst out later.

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
    static constexpr float minScale = 0.75f;
    static constexpr float maxScale = 2.0f;

    explicit VantorChordsEditor (VantorChordsProcessor& owner);
    ~VantorChordsEditor() override;

    void paint (juce::Graphics& g) override;
    void resized() override;
    bool keyPressed (const juce::KeyPress& key) override;
    void visibilityChanged() override;
    void changeListenerCallback (juce::ChangeBroadcaster* source) override;
    std::unique_ptr<juce::ComponentTraverser> createKeyboardFocusTraverser() override;

    /** One frame of the clock at a timestamp in seconds: host-activity watch,
        then every animated descendant advances. Returns how many components
        asked to be repainted (none for an editor at rest). */
    int frameCallback (double timestampSeconds);

    /** The editor's size as a scale of its 900 x 560 design, clamped to
        minScale to maxScale. It is kept with the project; it does not change
        the size new editors open at (the size menu and the corner do). */
    void setEditorScale (float scale);
    float getEditorScale() const;

    /** The user picked a size (the size menu): as setEditorScale, and new
        editors open at it from now on. */
    void chooseEditorScale (float scale);

    /** Opens the menu of sizes under the wordmark (what a click on it does). */
    void showSizeMenu();

    /** The keys and the focus's resting place (which also sees every click). */
    EditorKeys& keys() { return keyHandling; }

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
    /** The component the views live in, in 900 x 560 units. It paints the
        background, so that a snapshot of it is what the window shows, and
        hands a focus it is given on to the editor. */
    class Content : public juce::Component
    {
    public:
        Content() = default;

        void paint (juce::Graphics& g) override;
        std::unique_ptr<juce::ComponentTraverser> createKeyboardFocusTraverser() override;

        JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (Content)
    };

    VantorChordsProcessor& processorRef;
    // Shared by all open editors, and JUCE's default while any is open.
    juce::SharedResourcePointer<ChordLookAndFeel> lookAndFeel;
    EditorScaling scaling;

public:
    /** The views' parent, scaled with the editor's size. Components placed
        over the views (panels, popup menus given withParentComponent) belong
        in it, so that they scale with the rest. */
    Content content;

    // The views, bottom to top.
    HeaderBar header;
    PadGrid pads;
    VoicingPanel voicing;
    StylePanel style;
    ChordStrip strip;
    LibraryDrawer library;
    HostHint hostHint;
    HeardChordReadout heardChord;
    std::unique_ptr<StandaloneBar> standaloneBar; // the Standalone app only
    std::unique_ptr<DeviceNotice> deviceNotice;   // the Standalone app only
    MidiDropPrompt importPrompt;                  // a MIDI file's chords, offered
    FocusRing focusRing { *this };
    EditorSizeCorner sizeCorner { *this, scaling.limits() };

private:
    /** Steps 2 onwards of a frame: everything after the dt bookkeeping. */
    int advance (float dt);

    void installCallbacks();
    void layOutContent();
    /** Escape's first job: the Standalone's device notice, when it shows. */
    bool dismissDeviceNotice();
    bool stepHistory (bool forward);

    EditorKeys keyHandling;
    DrawerToggle drawerToggle;
    HostActivityWatch hostActivity;
    FrameClock frameClock;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (VantorChordsEditor)
};
