/*
 * Prepares a private place on disk for dragged files and writes them there. prepareDrag looks at
 * the folder, creates it if it is missing, and refuses it unless problemWith finds nothing; only
 * then does it delete old drag folders and make a fresh one. writeNewFile is a separate step that
 * creates one file and reports whether it was written whole. Deletion works through open directory
 * descriptors instead of paths, so a link put in place of a folder is not followed.
 */
#include "plugin/DragFileFolder.h"

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <dirent.h>
#include <fcntl.h>
#include <optional>
#include <unistd.h>

namespace cb
{

namespace
{
    constexpr const char* folderName = "vantor-chords";
    constexpr juce::int64 secondsPerDay = 24 * 60 * 60;
    constexpr int deepestCleanedLevel = 8; // a drag folder holds one file; deeper trees are not ours

    std::optional<juce::File> absoluteFolderFromEnvironment (const char* name)
    {
        const auto* value = std::getenv (name);
        if (value == nullptr)
            return std::nullopt;

        const auto text = juce::String::fromUTF8 (value);
        // Relative values are to be ignored, as the XDG rules say.
        if (! juce::File::isAbsolutePath (text))
            return std::nullopt;
        return juce::File (text);
    }

    /** mkdir with mode 0700 for the folder and each missing parent. */
    bool makePrivateFolders (const juce::File& folder)
    {
        if (folder.exists())
            return true;

        const auto parent = folder.getParentDirectory();
        // The root is its own parent, so the comparison ends the recursion there.
        if (parent != folder && ! makePrivateFolders (parent))
            return false;

        // EEXIST counts as success because something else may have created the folder since the
        // check above. What then stands there is judged by the second lstat in prepareDrag.
        return ::mkdir (folder.getFullPathName().toRawUTF8(), S_IRWXU) == 0 || errno == EEXIST;
    }

