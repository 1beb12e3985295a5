# Settings for the project's own targets (never for JUCE's sources): strict
# warnings treated as errors.
function(vantor_project_target target)
    target_compile_options(${target} PRIVATE
        -Wall -Wextra -Wshadow -Wnon-virtual-dtor -Wpedantic -Werror
        # Keep floating-point results identical across machines: no fused
        # multiply-add contraction of the engine arithmetic.
        -ffp-contract=off)
endfunction()
