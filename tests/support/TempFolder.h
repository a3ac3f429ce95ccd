#pragma once
// Temporary folders for tests: each its own, made fresh and removed with everything in it,
// so no test sees another's files, the user's, or what a failed run left behind.

#include <string>

#include <wx/string.h>

class TempFolder {
public:
    // Makes /tmp/lumora-<tag>-XXXXXX: always two levels below the root, with a short path,
    // as tests that name /dev through ../.. or keep paths in fixed buffers expect.
    // Throws std::runtime_error when it cannot: GoogleTest reports that as the test failing.
    explicit TempFolder(const std::string& tag = "test");
    // Removes the folder and everything below it, folders a test made read-only included.
    ~TempFolder();
    TempFolder(const TempFolder&) = delete;
    TempFolder& operator=(const TempFolder&) = delete;

    const std::string& Path() const { return m_path; }
    // The path of name inside the folder; nothing is made.
    std::string Path(const std::string& name) const { return m_path + "/" + name; }
    std::string Path(const char* name) const { return Path(std::string(name)); }
    // The same for the window tests' names; UTF-8 on disk.
    wxString Path(const wxString& name) const { return wxString::FromUTF8(Path(std::string(name.utf8_str()))); }
    // Makes the file name inside the folder holding exactly bytes; gives its path.
    std::string Write(const std::string& name, const std::string& bytes) const;

private:
    std::string m_path;
};

// Makes folder the working folder while it lives, and the one before it again afterwards,
// however the test leaves the scope. Throws std::runtime_error when folder cannot be entered.
class WorkingFolder {
public:
    explicit WorkingFolder(const std::string& folder);
    ~WorkingFolder();
    WorkingFolder(const WorkingFolder&) = delete;
    WorkingFolder& operator=(const WorkingFolder&) = delete;

private:
    std::string m_previous;
};
