#pragma once

#include <juce_core/juce_core.h>

namespace cb
{

/** Finds what JUCE 7.0.5's JSON reader (juce::JSON::parse) cannot read
    safely: it has no limit on nesting, so deep nesting overflows the stack;
    it reads past the end of a text that stops after a '-'; and its number
    readers overflow on integers beyond 64 bits and on exponents of ten
    digits or more. The text is read in JUCE's order and only as far as JUCE
    would read it, so a syntax error before such a place stops the check and
    is left to JUCE: the first problem in the text is the one reported. What
    the check finds fails with a message in JUCE's own "line:column: error:
    ..." form. Every other text, valid or not, is left to JUCE, so its
    results and messages stay JUCE's. Any thread. */
juce::Result checkJsonText (const juce::String& text);

/** juce::JSON::parse (text, result) behind checkJsonText: the top level must
    be an object or an array. Any thread. */
juce::Result parseJson (const juce::String& text, juce::var& result);

/** How deep a document may nest arrays and objects. */
constexpr int maxJsonNesting = 64;

} // namespace cb
