/*
 * Pins down how an editor size, in percent, survives saving. The project tests save one processor,
 * load the bytes into another and compare both the number and the bytes, with 0 standing for no
 * size. The settings tests give EditorSizeSettings a throwaway file and read choices back through
 * fresh instances, so that the answer comes from disk and not from the object that was told. Both
 * clamp numbers to 75–200, but text without a number ends as 75 in a project and as 100 in the
 * settings file.
 */
#include "plugin/EditorSizeSettings.h"
#include "plugin/VantorChordsProcessor.h"
#include "support/ProcessorState.h"

#include <gtest/gtest.h>

using namespace testing_support;

// The editor's size as part of a project (an optional attribute of the
// saved document) and as the default for new editors (a small settings file).
namespace
{
/** A settings file of the test's own, removed with it. */
struct SettingsFile
{
    // Only picks an unused name: nothing is on disk until write() runs, which is how a test gets a
    // missing file. It must stay declared before file, whose initialiser reads it.
    juce::TemporaryFile temporary { ".settings" };
    juce::File file = temporary.getFile();

    void write (const juce::String& text) const { file.replaceWithText (text); }
};
} // namespace

TEST (EditorSizeState, TheSizeRoundTripsWithTheProjectByteForByte)
{
    VantorChordsProcessor processor;
    processor.editorSizePercent = 150;
    const auto first = save (processor);
    const auto xml = xmlOf (first);
    ASSERT_NE (xml, nullptr);
    EXPECT_EQ (xml->getStringAttribute ("editorSize"), "150");

    VantorChordsProcessor again;
    load (again, first);
    EXPECT_EQ (again.editorSizePercent.load(), 150);
    EXPECT_EQ (save (again), first);
}

TEST (EditorSizeState, AProjectWithoutASizeLoadsWithoutOneAndSavesWithoutOne)
{
    VantorChordsProcessor old;
    const auto saved = save (old);
    EXPECT_FALSE (xmlOf (saved)->hasAttribute ("editorSize"));

    // A project that had a size, then one from before sizes: the size goes.
    VantorChordsProcessor processor;
    processor.editorSizePercent = 200;
    load (processor, saved);
    // Loading has to reset the 200 to 0; if it were left alone, the next save would put the
    // earlier project's size into this one.
    EXPECT_EQ (processor.editorSizePercent.load(), 0);
    EXPECT_EQ (save (processor), saved);
}

TEST (EditorSizeState, SavedSizesAreClampedToTheSizesOnOffer)
{
    const struct
    {
        const char* text;
        int percent;
    } cases[] {
        { "75", 75 }, { "137", 137 }, { "200", 200 }, { "50", 75 }, { "1000", 200 },
        { "-5", 75 }, { "99999999999999999999", 200 }, { "abc", 75 }, { " 125 %", 125 },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.text);
        VantorChordsProcessor processor;
        // The document is put together by hand so that text no integer could produce, such as
        // "abc" or " 125 %", reaches the loader.
        load (processor, framed (juce::String ("<PARAMS seed=\"3\" editorSize=\"") + c.text + "\"/>"));
        EXPECT_EQ (processor.editorSizePercent.load(), c.percent);

        // What loads saves, loads and saves to the same bytes.
        const auto first = save (processor);
        VantorChordsProcessor again;
        load (again, first);
        EXPECT_EQ (save (again), first);
    }
}

TEST (EditorSizeSettings, AMissingOrDamagedFileMeansOneHundredPercent)
{
    const struct
    {
        const char* what;
        // Distinct from "", which creates a file with nothing in it.
        const char* content; // nullptr: no file
        int percent;
    } cases[] {
        { "no file", nullptr, 100 },
        { "empty", "", 100 },
        { "not XML", "editorSize=150", 100 },
        { "another document", "<?xml version=\"1.0\"?><HELLO/>", 100 },
        { "no value", "<PROPERTIES><VALUE name=\"other\" val=\"150\"/></PROPERTIES>", 100 },
        { "not a number", "<PROPERTIES><VALUE name=\"editorSize\" val=\"big\"/></PROPERTIES>", 100 },
        { "a fraction", "<PROPERTIES><VALUE name=\"editorSize\" val=\"1.5\"/></PROPERTIES>", 100 },
        { "too small", "<PROPERTIES><VALUE name=\"editorSize\" val=\"10\"/></PROPERTIES>", 75 },
        { "too large", "<PROPERTIES><VALUE name=\"editorSize\" val=\"900\"/></PROPERTIES>", 200 },
        { "huge", "<PROPERTIES><VALUE name=\"editorSize\" val=\"99999999999\"/></PROPERTIES>", 100 },
        { "good", "<PROPERTIES><VALUE name=\"editorSize\" val=\"125\"/></PROPERTIES>", 125 },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        SettingsFile settings;
        if (c.content != nullptr)
            settings.write (c.content);
        EXPECT_EQ (EditorSizeSettings (settings.file).lastPercent(), c.percent);
    }
}

TEST (EditorSizeSettings, AChoiceIsWrittenAtOnceAndReadByTheNextInstance)
{
    SettingsFile settings;
    EditorSizeSettings first (settings.file);
    first.setLastPercent (150);
    ASSERT_TRUE (settings.file.existsAsFile()) << "written at once, not when the editor closes";
    EXPECT_EQ (EditorSizeSettings (settings.file).lastPercent(), 150);

    first.setLastPercent (400);
    EXPECT_EQ (EditorSizeSettings (settings.file).lastPercent(), 200);

    // Over a damaged file too.
    settings.write ("\x01\x02 not a settings file");
    // Created after the damage, so it starts from the unreadable content; first had its value
    // before that.
    EditorSizeSettings second (settings.file);
    second.setLastPercent (75);
    EXPECT_EQ (EditorSizeSettings (settings.file).lastPercent(), 75);
}

TEST (EditorSizeSettings, LivesBesideTheUsersProgressionsAndAnUnwritableFolderIsNoFailure)
{
    EXPECT_EQ (EditorSizeSettings::defaultFile().getFileName(), "editor.settings");
    EXPECT_EQ (EditorSizeSettings::defaultFile().getParentDirectory().getFileName(), "Vantor Chords");
    const auto configHome = juce::SystemStats::getEnvironmentVariable ("XDG_CONFIG_HOME", {});
    ASSERT_TRUE (configHome.isNotEmpty()) << "the tests never use the real ~/.config";
    EXPECT_TRUE (EditorSizeSettings::defaultFile().isAChildOf (juce::File (configHome)));

    // A folder that is a file: nothing can be written, nothing fails.
    SettingsFile blocker;
    blocker.write ("a file where the folder would be");
    EditorSizeSettings settings (blocker.file.getChildFile ("editor.settings"));
    settings.setLastPercent (150);
    EXPECT_EQ (settings.lastPercent(), 150) << "kept for this session";
    // A fresh instance falls back to 100, which shows that the 150 above lived only in the memory
    // of settings.
    EXPECT_EQ (EditorSizeSettings (blocker.file.getChildFile ("editor.settings")).lastPercent(), 100);
}
