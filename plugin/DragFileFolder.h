#pragma once

#include <juce_core/juce_core.h>

#include <sys/stat.h>
#include <sys/types.h>

namespace cb
{

/** The user's own folder for the MIDI files handed to a host in a drag.

    A host may read a dragged file long after the drop, so every drag gets a
    fresh subfolder of its own and no drag ever replaces another's file. The
    folder must be a directory of the user's alone: anything else there (a
    link, someone else's folder, one others may open) is refused, never
    written through. Drag folders older than a day are removed when the next
    drag is prepared. Message thread; reads and writes files. */
class DragFileFolder
{
public:
    /** The folder at this path ("vantor-chords" in one of the places
        below, or a test's own). */
    explicit DragFileFolder (juce::File folderPath);

    /** $XDG_RUNTIME_DIR/vantor-chords when XDG_RUNTIME_DIR is an absolute
        path, else vantor-chords in $XDG_CACHE_HOME (when absolute) or in
        ~/.cache. Read from the environment at every call. */
    static juce::File userFolderPath();

    /** The folder at userFolderPath(). */
    static DragFileFolder forUser() { return DragFileFolder (userFolderPath()); }

    const juce::File& path() const noexcept { return folder; }

    /** A fresh, empty subfolder for one drag, or the one line that tells
        the user why there is none. */
    struct Prepared
    {
        juce::File subfolder; // a default juce::File when refused
        juce::String problem;

        bool ok() const { return problem.isEmpty(); }
    };

    /** Creates the folder (mode 0700, with its parents) when it is missing,
        refuses it when it is not a directory owned by the user that others
        cannot open, removes drag folders last changed more than a day
        before now, and makes a new drag folder (mkdtemp). */
    Prepared prepareDrag (juce::Time now = juce::Time::getCurrentTime()) const;

    /** Writes the bytes to a new file that is created here and now: an
        existing file or a link of that name is never opened. Returns true
        when every byte was written; a file that was not written whole is
        removed. */
    static bool writeNewFile (const juce::File& file, const juce::MemoryBlock& bytes);

    /** Why a folder with this lstat() status is not one of the user's
        (uid) alone, as the end of a sentence ("is a link ..."); empty when
        it is. */
    static juce::String problemWith (const struct stat& status, uid_t user);

    /** Drag folders are named with this prefix and six random characters. */
    static constexpr const char* subfolderPrefix = "drag-";

private:
    juce::String refusal (const juce::String& reason) const;
    void removeOldDragFolders (juce::Time now) const;

    juce::File folder;
};

} // namespace cb
