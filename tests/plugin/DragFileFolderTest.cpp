/*
 * Checks on a real file system how the folder for dragged-out MIDI files is chosen, made private,
 * refused and cleared of old drags, and how files are written into it. Two table tests feed plain
 * values to the path choice and to the judgement of a stat result, so they need nothing on disk.
 * The fixture tests work in a temporary root and plant links that point to a second folder,
 * outside; counting its entries afterwards shows whether a write went through a link. The last
 * group goes the whole way from chords to the bytes on disk.
 */
#include "plugin/DragFileFolder.h"
#include "plugin/MidiExport.h"
#include "support/ScopedEnvironment.h"
#include "support/TemporaryFolder.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <sys/time.h>
#include <unistd.h>

#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace
{

using cb::DragFileFolder;
using testing_support::ScopedEnvironment;

// Uses lstat, so a link is reported as a link and not as whatever it points to. The check is
// non-fatal because ASSERT macros need a void function; after a failure the zeroed struct comes
// back, which does not pass as a directory.
struct stat lstatOf (const juce::File& file)
{
    struct stat status {};
    EXPECT_EQ (::lstat (file.getFullPathName().toRawUTF8(), &status), 0) << file.getFullPathName();
    return status;
}

juce::MemoryBlock bytesOf (const juce::File& file)
{
    juce::MemoryBlock block;
    EXPECT_TRUE (file.loadFileAsData (block)) << file.getFullPathName();
    return block;
}

// Takes the link first, while symlink() takes the target first. The target need not exist, which
// the dangling cases rely on. A failed ASSERT here returns from this helper, not from the test
// that called it.
void makeLink (const juce::File& link, const juce::File& target)
{
    ASSERT_EQ (::symlink (target.getFullPathName().toRawUTF8(), link.getFullPathName().toRawUTF8()), 0)
        << link.getFullPathName();
}

/** Sets a file's (or folder's) change time this many hours back, without following a link. */
void ageBy (const juce::File& file, double hours)
{
    // For 50 hours this is 180000 seconds before now; the casts below drop the fraction of a
    // second.
    const auto then = (double) std::time (nullptr) - hours * 3600.0;
    // The first entry is the access time, the second the modification time.
    const timespec times[2] { { (time_t) then, 0 }, { (time_t) then, 0 } };
    ASSERT_EQ (::utimensat (AT_FDCWD, file.getFullPathName().toRawUTF8(), times, AT_SYMLINK_NOFOLLOW), 0);
}

// The int in each pair is an offset in semitones from the key's root: with the root 0 of cMajor, 0
// and 7 become the C and G of "C-G.mid". Slots keep the order of the list.
cb::Strip stripOf (std::vector<std::pair<int, cb::Quality>> chords)
{
    cb::Strip strip;
    for (const auto& [root, quality] : chords)
    {
        cb::StripSlot slot;
        slot.chord = { root, quality, -1, "" };
        strip.add (slot);
    }
    return strip;
}

// Just the mode differs between callers, so the same strip gives the same file name but, for modes
// 0 and 2, different bytes.
cb::ParamValues cMajor (int mode)
{
    cb::ParamValues values;
    values.root = 0;
    values.scale = 0;
    values.complexity = 0;
    values.mode = mode;
    return values;
}

/** A private work folder; the drag folder inside it is not made yet. */
class DragFileFolderTest : public testing::Test
{
protected:
    void SetUp() override
    {
        root = testing_support::newTemporaryFolder ("vantor-drag-test");
        ASSERT_TRUE (root.isDirectory());
        // Made with mode 0700 so that it would pass as a drag folder by itself: when a link to it
        // is refused, the link is the reason and not the target's permissions.
        outside = root.getChildFile ("outside");
        ASSERT_TRUE (outside.createDirectory().wasOk());
        ::chmod (outside.getFullPathName().toRawUTF8(), S_IRWXU);
    }

    // The false argument tells JUCE not to follow links, so a planted link is removed without
    // emptying its target.
    void TearDown() override { root.deleteRecursively (false); }

    // Counts direct entries, files and folders alike, without descending into them.
    int filesOutside() const { return outside.getNumberOfChildFiles (juce::File::findFilesAndDirectories); }

    juce::File root;
    juce::File outside; // where a planted link points: must stay empty
};

TEST (DragFileFolderPlace, RuntimeFolderFirstThenTheUsersCache)
{
    struct Case
    {
        // nullopt leaves the variable unset, which is a different case from the empty string; both
        // fall through to the next choice.
        std::optional<std::string> runtime, cache;
        const char* expected;
    };
    const std::vector<Case> cases {
        { "/run/user/1000", "/home/u/.cache-x", "/run/user/1000/vantor-chords" },
        { "/run/user/1000", std::nullopt, "/run/user/1000/vantor-chords" },
        { std::nullopt, "/home/u/.cache-x", "/home/u/.cache-x/vantor-chords" },
        { "relative/run", "/home/u/.cache-x", "/home/u/.cache-x/vantor-chords" }, // relative values are ignored
        { "", "/home/u/.cache-x", "/home/u/.cache-x/vantor-chords" },
        { std::nullopt, std::nullopt, "/home/u/.cache/vantor-chords" },
        { std::nullopt, "cache", "/home/u/.cache/vantor-chords" },
    };

    // HOME is the last resort, reached in the two rows where neither variable holds an absolute
    // path.
    const ScopedEnvironment home ("HOME", "/home/u");
    for (const auto& c : cases)
    {
        const ScopedEnvironment runtime ("XDG_RUNTIME_DIR", c.runtime);
        const ScopedEnvironment cache ("XDG_CACHE_HOME", c.cache);
        EXPECT_EQ (DragFileFolder::userFolderPath().getFullPathName(), c.expected)
            << c.runtime.value_or ("(unset)") << " / " << c.cache.value_or ("(unset)");
    }
}

// The verdict comes from the stat fields alone, so foreign owners can be tested without being the
// superuser. The type is judged before the permissions: a link with mode 0777 is reported as a
// link, not as open to others. One bit beyond the owner's, as in 0701, is enough for a refusal.
TEST (DragFileFolderPlace, OnlyADirectoryOfTheUsersAloneIsTaken)
{
    struct Case
    {
        mode_t mode;
        uid_t owner;
        const char* problem;
    };
    // Passed in as the current user, so the results do not depend on who runs the tests.
    const uid_t me = 1000;
    const std::vector<Case> cases {
        { S_IFDIR | 0700, me, "" },
        { S_IFDIR | 0500, me, "" }, // not writable is found out when the drag folder is made
        { S_IFDIR | 0750, me, "is open to other users" },
        { S_IFDIR | 0701, me, "is open to other users" },
        { S_IFDIR | 0777, me, "is open to other users" },
        { S_IFDIR | 0700, 0, "belongs to another user" },
        { S_IFDIR | 0700, 1001, "belongs to another user" },
        { S_IFLNK | 0777, me, "is a link, not a folder" },
        { S_IFREG | 0600, me, "is not a folder" },
        { S_IFIFO | 0600, me, "is not a folder" },
    };

    for (const auto& c : cases)
    {
        struct stat status {};
        status.st_mode = c.mode;
        status.st_uid = c.owner;
        // std::oct stays in force on the stream, so std::dec is needed to print the owner in
        // decimal.
        EXPECT_EQ (DragFileFolder::problemWith (status, me), c.problem) << std::oct << c.mode << " owner " << std::dec << c.owner;
    }
}

// Three levels are missing at the start. Under a common umask of 022 a plain mkdir would leave
// 0755, so the exact 0700 below shows that the mode is set on purpose, for the parent as well as
// for the folder and the drag's own subfolder.
TEST_F (DragFileFolderTest, AMissingFolderIsMadePrivateWithItsParents)
{
    const auto folder = root.getChildFile ("cache").getChildFile ("deeper").getChildFile ("vantor-chords");
    const auto prepared = DragFileFolder (folder).prepareDrag();
    ASSERT_TRUE (prepared.ok()) << prepared.problem;

    for (const auto& made : { folder, folder.getParentDirectory(), prepared.subfolder })
    {
        const auto status = lstatOf (made);
        EXPECT_TRUE (S_ISDIR (status.st_mode)) << made.getFullPathName();
        EXPECT_EQ (status.st_uid, ::geteuid()) << made.getFullPathName();
        // The mask drops the file type bits: 040700 & 0777 is 0700.
        EXPECT_EQ (status.st_mode & 0777, 0700u) << made.getFullPathName();
    }
    EXPECT_EQ (prepared.subfolder.getParentDirectory(), folder);
    EXPECT_TRUE (prepared.subfolder.getFileName().startsWith (DragFileFolder::subfolderPrefix));
    // prepareDrag hands out an empty subfolder; putting the file in it is a separate step.
    EXPECT_EQ (prepared.subfolder.getNumberOfChildFiles (juce::File::findFilesAndDirectories), 0);
}

TEST_F (DragFileFolderTest, EveryDragGetsAFolderOfItsOwn)
{
    const DragFileFolder folder (root.getChildFile ("vantor-chords"));
    const auto first = folder.prepareDrag();
    // This call meets a folder that already exists, and must accept it and leave the first drag's
    // subfolder alone.
    const auto second = folder.prepareDrag();
    ASSERT_TRUE (first.ok() && second.ok());
    EXPECT_NE (first.subfolder, second.subfolder);
    EXPECT_TRUE (first.subfolder.isDirectory());
    EXPECT_TRUE (second.subfolder.isDirectory());
}

// Each case plants something unsuitable at the same path, expects prepareDrag to refuse it with
// the matching reason, then clears the path for the next case.
TEST_F (DragFileFolderTest, AFolderThatIsNotTheUsersAloneIsRefusedAndNeverWrittenThrough)
{
    const auto path = root.getChildFile ("vantor-chords");
    struct Case
    {
        const char* what;
        std::function<void()> plant;
        const char* problem;
    };
    // A call that follows links sees nothing at a dangling link and might go on to create the
    // folder, so that case shows that the link itself is examined.
    const std::vector<Case> cases {
        { "a link to a private folder", [&] { makeLink (path, outside); }, "is a link, not a folder" },
        { "a dangling link", [&] { makeLink (path, outside.getChildFile ("not-yet")); }, "is a link, not a folder" },
        { "a file", [&] { ASSERT_TRUE (path.replaceWithText ("x")); }, "is not a folder" },
        { "a folder others may read",
          [&]
          {
              // The explicit chmod after this makes the mode independent of the umask; with a
              // umask of 077 the folder would start out private and the case would test nothing.
              ASSERT_TRUE (path.createDirectory().wasOk());
              ::chmod (path.getFullPathName().toRawUTF8(), 0755);
          },
          "is open to other users" },
        { "a folder of another user",
          [&]
          {
              // Private permissions leave the owner as the one thing wrong with this folder.
              ASSERT_TRUE (path.createDirectory().wasOk());
              ::chmod (path.getFullPathName().toRawUTF8(), 0700);
              // Only the superuser can give a folder away.
              if (::geteuid() == 0)
              {
                  ASSERT_EQ (::chown (path.getFullPathName().toRawUTF8(), 65534, 65534), 0);
              }
          },
          "belongs to another user" },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        // Without superuser rights the folder would still belong to the user and be accepted, so
        // the case is skipped.
        if (juce::String (c.problem) == "belongs to another user" && ::geteuid() != 0)
            continue;

        c.plant();
        const auto prepared = DragFileFolder (path).prepareDrag();
        EXPECT_FALSE (prepared.ok());
        // A refusal carries the empty path, which gives the caller nowhere to write.
        EXPECT_EQ (prepared.subfolder, juce::File());
        EXPECT_EQ (prepared.problem, "Nothing dragged: " + path.getFullPathName() + " " + c.problem + ".");
        // Had the link been followed, the new drag subfolder would be counted here.
        EXPECT_EQ (filesOutside(), 0);

        ::unlink (path.getFullPathName().toRawUTF8());
        ::rmdir (path.getFullPathName().toRawUTF8());
        // unlink clears the link and file cases, rmdir the folder ones. rmdir takes empty folders
        // only, so this also shows that nothing was left inside a refused folder. exists() follows
        // links and misses a dangling one, hence the second test.
        ASSERT_FALSE (path.exists() || path.isSymbolicLink());
    }
}

TEST_F (DragFileFolderTest, ANewFileNeverReplacesAFileNorFollowsALink)
{
    const auto victim = outside.getChildFile ("victim.mid");
    ASSERT_TRUE (victim.replaceWithText ("someone's file"));
    // The size of 10 covers the text without its terminating zero.
    const juce::MemoryBlock bytes ("MThd-bytes", 10);

    const auto existing = root.getChildFile ("existing.mid");
    ASSERT_TRUE (existing.replaceWithText ("earlier"));
    // Refusing has two halves, the false result and the untouched content, and both are checked.
    EXPECT_FALSE (DragFileFolder::writeNewFile (existing, bytes));
    EXPECT_EQ (existing.loadFileAsString(), "earlier");

    const auto linkToFile = root.getChildFile ("link.mid");
    makeLink (linkToFile, victim);
    EXPECT_FALSE (DragFileFolder::writeNewFile (linkToFile, bytes));
    EXPECT_EQ (victim.loadFileAsString(), "someone's file");

    const auto dangling = root.getChildFile ("dangling.mid");
    // The target is missing, so an ordinary create through this link would make a new file in
    // outside.
    makeLink (dangling, outside.getChildFile ("made-through-the-link.mid"));
    EXPECT_FALSE (DragFileFolder::writeNewFile (dangling, bytes));
    // The one entry is victim.mid; a file made through the dangling link would bring the count to
    // 2.
    EXPECT_EQ (filesOutside(), 1);

    const auto fresh = root.getChildFile ("fresh.mid");
    ASSERT_TRUE (DragFileFolder::writeNewFile (fresh, bytes));
    EXPECT_EQ (bytesOf (fresh), bytes);
    // Readable and writable by the owner alone, where a usual create under umask 022 would give
    // 0644.
    EXPECT_EQ (lstatOf (fresh).st_mode & 0777, 0600u);
}

// The clearing is done by prepareDrag itself: the first call makes the folder, the test then fills
// it with old and recent entries, and the second call must remove just the old drag folder.
TEST_F (DragFileFolderTest, DragFoldersOlderThanADayAreRemovedWithoutFollowingLinks)
{
    const DragFileFolder folder (root.getChildFile ("vantor-chords"));
    ASSERT_TRUE (folder.prepareDrag().ok());
    const auto inside = [&] (const char* name) { return folder.path().getChildFile (name); };

    const auto keptFile = outside.getChildFile ("kept.mid");
    ASSERT_TRUE (keptFile.replaceWithText ("keep me"));
    const auto keptFolder = outside.getChildFile ("kept");
    ASSERT_TRUE (keptFolder.createDirectory().wasOk());
    ASSERT_TRUE (keptFolder.getChildFile ("inner.mid").replaceWithText ("keep me too"));

    // An old drag folder holding its file, links to things elsewhere and a folder.
    const auto old = inside ("drag-oldone");
    ASSERT_TRUE (old.getChildFile ("sub").createDirectory().wasOk());
    ASSERT_TRUE (old.getChildFile ("C-F.mid").replaceWithText ("old drag"));
    ASSERT_TRUE (old.getChildFile ("sub").getChildFile ("deep.mid").replaceWithText ("deeper"));
    makeLink (old.getChildFile ("to-file"), keptFile);
    makeLink (old.getChildFile ("to-folder"), keptFolder);
    // Ageing comes after the folders are filled, because adding an entry sets a folder's
    // modification time back to now. The files inside keep their fresh times, so the age of the
    // drag folder decides, not that of its content.
    ageBy (old.getChildFile ("sub"), 50.0);
    ageBy (old, 50.0);

    const auto recent = inside ("drag-recent");
    ASSERT_TRUE (recent.createDirectory().wasOk());
    ASSERT_TRUE (recent.getChildFile ("G.mid").replaceWithText ("recent drag"));
    // 20 hours is inside the 24 hour limit, 50 hours is well past it.
    ageBy (recent, 20.0);

    // Not drag folders: an old link named like one, and another old folder.
    makeLink (inside ("drag-link"), keptFolder);
    // Ages the link and not keptFolder, so neither its name nor its age protects it from removal:
    // being a link does.
    ageBy (inside ("drag-link"), 50.0);
    const auto other = inside ("notes");
    ASSERT_TRUE (other.createDirectory().wasOk());
    ageBy (other, 50.0);

    const auto prepared = folder.prepareDrag();
    ASSERT_TRUE (prepared.ok());

    EXPECT_FALSE (old.exists());
    EXPECT_TRUE (recent.getChildFile ("G.mid").existsAsFile());
    // Asks about the link itself, since exists() would answer for its target.
    EXPECT_TRUE (inside ("drag-link").isSymbolicLink());
    EXPECT_TRUE (other.isDirectory());
    EXPECT_TRUE (prepared.subfolder.isDirectory());
    // The links inside the old folder went with it, but what they pointed to must survive.
    EXPECT_EQ (keptFile.loadFileAsString(), "keep me");
    EXPECT_EQ (keptFolder.getChildFile ("inner.mid").loadFileAsString(), "keep me too");
}

// ---- the drag-out files themselves ----------------------------------------------------

TEST_F (DragFileFolderTest, TwoDragsOfTheSameChordsKeepTheirOwnFilesUnderTheSameName)
{
    const DragFileFolder folder (root.getChildFile ("vantor-chords"));
    const auto strip = stripOf ({ { 0, cb::Quality::Major }, { 7, cb::Quality::Major } });
    const auto held = cMajor (0);
    const auto arpeggio = cMajor (2);

    const auto first = cb::writeDragFile ("strip", strip, held, 1, 120.0, folder);
    const auto second = cb::writeDragFile ("strip", strip, arpeggio, 1, 120.0, folder);
    ASSERT_TRUE (first.written() && second.written());
    EXPECT_TRUE (first.problem.isEmpty() && second.problem.isEmpty());

    EXPECT_NE (first.file, second.file);
    EXPECT_EQ (first.file.getFileName(), "C-G.mid");
    EXPECT_EQ (second.file.getFileName(), "C-G.mid");
    // The file lies two levels down: the drag folder, then this drag's subfolder, then C-G.mid.
    EXPECT_EQ (first.file.getParentDirectory().getParentDirectory(), folder.path());

    // Each keeps the bytes the renderer gives for its own notes.
    const auto heldBytes = cb::exportBytes (strip, held, 1, cb::ExportTarget::strip(), 120.0);
    const auto arpeggioBytes = cb::exportBytes (strip, arpeggio, 1, cb::ExportTarget::strip(), 120.0);
    ASSERT_TRUE (heldBytes.has_value() && arpeggioBytes.has_value());
    // Guards the two comparisons below: with equal bytes, files swapped between the drags would go
    // unnoticed.
    EXPECT_NE (*heldBytes, *arpeggioBytes);
    EXPECT_EQ (bytesOf (first.file), *heldBytes);
    EXPECT_EQ (bytesOf (second.file), *arpeggioBytes);
    EXPECT_EQ (lstatOf (first.file).st_mode & 0777, 0600u);

    // Slot numbers start at 0, so slot:1 is the second chord, G.
    const auto oneCard = cb::writeDragFile ("slot:1", strip, held, 1, 120.0, folder);
    ASSERT_TRUE (oneCard.written());
    EXPECT_EQ (oneCard.file.getFileName(), "G.mid");
    EXPECT_EQ (bytesOf (oneCard.file), *cb::exportBytes (strip, held, 1, cb::ExportTarget::oneSlot (1), 120.0));
}

TEST_F (DragFileFolderTest, NothingToDragMakesNoFolderAndNoProblem)
{
    const DragFileFolder folder (root.getChildFile ("vantor-chords"));
    const auto strip = stripOf ({ { 0, cb::Quality::Major } });

    // The strip has one slot, so index 1 is just past its end. "slots" and "strip " with a
    // trailing space show that the word must match exactly.
    for (const auto* description : { "slot:1", "slot:-1", "slots", "strip " })
    {
        const auto drag = cb::writeDragFile (description, strip, cMajor (0), 1, 120.0, folder);
        EXPECT_FALSE (drag.written()) << description;
        EXPECT_TRUE (drag.problem.isEmpty()) << description;
    }
    EXPECT_FALSE (cb::writeDragFile ("strip", {}, cMajor (0), 1, 120.0, folder).written());
    // Checked after all the calls: the folder is not made by constructing DragFileFolder, nor by a
    // drag that has nothing to write.
    EXPECT_FALSE (folder.path().exists());
}

TEST_F (DragFileFolderTest, ARefusedFolderGivesTheProblemAndNoFile)
{
    const auto path = root.getChildFile ("vantor-chords");
    makeLink (path, outside);
    const auto drag = cb::writeDragFile ("strip", stripOf ({ { 0, cb::Quality::Major } }), cMajor (0), 1, 120.0,
                                         DragFileFolder (path));
    EXPECT_FALSE (drag.written());
    // The text is the one prepareDrag gives for a link, passed on to the caller of writeDragFile.
    EXPECT_EQ (drag.problem, "Nothing dragged: " + path.getFullPathName() + " is a link, not a folder.");
    EXPECT_EQ (filesOutside(), 0);
}

// The folder every user once shared in the temporary directory is no longer
// used: a link planted there is never written through.
TEST_F (DragFileFolderTest, ALinkAtTheOldSharedPlaceIsNeverWrittenThrough)
{
    const auto temporary = root.getChildFile ("tmp");
    ASSERT_TRUE (temporary.createDirectory().wasOk());
    makeLink (temporary.getChildFile ("VantorChords"), outside);
    const auto runtime = root.getChildFile ("runtime");
    ASSERT_TRUE (runtime.createDirectory().wasOk());
    ::chmod (runtime.getFullPathName().toRawUTF8(), S_IRWXU);

    // Both variables must be set before forUser() is called below, as it picks its folder from the
    // environment.
    const ScopedEnvironment tmpdir ("TMPDIR", temporary.getFullPathName().toStdString());
    const ScopedEnvironment xdgRuntime ("XDG_RUNTIME_DIR", runtime.getFullPathName().toStdString());

    const auto drag = cb::writeDragFile ("strip", stripOf ({ { 0, cb::Quality::Major } }), cMajor (0), 1, 120.0,
                                         DragFileFolder::forUser());
    ASSERT_TRUE (drag.written()) << drag.problem;
    // isAChildOf accepts any depth, which is needed because the drag's subfolder lies in between.
    EXPECT_TRUE (drag.file.isAChildOf (runtime.getChildFile ("vantor-chords")));
    EXPECT_EQ (filesOutside(), 0);
}

} // namespace
