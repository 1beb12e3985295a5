#pragma once

#include <stdexcept>
#include <string>

namespace vantorcli
{

/** Bad command-line input. The message is one line naming the bad option or
    value and what would have been accepted; the program exits with 2. */
struct UsageError : std::runtime_error
{
    using std::runtime_error::runtime_error;
};

} // namespace vantorcli
