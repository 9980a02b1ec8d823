#pragma once

// The read-only point lists of the background POLYLINE and LWPOLYLINE dialogs. Nothing can be
// typed, inserted or deleted; Enter moves on like Tab.

#include "tvdata/model/Background.h"
#include "tvutil/units/Unit.h"
#include "tvwin/core/table/TableView.h"

namespace Groundel::Tables
{

class CTableDlgBackgCoordsBase : public Tarvex::CTableDlg
{
public:
    CTableDlgBackgCoordsBase(const Tarvex::Data::CUnit& units, bool withZ, int helpContext)
        : m_units(units), m_withZ(withZ), m_helpContext(helpContext)
    {
    }
    void CreateTableView() override;
    bool ProcessKeys(int key, bool down) override;
    bool OnRButtonClickedRowCol(int, int) override { return false; }
    int HelpContext() const { return m_helpContext; }

protected:
    virtual int NumPoints() const = 0;
    double Factor() const { return m_units.Conversion(Tarvex::dimLength); }

private:
    // A copy: a caller may hand the units of a value that is gone before the table is drawn.
    Tarvex::Data::CUnit m_units;
    bool m_withZ;
    int m_helpContext;
};

class CTableDlgBackgPolyCoords : public CTableDlgBackgCoordsBase
{
public:
    CTableDlgBackgPolyCoords(const Tarvex::Data::CDXFPolyline& entity, const Tarvex::Data::CUnit& units,
                             bool /*flag*/ = false, int helpContext = 0)
        : CTableDlgBackgCoordsBase(units, true, helpContext), m_entity(entity)
    {
    }
    void LoadRec(int n) override;

protected:
    int NumPoints() const override { return static_cast<int>(m_entity.GetPoints().size()); }

private:
    Tarvex::Data::CDXFPolyline m_entity;
};

class CTableDlgBackgLWPolyCoords : public CTableDlgBackgCoordsBase
{
public:
    CTableDlgBackgLWPolyCoords(const Tarvex::Data::CDXFLWPolyline& entity, const Tarvex::Data::CUnit& units,
                               bool /*flag*/ = false, int helpContext = 0)
        : CTableDlgBackgCoordsBase(units, false, helpContext), m_entity(entity)
    {
    }
    void LoadRec(int n) override;

protected:
    int NumPoints() const override { return static_cast<int>(m_entity.GetPoints().size()); }

private:
    Tarvex::Data::CDXFLWPolyline m_entity;
};

} // namespace Groundel::Tables
