# Install rules and the Debian package (CPack). Destinations are relative to
# the install prefix: /usr in the package, where every LV2 and VST3 host
# looks (/usr/lib/lv2, /usr/lib/vst3); /usr/local for a plain
# "cmake --install", which hosts search as well.
#
# The package holds the plug-ins, the Standalone app (as vantor-chords-app),
# the command-line tool, a desktop entry with its icon, the manual page
# (generated from the tool's own help) and the Debian copyright and
# changelog. scripts/package.sh builds it; tests/package checks it.

# Installing and packaging take what is built and never build themselves
# (CPack would otherwise build every target, tests included, before it
# packages): scripts/package.sh builds the packaged targets first.
set(CMAKE_SKIP_INSTALL_ALL_DEPENDENCY ON)

set(VANTOR_PACKAGING_DIR ${CMAKE_SOURCE_DIR}/packaging)
set(VANTOR_PACKAGING_OUT ${CMAKE_BINARY_DIR}/packaging)
set(VANTOR_PACKAGE_NAME vantor-chords)

find_package(Python3 COMPONENTS Interpreter)
find_program(VANTOR_RSVG_CONVERT rsvg-convert)
find_program(VANTOR_GZIP gzip)

# The changelog's newest entry names the version being packaged.
file(STRINGS ${VANTOR_PACKAGING_DIR}/changelog vantor_changelog_head LIMIT_COUNT 1)
if(NOT vantor_changelog_head MATCHES "^${VANTOR_PACKAGE_NAME} \\(${PROJECT_VERSION}\\) ")
    message(WARNING "packaging/changelog has no entry for version ${PROJECT_VERSION} at its top: "
        "add one before packaging this version")
endif()
# The manual page carries the date of that entry, so that it does not change
# from one build to the next.
file(STRINGS ${VANTOR_PACKAGING_DIR}/changelog vantor_changelog_trailer REGEX "^ -- " LIMIT_COUNT 1)
string(REGEX MATCH "[0-9]+ [A-Z][a-z][a-z] [0-9][0-9][0-9][0-9]" vantor_changelog_date "${vantor_changelog_trailer}")

# ---- generated files: manual page, icons, compressed changelog -----------------------

set(vantor_package_files "")

if(Python3_Interpreter_FOUND AND TARGET vantor-chords)
    set(VANTOR_MANPAGE ${VANTOR_PACKAGING_OUT}/vantor-chords.1)
    add_custom_command(
        OUTPUT ${VANTOR_MANPAGE} ${VANTOR_MANPAGE}.gz
        COMMAND ${CMAKE_COMMAND} -E make_directory ${VANTOR_PACKAGING_OUT}
        COMMAND ${Python3_EXECUTABLE} ${VANTOR_PACKAGING_DIR}/make_manpage.py
            $<TARGET_FILE:vantor-chords> ${VANTOR_PACKAGING_DIR}/vantor-chords.1.in
            ${PROJECT_VERSION} "${vantor_changelog_date}" ${VANTOR_MANPAGE} ${VANTOR_MANPAGE}.gz
        DEPENDS vantor-chords ${VANTOR_PACKAGING_DIR}/make_manpage.py ${VANTOR_PACKAGING_DIR}/vantor-chords.1.in
            ${VANTOR_PACKAGING_DIR}/changelog
        COMMENT "Writing the manual page vantor-chords(1) from the tool's help"
        VERBATIM)
    list(APPEND vantor_package_files ${VANTOR_MANPAGE} ${VANTOR_MANPAGE}.gz)
    # The app's page is the same page.
    file(MAKE_DIRECTORY ${VANTOR_PACKAGING_OUT})
    file(CREATE_LINK vantor-chords.1.gz ${VANTOR_PACKAGING_OUT}/vantor-chords-app.1.gz SYMBOLIC)
else()
    message(STATUS "No Python 3: the manual page is not built or installed")
endif()

set(VANTOR_ICON_SIZES 16 24 32 48 64 128 256)
if(VANTOR_RSVG_CONVERT)
    foreach(size IN LISTS VANTOR_ICON_SIZES)
        set(png ${VANTOR_PACKAGING_OUT}/icons/${size}x${size}/vantor-chords.png)
        add_custom_command(
            OUTPUT ${png}
            COMMAND ${CMAKE_COMMAND} -E make_directory ${VANTOR_PACKAGING_OUT}/icons/${size}x${size}
            COMMAND ${VANTOR_RSVG_CONVERT} -w ${size} -h ${size} -o ${png} ${VANTOR_PACKAGING_DIR}/vantor-chords.svg
            DEPENDS ${VANTOR_PACKAGING_DIR}/vantor-chords.svg
            VERBATIM)
        list(APPEND vantor_package_files ${png})
    endforeach()
else()
    message(STATUS "No rsvg-convert (librsvg2-bin): only the SVG icon is installed")
endif()

if(VANTOR_GZIP)
    set(VANTOR_CHANGELOG_GZ ${VANTOR_PACKAGING_OUT}/changelog.gz)
    add_custom_command(
        OUTPUT ${VANTOR_CHANGELOG_GZ}
        COMMAND ${CMAKE_COMMAND} -E make_directory ${VANTOR_PACKAGING_OUT}
        COMMAND sh -c "${VANTOR_GZIP} -9nc \"$0\" > \"$1\"" ${VANTOR_PACKAGING_DIR}/changelog ${VANTOR_CHANGELOG_GZ}
        DEPENDS ${VANTOR_PACKAGING_DIR}/changelog
        VERBATIM)
    list(APPEND vantor_package_files ${VANTOR_CHANGELOG_GZ})
