set(VANTOR_LV2_URI "https://vantor.audio/plugins/vantor-chords")

juce_add_plugin(VantorChords
    PRODUCT_NAME "Vantor Chords"
    COMPANY_NAME "Vantor"
    COMPANY_WEBSITE "https://vantor.audio"
    BUNDLE_ID "audio.vantor.chords"
    PLUGIN_MANUFACTURER_CODE Vntr
    PLUGIN_CODE VnCh
    LV2URI "${VANTOR_LV2_URI}"
    IS_SYNTH FALSE
    IS_MIDI_EFFECT TRUE
    NEEDS_MIDI_INPUT TRUE
    NEEDS_MIDI_OUTPUT TRUE
    EDITOR_WANTS_KEYBOARD_FOCUS TRUE
    COPY_PLUGIN_AFTER_BUILD FALSE
    VST3_CATEGORIES Fx Generator
    FORMATS VST3 LV2 Standalone)

# Debian's JUCE replaces the LV2 URI by the plug-in name unless the wrapper
# sees it defined; without it no LV2 host can instantiate the plug-in.
target_compile_definitions(VantorChords PUBLIC
    JucePlugin_LV2URI="${VANTOR_LV2_URI}"
    JUCE_WEB_BROWSER=0
    JUCE_USE_CURL=0)
target_link_libraries(VantorChords PRIVATE vantor_plugin)
