/*
 * Keeps a list of progressions in step with the filters, the search text and the current
 * parameters, and previews or loads the one picked. `filtered` is the shared state: refilter()
 * rebuilds it, and the list box, its row components and the keyboard highlight index into it.
 * Edits in the search box or filters and the processor's change messages all lead to refilter(). A
 * preview borrows the engine: startPreview() swaps in its own sequence, endPreview() hands the
 * engine back to the strip, and tickAnimations() has to keep running for a finished preview to be
 * noticed. Entries are held by address, so their storage must outlive these pointers.
 */
#include "ui/library/LibraryDrawer.h"

#include "engine/EventAssembly.h"
#include "engine/PatternGenerator.h"
#include "library/Library.h"
#include "library/LibraryFilter.h"
#include "library/Strip.h"
#include "library/StripVoicing.h"
#include "plugin/MidiExport.h"
#include "plugin/UserLibraryFile.h"
#include "plugin/VantorChordsProcessor.h"
#include "ui/theme/Theme.h"
#include "ui/widgets/FocusRing.h"
#include "ui/widgets/PixelScale.h"
#include "ui/library/LibraryDrawerOpening.h"
#include "ui/library/LibraryDrawerRow.h"
#include "ui/library/LibraryListModel.h"

#include <algorithm>
#include <cmath>
#include <memory>

// Written as escaped UTF-8 bytes, so the text doesn't depend on the source file's encoding;
// juce::String's plain char constructor expects ASCII.
const juce::String LibraryDrawer::dash { juce::CharPointer_UTF8 (" \xe2\x80\x93 ") };
const juce::String LibraryDrawer::dot { juce::CharPointer_UTF8 (" \xc2\xb7 ") };

namespace
{
constexpr float previewStartGrace = 0.15f; // the audio thread may report "stopped" from before the Play arrived
constexpr int moodListBottomMargin = 8;    // the least space kept under the mood list
constexpr int actionWidth = 72;            // SAVE, EXPORT and IMPORT
constexpr int actionGap = 8;

void configureListBox (juce::ListBox& list)
{
    list.setRowHeight (LibraryDrawer::rowHeight);
    list.setColour (juce::ListBox::backgroundColourId, juce::Colours::transparentBlack);
    list.setColour (juce::ListBox::outlineColourId, juce::Colours::transparentBlack);
    list.getViewport()->setScrollBarThickness (6);
    auto& bar = list.getVerticalScrollBar();
    bar.setColour (juce::ScrollBar::thumbColourId, Theme::line.brighter (0.35f));
    bar.setColour (juce::ScrollBar::trackColourId, juce::Colours::transparentBlack);
}
} // namespace

