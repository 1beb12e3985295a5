// Hands any UTF-8 text to cb::Library::fromJson: it must return a library or
// throw one of the loader's messages (cb::LibraryError), and nothing else;
// ASan and UBSan watch JUCE's JSON reader behind the loader's check. Bytes
// that are not UTF-8 never become a juce::String (see library/Utf8.h). The
// user's document reader gets the same text: what it keeps of each element
// must read back as the same elements once written.
#include "engine/LibraryError.h"
#include "library/Library.h"
#include "library/UserLibrary.h"
#include "library/Utf8.h"

#include <cstdio>
#include <cstdlib>
#include <set>

namespace
{
[[noreturn]] void fail (const char* what, const std::string& detail)
{
    std::fprintf (stderr, "LibraryFuzzer: %s: %s\n", what, detail.c_str());
    std::abort();
}

bool startsWith (const std::string& text, const char* prefix)
{
    return text.rfind (prefix, 0) == 0;
}

void checkMessage (const cb::LibraryError& error)
{
    const std::string message = error.what();
    const bool known = startsWith (message, "library: invalid JSON: ")
                    || message == "library: top level must be an array"
                    || (! error.label().empty() && message == cb::LibraryError::entryPrefix (error.label()) + error.detail());
    if (! known)
        fail ("not one of the loader's messages", message);
}

void checkLibrary (const cb::Library& library)
{
    std::set<std::string> ids;
    for (const auto& entry : library.entries)
    {
        if (entry.id.empty() || ! ids.insert (entry.id).second)
            fail ("an empty or repeated id", entry.id);
        if (entry.chords.size() < 2 || entry.chords.size() > 8 || entry.bars.size() != entry.chords.size())
            fail ("chords and bars do not match", entry.id);
        for (const auto& melody : entry.topline)
            for (const auto& note : melody)
                if (note.velocity < 1 || note.velocity > 127 || note.semis < -24 || note.semis > 36)
                    fail ("a top-line note out of range", entry.id);
    }
}
void checkUserDocument (const juce::String& text)
{
    try
    {
        const auto elements = cb::UserLibrary::readDocument (text);
        const auto again = cb::UserLibrary::readDocument (cb::UserLibrary::writeDocument (elements));
        if (again.size() != elements.size())
            fail ("the user's document has other elements once written", std::to_string (elements.size()));
        for (size_t i = 0; i < again.size(); ++i)
            if (again[i].text != elements[i].text || again[i].entry.has_value() != elements[i].entry.has_value())
                fail ("an element of the user's document changed once written", elements[i].text.toStdString());
    }
    catch (const cb::LibraryError& error)
    {
        checkMessage (error);
    }
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput (const uint8_t* data, size_t size)
{
    const auto text = cb::stringFromUtf8 (reinterpret_cast<const char*> (data), size);
    if (! text.has_value())
        return 0;

    try
    {
        checkLibrary (cb::Library::fromJson (*text));
    }
    catch (const cb::LibraryError& error)
    {
        checkMessage (error);
    }
    checkUserDocument (*text);
    return 0;
}
