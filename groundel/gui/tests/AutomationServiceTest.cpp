// The automation service as a client meets it: on a private session bus whose services
// folder is a scratch XDG_DATA_HOME, the registered program starts at the first call.

#include "groundel/testsupport/GuiTestSupport.h"
#include "TestPaths.h"
#include "groundel/gui/automation/AutomationService.h"
#include "groundelcal/fileio/ModelFile.h"
#include "groundelcal/model/GroundelData.h"

#include <sdbus-c++/sdbus-c++.h>

#include <gtest/gtest.h>

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cmath>
#include <atomic>
#include <filesystem>
#include <fstream>
#include <functional>
#include <future>
#include <mutex>
#include <numeric>
#include <sstream>
#include <string>
#include <thread>
#include <type_traits>

extern char** environ;

namespace fs = std::filesystem;
using GroundelGuiTest::FileText;

namespace
{
constexpr const char* kBus = "com.tarvex.Groundel";
constexpr const char* kObject = "/com/tarvex/Groundel";
constexpr const char* kInterface = "com.tarvex.Groundel.Application";

// The session bus address a test found, given back when it ends, however it ends: the tests
// after it in the same process, and the program sessions they start, meet the bus they were
// started on and not one that has gone.
class CBusAddressKept
{
public:
    CBusAddressKept()
    {
        const char* address = std::getenv("DBUS_SESSION_BUS_ADDRESS");
        m_had = address != nullptr;
        m_address = m_had ? address : "";
    }
    ~CBusAddressKept()
    {
        if (m_had)
        {
            ::setenv("DBUS_SESSION_BUS_ADDRESS", m_address.c_str(), 1);
        }
        else
        {
            ::unsetenv("DBUS_SESSION_BUS_ADDRESS");
        }
    }
    CBusAddressKept(const CBusAddressKept&) = delete;
    CBusAddressKept& operator=(const CBusAddressKept&) = delete;

private:
    bool m_had = false;
    std::string m_address;
};

// A session bus of our own, started with the scratch folders so that it reads the activation
// file that --register writes there.
class CPrivateBus
{
public:
    explicit CPrivateBus(const fs::path& home) : m_socket(home / "bus")
    {
        for (const char* folder : {"data", "config", "state"})
        {
            fs::create_directories(home / folder);
        }
        ::setenv("XDG_DATA_HOME", (home / "data").c_str(), 1);
        ::setenv("XDG_CONFIG_HOME", (home / "config").c_str(), 1);
        ::setenv("XDG_STATE_HOME", (home / "state").c_str(), 1);
        // The daemon writes its address once it listens. Its socket's file shows earlier, when
        // it binds: a client that took that for readiness could come before the listen and be
        // refused, as a loaded machine showed now and then.
        int ready[2] = {-1, -1};
        if (::pipe2(ready, O_CLOEXEC) != 0)
        {
            return;
        }
        const int readyFd = ready[1] == 100 ? 101 : 100;
        posix_spawn_file_actions_t actions;
        ::posix_spawn_file_actions_init(&actions);
        ::posix_spawn_file_actions_adddup2(&actions, ready[1], readyFd);
        const std::string address = "--address=unix:path=" + m_socket.string();
        const std::string print = "--print-address=" + std::to_string(readyFd);
        const char* argv[] = {"dbus-daemon",   "--session",   "--nofork", "--nopidfile",
                              address.c_str(), print.c_str(), nullptr};
        if (::posix_spawnp(&m_pid, "dbus-daemon", &actions, nullptr, const_cast<char**>(argv), environ) != 0)
        {
            m_pid = -1;
        }
        ::posix_spawn_file_actions_destroy(&actions);
        ::close(ready[1]);
        // Its address line, or the end of the pipe when it ends without one.
        char c = 0;
        ssize_t got = 0;
        while (m_pid > 0 && ((got = ::read(ready[0], &c, 1)) == 1 || (got < 0 && errno == EINTR)))
        {
            if (got == 1 && c == '\n')
            {
                m_listening = true;
                break;
            }
        }
        ::close(ready[0]);
        ::setenv("DBUS_SESSION_BUS_ADDRESS", ("unix:path=" + m_socket.string()).c_str(), 1);
    }
    ~CPrivateBus()
    {
        if (m_pid > 0)
        {
            ::kill(m_pid, SIGTERM);
            ::waitpid(m_pid, nullptr, 0);
        }
    }
    bool Started() const { return m_pid > 0 && m_listening; }

private:
    fs::path m_socket;
    pid_t m_pid = -1;
    bool m_listening = false;
};

// Starts a program; its output goes to `output` when one is named.
pid_t Spawn(const std::vector<std::string>& arguments, const fs::path& output = {})
{
    std::vector<char*> argv;
    for (const std::string& a : arguments)
    {
        argv.push_back(const_cast<char*>(a.c_str()));
    }
    argv.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    ::posix_spawn_file_actions_init(&actions);
    if (!output.empty())
    {
        ::posix_spawn_file_actions_addopen(&actions, 1, output.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
        ::posix_spawn_file_actions_adddup2(&actions, 1, 2);
    }
    pid_t pid = -1;
    if (::posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), environ) != 0)
    {
        pid = -1;
    }
    ::posix_spawn_file_actions_destroy(&actions);
    return pid;
}

