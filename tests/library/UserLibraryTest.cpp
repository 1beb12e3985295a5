/*
 * Checks that progressions a person saves survive being written to JSON and read back, and that
 * the user's document and the built-in one are held to different rules. The round-trip tests turn
 * strips into entries, serialise them and load them with cb::Library::fromJson, which throws
 * LibraryError when it refuses a document. The later tests use readDocument instead, which gives
 * each array element its source text plus either an entry or a problem, so one unreadable element
 * does not cost the others. Writing those elements back must reproduce each text exactly. The
 * tests share no state beyond the two helpers that build their input.
 */
#include "BinaryData.h"
#include "engine/LibraryError.h"
#include "library/Library.h"
#include "library/UserLibrary.h"

#include <gtest/gtest.h>

#include <string>

namespace
{
/** A strip with everything a person can set: a slash chord whose numeral
    does not give its root, every length, overrides on some slots, and a
    top line with notes beyond the built-in ranges and thirds of a beat. */
cb::Strip everyKindOfSlot()
{
    cb::Strip strip;
    cb::StripSlot one;
    one.chord = { 0, cb::Quality::Major9, -1, "I" };
    one.lengthBars = 2.0;
    one.inversionOverride = 2;
    // One third has no finite decimal form, so these times show whether the writer prints enough
    // digits for the strip to compare equal after the round trip.
    one.melody = { { 7, 0.0, 1.0 / 3.0, 90 }, { -30, 1.0 / 3.0, 5.5, 127 } };
    strip.add (one);

    // This slot sets neither an inversion nor a melody. Sitting between two slots that do, it
    // shows up a reader that shifts per-slot data onto a neighbour.
    cb::StripSlot two;
    two.chord = { 10, cb::Quality::Dominant7, 2, "bVII" };
    two.lengthBars = 0.5;
    strip.add (two);

    cb::StripSlot three;
    three.chord = { 5, cb::Quality::HalfDiminished7, -1, "" }; // a pad chord without a numeral
    // Zero is a real override and differs from having none; code that treated 0 as unset would
    // fail the strip comparison.
    three.inversionOverride = 0;
    three.melody = { { 48, 3.75, 0.25, 1 } };
    strip.add (three);
    return strip;
}

// Wraps one user entry in an array. The fixed part ends in a comma, so entryFields must hold at
// least one member and must not start or end with a comma. There is no "moods" member, unlike the
// built-in entries further down.
std::string userDocument (const std::string& entryFields)
{
    return R"([{"id": "my-1", "name": "Mine", "genre": "My progressions", "scale": "Dorian", )" + entryFields + "}]";
}
} // namespace

TEST (UserLibraryDocument, AStripComesBackExactlyWithItsKeyAndScale)
{
    const auto strip = everyKindOfSlot();
    const auto entry = cb::UserLibrary::entryFromStrip (strip, "my-abc", "Late \"night\" / ☕", 9, cb::Scale::Dorian);

    const auto read = cb::Library::fromJson (cb::UserLibrary::toJson ({ entry }), cb::Library::Source::user);

    ASSERT_EQ (read.entries.size(), 1u);
    const auto& back = read.entries.front();
    EXPECT_EQ (back.id, "my-abc");
    EXPECT_EQ (back.name, "Late \"night\" / ☕");
    // entryFromStrip was given no genre, so this one is supplied by the library itself.
    EXPECT_EQ (back.genre, cb::Library::usersGenre());
    EXPECT_EQ (back.scale, cb::Scale::Dorian);
    EXPECT_EQ (back.key, 9);
    // Compares the whole strip at once, which covers chords, lengths, inversion overrides and
    // melodies without naming each.
    EXPECT_EQ (cb::toStrip (back), strip);
}

TEST (UserLibraryDocument, KeepsTheOrderAndAnyNameText)
{
    const std::string longName (500, 'x');
    const std::vector<std::string> names { longName, "a/b\\c", "\"quoted\"", "🎹 emoji", "line\nbreak", "Mine" };
    std::vector<cb::LibraryEntry> entries;
    for (size_t i = 0; i < names.size(); ++i)
        entries.push_back (cb::UserLibrary::entryFromStrip (everyKindOfSlot(), "my-" + std::to_string (i), names[i], 0,
                                                            cb::Scale::Major));
    // Repeats the name "Mine" under a different id: names may be shared, because only the id has
    // to be unique within a document.
    entries.push_back (cb::UserLibrary::entryFromStrip (everyKindOfSlot(), "my-same", "Mine", 0, cb::Scale::Major));

    const auto read = cb::Library::fromJson (cb::UserLibrary::toJson (entries), cb::Library::Source::user);

    ASSERT_EQ (read.entries.size(), entries.size());
    for (size_t i = 0; i < entries.size(); ++i)
    {
        // Comparing index by index is what proves the order; a reader that sorted or merged
        // entries would fail here.
        EXPECT_EQ (read.entries[i].id, entries[i].id);
        EXPECT_EQ (read.entries[i].name, entries[i].name);
    }
}

