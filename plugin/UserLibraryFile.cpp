/*
 * Turns an edit of the saved progressions into a read, change and replacement of the whole
 * document under a lock file. Adding, renaming and removing only supply a small edit function;
 * change() makes the folder, takes the lock, reads again, runs the edit on what it just read,
 * writes, and adopts the result last. Reading goes from raw bytes through UTF-8 text to elements,
 * and a LibraryError on the way becomes a message for the user. The separate notice strings are
 * set during these steps and joined by updateNotice(), so that has to run after them.
 */
#include "plugin/UserLibraryFile.h"

#include "engine/LibraryError.h"
#include "library/Library.h"
#include "library/Utf8.h"
#include "plugin/ExclusiveFileLock.h"

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace cb
{

namespace
{
// Used by both reload() and change(), which differ when the lock is not held: reload() reads all
// the same, change() gives up without touching the document.
constexpr int lockTimeoutMs = 10000; // another instance writes a few kilobytes at most

using Elements = std::vector<UserLibrary::StoredEntry>;

// Takes the number instead of reading errno itself, so a caller such as createFolder() can save it
// before another system call overwrites it.
juce::String systemError (int error)
{
    return juce::String::fromUTF8 (std::strerror (error));
}

juce::String quoted (const juce::File& file)
{
    return "\"" + file.getFullPathName() + "\"";
}

/** Creates the folder and those above it; another instance creating them
    at the same moment is no failure. The error, or empty. */
juce::String createFolder (const juce::File& folder)
{
    // An existing folder ends the recursion. For a/b/c with only a present, the calls go down to
    // a, then make b and c on the way back.
    if (folder.isDirectory())
        return {};
    // The root is its own parent, so this comparison keeps the recursion from going on for ever
    // there.
    if (const auto parent = folder.getParentDirectory(); parent != folder)
        if (const auto failed = createFolder (parent); failed.isNotEmpty())
            return failed;

    if (::mkdir (folder.getFullPathName().toRawUTF8(), 0777) == 0)
        return {};
    // Saved at once, since isDirectory() and building the message may change errno.
    const auto error = errno;
    // EEXIST is also the answer when a plain file has this name, so only a real folder counts as
    // success.
    if (error == EEXIST && folder.isDirectory())
        return {};
    return "Could not create " + quoted (folder) + " (" + systemError (error) + ")";
}

/** The whole file as read, or why it could not be read. */
struct WholeFile
{
    // Kept apart from error: a missing file is an empty library that may be written, while an
    // error blocks saving.
    bool missing = false;
    std::string bytes;
    juce::String error; // empty: read whole
};

WholeFile readWhole (const juce::File& file)
{
    WholeFile read;
    // O_CLOEXEC keeps the descriptor out of programs the host starts while the file is open.
    const auto descriptor = ::open (file.getFullPathName().toRawUTF8(), O_RDONLY | O_CLOEXEC);
    if (descriptor < 0)
    {
        // No file, or no folder (or a file where the folder should be): nothing saved yet.
        if (errno == ENOENT || errno == ENOTDIR)
            read.missing = true;
        else
            read.error = "could not be opened (" + systemError (errno) + ")";
        return read;
    }

    struct stat info {};
    // A folder can be opened for reading without an error, so the type is checked on the open
    // descriptor before any byte is read.
    if (::fstat (descriptor, &info) != 0)
        read.error = "could not be read (" + systemError (errno) + ")";
    else if (! S_ISREG (info.st_mode))
        read.error = "is not a file";

    char buffer[16384];
    // An error from the checks above skips the loop. Reading goes on until read() returns 0
    // instead of trusting the size; an interrupted call sets no error and is simply tried again.
    while (read.error.isEmpty())
    {
        const auto got = ::read (descriptor, buffer, sizeof (buffer));
        if (got == 0)
            break;
        if (got > 0)
            read.bytes.append (buffer, (size_t) got);
        else if (errno != EINTR)
            read.error = "could not be read (" + systemError (errno) + ")";
    }
    ::close (descriptor);
    return read;
}

/** Writes all the bytes into a new file and checks that they are all on
    disk; why not, or empty. A write or flush that falls short (a full disk,
    a file size limit) fails here rather than later as a short file. */
juce::String writeWhole (const juce::File& file, const std::string& bytes)
{
    // O_EXCL makes this fail when the name exists already, so the bytes never land in a file made
    // by someone else.
    const auto descriptor = ::open (file.getFullPathName().toRawUTF8(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
    if (descriptor < 0)
        return systemError (errno);

    juce::String error;
    size_t written = 0;
    while (written < bytes.size() && error.isEmpty())
    {
        // write() may take fewer bytes than asked: of 10000 bytes with 4096 taken, the next call
        // starts at byte 4096 with 5904 left.
        const auto put = ::write (descriptor, bytes.data() + written, bytes.size() - written);
        if (put > 0)
            written += (size_t) put;
        else if (put == 0)
            error = "nothing more could be written";
        else if (errno != EINTR)
            error = systemError (errno);
    }
    // The contents have to be on disk before the caller renames the file; otherwise a power loss
    // could leave the new name with missing contents.
    if (error.isEmpty() && ::fsync (descriptor) != 0)
        error = systemError (errno);
    // Closes after an earlier error too, so the descriptor is not lost, but reports the first
    // error.
    if (::close (descriptor) != 0 && error.isEmpty())
        error = systemError (errno);

    // The file itself says whether the whole document is in it.
    struct stat info {};
    if (error.isEmpty() && (::stat (file.getFullPathName().toRawUTF8(), &info) != 0 || (size_t) info.st_size != bytes.size()))
        error = "only part of it reached the disk";
    return error;
}

/** The text of the file's bytes; none when they are not UTF-8 text. */
std::optional<juce::String> documentText (const std::string& bytes)
{
    // Searching backwards from position 0 tests only the start of the text. A file of 103 bytes
    // with the mark is decoded from byte 3 as 100 bytes.
    const auto byteOrderMark = bytes.rfind ("\xef\xbb\xbf", 0) == 0 ? 3u : 0u;
    return stringFromUtf8 (bytes.data() + byteOrderMark, bytes.size() - byteOrderMark);
}

Elements::iterator findId (Elements& elements, const std::string& id)
{
    // An element without an entry never matches, so one that this version cannot read is neither
    // renamed nor removed.
    return std::find_if (elements.begin(), elements.end(),
                         [&] (const UserLibrary::StoredEntry& e) { return e.entry.has_value() && e.entry->id == id; });
}

// Built afresh from the elements given, so the text goes away by itself once a later read has no
// unreadable ones.
juce::String unreadText (const Elements& elements)
{
    juce::StringArray problems;
    for (const auto& element : elements)
        if (! element.entry.has_value())
            problems.add (element.problem);

    if (problems.isEmpty())
        return {};
    if (problems.size() == 1)
        return problems[0] + " could not be read by this version; it is kept in the file as it is.";
    return juce::String (problems.size()) + " progressions could not be read by this version and are kept in the file as they are: "
           + problems.joinIntoString ("; ") + ".";
}

const juce::String emptyNameError { "Give the progression a name." };
} // namespace

juce::File UserLibraryFile::defaultFile()
{
    // JUCE reads the folder from ~/.config/user-dirs.dirs only; the
    // environment variable is how the XDG rules and tests move it.
    juce::File folder = juce::File::getSpecialLocation (juce::File::userApplicationDataDirectory);
    // The path is tested before a juce::File is made from it, since that class expects absolute
    // paths.
    if (const auto* configHome = std::getenv ("XDG_CONFIG_HOME"); configHome != nullptr
        && juce::File::isAbsolutePath (juce::String::fromUTF8 (configHome)))
        folder = juce::File (juce::String::fromUTF8 (configHome));

    return folder.getChildFile ("Vantor Chords").getChildFile ("my-progressions.json");
}

juce::File UserLibraryFile::lockFileFor (const juce::File& document)
{
    // The lock needs a file of its own because saving replaces the document by a rename: a lock on
    // the document would stay with the old, replaced file.
    return document.getSiblingFile ("." + document.getFileName() + ".lock");
}

UserLibraryFile::UserLibraryFile (juce::File fileToUse) : documentFile (std::move (fileToUse))
{
    reload();
}

void UserLibraryFile::reload()
{
    // Without the lock (no folder yet, or none that takes a lock file) the
    // file is read all the same: writers replace it whole.
    const ExclusiveFileLock lock (lockFileFor (documentFile), lockTimeoutMs);
    // Without a result, the entries and unreadNotice of the last good read stay, but
    // updateNotice() still runs to show the new readError.
    if (const auto elements = readHoldingLock())
        adopt (*elements);
    updateNotice();
}

// Callers must tell an empty list from no list: the first may be edited and written, the second
// means that nothing may be written.
std::optional<Elements> UserLibraryFile::readHoldingLock()
{
    // Cleared first, so a successful read withdraws an earlier failure. damagedNotice is left
    // alone.
    readError.clear();
    const auto read = readWhole (documentFile);
    if (read.missing)
        return Elements();
    if (read.error.isNotEmpty())
    {
        readError = "My progressions " + read.error + "; nothing is saved until they can be read, and "
                    + quoted (documentFile) + " is left as it is.";
        return std::nullopt;
    }

    try
    {
        const auto text = documentText (read.bytes);
        // Thrown to reach the catch below, so text that is not UTF-8 is handled like a document
        // that does not load.
        if (! text.has_value())
            throw LibraryError ("library: the file is not UTF-8 text");
        return UserLibrary::readDocument (*text);
    }
    catch (const LibraryError& e)
    {
        if (! keepAside (juce::String::fromUTF8 (e.what())))
            return std::nullopt;
        // The document's name is free now, so the caller goes on as if no file had existed.
        return Elements();
    }
}

bool UserLibraryFile::keepAside (const juce::String& reason)
{
    const auto stamp = juce::Time::getCurrentTime().formatted ("%Y-%m-%d-%H%M");
    // The stamp goes down to the minute only; a second damaged file in the same minute gets
    // another free name and does not replace the first.
    const auto aside = documentFile.getSiblingFile (documentFile.getFileNameWithoutExtension() + ".damaged-" + stamp + ".json")
                           .getNonexistentSibling (false);

    if (! documentFile.moveFileTo (aside))
    {
        // A damaged file that could not be moved aside is never written over.
        readError = "My progressions could not be read (" + reason + ") nor moved aside: "
                    + quoted (documentFile) + " is left as it is.";
        return false;
    }
    damagedNotice = "My progressions could not be read (" + reason + "); the file was kept as \""
                    + aside.getFileName() + "\" and new saves start a new one.";
    return true;
}

void UserLibraryFile::adopt (const Elements& elements)
{
    // Elements without an entry are left out here, so current must not be used for writing: saves
    // go from the full element list.
    current.clear();
    for (const auto& element : elements)
        if (element.entry.has_value())
            current.push_back (*element.entry);
    unreadNotice = unreadText (elements);
}

void UserLibraryFile::updateNotice()
{
    juce::StringArray parts { readError, damagedNotice, unreadNotice };
    parts.removeEmptyStrings();
    shownNotice = parts.joinIntoString (" ");
}

// The elements must come from a read under the lock still held; with an older list, entries
// another instance saved in between would be lost.
juce::String UserLibraryFile::writeHoldingLock (const Elements& elements) const
{
    const juce::TemporaryFile temporary (documentFile); // deleted again unless it replaced the file
    if (const auto failed = writeWhole (temporary.getFile(), UserLibrary::writeDocument (elements).toStdString()); failed.isNotEmpty())
        return "Not saved (" + failed + "); My progressions are as they were.";

    // The rename switches the name in one step, so a reader without the lock gets the whole old or
    // the whole new document. It needs both files on one file system, hence the temporary file
    // beside the document.
    if (::rename (temporary.getFile().getFullPathName().toRawUTF8(), documentFile.getFullPathName().toRawUTF8()) != 0)
        return "Not saved (" + systemError (errno) + "); My progressions are as they were.";
    return {};
}

UserLibraryFile::Result UserLibraryFile::change (const Edit& edit)
{
    // Comes before the lock because the lock file lives in the same folder.
    if (const auto failed = createFolder (documentFile.getParentDirectory()); failed.isNotEmpty())
        return { false, failed };

    const ExclusiveFileLock lock (lockFileFor (documentFile), lockTimeoutMs);
    if (! lock.isHeld())
        return { false, lock.openError().isEmpty()
                            ? juce::String ("My progressions are busy in another program; nothing was changed.")
                            : "My progressions could not be locked (" + lock.openError() + "); nothing was changed." };

    // What another instance saved meanwhile is kept.
    auto elements = readHoldingLock();
    // Adopted before the edit, so entries() shows what others saved even when the edit is refused
    // or the write fails.
    if (elements.has_value())
        adopt (*elements);
    updateNotice();
    if (! elements.has_value())
        return { false, readError };

    // The edit works on a local list, so a refusal leaves both the disk and the entries just
    // adopted as they are.
    if (const auto refused = edit (*elements); refused.isNotEmpty())
        return { false, refused };

    if (const auto failed = writeHoldingLock (*elements); failed.isNotEmpty())
        return { false, failed };

    // Done only after the write succeeded, so a failed save does not show up in entries().
    adopt (*elements);
    updateNotice();
    return {};
}

std::string UserLibraryFile::uniqueId (const Elements& elements) const
{
    // Time and chance: two instances saving in the same millisecond still differ.
    juce::Random random;
    for (;;)
    {
        // The random part runs from 0 to 65535 and is padded to four hex digits: 10 becomes 000a.
        const auto id = ("my-" + juce::String::toHexString (juce::Time::currentTimeMillis()) + "-"
                         + juce::String::toHexString (random.nextInt (0x10000)).paddedLeft ('0', 4)).toStdString();
        // Compares the stored element's own id, not that of its entry, so unreadable elements are
        // checked as well.
        const auto taken = std::any_of (elements.begin(), elements.end(), [&] (const UserLibrary::StoredEntry& e) { return e.id == id; });
        if (! taken)
            return id;
    }
}

UserLibraryFile::Result UserLibraryFile::add (const Strip& strip, const juce::String& name, int key, Scale scale)
{
    const auto cleaned = UserLibrary::cleanName (name);
    if (! cleaned.has_value())
        return { false, emptyNameError };
    if (strip.slots.empty())
        return { false, "The strip is empty: there is nothing to save." };

    return change ([&] (Elements& elements)
    {
        // The id is drawn inside the edit, against the list read under the lock; the entries in
        // memory may be out of date by then.
        const auto entry = UserLibrary::entryFromStrip (strip, uniqueId (elements), *cleaned, key, scale);
        // Inserting at the front keeps the newest-first order in the file itself.
        elements.insert (elements.begin(), UserLibrary::stored (entry));
        return juce::String();
    });
}

UserLibraryFile::Result UserLibraryFile::rename (const std::string& id, const juce::String& name)
{
    const auto cleaned = UserLibrary::cleanName (name);
    if (! cleaned.has_value())
        return { false, emptyNameError };

    return change ([&] (Elements& elements)
    {
        const auto found = findId (elements, id);
        // Another instance may have removed it since the caller last saw the list.
        if (found == elements.end())
            return juce::String ("That progression is no longer in My progressions.");
        *found = UserLibrary::renamed (*found, *cleaned);
        return juce::String();
    });
}

UserLibraryFile::Result UserLibraryFile::remove (const std::string& id)
{
    return change ([&] (Elements& elements)
    {
        const auto found = findId (elements, id);
        // An id that is already gone counts as success, because the caller's wish is met.
        if (found != elements.end())
            elements.erase (found);
        return juce::String();
    });
}

} // namespace cb
