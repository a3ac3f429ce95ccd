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
    bool Acted() const { return m_acted; }

private:
    void Notify() override
    {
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
    bool m_acted = false;
};
