/*
 * Holds the one shared pointer to the dialog factory in use, which starts at, and falls back to, a
 * factory that cancels.
 */
#include "groundel/core/tableseam/DialogFactory.h"

namespace Groundel::Tables
{

namespace
{

class CCancellingFactory : public IRecordDialogFactory
{
public:
    std::optional<Tarvex::Data::CPolylinePlus> EditPolyline(int, const Tarvex::Data::CPolylinePlus&,
                                                            const Tarvex::Data::CUnit&) override
    {
        return std::nullopt;
    }
    std::optional<std::string> EditString(const std::string&, const std::string&, const std::string&) override
    {
        return std::nullopt;
    }
};

CCancellingFactory g_cancelling;
IRecordDialogFactory* g_factory = &g_cancelling;

} // namespace

IRecordDialogFactory& DialogFactory()
{
    return *g_factory;
}

IRecordDialogFactory* SetDialogFactory(IRecordDialogFactory* factory)
{
    // The built-in factory is reported as null, so passing the result back to SetDialogFactory
    // restores the earlier state, the cancelling factory included.
    IRecordDialogFactory* previous = g_factory == &g_cancelling ? nullptr : g_factory;
    g_factory = factory ? factory : &g_cancelling;
    return previous;
}

} // namespace Groundel::Tables
