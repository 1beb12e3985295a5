#pragma once

#include "plugin/VantorChordsProcessor.h"

#include <cstdlib>
#include <memory>

namespace testing_support
{

/** Makes processors as the app that loads them would (the Standalone app,
    or a plug-in format), with the home folder, where JUCE finds the user's
    ~/.config, in a temporary folder for as long as it lives, so that
    nothing a test does reaches the real settings. */
class AppHome
{
public:
    AppHome()
    {
        home.getFile().createDirectory();
        ::setenv ("HOME", home.getFile().getFullPathName().toRawUTF8(), 1);
    }

    ~AppHome()
    {
        ::setenv ("HOME", realHome.toRawUTF8(), 1);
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
    juce::TemporaryFile home { "home" };
};

} // namespace testing_support
