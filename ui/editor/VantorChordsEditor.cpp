#include "ui/editor/VantorChordsEditor.h"

#include "plugin/MidiExport.h"
#include "plugin/VantorChordsProcessor.h"
#include "ui/anim/Animated.h"
#include "ui/theme/Theme.h"
#include "ui/widgets/EditorSizeMenu.h"


namespace
{
constexpr int headerHeight = 56;
constexpr int stripHeight = 88;

/** Advances every Animated descendant of root, in child order, repainting
    those that ask for it; hidden components are ticked too so that they
    show their settled state when they appear. Returns the repaint count. */
int tickTree (juce::Component& root, float dt)
{
    auto repainted = 0;
    for (auto* child : root.getChildren())
    {
        if (auto* animated = dynamic_cast<Animated*> (child); animated != nullptr && animated->tickAnimations (dt))
        {
            child->repaint (animated->areaToRepaint (child->getLocalBounds()));
            ++repainted;
        }
        repainted += tickTree (*child, dt);
    }
    return repainted;
}
} // namespace

VantorChordsEditor::VantorChordsEditor (VantorChordsProcessor& owner)
    : juce::AudioProcessorEditor (owner),
      processorRef (owner),
      scaling (*this, owner.editorSizePercent, editorWidth, editorHeight, minScale, maxScale),
      header (owner),
      pads (owner),
      voicing (owner),
      style (owner),
      strip (owner),
      library (owner),
      hostHint (owner.wrapperType),
      heardChord (owner),
      importPrompt (owner),
      keyHandling (*this, strip, library,
                   { [this] { return dismissDeviceNotice(); }, [this] { undo(); }, [this] { redo(); } }),
      drawerToggle (*this, content, header, library, owner),
      frameClock (*this, [this] (double timestampSeconds) { frameCallback (timestampSeconds); })
{
    // The children exist before the look-and-feel arrives, so all inherit it.
    setLookAndFeel (&lookAndFeel.get());
    lookAndFeel->makeDefault();

    installCallbacks();

    addAndMakeVisible (content);
    content.addAndMakeVisible (header);
    content.addAndMakeVisible (pads);
    content.addAndMakeVisible (voicing);
    content.addAndMakeVisible (style);
    content.addAndMakeVisible (strip);
    content.addAndMakeVisible (heardChord); // under the library drawer, which covers it
    content.addChildComponent (library);
    content.addAndMakeVisible (hostHint);
    if (processorRef.isStandalone())
    {
        standaloneBar = std::make_unique<StandaloneBar> (processorRef);
        header.addAndMakeVisible (*standaloneBar); // in the header's row, also for Tab
        deviceNotice = std::make_unique<DeviceNotice>();
        deviceNotice->onOpenSettings = [this] { if (processorRef.openAudioSettings) processorRef.openAudioSettings(); };
        content.addChildComponent (*deviceNotice);
        scaling.followWindowFrame();
    }
    content.addChildComponent (importPrompt);
    content.addAndMakeVisible (focusRing);
    addAndMakeVisible (sizeCorner);

    content.setBounds (0, 0, editorWidth, editorHeight);
    layOutContent();

    setTitle ("Vantor Chords");
    setWantsKeyboardFocus (true);
    // Tab goes round the editor's own controls, in the order they are seen;
    // the editor itself and the window around it (the Standalone's Options)
    // are no stops.
    setFocusContainerType (FocusContainerType::keyboardFocusContainer);
    processorRef.changeBroadcaster.addChangeListener (this);

    // Any size from 75 % to 200 % of the design, in its shape; hosts that
    // resize plug-in windows read these limits.
    setConstrainer (&scaling.limits());
    setResizable (true, false);
    setEditorScale (scaling.initialScale());

    // Records the counters, applies the first-tick snaps and publishes every
    // property before the first paint.
    advance (0.0f);
}

VantorChordsEditor::~VantorChordsEditor()
{
    processorRef.changeBroadcaster.removeChangeListener (this);
    // A held pad chord, a running preview and chords held from the keys end
    // with the window.
    processorRef.engine.releaseAudition();
    processorRef.engine.stop();
    processorRef.keyPlayer.requestRelease();
    setLookAndFeel (nullptr);
}

void VantorChordsEditor::paint (juce::Graphics& g)
{
    // Only where a host gives the window another shape than the design's:
    // the design paints its own background, and the window's costs a frame.
    juce::RectangleList<int> uncovered (getLocalBounds());
    uncovered.subtract (content.getBoundsInParent());
    g.setColour (Theme::bg);
    g.fillRectList (uncovered);
}

