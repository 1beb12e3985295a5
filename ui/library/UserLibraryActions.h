#pragma once

#include "library/LibraryEntry.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

class SaveProgressionPrompt;
class VantorChordsProcessor;

namespace cb
{
class UserLibraryFile;
}

/** What the library drawer does with the user's own progressions and with
    EXPORT: SAVE and RENAME through the name prompt, DELETE (armed by the
    first click, done by the second) and writing the strip's MIDI file where
    the user chooses. cb::UserLibraryFile does the files; the drawer shows
    the entries, which it takes again after every change (onEntriesChanged),
    and the status line (onStatus). Message thread only. */
class UserLibraryActions
{
public:
    UserLibraryActions (VantorChordsProcessor& processor, SaveProgressionPrompt& prompt);
    ~UserLibraryActions();

    /** The entries changed: the drawer takes them with takeEntries(). */
    std::function<void()> onEntriesChanged;
    /** A notice or an error for the status line. */
    std::function<void (const juce::String&)> onStatus;
    /** SAVE stored the strip as this entry (null when it cannot be found). */
    std::function<void (const cb::LibraryEntry*)> onSaved;
    /** The prompt was confirmed or cancelled: the drawer takes the keys back. */
    std::function<void()> onPromptDone;
    /** A DELETE now asks to be clicked again (and no other does). */
    std::function<void()> onDeleteArmed;

    /** Asks for the file to export to, starting at the suggested one, and
        calls back with the choice (not at all when cancelled). A save-mode
        juce::FileChooser unless replaced. */
    std::function<void (const juce::File& suggested, std::function<void (const juce::File&)> chosen)> chooseExportFile;

    /** Keeps the user's progressions in another file (tests, renders) and reads it. */
    void useFile (const juce::File& file);

    /** Reads the file again (another instance may have saved). */
    void reload();

    /** Takes the entries as the file last read them; entries() points
        elsewhere from here on. */
    void takeEntries();

    /** As last taken, newest first; the drawer's rows point into it. */
    const std::vector<cb::LibraryEntry>& entries() const noexcept { return userEntries; }

    /** The entry with the id, or null. */
    const cb::LibraryEntry* entryWithId (const std::string& id) const;

    /** What the file has to say about its last read, or empty. */
    juce::String notice() const;

    /** SAVE: the prompt, prefilled with the strip's chord names. */
    void askSave();

    /** RENAME on a user row: the prompt, prefilled with its name. */
    void askRename (const cb::LibraryEntry& entry);

    /** DELETE on a user row: the first click arms it, the second deletes. */
    void deleteClicked (const cb::LibraryEntry& entry);

    /** Whether the entry's DELETE asks to be clicked again. */
    bool isDeleteArmed (const cb::LibraryEntry& entry) const { return armedDeleteId == entry.id; }

    /** The pointer left the entry's row: its DELETE asks again from the start. */
    void disarmDelete (const cb::LibraryEntry& entry);

    /** EXPORT: asks where (chooseExportFile) and writes the strip's file there. */
    void exportStrip();

    /** Writes the whole strip's MIDI file, the same bytes as DRAG MIDI, to
        the file; returns whether it was written. The status line says
        where it went, or what failed. */
    bool writeExport (const juce::File& target);

    /** The file name EXPORT offers: the cards' names in plain ASCII
        (cb::exportFileName). */
    juce::String exportFileName() const;

private:
    void status (const juce::String& text);

    VantorChordsProcessor& processor;
    SaveProgressionPrompt& prompt;
    std::unique_ptr<cb::UserLibraryFile> file;
    std::vector<cb::LibraryEntry> userEntries; // as last read, newest first
    std::string armedDeleteId;                 // the user row whose DELETE asks to be clicked again
    std::unique_ptr<juce::FileChooser> exportChooser;
    std::shared_ptr<bool> alive = std::make_shared<bool> (true); // for the file chooser's late answer

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (UserLibraryActions)
};