LibraryDrawer::LibraryDrawer (VantorChordsProcessor& owner)
    : processor (owner),
      panel (*this),
      genreList ("GENRE", genreItems()),
      moodList ("MOOD", cb::Library::moods())
{
    searchBox.onTextChange = [this] { refilter (true); };
    // Moves the focus from the search box to the drawer, because handleKey() ignores the arrows,
    // Return and Space while the search box has it.
    searchBox.onReturnKey = [this] { grabKeyboardFocus(); };
    // handleKey() also leaves Escape alone while the search box has the focus, so the box needs
    // its own way to ask for closing.
    searchBox.onEscapeKey = [this]
    {
        if (onClose)
            onClose();
    };
    genreList.onChange = [this] { refilter (true); };
    moodList.onChange = [this] { refilter (true); };

    // The list asks for its rows at once; `filtered` is still empty, so there are none until
    // refilter() runs below.
    listBox.setModel (this);
    configureListBox (listBox);
    // Rows take clicks themselves; the list takes the focus only from Tab.
    listBox.setMouseClickGrabsKeyboardFocus (false);
    listBox.setTitle ("Progressions");
    searchBox.setTitle ("Search progressions");
    setTitle ("Progression library");

    panel.addAndMakeVisible (genreList);
    panel.addAndMakeVisible (moodList);
    panel.addAndMakeVisible (searchBox);
    panel.addAndMakeVisible (saveButton);
    panel.addAndMakeVisible (exportButton);
    panel.addAndMakeVisible (importFlow.button);
    panel.addAndMakeVisible (listBox);
    addAndMakeVisible (panel);
    // Added hidden, and after the panel, so that it lies on top once it is shown.
    addChildComponent (prompt);

    saveButton.setTitle ("Save the strip to My progressions");
    exportButton.setTitle ("Export the strip as a MIDI file");
    saveButton.onClick = [this] { userLibraryActions.askSave(); };
    exportButton.onClick = [this] { userLibraryActions.exportStrip(); };
    // isOpen(), paint() and tickAnimations() use this pointer without a null test, so it has to
    // exist before any of them runs.
    openingPart = std::make_unique<Opening> (*this, panel);
    wireUserActions();
    setStatus (userLibraryActions.notice());
    updateActions();

    countLine.set (countText(), false);
    refilter (true);
    openingPart->apply();

    // Registered once the list and the buttons are set up, since the callback updates both.
    processor.changeBroadcaster.addChangeListener (this);
    setWantsKeyboardFocus (true);
    // Tab goes round the drawer's own controls while it is open; the drawer
    // itself holding the focus means no control in particular.
    setFocusContainerType (juce::Component::FocusContainerType::keyboardFocusContainer);
    FocusRing::hideFor (*this);
    // The drawer starts closed: hidden and letting clicks through. setOpen (true) reverses both.
    setVisible (false);
    setInterceptsMouseClicks (false, false);
}

LibraryDrawer::~LibraryDrawer()
{
    // Removed first, so no change message reaches a drawer that is being taken apart.
    processor.changeBroadcaster.removeChangeListener (this);
    if (previewEntry != nullptr)
        endPreview();
    // The model is this object, so the list box lets go of it before the members are destroyed.
    listBox.setModel (nullptr);
}

// ---- layout and painting -----------------------------------------------------------

void LibraryDrawer::resized()
{
    // Each size here is capped by the room that is left, so a drawer that is too small gives its
    // children zero sizes, not negative ones. A drawer 1000 wide gives a panel of 960 and a
    // content width of 928; the filters take 148 and the gap 33, so the right column starts at 197
    // and is 747 wide.
    panel.setBounds (20, 14, juce::jmax (getWidth() - 40, 0), juce::jmax (getHeight() - 28, 0));

    const auto contentW = juce::jmax (panel.getWidth() - 32, 0);
    const auto contentH = juce::jmax (panel.getHeight() - 32, 0);

    const auto leftW = juce::jmin (contentW, 148);
    const auto listHeight = [] (const FilterList& list) { return FilterList::titleHeight + FilterList::itemHeight * list.items.size(); };
    const auto genreH = juce::jmin (contentH, listHeight (genreList));
    genreList.setBounds (16, 16, leftW, genreH);
    const auto listGap = juce::jmin (contentH - genreH, 10);
    // The mood list may reach into the panel's bottom padding: at the editor's
    // size the padded area is 8 px short of the eight moods, which would cut
    // the last one in half.
    const auto moodY = 16 + genreH + listGap;
    // On a panel at least 32 px high the first term is 8 px more than the second. On a lower one
    // the first can go negative (20 px high gives -4), and the second, which is then 0, keeps the
    // height valid.
    const auto moodRoom = juce::jmax (panel.getHeight() - moodListBottomMargin - moodY, contentH - genreH - listGap);
    moodList.setBounds (16, moodY, leftW, juce::jmin (moodRoom, listHeight (moodList)));

    const auto columnGap = juce::jmin (contentW - leftW, 33);
    const auto rightX = 16 + leftW + columnGap;
    const auto rightW = contentW - leftW - columnGap;

    const auto searchH = juce::jmin (contentH, 32);
    layoutTopBar (rightX, rightW, searchH);
    const auto searchGap = juce::jmin (contentH - searchH, 10);
    // The status line takes its height from the list only while it is shown, so the drawer must be
    // laid out again when it appears or goes.
    const auto statusH = statusLine.isShown() ? juce::jmin (contentH - searchH - searchGap, LibraryStatusLine::height) : 0;
    listBox.setBounds (rightX, 16 + searchH + searchGap, rightW, contentH - searchH - searchGap - statusH);

    prompt.setBounds (getLocalBounds());
}

