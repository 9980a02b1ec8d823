// The toolkit's native renderer is made once per process and keeps a reference to the generic
// renderer it hands a header's label and sort arrow to. The toolkit deletes that generic
// renderer when it is cleaned up, and makes a new one when it starts again: a process that
// starts the toolkit a second time (an embedding host, a test program that runs the program's
// sessions one after another) would draw the next list or grid header with the freed one and
// crash. The generic renderer the native one refers to is kept for the process's life instead.

#include <wx/module.h>
#include <wx/renderer.h>

#include <dlfcn.h>

namespace
{

class CRendererLifetime : public wxModule
{
public:
    CRendererLifetime()
    {
        // Started after the module that owns the generic renderer, cleaned up before it.
        AddDependency("wxGenericRendererModule");
    }

    bool OnInit() override
    {
        // The native renderer is made now, so that the generic renderer it holds is this
        // start's, the one OnExit keeps.
        wxRendererNative::GetDefault();
        return true;
    }

    void OnExit() override
    {
        static bool kept = false;
        if (kept)
        {
            return; // a later start's generic renderer: nothing refers to it past the cleanup
        }
        // The toolkit's own pointer to it, taken out of its hands so that its cleanup leaves
        // the object alone; the next start makes a generic renderer of its own.
        auto** generic = reinterpret_cast<wxRendererNative**>(
            ::dlsym(RTLD_DEFAULT, "_ZN17wxRendererGeneric18sm_rendererGenericE"));
        if (generic != nullptr && *generic != nullptr)
        {
            *generic = nullptr;
            kept = true;
        }
    }

private:
    wxDECLARE_DYNAMIC_CLASS(CRendererLifetime);
};

wxIMPLEMENT_DYNAMIC_CLASS(CRendererLifetime, wxModule);

} // namespace
