/*
 * Loads the user's progressions from a JSON file and rewrites that file for each add, rename or
 * remove. The three edits check their input first, then pass a small function to `change`, which
 * takes the lock, reads the file afresh, runs the function on the result and writes it back.
 * `current` is the copy in memory that `entries()` shows; it follows the disk, not the attempted
 * edit. A file that fails to parse is renamed by `keepAside`, and if that fails too,
 * `damagedInPlace` blocks writing until a later read clears it.
 */
#include "plugin/UserLibraryFile.h"

#include "engine/LibraryError.h"
#include "library/Library.h"
#include "library/UserLibrary.h"

#include <algorithm>
#include <cstdlib>
#include <mutex>

namespace cb
{

namespace
{
constexpr int lockTimeoutMs = 10000; // another instance writes a few kilobytes at most

/** JUCE's lock between processes is a POSIX record lock, which threads of
    one process share, so the threads queue here first. */
std::mutex& threadLock()
{
    // One mutex serves every file and is not recursive, so code running under a FileLock, an Edit
    // included, must not call `reload`, `change` or anything that leads to them.
    static std::mutex mutex;
    return mutex;
}

/** Both locks, for one file. */
class FileLock
{
public:
    // The name comes from the full path, so instances using the same file meet at the same lock
    // while other files get their own. Only the wait for other processes has a time limit; the
    // wait for threads has none.
    explicit FileLock (const juce::File& file)
        : threads (threadLock()),
          processes ("VantorChords-my-progressions-" + juce::String::toHexString (file.getFullPathName().hashCode64()))
    {
        held = processes.enter (lockTimeoutMs);
    }

    ~FileLock()
    {
        if (held)
            processes.exit();
    }

    bool isHeld() const noexcept { return held; }

private:
    // Declared before `processes` so that the thread lock is taken first and, as members are
    // destroyed in reverse order, given up last.
    std::lock_guard<std::mutex> threads;
    juce::InterProcessLock processes;
    bool held = false;

