#pragma once

#include <juce_core/juce_core.h>

#include <string>
#include <vector>

namespace cb
{

/** The figures of a progression-library document: counts, extremes, the
    written-out entries and the layout, each next to the figure the shipped
    library.json must have. Built without the library loader, so a document
    the loader would reject still gets a full report. */
struct LibraryStats
{
    struct Figure
    {
        std::string name;
        std::string actual;
        std::string expected;
        bool checked = true;  // false: printed for reference only

        bool matches() const { return ! checked || actual == expected; }
    };

    std::vector<Figure> figures;

    /** Names of the checked figures that differ, in report order. */
    std::vector<std::string> failures() const;

    /** One line per figure; a differing figure shows the expected value. */
    std::string report() const;
};

/** Counts every figure of a document given as text. Never throws: text that
    is not a JSON array yields a report whose first figure fails. */
LibraryStats libraryStats (const juce::String& documentText);

/** The same for a file read as UTF-8; a missing file, or one that is not
    UTF-8, fails one figure. */
LibraryStats libraryStatsForFile (const juce::File& file);

} // namespace cb