void LibraryDrawer::layoutTopBar (int x, int width, int height)
{
    // The search box gives up room to SAVE, EXPORT and IMPORT on narrow panels.
    const auto actionsW = 3 * actionWidth + 3 * actionGap;
    // The buttons and their gaps need 3 * 72 + 3 * 8 = 240 px. A width of 747 leaves 507, capped
    // at 260; a width of 400 leaves 160; at 240 or less the search box has no width.
    const auto searchW = juce::jlimit (0, 260, width - actionsW);
    searchBox.setBounds (x, 16, searchW, height);

    const auto buttonH = juce::jmin (height, 28);
    const auto buttonY = 16 + (height - buttonH) / 2;
    // Each button gets what is left up to the right edge, so IMPORT shrinks first. At a width of
    // 200, SAVE and EXPORT keep 72 px, EXPORT ends at 160 and IMPORT gets 200 - 160 - 8 = 32.
    saveButton.setBounds (x + searchW + actionGap, buttonY, juce::jmin (actionWidth, juce::jmax (0, width - searchW - actionGap)), buttonH);
    exportButton.setBounds (saveButton.getRight() + actionGap, buttonY,
                            juce::jmin (actionWidth, juce::jmax (0, x + width - saveButton.getRight() - actionGap)), buttonH);
    importFlow.button.setBounds (exportButton.getRight() + actionGap, buttonY,
                            juce::jmin (actionWidth, juce::jmax (0, x + width - exportButton.getRight() - actionGap)), buttonH);
}

void LibraryDrawer::paint (juce::Graphics& g)
{
    openingPart->paint (g);
}

void LibraryDrawer::drawFadeText (juce::Graphics& g, const FadeText& text, juce::Rectangle<float> area,
                                  juce::Justification justification, juce::Colour colour)
{
    drawFadeLines (text, 3.0f,
                   [&] (const juce::String& s, float weight, float shift)
                   {
                       // Squaring leaves 0 and 1 as they are but makes the middle of the fade
                       // fainter: a weight of 0.5 draws at a quarter of the colour's alpha, so
                       // crossing texts clash less.
                       g.setColour (colour.withMultipliedAlpha (weight * weight));
                       g.drawText (s, area.translated (0.0f, shift), justification, true);
                   });
}

// ---- opening and closing -------------------------------------------------------------

bool LibraryDrawer::isOpen() const noexcept
{
    return openingPart->isOpen();
}

void LibraryDrawer::setOpen (bool open, const juce::Image& snapshot, float snapshotScale)
{
    // Asking for the state the drawer is already in does nothing, so a second open keeps the first
    // snapshot.
    if (open == isOpen())
        return;

    if (! open)
    {
        openingPart->close();
        // Ending the preview here puts the strip's sequence back, so that it doesn't go on under a
        // closed drawer.
        if (previewEntry != nullptr)
            endPreview();
        // Visible until the animation ends, but clicks already reach the
        // editor, and the views under it show as they are now.
        setInterceptsMouseClicks (false, false);
        // True also when a child has the focus; a focus held outside the drawer is left where it
        // is.
        if (hasKeyboardFocus (true))
            giveAwayKeyboardFocus();
        return;
    }

    openingPart->open (snapshot, snapshotScale);

    // Another instance may have saved since the drawer was last open.
    userLibraryActions.reload();

    setVisible (true);
    setInterceptsMouseClicks (true, true);
    // grabKeyboardFocus() expects a component that is on screen, so setVisible() comes first, and
    // a drawer whose window isn't showing skips it.
    if (isShowing())
        grabKeyboardFocus();
}

