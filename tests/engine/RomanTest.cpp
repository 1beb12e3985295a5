/*
 * Checks how roman numerals are recognised, read and turned into semitone offsets, and how bad
 * ones are reported. isStrictRoman accepts or rejects a whole string, parseRoman reads leniently
 * and yields nothing on failure, and degreeOffset throws a LibraryError for invalid text. The last
 * tests tie the error's full message to its label and detail. Most tests run through tables of
 * rows and print the offending text on failure.
 */
#include "engine/LibraryError.h"
#include "engine/Roman.h"

#include <gtest/gtest.h>

#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

namespace
{

using cb::RomanParts;

// The signs are spelled as UTF-8 bytes, so the tests do not depend on the source encoding. Keeping
// them as separate strings also stops a hex escape from swallowing a following digit, as in degree
// + "7".
const std::string flatSign = "\xE2\x99\xAD";   // ♭
const std::string sharpSign = "\xE2\x99\xAF";  // ♯
const std::string degree = "\xC2\xB0";         // °
const std::string slashO = "\xC3\xB8";         // ø

TEST (RomanTest, StrictGrammar)
{
    const std::vector<std::string> valid {
        "I", "bVII", "#iv" + degree, "ii" + slashO, "bIII+", "viio", "VI",
        "V" + degree, "iii", "IV", "#I", "vii",
    };
    for (const auto& text : valid)
        EXPECT_TRUE (cb::isStrictRoman (text)) << text;

    // Among the reasons for rejection are trailing text (ii7), mixed case (Iv), a double
    // accidental (bbVII), two quality marks (I+o) and surrounding spaces. The Unicode flat is
    // refused here although the lenient reader takes it.
    const std::vector<std::string> invalid {
        "", "ii7", "Iv", "bbVII", flatSign + "VII", "V/V", "IIV", "vii" + degree + "7", "Vii", "iV",
        "b", "#", "VIII", "I+o", "I" + degree + degree, "iv6", " I", "I ", "x", "Isus2",
        "I" + std::string ("\xC2", 1),  // truncated degree sign
    };
    for (const auto& text : invalid)
        EXPECT_FALSE (cb::isStrictRoman (text)) << text;
}

TEST (RomanTest, LenientReader)
{
    struct Row { std::string text; std::optional<RomanParts> expected; };
    // RomanParts holds the summed accidentals, then the degree counted from 0: #, flat, # before
    // vi gives 1 - 1 + 1 = 1 and degree 5. Case is ignored, and text after the numeral letters is
    // dropped, so V/V reads as V. The run of i and v letters must match as a whole, so ivi fails
    // instead of reading as iv.
    const std::vector<Row> rows {
        { "I",                        RomanParts { 0, 0 } },
        { "bVII",                     RomanParts { -1, 6 } },
        { flatSign + "VII",           RomanParts { -1, 6 } },
        { sharpSign + "iv",           RomanParts { 1, 3 } },
        { "bbII",                     RomanParts { -2, 1 } },
        { "#bV",                      RomanParts { 0, 4 } },
        { "#" + flatSign + "#vi",     RomanParts { 1, 5 } },
        { "V/V",                      RomanParts { 0, 4 } },
        { "vii" + degree + "7",       RomanParts { 0, 6 } },
        { "iv6",                      RomanParts { 0, 3 } },
        { "Vii",                      RomanParts { 0, 6 } },
        { "Iv",                       RomanParts { 0, 3 } },
        { "Isus2",                    RomanParts { 0, 0 } },
        { "vsus4",                    RomanParts { 0, 4 } },
        { "",                         std::nullopt },
        { "b",                        std::nullopt },
        { "iiii",                     std::nullopt },
        { "vv",                       std::nullopt },
        { "ivi",                      std::nullopt },
        { "x",                        std::nullopt },
        { "\xE2\x99",                 std::nullopt },  // two bytes of a three-byte sign
        { std::string ("\xE2\x99") + "V", std::nullopt },
    };

    for (const auto& row : rows)
        EXPECT_EQ (cb::parseRoman (row.text), row.expected) << row.text;
}

TEST (RomanTest, DegreeOffsetsOnTheMajorScale)
{
    struct Row { std::string text; int offset; };
    // Offsets are semitones above the tonic, wrapped to 0 to 11: bVII is 11 - 1 = 10, #VII is 12
    // and wraps to 0, and bI is -1 and wraps to 11. Case and quality marks do not matter.
    const std::vector<Row> rows {
        { "I", 0 }, { "bII", 1 }, { "ii", 2 }, { "#iv" + degree, 6 }, { "bVII", 10 },
        { "VII", 11 }, { "#VII", 0 }, { "bVI", 8 }, { "VI", 9 }, { "iii", 4 }, { "III", 4 },
        { "V", 7 }, { "V" + degree, 7 }, { "#vii" + degree, 0 }, { "bI", 11 }, { "bIII+", 3 },
    };

    for (const auto& row : rows)
    {
        // The label and field must not affect a valid result; they serve the error message.
        EXPECT_EQ (cb::degreeOffset ("e", row.text, "r"), row.offset) << row.text;
        EXPECT_EQ (cb::degreeOffset ("e", row.text, "bass"), row.offset) << row.text;
    }
}

TEST (RomanTest, InvalidNumeralMessage)
{
    EXPECT_EQ (cb::invalidRomanMessage ("r", "ii7"), "invalid roman numeral in \"r\": \"ii7\"");

    struct Row { std::string label, text; const char* field; std::string message; };
    // The text is quoted unchanged, including the spaces around ii and the empty string.
    const std::vector<Row> rows {
        { "pop-001",  "IIV",  "r",    "library entry 'pop-001': invalid roman numeral in \"r\": \"IIV\"" },
        { "jazz-010", "viii", "bass", "library entry 'jazz-010': invalid roman numeral in \"bass\": \"viii\"" },
        { "#3",       " ii ", "r",    "library entry '#3': invalid roman numeral in \"r\": \" ii \"" },
        { "x",        "",     "bass", "library entry 'x': invalid roman numeral in \"bass\": \"\"" },
    };

    for (const auto& row : rows)
    {
        try
        {
            cb::degreeOffset (row.label, row.text, row.field);
            // Reached only if nothing was thrown; without it a silently accepted numeral would
            // pass.
            ADD_FAILURE() << "no error for " << row.text;
        }
        catch (const cb::LibraryError& e)
        {
            EXPECT_EQ (std::string (e.what()), row.message);
            EXPECT_EQ (e.label(), row.label);
            EXPECT_EQ (e.detail(), cb::invalidRomanMessage (row.field, row.text));
        }
    }

    // The loader's callers only know std::runtime_error.
    EXPECT_THROW (cb::degreeOffset ("a", "ii7", "r"), std::runtime_error);
}

// A document error has an empty label and its detail equals the full message. An entry error puts
// the label in front of the message but keeps the detail bare.
TEST (LibraryErrorTest, DocumentAndEntryMessages)
{
    const cb::LibraryError document ("library: top level must be an array");
    EXPECT_STREQ (document.what(), "library: top level must be an array");
    EXPECT_EQ (document.detail(), "library: top level must be an array");
    EXPECT_EQ (document.label(), "");

    const auto entry = cb::LibraryError::forEntry ("#4", "not an object");
    EXPECT_STREQ (entry.what(), "library entry '#4': not an object");
    EXPECT_EQ (entry.detail(), "not an object");
}

} // namespace
