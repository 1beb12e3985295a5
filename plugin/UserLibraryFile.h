#pragma once

#include "library/LibraryEntry.h"
#include "library/Strip.h"
#include "library/UserLibrary.h"

#include <juce_core/juce_core.h>

#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace cb
{

/** The user's own progressions on disk: one document (UserLibrary's JSON)
    that every plug-in instance and the command-line tool share.

    Every change re-reads the file under a lock that holds across threads,
    processes and copies of the plug-in in one host, applies itself to what
    is there and writes a temporary file in the same folder that replaces
    the old one only once every byte of it is on disk, so two instances
    saving at once both keep their entries and a failed write (a full disk,
    a size limit) leaves the old file whole.

    A file that cannot be opened or read (too many open files, no
    permission, an I/O error) is left as it is and nothing is saved over it
    until a read succeeds. A file read whole that does not load is damaged:
    it is moved aside under a dated name in the same folder and the next
    save starts a new one. An entry this version cannot read (written by a
    newer one, or edited by hand) costs only itself: the others load, and it
    stays in the file as it stands on every save. Message thread or any
    other; reads and writes the file. */
class UserLibraryFile
{
public:
    /** "Vantor Chords/my-progressions.json" in $XDG_CONFIG_HOME when it is
        set to an absolute path, else in JUCE's userApplicationDataDirectory
        (~/.config on Linux). */
    static juce::File defaultFile();

    /** The file beside the document whose lock every reader and writer of
        it takes (see ExclusiveFileLock). */
    static juce::File lockFileFor (const juce::File& documentFile);

    /** Reads the file (see reload). */
    explicit UserLibraryFile (juce::File documentFile = defaultFile());

    /** What a change did: nothing failed, or the error as one line. */
    struct Result
    {
        bool ok = true;
        juce::String error;
    };

    /** Reads the file again; a missing file is an empty library. When the
        file cannot be read the entries last read stay, and notice() says
        why. */
    void reload();

    /** Newest first, as last read or written: those this version can read. */
    const std::vector<LibraryEntry>& entries() const noexcept { return current; }

    /** What is wrong, in one line: the file could not be read (until a read
        succeeds), a damaged file was kept aside since this object was made,
        or entries could not be read (each named once, with the reason).
        Empty when there is nothing to say. */
    const juce::String& notice() const noexcept { return shownNotice; }

    /** Stores the strip as the newest progression under the name (trimmed;
        an empty name is refused), with the key and scale it was made in. */
    Result add (const Strip& strip, const juce::String& name, int key, Scale scale);

    Result rename (const std::string& id, const juce::String& name);
    Result remove (const std::string& id);

    const juce::File& file() const noexcept { return documentFile; }

private:
    using Elements = std::vector<UserLibrary::StoredEntry>;

    /** Changes the elements as read under the lock; returns an error or nothing. */
    using Edit = std::function<juce::String (Elements&)>;

    Result change (const Edit& edit);

    /** Reads the file, moving a damaged one aside; none when the file could
        not be read or a damaged one not moved (readError says why). */
    std::optional<Elements> readHoldingLock();

    /** Writes the elements through a temporary file; the error, or empty. */
    juce::String writeHoldingLock (const Elements& elements) const;

    /** Moves the damaged file aside and remembers the notice; false when it
        could not be moved (readError says so). */
    bool keepAside (const juce::String& reason);

    /** Takes the elements just read or written as the current entries. */
    void adopt (const Elements& elements);
    void updateNotice();

    std::string uniqueId (const Elements& elements) const;

    juce::File documentFile;
    std::vector<LibraryEntry> current;
    juce::String damagedNotice;  // a damaged file kept aside since construction
    juce::String readError;      // the last read failed: the file is left alone
    juce::String unreadNotice;   // entries of the last read that this version cannot read
    juce::String shownNotice;
};

} // namespace cb
