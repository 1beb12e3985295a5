/*
 * Exercises how a user's progressions are saved, renamed, removed and reloaded through a JSON file
 * that several plug-in copies may write at once. Each fixture test works in a private temporary
 * folder and compares an instance's view with what is really on disk, read back through
 * independent helpers. Failures are provoked for real: a folder that refuses files, a file size
 * limit set in a forked child, and exhausted descriptors. Concurrency is tried with two instances,
 * threads, and two runs of this same binary, which the parent steers through an environment
 * variable. The lock file is also tested on its own.
 */
#include "library/Library.h"
#include "library/UserLibrary.h"
#include "plugin/ExclusiveFileLock.h"
#include "plugin/UserLibraryFile.h"

#include <gtest/gtest.h>

#include <csignal>
#include <cstdlib>
#include <fcntl.h>
#include <linux/fs.h>
#include <memory>
#include <set>
#include <sys/ioctl.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

namespace
{
// Only the first chord's root depends on rootOffset, so twoChords (2) and twoChords (4) differ in
// that one value. Between them the two slots set an inversion, a melody note and a changed length,
// so comparing whole strips notices the loss of any of these.
cb::Strip twoChords (int rootOffset)
{
    cb::Strip strip;
    cb::StripSlot slot;
    slot.chord = { rootOffset, cb::Quality::Minor7, -1, "ii" };
    slot.inversionOverride = 1;
    slot.melody = { { 2, 0.5, 1.25, 80 } };
    strip.add (slot);
    slot.chord = { 7, cb::Quality::Dominant7, 11, "V" };
    slot.lengthBars = 2.0;
    // The same slot object is reused, so the inversion and melody of the first chord must be
    // cleared here or the second would carry them too.
    slot.inversionOverride.reset();
    slot.melody.clear();
    strip.add (slot);
    return strip;
}

/** Sets or clears the folder's immutable flag: the read-only folder that
    stops root too, who is not stopped by permissions. */
bool setImmutable (const juce::File& folder, bool immutable)
{
    // The flag is changed by ioctl, which needs an open descriptor, and a directory can only be
    // opened for reading.
    const auto fd = open (folder.getFullPathName().toRawUTF8(), O_RDONLY | O_DIRECTORY);
    if (fd < 0)
        return false;
    // The current flags are read first so that only the immutable bit changes. If that read fails,
    // the write is skipped, since it would otherwise replace the folder's other flags with zeros.
    int flags = 0;
    auto ok = ioctl (fd, FS_IOC_GETFLAGS, &flags) == 0;
    flags = immutable ? (flags | FS_IMMUTABLE_FL) : (flags & ~FS_IMMUTABLE_FL);
    ok = ok && ioctl (fd, FS_IOC_SETFLAGS, &flags) == 0;
    close (fd);
    return ok;
}

/** Makes the folder refuse new files; false when this system cannot. */
bool makeReadOnly (const juce::File& folder)
{
    // Tries to create a real file rather than looking at permission bits, because those do not
    // stop root. A probe that does get created is deleted again, so the folder stays as it was.
    const auto refuses = [&]
    {
        const auto probe = folder.getChildFile ("probe");
        if (probe.create().failed())
            return true;
        probe.deleteFile();
        return false;
    };
    // Permissions come first; the immutable flag is tried only if the probe still succeeds, as it
    // does for root. Setting that flag needs privilege and a file system that supports it, so both
    // ways can fail.
    return (folder.setReadOnly (true) && refuses()) || (setImmutable (folder, true) && refuses());
}

/** A folder of its own for each test, removed afterwards. */
class UserLibraryFileTest : public ::testing::Test
{
protected:
    // Used only for its unique path: nothing is created there, so tests that write the file by
    // hand must create its parent folder first. The three members initialise in this order, each
    // from the one before.
    juce::TemporaryFile folderName;
    juce::File folder = folderName.getFile();
    juce::File file = folder.getChildFile ("Vantor Chords").getChildFile ("my-progressions.json");

