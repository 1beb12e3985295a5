/*
 * Accepts or rejects bytes as UTF-8 before JUCE decodes them. The check walks the buffer one
 * sequence at a time, moving on by the length of each and stopping at the first that is malformed,
 * cut short or a zero byte; stringFromUtf8 converts only what passes.
 */
#include "library/Utf8.h"

namespace cb
{

namespace
{
    bool isContinuation (unsigned char byte) noexcept
    {
        return (byte & 0xc0) == 0x80;
    }

    /** Length of the well-formed sequence starting at data[0], or 0. The
        ranges of the second byte exclude overlong forms, surrogates and code
        points above U+10FFFF (RFC 3629, section 4). */
    size_t sequenceLength (const unsigned char* data, size_t available) noexcept
    {
        const auto lead = data[0];
        if (lead == 0)
            return 0;
        if (lead < 0x80)
            return 1;

        size_t length = 0;
        // These bound the second byte only; later bytes take the full range. After lead ED the
        // limit is 9F, since ED A0 80 would be U+D800, a surrogate.
        unsigned char low = 0x80, high = 0xbf;
        if (lead >= 0xc2 && lead <= 0xdf)
            length = 2;
        else if (lead >= 0xe0 && lead <= 0xef)
        {
            length = 3;
            low = lead == 0xe0 ? 0xa0 : 0x80;
            high = lead == 0xed ? 0x9f : 0xbf;
        }
        else if (lead >= 0xf0 && lead <= 0xf4)
        {
            length = 4;
            low = lead == 0xf0 ? 0x90 : 0x80;
            high = lead == 0xf4 ? 0x8f : 0xbf;
        }
        else
            return 0;

        // The length is tested first, so a sequence cut off by the end of the buffer is rejected
        // without reading past it.
        if (length > available || data[1] < low || data[1] > high)
            return 0;
        for (size_t i = 2; i < length; ++i)
            if (! isContinuation (data[i]))
                return 0;
        return length;
    }
}

bool isWellFormedUtf8 (const char* data, size_t size) noexcept
{
    if (data == nullptr)
        return size == 0;

    const auto* bytes = reinterpret_cast<const unsigned char*> (data);
    for (size_t i = 0; i < size;)
    {
        const auto length = sequenceLength (bytes + i, size - i);
        if (length == 0)
            return false;
        i += length;
    }
    return true;
}

std::optional<juce::String> stringFromUtf8 (const char* data, size_t size)
{
    // fromUTF8 takes its size as an int, so larger sizes are refused before the cast.
    if (! isWellFormedUtf8 (data, size) || size > (size_t) std::numeric_limits<int>::max())
        return std::nullopt;
    return juce::String::fromUTF8 (data, (int) size);
}

} // namespace cb
