/*
 * The toolkit's application object; it keeps what start-up made alive.
 */
#pragma once

#include <wx/app.h>

#include "app/ui/Startup.h"

class MyApp : public wxApp {
public:
    bool OnInit() override;

private:
    StartedLumora m_started;
};
