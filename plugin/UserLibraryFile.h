#pragma once

#include "library/LibraryEntry.h"
#include "library/Strip.h"

#include <juce_core/juce_core.h>

#include <functional>
#include <string>
#include <vector>

namespace cb
{

/** The user's own progressions on disk: one document (UserLibrary's JSON)
    that every plug-in instance and the command-line tool share.

    Every change re-reads the file under a lock that holds across threads
    and processes, applies itself to what is there and writes a temporary
    file in the same folder that then replaces the old one, so two
    instances saving at once both keep their entries and a failed write
    leaves the old file whole. A file that does not load is never written
    over: it is moved aside under a dated name in the same folder and the
    next save starts a new one. Message thread or any other; reads and
    writes the file. */
class UserLibraryFile
{
public:
    /** "Vantor Chords/my-progressions.json" in $XDG_CONFIG_HOME when it is
        set to an absolute path, else in JUCE's userApplicationDataDirectory
        (~/.config on Linux). */
    static juce::File defaultFile();

    /** Reads the file (see reload). */
    explicit UserLibraryFile (juce::File documentFile = defaultFile());

    /** What a change did: nothing failed, or the error as one line. */
    struct Result
    {
        bool ok = true;
        juce::String error;
    };

    /** Reads the file again; a missing file is an empty library. */
    void reload();

    /** Newest first, as last read or written. */
    const std::vector<LibraryEntry>& entries() const noexcept { return current; }

    /** One line about a damaged file kept aside since this object was
        made; empty when there was none. */
    const juce::String& notice() const noexcept { return damagedNotice; }

    /** Stores the strip as the newest progression under the name (trimmed;
        an empty name is refused), with the key and scale it was made in. */
    Result add (const Strip& strip, const juce::String& name, int key, Scale scale);

    Result rename (const std::string& id, const juce::String& name);
    Result remove (const std::string& id);

    const juce::File& file() const noexcept { return documentFile; }

private:
    /** Changes the entries as read under the lock; returns an error or nothing. */
    using Edit = std::function<juce::String (std::vector<LibraryEntry>&)>;

    Result change (const Edit& edit);

    /** Reads the file while the locks are held, moving a damaged one aside. */
    std::vector<LibraryEntry> readHoldingLock();

    /** Writes the entries through a temporary file; the error, or empty. */
    juce::String writeHoldingLock (const std::vector<LibraryEntry>& entries) const;

    /** Moves the unreadable file aside and remembers the notice. */
    void keepAside (const juce::String& reason);

    std::string uniqueId (const std::vector<LibraryEntry>& entries) const;

    juce::File documentFile;
    std::vector<LibraryEntry> current;
    juce::String damagedNotice;
    bool damagedInPlace = false; // the last read found a damaged file that could not be moved
};

} // namespace cb
