#pragma once

#include <string>

// One argument for a shell command line, in single quotes (a quote inside is closed,
// escaped and reopened), so paths with spaces or quotes reach the host unchanged.
inline std::string quote(const std::string& arg)
{
    std::string out = "'";
    for (char c : arg)
        out += c == '\'' ? std::string("'\\''") : std::string(1, c);
    return out + "'";
}