    ~UserLibraryFileTest() override
    {
        // The immutable flag must go first, since an immutable folder refuses both permission
        // changes and the removal of its files. Only then can write permission be restored
        // throughout and the tree be deleted.
        setImmutable (file.getParentDirectory(), false);
        folder.setReadOnly (false, true);
        folder.deleteRecursively();
    }

    // Parses the file directly instead of asking a UserLibraryFile, so an entry that exists only
    // in an instance's memory cannot pass for a saved one. Names come in file order, which is
    // newest first.
    std::vector<std::string> namesOnDisk() const
    {
        std::vector<std::string> names;
        for (const auto& entry : cb::Library::fromJson (file.loadFileAsString(), cb::Library::Source::user).entries)
            names.push_back (entry.name);
        return names;
    }

    // Finds copies set aside as unreadable, by the name pattern they are given next to the
    // original.
    juce::Array<juce::File> damagedFiles() const
    {
        return file.getParentDirectory().findChildFiles (juce::File::findFiles, false, "my-progressions.damaged-*.json");
    }

    /** Every file in the folder but the lock: the document, and whatever a save left behind. */
    juce::StringArray filesInFolder() const
    {
        juce::StringArray names;
        for (const auto& f : file.getParentDirectory().findChildFiles (juce::File::findFiles, false, "*"))
            if (f != cb::UserLibraryFile::lockFileFor (file))
                names.add (f.getFileName());
        return names;
    }

    // Returned as a std::string so that size() counts bytes, the unit in which the file size limit
    // is set.
    std::string bytesOnDisk() const
    {
        juce::MemoryBlock bytes;
        file.loadFileAsData (bytes);
        return bytes.toString().toStdString();
    }
};

/** Runs the work in a child process (whose limits the test may lower
    without limiting itself) and returns the line it wrote. */
template <typename Work>
std::string inChildProcess (Work work)
{
    // A forked child has its own copy of memory, so neither variables nor failed expectations in
    // it reach the parent. The pipe carries its result back as text, which the parent then checks.
    int channel[2];
    if (pipe (channel) != 0)
        return "no pipe";
    const auto child = fork();
    if (child == 0)
    {
        close (channel[0]);
        const std::string said = work();
        [[maybe_unused]] const auto written = write (channel[1], said.data(), said.size());
        // _exit skips the exit handlers, static destructors and stdio flushing inherited from the
        // parent, which would otherwise run a second time in the child.
        _exit (0);
    }
    // The parent must close its own write end, or the read loop below would never see the end of
    // the stream and would hang.
    close (channel[1]);
    std::string heard;
    char buffer[512];
    // Reads to the end before waiting for the child: if it were waited for first, a child with
    // more text than the pipe holds would block in write while the parent blocked in waitpid.
    for (ssize_t got; (got = read (channel[0], buffer, sizeof (buffer))) > 0;)
        heard.append (buffer, (size_t) got);
    close (channel[0]);
    int status = 0;
    waitpid (child, &status, 0);
    return WIFEXITED (status) && WEXITSTATUS (status) == 0 ? heard : "the child process failed";
}

/** Uses up this process's file descriptors but the given number, under a
    lowered limit, until destroyed. */
class FileDescriptorsUsedUp
{
public:
    explicit FileDescriptorsUsedUp (int leftFree)
    {
        getrlimit (RLIMIT_NOFILE, &saved);
        const auto open = juce::File ("/proc/self/fd").getNumberOfChildFiles (juce::File::findFiles);
        auto lowered = saved;
        // Lowering the soft limit keeps the loop below short, however high the system's limit is.
        // With 10 descriptors open the limit becomes 74, so a few dozen opens reach it. The hard
        // limit is left alone, which lets the destructor raise the soft one again without
        // privilege.
        lowered.rlim_cur = (rlim_t) open + 64;
        setrlimit (RLIMIT_NOFILE, &lowered);
        for (int fd; (fd = ::open ("/dev/null", O_RDONLY | O_CLOEXEC)) >= 0;)
            taken.push_back (fd);
        // Gives back exactly leftFree descriptors, so the code under test can open that many at a
        // time before it fails.
        for (int i = 0; i < leftFree && ! taken.empty(); ++i)
        {
            ::close (taken.back());
            taken.pop_back();
        }
    }