bool LibraryDrawer::tickAnimations (float dt)
{
    const auto moved = openingPart->tick (dt);

    if (previewEntry != nullptr)
    {
        // Checked before the timer, because endPreview() would rebuild the strip's sequence over
        // the one that has just replaced the preview. It may clear previewEntry, hence the second
        // test.
        dropReplacedPreview();
        if (previewEntry != nullptr)
        {
            // With a dt of 0.016 the sum first passes 0.15 on the tenth tick; until then a stopped
            // engine is not taken for the end.
            previewTimer += dt;
            // The one-shot preview finished, or playback was stopped elsewhere.
            if (previewTimer > previewStartGrace && ! processor.engine.isPlaying())
                endPreview();
        }
    }

    // Both fades are ticked before the test: calling them inside the || would skip the second
    // whenever the first moved.
    const auto countMoved = countLine.mix.tick (dt);
    const auto emptyMoved = emptyAmount.tick (dt);
    if (countMoved || emptyMoved)
        panel.repaint();

    return moved;
}

bool LibraryDrawer::keyPressed (const juce::KeyPress& key)
{
    return handleKey (key);
}

bool LibraryDrawer::handleKey (const juce::KeyPress& key)
{
    const auto mods = key.getModifiers();
    const auto plain = ! (mods.isShiftDown() || mods.isCtrlDown() || mods.isAltDown() || mods.isCommandDown());
    // Returning false lets JUCE offer the key to the parent, so shortcuts with a modifier still
    // get through.
    if (! plain || ! isOpen() || searchBox.hasKeyboardFocus (true) || prompt.isVisible())
        return false;

    const auto code = key.getKeyCode();
    if (code == juce::KeyPress::escapeKey)
    {
        // Only asks the owner; the drawer stays open until setOpen (false) is called. The key
        // counts as used even with no handler set.
        if (onClose)
            onClose();
        return true;
    }

    if (code == juce::KeyPress::upKey || code == juce::KeyPress::downKey)
    {
        moveHighlight (code == juce::KeyPress::upKey ? -1 : 1);
        // With no rows nothing was moved, so the key is passed on.
        return ! filtered.empty();
    }

    const auto* entry = highlightedEntry();
    if (entry == nullptr)
        return false;

    if (code == juce::KeyPress::returnKey)
    {
        load (*entry);
        return true;
    }

    if (code == juce::KeyPress::spaceKey)
    {
        // As the row's round button: a second press stops the preview.
        if (previewEntry != entry)
            startPreview (*entry);
        else
            endPreview();
        return true;
    }
    return false;
}

void LibraryDrawer::moveHighlight (int delta)
{
    const auto count = (int) filtered.size();
    if (count == 0)
        return;

    const auto row = listBox.getSelectedRow();
    // With five rows, Down on row 4 gives 5, limited to 4. With no selection the row is -1, so Up
    // gives 4 and Down gives 0.
    const auto next = row >= 0 && row < count ? juce::jlimit (0, count - 1, row + delta) : (delta < 0 ? count - 1 : 0);
    listBox.selectRow (next);
}

const cb::LibraryEntry* LibraryDrawer::highlightedEntry() const
{
    const auto row = listBox.getSelectedRow();
    return row >= 0 && row < (int) filtered.size() ? filtered[(size_t) row] : nullptr;
}

// A focused JUCE list box handles Return itself and calls this, so handleKey() doesn't see that
// key.
void LibraryDrawer::returnKeyPressed (int lastRowSelected)
{
    if (lastRowSelected >= 0 && lastRowSelected < (int) filtered.size())
        load (*filtered[(size_t) lastRowSelected]);
}

juce::String LibraryDrawer::getNameForRow (int rowNumber)
{
    if (rowNumber < 0 || rowNumber >= (int) filtered.size())
        return {};

    const auto& entry = *filtered[(size_t) rowNumber];
    const auto values = valuesAfterLoading (entry);
    juce::StringArray names;
    for (const auto& slot : cb::toStrip (entry).slots)
        names.add (cb::slotName (slot, values, false));
    // Entry names are UTF-8 in a std::string, so they are converted explicitly to keep accented
    // letters whole.
    return juce::String::fromUTF8 (entry.name.c_str(), (int) entry.name.size()) + ": " + names.joinIntoString (", ");
}

