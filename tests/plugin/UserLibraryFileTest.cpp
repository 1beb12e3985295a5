/*
 * Exercises a file-backed library of saved strips, both through its own calls and by parsing the
 * JSON it leaves on disk. A fixture gives each of its tests a temporary path, and the checks
 * reread the file so that memory and disk are compared separately. The tests move from single
 * saves to competing instances, threads and processes. For the last case the binary starts itself
 * twice, passing the path through an environment variable; without that variable the writer test
 * skips itself.
 */
#include "library/Library.h"
#include "library/UserLibrary.h"
#include "plugin/UserLibraryFile.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <fcntl.h>
#include <linux/fs.h>
#include <set>
#include <sys/ioctl.h>
#include <thread>
#include <unistd.h>

namespace
{
cb::Strip twoChords (int rootOffset)
{
    // The two slots differ in each optional part: the first has an inversion override and a
    // melody, the second has neither but sets its length. A round trip therefore covers both
    // states, and rootOffset tells one saved strip from another.
    cb::Strip strip;
    cb::StripSlot slot;
    slot.chord = { rootOffset, cb::Quality::Minor7, -1, "ii" };
    slot.inversionOverride = 1;
    slot.melody = { { 2, 0.5, 1.25, 80 } };
    strip.add (slot);
    slot.chord = { 7, cb::Quality::Dominant7, 11, "V" };
    slot.lengthBars = 2.0;
    // The slot object is reused, so what the first chord set has to be cleared or the second would
    // inherit it.
    slot.inversionOverride.reset();
    slot.melody.clear();
    strip.add (slot);
    return strip;
}

/** Sets or clears the folder's immutable flag: the read-only folder that
    stops root too, who is not stopped by permissions. */
bool setImmutable (const juce::File& folder, bool immutable)
{
    const auto fd = open (folder.getFullPathName().toRawUTF8(), O_RDONLY | O_DIRECTORY);
    if (fd < 0)
        return false;
    int flags = 0;
    auto ok = ioctl (fd, FS_IOC_GETFLAGS, &flags) == 0;
    // Only the one bit changes; the folder's other flags are written back as read. If reading them
    // failed, the && below stops the zero in flags from being written.
    flags = immutable ? (flags | FS_IMMUTABLE_FL) : (flags & ~FS_IMMUTABLE_FL);
    ok = ok && ioctl (fd, FS_IOC_SETFLAGS, &flags) == 0;
    close (fd);
    return ok;
}

/** Makes the folder refuse new files; false when this system cannot. */
bool makeReadOnly (const juce::File& folder)
{
    // Tries a real file creation, because permission bits alone do not show whether this user is
    // stopped. A probe that succeeds is deleted again.
    const auto refuses = [&]
    {
        const auto probe = folder.getChildFile ("probe");
        if (probe.create().failed())
            return true;
        probe.deleteFile();
        return false;
    };
    // Permissions come first; the immutable flag is tried only when they do not stop this user,
    // and setting it needs a privilege of its own.
    return (folder.setReadOnly (true) && refuses()) || (setImmutable (folder, true) && refuses());
}

/** A folder of its own for each test, removed afterwards. */
class UserLibraryFileTest : public ::testing::Test
{
protected:
    // Supplies just a unique path; no file is created there. The order of these three members
    // matters, as each is initialised from the one before.
    juce::TemporaryFile folderName;
    juce::File folder = folderName.getFile();
    juce::File file = folder.getChildFile ("Vantor Chords").getChildFile ("my-progressions.json");

    ~UserLibraryFileTest() override
    {
        // The immutable flag has to go first: while it is set, nothing in the folder can be
        // deleted. Where the folder was never made, opening it fails and the call does nothing.
        setImmutable (file.getParentDirectory(), false);
        folder.setReadOnly (false, true);
        folder.deleteRecursively();
    }

    // Parses the file afresh instead of asking an instance, so it shows what was really written,
    // in file order.
    std::vector<std::string> namesOnDisk() const
    {
        std::vector<std::string> names;
        for (const auto& entry : cb::Library::fromJson (file.loadFileAsString(), cb::Library::Source::user).entries)
            names.push_back (entry.name);
        return names;
    }

    juce::Array<juce::File> damagedFiles() const
    {
        return file.getParentDirectory().findChildFiles (juce::File::findFiles, false, "my-progressions.damaged-*.json");
    }
};
} // namespace

TEST_F (UserLibraryFileTest, TheDefaultFileFollowsXdgConfigHome)
{
    const auto* saved = std::getenv ("XDG_CONFIG_HOME");
    // Copied into a string because setenv may invalidate the pointer that getenv returned.
    const std::string previous = saved != nullptr ? saved : "";
    setenv ("XDG_CONFIG_HOME", folder.getFullPathName().toRawUTF8(), 1);
    EXPECT_EQ (cb::UserLibraryFile::defaultFile(), file);
    setenv ("XDG_CONFIG_HOME", previous.c_str(), 1);
}