TEST (UserLibraryDocument, AnEmptyLibraryIsAnEmptyArray)
{
    EXPECT_TRUE (cb::Library::fromJson (cb::UserLibrary::toJson ({}), cb::Library::Source::user).entries.empty());
}

TEST (UserLibraryDocument, NamesAreTrimmedAndBlankNamesRefused)
{
    // Whitespace goes from both ends, line breaks included, while the space inside the name stays.
    EXPECT_EQ (cb::UserLibrary::cleanName ("  Night drive \n"), std::optional<std::string> ("Night drive"));
    EXPECT_FALSE (cb::UserLibrary::cleanName ("").has_value());
    EXPECT_FALSE (cb::UserLibrary::cleanName (" \t\n ").has_value());
}

TEST (UserLibraryLoader, EachDocumentKeepsToItsOwnFields)
{
    struct Case
    {
        const char* what;
        std::string document;
        cb::Library::Source source;
        const char* messagePart; // null: loads; else part of the message (empty: any)
    };

    // Like userDocument, but with the "moods" list and an id that does not begin with "my-". The
    // fields are spliced in last, so they follow the same comma rule.
    const auto builtIn = [] (const std::string& fields)
    {
        return R"([{"id": "pop-900", "name": "X", "genre": "Pop", "moods": ["Happy"], "scale": "Major", )" + fields + "}]";
    };
    const std::string twoChords = R"("chords": [{"r": "I", "q": "maj"}, {"r": "V", "q": "maj"}])";
    // The numeral is empty, so the root can only come from "root", counted in semitones. Only the
    // user's document accepts that.
    const std::string oneChord = R"("chords": [{"r": "", "q": "maj", "root": 3}])";

    // Several refused values sit right at a limit: inversion 3 loads and 4 does not, and seventeen
    // chords is one over the 16 named in the message. The seventeen-chord text comes from a lambda
    // called on the spot, which puts a comma before every chord except the first.
    const std::vector<Case> cases {
        { "user fields load in the user's document", userDocument (twoChords + R"(, "key": 4, "inversions": [null, 3])"), cb::Library::Source::user, nullptr },
        { "one chord is a user progression", userDocument (oneChord), cb::Library::Source::user, nullptr },
        { "the built-in document ignores user fields it does not know", builtIn (twoChords + R"(, "key": 4)"), cb::Library::Source::builtIn, nullptr },
        { "the built-in document needs two chords", builtIn (oneChord), cb::Library::Source::builtIn, "2 to 8 chords" },
        { "the built-in document reads no semitone roots", builtIn (R"("chords": [{"r": "", "q": "maj", "root": 3}, {"r": "V", "q": "maj"}])"),
          cb::Library::Source::builtIn, "" },
        { "a user id in the built-in document", R"([{"id": "my-1", "name": "X", "genre": "Pop", "moods": ["Happy"], "scale": "Major", )" + twoChords + "}]",
          cb::Library::Source::builtIn, "user's own" },
        { "a built-in id in the user's document", R"([{"id": "pop-1", "name": "X", "genre": "My progressions", "scale": "Major", )" + twoChords + "}]",
          cb::Library::Source::user, "begin with \"my-\"" },
        { "any genre on a user entry loads (it is shown under My progressions)",
          R"([{"id": "my-1", "name": "X", "genre": "Pop", "scale": "Major", )" + twoChords + "}]", cb::Library::Source::user, nullptr },
        { "an inversion out of range", userDocument (twoChords + R"(, "inversions": [4, null])"), cb::Library::Source::user, "inversion" },
        { "inversions of the wrong length", userDocument (twoChords + R"(, "inversions": [1])"), cb::Library::Source::user, "one entry per chord" },
        { "a key out of range", userDocument (twoChords + R"(, "key": 12)"), cb::Library::Source::user, "\"key\"" },
        { "a root out of range", userDocument (R"("chords": [{"r": "I", "q": "maj", "root": 12}])"), cb::Library::Source::user, "\"root\"" },
        { "seventeen chords", userDocument (R"("chords": [)" + [] { std::string s; for (int i = 0; i < 17; ++i) s += std::string (i ? "," : "") + R"({"r": "I", "q": "maj"})"; return s; }() + "]"),
          cb::Library::Source::user, "1 to 16 chords" },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        if (c.messagePart == nullptr)
        {
            // The genre is checked inside the same block: a user entry stored as "Pop" must still
            // come back with the user's genre, while a built-in one keeps its own.
            EXPECT_NO_THROW (
            {
                for (const auto& entry : cb::Library::fromJson (c.document, c.source).entries)
                    EXPECT_EQ (entry.genre, c.source == cb::Library::Source::user ? cb::Library::usersGenre() : "Pop");
            });
            continue;
        }
        try
        {
            cb::Library::fromJson (c.document, c.source);
            // Reached only when fromJson returned normally. An exception of another type is not
            // caught below, so GoogleTest reports it as a failure too.
            ADD_FAILURE() << "loaded";
        }
        catch (const cb::LibraryError& e)
        {
            EXPECT_NE (std::string (e.what()).find (c.messagePart), std::string::npos) << e.what();
        }
    }
}

