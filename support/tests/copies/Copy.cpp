// A stand-in for a deliverable that carries its own copy of the support library.
#include "support/version/VersionBlock.h"

extern "C" __attribute__((visibility("default"))) void copyInitialise(const char* name, const char* module)
{
    Helmid::CVersionBlock::initialise(name, module, false, false);
}

extern "C" __attribute__((visibility("default"))) const char* copyApplicationName()
{
    static std::string name;
    name = Helmid::CVersionBlock::getApplicationName();
    return name.c_str();
}

extern "C" __attribute__((visibility("default"))) void copyUninitialise()
{
    Helmid::CVersionBlock::uninitialise();
}
