#pragma once

#include <cstdlib>
#include <string>

namespace testing_support
{

/** The command of a Python interpreter that has Debian's python3-mido, the
    independent MIDI reader the tests check written files with, or empty if
    there is none. The system interpreter is tried too, for machines where
    python3 on the path is another installation. */
inline std::string pythonWithMido()
{
    for (const auto* candidate : { "python3", "/usr/bin/python3" })
        if (std::system ((std::string (candidate) + " -c 'import mido' > /dev/null 2>&1").c_str()) == 0)
            return candidate;
    return {};
}

} // namespace testing_support
