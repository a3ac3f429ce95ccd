/*
 * Application entry: OnInit stores StartLumora's result and always returns true.
 */
#include "app/MyApp.h"

wxIMPLEMENT_APP(MyApp);

bool MyApp::OnInit()
{
    m_started = StartLumora();
    return true;
}
