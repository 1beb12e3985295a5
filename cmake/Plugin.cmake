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
target_sources(VantorChords PRIVATE ${CMAKE_SOURCE_DIR}/plugin/PluginEntry.cpp)

# JUCE's LV2 helper (a post-build step added above) publishes the labels of
# choice parameters with normalised values, which hosts take as plain values.
# This step runs after it and gives each label the plain value it stands for,
# taken from the processor's own parameters. Relinking when the tool changes
# keeps the bundle's description current. (JUCE's COPY_PLUGIN_AFTER_BUILD
# would copy the bundle before this step: install from the artefacts.)
add_custom_command(TARGET VantorChords_LV2 POST_BUILD
    COMMAND vantor-lv2-scale-points "$<TARGET_FILE_DIR:VantorChords_LV2>/dsp.ttl"
    VERBATIM)
set_property(TARGET VantorChords_LV2 APPEND PROPERTY
    LINK_DEPENDS $<TARGET_FILE:vantor-lv2-scale-points>)
