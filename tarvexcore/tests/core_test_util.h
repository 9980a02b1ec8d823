#pragma once

#include "tarvex/core/base_exception.h"

#include <gtest/gtest.h>

#include <string>

// Runs f and checks that it throws error_in_tarvex_core carrying exactly `message`.
template <typename F> void ExpectCoreError(F&& f, const std::string& message)
{
    try
    {
        f();
        ADD_FAILURE() << "no exception; expected: " << message;
    }
    catch (const tarvex::core::error_in_tarvex_core& e)
    {
        EXPECT_EQ(std::string(e.what()), "There was an error in tarvex-core: " + message);
    }
}
