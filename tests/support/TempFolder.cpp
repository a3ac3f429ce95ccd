/*
 * Creates each test's own temporary folder and removes it again, and switches the working folder
 * for a scope. TempFolder lets mkdtemp pick a unique name from the tag. Its destructor first gives
 * the owner write access throughout the tree and then deletes everything, ignoring errors.
 * WorkingFolder records the current folder before switching and returns to it on destruction.
 */
#include "support/TempFolder.h"

#include <stdlib.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <stdexcept>
#include <vector>

namespace fs = std::filesystem;

namespace {

// A test may leave a folder read-only (to make saving fail); its entries can only be removed
// once its owner may write it again.
void MakeWritable(const fs::path& folder)
{
    // Errors are swallowed because this runs from a destructor.
    std::error_code ignored;
    fs::permissions(folder, fs::perms::owner_all, fs::perm_options::add, ignored);
    for (auto entry = fs::recursive_directory_iterator(folder, ignored); entry != fs::recursive_directory_iterator();
         entry.increment(ignored)) {
        // Before the iterator descends into it.
        if (entry->is_directory(ignored) && !entry->is_symlink(ignored))
            fs::permissions(entry->path(), fs::perms::owner_all, fs::perm_options::add, ignored);
    }
}

}  // namespace

TempFolder::TempFolder(const std::string& tag)
{
    const std::string pattern = "/tmp/lumora-" + tag + "-XXXXXX";
    // mkdtemp rewrites the six X's in place, so it needs a writable, null-terminated buffer.
    std::vector<char> name(pattern.begin(), pattern.end());
    name.push_back('\0');
    if (!mkdtemp(name.data()))
        throw std::runtime_error("cannot make a temporary folder " + pattern + ": " + std::strerror(errno));
    m_path = name.data();
}

TempFolder::~TempFolder()
{
    // This must run first, since read-only folders would keep remove_all from deleting their
    // entries.
    MakeWritable(m_path);
    std::error_code ignored;
    fs::remove_all(m_path, ignored);
}

std::string TempFolder::Write(const std::string& name, const std::string& bytes) const
{
    const std::string path = Path(name);
    // The temporary stream closes at the end of this statement, so the file is complete before its
    // path is returned.
    std::ofstream(path, std::ios::binary) << bytes;
    return path;
}

// The old folder is captured in the initializer, before the change below.
WorkingFolder::WorkingFolder(const std::string& folder) : m_previous(fs::current_path().string())
{
    std::error_code error;
    fs::current_path(folder, error);
    if (error)
        throw std::runtime_error("cannot enter " + folder + ": " + error.message());
}

WorkingFolder::~WorkingFolder()
{
    std::error_code ignored;
    fs::current_path(m_previous, ignored);
}
