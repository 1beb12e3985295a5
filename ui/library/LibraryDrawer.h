#pragma once

#include "engine/ParamValues.h"
#include "library/LibraryEntry.h"
#include "ui/anim/Anim.h"
#include "ui/anim/Animated.h"
#include "ui/anim/FadeText.h"
#include "ui/library/ClickGesture.h"
#include "ui/library/LibraryFilterList.h"
#include "ui/library/LibraryImport.h"
#include "ui/library/LibraryListModel.h"
#include "ui/library/LibrarySearchBox.h"
#include "ui/library/LibraryStatusLine.h"
#include "ui/library/SaveProgressionPrompt.h"
#include "ui/library/UserLibraryActions.h"
#include "ui/widgets/AnimatedTextButton.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

class VantorChordsProcessor;

namespace cb
{
class UserLibraryFile;
}

/** The overlay that browses, previews and loads the built-in progressions
    and the user's own ("My progressions", kept by cb::UserLibraryFile).

    A rounded panel over a blurred, dimmed snapshot of the editor: genre and
    mood filters on the left, a search box and a count line at the top
    right, and a list with one row per matching progression. A row's round
    button plays the progression once through the preview engine; a click
    anywhere else on the row loads it into the strip and sets the scale.
    From the keyboard, Up and Down move a highlighted row (the list box's
    selection), Return loads it and Space previews it.

    SAVE, beside the search box, asks for a name and stores the strip as one
    of the user's progressions; EXPORT writes the strip's MIDI file (the
    DRAG MIDI file) where the user chooses. The user's rows have RENAME and
    DELETE (which asks once) in place of the genre tag.

    The drawer also owns the library preview that the chord strip consults
    (through the editor) before its own playback starts. Message thread only. */