int RunCommand(const std::vector<std::string>& arguments, const fs::path& output = {})
{
    const pid_t pid = Spawn(arguments, output);
    if (pid < 0)
    {
        return -1;
    }
    int status = 0;
    ::waitpid(pid, &status, 0);
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

class CClient
{
public:
    CClient() : m_connection(sdbus::createSessionBusConnection()), m_proxy(sdbus::createProxy(*m_connection, kBus, kObject))
    {
        m_proxy->finishRegistration();
    }
    template <typename... Out, typename... In> std::tuple<Out...> Call(const std::string& method, const In&... in)
    {
        std::tuple<Out...> out;
        std::apply(
            [&](auto&... results)
            {
                m_proxy->callMethod(method)
                    .onInterface(kInterface)
                    .withTimeout(std::chrono::seconds(120))
                    .withArguments(in...)
                    .storeResultsTo(results...);
            },
            out);
        return out;
    }
    template <typename... In> int16_t Error(const std::string& method, const In&... in)
    {
        return std::get<0>(Call<int16_t>(method, in...));
    }
    // Sends a call that answers with its flag alone without waiting for the answer, which
    // arrives on the connection's own thread; the client goes on calling meanwhile.
    template <typename... In> std::future<int16_t> CallLater(const std::string& method, const In&... in)
    {
        ListenForAnswers();
        auto answer = std::make_shared<std::promise<int16_t>>();
        m_proxy->callMethodAsync(method)
            .onInterface(kInterface)
            .withTimeout(std::chrono::seconds(120))
            .withArguments(in...)
            .uponReplyInvoke(
                [answer, method](const sdbus::Error* error, int16_t flag)
                {
                    // -100 stands for a D-Bus error, which the test's output names.
                    if (error != nullptr)
                    {
                        std::fprintf(stderr, "%s: D-Bus error %s: %s\n", method.c_str(), error->getName().c_str(),
                                     error->getMessage().c_str());
                    }
                    answer->set_value(error != nullptr ? int16_t(-100) : flag);
                });
        return answer->get_future();
    }
    std::future<int16_t> AnalyseLater() { return CallLater("Analyse"); }
    // Sends a call without waiting; `answered` gets its answer (null on a D-Bus error), on
    // the connection's own thread, in the order the answers arrive.
    template <typename... Out, typename... In>
    void Send(const std::string& method, std::type_identity_t<std::function<void(const sdbus::Error*, Out...)>> answered,
              const In&... in)
    {
        ListenForAnswers();
        m_proxy->callMethodAsync(method)
            .onInterface(kInterface)
            .withTimeout(std::chrono::seconds(120))
            .withArguments(in...)
            .uponReplyInvoke(std::move(answered));
    }

private:
    void ListenForAnswers()
    {
        if (!m_listening)
        {
            m_connection->enterEventLoopAsync();
            m_listening = true;
        }
    }

    std::unique_ptr<sdbus::IConnection> m_connection;
    std::unique_ptr<sdbus::IProxy> m_proxy;
    bool m_listening = false;
};

bool NameHasOwner()
{
    auto connection = sdbus::createSessionBusConnection();
    auto bus = sdbus::createProxy(*connection, "org.freedesktop.DBus", "/org/freedesktop/DBus");
    bus->finishRegistration();
    bool owned = false;
    bus->callMethod("NameHasOwner").onInterface("org.freedesktop.DBus").withArguments(std::string(kBus)).storeResultsTo(owned);
    return owned;
}

// A scratch home with its own bus, removed afterwards.
class CScratch
{
public:
    explicit CScratch(const char* name)
        : m_home(fs::temp_directory_path() / (std::string(name) + "-" + std::to_string(::getpid())))
    {
        fs::remove_all(m_home);
        m_bus = std::make_unique<CPrivateBus>(m_home);
    }
    ~CScratch()
    {
        m_bus.reset();
        fs::remove_all(m_home);
    }
    bool Started() const { return m_bus->Started(); }
    // The bus goes, as a session's bus goes when the session ends.
    void StopBus() { m_bus.reset(); }
    const fs::path& Home() const { return m_home; }
    // A copy of a sample model in the scratch folder.
    fs::path Copy(const char* sample, const std::string& as) const
    {
        fs::copy_file(fs::path(GROUNDEL_EXAMPLES_DIR) / sample, m_home / as,
                      fs::copy_options::overwrite_existing);
        return m_home / as;
    }

private:
    CBusAddressKept m_kept;
    fs::path m_home;
    std::unique_ptr<CPrivateBus> m_bus;
};

// The program with its window, started on a model as a user starts it; it ends as a session
// that ends would end it.
class CWindowProgram
{
public:
    explicit CWindowProgram(const fs::path& model, const fs::path& log)
        : m_pid(Spawn({GROUNDEL_PROGRAM, model.string()}, log))
    {
        for (int i = 0; i < 1500 && m_pid > 0 && !NameHasOwner(); ++i)
        {
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
        }
    }
    ~CWindowProgram()
    {
        if (m_pid <= 0)
        {
            return;
        }
        ::kill(m_pid, SIGTERM);
        for (int i = 0; i < 1000; ++i)
        {
            if (::waitpid(m_pid, nullptr, WNOHANG) == m_pid)
            {
                return;
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
        }
        ::kill(m_pid, SIGKILL);
        ::waitpid(m_pid, nullptr, 0);
    }
    bool Serving() const { return m_pid > 0 && NameHasOwner(); }
    bool Running() const { return m_pid > 0 && ::waitpid(m_pid, nullptr, WNOHANG) == 0; }

private:
    pid_t m_pid;
};

// The station box with a displacement grid fine enough that its analysis takes a while.
fs::path SlowModel(const fs::path& folder)
{
    GroundelData data;
    Tarvex::Data::CHistory history;
    Tarvex::Data::CUnit units;
    std::vector<std::string> messages;
    const fs::path slow = folder / "fine-grid.gnd";
    if (!Groundel::ModelFile::Open(fs::path(GROUNDEL_EXAMPLES_DIR) / "station-box.gnd",
                                   {data, history, units}, messages) ||
        data.NumDisplacementGrids() < 1)
    {
        return {};
    }
    data.GetDisplacementGrid(1).SetIntervalsAlongLine(400);
    data.GetDisplacementGrid(1).SetIntervalsAlongExtrusion(400);
    return Groundel::ModelFile::Save(slow, {data, history, units}, messages) ? slow : fs::path();
}
} // namespace

TEST(AutomationService, ClientScriptsTheProgramOverTheBus)
{
    const CBusAddressKept kept;
    const fs::path home = fs::temp_directory_path() / ("groundel-automation-" + std::to_string(::getpid()));
    fs::remove_all(home);
    {
        CPrivateBus bus(home);
        if (!bus.Started())
        {
            GTEST_SKIP() << "dbus-daemon is not available";
        }
        ASSERT_EQ(RunCommand({GROUNDEL_PROGRAM, "--register"}), 0);
        ASSERT_TRUE(fs::exists(home / "data" / "dbus-1" / "services" / "com.tarvex.Groundel.service"));

        const fs::path model = home / "station-box.gnd";
        fs::copy_file(fs::path(GROUNDEL_EXAMPLES_DIR) / "station-box.gnd", model);
        {
            CClient client;
            EXPECT_EQ(client.Error("Save"), -1); // nothing open yet
            EXPECT_EQ(client.Error("Open", (home / "missing.gnd").string()), -1);
            ASSERT_EQ(client.Error("Open", model.string()), 0);

            const auto [count, countError] = client.Call<int16_t, int16_t>("NumPolygonalExcavations");
            ASSERT_EQ(countError, 0);
            ASSERT_GT(count, 0);
            for (int16_t bad : {int16_t(0), int16_t(count + 1)})
            {
                const auto [name, error] = client.Call<std::string, int16_t>("GetPolygonalExcavationName", bad);
                EXPECT_EQ(error, -1) << bad;
                EXPECT_EQ(client.Error("SetPolygonalExcavationName", bad, std::string("x")), -1) << bad;
            }

            const std::string name = "Baugrube Süd – ø 3";
            ASSERT_EQ(client.Error("SetPolygonalExcavationName", int16_t(1), name), 0);
            ASSERT_EQ(client.Error("SaveAs", (home / "renamed.gnd").string()), 0);
            ASSERT_EQ(client.Error("SaveAs", (home / "renamed.json").string()), 0);
            for (const char* saved : {"renamed.gnd", "renamed.json"})
            {
                ASSERT_EQ(client.Error("Open", (home / saved).string()), 0) << saved;
                const auto [read, error] = client.Call<std::string, int16_t>("GetPolygonalExcavationName", int16_t(1));
                EXPECT_EQ(error, 0);
                EXPECT_EQ(read, name) << saved;
            }

            ASSERT_EQ(client.Error("Analyse"), 0);
            for (int32_t code : {52, 97})
            {
                EXPECT_EQ(client.Error("ExportTextOutput", (home / "out").string(), int32_t(0), code, int16_t(-1),
                                       int16_t(-1)),
                          -1)
                    << code;
            }
            EXPECT_EQ(client.Error("SetUnits", int32_t(0), int32_t(0), int32_t(999)), -1);
            ASSERT_EQ(client.Error("ExportAllResults", (home / "all").string(), int32_t(3), int16_t(-1)), 0);
            EXPECT_GT(fs::file_size(home / "all.txt"), 0u);
            // Nothing is exported over a pipe, nor beside one named by the path.
            const fs::path pipe = home / "pipe";
            ASSERT_EQ(::mkfifo(pipe.c_str(), 0600), 0);
            ASSERT_EQ(::mkfifo((home / "all-pipe.txt").c_str(), 0600), 0);
            EXPECT_EQ(client.Error("ExportAllResults", pipe.string(), int32_t(3), int16_t(-1)), -1);
            EXPECT_EQ(client.Error("ExportAllResults", (home / "all-pipe").string(), int32_t(3), int16_t(-1)), -1);
            EXPECT_FALSE(fs::exists(home / "pipe.txt"));
            EXPECT_TRUE(fs::is_fifo(pipe));
            EXPECT_TRUE(fs::is_fifo(home / "all-pipe.txt"));
            // Charts of one stage, flat in one folder, as JPEG with no skips; a stage past the
            // model's is refused.
            const fs::path charts = home / "charts";
            fs::create_directories(charts);
            EXPECT_EQ(client.Error("ExportCharts", charts.string(), int32_t(0), int32_t(0), int32_t(4), int32_t(2),
                                   int16_t(1)),
                      0);
            int images = 0;
            for (const auto& entry : fs::recursive_directory_iterator(charts))
            {
                images += entry.path().extension() == ".jpg" ? 1 : 0;
            }
            EXPECT_GT(images, 0);
            EXPECT_EQ(client.Error("ExportCharts", charts.string(), int32_t(0), int32_t(0), int32_t(4), int32_t(2),
                                   int16_t(99)),
                      -1);
            // Arguments the export has no meaning for are refused before anything is written,
            // and a folder is made only where its parent exists.
            const fs::path refused = home / "refused";
            fs::create_directories(refused);
            EXPECT_EQ(client.Error("ExportCharts", refused.string(), int32_t(-1), int32_t(99), int32_t(4),
                                   int32_t(2), int16_t(-1)),
                      -1);
            EXPECT_EQ(client.Error("ExportCharts", (home / "no" / "such" / "charts").string(), int32_t(0),
                                   int32_t(0), int32_t(4), int32_t(2), int16_t(1)),
                      -1);
            EXPECT_TRUE(fs::is_empty(refused));
            EXPECT_FALSE(fs::exists(home / "no"));
            EXPECT_EQ(client.Error("SetCircularExcavationDiameter", int16_t(1), std::nan("")), -1);
            // What the dialog refuses is refused; the errors a client leaves are told to it.
            EXPECT_EQ(client.Error("SetCircularExcavationDiameter", int16_t(1), -5.0), -1);
            ASSERT_EQ(client.Error("SetSpecificBuildingEOverG", int16_t(1), 0.0), 0);
            EXPECT_EQ(client.Error("ErrorsExist"), -1);
            const auto [errors, errorsFlag] = client.Call<std::vector<std::string>, int16_t>("GetErrors");
            EXPECT_EQ(errorsFlag, 0);
            EXPECT_EQ(errors, std::vector<std::string>{"Specific Building 1's E/G must be positive"});
            EXPECT_EQ(client.Error("Analyse"), -1);
            EXPECT_EQ(client.Error("Close"), 0);
        }
        // The hidden server goes with its last client.
        bool owned = true;
        for (int i = 0; i < 500 && owned; ++i)
        {
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
            owned = NameHasOwner();
        }
        EXPECT_FALSE(owned);
    }
    fs::remove_all(home);
}

// With its window and a document open, the program serves a client in the same process: the
// client's Open gives it a document of its own, never the window's and never another client's,
// and one client's Analyse holds nobody else up.
TEST(AutomationService, ClientsOfTheWindowProgramHaveTheirOwnDocuments)
{
    CScratch scratch("groundel-window-clients");
    if (!scratch.Started())
    {
        GTEST_SKIP() << "dbus-daemon is not available";
    }
    const fs::path shown = scratch.Copy("station-box.gnd", "shown.gnd");
    const fs::path other = scratch.Copy("twin-tunnels.gnd", "other.gnd");
    const fs::path slow = SlowModel(scratch.Home());
    ASSERT_FALSE(slow.empty());
    const fs::path log = scratch.Home() / "program.log";
    CWindowProgram program(shown, log);
    ASSERT_TRUE(program.Serving()) << FileText(log);
    {
        CClient first;
        CClient second;
        // A pipe is refused at once with its reason, and the service goes on serving.
        const fs::path pipe = scratch.Home() / "pipe.gnd";
        ASSERT_EQ(::mkfifo(pipe.c_str(), 0600), 0);
        EXPECT_EQ(first.Error("Open", pipe.string()), -1);
        EXPECT_NE(FileText(log).find("is not a regular file"), std::string::npos) << FileText(log);
        // So are a file of zeros and a sparse file larger than any model this computer can hold
        // (a tebibyte that costs no disk), from their first bytes and their size, with the reason.
        const fs::path zeros = scratch.Home() / "zeros.gnd";
        std::ofstream(zeros, std::ios::binary) << std::string(1 << 20, '\0');
        EXPECT_EQ(first.Error("Open", zeros.string()), -1);
        EXPECT_NE(FileText(log).find("Open refused: Not a file Tarvex Groundel recognises. May be from a later version "
                                     "of the program. File: " + zeros.string() + "\n"),
                  std::string::npos)
            << FileText(log);
        const fs::path huge = scratch.Home() / "huge.gnd";
        std::ofstream(huge, std::ios::binary) << "TVXDATA1U";
        if (::truncate(huge.c_str(), static_cast<off_t>(std::uint64_t{1} << 40)) == 0)
        {
            EXPECT_EQ(first.Error("Open", huge.string()), -1);
            EXPECT_NE(FileText(log).find("Open refused: " + huge.string() + " is too large to open as a model: it is "
                                                                             "1.0 TB"),
                      std::string::npos)
                << FileText(log);
        }
        // A record with a value its field cannot take: refused with the module, the record and
        // the field named, in the words the batch gives.
        const fs::path badCount = scratch.Home() / "bad-count.json";
        fs::copy_file(fs::path(GROUNDEL_FUZZ_DATA_DIR) / "bad-count-json-1.json", badCount);
        EXPECT_EQ(first.Error("Open", badCount.string()), -1);
        EXPECT_NE(FileText(log).find("Open refused: Error reading data - Displacement Lines Record 1, field \"Intervals\": "
                                     "9223372036854775808 is not a whole number from -2147483648 to 2147483647. "
                                     "File: " + badCount.string() + "\n"),
                  std::string::npos)
            << FileText(log);
        // A file the window does not have: opened here, not in a second copy of the program.
        ASSERT_EQ(first.Error("Open", other.string()), 0) << FileText(log);
        EXPECT_GT(std::get<0>(first.Call<int16_t, int16_t>("NumTunnels")), 0);
        // Nor is a pipe ever saved over: refused with Open's text.
        const std::string refusal = pipe.string() + " is not a regular file: it is a named pipe (FIFO).";
        EXPECT_EQ(first.Error("SaveAs", pipe.string()), -1);
        EXPECT_NE(FileText(log).find("SaveAs refused: " + refusal), std::string::npos) << FileText(log);
        EXPECT_TRUE(fs::is_fifo(pipe));

        // Both clients open the file the window shows: three documents of one file.
        ASSERT_EQ(first.Error("Open", shown.string()), 0) << FileText(log);
        ASSERT_EQ(second.Error("Open", shown.string()), 0) << FileText(log);
        const auto [original, readError] =
            second.Call<std::string, int16_t>("GetPolygonalExcavationName", int16_t(1));
        ASSERT_EQ(readError, 0);
        ASSERT_EQ(first.Error("SetPolygonalExcavationName", int16_t(1), std::string("first's")), 0);
        EXPECT_EQ(std::get<0>(second.Call<std::string, int16_t>("GetPolygonalExcavationName", int16_t(1))),
                  original);
        // The window holds the file: a client's copy does not save over the user's work.
        EXPECT_EQ(first.Error("Save"), -1);
        EXPECT_NE(FileText(log).find("Save refused"), std::string::npos);
        EXPECT_EQ(first.Error("Close"), 0);
        EXPECT_EQ(std::get<1>(second.Call<std::string, int16_t>("GetPolygonalExcavationName", int16_t(1))),
                  0);
        // Closed: the first client has no document now.
        EXPECT_EQ(std::get<1>(first.Call<int16_t, int16_t>("NumTunnels")), -1);
        EXPECT_EQ(second.Error("Close"), 0);

        // The first client's analysis runs on the worker; the second is answered meanwhile.
        ASSERT_EQ(first.Error("Open", slow.string()), 0) << FileText(log);
        ASSERT_EQ(second.Error("Open", other.string()), 0);
        std::future<int16_t> analysis = first.AnalyseLater();
        // The first client's own document is the run's until it ends (its calls arrive in order,
        // so this one finds the run started).
        const int16_t busy = std::get<1>(first.Call<int16_t, int16_t>("NumPolygonalExcavations"));
        const auto [tunnels, tunnelsError] = second.Call<int16_t, int16_t>("NumTunnels");
        const bool answeredDuringAnalysis = analysis.wait_for(std::chrono::seconds(0)) != std::future_status::ready;
        const auto answered = std::chrono::steady_clock::now();
        EXPECT_EQ(tunnelsError, 0);
        EXPECT_GT(tunnels, 0);
        EXPECT_EQ(busy, -2);
        EXPECT_TRUE(answeredDuringAnalysis) << "the analysis ended before the second client was answered";
        EXPECT_EQ(analysis.get(), 0) << FileText(log); // 0: the run ended with results
        EXPECT_EQ(std::get<1>(first.Call<int16_t, int16_t>("NumPolygonalExcavations")), 0);
        std::printf("the fine grid's analysis ended %lld ms after the second client's answer\n",
                    static_cast<long long>(std::chrono::duration_cast<std::chrono::milliseconds>(
                                               std::chrono::steady_clock::now() - answered)
                                               .count()));
        EXPECT_EQ(first.Error("Close"), 0);
        EXPECT_EQ(second.Error("Close"), 0);
    }

    // A document lives as long as its connection: a client that leaves without closing takes
    // what it opened with it, and each client document's own backup folder goes with it.
    const fs::path clientFolders = scratch.Home() / "state" / "groundel" / "backups" / "automation";
    const auto clientDocuments = [&] {
        std::error_code error;
        return fs::exists(clientFolders, error) && !fs::is_empty(clientFolders, error);
    };
    {
        CClient leaving;
        CClient staying;
        ASSERT_EQ(leaving.Error("Open", other.string()), 0) << FileText(log);
        // Changed and not saved, so the next Open keeps it open.
        ASSERT_EQ(leaving.Error("SetTunnelPercentLoss", int16_t(1), 1.5), 0);
        ASSERT_EQ(leaving.Error("Open", shown.string()), 0) << FileText(log);
        ASSERT_EQ(leaving.Error("SetPolygonalExcavationName", int16_t(1), std::string("unsaved")), 0);
        ASSERT_EQ(staying.Error("Open", other.string()), 0) << FileText(log);
        EXPECT_TRUE(clientDocuments());
        {
            CClient gone;
            ASSERT_EQ(gone.Error("Open", other.string()), 0);
        }
        // The staying client's document is untouched by the others' leaving.
        for (int i = 0; i < 500 && std::distance(fs::directory_iterator(clientFolders), fs::directory_iterator()) > 3; ++i)
        {
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
        }
        EXPECT_EQ(std::distance(fs::directory_iterator(clientFolders), fs::directory_iterator()), 3);
        EXPECT_GT(std::get<0>(staying.Call<int16_t, int16_t>("NumTunnels")), 0);
        EXPECT_EQ(staying.Error("Close"), 0);
    }
    for (int i = 0; i < 500 && clientDocuments(); ++i)
    {
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    EXPECT_FALSE(clientDocuments()) << "documents of clients that left are still open";
    EXPECT_TRUE(program.Serving()) << FileText(log);
}

// The window's program serves a client's export of one stage's results as the stage asks, as
// --automation does: not the drop lists' first choice, which is the base model.
TEST(AutomationService, ClientsOfTheWindowProgramExportTheStageTheyAskFor)
{
    CScratch scratch("groundel-window-stages");
    if (!scratch.Started())
    {
        GTEST_SKIP() << "dbus-daemon is not available";
    }
    const fs::path shown = scratch.Copy("station-box.gnd", "shown.gnd");
    const fs::path model = scratch.Copy("twin-tunnels.gnd", "model.gnd");
    GroundelData data;
    Tarvex::Data::CHistory history;
    Tarvex::Data::CUnit units;
    std::vector<std::string> messages;
    ASSERT_TRUE(Groundel::ModelFile::Open(model, {data, history, units}, messages));
    std::vector<std::string> stages;
    data.GetStagesDescriptions(true, stages, false, false, false);
    ASSERT_GE(stages.size(), 3u);
    const fs::path log = scratch.Home() / "program.log";
    CWindowProgram program(shown, log);
    ASSERT_TRUE(program.Serving()) << FileText(log);
    CClient client;
    ASSERT_EQ(client.Error("Open", model.string()), 0) << FileText(log);
    ASSERT_EQ(client.Error("Analyse"), 0) << FileText(log);
    const auto exported = [&](const std::string& name, int16_t stage)
    {
        const fs::path stem = scratch.Home() / name;
        EXPECT_EQ(client.Error("ExportAllResults", stem.string(), int32_t(0), stage), 0) << FileText(log);
        return FileText(fs::path(stem.string() + ".csv"));
    };
    std::vector<std::string> perStage;
    for (int16_t stage = 0; stage < static_cast<int16_t>(stages.size()); ++stage)
    {
        perStage.push_back(exported("all-" + std::to_string(stage), stage));
    }
    const std::string every = exported("all-every", -1);
    for (std::size_t stage = 0; stage < stages.size(); ++stage)
    {
        EXPECT_NE(perStage[stage].find(stages[stage]), std::string::npos) << stages[stage];
        EXPECT_NE(every.find(stages[stage]), std::string::npos) << stages[stage];
        for (std::size_t other = 0; other < stages.size(); ++other)
        {
            if (other != stage)
            {
                EXPECT_NE(perStage[stage], perStage[other]) << stage << " " << other;
                EXPECT_EQ(perStage[stage].find(stages[other]), std::string::npos) << stage << " " << stages[other];
            }
        }
    }
    EXPECT_GT(every.size(), perStage[1].size());
    // One item of one stage: the stage's rows as in all results.
    const fs::path item = scratch.Home() / "item";
    ASSERT_EQ(client.Error("ExportTextOutput", item.string(), int32_t(0), int32_t(53), int16_t(1), int16_t(-1)), 0);
    EXPECT_EQ(FileText(fs::path(item.string() + ".csv")), perStage[1]);
}

// Nothing a client calls asks the user: a file the window's program cannot read, or a chart
// export that would report its count, raises no box on the user's screen (which would hold
// this call and every other client's until someone clicked it). The refusal is one line of
// the log with the reason.
TEST(AutomationService, ClientCallsOfTheWindowProgramNeverWaitForTheUser)
{
    CScratch scratch("groundel-window-unasked");
    if (!scratch.Started())
    {
        GTEST_SKIP() << "dbus-daemon is not available";
    }
    const fs::path shown = scratch.Copy("twin-tunnels.gnd", "shown.gnd");
    const fs::path model = scratch.Copy("station-box.gnd", "model.gnd");
    const fs::path garbage = scratch.Copy("station-box.json", "garbage.json");
    std::ofstream(garbage, std::ios::app) << "}}} not a model ]";
    const fs::path truncated = scratch.Home() / "truncated.gnd";
    {
        const std::string whole = FileText(model);
        ASSERT_GT(whole.size(), 2000u);
        std::ofstream(truncated, std::ios::binary) << whole.substr(0, 2000);
    }
    const fs::path log = scratch.Home() / "program.log";
    CWindowProgram program(shown, log);
    ASSERT_TRUE(program.Serving()) << FileText(log);
    CClient first;
    CClient second;
    ASSERT_EQ(second.Error("Open", model.string()), 0) << FileText(log);
    for (const fs::path& bad : {garbage, truncated})
    {
        EXPECT_EQ(first.Error("Open", bad.string()), -1) << bad;
        // Another client is served meanwhile: no box holds the program.
        EXPECT_GT(std::get<0>(second.Call<int16_t, int16_t>("NumPolygonalExcavations")), 0) << bad;
        const std::string text = FileText(log);
        std::vector<std::string> refusals;
        std::istringstream lines(text);
        for (std::string line; std::getline(lines, line);)
        {
            if (line.find("Open refused") != std::string::npos && line.find(bad.string()) != std::string::npos)
            {
                refusals.push_back(line);
            }
        }
        ASSERT_EQ(refusals.size(), 1u) << text;
        const std::string head = "groundel: automation: Open refused: ";
        const std::string tail = " File: " + bad.string();
        EXPECT_EQ(refusals[0].rfind(head, 0), 0u) << refusals[0];
        ASSERT_GT(refusals[0].size(), head.size() + tail.size()) << refusals[0];
        EXPECT_EQ(refusals[0].substr(refusals[0].size() - tail.size()), tail) << refusals[0];
        EXPECT_EQ(refusals[0].find("could not be opened as a model"), std::string::npos) << refusals[0];
    }
    // The charts are written, and their count is nobody's box.
    ASSERT_EQ(second.Error("Analyse"), 0) << FileText(log);
    const fs::path charts = scratch.Home() / "charts";
    EXPECT_EQ(second.Error("ExportCharts", charts.string(), int32_t(0), int32_t(0), int32_t(4), int32_t(2), int16_t(1)),
              0)
        << FileText(log);
    EXPECT_FALSE(fs::is_empty(charts));
    EXPECT_EQ(first.Error("Open", model.string()), 0) << FileText(log);
    EXPECT_TRUE(program.Serving()) << FileText(log);
}

// A client that leaves during its own Analyse, at any point of the run, takes its document with
// it unsaved: stopping the run deletes the results and marks the model changed, and nobody is
// left to be asked about saving, so nothing may reach the file. Each case leaves the file byte
// for byte as it was; a second client keeps the program started for clients serving.
TEST(AutomationService, ClientThatLeavesDuringItsAnalyseNeverWritesItsFile)
{
    CScratch scratch("groundel-leaving-analyse");
    if (!scratch.Started())
    {
        GTEST_SKIP() << "dbus-daemon is not available";
    }
    ASSERT_EQ(RunCommand({GROUNDEL_PROGRAM, "--register"}), 0);
    const fs::path slow = SlowModel(scratch.Home());
    ASSERT_FALSE(slow.empty());
    const std::string original = FileText(slow);
    auto keeper = std::make_unique<CClient>();
    ASSERT_EQ(keeper->Error("Close"), 0); // known to the service, with no document

    const fs::path clientFolders = scratch.Home() / "state" / "groundel" / "backups" / "automation";
    const auto documentsOpen = [&]
    {
        std::error_code error;
        return fs::exists(clientFolders, error) ? std::distance(fs::directory_iterator(clientFolders, error),
                                                                fs::directory_iterator())
                                                : 0;
    };
    // Calibrated by the first case, which waits for the run's end.
    std::chrono::milliseconds runTime{0};
    struct SCase
    {
        const char* when;
        int percentOfRun; // when the client leaves; -1: once its Analyse has answered
    };
    for (const SCase& leave : {SCase{"just after the run ended", -1}, SCase{"before the run started", 0},
                               SCase{"during the checks", 1}, SCase{"during the solve", 40}})
    {
        SCOPED_TRACE(leave.when);
        // A run's length varies with the machine's load, so a leave timed as a fraction of the
        // first run can come after a later run has ended: then the client leaves again, sooner.
        // Whether it left during the run or not, its file must stay as it was.
        bool leftDuringRun = leave.percentOfRun <= 0;
        for (int attempt = 0; attempt < 4; ++attempt)
        {
            const fs::path model = scratch.Home() / "leaving.gnd";
            fs::copy_file(slow, model, fs::copy_options::overwrite_existing);
            {
                CClient leaving;
                ASSERT_EQ(leaving.Error("Open", model.string()), 0);
                const auto started = std::chrono::steady_clock::now();
                std::future<int16_t> analysis = leaving.AnalyseLater();
                if (leave.percentOfRun < 0)
                {
                    ASSERT_EQ(analysis.get(), 0);
                    runTime = std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() -
                                                                                    started);
                }
                else if (leave.percentOfRun > 0)
                {
                    std::this_thread::sleep_for(runTime * leave.percentOfRun / 100 / (1 << attempt));
                    // The run holds the document until it ends: busy now, so the client leaves during it.
                    leftDuringRun = std::get<1>(leaving.Call<int16_t, int16_t>("NumTunnels")) == -2;
                }
            } // the connection closes without Save
            for (int i = 0; i < 1500 && documentsOpen() > 0; ++i)
            {
                std::this_thread::sleep_for(std::chrono::milliseconds(20));
            }
            EXPECT_EQ(documentsOpen(), 0) << "the leaving client's document is still open";
            EXPECT_TRUE(FileText(model) == original) << "the file was written: " << fs::file_size(model) << " bytes, "
                                                     << original.size() << " before";
            if (leftDuringRun)
            {
                break;
            }
        }
        EXPECT_TRUE(leftDuringRun) << "every run of about " << runTime.count() << " ms ended before the client left";
    }
    // The one who stayed is served still; when it leaves, the program ends before the scratch
    // folder it writes in goes.
    EXPECT_EQ(keeper->Error("Close"), 0);
    keeper.reset();
    for (int i = 0; i < 500 && NameHasOwner(); ++i)
    {
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    EXPECT_FALSE(NameHasOwner());
}

// The client documents open in the program: each has a backup folder of its own.
std::ptrdiff_t ClientDocumentsOpen(const fs::path& home)
{
    const fs::path folders = home / "state" / "groundel" / "backups" / "automation";
    std::error_code error;
    return fs::exists(folders, error) ? std::distance(fs::directory_iterator(folders, error), fs::directory_iterator())
                                      : 0;
}

// One connection holds a bounded number of documents, and loses nothing to the bound: an Open
// lets the earlier document go only when it has nothing unsaved; past the limit Open answers -1
// with the reason and changes nothing; a Save or a Close frees a place.
TEST(AutomationService, OneConnectionHoldsABoundedNumberOfDocuments)
{
    constexpr int kLimit = 32; // the documents per connection that the client guide names
    CScratch scratch("groundel-document-limit");
    if (!scratch.Started())
    {
        GTEST_SKIP() << "dbus-daemon is not available";
    }
    const fs::path shown = scratch.Copy("twin-tunnels.gnd", "shown.gnd");
    const fs::path model = scratch.Copy("station-box.gnd", "model.gnd");
    const fs::path log = scratch.Home() / "program.log";
    CWindowProgram program(shown, log);
    ASSERT_TRUE(program.Serving()) << FileText(log);
    CClient client;
    // Read only: each Open lets the one before go, however often the client opens.
    for (int k = 0; k < kLimit + 8; ++k)
    {
        ASSERT_EQ(client.Error("Open", model.string()), 0) << k << FileText(log);
    }
    EXPECT_EQ(ClientDocumentsOpen(scratch.Home()), 1);
    // Edited and not saved: every one is kept, up to the limit.
    const auto name = [&] { return client.Call<std::string, int16_t>("GetPolygonalExcavationName", int16_t(1)); };
    for (int k = 0; k < kLimit; ++k)
    {
        ASSERT_EQ(client.Error("Open", model.string()), 0) << k << FileText(log);
        ASSERT_EQ(client.Error("SetPolygonalExcavationName", int16_t(1), "edit " + std::to_string(k)), 0);
    }
    EXPECT_EQ(ClientDocumentsOpen(scratch.Home()), kLimit);
    EXPECT_EQ(client.Error("Open", model.string()), -1);
    EXPECT_NE(FileText(log).find("Open refused: the connection holds 32 documents with unsaved changes or a "
                                 "running analysis, the most one connection may hold: Save or Close its document "
                                 "before it opens another"),
              std::string::npos)
        << FileText(log);
    // The refused Open changed nothing: the client still works on its document.
    EXPECT_EQ(name(), std::make_tuple(std::string("edit 31"), int16_t(0)));
    EXPECT_EQ(ClientDocumentsOpen(scratch.Home()), kLimit);
    // Saved, it goes at the next Open; closed, at once.
    ASSERT_EQ(client.Error("Save"), 0) << FileText(log);
    ASSERT_EQ(client.Error("Open", model.string()), 0) << FileText(log);
    EXPECT_EQ(name(), std::make_tuple(std::string("edit 31"), int16_t(0))) << "the saved file was opened";
    EXPECT_EQ(ClientDocumentsOpen(scratch.Home()), kLimit);
    ASSERT_EQ(client.Error("SetPolygonalExcavationName", int16_t(1), std::string("unsaved")), 0);
    EXPECT_EQ(client.Error("Open", model.string()), -1);
    EXPECT_EQ(client.Error("Close"), 0);
    EXPECT_EQ(ClientDocumentsOpen(scratch.Home()), kLimit - 1);
    EXPECT_EQ(client.Error("Open", model.string()), 0);
    // Another connection has places of its own.
    CClient other;
    EXPECT_EQ(other.Error("Open", model.string()), 0);
    EXPECT_EQ(ClientDocumentsOpen(scratch.Home()), kLimit + 1);
    EXPECT_TRUE(program.Serving()) << FileText(log);
}

// A big file's Open is read on the worker and answered when the read ends: the service serves
// other clients meanwhile, the reader's own calls are told to wait (-2), and a client that
// leaves during its read leaves nothing open.
TEST(AutomationService, ABigOpenIsReadWhileOtherClientsAreServed)
{
    CScratch scratch("groundel-big-open");
    if (!scratch.Started())
    {
        GTEST_SKIP() << "dbus-daemon is not available";
    }
    const fs::path shown = scratch.Copy("station-box.gnd", "shown.gnd");
    const fs::path small = scratch.Copy("twin-tunnels.gnd", "small.gnd");
    // Some 50 MB: its read lasts many of the service's turns.
    const fs::path big = GroundelGuiTest::WriteBigSiteModel(scratch.Home(), 600);
    ASSERT_FALSE(big.empty());
    const fs::path log = scratch.Home() / "program.log";
    CWindowProgram program(shown, log);
    ASSERT_TRUE(program.Serving()) << FileText(log);
    CClient reader;
    CClient other;
    ASSERT_EQ(other.Error("Open", small.string()), 0) << FileText(log);
    ASSERT_EQ(reader.Error("Open", small.string()), 0) << FileText(log);

    std::future<int16_t> opened = reader.CallLater("Open", big.string());
    // Sent after the Open, without waiting, so served after it: the read is going.
    std::future<int16_t> closed = reader.CallLater("Close");
    std::future<int16_t> openedAgain = reader.CallLater("Open", small.string());
    const auto [tunnels, tunnelsError] = other.Call<int16_t, int16_t>("NumTunnels");
    const bool servedDuringRead = opened.wait_for(std::chrono::seconds(0)) != std::future_status::ready;
    EXPECT_EQ(closed.get(), -2);
    EXPECT_EQ(openedAgain.get(), -2);
    EXPECT_EQ(tunnelsError, 0);
    EXPECT_GT(tunnels, 0);
    EXPECT_TRUE(servedDuringRead) << "the big file was read before the other client was answered";
    EXPECT_NE(FileText(log).find("Close refused: the client's Open is still reading its file"),
              std::string::npos)
        << FileText(log);
    ASSERT_EQ(opened.get(), 0) << FileText(log);
    const auto [excavations, excavationsError] = reader.Call<int16_t, int16_t>("NumPolygonalExcavations");
    EXPECT_EQ(excavationsError, 0);
    EXPECT_EQ(std::get<1>(reader.Call<int16_t, int16_t>("NumTunnels")), 0);
    // The small file the reader had went when the big one came: two documents are open.
    EXPECT_EQ(ClientDocumentsOpen(scratch.Home()), 2);

    {
        CClient leaving;
        std::future<int16_t> never = leaving.CallLater("Open", big.string());
        EXPECT_EQ(leaving.Error("Close"), -2); // the read has begun
    }
    for (int i = 0; i < 500 && ClientDocumentsOpen(scratch.Home()) > 2; ++i)
    {
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    EXPECT_EQ(ClientDocumentsOpen(scratch.Home()), 2) << "the read of a client that left was kept";
    EXPECT_EQ(std::get<1>(other.Call<int16_t, int16_t>("NumTunnels")), 0);
    EXPECT_TRUE(program.Serving()) << FileText(log);
}

// A flood of calls sent without waiting for their answers is served a bounded number at a time:
// the window has its turns in between (here a timer that renames the client's excavation at each
// of its turns, so the answers show where the turns fell), and every call is answered, in the
// order it was sent.
TEST(AutomationFlood, PipelinedCallsAreServedInTurnsAndAnsweredInOrder)
{
    GroundelGuiTest::CProgramSession program("automation-flood");
    ASSERT_TRUE(program.Started());
    if (!Groundel::Automation::CAutomationService::Running())
    {
        GTEST_SKIP() << "no session bus to serve";
    }
    const fs::path model = program.Home() / "models" / "client.gnd";
    fs::copy_file(GroundelGuiTest::ExampleModel("station-box.gnd"), model);
    // The service runs on this thread: the client's waiting calls are made on another.
    std::unique_ptr<CClient> client;
    std::atomic<bool> opened{false};
    int16_t openError = -100;
    std::thread opening(
        [&]
        {
            client = std::make_unique<CClient>();
            openError = client->Error("Open", model.string());
            opened = true;
        });
    GroundelGuiTest::PumpEvents([&] { return opened.load(); }, 60000);
    opening.join();
    ASSERT_EQ(openError, 0);
    CGroundelDoc* doc = nullptr;
    for (wxDocument* open : wxGetApp().DocManager()->GetDocumentsVector())
    {
        auto* ours = dynamic_cast<CGroundelDoc*>(open);
        std::error_code error;
        if (ours && fs::equivalent(ours->Files().CurrentFilePath(), model, error))
        {
            doc = ours;
        }
    }
    ASSERT_NE(doc, nullptr);

    constexpr int kCalls = 400;
    std::mutex guard;
    std::vector<int> order;
    std::vector<std::string> names;
    std::atomic<int> answered{0};
    for (int k = 0; k < kCalls; ++k)
    {
        client->Send<std::string, int16_t>(
            "GetPolygonalExcavationName",
            [&, k](const sdbus::Error* failed, std::string name, int16_t error)
            {
                std::lock_guard lock(guard);
                order.push_back(k);
                names.push_back(failed == nullptr && error == 0 ? name : "failed");
                ++answered;
            },
            int16_t(1));
    }
    // The whole flood is on its way before the service's next turn, which would once have
    // served all of it.
    std::this_thread::sleep_for(std::chrono::milliseconds(500));
    struct CTurns : wxTimer
    {
        explicit CTurns(CGroundelDoc& doc) : m_doc(doc) { Start(1); }
        void Notify() override { m_doc.Data().GetPolygonalExcavation(1).SetName(std::to_string(++m_turn)); }
        CGroundelDoc& m_doc;
        int m_turn = 0;
    } renamer(*doc);
    GroundelGuiTest::PumpEvents([&] { return answered.load() == kCalls; }, 120000);
    renamer.Stop();
    std::lock_guard lock(guard);
    ASSERT_EQ(answered.load(), kCalls);
    std::vector<int> sent(kCalls);
    std::iota(sent.begin(), sent.end(), 0);
    EXPECT_EQ(order, sent);
    // Each answer names the window's turn it was served after (none yet: the model's own name).
    int turns = 0;
    int last = -1;
    for (const std::string& name : names)
    {
        ASSERT_NE(name, "failed");
        const bool numbered = !name.empty() && name.find_first_not_of("0123456789") == std::string::npos;
        const int turn = numbered ? std::stoi(name) : 0;
        EXPECT_GE(turn, last) << "an answer served before one sent earlier";
        turns += turn != last ? 1 : 0;
        last = turn;
    }
    // A turn serves a bounded number of calls: 400 of them take several, with the window's
    // turns between (served in one, they would hold the window throughout).
    EXPECT_GE(turns, 6) << "the window had " << turns << " turns while " << kCalls << " calls were served";
    client.reset();
    GroundelGuiTest::PumpEvents(
        [&]
        {
            const auto& open = wxGetApp().DocManager()->GetDocumentsVector();
            return std::find(open.begin(), open.end(), doc) == open.end();
        },
        10000);
}

// The example of the automation guide runs as a user would run it, against the program that the
// bus starts for it.
TEST(AutomationExample, ScriptOpensAnalysesReadsAndExports)
{
    CScratch scratch("groundel-automation-example");
    if (!scratch.Started())
    {
        GTEST_SKIP() << "dbus-daemon is not available";
    }
    ASSERT_EQ(RunCommand({GROUNDEL_PROGRAM, "--register"}), 0);
    const fs::path model = scratch.Copy("station-box.gnd", "station-box.gnd");
    const fs::path script = fs::path(GROUNDEL_EXAMPLES_DIR).parent_path() / "docs" / "automation-example.py";
    const fs::path output = scratch.Home() / "example.out";
    const fs::path reports = scratch.Home() / "reports";
    fs::create_directories(reports);
    ASSERT_EQ(RunCommand({"/usr/bin/python3", script.string(), model.string(), reports.string()}, output), 0)
        << FileText(output);
    const std::string printed = FileText(output);
    EXPECT_NE(printed.find("polygonal excavations: 1"), std::string::npos) << printed;
    EXPECT_NE(printed.find("analysis: done"), std::string::npos) << printed;
    EXPECT_NE(printed.find("first displacement point: MP1 north-west in stage Base Model: δz = "),
              std::string::npos)
        << printed;
    const fs::path report = reports / "station-box-results.txt";
    ASSERT_TRUE(fs::exists(report)) << printed;
    const std::string text = FileText(report);
    EXPECT_NE(text.find("Displacement"), std::string::npos);
    EXPECT_NE(printed.find(report.string()), std::string::npos) << printed;
}

// The bus a program with its window serves goes away (the session that started the first copy
// of the program ended): the program says so once and goes on without automation.
TEST(AutomationBusLoss, TheWindowProgramSaysSoOnceAndGoesOn)
{
    CScratch scratch("groundel-bus-loss");
    if (!scratch.Started())
    {
        GTEST_SKIP() << "dbus-daemon is not available";
    }
    const fs::path model = scratch.Copy("twin-tunnels.gnd", "model.gnd");
    const fs::path log = scratch.Home() / "program.log";
    CWindowProgram program(model, log);
    ASSERT_TRUE(program.Serving()) << FileText(log);
    scratch.StopBus();
    std::this_thread::sleep_for(std::chrono::milliseconds(1500));
    EXPECT_TRUE(program.Running());
    const std::string text = FileText(log);
    std::size_t count = 0;
    for (std::size_t at = text.find("the session bus failed"); at != std::string::npos;
         at = text.find("the session bus failed", at + 1))
    {
        ++count;
    }
    EXPECT_EQ(count, 1u) << text;
    EXPECT_NE(text.find("automation is off until the program is started again"), std::string::npos) << text;
}

// A program started for clients where there is no display to start the toolkit on: it says so
// on its error output and ends with status 1, with no toolkit assertion on the way.
TEST(AutomationWithoutDisplay, SaysItNeedsOneAndEndsWithStatusOne)
{
    CScratch scratch("groundel-no-display");
    const fs::path errors = scratch.Home() / "errors.txt";
    const struct
    {
        const char* display;
        const char* reason;
    } cases[] = {{nullptr, "DISPLAY is not set"}, {":987", "the display \":987\" could not be opened"}};
    for (const auto& c : cases)
    {
        const std::string where = c.display ? c.display : "(unset)";
        EXPECT_EQ(GroundelGuiTest::RunProgramWithoutDisplay({"--automation"}, errors, true, c.display), 1) << where;
        const std::string text = FileText(errors);
        EXPECT_NE(text.find(std::string("groundel needs an X display: ") + c.reason), std::string::npos) << text;
        EXPECT_EQ(text.find("assert"), std::string::npos) << text;
    }
}
