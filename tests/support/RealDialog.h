#pragma once
// Drives a real modal dialog from inside its own modal loop: a timer looks for the dialog
// once it is shown and hands it to the test's action (which ends it, with simulated input or
// the dialog's own events). Use with RealDialogsAllowed.

#include <functional>

#include <wx/dialog.h>
#include <wx/timer.h>
#include <wx/toplevel.h>

template <class Dialog>
class WhenDialogShows : public wxTimer {
public:
    explicit WhenDialogShows(std::function<void(Dialog*)> action) : m_action(std::move(action)) { Start(20); }
    // For a dialog the toolkit keeps out of its list of top-level windows (GTK's native file
    // chooser): find says where it is, and it is handed over once shown, focused or not.
    WhenDialogShows(std::function<Dialog*()> find, std::function<void(Dialog*)> action)
        : m_action(std::move(action)), m_find(std::move(find))
    {
        Start(20);
    }
    bool Acted() const { return m_acted; }

private:
    void Notify() override
    {
        if (m_find) {
            Dialog* dialog = m_find();
            if (dialog && dialog->IsShown()) {
                Stop();
                m_acted = true;
                m_action(dialog);
            }
            return;
        }
        for (wxWindow* window : wxTopLevelWindows) {
            auto* dialog = dynamic_cast<Dialog*>(window);
            if (dialog && dialog->IsModal() && dialog->IsShownOnScreen() && dialog->IsActive()) {
                Stop();
                m_acted = true;
                m_action(dialog);
                return;
            }
        }
    }

    std::function<void(Dialog*)> m_action;
    std::function<Dialog*()> m_find;
    bool m_acted = false;
};
