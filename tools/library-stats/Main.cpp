// library-stats <library.json>
// Prints every figure of the document and exits with 1 when any of them
// differs from the shipped library's, naming each one.
#include "LibraryStats.h"

#include "library/Utf8.h"

#include <cstring>
#include <iostream>

int main (int argc, char* argv[])
{
    if (argc != 2)
    {
        std::cerr << "usage: library-stats <library.json>\n";
        return 2;
    }

    const auto path = cb::stringFromUtf8 (argv[1], std::strlen (argv[1]));
    if (! path.has_value())
    {
        std::cerr << "library-stats: the file name is not UTF-8 text\n";
        return 2;
    }

    const auto file = juce::File::getCurrentWorkingDirectory().getChildFile (*path);
    const auto stats = cb::libraryStatsForFile (file);
    std::cout << stats.report();

    const auto failures = stats.failures();
    if (failures.empty())
    {
        std::cout << "all " << stats.figures.size() << " figures as expected\n";
        return 0;
    }

    std::cout << failures.size() << " figure(s) differ:\n";
    for (const auto& name : failures)
        std::cout << "  " << name << "\n";
    return 1;
}
