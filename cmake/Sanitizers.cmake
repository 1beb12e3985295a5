# Sanitizers apply to every target, JUCE included: ThreadSanitizer reports
# false races when part of the program is not instrumented.
if(VANTOR_SANITIZER STREQUAL "address")
    set(flags -fsanitize=address,undefined -fno-omit-frame-pointer -fno-sanitize-recover=undefined)
elseif(VANTOR_SANITIZER STREQUAL "thread")
    set(flags -fsanitize=thread -fno-omit-frame-pointer)
elseif(NOT VANTOR_SANITIZER STREQUAL "")
    message(FATAL_ERROR "VANTOR_SANITIZER must be empty, 'address' or 'thread'")
endif()
if(flags)
    add_compile_options(${flags})
    add_link_options(${flags})
endif()