// ---- filtering -----------------------------------------------------------------------

cb::ParamValues LibraryDrawer::valuesAfterLoading (const cb::LibraryEntry& entry) const
{
    auto values = processor.paramValues();
    values.scale = static_cast<int32_t> (entry.scale);
    // An entry without a key of its own keeps the current root.
    if (entry.key.has_value())
        values.root = *entry.key;
    return values;
}

void LibraryDrawer::refilter (bool scrollToTop)
{
    auto matches = LibraryListModel::rows (userLibraryActions.entries(), VantorChordsProcessor::library().entries, currentQuery());

    // Compared by address and order: a key change that finds the same entries keeps the highlight,
    // the scroll position and the generation.
    if (matches != filtered)
    {
        // The highlight belongs to a row of the old result.
        listBox.deselectAllRows();
        filtered = std::move (matches);
        // Tells refreshComponentForRow() that even a row whose entry is the same belongs to a new
        // result.
        ++filterGeneration;
        if (scrollToTop)
            listBox.scrollToEnsureRowIsOnscreen (0);
    }

    // Needed for an unchanged result too: it makes the list refresh its visible rows, whose chord
    // names may have changed.
    listBox.updateContent();
    countLine.set (countText(), true);
    emptyAmount.target = filtered.empty() ? 1.0f : 0.0f;
    panel.repaint();
}

LibraryListModel::Query LibraryDrawer::currentQuery() const
{
    // The scale is not part of the query, since each entry brings its own.
    const auto values = processor.paramValues();
    return { genreList.selectedText().toStdString(), moodList.selectedText().toStdString(), searchBox.getText(),
             values.root, values.complexity };
}

juce::String LibraryDrawer::countText() const
{
    return LibraryListModel::countText (currentQuery(), filtered.size(), dot);
}

// ---- rows ------------------------------------------------------------------------------

int LibraryDrawer::getNumRows()
{
    return (int) filtered.size();
}

void LibraryDrawer::paintListBoxItem (int, juce::Graphics&, int, int, bool)
{
    // Rows are components that paint themselves.
}

juce::Component* LibraryDrawer::refreshComponentForRow (int rowNumber, bool, juce::Component* existingComponentToUpdate)
{
    // JUCE hands over ownership of the old component. Held here, it is deleted on each path that
    // doesn't return it.
    std::unique_ptr<juce::Component> existing (existingComponentToUpdate);
    if (rowNumber < 0 || rowNumber >= (int) filtered.size())
        return nullptr;

    // Both pointers may now hold the same object, so `existing` lets go when the cast succeeds.
    // When it fails, `existing` still owns the old component and deletes it on return.
    std::unique_ptr<Row> row (dynamic_cast<Row*> (existing.get()));
    if (row != nullptr)
        existing.release();
    else
        row = std::make_unique<Row> (*this);

    const auto* entry = filtered[(size_t) rowNumber];
    if (row->entry == entry && row->generation == filterGeneration)
    {
        // The same row of the same result: only the texts may have changed (a new key or complexity).
        row->refreshText (true);
        return row.release();
    }

    // Read before the generation is overwritten below; afterwards a new result would look like
    // scrolling.
    const auto newResult = row->generation != filterGeneration;
    row->entry = entry;
    row->generation = filterGeneration;
    row->refreshText (false);
    // Value and target are set together, so a component reused for another entry shows its marks
    // at once and doesn't animate from the old entry's state.
    row->loaded.value = row->loaded.target = entry == loadedEntry ? 1.0f : 0.0f;
    row->previewing.value = row->previewing.target = entry == previewEntry ? 1.0f : 0.0f;
    // Rows of a new result fade in; rows scrolled into view are simply there.
    row->appear.value = newResult && isVisible() ? 0.0f : 1.0f;
    row->appear.target = 1.0f;
    row->setAlpha (row->appear.value);
    row->repaint();
    return row.release();
}

// ---- preview and load -------------------------------------------------------------------