    JUCE_DECLARE_NON_COPYABLE (FileLock)
};

std::vector<LibraryEntry>::iterator findId (std::vector<LibraryEntry>& entries, const std::string& id)
{
    return std::find_if (entries.begin(), entries.end(), [&] (const LibraryEntry& e) { return e.id == id; });
}

const juce::String emptyNameError { "Give the progression a name." };
} // namespace

juce::File UserLibraryFile::defaultFile()
{
    // JUCE reads the folder from ~/.config/user-dirs.dirs only; the
    // environment variable is how the XDG rules and tests move it.
    juce::File folder = juce::File::getSpecialLocation (juce::File::userApplicationDataDirectory);
    // A relative path is ignored and JUCE's folder kept. StandaloneSettings puts its file beside
    // this one, so what is chosen here moves both.
    if (const auto* configHome = std::getenv ("XDG_CONFIG_HOME"); configHome != nullptr
        && juce::File::isAbsolutePath (juce::String::fromUTF8 (configHome)))
        folder = juce::File (juce::String::fromUTF8 (configHome));

    return folder.getChildFile ("Vantor Chords").getChildFile ("my-progressions.json");
}

UserLibraryFile::UserLibraryFile (juce::File fileToUse) : documentFile (std::move (fileToUse))
{
    reload();
}

void UserLibraryFile::reload()
{
    const FileLock lock (documentFile);
    current = readHoldingLock();
}

std::vector<LibraryEntry> UserLibraryFile::readHoldingLock()
{
    // Cleared on every read, so writing becomes possible again once the damaged file has been
    // repaired or taken away.
    damagedInPlace = false;
    if (! documentFile.existsAsFile())
        return {};

    try
    {
        return Library::fromJson (documentFile.loadFileAsString(), Library::Source::user).entries;
    }
    catch (const LibraryError& e)
    {
        keepAside (juce::String::fromUTF8 (e.what()));
        return {};
    }
}

void UserLibraryFile::keepAside (const juce::String& reason)
{
    // The stamp goes down to the minute only; a second damaged file within that minute gets a
    // number from getNonexistentSibling instead of replacing the first.
    const auto stamp = juce::Time::getCurrentTime().formatted ("%Y-%m-%d-%H%M");
    const auto aside = documentFile.getSiblingFile (documentFile.getFileNameWithoutExtension() + ".damaged-" + stamp + ".json")
                           .getNonexistentSibling (false);

    if (documentFile.moveFileTo (aside))
        damagedNotice = "My progressions could not be read (" + reason + "); the file was kept as \""
                        + aside.getFileName() + "\" and new saves start a new one.";
    else
    {
        damagedInPlace = true;
        damagedNotice = "My progressions could not be read (" + reason + ") nor moved aside: \""
                        + documentFile.getFullPathName() + "\" is left as it is.";
    }
}

juce::String UserLibraryFile::writeHoldingLock (const std::vector<LibraryEntry>& entries) const
{
    const auto folder = documentFile.getParentDirectory();
    if (! folder.isDirectory())
        if (const auto created = folder.createDirectory(); created.failed())
            return "Could not create \"" + folder.getFullPathName() + "\": " + created.getErrorMessage();

    // A damaged file that could not be moved aside is never written over.
    if (damagedInPlace)
        return "Not saved: \"" + documentFile.getFullPathName() + "\" could not be read and is kept as it is.";

    // Lies in the target's folder, and JUCE deletes it when this object goes, so an early return
    // leaves no stray file behind.
    const juce::TemporaryFile temporary (documentFile);
    {
        // The inner block closes the stream before the temporary file takes the target's place.
        juce::FileOutputStream stream (temporary.getFile());
        if (! stream.openedOk())
            return "Could not write in \"" + folder.getFullPathName() + "\": " + stream.getStatus().getErrorMessage();

        stream.writeText (UserLibrary::toJson (entries), false, false, "\n");
        // Pushes out what is still buffered, so that a failure such as a full disk shows in the
        // status before the old file is replaced.
        stream.flush();
        if (stream.getStatus().failed())
            return "Could not write in \"" + folder.getFullPathName() + "\": " + stream.getStatus().getErrorMessage();
    }

    if (! temporary.overwriteTargetFileWithTemporary())
        return "Could not replace \"" + documentFile.getFullPathName() + "\".";
    return {};
}

UserLibraryFile::Result UserLibraryFile::change (const Edit& edit)
{
    const FileLock lock (documentFile);
    if (! lock.isHeld())
        return { false, "My progressions are busy in another program; nothing was changed." };

    // What another instance saved meanwhile is kept.
    auto entries = readHoldingLock();
    // Set before the edit runs: even when the edit is refused or the write fails, `entries()`
    // shows what the disk holds, including other instances' changes.
    current = entries;

    if (const auto refused = edit (entries); refused.isNotEmpty())
        return { false, refused };

    if (const auto failed = writeHoldingLock (entries); failed.isNotEmpty())
        return { false, failed };

    // Only a written list becomes current. The empty result that follows means success, as `ok`
    // starts out true.
    current = std::move (entries);
    return {};
}

// Joins the time in milliseconds and a random number, both in hexadecimal, the second padded to
// four digits: 47 becomes "002f". The check against `entries` covers other instances too, because
// `add` passes the list just read under the lock.
std::string UserLibraryFile::uniqueId (const std::vector<LibraryEntry>& entries) const
{
    // Time and chance: two instances saving in the same millisecond still differ.
    juce::Random random;
    for (;;)
    {
        const auto id = ("my-" + juce::String::toHexString (juce::Time::currentTimeMillis()) + "-"
                         + juce::String::toHexString (random.nextInt (0x10000)).paddedLeft ('0', 4)).toStdString();
        const auto taken = std::any_of (entries.begin(), entries.end(), [&] (const LibraryEntry& e) { return e.id == id; });
        if (! taken)
            return id;
    }
}

UserLibraryFile::Result UserLibraryFile::add (const Strip& strip, const juce::String& name, int key, Scale scale)
{
    // Name and strip are checked before `change`, so refused input neither waits for the lock nor
    // touches the file.
    const auto cleaned = UserLibrary::cleanName (name);
    if (! cleaned.has_value())
        return { false, emptyNameError };
    if (strip.slots.empty())
        return { false, "The strip is empty: there is nothing to save." };

    return change ([&] (std::vector<LibraryEntry>& entries)
    {
        // Put at the front because the list is kept newest first. The references captured stay
        // valid, since `change` runs the edit before it returns.
        entries.insert (entries.begin(), UserLibrary::entryFromStrip (strip, uniqueId (entries), *cleaned, key, scale));
        return juce::String();
    });
}

UserLibraryFile::Result UserLibraryFile::rename (const std::string& id, const juce::String& name)
{
    const auto cleaned = UserLibrary::cleanName (name);
    if (! cleaned.has_value())
        return { false, emptyNameError };

    return change ([&] (std::vector<LibraryEntry>& entries)
    {
        const auto found = findId (entries, id);
        // Another instance may have removed the entry since it was listed. The refusal still
        // refreshes `current`, so it disappears from the list here as well.
        if (found == entries.end())
            return juce::String ("That progression is no longer in My progressions.");
        found->name = *cleaned;
        return juce::String();
    });
}

UserLibraryFile::Result UserLibraryFile::remove (const std::string& id)
{
    return change ([&] (std::vector<LibraryEntry>& entries)
    {
        // An id that is already gone counts as success, unlike in `rename`: the outcome asked for
        // is there.
        const auto found = findId (entries, id);
        if (found != entries.end())
            entries.erase (found);
        return juce::String();
    });
}

} // namespace cb
