#include <gtest/gtest.h>
#include <juce_events/juce_events.h>

#include <cstdlib>
#include <sys/stat.h>

namespace
{
/** Gives every test a message manager (timers, change broadcasters and the
    processor need one) for the life of the test binary, and a settings
    folder of its own (XDG_CONFIG_HOME), so that no test reads or writes
    the user's own progressions, and a runtime folder of its own
    (XDG_RUNTIME_DIR, mode 0700) for the files dragged to a host. */
class JuceTestEnvironment : public ::testing::Environment
{
public:
    void SetUp() override
    {
        // Without a DISPLAY, JUCE connects to ":0", where a window test
        // running beside this one may have its X server: stay headless.
        if (const auto* display = std::getenv ("DISPLAY"); display == nullptr || *display == 0)
            setenv ("DISPLAY", ":999", 1);
        juce = std::make_unique<juce::ScopedJuceInitialiser_GUI>();
        configHome = juce::File::createTempFile ("vantor-test-config");
        configHome.createDirectory();
        setenv ("XDG_CONFIG_HOME", configHome.getFullPathName().toRawUTF8(), 1);
        runtimeDir = juce::File::createTempFile ("vantor-test-runtime");
        runtimeDir.createDirectory();
        chmod (runtimeDir.getFullPathName().toRawUTF8(), S_IRWXU);
        setenv ("XDG_RUNTIME_DIR", runtimeDir.getFullPathName().toRawUTF8(), 1);
    }

    void TearDown() override
    {
        configHome.deleteRecursively();
        runtimeDir.deleteRecursively();
        juce.reset();
    }

private:
    std::unique_ptr<juce::ScopedJuceInitialiser_GUI> juce;
    juce::File configHome;
    juce::File runtimeDir;
};

const auto* const environment = ::testing::AddGlobalTestEnvironment (new JuceTestEnvironment());
} // namespace
