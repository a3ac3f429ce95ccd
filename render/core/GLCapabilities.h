#pragma once
// What a GL context offers, read from its version and extension strings. Needed because
// the by-name lookup of GLX answers every name with a callable stub, so a non-null pointer
// proves nothing about the driver.

#include <string>
#include <string_view>

struct GLCapabilities {
    int major = 0;
    int minor = 0;
    std::string extensions;  // blank-separated, as glGetString(GL_EXTENSIONS) gives them

    bool AtLeast(int wantMajor, int wantMinor) const;
    // Whole-name match: "GL_ARB_multitexture" does not match "GL_ARB_multitexture_foo".
    bool Has(std::string_view extension) const;
};

// Reads "major.minor" from the start of a GL_VERSION string such as
// "4.5 (Compatibility Profile) Mesa 22.3.6". Anything unreadable gives 0.0, which no
// requirement accepts. A null pointer (no current context) is unreadable.
GLCapabilities ParseGLCapabilities(const char* version, const char* extensions);