    ~FileDescriptorsUsedUp()
    {
        for (const auto fd : taken)
            ::close (fd);
        setrlimit (RLIMIT_NOFILE, &saved);
    }

    bool ok() const { return ! taken.empty(); }

private:
    rlimit saved {};
    std::vector<int> taken;
};

/** Longer than twoChords, so that a save needs more room than the file has. */
cb::Strip fourChords()
{
    auto strip = twoChords (9);
    // Iterating over the slots of a temporary works because slots is a data member: binding it
    // keeps the whole strip alive for the loop. Through a function returning a reference, the
    // strip could be gone before the first step.
    for (const auto& slot : twoChords (5).slots)
        strip.add (slot);
    return strip;
}
} // namespace

TEST_F (UserLibraryFileTest, TheDefaultFileFollowsXdgConfigHome)
{
    const auto* saved = std::getenv ("XDG_CONFIG_HOME");
    // Copied into a string because a later setenv may invalidate the pointer that getenv returned.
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
    ASSERT_TRUE (library.add (twoChords (4), "  Second  ", 3, cb::Scale::Minor).ok);

    // A second instance has only the file to read from, so everything checked below must have gone
    // through the disk.
    const cb::UserLibraryFile other (file);
    ASSERT_EQ (other.entries().size(), 2u);
    const auto& newest = other.entries()[0];
    EXPECT_EQ (newest.name, "Second");
    EXPECT_EQ (newest.key, 3);
    EXPECT_EQ (newest.scale, cb::Scale::Minor);
    EXPECT_EQ (cb::toStrip (newest), twoChords (4));
    EXPECT_EQ (other.entries()[1].name, "First");
    EXPECT_EQ (cb::toStrip (other.entries()[1]), twoChords (2));
    // With a start position of 0, rfind can match only at index 0, which makes this a test for the
    // prefix "my-".
    EXPECT_EQ (newest.id.rfind ("my-", 0), 0u);
    EXPECT_NE (newest.id, other.entries()[1].id);
    EXPECT_TRUE (other.notice().isEmpty());
}

TEST_F (UserLibraryFileTest, RenameAndRemoveChangeOnlyTheirEntry)
{
    cb::UserLibraryFile library (file);
    ASSERT_TRUE (library.add (twoChords (0), "Keep", 0, cb::Scale::Major).ok);
    ASSERT_TRUE (library.add (twoChords (2), "Old name", 0, cb::Scale::Major).ok);
    const auto renamed = library.entries()[0].id;

    // The slash, quotes and emoji test JSON escaping and UTF-8 on the way to disk and back.
    // CharPointer_UTF8 is needed because a juce::String built from a plain char pointer expects
    // ASCII.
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
    // The first name is only whitespace and the second strip has no slots. As the file did not
    // exist before, its absence afterwards shows that neither refusal wrote anything.
    cb::UserLibraryFile library (file);
    EXPECT_FALSE (library.add (twoChords (0), " \t ", 0, cb::Scale::Major).ok);
    EXPECT_FALSE (library.add ({}, "Nothing", 0, cb::Scale::Major).ok);
    EXPECT_FALSE (file.exists());
}

TEST_F (UserLibraryFileTest, AnInstanceThatSavesKeepsWhatAnotherSavedMeanwhile)
{
    // Both instances start before the file exists, so second has not seen the entry that first
    // saves. Its own add must take in what is on disk by then, or it would write a document
    // without that entry.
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
            // Each thread has its own instance, so they share only the file. Names such as "2-7"
            // (thread 2, save 7) are all different, so a single lost save leaves fewer than the
            // expected 40 in the set.
            cb::UserLibraryFile library (file);
            for (int i = 0; i < savesEach; ++i)
                EXPECT_TRUE (library.add (twoChords (t), juce::String (t) + "-" + juce::String (i), t, cb::Scale::Major).ok);
        });
    for (auto& writer : writers)
        writer.join();

    const auto names = namesOnDisk();
    EXPECT_EQ (std::set<std::string> (names.begin(), names.end()).size(), (size_t) (threads * savesEach));
}

