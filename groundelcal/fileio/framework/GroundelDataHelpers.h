#pragma once

#include "groundelcal/fileio/framework/DataItemHelper.h"

#include <memory>
#include <string>
#include <vector>

class GroundelData;

namespace Tarvex::Data
{
class CHistory;
class CUnit;
} // namespace Tarvex::Data

// Every module of a model file, in the order a file is written; it owns the module objects.
// It lives for one save, or for one JSON open (to find modules by their description).
class GroundelDataHelpers : public Tarvex::CTvDocArgs
{
public:
    GroundelDataHelpers(Tarvex::Data::CHistory& history, Tarvex::Data::CUnit& units, GroundelData& data,
                        const std::string& programVersion);
    GroundelDataHelpers(const GroundelDataHelpers&) = delete;
    GroundelDataHelpers& operator=(const GroundelDataHelpers&) = delete;
    ~GroundelDataHelpers() override;

    // The modules in file order; the registry keeps them, the list only names them.
    const std::vector<Tarvex::Data::DataItemHelper*>& Get() const { return m_view; }
    // The header of the module with that description; identifier 0 when there is none.
    virtual const Tarvex::Data::CKeyParam& KeyFromDescripton(const std::string& description) const;
    // The registered module of a key; null when none is registered.
    Tarvex::Data::DataItemHelper* Find(Tarvex::Data::Key key) const;

    // Non-zero until a units module has been read through this registry.
    int UnitsFlag() const { return m_iUnitsFlag; }

private:
    std::vector<std::unique_ptr<Tarvex::Data::DataItemHelper>> m_helpers;
    std::vector<Tarvex::Data::DataItemHelper*> m_view;
    int m_iUnitsFlag = 1;
};
