#pragma once

#include "plugin/VantorChordsProcessor.h"

#include <cstdlib>
#include <memory>

namespace testing_support
{

/** Makes processors as the app that loads them would (the Standalone app,
    or a plug-in format), with the user's configuration folder (HOME and
    XDG_CONFIG_HOME) in a fresh temporary folder for as long as it lives, so
    that every test starts from the default settings and nothing reaches
    the real ones. */
class AppHome
{
public:
    AppHome()
    {
        home.getFile().getChildFile (".config").createDirectory();
        ::setenv ("HOME", home.getFile().getFullPathName().toRawUTF8(), 1);
        ::setenv ("XDG_CONFIG_HOME", home.getFile().getChildFile (".config").getFullPathName().toRawUTF8(), 1);
    }

    ~AppHome()
    {
        ::setenv ("HOME", realHome.toRawUTF8(), 1);
        if (realConfigHome.isNotEmpty())
            ::setenv ("XDG_CONFIG_HOME", realConfigHome.toRawUTF8(), 1);
        else
            ::unsetenv ("XDG_CONFIG_HOME");
        home.getFile().deleteRecursively();
    }

    static std::unique_ptr<VantorChordsProcessor> make (juce::AudioProcessor::WrapperType wrapper)
    {
        juce::PluginHostType::jucePlugInClientCurrentWrapperType = wrapper;
        juce::AudioProcessor::setTypeOfNextNewPlugin (wrapper);
        auto processor = std::make_unique<VantorChordsProcessor>();
        juce::PluginHostType::jucePlugInClientCurrentWrapperType = juce::AudioProcessor::wrapperType_Undefined;
        juce::AudioProcessor::setTypeOfNextNewPlugin (juce::AudioProcessor::wrapperType_Undefined);
        processor->prepareToPlay (48000.0, 512);
        return processor;
    }

private:
    const juce::String realHome { juce::SystemStats::getEnvironmentVariable ("HOME", "/root") };
    const juce::String realConfigHome { juce::SystemStats::getEnvironmentVariable ("XDG_CONFIG_HOME", {}) };
    juce::TemporaryFile home { "home" };
};

} // namespace testing_support
