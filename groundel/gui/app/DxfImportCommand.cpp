#include "groundel/gui/app/DxfImportCommand.h"

#include "groundel/gui/base/GroundelDoc.h"
#include "groundel/core/program/AppServices.h"
#include "groundel/core/exchange/DXFProcessor.h"
#include "groundel/core/document/DocumentFiles.h"
#include "groundel/core/document/ViewHints.h"
#include "groundel/core/dialogs/BackgroundDialogRules.h"
#include "groundel/core/tableseam/DialogFactory.h"
#include "groundel/core/document/UndoInputParts.h"
#include "tvwin/core/LogEvent.h"
#include "tvwin/core/PromptService.h"
#include "tvwin/UnitsFileDialog.h"

#include <fmt/printf.h>

#include <wx/utils.h>

#include <array>

namespace Groundel
{

namespace
{

constexpr unsigned kOpenFlags = 0x800806;

void Tell(CGroundelDoc& doc, long hint)
{
    doc.SendHint(hint);
    if (Groundel::IMainWindow* frame = Groundel::MainWindow())
    {
        frame->RefreshInputExplorer(doc, static_cast<int>(hint));
    }
}

} // namespace

void OnImportDXF(CGroundelDoc& doc)
{
    using namespace Tarvex::TvWin;
    Tarvex::TvWin::LogEvent("file::import::dxf");

    Tarvex::Data::CUnit drawingUnits;
    drawingUnits.SetCurSel(Tarvex::dimLength, doc.Files().Units().GetCurSel(Tarvex::dimLength));
    Tarvex::CUnitsFileDialog open(true, drawingUnits, {Tarvex::dimLength}, "dxf",
                                  std::string(doc.GetFilename().utf8_str()), kOpenFlags,
                                  "Drawing exchange files (*.dxf)|*.dxf||", "Import DXF");
    if (!open.DoModal())
    {
        return;
    }
    const std::string path = open.GetPathName();
    // Refused before the dialogs and the results question: a refused file changes nothing.
    if (const std::string refusal = Groundel::OpenRefusal(path); !refusal.empty())
    {
        MessageBox(refusal, kOk | kIconError);
        return;
    }

    // The file is read and checked before anything is asked: a drawing that cannot be read
    // costs neither the offsets nor the results. What it holds decides the results question.
    // It is read once: what was read here is what the model takes below.
    Tarvex::Data::CDXFData drawing;
    {
        std::string why;
        bool read = false;
        {
            wxBusyCursor wait;
            read = drawing.Import(path, drawingUnits, {0.0, 0.0, 0.0}, &why);
        }
        if (!read)
        {
            MessageBox(fmt::sprintf(kDxfReadFailure, path, why), kOk | kIconError);
            return;
        }
    }
    const bool backgroundOnly = CDXFProcessor::BackgroundOnly(drawing);

    GroundelData& model = doc.Data();
    Tarvex::Data::CDXFData& dxf = model.GetDXFData();
    const std::array<int, 4> before{dxf.NumLines(), dxf.NumPolylines(), dxf.NumLWPolylines(), dxf.NumCircles()};

    Dialogs::CTranslateLogic translate(drawingUnits);
    if (!Tables::DialogFactory().EditTranslate(translate, Dialogs::kTranslatePrompt))
    {
        return;
    }
    const Vec3<double> offset = translate.GetTranslation();

    // Asked only now, so that a Cancel in the dialogs above costs no results; they go once the
    // drawing has been read, so that a file that cannot be read costs none either. A drawing
    // that only adds background changes no result and does not ask.
    if (!backgroundOnly && !doc.Files().AskResultsInvalidation())
    {
        return;
    }

    // The drawing's records go to every kind of record list and to the background: the step
    // holds the whole input as it was.
    const Tables::CInputPartsBefore inputBefore(model, GroundelData::PART_ALL_INPUT);
    dxf.Take(drawing);
    if (!backgroundOnly)
    {
        doc.Files().DeleteResultsForEdit();
    }
    const std::array<int, 4> firstNew{before[0] + 1, before[1] + 1, before[2] + 1, before[3] + 1};
    for (int i = firstNew[0]; i <= dxf.NumLines(); ++i)
    {
        dxf.GetLine(i).Translate(offset);
    }
    for (int i = firstNew[1]; i <= dxf.NumPolylines(); ++i)
    {
        dxf.GetPolyline(i).Translate(offset);
    }
    for (int i = firstNew[2]; i <= dxf.NumLWPolylines(); ++i)
    {
        dxf.GetLWPolyline(i).Translate(offset);
    }
    for (int i = firstNew[3]; i <= dxf.NumCircles(); ++i)
    {
        dxf.GetCircle(i).Translate(offset);
    }

    // What stays background is counted before the passes take entities away: earlier
    // background on the layers would otherwise make "read less recognised" go negative.
    const std::array<int, 4> background = CDXFProcessor::StayingBackground(dxf, firstNew);
    const std::array<int, 3> records{model.NumUtilityDimensions(), model.NumAcceptanceCriteria(),
                                     model.NumRailAcceptanceCriteria()};
    CDXFProcessor processor(model);
    processor.ProcessLines();
    processor.ProcessPolylines();
    processor.ProcessLWPolylines();
    processor.ProcessCircles();
    inputBefore.Log(doc.UndoManager());
    // A drawing read as background is meant to be seen: a model that had the background
    // switched off would otherwise take it in and draw none of it.
    if (background[0] + background[1] + background[2] + background[3] > 0)
    {
        model.GetGraphicSettings().SetBackgroundData(1);
    }
    MessageBox(processor.Summary(path, background), kOk | kIconInformation);

    doc.Modify(true);
    for (long hint :
         {kHintTunnels, kHintSpecificBuildings, kHintDisplacementData, kHintPolylines,
          kHintPolygonalExcavations, kHintCircularExcavations, kHintSpecificUtilities, kHintRailTracks})
    {
        Tell(doc, hint);
    }
    // The default dimension and criteria records made for imported utilities and rail tracks.
    const std::array<int, 3> recordsNow{model.NumUtilityDimensions(), model.NumAcceptanceCriteria(),
                                        model.NumRailAcceptanceCriteria()};
    const std::array<long, 3> recordHints{kHintUtilityDimensions, kHintAcceptanceCriteria,
                                          kHintRailAcceptanceCriteria};
    for (std::size_t k = 0; k < records.size(); ++k)
    {
        if (recordsNow[k] != records[k])
        {
            Tell(doc, recordHints[k]);
        }
    }
    doc.SendHint(kHintBackgroundChanged);
    if (Groundel::IMainWindow* frame = Groundel::MainWindow())
    {
        frame->RefreshInputExplorer(doc, 0);
    }
}

} // namespace Groundel