void VantorChordsEditor::Content::paint (juce::Graphics& g)
{
    g.fillAll (Theme::bg);
}

std::unique_ptr<juce::ComponentTraverser> VantorChordsEditor::createKeyboardFocusTraverser()
{
    return std::make_unique<ReadingOrderFocusTraverser>();
}

std::unique_ptr<juce::ComponentTraverser> VantorChordsEditor::Content::createKeyboardFocusTraverser()
{
    // A focus given to the content goes to the editor, as it did when the
    // views were the editor's own children, never to the content's first control.
    struct Traverser : ReadingOrderFocusTraverser
    {
        explicit Traverser (juce::Component& contentComponent) : owner (contentComponent) {}

        juce::Component* getDefaultComponent (juce::Component* parentComponent) override
        {
            return parentComponent == &owner ? nullptr : ReadingOrderFocusTraverser::getDefaultComponent (parentComponent);
        }

        juce::Component& owner;
    };
    return std::make_unique<Traverser> (*this);
}

void VantorChordsEditor::resized()
{
    // A size from the corner or the host: the design fills the window's width
    // or height, whichever is shorter for its shape.
    scaling.editorResized();

    content.setTransform (juce::AffineTransform::scale (scaling.scale()));
    sizeCorner.setBounds (getWidth() - EditorSizeCorner::size, getHeight() - EditorSizeCorner::size,
                          EditorSizeCorner::size, EditorSizeCorner::size);
}

void VantorChordsEditor::setEditorScale (float scale)
{
    scaling.setScale (scale);
}

float VantorChordsEditor::getEditorScale() const
{
    return scaling.scale();
}

void VantorChordsEditor::chooseEditorScale (float scale)
{
    scaling.chooseScale (scale);
}

void VantorChordsEditor::showSizeMenu()
{
    // JUCE places menus on a screen; without one (headless) there is none to show.
    if (juce::Desktop::getInstance().getDisplays().getPrimaryDisplay() == nullptr)
        return;

    juce::Component::SafePointer<VantorChordsEditor> safeThis (this);
    EditorSizeMenu::show (header.wordmark, content, juce::roundToInt (scaling.scale() * 100.0f), [safeThis] (int percent)
                          {
                              if (safeThis != nullptr)
                                  safeThis->chooseEditorScale ((float) percent / 100.0f);
                          });
}

void VantorChordsEditor::layOutContent()
{
    const auto w = content.getWidth();
    const auto h = content.getHeight();

    const auto headerH = juce::jmin (h, headerHeight);
    header.setBounds (0, 0, w, headerH);
    auto rest = h - headerH;

    const auto stripH = juce::jmin (rest, stripHeight);
    strip.setBounds (0, headerH + rest - stripH, w, stripH);
    rest -= stripH;

    const auto innerWidth = juce::jmax (0, w - 40);
    auto available = juce::jmax (0, rest - 34);
    const auto panelsH = juce::jmin (available, 196);
    available -= panelsH;

    // The pads' source switch takes the row above them: the grid starts
    // closer to the header and ends closer to the panels.
    const auto padsTop = headerH + juce::jmin (available, 10);
    const auto panelsY = headerH + 18 + available;
    pads.setBounds (20, padsTop, innerWidth, juce::jmax (0, panelsY - juce::jmin (available, 12) - padsTop));

    const auto voicingW = juce::jmin (innerWidth, 400);
    voicing.setBounds (20, panelsY, voicingW, panelsH);
    const auto gap = juce::jmin (12, innerWidth - voicingW);
    style.setBounds (20 + voicingW + gap, panelsY, innerWidth - voicingW - gap, panelsH);

    library.setBounds (0, headerHeight, w, juce::jmax (h - headerHeight, stripHeight) - stripHeight);

    // The Standalone's sound and tempo follow the wordmark; the hint fills
    // the header from there to the undo button.
    auto x0 = header.wordmark.getRight() + 16;
    if (standaloneBar != nullptr)
    {
        const auto barX = header.wordmark.getRight() + 2;
        standaloneBar->setBounds (barX, header.undoButton.getY(), StandaloneBar::preferredWidth, header.undoButton.getHeight());
        x0 = standaloneBar->getRight() + 12;
        deviceNotice->setBounds ((w - DeviceNotice::preferredWidth) / 2, headerH + 10,
                                 DeviceNotice::preferredWidth, DeviceNotice::preferredHeight);
    }
    hostHint.setBounds (x0, 0, header.undoButton.getX() - 16 - x0, headerHeight);
    // The heard chord takes the line between the header and the pads, on the right.
    heardChord.setBounds (juce::jmax (0, w - 20 - HeardChordReadout::preferredWidth), headerH + 1,
                          juce::jmin (w, HeardChordReadout::preferredWidth), juce::jmin (16, rest));
    importPrompt.setBounds (content.getLocalBounds());
    focusRing.setBounds (content.getLocalBounds());
}

