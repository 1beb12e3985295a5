/*
 * Turns the drawer's commands into calls on the progression file and reports back through
 * callbacks. After a change the file is asked first, then onEntriesChanged runs, and its listener
 * is expected to call takeEntries(), which replaces userEntries; pointers and references into that
 * list end there. Save and rename leave their work in the prompt's onConfirm, where a returned
 * text keeps the card open and an empty one closes it. Only onStatus is checked before a call, so
 * the other callbacks must be set before the methods that use them run.
 */
#include "ui/library/UserLibraryActions.h"

#include "library/StripVoicing.h"
#include "plugin/MidiExport.h"
#include "plugin/UserLibraryFile.h"
#include "plugin/VantorChordsProcessor.h"
#include "ui/library/LibraryDrawer.h"
#include "ui/library/SaveProgressionPrompt.h"

namespace
{
/** A path as the status line shows it: under the home folder as "~/...". */
juce::String shownPath (const juce::File& file)
{
    const auto home = juce::File::getSpecialLocation (juce::File::userHomeDirectory);
    // With /home/ann as home, /home/ann/Music/a.mid reads "~/Music/a.mid". The home folder itself
    // is not its own child, so it is shown in full.
    return file.isAChildOf (home) ? "~/" + file.getRelativePathFrom (home) : file.getFullPathName();
}
} // namespace

UserLibraryActions::UserLibraryActions (VantorChordsProcessor& owner, SaveProgressionPrompt& namePrompt)
    : processor (owner), prompt (namePrompt), file (std::make_unique<cb::UserLibraryFile>())
{
    // Taken directly, because no listener can be set yet while the object is being constructed.
    userEntries = file->entries();
    chooseExportFile = [this] (const juce::File& suggested, std::function<void (const juce::File&)> chosen)
    {
        // Held in a member because launchAsync returns at once and the chooser has to outlive the
        // open dialog.
        exportChooser = std::make_unique<juce::FileChooser> ("Export the progression as a MIDI file", suggested, "*.mid");
        const auto chooserFlags = juce::FileBrowserComponent::saveMode | juce::FileBrowserComponent::canSelectFiles
                                | juce::FileBrowserComponent::warnAboutOverwriting;
        exportChooser->launchAsync (chooserFlags, [chosen] (const juce::FileChooser& chooser)
        {
            // A cancelled dialog gives an empty File, and then chosen is not called.
            if (const auto result = chooser.getResult(); result != juce::File())
                chosen (result);
        });
    };
}

// Defined here, where cb::UserLibraryFile is a complete type; the unique_ptr could not delete it
// from the header's forward declaration.
UserLibraryActions::~UserLibraryActions() = default;

void UserLibraryActions::useFile (const juce::File& documentFile)
{
    file = std::make_unique<cb::UserLibraryFile> (documentFile);
    onEntriesChanged();
}

void UserLibraryActions::reload()
{
    file->reload();
    onEntriesChanged();
}

void UserLibraryActions::takeEntries()
{
    // Assigning the vector invalidates what entryWithId() and onSaved handed out earlier, so
    // holders must look their entries up again by id.
    userEntries = file->entries();
}

const cb::LibraryEntry* UserLibraryActions::entryWithId (const std::string& id) const
{
    for (const auto& entry : userEntries)
        if (entry.id == id)
            return &entry;
    return nullptr;
}

juce::String UserLibraryActions::notice() const
{
    return file->notice();
}

void UserLibraryActions::status (const juce::String& text)
{
    if (onStatus)
        onStatus (text);
}

