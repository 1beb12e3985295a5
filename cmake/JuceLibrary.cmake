# The JUCE modules are INTERFACE targets that compile their sources into every
# target linking them. They are compiled once, here, into one static library;
# everything else links this library and sees the modules' include paths and
# definitions through it.
add_library(vantor_juce STATIC)
target_link_libraries(vantor_juce
    PRIVATE
        juce::juce_audio_utils
        juce::juce_audio_processors
        juce::juce_audio_devices
        juce::juce_audio_formats
        juce::juce_audio_basics
        juce::juce_gui_extra
        juce::juce_gui_basics
        juce::juce_graphics
        juce::juce_data_structures
        juce::juce_events
        juce::juce_core
    PUBLIC
        juce::pkgconfig_JUCE_IMG_LINUX_DEPS
        juce::juce_recommended_config_flags
        juce::juce_recommended_lto_flags)
target_compile_definitions(vantor_juce
    PUBLIC
        JUCE_WEB_BROWSER=0
        JUCE_USE_CURL=0
        JUCE_USE_FLAC=0
        JUCE_USE_OGGVORBIS=0
        JUCE_VST3_CAN_REPLACE_VST2=0
        JUCE_DISPLAY_SPLASH_SCREEN=0
        JUCE_REPORT_APP_USAGE=0
        JUCE_MODAL_LOOPS_PERMITTED=0
        # The Standalone app can play through JACK (libjack is loaded at run
        # time), as a JACK client of its own name.
        JUCE_JACK=1
        "JUCE_JACK_CLIENT_NAME=\"Vantor Chords\""
        # Keeps debug builds from printing the JUCE version on start-up,
        # which would end up in the command-line tools' output.
        JUCE_DISABLE_JUCE_VERSION_PRINTING=1
    INTERFACE
        $<TARGET_PROPERTY:vantor_juce,COMPILE_DEFINITIONS>)
target_include_directories(vantor_juce SYSTEM
    INTERFACE
        $<TARGET_PROPERTY:vantor_juce,INCLUDE_DIRECTORIES>)
set_target_properties(vantor_juce PROPERTIES
    POSITION_INDEPENDENT_CODE ON
    VISIBILITY_INLINES_HIDDEN ON
    C_VISIBILITY_PRESET hidden
    CXX_VISIBILITY_PRESET hidden)