TEST_F (UserLibraryFileTest, ASavedStripReadsBackNewestFirstInAnotherInstance)
{
    cb::UserLibraryFile library (file);
    EXPECT_TRUE (library.entries().empty());
    EXPECT_FALSE (file.exists()); // reading creates nothing

    ASSERT_TRUE (library.add (twoChords (2), "First", 7, cb::Scale::Mixolydian).ok);
    // The padding is there to be trimmed: the name is expected back as "Second".
    ASSERT_TRUE (library.add (twoChords (4), "  Second  ", 3, cb::Scale::Minor).ok);

    // This instance has seen none of the saves, so its entries can only come from the file.
    const cb::UserLibraryFile other (file);
    ASSERT_EQ (other.entries().size(), 2u);
    const auto& newest = other.entries()[0];
    EXPECT_EQ (newest.name, "Second");
    EXPECT_EQ (newest.key, 3);
    EXPECT_EQ (newest.scale, cb::Scale::Minor);
    EXPECT_EQ (cb::toStrip (newest), twoChords (4));
    EXPECT_EQ (other.entries()[1].name, "First");
    EXPECT_EQ (cb::toStrip (other.entries()[1]), twoChords (2));
    // rfind with position 0 matches only at the start, so a result of 0 means the id begins with
    // "my-".
    EXPECT_EQ (newest.id.rfind ("my-", 0), 0u);
    EXPECT_NE (newest.id, other.entries()[1].id);
    EXPECT_TRUE (other.notice().isEmpty());
}

TEST_F (UserLibraryFileTest, RenameAndRemoveChangeOnlyTheirEntry)
{
    cb::UserLibraryFile library (file);
    ASSERT_TRUE (library.add (twoChords (0), "Keep", 0, cb::Scale::Major).ok);
    ASSERT_TRUE (library.add (twoChords (2), "Old name", 0, cb::Scale::Major).ok);
    // The newest entry is first, so index 0 is "Old name". The id is copied, since the entries
    // change under the calls below.
    const auto renamed = library.entries()[0].id;

    // Quotes need escaping in JSON and the emoji takes several UTF-8 bytes, so this name tests
    // both on the way to disk.
    ASSERT_TRUE (library.rename (renamed, juce::String (juce::CharPointer_UTF8 ("New / \"name\" 🎛"))).ok);
    EXPECT_EQ (namesOnDisk(), (std::vector<std::string> { "New / \"name\" 🎛", "Keep" }));

    const auto blank = library.rename (renamed, "   ");
    EXPECT_FALSE (blank.ok);
    EXPECT_TRUE (blank.error.isNotEmpty());
    EXPECT_EQ (namesOnDisk(), (std::vector<std::string> { "New / \"name\" 🎛", "Keep" }));

    ASSERT_TRUE (library.remove (renamed).ok);
    EXPECT_EQ (namesOnDisk(), (std::vector<std::string> { "Keep" }));
    ASSERT_EQ (library.entries().size(), 1u);
    EXPECT_EQ (library.entries()[0].name, "Keep");
}

TEST_F (UserLibraryFileTest, BlankNamesAndEmptyStripsAreRefusedWithoutWriting)
{
    cb::UserLibraryFile library (file);
    EXPECT_FALSE (library.add (twoChords (0), " \t ", 0, cb::Scale::Major).ok);
    // A strip without slots is refused even though its name is good.
    EXPECT_FALSE (library.add ({}, "Nothing", 0, cb::Scale::Major).ok);
    EXPECT_FALSE (file.exists());
}

TEST_F (UserLibraryFileTest, AnInstanceThatSavesKeepsWhatAnotherSavedMeanwhile)
{
    // Both exist before anything is saved, so the second starts with no knowledge of the first's
    // entry. It has to take in the file's contents when it saves, or its write would drop that
    // entry.
    cb::UserLibraryFile first (file), second (file);
    ASSERT_TRUE (first.add (twoChords (0), "From the first", 0, cb::Scale::Major).ok);
    ASSERT_TRUE (second.add (twoChords (2), "From the second", 0, cb::Scale::Major).ok);
    EXPECT_EQ (namesOnDisk(), (std::vector<std::string> { "From the second", "From the first" }));
    EXPECT_EQ (second.entries().size(), 2u);
}

TEST_F (UserLibraryFileTest, ThreadsSavingAtOnceAllKeepTheirEntries)
{
    constexpr int threads = 4, savesEach = 10;
    std::vector<std::thread> writers;
    for (int t = 0; t < threads; ++t)
        writers.emplace_back ([this, t]
        {
            // Each thread has its own instance, so the writers meet only at the file.
            cb::UserLibraryFile library (file);
            for (int i = 0; i < savesEach; ++i)
                EXPECT_TRUE (library.add (twoChords (t), juce::String (t) + "-" + juce::String (i), t, cb::Scale::Major).ok);
        });
    for (auto& writer : writers)
        writer.join();

    const auto names = namesOnDisk();
    // Names such as "2-7" are unique to a thread and a save, so the set must hold 4 * 10 = 40; one
    // lost save makes it smaller.
    EXPECT_EQ (std::set<std::string> (names.begin(), names.end()).size(), (size_t) (threads * savesEach));
}