endif()

add_custom_target(vantor_package_files ALL DEPENDS ${vantor_package_files})

# ---- install rules ------------------------------------------------------------------

set(vantor_lv2_dir "lib/lv2/Vantor Chords.lv2")
set(vantor_vst3_dir "lib/vst3/Vantor Chords.vst3")

# Targets installed with install(TARGETS) are stripped when CPack (or
# "cmake --install --strip") asks for it.
if(TARGET VantorChords_LV2)
    install(TARGETS VantorChords_LV2 LIBRARY DESTINATION "${vantor_lv2_dir}")
    # The descriptions JUCE's helper wrote (and our scale-point step fixed).
    install(DIRECTORY "$<TARGET_FILE_DIR:VantorChords_LV2>/" DESTINATION "${vantor_lv2_dir}"
        FILES_MATCHING PATTERN "*.ttl")
endif()
if(TARGET VantorChords_VST3)
    install(TARGETS VantorChords_VST3 LIBRARY DESTINATION "${vantor_vst3_dir}/Contents/x86_64-linux")
endif()
if(TARGET VantorChords_Standalone)
    # install(TARGETS) cannot rename: the app is copied (and stripped below).
    install(PROGRAMS $<TARGET_FILE:VantorChords_Standalone> DESTINATION bin RENAME vantor-chords-app)
endif()
if(TARGET vantor-chords)
    install(TARGETS vantor-chords RUNTIME DESTINATION bin)
endif()

# Stripping as Debian's own packages are stripped (dh_strip): install(TARGETS)
# runs a plain strip, which keeps the .comment and .note sections, and does
# not touch the renamed app at all. Runs after the rules above.
if(TARGET VantorChords_LV2 AND TARGET VantorChords_VST3 AND TARGET VantorChords_Standalone AND TARGET vantor-chords)
    foreach(entry IN ITEMS
            "--strip-all|bin/vantor-chords"
            "--strip-all|bin/vantor-chords-app"
            "--strip-unneeded|${vantor_lv2_dir}/$<TARGET_FILE_NAME:VantorChords_LV2>"
            "--strip-unneeded|${vantor_vst3_dir}/Contents/x86_64-linux/$<TARGET_FILE_NAME:VantorChords_VST3>")
        string(REPLACE "|" ";" entry "${entry}")
        list(GET entry 0 how)
        list(GET entry 1 file)
        install(CODE "
            if(CMAKE_INSTALL_DO_STRIP)
                execute_process(COMMAND \"${CMAKE_STRIP}\" ${how} --remove-section=.comment --remove-section=.note
                    \"\$ENV{DESTDIR}\${CMAKE_INSTALL_PREFIX}/${file}\" COMMAND_ERROR_IS_FATAL ANY)
            endif()")
    endforeach()
endif()

install(FILES ${VANTOR_PACKAGING_DIR}/vantor-chords.desktop DESTINATION share/applications)
install(FILES ${VANTOR_PACKAGING_DIR}/vantor-chords.svg DESTINATION share/icons/hicolor/scalable/apps)
if(VANTOR_RSVG_CONVERT)
    foreach(size IN LISTS VANTOR_ICON_SIZES)
        install(FILES ${VANTOR_PACKAGING_OUT}/icons/${size}x${size}/vantor-chords.png
            DESTINATION share/icons/hicolor/${size}x${size}/apps)
    endforeach()
endif()
if(VANTOR_MANPAGE)
    install(FILES ${VANTOR_MANPAGE}.gz ${VANTOR_PACKAGING_OUT}/vantor-chords-app.1.gz DESTINATION share/man/man1)
endif()
install(FILES ${VANTOR_PACKAGING_DIR}/copyright DESTINATION share/doc/${VANTOR_PACKAGE_NAME})
if(VANTOR_CHANGELOG_GZ)
    install(FILES ${VANTOR_CHANGELOG_GZ} DESTINATION share/doc/${VANTOR_PACKAGE_NAME})
endif()

# ---- the Debian package -------------------------------------------------------------

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME ${VANTOR_PACKAGE_NAME})
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_VENDOR "Vantor")
set(CPACK_PACKAGE_CONTACT "Vantor <packages@vantor.audio>")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "chord-progression MIDI plug-in (LV2, VST3), app and command-line tool")
set(CPACK_PACKAGE_DESCRIPTION
"Vantor Chords builds a progression of up to sixteen chords from a palette of
chord pads or from a library of 220 ready-made progressions, voices it and
plays it into the host's MIDI stream as held chords, rhythms or arpeggios at
the host's tempo, or drags it out as a standard MIDI file.
.
This package holds the LV2 and VST3 plug-ins, the Standalone app
(vantor-chords-app, with a built-in electric-piano voice) and the
command-line tool vantor-chords, which lists the library and renders
progressions to MIDI files.")
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION sound)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_HOMEPAGE "https://vantor.audio")
set(CPACK_DEBIAN_COMPRESSION_TYPE xz)
set(CPACK_DEBIAN_PACKAGE_CONTROL_STRICT_PERMISSION TRUE)
set(CPACK_STRIP_FILES TRUE)
# The libraries the binaries link are found by dpkg-shlibdeps. JUCE opens
# the X11 libraries (for every window) at run time, so they are named here;
# JACK is opened at run time too, and the app falls back to ALSA without it.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_DEPENDS "libx11-6, libxext6, libxcursor1, libxinerama1, libxrandr2, libxrender1")
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "libjack-jackd2-0 | libjack0")
set(CPACK_DEBIAN_PACKAGE_SUGGESTS "jalv, ardour, lilv-utils")
include(CPack)