TEST (UserLibraryDocument, EntriesThisVersionCannotReadAreKeptAsTheirOwnText)
{
    const auto chords = std::string (R"("chords": [{"r": "I", "q": "maj"}, {"r": "V", "q": "7"}])");
    // As a newer version or a hand edit may leave them: fields this version
    // does not know, odd spacing, brackets and quotes inside strings.
    const std::vector<std::string> texts {
        R"({"id": "my-good", "name": "Good", "genre": "My progressions", "scale": "Major", )" + chords + R"(, "colour": "teal"})",
        R"({"id": "my-newer", "name": "Newer, [quality]", "genre": "My progressions", "scale": "Major",
      "chords": [{"r": "I", "q": "maj13#11"}]})",
        R"({ "id" : "my-scale", "name": "Scale \"x\" {", "note": 'a ] and a \' , too', "genre": "My progressions", "scale": "Hirajoshi", )" + chords + "}",
        R"({"id": "my-pop", "name": "Hand edited", "genre": "Pop", "scale": "Dorian", )" + chords + "}",
        R"({"id": "my-good", "name": "Same id", "genre": "My progressions", "scale": "Major", )" + chords + "}",
        "42",
    };
    std::string document = "[\n";
    // Puts uneven whitespace around the separating commas. None of it may end up in an element's
    // text, which is compared exactly below.
    for (size_t i = 0; i < texts.size(); ++i)
        document += (i == 0 ? "  " : " ,\n\t") + texts[i];
    // The comma before the closing bracket must not produce a seventh element.
    document += ",\n]";

    const auto elements = cb::UserLibrary::readDocument (juce::String::fromUTF8 (document.c_str()));

    // Has to be an ASSERT, since the loops and checks after it index elements by position.
    ASSERT_EQ (elements.size(), texts.size());
    // Index 1 has an unknown quality, 2 an unknown scale, 4 repeats the id of index 0, and 5 is
    // not an object. The first holder of a repeated id stays readable.
    const std::vector<bool> readable { true, false, false, true, false, false };
    for (size_t i = 0; i < texts.size(); ++i)
    {
        SCOPED_TRACE (texts[i]);
        EXPECT_EQ (elements[i].text.toStdString(), texts[i]);
        EXPECT_EQ (elements[i].entry.has_value(), readable[i]);
        // An element has either an entry or a problem, never both and never neither.
        EXPECT_EQ (elements[i].problem.isEmpty(), readable[i]) << elements[i].problem;
    }
    EXPECT_EQ (elements[3].entry->genre, cb::Library::usersGenre()); // shown under My progressions
    EXPECT_EQ (elements[3].entry->scale, cb::Scale::Dorian);

    // Each reason once, with the entry's name (or its place when it has none).
    EXPECT_TRUE (elements[1].problem.contains ("\"Newer, [quality]\"") && elements[1].problem.contains ("maj13#11")) << elements[1].problem;
    EXPECT_TRUE (elements[2].problem.contains ("Hirajoshi")) << elements[2].problem;
    EXPECT_TRUE (elements[4].problem.contains ("\"Same id\"") && elements[4].problem.contains ("same id")) << elements[4].problem;
    // Places are counted from one, so index 5 is reported as "entry 6".
    EXPECT_TRUE (elements[5].problem.contains ("entry 6")) << elements[5].problem;

    // Written back, every element is its own text again.
    const auto again = cb::UserLibrary::readDocument (cb::UserLibrary::writeDocument (elements));
    ASSERT_EQ (again.size(), texts.size());
    for (size_t i = 0; i < texts.size(); ++i)
        EXPECT_EQ (again[i].text.toStdString(), texts[i]);

    // A rename keeps what this version does not know about the entry.
    const auto renamed = cb::UserLibrary::renamed (elements[3], "Renamed");
    EXPECT_EQ (renamed.entry->name, "Renamed");
    // readDocument takes a whole array, so a single element's text needs brackets around it.
    const auto reread = cb::UserLibrary::readDocument ("[" + renamed.text + "]");
    ASSERT_TRUE (reread[0].entry.has_value());
    EXPECT_EQ (reread[0].entry->name, "Renamed");
    // The entry itself reports the user's genre, so finding "Pop" here shows that renaming edits
    // the stored text rather than writing the entry out afresh.
    EXPECT_TRUE (renamed.text.contains ("\"genre\": \"Pop\"")) << renamed.text;
    EXPECT_TRUE (cb::UserLibrary::renamed (elements[0], "Teal").text.contains ("\"colour\": \"teal\""));
}

