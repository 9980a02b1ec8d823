#include "SupportFixture.h"
#include "TestPaths.h"

#include <dlfcn.h>

namespace
{
using Copies = SupportTest;

// Loaded into the global scope, as libraries a program links against are, so that a copy
// whose symbols were visible would bind to the first one loaded. They stay loaded, as a
// program's libraries do.
struct CCopy
{
    explicit CCopy(const char* file) : handle(::dlopen(file, RTLD_NOW | RTLD_GLOBAL))
    {
        if (handle != nullptr)
        {
            initialise =
                reinterpret_cast<void (*)(const char*, const char*)>(::dlsym(handle, "copyInitialise"));
            name = reinterpret_cast<const char* (*)()>(::dlsym(handle, "copyApplicationName"));
            uninitialise = reinterpret_cast<void (*)()>(::dlsym(handle, "copyUninitialise"));
        }
    }
    void* handle;
    void (*initialise)(const char*, const char*) = nullptr;
    const char* (*name)() = nullptr;
    void (*uninitialise)() = nullptr;
};

TEST_F(Copies, EveryLibraryKeepsItsOwnState)
{
    CCopy a(SUPPORT_COPY_A);
    CCopy b(SUPPORT_COPY_B);
    ASSERT_NE(a.handle, nullptr) << ::dlerror();
    ASSERT_NE(b.handle, nullptr) << ::dlerror();
    ASSERT_TRUE(a.initialise && a.name && b.initialise && b.name);
    // The library's own functions stay inside each copy.
    EXPECT_EQ(::dlsym(a.handle, "_ZN6Helmid13CVersionBlock18getApplicationNameEv"), nullptr);

    const std::string module = writeModule("bin", "Groundel");
    a.initialise("Pellar copy", module.c_str());
    EXPECT_STREQ(a.name(), "Pellar copy");
    EXPECT_STREQ(b.name(), "");
    EXPECT_EQ(Helmid::CVersionBlock::getApplicationName(), "");

    b.initialise("Vistane copy", module.c_str());
    Helmid::CVersionBlock::initialise("Groundel", module, false, false);
    EXPECT_STREQ(a.name(), "Pellar copy");
    EXPECT_STREQ(b.name(), "Vistane copy");
    EXPECT_EQ(Helmid::CVersionBlock::getApplicationName(), "Groundel");
    a.uninitialise();
    b.uninitialise();
    EXPECT_EQ(Helmid::CVersionBlock::getApplicationName(), "Groundel");
}

} // namespace