TEST_F (UserLibraryFileTest, ADamagedFileIsKeptAsideAndANewOneStarted)
{
    file.getParentDirectory().createDirectory();
    // Stops inside a string, as a write cut short would.
    const juce::String damaged ("[{\"id\": \"my-1\", \"name\": \"half a save");
    ASSERT_TRUE (file.replaceWithText (damaged));

    cb::UserLibraryFile library (file);
    EXPECT_TRUE (library.entries().empty());
    EXPECT_TRUE (library.notice().contains ("could not be read")) << library.notice();
    const auto aside = damagedFiles();
    ASSERT_EQ (aside.size(), 1);
    EXPECT_TRUE (library.notice().contains (aside[0].getFileName()));
    EXPECT_EQ (aside[0].loadFileAsString(), damaged);

    ASSERT_TRUE (library.add (twoChords (0), "Fresh", 0, cb::Scale::Major).ok);
    EXPECT_EQ (namesOnDisk(), (std::vector<std::string> { "Fresh" }));
    // Still one: saving after the recovery neither sets aside a second file nor touches the first.
    ASSERT_EQ (damagedFiles().size(), 1);
    EXPECT_EQ (damagedFiles()[0].loadFileAsString(), damaged);
}

TEST_F (UserLibraryFileTest, AWriteThatFailsIsReportedAndLosesNothing)
{
    cb::UserLibraryFile library (file);
    ASSERT_TRUE (library.add (twoChords (0), "Safe", 0, cb::Scale::Major).ok);
    const auto before = file.loadFileAsString();

    // Comes after the first save, which creates the folder and the entry that must survive.
    if (! makeReadOnly (file.getParentDirectory()))
        GTEST_SKIP() << "this file system has no folder that refuses this user";

    const auto result = library.add (twoChords (2), "Lost?", 0, cb::Scale::Major);
    EXPECT_FALSE (result.ok);
    EXPECT_TRUE (result.error.isNotEmpty());
    EXPECT_EQ (file.loadFileAsString(), before);
    // The failed entry must not stay in memory either, or the list would show something the file
    // lacks.
    ASSERT_EQ (library.entries().size(), 1u);
    EXPECT_EQ (library.entries()[0].name, "Safe");
}

// ---- two processes ---------------------------------------------------------------------------

// Enough saves that the two writers' runs overlap, whichever starts first.
constexpr int writerSaves = 100;

/** The writer that the two-process test runs twice: saves a few progressions
    into the file named by the environment, as another host's plug-in would. */
TEST (UserLibraryFileWriter, SavesIntoTheFileTheParentNames)
{
    const auto* path = std::getenv ("VANTOR_USER_LIBRARY_WRITER");
    if (path == nullptr)
        GTEST_SKIP() << "run by UserLibraryFileTest.TwoProcessesSavingAtOnceBothKeepTheirEntries";

    cb::UserLibraryFile library (juce::File (juce::String::fromUTF8 (path)));
    // The process id in front keeps the two writers' names apart.
    for (int i = 0; i < writerSaves; ++i)
        ASSERT_TRUE (library.add (twoChords (0), juce::String (getpid()) + "-" + juce::String (i), 0, cb::Scale::Major).ok);
}

TEST_F (UserLibraryFileTest, TwoProcessesSavingAtOnceBothKeepTheirEntries)
{
    // Set before the children start, as they inherit the environment at that moment.
    setenv ("VANTOR_USER_LIBRARY_WRITER", file.getFullPathName().toRawUTF8(), 1);
    const auto self = juce::File ("/proc/self/exe").getLinkedTarget().getFullPathName();
    const juce::StringArray command { self, "--gtest_filter=UserLibraryFileWriter.*" };
    juce::ChildProcess a, b;
    // Both are started before either's output is read, since reading waits for that process to
    // finish and would run them one after the other.
    ASSERT_TRUE (a.start (command));
    ASSERT_TRUE (b.start (command));
    const auto outputA = a.readAllProcessOutput();
    const auto outputB = b.readAllProcessOutput();
    unsetenv ("VANTOR_USER_LIBRARY_WRITER");
    EXPECT_EQ (a.getExitCode(), 0u) << outputA;
    EXPECT_EQ (b.getExitCode(), 0u) << outputB;

    std::set<std::string> writers;
    const auto names = namesOnDisk();
    for (const auto& name : names)
        writers.insert (name.substr (0, name.find ('-')));
    // A writer that skipped would also exit with 0, so this count of 200 is what shows that both
    // really saved.
    EXPECT_EQ (names.size(), (size_t) (2 * writerSaves));
    EXPECT_EQ (writers.size(), 2u);
}
