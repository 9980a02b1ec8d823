#include "groundel/app/GroundelApp.h"

#include <cstdlib>

int main(int argc, char** argv)
{
    // Every GL view needs GLX, which Debian's GLEW alone provides: run on X11 (or XWayland)
    // unless the user chose a backend.
    ::setenv("GDK_BACKEND", "x11", 0);
    wxApp::SetInstance(new CGroundelApp);
    return wxEntry(argc, argv);
}
