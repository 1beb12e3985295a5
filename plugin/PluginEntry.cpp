// The plug-in's entry point, compiled into the plug-in itself (not into the
// processor library the tests and tools use), where the wrappers' settings
// are known: in the Standalone app it also lets the processor open the app's
// audio settings, which belong to the app's window.

#include "plugin/VantorChordsProcessor.h"

#include <juce_audio_utils/juce_audio_utils.h>

#if JucePlugin_Build_Standalone
 #include <juce_audio_plugin_client/Standalone/juce_StandaloneFilterWindow.h>
#endif

juce::AudioProcessor* JUCE_CALLTYPE createPluginFilter()
{
    auto* processor = new VantorChordsProcessor();
   #if JucePlugin_Build_Standalone
    if (processor->isStandalone())
        processor->openAudioSettings = []
        {
            if (auto* holder = juce::StandalonePluginHolder::getInstance())
                holder->showAudioSettingsDialog();
        };
   #endif
    return processor;
}