TEST_F (UserLibraryFileTest, ADamagedFileIsKeptAsideAndANewOneStarted)
{
    file.getParentDirectory().createDirectory();
    // Cut off inside a string, as an interrupted write might leave it, so the text as a whole is
    // not valid JSON.
    const juce::String damaged ("[{\"id\": \"my-1\", \"name\": \"half a save");
    ASSERT_TRUE (file.replaceWithText (damaged));

    cb::UserLibraryFile library (file);
    EXPECT_TRUE (library.entries().empty());
    EXPECT_TRUE (library.notice().contains ("could not be read")) << library.notice();
    const auto aside = damagedFiles();
    ASSERT_EQ (aside.size(), 1);
    EXPECT_TRUE (library.notice().contains (aside[0].getFileName()));
    EXPECT_EQ (aside[0].loadFileAsString(), damaged);

    // Saving after the damage starts a new document and must leave the copy set aside untouched,
    // without making a second one.
    ASSERT_TRUE (library.add (twoChords (0), "Fresh", 0, cb::Scale::Major).ok);
    EXPECT_EQ (namesOnDisk(), (std::vector<std::string> { "Fresh" }));
    ASSERT_EQ (damagedFiles().size(), 1);
    EXPECT_EQ (damagedFiles()[0].loadFileAsString(), damaged);
}

TEST_F (UserLibraryFileTest, AWriteThatFailsIsReportedAndLosesNothing)
{
    cb::UserLibraryFile library (file);
    ASSERT_TRUE (library.add (twoChords (0), "Safe", 0, cb::Scale::Major).ok);
    const auto before = file.loadFileAsString();

    if (! makeReadOnly (file.getParentDirectory()))
        GTEST_SKIP() << "this file system has no folder that refuses this user";

    // The refused save must leave both sides as they were: the same text on disk, and no "Lost?"
    // entry in the instance's own list.
    const auto result = library.add (twoChords (2), "Lost?", 0, cb::Scale::Major);
    EXPECT_FALSE (result.ok);
    EXPECT_TRUE (result.error.isNotEmpty());
    EXPECT_EQ (file.loadFileAsString(), before);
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
    // In an ordinary run the variable is unset and this test skips itself; only the children
    // started by the two-process test get a path to write to.
    const auto* path = std::getenv ("VANTOR_USER_LIBRARY_WRITER");
    if (path == nullptr)
        GTEST_SKIP() << "run by UserLibraryFileTest.TwoProcessesSavingAtOnceBothKeepTheirEntries";

    cb::UserLibraryFile library (juce::File (juce::String::fromUTF8 (path)));
    for (int i = 0; i < writerSaves; ++i)
        ASSERT_TRUE (library.add (twoChords (0), juce::String (getpid()) + "-" + juce::String (i), 0, cb::Scale::Major).ok);
}

TEST_F (UserLibraryFileTest, TwoProcessesSavingAtOnceBothKeepTheirEntries)
{
    // Set before the children start, because they inherit the environment as it is at that moment.
    // The filter in the command limits them to the writer test, so they do not start further
    // processes.
    setenv ("VANTOR_USER_LIBRARY_WRITER", file.getFullPathName().toRawUTF8(), 1);
    const auto self = juce::File ("/proc/self/exe").getLinkedTarget().getFullPathName();
    const juce::StringArray command { self, "--gtest_filter=UserLibraryFileWriter.*" };
    juce::ChildProcess a, b;
    ASSERT_TRUE (a.start (command));
    ASSERT_TRUE (b.start (command));
    // Both children are already running at this point, so reading one output to its end before the
    // other does not make their saves take turns.
    const auto outputA = a.readAllProcessOutput();
    const auto outputB = b.readAllProcessOutput();
    unsetenv ("VANTOR_USER_LIBRARY_WRITER");
    EXPECT_EQ (a.getExitCode(), 0u) << outputA;
    EXPECT_EQ (b.getExitCode(), 0u) << outputB;

    // Names have the form "pid-number", so "4711-12" is cut to "4711". The total of 200 shows that
    // no save was lost, and two different prefixes show that both processes contributed.
    std::set<std::string> writers;
    const auto names = namesOnDisk();
    for (const auto& name : names)
        writers.insert (name.substr (0, name.find ('-')));
    EXPECT_EQ (names.size(), (size_t) (2 * writerSaves));
    EXPECT_EQ (writers.size(), 2u);
}