class LibraryDrawer : public juce::Component,
                      public Animated,
                      public juce::ListBoxModel,
                      public juce::ChangeListener
{
public:
    using FilterList = LibraryFilterList;
    using SearchBox = LibrarySearchBox;

    /** One progression of the list (declared in LibraryDrawerRow.h). */
    class Row;

    /** The backdrop's Gaussian blur (declared in LibraryDrawerBlur.h). */
    class Blur;

    /** The covered area and the backdrop at the display's pixels
        (declared in LibraryDrawerBackdropCache.h). */
    class BackdropCache;

    /** The panel's image while the drawer moves (declared in LibraryDrawerPanelLayer.h). */
    class PanelLayer;

    /** The opening animation and the backdrop (declared in LibraryDrawerOpening.h). */
    class Opening;

    /** The visible card behind the controls, with the divider, the count
        line and the empty-result text. */
    class Panel : public juce::Component
    {
    public:
        explicit Panel (LibraryDrawer& owner);

        void paint (juce::Graphics& g) override;

        /** Repaints the drawer under the panel, keeping the panel's buffered image. */
        void alphaChanged() override;

    private:
        LibraryDrawer& drawer;

        JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (Panel)
    };

    /** Separators shared by the drawer's texts: " – " and " · ". */
    static const juce::String dash;
    static const juce::String dot;

    static constexpr int rowHeight = 52;

    /** The genre list's items: the user's own first, then the built-in genres. */
    static std::vector<std::string> genreItems();

    explicit LibraryDrawer (VantorChordsProcessor& owner);
    ~LibraryDrawer() override;

    // ---- juce::Component ------------------------------------------------------
    void paint (juce::Graphics& g) override;
    bool keyPressed (const juce::KeyPress& key) override;
    void resized() override;

    /** The drawer's keys while it is open: Escape closes it, Up and Down
        move the highlighted row, Return loads it, Space starts or stops its
        preview. Returns whether the key was used; none is while the search
        box has the focus, whose keys are its own. */
    bool handleKey (const juce::KeyPress& key);

    /** Highlights the row delta places away, stopping at the ends; with no
        row highlighted, Down starts at the first and Up at the last. */
    void moveHighlight (int delta);

    /** The entry of the highlighted row, or null. */
    const cb::LibraryEntry* highlightedEntry() const;

    // ---- Animated ----------------------------------------------------------------
    /** Advances the open animation, watches the preview, and fades the count
        line and the empty text. Returns whether the open amount moved. */
    bool tickAnimations (float dt) override;

    // ---- juce::ListBoxModel --------------------------------------------------------
    int getNumRows() override;
    void paintListBoxItem (int rowNumber, juce::Graphics& g, int width, int height, bool rowIsSelected) override;
    juce::Component* refreshComponentForRow (int rowNumber, bool isRowSelected,
                                             juce::Component* existingComponentToUpdate) override;
    /** Return in the focused list loads the highlighted row. */
    void returnKeyPressed (int lastRowSelected) override;
    /** What screen readers say for a row: its name and chords. */
    juce::String getNameForRow (int rowNumber) override;

    // ---- juce::ChangeListener --------------------------------------------------------
    /** The processor changed the strip, the parameters or the preview. */
    void changeListenerCallback (juce::ChangeBroadcaster* source) override;

    /** Opens (with the snapshot of what the drawer covers, which becomes the
        blurred backdrop; may be null) or closes the drawer. The snapshot has
        snapshotScale pixels to the drawer's unit. */
    void setOpen (bool open, const juce::Image& snapshot, float snapshotScale = 1.0f);

    /** Recomputes the matching entries, the rows, the count line and the
        empty text from the filters, the search text and the current key and
        complexity. */
    void refilter (bool scrollToTop);

    /** The count line: the active filters and search, then the match count. */
    juce::String countText() const;

    /** The filters, the search and the current key and complexity. */
    LibraryListModel::Query currentQuery() const;

    /** Plays the entry once, in its own scale, with the current voicing and
        style, in place of the strip's sequence. */
    void startPreview (const cb::LibraryEntry& entry);

    /** Ends the running preview and restores the strip's sequence. Only
        while previewEntry is set. */
    void endPreview();

    /** Replaces the strip by the entry and sets the scale parameter to the
        entry's scale as one host gesture and one undo step; the key stays. */
    void load (const cb::LibraryEntry& entry);

    /** Whether the drawer is open or opening. */
    bool isOpen() const noexcept;

    /** The opening animation and the backdrop, for tests. */
    Opening& opening() noexcept { return *openingPart; }

    /** Asks the owner to close the drawer (Escape). */
    std::function<void()> onClose;

    // ---- the user's progressions ------------------------------------------------------
    /** SAVE, RENAME, DELETE and EXPORT, and the user's entries. */
    UserLibraryActions& userActions() noexcept { return userLibraryActions; }

    /** After SAVE: clears the filters and the search when they hide the
        saved row, highlights it, scrolls to it and says so in the status line. */
    void showSavedRow (const cb::LibraryEntry& saved);

    /** IMPORT chose a file: the editor offers its chords. */
    std::function<void (const juce::File&)> onImportFile;

    /** Shows a notice or an error in the line under the list; empty hides it. */
    void setStatus (const juce::String& text);

private:
    VantorChordsProcessor& processor;

public:
    Panel panel;
    FilterList genreList;
    FilterList moodList;
    SearchBox searchBox;
    AnimatedTextButton saveButton { "SAVE" };
    AnimatedTextButton exportButton { "EXPORT" };
    LibraryImport importFlow { [this] (const juce::File& file) { if (onImportFile) onImportFile (file); } };
    juce::ListBox listBox;
    SaveProgressionPrompt prompt;

    LibraryStatusLine statusLine;

    std::vector<const cb::LibraryEntry*> filtered;  // the user's (newest first), then library order
    const cb::LibraryEntry* loadedEntry = nullptr;  // while the strip still equals it
    const cb::LibraryEntry* previewEntry = nullptr; // the entry being previewed
    double previewLengthBeats = 0.0;
    float previewTimer = 0.0f;                      // seconds since the preview started
    uint64_t previewGeneration = 0;                 // the engine's generation right after the preview's sequence
    int filterGeneration = 0;                       // counts the changes of `filtered`
    cb::Anim emptyAmount;                           // opacity of the empty-result text
    FadeText countLine;

    /** Draws a cross-fading text: the previous one fading out while moving up
        3 px, the current one fading in from 3 px below. The caller sets the font. */
    static void drawFadeText (juce::Graphics& g, const FadeText& text, juce::Rectangle<float> area,
                              juce::Justification justification, juce::Colour colour);

private:
    /** Ends a preview whose sequence was replaced by another one, without a
        rebuild: the other sequence is already in place. */
    void dropReplacedPreview();

public:
    /** The parameters as they will be once the entry is loaded: the current
        ones with the entry's scale (and, for the user's own, the key it was
        made in). The rows name and search their chords with them. */
    cb::ParamValues valuesAfterLoading (const cb::LibraryEntry& entry) const;

private:
    /** Takes the user's entries as the storage last read them: the rows,
        the preview and the loaded mark move over by id. */
    void adoptUserEntries();
    void wireUserActions();

    void updateActions();
    void layoutTopBar (int x, int width, int height);

    UserLibraryActions userLibraryActions { processor, prompt };
    std::unique_ptr<Opening> openingPart;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (LibraryDrawer)
};
