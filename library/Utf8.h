#pragma once

#include <juce_core/juce_core.h>

#include <cstddef>
#include <optional>

namespace cb
{

/** True when the bytes are well-formed UTF-8 text without a zero byte:
    shortest forms only, no surrogates, nothing above U+10FFFF. Text from
    outside the program (saved state, files, the command line) is checked
    with this before it becomes a juce::String, whose decoder trusts its
    input and may read past the end of a malformed one. Any thread. */
bool isWellFormedUtf8 (const char* data, size_t size) noexcept;

/** The text, or nothing when the bytes fail isWellFormedUtf8. Any thread. */
std::optional<juce::String> stringFromUtf8 (const char* data, size_t size);

} // namespace cb
