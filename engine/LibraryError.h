#pragma once

#include <stdexcept>
#include <string>

namespace cb
{

/** The one error the engine reports: a library document that cannot be
    loaded. what() is the complete, exact message shown to nobody but tests
    and the loader's caller.

    Two shapes of message exist:
    - document-level failures, thrown as they are:
          throw LibraryError ("library: top level must be an array");
    - entry failures, which carry the entry label as a prefix:
          throw LibraryError::forEntry (label, "not an object");
      giving  library entry '<label>': not an object

    Code that knows the label (degreeOffset(), the loader's per-entry checks)
    throws forEntry() directly, so the loader must NOT prefix again: let a
    LibraryError escape unchanged. If a check only has the bare message, build
    it without label and let the loader wrap it with forEntry(label, msg).
    detail() returns the message without the prefix, label() the entry label
    (empty for document-level failures). */
class LibraryError : public std::runtime_error
{
public:
    explicit LibraryError (const std::string& message)
        : std::runtime_error (message), detailText (message)
    {
    }

    static LibraryError forEntry (const std::string& entryLabel, const std::string& message)
    {
        return LibraryError (entryLabel, message);
    }

    /** "library entry '<label>': " */
    static std::string entryPrefix (const std::string& entryLabel)
    {
        return "library entry '" + entryLabel + "': ";
    }

    const std::string& detail() const noexcept { return detailText; }
    const std::string& label() const noexcept { return labelText; }

private:
    LibraryError (const std::string& entryLabel, const std::string& message)
        : std::runtime_error (entryPrefix (entryLabel) + message),
          detailText (message),
          labelText (entryLabel)
    {
    }

    std::string detailText;
    std::string labelText;
};

} // namespace cb