// ---- when the system says no --------------------------------------------------------------

TEST_F (UserLibraryFileTest, ASaveCutShortByAFileSizeLimitKeepsTheOldFile)
{
    cb::UserLibraryFile library (file);
    ASSERT_TRUE (library.add (twoChords (0), "Safe", 0, cb::Scale::Major).ok);
    const auto before = bytesOnDisk();

    struct Case
    {
        const char* what;
        rlim_t limit;
    };
    // A limit of nothing fails the first write; one a little above the old
    // file lets part of the new document through, which the write reports
    // as success.
    for (const auto& c : { Case { "nothing fits", 0 }, Case { "part of the document fits", (rlim_t) before.size() + 40 } })
    {
        SCOPED_TRACE (c.what);
        const auto error = inChildProcess ([&]
        {
            std::signal (SIGXFSZ, SIG_IGN); // the write fails with EFBIG instead of killing the process
            const rlimit limit { c.limit, RLIM_INFINITY };
            setrlimit (RLIMIT_FSIZE, &limit);
            // Created only after the limit is in force, inside the child, so the parent's own
            // instance and its later writes are unaffected.
            cb::UserLibraryFile child (file);
            const auto result = child.add (fourChords(), "Too big", 0, cb::Scale::Major);
            return result.ok ? std::string ("saved") : result.error.toStdString();
        });

        EXPECT_NE (error, "saved");
        EXPECT_NE (error.find ("Not saved"), std::string::npos) << error;
        EXPECT_EQ (bytesOnDisk(), before);
        EXPECT_EQ (filesInFolder(), juce::StringArray { "my-progressions.json" }); // no temporary file left
        // The parent's instance reads the file again to show that the failed save left a document
        // that still loads without a notice.
        library.reload();
        EXPECT_EQ (namesOnDisk(), (std::vector<std::string> { "Safe" }));
        EXPECT_TRUE (library.notice().isEmpty()) << library.notice();
    }
}