int VantorChordsEditor::frameCallback (double timestampSeconds)
{
    const auto dt = frameClock.step (timestampSeconds);
    scaling.scaleWindowFrame();
    return advance (dt);
}

int VantorChordsEditor::advance (float dt)
{
    const auto blocks = processorRef.blockCounter.load();
    const auto requests = processorRef.engine.previewRequestCount();
    const auto playing = processorRef.engine.isPlaying();

    hostActivity.observe (blocks, requests, dt);

    if (hostActivity.shouldCancelPreview (playing))
        processorRef.engine.stop();

    if (deviceNotice != nullptr)
        deviceNotice->update (processorRef.isOnFallbackClock());

    // The Standalone's own sound answers the question the hint is for.
    const auto soundsHere = processorRef.isStandalone() && processorRef.soundOn();
    hostHint.shown.target = ! soundsHere && hostActivity.shouldShowHint (playing) ? 1.0f : 0.0f;

    return tickTree (*this, dt);
}

bool VantorChordsEditor::keyPressed (const juce::KeyPress& key)
{
    return keyHandling.keyPressed (key);
}

bool VantorChordsEditor::dismissDeviceNotice()
{
    if (deviceNotice == nullptr || ! deviceNotice->isVisible())
        return false;
    deviceNotice->dismiss();
    return true;
}

bool VantorChordsEditor::undo()
{
    return stepHistory (false);
}

bool VantorChordsEditor::redo()
{
    return stepHistory (true);
}

bool VantorChordsEditor::stepHistory (bool forward)
{
    auto& history = processorRef.history;
    const auto before = processorRef.strip;
    const auto selected = strip.selectedIndex;
    if (! (forward ? history.redo() : history.undo()))
        return false;

    // The views follow at once rather than with the next change message.
    const auto follow = EditHistory::followSlot (before, processorRef.strip, selected);
    strip.refresh();
    strip.setSelected (follow);
    changeListenerCallback (nullptr);
    return true;
}

void VantorChordsEditor::visibilityChanged()
{
    // The next frame uses a nominal step instead of the time spent hidden.
    frameClock.restart();
}

void VantorChordsEditor::installCallbacks()
{
    strip.onSelectionChanged = [this] (int index)
    {
        voicing.setSelectedSlot (index);
        pads.followSelection (index);
    };
    voicing.onChanged = [this] { strip.refresh(); };
    header.onLibraryToggled = [this] (bool open) { drawerToggle.toggled (open); };
    header.onUndo = [this] { undo(); };
    header.onRedo = [this] { redo(); };
    header.onSizeMenu = [this] { showSizeMenu(); };
    library.onClose = [this] { drawerToggle.close(); };
    strip.isOtherPreviewActive = [this] { return library.previewEntry != nullptr; };
    strip.onBeforePlay = [this] { drawerToggle.endPreview(); };
    strip.onExportKey = [this] { library.userActions().exportStrip(); };
    strip.onMidiFileDropped = [this] (const juce::File& file) { importPrompt.open (file); importPrompt.grabKeyboardFocus(); };
    library.onImportFile = [this] (const juce::File& file) { importPrompt.open (file); importPrompt.grabKeyboardFocus(); };
    importPrompt.onClosed = [this] { keyHandling.focusHome().grabKeyboardFocus(); };
}

void VantorChordsEditor::changeListenerCallback (juce::ChangeBroadcaster*)
{
    scaling.followSavedSize();
    pads.refresh (true);
    strip.refresh();
    if (standaloneBar != nullptr)
        standaloneBar->refresh();

    // A selection past the end of a shorter progression goes back to the global voicing.
    if (voicing.selectedSlot != -1 && voicing.selectedSlot >= (int) processorRef.strip.slots.size())
    {
        voicing.selectedSlot = -1;
        voicing.attachVoicing();
    }
    voicing.updateOverrideUi();
}

bool VantorChordsEditor::shouldDropFilesWhenDraggedExternally (const juce::DragAndDropTarget::SourceDetails& details,
                                                                juce::StringArray& files, bool& canMoveFiles)
{
    // Exported files are fresh copies written for this drag; never moved.
    canMoveFiles = false;
    return strip.prepareExternalDrag (details.description, files);
}

bool VantorChordsEditor::isLibraryOpen() const
{
    return library.isOpen();
}
