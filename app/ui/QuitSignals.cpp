#include "app/ui/QuitSignals.h"

#include <unistd.h>

#include <csignal>
#include <cstdio>

#include <wx/app.h>
#include <wx/modalhook.h>

#include "app/ui/FrameMain_cls.h"

namespace {

class OpenModals : public wxModalDialogHook {
public:
    static OpenModals& Hook()
    {
        static OpenModals hook;
        return hook;
    }
    bool Any() const { return m_open > 0; }

private:
    OpenModals() { Register(); }
    int Enter(wxDialog*) override
    {
        ++m_open;
        return wxID_NONE;
    }
    void Exit(wxDialog*) override { --m_open; }

    int m_open = 0;
};

}  // namespace

bool AnyModalOpen()
{
    return OpenModals::Hook().Any();
}

void CloseTopWindowOnQuitSignals()
{
    const auto close = [](int) {
        wxWindow* const top = wxTheApp->GetTopWindow();
        if (AnyModalOpen()) {
            // A dialog's own loop would hold the close until someone answers it, and at a
            // logout or a kill nobody will. What a close keeps for recovery goes to disk now
            // and the process ends here; a leftover offered at start stays where it is, for
            // the next start (its lock goes with the process).
            if (auto* frame = dynamic_cast<FrameMain_cls*>(top))
                frame->WriteRecovery();
            std::fflush(nullptr);
            _exit(0);
        }
        if (top)
            top->Close(true);
        // The window is deleted on the next idle pass; make sure there is one.
        wxWakeUpIdle();
    };
    wxTheApp->SetSignalHandler(SIGTERM, close);
    wxTheApp->SetSignalHandler(SIGINT, close);
}
