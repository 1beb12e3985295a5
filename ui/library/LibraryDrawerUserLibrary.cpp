#include "library/Library.h"
#include "plugin/MidiExport.h"
#include "plugin/UserLibraryFile.h"
#include "plugin/VantorChordsProcessor.h"
#include "ui/library/LibraryDrawer.h"

#include <algorithm>

// The drawer's part in the user's own progressions and in EXPORT: prompts,
// row actions and the file chooser; cb::UserLibraryFile does the files.

std::vector<std::string> LibraryDrawer::genreItems()
{
    auto items = cb::Library::genres();
    items.insert (items.begin(), cb::Library::usersGenre());
    return items;
}

void LibraryDrawer::setUserLibraryFile (const juce::File& file)
{
    userLibrary = std::make_unique<cb::UserLibraryFile> (file);
    adoptUserEntries();
}

void LibraryDrawer::reloadUserEntries()
{
    userLibrary->reload();
    adoptUserEntries();
}

void LibraryDrawer::adoptUserEntries()
{
    // The rows, the preview and the loaded mark point into the old list.
    if (previewEntry != nullptr && previewEntry->isUsers())
        endPreview();
    const auto loadedId = loadedEntry != nullptr && loadedEntry->isUsers() ? loadedEntry->id : std::string();

    userEntries = userLibrary->entries();
    if (! loadedId.empty())
        loadedEntry = userEntryWithId (loadedId);

    filtered.clear();
    ++filterGeneration;
    refilter (false);
    setStatus (userLibrary->notice());
}

const cb::LibraryEntry* LibraryDrawer::userEntryWithId (const std::string& id) const
{
    for (const auto& entry : userEntries)
        if (entry.id == id)
            return &entry;
    return nullptr;
}

void LibraryDrawer::askSave()
{
    if (processor.strip.slots.empty())
        return;

    const auto values = processor.paramValues();
    juce::StringArray names;
    for (const auto& slot : processor.strip.slots)
        names.add (cb::slotName (slot, values, false));

    prompt.onConfirm = [this] (const juce::String& name)
    {
        const auto now = processor.paramValues();
        const auto result = userLibrary->add (processor.strip, name, now.root, static_cast<cb::Scale> (now.scale));
        adoptUserEntries();
        if (! result.ok)
        {
            setStatus (result.error);
            return result.error;
        }
        // The strip is the progression just saved.
        loadedEntry = userEntries.empty() ? nullptr : &userEntries.front();
        if (loadedEntry != nullptr)
            showSavedRow (*loadedEntry);
        grabKeyboardFocus();
        return juce::String();
    };
    prompt.onCancel = [this] { grabKeyboardFocus(); };
    prompt.show ("Save to My progressions", names.joinIntoString (dash), "SAVE");
}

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
        searchBox.setText ({}, juce::dontSendNotification);
        refilter (true);
    }

    const auto row = (int) std::distance (filtered.begin(), std::find (filtered.begin(), filtered.end(), &saved));
    if (row < (int) filtered.size())
    {
        listBox.selectRow (row);
        listBox.scrollToEnsureRowIsOnscreen (row);
    }

    const auto name = "\"" + juce::String::fromUTF8 (saved.name.c_str(), (int) saved.name.size()) + "\"";
    setStatus ("Saved " + name + " to My progressions" + (cleared ? juce::String (", filters cleared to show it.") : "."));
}

void LibraryDrawer::askRename (const cb::LibraryEntry& entry)
{
    const auto id = entry.id;
    prompt.onConfirm = [this, id] (const juce::String& name)
    {
        const auto result = userLibrary->rename (id, name);
        adoptUserEntries();
        if (! result.ok)
        {
            setStatus (result.error);
            return result.error;
        }
        grabKeyboardFocus();
        return juce::String();
    };
    prompt.onCancel = [this] { grabKeyboardFocus(); };
    prompt.show ("Rename", juce::String::fromUTF8 (entry.name.c_str(), (int) entry.name.size()), "RENAME");
}

void LibraryDrawer::deleteClicked (const cb::LibraryEntry& entry)
{
    if (armedDeleteId != entry.id)
    {
        armedDeleteId = entry.id;
        listBox.repaint();
        return;
    }

    armedDeleteId.clear();
    const auto result = userLibrary->remove (entry.id);
    adoptUserEntries(); // entry is gone from here on
    if (! result.ok)
        setStatus (result.error);
}

juce::String LibraryDrawer::exportFileName() const
{
    return cb::exportFileName (processor.strip, processor.paramValues());
}

namespace
{
/** A path as the status line shows it: under the home folder as "~/...". */
juce::String shownPath (const juce::File& file)
{
    const auto home = juce::File::getSpecialLocation (juce::File::userHomeDirectory);
    return file.isAChildOf (home) ? "~/" + file.getRelativePathFrom (home) : file.getFullPathName();
}
} // namespace

void LibraryDrawer::exportStrip()
{
    if (processor.strip.slots.empty() || ! chooseExportFile)
        return;

    auto folder = juce::File::getSpecialLocation (juce::File::userMusicDirectory);
    if (! folder.isDirectory())
        folder = juce::File::getSpecialLocation (juce::File::userHomeDirectory);

    chooseExportFile (folder.getChildFile (exportFileName()),
                      [safe = juce::Component::SafePointer<LibraryDrawer> (this)] (const juce::File& chosen)
                      {
                          if (safe != nullptr)
                              safe->writeExport (chosen);
                      });
}

bool LibraryDrawer::writeExport (const juce::File& target)
{
    // The bytes DRAG MIDI hands to the host, written where the user chose.
    const auto bytes = cb::exportBytes (processor.strip, processor.paramValues(), processor.seed,
                                        cb::ExportTarget::strip(), processor.hostBpm.load());
    if (! bytes.has_value())
    {
        setStatus ("Nothing to export: the strip gives no notes.");
        return false;
    }

    if (! cb::writeBytesTo (target, *bytes))
    {
        setStatus ("Could not write \"" + target.getFullPathName() + "\".");
        return false;
    }
    setStatus ("Exported to " + shownPath (target));
    return true;
}

void LibraryDrawer::setStatus (const juce::String& text)
{
    const auto notice = userLibrary != nullptr ? userLibrary->notice() : juce::String();
    const auto shown = text.isNotEmpty() ? text : notice;
    if (shown == status)
        return;

    status = shown;
    resized();
    panel.repaint();
}

void LibraryDrawer::updateActions()
{
    const auto hasChords = ! processor.strip.slots.empty();
    saveButton.setEnabled (hasChords);
    exportButton.setEnabled (hasChords);
}
