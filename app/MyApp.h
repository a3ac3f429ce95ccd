#pragma once

#include <wx/app.h>
#include <wx/intl.h>

class FrameMain_cls;

// Performs the window-creating half of start-up. Deleting it leaves the window alone: the
// toolkit destroys top-level windows itself.
class MainWindowHolder {
public:
    MainWindowHolder();
    FrameMain_cls* frame = nullptr;
};

class MyApp : public wxApp {
public:
    MyApp();
    bool OnInit() override;
    int OnExit() override;

private:
    wxLocale m_locale;
    MainWindowHolder* m_holder = nullptr;
};
