/*
 * Answers version and extension questions about a GL context from its two strings:
 * ParseGLCapabilities fills the struct once, and AtLeast and Has only read it afterwards.
 */
#include "render/core/GLCapabilities.h"

#include <charconv>
#include <cstring>

bool GLCapabilities::AtLeast(int wantMajor, int wantMinor) const
{
    return major > wantMajor || (major == wantMajor && minor >= wantMinor);
}

bool GLCapabilities::Has(std::string_view extension) const
{
    if (extension.empty())
        return false;
    std::string_view rest = extensions;
    while (!rest.empty()) {
        const size_t start = rest.find_first_not_of(' ');
        if (start == std::string_view::npos)
            break;
        rest.remove_prefix(start);
        // The last name has no blank after it, so find gives npos and the name runs to the end of
        // rest.
        const size_t end = std::min(rest.find(' '), rest.size());
        if (rest.substr(0, end) == extension)
            return true;
        rest.remove_prefix(end);
    }
    return false;
}

GLCapabilities ParseGLCapabilities(const char* version, const char* extensions)
{
    GLCapabilities caps;
    if (extensions)
        caps.extensions = extensions;
    if (!version)
        return caps;

    const char* end = version + std::strlen(version);
    int major = 0, minor = 0;
    auto [afterMajor, majorError] = std::from_chars(version, end, major);
    // A version with no dot after the major number, such as "4", leaves 0.0; the minor number may
    // be followed by anything, so "4.5 (Core)" gives 4.5.
    if (majorError != std::errc() || afterMajor == end || *afterMajor != '.')
        return caps;
    auto [afterMinor, minorError] = std::from_chars(afterMajor + 1, end, minor);
    if (minorError != std::errc())
        return caps;
    caps.major = major;
    caps.minor = minor;
    return caps;
}
