/*
 * Writes each modified document's recovery bytes into a folder made on first need, and removes a
 * document's file once it is no longer modified. A one-shot timer, made lazily, calls the owner's
 * callback, which is expected to call Keep; Keep and Release both stop it first, and RemoveAll
 * stops it through Release. After one failed write nothing more is written in the keeper's life,
 * but unmodified documents still have their files removed.
 */
#include "app/core/RecoveryKeeper.h"

#include <wx/timer.h>

namespace {

// How long after the typing stops unsaved texts are written.
constexpr int kKeepDelayMs = 2000;

class DueTimer : public wxTimer {
public:
    explicit DueTimer(std::function<void()> due) : m_due(std::move(due)) {}
    void Notify() override { m_due(); }

private:
    std::function<void()> m_due;
};

}  // namespace

RecoveryKeeper::RecoveryKeeper(const wxString& root, std::vector<wxString> names, std::function<void()> due)
    : m_root(root), m_names(std::move(names)), m_due(std::move(due)), m_written(m_names.size())
{
}

RecoveryKeeper::~RecoveryKeeper() = default;

void RecoveryKeeper::Schedule()
{
    if (!m_timer)
        m_timer = std::make_unique<DueTimer>(m_due);
    m_timer->StartOnce(kKeepDelayMs);
}

bool RecoveryKeeper::Keep(const std::vector<UnsavedDocument>& documents)
{
    if (m_timer)
        m_timer->Stop();
    // Documents past the names given at construction are skipped, and so are names with no
    // document; m_written always has one entry per name.
    for (size_t index = 0; index < documents.size() && index < m_names.size(); ++index) {
        const UnsavedDocument& document = documents[index];
        if (!document.modified) {
            if (!m_written[index].empty() && m_folder)
                m_folder->Remove(m_names[index]);
            m_written[index].clear();
            continue;
        }
        const std::string bytes = RecoveryFileBytes(document.stage);
        // Comparing with the last written bytes keeps an unchanged text from being written again
        // at every pause in the typing.
        if (bytes == m_written[index] || m_failed)
            continue;
        if (!m_folder)
            m_folder = RecoveryFolder::Create(m_root);
        if (!m_folder || !m_folder->WriteBytes(m_names[index], bytes)) {
            m_failed = true;
            return false;
        }
        m_written[index] = bytes;
    }
    return true;
}

void RecoveryKeeper::RemoveAll()
{
    if (m_folder)
        m_folder->RemoveAll();
    Release();
}

void RecoveryKeeper::Release()
{
    if (m_timer)
        m_timer->Stop();
    m_folder.reset();
    m_written.assign(m_names.size(), std::string());
}

wxString RecoveryKeeper::Path() const
{
    return m_folder ? m_folder->Path() : wxString();
}