void LibraryDrawer::startPreview (const cb::LibraryEntry& entry)
{
    auto& engine = processor.engine;
    // Ended before the new sequence is set; afterwards, its stop() and stripChanged() would undo
    // the new preview.
    if (previewEntry != nullptr)
        endPreview();
    if (engine.isPlaying())
        engine.stop();

    const auto strip = cb::toStrip (entry);
    const auto values = processor.paramValues();
    const auto voicing = cb::voicingFor (values);
    const auto voiced = cb::voiceStrip (strip, values.root, entry.scale, juce::jlimit (0, 3, values.complexity), voicing);
    const auto chords = cb::generateEvents (voiced, cb::styleFor (values, values.seed));
    // The bass marks are worked out from the chords alone; the melody joins afterwards.
    cb::NotesWithBass played { chords, cb::bassMarks (chords, voiced) }; // the bass channel hears previews too
    if (values.topline)
        cb::appendSorted (played, cb::melodyEvents (strip, values.root, voicing.octave));

    // At least one beat, so an empty progression of 0 beats still gives the engine a usable
    // length.
    previewLengthBeats = std::max (1.0, strip.lengthBeats());
    // Only `notes` is moved from, so `played.bass` is still whole in the same call.
    engine.setSequence (std::make_shared<const cb::NoteList> (std::move (played.notes)), previewLengthBeats, false,
                        played.bass);
    // Must be read after setSequence(): an earlier number would differ at the next check, and
    // dropReplacedPreview() would end the preview at once.
    previewGeneration = engine.generationCounter.load();
    engine.play();

    previewEntry = &entry;
    previewTimer = 0.0f;
}

void LibraryDrawer::endPreview()
{
    // Cleared before stripChanged(), so the strip's returning sequence is not taken for one that
    // replaced a running preview.
    previewEntry = nullptr;
    processor.engine.stop();
    processor.stripChanged();
}

void LibraryDrawer::dropReplacedPreview()
{
    // If the preview was set at generation 7 and the counter now reads 8, another sequence has
    // taken its place.
    if (previewEntry != nullptr && processor.engine.generationCounter.load() != previewGeneration)
    {
        previewEntry = nullptr;
        processor.engine.stop();
    }
}

void LibraryDrawer::load (const cb::LibraryEntry& entry)
{
    // Ended before the edit, so that the engine is back with the strip when the new progression
    // arrives.
    if (previewEntry != nullptr)
        endPreview();

    // The progression is stored relative to the key, so only the scale
    // follows it, and the key for the user's own, which remember theirs;
    // all of it is one undo step.
    const auto strip = cb::toStrip (entry);
    // Has to be matched by endGesture(), so nothing in between may return early.
    processor.history.beginGesture();
    // The history takes the parameter's normalised 0 to 1 value, which the parameter's own range
    // works out from the scale's number. Without such a parameter only the strip is replaced.
    if (auto* scale = processor.apvts.getParameter ("scale"))
        processor.history.editStripAndParameter (strip, *scale, scale->convertTo0to1 ((float) static_cast<int> (entry.scale)));
    else
        processor.history.editStrip (strip);
    // The same strip is passed again because the call takes both; only the key is new here.
    if (auto* root = processor.apvts.getParameter ("root"); root != nullptr && entry.key.has_value())
        processor.history.editStripAndParameter (strip, *root, root->convertTo0to1 ((float) *entry.key));
    processor.history.endGesture();

    // Set after the edit, when the strip and the entry agree, since changeListenerCallback()
    // clears the mark at the first difference it finds.
    loadedEntry = &entry;
}

// Once an edit has cleared the loaded mark, an undo back to the same strip doesn't set it again
// here.
void LibraryDrawer::changeListenerCallback (juce::ChangeBroadcaster*)
{
    // Done before refilter(), because rows set up there compare their entry with previewEntry.
    dropReplacedPreview();

    // Any edit of the strip ends the "loaded" mark.
    if (loadedEntry != nullptr
        && ! processor.strip.toValueTree().isEquivalentTo (cb::toStrip (*loadedEntry).toValueTree()))
        loadedEntry = nullptr;

    // Row names and search matches follow the key and the complexity.
    refilter (false);
    updateActions();
}