TEST_F (UserLibraryFileTest, AFileThatCannotBeOpenedIsLeftAloneAndNotSavedOver)
{
    cb::UserLibraryFile library (file);
    ASSERT_TRUE (library.add (twoChords (0), "Safe", 0, cb::Scale::Major).ok);
    const auto before = bytesOnDisk();

    // No descriptor at all, or one: enough for the lock but not for the file.
    for (const int leftFree : { 0, 1 })
    {
        SCOPED_TRACE (leftFree);
        juce::String reloadNotice, freshNotice, saveError;
        // The starting values differ from the expected 1 and 0, so a value that was never assigned
        // cannot pass.
        size_t reloadedEntries = 0, freshEntries = 99;
        {
            // The results are only collected in this block and checked after it, because the
            // checks open files themselves and need the descriptors back.
            const FileDescriptorsUsedUp used (leftFree);
            ASSERT_TRUE (used.ok());
            library.reload();
            reloadNotice = library.notice();
            reloadedEntries = library.entries().size();
            // A new instance has no earlier entries to fall back on, so it shows an empty list.
            // Its notice must tell that apart from a library that really is empty.
            const cb::UserLibraryFile fresh (file);
            freshNotice = fresh.notice();
            freshEntries = fresh.entries().size();
            // If the present contents cannot be read, a save would write a document without them,
            // so it has to be refused.
            const auto saved = library.add (twoChords (2), "Over it?", 0, cb::Scale::Major);
            saveError = saved.ok ? juce::String ("saved") : saved.error;
        }

        EXPECT_TRUE (reloadNotice.contains ("Too many open files")) << reloadNotice;
        EXPECT_EQ (reloadedEntries, 1u); // what was read before stays in view
        EXPECT_TRUE (freshNotice.contains ("left as it is")) << freshNotice;
        EXPECT_EQ (freshEntries, 0u);
        EXPECT_NE (saveError, "saved");
        EXPECT_TRUE (saveError.isNotEmpty());
        EXPECT_EQ (bytesOnDisk(), before);
        EXPECT_TRUE (damagedFiles().isEmpty());

        // Once it can be read again, all is as it was.
        library.reload();
        EXPECT_TRUE (library.notice().isEmpty()) << library.notice();
        ASSERT_EQ (library.entries().size(), 1u);
        EXPECT_EQ (library.entries()[0].name, "Safe");
    }
    ASSERT_TRUE (library.add (twoChords (2), "After", 0, cb::Scale::Major).ok);
    EXPECT_EQ (namesOnDisk(), (std::vector<std::string> { "After", "Safe" }));
}