    /** Removes the directory `name` inside the directory parentFd and all it
        holds, following no link: links are removed, never what they name. */
    void removeTreeAt (int parentFd, const char* name, int level)
    {
        // The drag folder itself is level 0, so levels 0 to 8 are opened. Anything deeper stays,
        // and the folders above it stay too, since AT_REMOVEDIR fails on a directory that is not
        // empty.
        if (level > deepestCleanedLevel)
            return;

        const int fd = ::openat (parentFd, name, O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
        if (fd < 0)
            return;

        if (auto* dir = ::fdopendir (fd))
        {
            while (const auto* entry = ::readdir (dir))
            {
                if (std::strcmp (entry->d_name, ".") == 0 || std::strcmp (entry->d_name, "..") == 0)
                    continue;

                struct stat status {};
                // The status is that of the entry itself, so a link to a directory is not S_ISDIR
                // and goes to unlinkat, which removes just the link.
                if (::fstatat (fd, entry->d_name, &status, AT_SYMLINK_NOFOLLOW) != 0)
                    continue;

                if (S_ISDIR (status.st_mode))
                    removeTreeAt (fd, entry->d_name, level + 1);
                else
                    ::unlinkat (fd, entry->d_name, 0);
            }
            ::closedir (dir); // closes fd
        }
        else
        {
            ::close (fd);
        }

        ::unlinkat (parentFd, name, AT_REMOVEDIR);
    }
}

DragFileFolder::DragFileFolder (juce::File folderPath) : folder (std::move (folderPath)) {}

juce::File DragFileFolder::userFolderPath()
{
    if (const auto runtime = absoluteFolderFromEnvironment ("XDG_RUNTIME_DIR"))
        return runtime->getChildFile (folderName);

    // JUCE has no cache location of its own on Linux.
    const auto cache = absoluteFolderFromEnvironment ("XDG_CACHE_HOME")
                           .value_or (juce::File::getSpecialLocation (juce::File::userHomeDirectory).getChildFile (".cache"));
    return cache.getChildFile (folderName);
}

juce::String DragFileFolder::problemWith (const struct stat& status, uid_t user)
{
    if (S_ISLNK (status.st_mode))
        return "is a link, not a folder";
    if (! S_ISDIR (status.st_mode))
        return "is not a folder";
    if (status.st_uid != user)
        return "belongs to another user";
    // Any group or other bit refuses the folder: 0700 passes, 0750 does not.
    if ((status.st_mode & (S_IRWXG | S_IRWXO)) != 0)
        return "is open to other users";
    return {};
}

juce::String DragFileFolder::refusal (const juce::String& reason) const
{
    return "Nothing dragged: " + folder.getFullPathName() + " " + reason + ".";
}

DragFileFolder::Prepared DragFileFolder::prepareDrag (juce::Time now) const
{
    const auto path = folder.getFullPathName();

    struct stat status {};
    if (::lstat (path.toRawUTF8(), &status) != 0)
    {
        // Only a missing folder is created; any other lstat error refuses. errno is tested first,
        // before another call can change it, and the second lstat fills status so that a new
        // folder passes through the same check as an old one.
        if (errno != ENOENT || ! makePrivateFolders (folder) || ::lstat (path.toRawUTF8(), &status) != 0)
            return { {}, refusal ("cannot be created") };
    }

    if (const auto problem = problemWith (status, ::geteuid()); problem.isNotEmpty())
        return { {}, refusal (problem) };

    // Comes after the check, so nothing is deleted inside a refused folder.
    removeOldDragFolders (now);

    // mkdtemp replaces the six X characters in place, so it needs a writable buffer, which
    // afterwards holds the real path.
    auto pattern = (path + "/" + subfolderPrefix + "XXXXXX").toStdString();
    if (::mkdtemp (pattern.data()) == nullptr)
        return { {}, refusal ("does not take a new folder") };

    return { juce::File (juce::String::fromUTF8 (pattern.c_str())), {} };
}

void DragFileFolder::removeOldDragFolders (juce::Time now) const
{
    const int fd = ::open (folder.getFullPathName().toRawUTF8(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
    if (fd < 0)
        return;

    auto* dir = ::fdopendir (fd);
    if (dir == nullptr)
    {
        ::close (fd);
        return;
    }

    // In whole seconds, as st_mtime is: with now at 200000 the limit is 113600, so a folder
    // changed at 113599 goes and one changed at 113600 stays.
    const auto oldest = now.toMilliseconds() / 1000 - secondsPerDay;
    const auto prefixLength = std::strlen (subfolderPrefix);

    // Collected first: removing entries while reading the directory may
    // make readdir skip some.
    juce::StringArray old;
    while (const auto* entry = ::readdir (dir))
    {
        if (std::strncmp (entry->d_name, subfolderPrefix, prefixLength) != 0)
            continue;

        struct stat status {};
        if (::fstatat (fd, entry->d_name, &status, AT_SYMLINK_NOFOLLOW) == 0 && S_ISDIR (status.st_mode)
            && (juce::int64) status.st_mtime < oldest)
            old.add (juce::String::fromUTF8 (entry->d_name));
    }

    // fd belongs to dir and the removals are relative to it, so closedir has to wait until they
    // are done.
    for (const auto& name : old)
        removeTreeAt (fd, name.toRawUTF8(), 0);

    ::closedir (dir); // closes fd
}

bool DragFileFolder::writeNewFile (const juce::File& file, const juce::MemoryBlock& bytes)
{
    const auto path = file.getFullPathName();
    // O_EXCL makes the open fail when the name is taken, even by a link that leads nowhere.
    const int fd = ::open (path.toRawUTF8(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, S_IRUSR | S_IWUSR);
    if (fd < 0)
        return false;

    const auto* data = static_cast<const char*> (bytes.getData());
    size_t done = 0;
    // write may take fewer bytes than asked: after 60 of 100, the next call starts at byte 60 with
    // 40 left. An empty block skips the loop and leaves an empty file, which counts as whole.
    while (done < bytes.getSize())
    {
        const auto written = ::write (fd, data + done, bytes.getSize() - done);
        if (written < 0 && errno == EINTR)
            continue;
        if (written <= 0)
            break;
        done += (size_t) written;
    }

    const bool whole = done == bytes.getSize();
    // Closed in its own statement so that it happens after a failed write too; close can also
    // report a write error that came late.
    const bool closed = ::close (fd) == 0;

    // Never hand out a truncated file: the host would import whatever is there.
    if (! whole || ! closed)
    {
        ::unlink (path.toRawUTF8());
        return false;
    }
    return true;
}

} // namespace cb
