/*
 * Connects the drawer to the object that manages the user's saved progressions. wireUserActions()
 * installs callbacks through which that object reports changed entries, messages and a finished
 * save. Changed entries replace the list that rows and marks point into, so adoptUserEntries()
 * drops or renews those pointers around the swap. Messages end in setStatus(), which lays the
 * drawer out again only when the line really changed.
 */
#include "library/Library.h"
#include "plugin/VantorChordsProcessor.h"
#include "ui/library/LibraryDrawer.h"

#include <algorithm>

// The drawer's side of the user's own progressions: it takes their entries
// and shows the saved row; UserLibraryActions does SAVE, RENAME, DELETE and
// EXPORT.

std::vector<std::string> LibraryDrawer::genreItems()
{
    auto items = cb::Library::genres();
    items.insert (items.begin(), cb::Library::usersGenre());
    return items;
}

void LibraryDrawer::wireUserActions()
{
    userLibraryActions.onEntriesChanged = [this] { adoptUserEntries(); };
    userLibraryActions.onStatus = [this] (const juce::String& text) { setStatus (text); };
    userLibraryActions.onSaved = [this] (const cb::LibraryEntry* saved)
    {
        // A null entry is accepted and clears the loaded mark without touching the list.
        loadedEntry = saved;
        if (loadedEntry != nullptr)
            showSavedRow (*loadedEntry);
    };
    userLibraryActions.onPromptDone = [this] { grabKeyboardFocus(); };
    userLibraryActions.onDeleteArmed = [this] { listBox.repaint(); };
}

// The order matters: the preview ends and the loaded id is copied while the old entries still
// exist, and the mark is looked up again by id after the swap. A loaded built-in entry keeps its
// pointer. The new generation number tells rows that their entry was assigned earlier.
void LibraryDrawer::adoptUserEntries()
{
    // The rows, the preview and the loaded mark point into the old list.
    if (previewEntry != nullptr && previewEntry->isUsers())
        endPreview();
    const auto loadedId = loadedEntry != nullptr && loadedEntry->isUsers() ? loadedEntry->id : std::string();

    userLibraryActions.takeEntries();
    if (! loadedId.empty())
        loadedEntry = userLibraryActions.entryWithId (loadedId);

    filtered.clear();
    ++filterGeneration;
    refilter (false);
    setStatus (userLibraryActions.notice());
}

// The row is found by address, so saved must be the entry in the current list and not a copy.
void LibraryDrawer::showSavedRow (const cb::LibraryEntry& saved)
{
    // A search or a filter that hides the new row gives way to it.
    const auto shown = [&] { return std::find (filtered.begin(), filtered.end(), &saved) != filtered.end(); };
    const auto cleared = ! shown();
    if (cleared)
    {
        genreList.selected = -1;
        moodList.selected = -1;
        genreList.repaint();
        moodList.repaint();
        // No notification is sent, as the refilter below applies all three cleared filters in one
        // go.
        searchBox.setText ({}, juce::dontSendNotification);
        refilter (true);
    }

    // Searched again because refiltering may have rebuilt the list. If the entry is still absent,
    // row equals the size and nothing is selected.
    const auto row = (int) std::distance (filtered.begin(), std::find (filtered.begin(), filtered.end(), &saved));
    if (row < (int) filtered.size())
    {
        listBox.selectRow (row);
        listBox.scrollToEnsureRowIsOnscreen (row);
    }

    const auto name = "\"" + juce::String::fromUTF8 (saved.name.c_str(), (int) saved.name.size()) + "\"";
    setStatus ("Saved " + name + " to My progressions" + (cleared ? juce::String (", filters cleared to show it.") : "."));
}

void LibraryDrawer::setStatus (const juce::String& text)
{
    // An empty text brings back the standing notice, so a passing message does not wipe it out for
    // good.
    const auto notice = userLibraryActions.notice();
    const auto shown = text.isNotEmpty() ? text : notice;
    if (! statusLine.show (shown))
        return;

    resized();
    panel.repaint();
}

void LibraryDrawer::updateActions()
{
    const auto hasChords = ! processor.strip.slots.empty();
    saveButton.setEnabled (hasChords);
    exportButton.setEnabled (hasChords);
}
