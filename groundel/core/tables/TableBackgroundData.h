#pragma once

// The grid of the model's background drawing, one read-only row per entity, with the commands
// that act on the drawing as a whole: delete the selected entities, delete all, translate all
// and crop to a box. The drawing is not analysed, so no results question and no undo; but it
// is saved with the model, so every change marks the document modified.

#include "groundel/core/tables/TableViewBase.h"

#include <functional>
#include <vector>

namespace Groundel::Tables
{

inline constexpr int kCmdBackgroundDelete = 32805;
inline constexpr int kCmdBackgroundDeleteAll = 32806;
inline constexpr int kCmdBackgroundTranslateAll = 32807;
inline constexpr int kCmdBackgroundCrop = 32808;

inline constexpr const char* kNothingCropped = "No DXF entities lie in the cropping volume. None have been deleted.";
inline constexpr const char* kCropped =
    "The following DXF entities have been deleted, being wholly or partly outside the cropping volume:\n\n\tLINEs\t\t%i\n\t"
    "POLYLINEs\t%i\n\tLWPOLYLINEs\t%i\n\tCIRCLEs\t\t%i";

class CTableBackgroundData : public CGroundelTableView
{
public:
    enum EField
    {
        kEntity = 1,
        kDescription = 2
    };
    explicit CTableBackgroundData(ITableDocument& doc);

    void CreateTableView() override;
    void LoadRec(int n) override;
    void MoveRec(int type, int first, int last, int count) override;
    bool DoUpdateTableView(const void* sender, long hint) override;
    bool OnRButtonClickedRowCol(int row, int col) override;
    // Any cell of a row, its "Ref." cell included, shows the entity: nothing here is edited.
    bool OnLButtonDblClkRowCol(int row, int col) override;

    // The commands of the context menu.
    virtual void DeleteAll();
    // `rows`: the records wholly selected in the grid, in any order.
    virtual void DeleteSelected(const std::vector<int>& rows);
    virtual void TranslateAll();
    virtual void Crop();

    // What the window does for the table: close its frame, show the context menu.
    void SetCloseWindow(std::function<void()> f) { m_closeWindow = std::move(f); }
    void SetShowMenu(std::function<void(int row)> f) { m_showMenu = std::move(f); }

protected:
    bool RunRecordDialog(int n) override;

private:
    Tarvex::Data::CDXFData& Drawing() { return Model().GetDXFData(); }
    // Hint 11 to the other views, the explorer's root refreshed, the document modified.
    void Changed();
    void CloseWindow();

    std::function<void()> m_closeWindow;
    std::function<void(int)> m_showMenu;
};

} // namespace Groundel::Tables