TEST_F (UserLibraryFileTest, EntriesFromANewerVersionCostOnlyThemselvesAndStayInTheFile)
{
    const auto chords = std::string (R"("chords": [{"r": "I", "q": "maj"}, {"r": "IV", "q": "maj7"}])");
    // The delimiter x is needed because the text contains )" after the 13, which would end a plain
    // raw string. The additional "feel" member checks that an unread element is kept whole, not
    // just the members this code knows.
    const std::string unknownQuality = R"x({"id": "my-q", "name": "Newer quality", "genre": "My progressions", "scale": "Major", "chords": [{"r": "I", "q": "maj7(#11,13)"}], "feel": 0.25})x";
    const std::string unknownScale = R"({"id": "my-s", "name": "Newer scale", "genre": "My progressions", "scale": "Bebop Dominant", )" + chords + "}";
    const std::string popGenre = R"({"id": "my-p", "name": "Hand edited", "genre": "Pop", "scale": "Minor", )" + chords + "}";
    const std::string plain = R"({"id": "my-m", "name": "Mine", "genre": "My progressions", "scale": "Major", )" + chords + "}";
    file.getParentDirectory().createDirectory();
    ASSERT_TRUE (file.replaceWithText ("[\n  " + unknownQuality + ",\n  " + plain + ",\n  " + unknownScale + ",\n  " + popGenre + "\n]\n"));

    // Compares the raw text of the elements that did not become entries, in file order, so a
    // reformatted, reordered or dropped element counts as a loss.
    const auto unreadKept = [&]
    {
        const auto elements = cb::UserLibrary::readDocument (file.loadFileAsString());
        std::vector<std::string> unread;
        for (const auto& element : elements)
            if (! element.entry.has_value())
                unread.push_back (element.text.toStdString());
        return unread == std::vector<std::string> { unknownQuality, unknownScale };
    };

    cb::UserLibraryFile library (file);
    // Two of the four elements can be read. The one with the genre "Pop" is among them and is
    // listed under the user's own genre instead, without being mentioned in the notice.
    ASSERT_EQ (library.entries().size(), 2u);
    EXPECT_EQ (library.entries()[0].name, "Mine");
    EXPECT_EQ (library.entries()[1].name, "Hand edited");
    EXPECT_EQ (library.entries()[1].genre, cb::Library::usersGenre());
    const auto notice = library.notice();
    for (const auto* part : { "\"Newer quality\"", "maj7(#11,13)", "\"Newer scale\"", "Bebop Dominant" })
    {
        EXPECT_TRUE (notice.contains (part)) << part << " in " << notice;
        // Equal first and last positions mean the part occurs exactly once, so a problem is not
        // reported twice.
        EXPECT_EQ (notice.indexOf (part), notice.lastIndexOf (part)) << part << " once in " << notice;
    }
    EXPECT_FALSE (notice.contains ("Hand edited"));
    EXPECT_TRUE (damagedFiles().isEmpty());

    // Looks up the id by name at the time of each call, since the list changes between the edits
    // below.
    const auto id = [&] (const char* name)
    {
        for (const auto& entry : library.entries())
            if (entry.name == name)
                return entry.id;
        return std::string();
    };
    ASSERT_TRUE (library.add (twoChords (0), "Added", 0, cb::Scale::Major).ok);
    EXPECT_TRUE (unreadKept());
    ASSERT_TRUE (library.rename (id ("Mine"), "Renamed").ok);
    EXPECT_TRUE (unreadKept());
    ASSERT_TRUE (library.remove (id ("Hand edited")).ok);
    EXPECT_TRUE (unreadKept());

    const cb::UserLibraryFile other (file);
    ASSERT_EQ (other.entries().size(), 2u);
    EXPECT_EQ (other.entries()[0].name, "Added");
    EXPECT_EQ (other.entries()[1].name, "Renamed");
    EXPECT_TRUE (other.notice().contains ("\"Newer scale\"")) << other.notice();
    // The unread element must still stand directly before "my-m", as in the original text: adding
    // and renaming keep unread elements in place rather than gathering them at one end.
    EXPECT_TRUE (file.loadFileAsString().contains (unknownQuality + ",\n  " + R"({"id": "my-m", "name": "Renamed")"));
}

// ---- the lock -------------------------------------------------------------------------------

TEST (ExclusiveFileLock, HoldersInOneProcessExcludeEachOtherAndClosingOneKeepsTheOther)
{
    const juce::TemporaryFile lockFile (".lock");
    auto first = std::make_unique<cb::ExclusiveFileLock> (lockFile.getFile(), 0);
    ASSERT_TRUE (first->isHeld()) << first->openError();

    // The second copy of the plug-in in one host, as the VST3 beside the LV2.
    {
        const cb::ExclusiveFileLock second (lockFile.getFile(), 50);
        EXPECT_FALSE (second.isHeld());
        // Not held but without an open error means that the file opened and someone else has the
        // lock, which callers can tell apart from a file that could not be opened.
        EXPECT_TRUE (second.openError().isEmpty()) << second.openError();
    }
    // The second one closed its descriptor, and any code may open and close the file.
    ::close (::open (lockFile.getFile().getFullPathName().toRawUTF8(), O_RDONLY));
    EXPECT_FALSE (cb::ExclusiveFileLock (lockFile.getFile(), 0).isHeld()) << "the first holder lost its lock";

    first.reset();
    EXPECT_TRUE (cb::ExclusiveFileLock (lockFile.getFile(), 0).isHeld());
}

TEST_F (UserLibraryFileTest, ASaveWaitsForAnotherHolderOfTheLockInTheSameProcess)
{
    file.getParentDirectory().createDirectory();
    auto other = std::make_unique<cb::ExclusiveFileLock> (cb::UserLibraryFile::lockFileFor (file), 0);
    ASSERT_TRUE (other->isHeld());

    // The waiting instance lives entirely in the other thread, so the two sides meet only at the
    // lock file.
    std::thread saver ([this]
    {
        cb::UserLibraryFile waiting (file);
        EXPECT_TRUE (waiting.add (twoChords (0), "After the other", 0, cb::Scale::Major).ok);
    });
    // The save has to be willing to wait longer than this pause, or the add in the thread would
    // report failure.
    std::this_thread::sleep_for (std::chrono::milliseconds (300));
    EXPECT_FALSE (file.exists()) << "saved while another copy held the lock";
    // The lock must be released before the join, since the thread can finish its save only once it
    // has the lock.
    other.reset();
    saver.join();
    EXPECT_EQ (namesOnDisk(), (std::vector<std::string> { "After the other" }));
}
