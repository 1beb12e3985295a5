#pragma once

#include <cstdlib>
#include <optional>
#include <string>

namespace testing_support
{
/** Sets (or, with no value, removes) an environment variable for the life
    of the object, then puts back what was there. */
class ScopedEnvironment
{
public:
    ScopedEnvironment (const char* variableName, const std::optional<std::string>& value) : name (variableName)
    {
        if (const auto* old = std::getenv (name))
            previous = old;

        if (value.has_value())
            ::setenv (name, value->c_str(), 1);
        else
            ::unsetenv (name);
    }

    ~ScopedEnvironment()
    {
        if (previous.has_value())
            ::setenv (name, previous->c_str(), 1);
        else
            ::unsetenv (name);
    }

    ScopedEnvironment (const ScopedEnvironment&) = delete;
    ScopedEnvironment& operator= (const ScopedEnvironment&) = delete;

private:
    const char* name;
    std::optional<std::string> previous;
};
} // namespace testing_support
