# The editor's typeface, Inter, built into the binary so that it draws the same
# on every system. The font files come from Debian's fonts-inter package (SIL
# Open Font License); only the weights the editor uses are embedded.
set(VANTOR_INTER_DIR "/usr/share/fonts/opentype/inter" CACHE PATH
    "Folder with the static Inter-<Weight>.otf files (Debian package fonts-inter)")

set(VANTOR_INTER_WEIGHTS Regular SemiBold)

set(vantor_inter_files "")
foreach(weight IN LISTS VANTOR_INTER_WEIGHTS)
    set(file "${VANTOR_INTER_DIR}/Inter-${weight}.otf")
    if(NOT EXISTS "${file}")
        message(FATAL_ERROR
            "The Inter font is missing: ${file} not found.\n"
            "Install the Debian package fonts-inter (apt-get install fonts-inter, or run "
            "scripts/install-deps.sh), or point VANTOR_INTER_DIR at a folder with "
            "Inter-Regular.otf and Inter-SemiBold.otf.")
    endif()
    list(APPEND vantor_inter_files "${file}")
endforeach()

juce_add_binary_data(vantor_fonts
    HEADER_NAME InterFonts.h
    NAMESPACE InterFonts
    SOURCES ${vantor_inter_files})
set_target_properties(vantor_fonts PROPERTIES POSITION_INDEPENDENT_CODE ON)
