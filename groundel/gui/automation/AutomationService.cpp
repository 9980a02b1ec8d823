#include "groundel/gui/automation/AutomationService.h"

#include "groundel/core/program/AppServices.h"
#include "groundel/gui/base/GroundelDoc.h"
#include "groundel/core/outputs/Availability.h"
#include "groundel/core/document/BackgroundRead.h"
#include "groundel/core/document/BackupPaths.h"
#include "groundel/core/program/DBusActivation.h"
#include "groundel/core/document/OpenFileLock.h"
#include "groundel/core/document/ViewHints.h"
#include "groundel/gui/automation/ChartExport.h"
#include "groundel/core/automation/AutomationCalls.h"
#include "groundel/core/automation/AutomationClients.h"
#include "groundel/core/automation/AutomationMethods.h"
#include "groundel/core/tables/TableViewBase.h"
#include "tvwin/core/LogEvent.h"
#include "tvwin/ModelDoc.h"
#include "tvwin/core/PromptService.h"
#include "tvwin/TvtView.h"

#include "GroundelAutomationAdaptor.h"

#include <sdbus-c++/sdbus-c++.h>

#include <wx/app.h>
#include <wx/docview.h>
#include <wx/timer.h>

#include <fmt/format.h>

#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace Groundel::Automation
{
namespace
{
using Error = int16_t;

// The program's documents; null before the application has made its manager, or without one.
wxDocManager* AutomationDocuments()
{
    const Groundel::IApplication* app = Groundel::Application();
    return app != nullptr ? app->DocManager() : nullptr;
}

bool DocumentIsOpen(const CGroundelDoc* doc)
{
    if (doc == nullptr || AutomationDocuments() == nullptr)
    {
        return false;
    }
    for (wxDocument* open : AutomationDocuments()->GetDocumentsVector())
    {
        if (open == doc)
        {
            return true;
        }
    }
    return false;
}

// A refusal goes to the program's error output, where a client's user can read why a call
// answered -1 or -2: the interface itself carries only the flag.
void LogRefusal(const char* method, const std::string& why)
{
    std::fprintf(stderr, "groundel: automation: %s refused: %s\n", method, why.c_str());
}


// While a client's call is served nobody is asked anything: a box the call would raise on the
// user's screen (a file that cannot be read, a report that "charts were exported") would hold
// the call and every other client until someone clicked it. Each question gets its default
// answer unseen, and what it said is kept for the client's log line.
class CClientPromptScope
{
public:
    CClientPromptScope() : m_scope(m_prompts) {}
    std::string Said() const { return Groundel::OneLine(m_prompts.MessageTexts()); }
    std::vector<std::string> Texts() const { return m_prompts.MessageTexts(); }

private:
    Tarvex::TvWin::CSilentPrompts m_prompts;
    Tarvex::TvWin::CPromptScope m_scope;
};


// A client document's own backup folder, below the user's: one per document, so two clients
// (or a client and the window) may have the same file open.
std::filesystem::path ClientBackupRoot()
{
    static int made = 0;
    return Groundel::BackupFolder() / "automation" / fmt::format("{}-{}", ::getpid(), ++made);
}

// Why a client's call waits: its Open is reading a big file on the worker.
constexpr const char* kStillOpening = "the client's Open is still reading its file (wait for its answer)";

// Whether a client's document may go when the client opens another: the client cannot reach
// it again, and nothing of it is lost (no unsaved change, no run that would be stopped).
bool NothingToLose(CGroundelDoc* doc)
{
    return DocumentIsOpen(doc) && !doc->IsModified() && !doc->ModelBusy();
}

// A client's document as the methods see it.
class CDocumentAccess : public IAutomationDocument
{
public:
    explicit CDocumentAccess(CGroundelDoc& doc) : m_doc(doc) {}
    GroundelData& Model() override { return m_doc.Data(); }
    Tarvex::Data::CUnit& Units() override { return m_doc.Files().Units(); }
    bool SaveTo(const std::string& path, std::string& why) override
    {
        // The client's document has its own hold on its file; the window's (or another
        // program's) hold on the file to be written still counts: its user's work would go.
        std::error_code error;
        const std::filesystem::path target = std::filesystem::absolute(path, error);
        if (Groundel::COpenFileLock::IsLocked(Groundel::BackupFolder(), target))
        {
            why = "\"" + path + "\" is open in the program's window or in another program";
            return false;
        }
        if (!m_doc.OnSaveDocument(wxString::FromUTF8(path)))
        {
            why = "\"" + path + "\" could not be saved";
            return false;
        }
        return true;
    }
    bool StartAnalysis(std::function<void(bool resultsExist)> ended) override
    {
        CGroundelDoc* doc = &m_doc;
        return m_doc.StartClientAnalysis([doc, ended = std::move(ended)](bool finished)
                                         { ended(finished && doc->Data().ResultsExist(-1)); });
    }
    bool AnalysisRunning() override { return m_doc.ModelBusy(); }
    void DeleteResultsAndCloseViews() override
    {
        m_doc.DeleteResultsAndCloseViews();
        m_doc.SendHint(Groundel::kHintResultsDeleted);
        if (Groundel::IMainWindow* frame = Groundel::MainWindow())
        {
            frame->RefreshOutputExplorer(m_doc, Groundel::kHintResultsDeleted);
        }
    }
    void ModelChanged(const std::string& tableViewClass) override
    {
        m_doc.Modify(true);
        std::vector<int> items;
        std::vector<int> hints;
        try
        {
            const Groundel::Tables::STableKind& kind = Groundel::Tables::TableKind(tableViewClass);
            items = kind.explorerItems;
            hints = kind.hintsSent;
        }
        catch (const std::out_of_range&)
        {
            // Excavations are edited in their dialogs: the same notices as those send.
            const auto notices = Groundel::Automation::DialogRecordNotices(tableViewClass);
            items = notices ? notices->explorerItems : std::vector<int>{};
            hints = notices ? notices->hints : std::vector<int>{Groundel::kHintAll};
        }
        if (Groundel::IMainWindow* frame = Groundel::MainWindow())
        {
            for (int item : items)
            {
                frame->RefreshInputExplorer(m_doc, item);
            }
        }
        for (int hint : hints)
        {
            m_doc.SendHint(hint);
        }
    }
    bool IsItemAvailable(int code) override { return Groundel::IsItemAvailable(m_doc.Data(), code); }
    bool ExportText(const std::string& file, int code, int stage, int element) override
    {
        m_doc.m_iOutputCode = code;
        m_doc.m_iOutputStage = stage;
        m_doc.m_iOutputElement = element;
        m_doc.m_bOutputForClient = true;
        Tarvex::TvWin::ITarvexView* view = Tarvex::OpenTarvexView(m_doc, 67);
        m_doc.m_bOutputForClient = false;
        if (view == nullptr)
        {
            return false;
        }
        auto* text = dynamic_cast<Tarvex::CTvtView*>(view);
        std::error_code error;
        std::filesystem::remove(file, error);
        const bool exported = text != nullptr && text->Export(file, true);
        view->CloseView();
        return exported && std::filesystem::file_size(file, error) > 0 && !error;
    }

private:
    CGroundelDoc& m_doc;
};
} // namespace

class CGroundelAutomation : public sdbus::AdaptorInterfaces<com::tarvex::Groundel::Application_adaptor>
{
public:
    CGroundelAutomation(sdbus::IConnection& connection, bool automationRun)
        : AdaptorInterfaces(connection, kObjectPath), m_automationRun(automationRun)
    {
        registerAdaptor();
        CGroundelDoc::SetGoneListener([this](CGroundelDoc* doc) { m_clients.Forget(doc); });
    }
    ~CGroundelAutomation()
    {
        // Reads still going are stopped, and their documents, which nobody has seen, go.
        m_reading.clear();
        CGroundelDoc::SetGoneListener({});
        *m_alive = false;
        unregisterAdaptor();
    }

    // A client left the bus: the documents it opened go with it (unsaved, without a question:
    // nobody is left to answer one, and a run on them is stopped first), and a hidden server
    // may be done.
    void ClientGone(const std::string& name)
    {
        // A file it was still reading is not opened for nobody.
        std::erase_if(m_reading, [&](const std::unique_ptr<SReading>& reading) { return reading->client == name; });
        if (!m_clients.Knows(name))
        {
            return;
        }
        for (CGroundelDoc* doc : m_clients.Opened(name))
        {
            if (DocumentIsOpen(doc) && AutomationDocuments() != nullptr)
            {
                // Not the modified flag alone: closing stops a run on the document first, and
                // the run's end deletes the results and marks the model changed again.
                doc->DropUnsavedChanges();
                AutomationDocuments()->CloseDocument(doc, true);
            }
        }
        if (m_clients.Leave(name) && m_automationRun)
        {
            // What the clients left unsaved they did not want kept: nobody is asked.
            if (AutomationDocuments() != nullptr)
            {
                for (wxDocument* doc : AutomationDocuments()->GetDocumentsVector())
                {
                    if (auto* groundelDoc = dynamic_cast<CGroundelDoc*>(doc))
                    {
                        groundelDoc->DropUnsavedChanges();
                    }
                    doc->Modify(false);
                }
            }
            if (wxWindow* top = wxTheApp ? wxTheApp->GetTopWindow() : nullptr)
            {
                top->Close(true);
            }
            else if (wxTheApp)
            {
                wxTheApp->ExitMainLoop();
            }
        }
    }

    // A turn of the pump: the reads that ended are answered, then calls are served, a bounded
    // number of them, so a flood of calls leaves the window its turn. A turn that starts while
    // one is serving (a question asked during a call spins the event loop) waits: the bus is
    // not served from inside one of its own calls.
    void ServeTurn(sdbus::IConnection& connection)
    {
        if (m_serving)
        {
            return;
        }
        m_serving = true;
        struct SDone
        {
            bool& serving;
            ~SDone() { serving = false; }
        } done{m_serving};
        FinishReads();
        for (int served = 0; served < kCallsPerTurn && connection.processPendingRequest(); ++served)
        {
        }
    }

private:
    using Client = CAutomationClients<CGroundelDoc>::SClient;

    // A client's Open of a big file, read on a worker until it ends; its document is nobody
    // else's meanwhile, and the client's calls answer -2 until the Open has answered.
    struct SReading
    {
        std::string client;
        std::string path;
        sdbus::Result<int16_t> reply;
        std::unique_ptr<CGroundelDoc> doc;
        // Declared after the document: it stops and waits for the worker before the document goes.
        std::unique_ptr<Groundel::CBackgroundRead> read = std::make_unique<Groundel::CBackgroundRead>();
    };

    std::string Sender() { return getObject().getCurrentlyProcessedMessage()->getSender(); }

    Client& Caller() { return m_clients.Client(getObject().getCurrentlyProcessedMessage()->getSender()); }

    // The caller's document, or null (a document closed in the window is no longer theirs).
    CGroundelDoc* Document()
    {
        Client& client = Caller();
        if (!DocumentIsOpen(client.document))
        {
            client.document = nullptr;
        }
        return client.document;
    }

    // Runs one method of the calls on the caller's document: -1 without a document, -2 while
    // an analysis holds it; a refusal is logged with its reason.
    template <typename Work> Error OnDocument(const char* method, Work work)
    {
        try
        {
            if (Caller().opening)
            {
                LogRefusal(method, kStillOpening);
                return kBusy;
            }
            CGroundelDoc* doc = Document();
            if (doc == nullptr)
            {
                LogRefusal(method, "the client has no open document (call Open first)");
                return kFailed;
            }
            CClientPromptScope prompts;
            m_callFailure.clear();
            CDocumentAccess access(*doc);
            CAutomationCalls calls(access);
            const Error error = work(calls);
            if (error != kOk)
            {
                std::string why = !calls.Refusal().empty() ? calls.Refusal() : std::exchange(m_callFailure, {});
                const std::string said = prompts.Said();
                why += why.empty() || said.empty() ? said : ": " + said;
                if (!why.empty())
                {
                    LogRefusal(method, why);
                }
            }
            return error;
        }
        catch (const std::exception& e)
        {
            LogRefusal(method, e.what());
            return kFailed;
        }
        catch (...)
        {
            return kFailed;
        }
    }
    template <typename T, typename Work> std::tuple<T, Error> Out(const char* method, Work work)
    {
        T value{};
        const Error error = OnDocument(method, [&](CAutomationCalls& calls) { return work(calls, value); });
        return {value, error};
    }

    void Show() override
    {
        m_clients.SetShown();
        if (Groundel::IMainWindow* frame = Groundel::MainWindow())
        {
            frame->ShowAndRaise();
        }
    }
    // A small file is read at once; a big one on the worker the window's own opens use, and
    // the answer comes when the read ends, other clients being served meanwhile.
    void Open(sdbus::Result<int16_t>&& result, std::string path) override
    {
        Tarvex::TvWin::LogEvent("file::open::COM");
        const std::string sender = Sender();
        Client& client = Caller();
        const auto refuse = [&](short error, const std::string& why)
        {
            LogRefusal("Open", why);
            result.returnResults(error);
        };
        if (client.opening)
        {
            refuse(kBusy, kStillOpening);
            return;
        }
        std::error_code error;
        if (path.empty() || !std::filesystem::exists(path, error))
        {
            refuse(kFailed, path.empty() ? "no file path was given" : "\"" + path + "\" does not exist");
            return;
        }
        if (!m_clients.MayOpenAnother(sender, NothingToLose(Document())))
        {
            refuse(kFailed, DocumentLimitText());
            return;
        }
        if (Groundel::ReadsInBackground(path))
        {
            auto reading = std::make_unique<SReading>();
            std::string why;
            {
                CClientPromptScope prompts;
                try
                {
                    reading->doc = Groundel::Application()->BeginClientDocument(path, ClientBackupRoot());
                }
                catch (const std::exception& e)
                {
                    why = e.what();
                }
                if (why.empty())
                {
                    why = Groundel::OpenFailureText(prompts.Texts(), path);
                }
            }
            if (reading->doc == nullptr)
            {
                result.returnResults(Opened(sender, path, nullptr, why));
                return;
            }
            reading->client = sender;
            reading->path = path;
            reading->reply = std::move(result);
            reading->read->Start(reading->doc->Files(), {});
            client.opening = true;
            m_reading.push_back(std::move(reading));
            return;
        }
        // The client's own document, never the window's nor another client's of the same file.
        CGroundelDoc* opened = nullptr;
        std::string why;
        {
            CClientPromptScope prompts;
            try
            {
                opened =
                    dynamic_cast<CGroundelDoc*>(Groundel::Application()->OpenClientDocument(path, ClientBackupRoot()));
            }
            catch (const std::exception& e)
            {
                why = e.what();
            }
            if (why.empty())
            {
                why = Groundel::OpenFailureText(prompts.Texts(), path);
            }
        }
        result.returnResults(Opened(sender, path, opened, why));
    }

    // The end of an Open: `opened` (null when the file could not be opened) is the client's
    // document now. The one it had goes when nothing of it would be lost; one with unsaved
    // changes or a run stays open until the connection ends. `why` is the refusal's one line.
    Error Opened(const std::string& sender, const std::string& path, CGroundelDoc* opened, const std::string& why)
    {
        Client& client = m_clients.Client(sender);
        CGroundelDoc* earlier = DocumentIsOpen(client.document) ? client.document : nullptr;
        m_clients.Hold(sender, opened);
        client.path = path;
        if (earlier != nullptr && earlier != opened && NothingToLose(earlier))
        {
            m_clients.Forget(earlier);
            earlier->DropUnsavedChanges();
            AutomationDocuments()->CloseDocument(earlier, true);
        }
        if (opened == nullptr)
        {
            LogRefusal("Open", why);
            return kFailed;
        }
        return kOk;
    }

    // The reads that ended become their clients' documents, and their Opens are answered.
    void FinishReads()
    {
        for (auto it = m_reading.begin(); it != m_reading.end();)
        {
            if (!(*it)->read->Ended())
            {
                ++it;
                continue;
            }
            std::unique_ptr<SReading> reading = std::move(*it);
            it = m_reading.erase(it);
            reading->read->Join();
            m_clients.Client(reading->client).opening = false;
            CGroundelDoc* opened = nullptr;
            std::string why;
            {
                CClientPromptScope prompts;
                try
                {
                    opened = dynamic_cast<CGroundelDoc*>(
                        Groundel::Application()->AdoptOpenedDocument(std::move(reading->doc), reading->path));
                }
                catch (const std::exception& e)
                {
                    why = e.what();
                }
                if (why.empty())
                {
                    why = Groundel::OpenFailureText(prompts.Texts(), reading->path);
                }
            }
            const Error error = Opened(reading->client, reading->path, opened, why);
            try
            {
                reading->reply.returnResults(error);
            }
            catch (const std::exception& e)
            {
                std::fprintf(stderr, "groundel: automation: Open answer lost: %s\n", e.what());
            }
            // A hand-over that asked a question may have let other reads end or go meanwhile.
            it = m_reading.begin();
        }
    }
    Error Save() override
    {
        const std::string path = Caller().path;
        return OnDocument(__func__, [&](CAutomationCalls& c) { return c.Save(path); });
    }
    Error SaveAs(const std::string& path) override
    {
        return OnDocument(__func__, [&](CAutomationCalls& c) { return c.SaveAs(path); });
    }
    Error Close() override
    {
        if (Caller().opening)
        {
            LogRefusal(__func__, kStillOpening);
            return kBusy;
        }
        // Nothing open is nothing to close: that succeeds.
        if (Document() == nullptr)
        {
            return kOk;
        }
        return OnDocument(__func__,
                          [&](CAutomationCalls& c)
                          {
                              // A run holds the model: the client waits for its end.
                              if (const Error available = c.Available(); available != kOk)
                              {
                                  return available;
                              }
                              CGroundelDoc* doc = Document();
                              m_clients.Forget(doc);
                              // The client closes without the save question: what it wanted
                              // kept it saved.
                              doc->DropUnsavedChanges();
                              AutomationDocuments()->CloseDocument(doc, true);
                              return kOk;
                          });
    }
    int16_t ErrorsExist() override
    {
        return OnDocument(__func__, [](CAutomationCalls& c) { return c.ErrorsExist(); });
    }
    std::tuple<std::vector<std::string>, Error> GetErrors() override
    {
        return Out<std::vector<std::string>>(__func__, [](CAutomationCalls& c, std::vector<std::string>& texts)
                                             { return c.GetErrors(texts); });
    }
    // Answered when the run ends; meanwhile the bus is served as ever, and calls on this
    // document are refused with -2.
    void Analyse(sdbus::Result<int16_t>&& result) override
    {
        Tarvex::TvWin::LogEvent("analyse::COM");
        auto reply = std::make_shared<sdbus::Result<int16_t>>(std::move(result));
        std::shared_ptr<bool> alive = m_alive;
        const Error started = OnDocument(
            __func__,
            [&](CAutomationCalls& c)
            {
                return c.StartAnalyse(
                    [reply, alive](short error)
                    {
                        if (!*alive)
                        {
                            return;
                        }
                        if (error != kOk)
                        {
                            LogRefusal("Analyse", "the analysis ended without results");
                        }
                        try
                        {
                            reply->returnResults(error);
                        }
                        catch (const std::exception& e)
                        {
                            // The client left in the meantime.
                            std::fprintf(stderr, "groundel: automation: Analyse answer lost: %s\n", e.what());
                        }
                    });
            });
        if (started != kOk)
        {
            reply->returnResults(started);
        }
    }
    Error DeleteResults() override
    {
        return OnDocument(__func__, [](CAutomationCalls& c) { return c.DeleteResults(); });
    }
    std::tuple<int16_t, Error> NumTunnels() override
    {
        return Out<int16_t>(__func__, [](CAutomationCalls& c, int16_t& n) { return c.NumTunnels(n); });
    }
    Error SetTunnelPercentLoss(const int16_t& i, const double& v) override
    {
        return OnDocument(__func__, [&](CAutomationCalls& c) { return c.SetTunnelPercentLoss(i, v); });
    }
    Error DeleteTunnel(const int16_t& i) override
    {
        return OnDocument(__func__, [&](CAutomationCalls& c) { return c.DeleteTunnel(i); });
    }
    std::tuple<int16_t, Error> NumPolygonalExcavations() override
    {
        return Out<int16_t>(__func__,
                            [](CAutomationCalls& c, int16_t& n) { return c.NumPolygonalExcavations(n); });
    }
    std::tuple<int16_t, Error> NumPolygonalExcavationEdges(const int16_t& i) override
    {
        return Out<int16_t>(__func__, [&](CAutomationCalls& c, int16_t& n)
                            { return c.NumPolygonalExcavationEdges(i, n); });
    }
    Error SetPolygonalExcavationVerticalGMCurve(const int16_t& i, const int16_t& j, const int16_t& n) override
    {
        return OnDocument(__func__, [&](CAutomationCalls& c)
                          { return c.SetPolygonalExcavationVerticalGMCurve(i, j, n); });
    }
    Error SetPolygonalExcavationHorizontalGMCurve(const int16_t& i, const int16_t& j, const int16_t& n) override
    {
        return OnDocument(__func__, [&](CAutomationCalls& c)
                          { return c.SetPolygonalExcavationHorizontalGMCurve(i, j, n); });
    }
    Error DeletePolygonalExcavation(const int16_t& i) override
    {
        return OnDocument(__func__, [&](CAutomationCalls& c) { return c.DeletePolygonalExcavation(i); });
    }
    std::tuple<double, Error> GetPolygonalExcavationSurfaceLevel(const int16_t& i) override
    {
        return Out<double>(__func__, [&](CAutomationCalls& c, double& v)
                           { return c.GetPolygonalExcavationSurfaceLevel(i, v); });
    }
    std::tuple<int32_t, Error> GetPolygonalExcavationAllowGMCalcnToLevel(const int16_t& i) override
    {
        return Out<int32_t>(__func__, [&](CAutomationCalls& c, int32_t& v)
                            { return c.GetPolygonalExcavationAllowGMCalcnToLevel(i, v); });
    }
    std::tuple<double, Error> GetPolygonalExcavationAllowGMCalcnToLevelValue(const int16_t& i) override
    {
        return Out<double>(__func__, [&](CAutomationCalls& c, double& v)
                           { return c.GetPolygonalExcavationAllowGMCalcnToLevelValue(i, v); });
    }
    std::tuple<std::string, Error> GetPolygonalExcavationName(const int16_t& i) override
    {
        return Out<std::string>(__func__, [&](CAutomationCalls& c, std::string& v)
                                { return c.GetPolygonalExcavationName(i, v); });
    }
    Error SetPolygonalExcavationSurfaceLevel(const int16_t& i, const double& v) override
    {
        return OnDocument(__func__,
                          [&](CAutomationCalls& c) { return c.SetPolygonalExcavationSurfaceLevel(i, v); });
    }
    Error SetPolygonalExcavationAllowGMCalcnToLevel(const int16_t& i, const int32_t& v) override
    {
        return OnDocument(__func__, [&](CAutomationCalls& c)
                          { return c.SetPolygonalExcavationAllowGMCalcnToLevel(i, v); });
    }
    Error SetPolygonalExcavationAllowGMCalcnToLevelValue(const int16_t& i, const double& v) override
    {
        return OnDocument(__func__, [&](CAutomationCalls& c)
                          { return c.SetPolygonalExcavationAllowGMCalcnToLevelValue(i, v); });
    }
    Error SetPolygonalExcavationName(const int16_t& i, const std::string& v) override
    {
        return OnDocument(__func__, [&](CAutomationCalls& c) { return c.SetPolygonalExcavationName(i, v); });
    }
    Error SetPolygonalExcavationNegative(const int16_t& i, const int16_t& v) override
    {
        return OnDocument(__func__,
                          [&](CAutomationCalls& c) { return c.SetPolygonalExcavationNegative(i, v); });
    }
    std::tuple<int16_t, Error> GetPolygonalExcavationNegative(const int16_t& i) override
    {
        return Out<int16_t>(__func__, [&](CAutomationCalls& c, int16_t& v)
                            { return c.GetPolygonalExcavationNegative(i, v); });
    }
    std::tuple<int16_t, Error> NumCircularExcavations() override
    {
        return Out<int16_t>(__func__,
                            [](CAutomationCalls& c, int16_t& n) { return c.NumCircularExcavations(n); });
    }
    Error SetCircularExcavationVerticalGMCurve(const int16_t& i, const int16_t& n) override
    {
        return OnDocument(__func__,
                          [&](CAutomationCalls& c) { return c.SetCircularExcavationVerticalGMCurve(i, n); });
    }
    Error SetCircularExcavationHorizontalGMCurve(const int16_t& i, const int16_t& n) override
    {
        return OnDocument(__func__, [&](CAutomationCalls& c)
                          { return c.SetCircularExcavationHorizontalGMCurve(i, n); });
    }
    Error DeleteCircularExcavation(const int16_t& i) override
    {
        return OnDocument(__func__, [&](CAutomationCalls& c) { return c.DeleteCircularExcavation(i); });
    }
    std::tuple<std::string, Error> GetCircularExcavationName(const int16_t& i) override
    {
        return Out<std::string>(__func__, [&](CAutomationCalls& c, std::string& v)
                                { return c.GetCircularExcavationName(i, v); });
    }
    Error SetCircularExcavationName(const int16_t& i, const std::string& v) override
    {
        return OnDocument(__func__, [&](CAutomationCalls& c) { return c.SetCircularExcavationName(i, v); });
    }
    std::tuple<int16_t, Error> GetCircularExcavationNegative(const int16_t& i) override
    {
        return Out<int16_t>(__func__, [&](CAutomationCalls& c, int16_t& v)
                            { return c.GetCircularExcavationNegative(i, v); });
    }
    Error SetCircularExcavationNegative(const int16_t& i, const int16_t& v) override
    {
        return OnDocument(__func__,
                          [&](CAutomationCalls& c) { return c.SetCircularExcavationNegative(i, v); });
    }
#define GROUNDEL_DOUBLE_PAIR(Name)                                                                           \
    std::tuple<double, Error> GetCircularExcavation##Name(const int16_t& i) override                         \
    {                                                                                                        \
        return Out<double>(__func__, [&](CAutomationCalls& c, double& v)                                     \
                           { return c.GetCircularExcavation##Name(i, v); });                                 \
    }                                                                                                        \
    Error SetCircularExcavation##Name(const int16_t& i, const double& v) override                            \
    {                                                                                                        \
        return OnDocument(__func__,                                                                          \
                          [&](CAutomationCalls& c) { return c.SetCircularExcavation##Name(i, v); });         \
    }
    GROUNDEL_DOUBLE_PAIR(SurfaceLevel)
    GROUNDEL_DOUBLE_PAIR(BaseLevel)
    GROUNDEL_DOUBLE_PAIR(Diameter)
    GROUNDEL_DOUBLE_PAIR(CentreX)
    GROUNDEL_DOUBLE_PAIR(CentreY)
    GROUNDEL_DOUBLE_PAIR(AllowGMCalcnToLevelValue)
#undef GROUNDEL_DOUBLE_PAIR
    std::tuple<int32_t, Error> GetCircularExcavationAllowGMCalcnToLevel(const int16_t& i) override
    {
        return Out<int32_t>(__func__, [&](CAutomationCalls& c, int32_t& v)
                            { return c.GetCircularExcavationAllowGMCalcnToLevel(i, v); });
    }
    Error SetCircularExcavationAllowGMCalcnToLevel(const int16_t& i, const int32_t& v) override
    {
        return OnDocument(__func__, [&](CAutomationCalls& c)
                          { return c.SetCircularExcavationAllowGMCalcnToLevel(i, v); });
    }
    std::tuple<int16_t, Error> NumVerticalGMCurves() override
    {
        return Out<int16_t>(__func__,
                            [](CAutomationCalls& c, int16_t& n) { return c.NumVerticalGMCurves(n); });
    }
    std::tuple<int16_t, Error> NumHorizontalGMCurves() override
    {
        return Out<int16_t>(__func__,
                            [](CAutomationCalls& c, int16_t& n) { return c.NumHorizontalGMCurves(n); });
    }
    std::tuple<int16_t, Error> NumSpecificBuildings() override
    {
        return Out<int16_t>(__func__,
                            [](CAutomationCalls& c, int16_t& n) { return c.NumSpecificBuildings(n); });
    }
    Error SetSpecificBuildingEOverG(const int16_t& i, const double& v) override
    {
        return OnDocument(__func__, [&](CAutomationCalls& c) { return c.SetSpecificBuildingEOverG(i, v); });
    }
    Error DeleteSpecificBuilding(const int16_t& i) override
    {
        return OnDocument(__func__, [&](CAutomationCalls& c) { return c.DeleteSpecificBuilding(i); });
    }
    std::tuple<int16_t, Error> NumSpecificUtilities() override
    {
        return Out<int16_t>(__func__,
                            [](CAutomationCalls& c, int16_t& n) { return c.NumSpecificUtilities(n); });
    }
    Error SetSpecificUtilityCriteria(const int16_t& i, const int16_t& n) override
    {
        return OnDocument(__func__, [&](CAutomationCalls& c) { return c.SetSpecificUtilityCriteria(i, n); });
    }
    Error DeleteSpecificUtility(const int16_t& i) override
    {
        return OnDocument(__func__, [&](CAutomationCalls& c) { return c.DeleteSpecificUtility(i); });
    }
    std::tuple<int16_t, Error> NumAcceptanceCriteria() override
    {
        return Out<int16_t>(__func__,
                            [](CAutomationCalls& c, int16_t& n) { return c.NumAcceptanceCriteria(n); });
    }
    Error DeleteAcceptanceCriteria(const int16_t& i) override
    {
        return OnDocument(__func__, [&](CAutomationCalls& c) { return c.DeleteAcceptanceCriteria(i); });
    }
    std::tuple<int16_t, Error> NumUtilityDimensions() override
    {
        return Out<int16_t>(__func__,
                            [](CAutomationCalls& c, int16_t& n) { return c.NumUtilityDimensions(n); });
    }
    Error DeleteUtilityDimensions(const int16_t& i) override
    {
        return OnDocument(__func__, [&](CAutomationCalls& c) { return c.DeleteUtilityDimensions(i); });
    }
    Error ExportAllResults(const std::string& path, const int32_t& format, const int16_t& stage) override
    {
        return OnDocument(__func__,
                          [&](CAutomationCalls& c) { return c.ExportAllResults(path, format, stage); });
    }
    Error ExportTextOutput(const std::string& path, const int32_t& format, const int32_t& code, const int16_t& stage,
                           const int16_t& element) override
    {
        return OnDocument(__func__, [&](CAutomationCalls& c)
                          { return c.ExportTextOutput(path, format, code, stage, element); });
    }
    Error ExportCharts(const std::string& folder, const int32_t& layout, const int32_t& imageFormat,
                       const int32_t& buildingThreshold, const int32_t& utilityThreshold, const int16_t& stage) override
    {
        return OnDocument(
            __func__,
            [&](CAutomationCalls& c)
            {
                const Error checked = c.CheckChartExport(folder, layout, imageFormat, buildingThreshold,
                                                         utilityThreshold, stage);
                if (checked != kOk)
                {
                    return checked;
                }
                const SChartExportRequest request{folder,           layout, imageFormat, buildingThreshold,
                                                  utilityThreshold, stage};
                if (ExportChartsOfDocument(*Document(), request) != 0)
                {
                    m_callFailure = "not every chart could be written into \"" + folder + "\"";
                    return kFailed;
                }
                return kOk;
            });
    }
    Error SetUnits(const int32_t& a, const int32_t& b, const int32_t& c) override
    {
        return OnDocument(__func__, [&](CAutomationCalls& calls) { return calls.SetUnits(a, b, c); });
    }

    CAutomationClients<CGroundelDoc> m_clients;
    std::vector<std::unique_ptr<SReading>> m_reading;
    bool m_serving = false;
    bool m_automationRun;
    std::string m_callFailure; // why the call being served failed, where no check of the calls said
    // Answers still due when the run ends must not reach a service that has gone.
    std::shared_ptr<bool> m_alive = std::make_shared<bool>(true);
};

struct CAutomationService::SImpl
{
    std::unique_ptr<sdbus::IConnection> connection;
    std::unique_ptr<CGroundelAutomation> object;
    std::unique_ptr<sdbus::IProxy> bus;
    std::unique_ptr<wxTimer> pump;
};

std::unique_ptr<CAutomationService::SImpl>& CAutomationService::Impl()
{
    static std::unique_ptr<SImpl> impl;
    return impl;
}

bool CAutomationService::Start(bool automationRun)
{
    auto impl = std::make_unique<SImpl>();
    try
    {
        impl->connection = sdbus::createSessionBusConnection();
        impl->object = std::make_unique<CGroundelAutomation>(*impl->connection, automationRun);
        impl->bus = sdbus::createProxy(*impl->connection, "org.freedesktop.DBus", "/org/freedesktop/DBus");
        CGroundelAutomation* object = impl->object.get();
        impl->bus->uponSignal("NameOwnerChanged")
            .onInterface("org.freedesktop.DBus")
            .call([object](const std::string& name, const std::string&, const std::string& newOwner)
                  {
                      if (newOwner.empty())
                      {
                          object->ClientGone(name);
                      }
                  });
        impl->bus->finishRegistration();
        // Flags 0: a program that holds the name keeps it, and this one waits in the queue.
        uint32_t reply = 0;
        impl->bus->callMethod("RequestName")
            .onInterface("org.freedesktop.DBus")
            .withArguments(std::string(kBusName), uint32_t{0})
            .storeResultsTo(reply);
    }
    catch (const std::exception& e)
    {
        std::fprintf(stderr, "groundel: the automation service is not available: %s\n", e.what());
        return false;
    }
    sdbus::IConnection* connection = impl->connection.get();
    CGroundelAutomation* object = impl->object.get();
    impl->pump = std::make_unique<wxTimer>();
    wxTimer* pump = impl->pump.get();
    impl->pump->Bind(wxEVT_TIMER,
                     [connection, object, pump, automationRun](wxTimerEvent&)
                     {
                         try
                         {
                             object->ServeTurn(*connection);
                         }
                         catch (const std::exception& e)
                         {
                             // A bus that went away does not come back on this connection: say
                             // so once and stop serving. A program that only served it ends; one
                             // with its window goes on without automation.
                             pump->Stop();
                             std::fprintf(stderr, "groundel: the session bus failed: %s\n%s\n", e.what(),
                                          automationRun ? "groundel: the automation run ends"
                                                        : "groundel: automation is off until the program is started again");
                             if (wxTheApp)
                             {
                                 wxTheApp->CallAfter(
                                     [automationRun]
                                     {
                                         CAutomationService::Stop();
                                         if (automationRun)
                                         {
                                             wxTheApp->ExitMainLoop();
                                         }
                                     });
                             }
                         }
                     });
    impl->pump->Start(10);
    Impl() = std::move(impl);
    return true;
}

void CAutomationService::Stop()
{
    if (Impl())
    {
        Impl()->pump->Stop();
        Impl().reset();
    }
}

bool CAutomationService::Running()
{
    return Impl() != nullptr;
}

} // namespace Groundel::Automation