TEST (UserLibraryDocument, AWholeDocumentThatDoesNotParseIsDamaged)
{
    // An empty text, an array cut short, an object where the array belongs, and plain words. With
    // no array to split there are no elements to carry a problem, so the whole read throws.
    for (const auto* text : { "", "[{\"id\": \"my-1\"", "{\"id\": \"my-1\"}", "not json" })
    {
        SCOPED_TRACE (text);
        EXPECT_THROW (cb::UserLibrary::readDocument (text), cb::LibraryError);
    }
}

TEST (UserLibraryDocument, EveryElementOfADocumentIsFoundWithItsExactText)
{
    // The built-in document: 220 entries this reader refuses (their ids are
    // not the user's), with every kind of value and string in them.
    const auto builtIn = juce::String::fromUTF8 (BinaryData::library_json, BinaryData::library_jsonSize);
    const auto elements = cb::UserLibrary::readDocument (builtIn);
    // The same text is read by both routes, so the count from the full parser checks how
    // readDocument split it.
    ASSERT_EQ (elements.size(), cb::Library::fromJson (builtIn).entries.size());

    // Each element's text is a piece of the document, in order, and reads
    // back as the element it was.
    int from = 0;
    for (const auto& element : elements)
    {
        EXPECT_FALSE (element.entry.has_value());
        // Searching from the end of the previous match enforces document order. indexOf gives -1
        // when the text is not found, which the next check catches because from is never negative.
        const auto at = builtIn.indexOf (from, element.text);
        ASSERT_GE (at, from) << element.text;
        from = at + element.text.length();
        juce::var alone;
        ASSERT_TRUE (juce::JSON::parse (element.text, alone).wasOk()) << element.text;
        EXPECT_TRUE (alone.isObject());
    }
    const auto again = cb::UserLibrary::readDocument (cb::UserLibrary::writeDocument (elements));
    ASSERT_EQ (again.size(), elements.size());
    for (size_t i = 0; i < again.size(); ++i)
        EXPECT_EQ (again[i].text, elements[i].text);

    // Strings that hold the characters the split looks for, quoted either way, and nesting.
    const juce::String tricky (R"([ "a,]", 'b\',}', {"c": [1, {"d": "\\"}]} , [[]], null ,])");
    // Five elements, with a trailing comma that adds none. In the second, the escaped quote must
    // not end the string. In the third, the backslash is itself escaped, so the quote after it
    // does close the string; taking that quote as escaped would run the string on past the closing
    // braces.
    const auto pieces = cb::UserLibrary::readDocument (tricky);
    ASSERT_EQ (pieces.size(), 5u);
    EXPECT_EQ (pieces[0].text, R"("a,]")");
    EXPECT_EQ (pieces[1].text, R"('b\',}')");
    EXPECT_EQ (pieces[2].text, R"({"c": [1, {"d": "\\"}]})");
    EXPECT_EQ (pieces[3].text, "[[]]");
    EXPECT_EQ (pieces[4].text, "null");
}
