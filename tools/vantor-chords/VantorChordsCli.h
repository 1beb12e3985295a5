#pragma once

#include <ostream>
#include <string>
#include <vector>

namespace vantorcli
{

/** Exit statuses of the program. */
enum ExitStatus
{
    exitOk = 0,
    exitFailed = 1,   // the file could not be written
    exitBadInput = 2  // bad command line: one-line message, nothing written
};

/** Runs the command line (without the program name), writing results to out
    and messages to err; returns the exit status. Any text at all is safe:
    an argument that is not UTF-8 (or holds a zero byte) is bad input like
    any other. Needs JUCE's message manager (the plug-in's processor is
    built to read parameters). */
int run (const std::vector<std::string>& args, std::ostream& out, std::ostream& err);

} // namespace vantorcli
