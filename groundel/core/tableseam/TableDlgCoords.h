#pragma once

// A small grid of (x, y, z) rows inside a form: it edits its own copy of the rows and tells
// the form after every change, so the form can refit its curve.

#include "tvdata/geometry/Vec.h"
#include "tvutil/units/Unit.h"
#include "tvwin/core/table/TableView.h"

#include <string>
#include <utility>
#include <vector>

namespace Groundel::Tables
{

inline constexpr const char* kXNegative = "x values must not be negative";
inline constexpr const char* kYNegative = "y values must not be negative";

// The form that owns the grid.
class ICoordsOwner
{
public:
    virtual ~ICoordsOwner() = default;
    virtual void OnDataCoordsChanged(const std::vector<Vec3<double>>& rows) = 0;
};

// How many lines a caption takes when its words are laid greedily into lines of `width`
// characters; a word longer than a line is passed over.
int CaptionLines(const std::string& caption, int width);

class CTableDlgCoords : public Tarvex::CTableDlg
{
public:
    CTableDlgCoords() = default;
    CTableDlgCoords(ICoordsOwner* owner, const Tarvex::Data::CUnit* units, int dimension, std::string title,
                    std::vector<std::string> captions, int width = 8, int decimals = 3);

    void CreateTableView() override;
    void LoadRec(int n) override;
    void SaveRec(int n) override;
    void MoveRec(int type, int first, int last, int count) override;
    bool ValidateField(int n, int field) override;
    void OnEditPaste() override;
    // A key typed in the grid: Ctrl+V pastes (and is consumed); true when consumed.
    bool PreTranslateKey(int key, bool ctrlDown);

    std::vector<Vec3<double>>& Rows() { return m_rows; }
    void SetYLocked(bool locked) { m_yLocked = locked; }
    void SetEditable(bool editable) { m_editable = editable; }
    // Column titles of the next rebuild.
    void SetCaptions(std::vector<std::string> captions)
    {
        m_captions = std::move(captions);
        m_captions.resize(3);
    }

private:
    double Factor() const;
    void Notify();

    ICoordsOwner* m_owner = nullptr;
    const Tarvex::Data::CUnit* m_units = nullptr;
    int m_dimension = 0;
    std::string m_title = "Untitled";
    std::vector<std::string> m_captions{"x", "y", "z"};
    bool m_yLocked = false;
    bool m_editable = true;
    bool m_notify = true;
    int m_width = 8;
    int m_decimals = 3;
    std::vector<Vec3<double>> m_rows;
};

} // namespace Groundel::Tables