void UserLibraryActions::askSave()
{
    if (processor.strip.slots.empty())
        return;

    const auto values = processor.paramValues();
    juce::StringArray names;
    for (const auto& slot : processor.strip.slots)
        names.add (cb::slotName (slot, values, false));

    prompt.onConfirm = [this] (const juce::String& name)
    {
        // Read again on confirming, since the key or scale may have changed while the card was
        // open; the values above served only for the suggested name.
        const auto now = processor.paramValues();
        const auto result = file->add (processor.strip, name, now.root, static_cast<cb::Scale> (now.scale));
        // Runs before onSaved, which passes on the front of userEntries: the new entry is there
        // only once the listener has taken the list. It runs after a refusal too.
        onEntriesChanged();
        if (! result.ok)
        {
            status (result.error);
            return result.error;
        }
        // The strip is the progression just saved.
        onSaved (userEntries.empty() ? nullptr : &userEntries.front());
        onPromptDone();
        return juce::String();
    };
    prompt.onCancel = [this] { onPromptDone(); };
    prompt.show ("Save to My progressions", names.joinIntoString (LibraryDrawer::dash), "SAVE");
}

void UserLibraryActions::askRename (const cb::LibraryEntry& entry)
{
    // The id is copied because entry may point into userEntries, which can be replaced before the
    // user confirms.
    const auto id = entry.id;
    prompt.onConfirm = [this, id] (const juce::String& name)
    {
        const auto result = file->rename (id, name);
        onEntriesChanged();
        if (! result.ok)
        {
            status (result.error);
            return result.error;
        }
        onPromptDone();
        return juce::String();
    };
    prompt.onCancel = [this] { onPromptDone(); };
    prompt.show ("Rename", juce::String::fromUTF8 (entry.name.c_str(), (int) entry.name.size()), "RENAME");
}

void UserLibraryActions::deleteClicked (const cb::LibraryEntry& entry)
{
    // One id is kept for all rows, so clicking DELETE on A and then on B arms B and disarms A; A
    // then needs two clicks again.
    if (armedDeleteId != entry.id)
    {
        armedDeleteId = entry.id;
        onDeleteArmed();
        return;
    }

    // Cleared before the removal, so a failed one leaves nothing armed and the next click starts
    // over.
    armedDeleteId.clear();
    const auto result = file->remove (entry.id);
    onEntriesChanged(); // entry is gone from here on
    if (! result.ok)
        status (result.error);
}

void UserLibraryActions::disarmDelete (const cb::LibraryEntry& entry)
{
    // Leaving some other row does not touch the armed one.
    if (isDeleteArmed (entry))
        armedDeleteId.clear();
}

juce::String UserLibraryActions::exportFileName() const
{
    return cb::exportFileName (processor.strip, processor.paramValues());
}

void UserLibraryActions::exportStrip()
{
    if (processor.strip.slots.empty() || ! chooseExportFile)
        return;

    auto folder = juce::File::getSpecialLocation (juce::File::userMusicDirectory);
    if (! folder.isDirectory())
        folder = juce::File::getSpecialLocation (juce::File::userHomeDirectory);

    chooseExportFile (folder.getChildFile (exportFileName()),
                      [this, living = std::weak_ptr<bool> (alive)] (const juce::File& chosen)
                      {
                          // The answer can come after this object is gone. The weak_ptr expires
                          // with alive, so this is not used then.
                          if (! living.expired())
                              writeExport (chosen);
                      });
}

// Reads the strip, parameters and tempo when called, so edits made while the chooser was open are
// in the file, although the suggested name is older.
bool UserLibraryActions::writeExport (const juce::File& target)
{
    // The bytes DRAG MIDI hands to the host, written where the user chose.
    const auto bytes = cb::exportBytes (processor.strip, processor.paramValues(), processor.seed,
                                        cb::ExportTarget::strip(), processor.hostBpm.load());
    // Checked before the target is touched, so an existing file stays as it was when there are no
    // notes.
    if (! bytes.has_value())
    {
        status ("Nothing to export: the strip gives no notes.");
        return false;
    }

    if (! cb::writeBytesTo (target, *bytes))
    {
        status ("Could not write \"" + target.getFullPathName() + "\".");
        return false;
    }
    status ("Exported to " + shownPath (target));
    return true;
}
