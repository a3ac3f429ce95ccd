/*
 * The wxWidgets application object, holding StartedLumora's result as a member.
 */
#pragma once

#include <wx/app.h>

#include "app/Startup.h"

class MyApp : public wxApp {
public:
    bool OnInit() override;

private:
    StartedLumora m_started;
};
