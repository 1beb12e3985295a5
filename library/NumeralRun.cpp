/*
 * Parses Roman numerals into patterns of accidental, numeral and mark, and looks for a run of them
 * in a chord progression. parseNumeralRun splits a query and parses each piece, and
 * containsNumeralRun puts each chord's own numeral through the same parseNumeral, so both sides
 * have one spelling and compare as plain strings. When a query is not a run, the empty result
 * sends matchesFilter on to its text search.
 */
#include "library/NumeralRun.h"

#include <algorithm>
#include <array>

namespace cb
{

namespace
{
    const std::string flatSign { "\xe2\x99\xad" };    // ♭
    const std::string sharpSign { "\xe2\x99\xaf" };   // ♯
    const std::string degreeSign { "\xc2\xb0" };      // °
    const std::string ordinalSign { "\xc2\xba" };     // º, often typed for °
    const std::string halfDimSign { "\xc3\xb8" };     // ø
    const std::string triangleSign { "\xce\x94" };    // Δ, as in IΔ7

    // Moves the position only on a match, so alternatives can be chained with ||. The position
    // must not exceed the text's size, or compare throws; at the very end it simply finds no
    // match.
    bool eat (const std::string& text, size_t& at, const std::string& piece)
    {
        if (text.compare (at, piece.size(), piece) != 0)
            return false;
        at += piece.size();
        return true;
    }

    // The caller collects any mix of the letters I, V, i and v; this refuses mixes such as "Iv",
    // as well as "IIII" and an empty text.
    bool isNumeral (const std::string& letters)
    {
        static const std::array<const char*, 7> upper { "I", "II", "III", "IV", "V", "VI", "VII" };
        static const std::array<const char*, 7> lower { "i", "ii", "iii", "iv", "v", "vi", "vii" };
        return std::find (upper.begin(), upper.end(), letters) != upper.end()
            || std::find (lower.begin(), lower.end(), letters) != lower.end();
    }

    /** Chord-symbol text after a numeral: "7", "maj7", "m7b5", "sus4", "add9", "(b9)" ... */
    bool isExtension (const std::string& text, size_t at)
    {
        // The first match is taken without going back, so "maj" and "min" must stand before "m":
        // otherwise "maj7" would lose its "m" and fail at "aj7".
        static const std::array<std::string, 17> pieces { "maj", "min", "sus", "add", "dim", "aug", "alt", "M", "m",
                                                          "b", "#", "+", "(", ")", flatSign, sharpSign, triangleSign };
        while (at < text.size())
        {
            if (text[at] >= '0' && text[at] <= '9')
            {
                ++at;
                continue;
            }
            const auto piece = std::find_if (pieces.begin(), pieces.end(),
                                             [&] (const std::string& p) { return text.compare (at, p.size(), p) == 0; });
            if (piece == pieces.end())
                return false;
            at += piece->size();
        }
        return true;
    }

    /** Splits at spaces and dashes; empty pieces are dropped. */
    std::vector<std::string> splitAtSeparators (const std::string& text)
    {
        static const std::array<std::string, 5> separators { " ", "\t", "-", "\xe2\x80\x93", "\xe2\x80\x94" }; // - – —
        // Starts with one empty piece so that back() is valid. A separator opens a new piece only
        // after a non-empty one, so "I - V" gives just "I" and "V".
        std::vector<std::string> pieces (1);
        for (size_t at = 0; at < text.size();)
        {
            const auto separator = std::find_if (separators.begin(), separators.end(),
                                                 [&] (const std::string& s) { return text.compare (at, s.size(), s) == 0; });
            if (separator != separators.end())
            {
                at += separator->size();
                if (! pieces.back().empty())
                    pieces.emplace_back();
                continue;
            }
            pieces.back() += text[at++];
        }
        if (pieces.back().empty())
            pieces.pop_back();
        return pieces;
    }
}

std::optional<NumeralPattern> parseNumeral (const std::string& text)
{
    NumeralPattern numeral;
    size_t at = 0;

    if (eat (text, at, "b") || eat (text, at, flatSign))
        numeral.accidental = "b";
    else if (eat (text, at, "#") || eat (text, at, sharpSign))
        numeral.accidental = "#";

    const auto start = at;
    while (at < text.size() && std::string ("IViv").find (text[at]) != std::string::npos)
        ++at;
    numeral.numeral = text.substr (start, at - start);
    if (! isNumeral (numeral.numeral))
        return std::nullopt;

    // Three spellings of the diminished sign become one, so "viio7" and "vii°7" give the same
    // pattern. A "+" directly after the numeral is a mark, while in "V7+" it belongs to the
    // extension.
    if (eat (text, at, degreeSign) || eat (text, at, ordinalSign) || eat (text, at, "o"))
        numeral.mark = degreeSign;
    else if (eat (text, at, halfDimSign))
        numeral.mark = halfDimSign;
    else if (eat (text, at, "+"))
        numeral.mark = "+";

    // The extension is checked but not kept, so "V7" and "V" give equal patterns.
    if (! isExtension (text, at))
        return std::nullopt;
    return numeral;
}

std::optional<std::vector<NumeralPattern>> parseNumeralRun (const std::string& text)
{
    std::vector<NumeralPattern> run;
    for (const auto& piece : splitAtSeparators (text))
    {
        const auto numeral = parseNumeral (piece);
        if (! numeral.has_value())
            return std::nullopt;
        run.push_back (*numeral);
    }
    // An empty or all-separator text is no run; an empty run would match any progression that has
    // chords.
    if (run.empty())
        return std::nullopt;
    return run;
}

// The order of arguments matters: a query "vii" finds a written "vii°", but "vii°" does not find
// "vii".
bool numeralMatches (const NumeralPattern& query, const NumeralPattern& written)
{
    return query.accidental == written.accidental && query.numeral == written.numeral
        && (query.mark.empty() || query.mark == written.mark);
}

bool containsNumeralRun (const std::vector<RelChord>& chords, const std::vector<NumeralPattern>& run)
{
    // A numeral that cannot be parsed keeps its slot as an empty optional, so a run cannot match
    // across it.
    std::vector<std::optional<NumeralPattern>> written;
    written.reserve (chords.size());
    for (const auto& chord : chords)
        written.push_back (parseNumeral (chord.roman));

    const auto matches = [] (const std::optional<NumeralPattern>& w, const NumeralPattern& query)
    {
        return w.has_value() && numeralMatches (query, *w);
    };
    return std::search (written.begin(), written.end(), run.begin(), run.end(), matches) != written.end();
}

} // namespace cb
