// The automation service as a client meets it: on a private session bus whose services
// folder is a scratch XDG_DATA_HOME, the registered program starts at the first call.

#include "GuiTestSupport.h"
#include "TestPaths.h"

#include <sdbus-c++/sdbus-c++.h>

#include <gtest/gtest.h>

#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>

#include <chrono>
#include <filesystem>
#include <thread>

// POSIX leaves this declaration to the program. Handing it to the spawn calls passes on the
// folders and bus address set with setenv.
extern char** environ;

namespace fs = std::filesystem;

namespace
{
// Has to equal the name in the activation file that the program registers, or the bus cannot start
// the program for a call.
constexpr const char* kBus = "com.tarvex.Groundel";
constexpr const char* kObject = "/com/tarvex/Groundel";
constexpr const char* kInterface = "com.tarvex.Groundel.Application";

// A session bus of our own, started with the scratch folders so that it reads the activation
// file that --register writes there.
class CPrivateBus
{
public:
    // The order matters: the folders and variables are set before the daemon is spawned, because
    // it receives the environment as it stands at that moment.
    explicit CPrivateBus(const fs::path& home) : m_socket(home / "bus")
    {
        for (const char* folder : {"data", "config", "state"})
        {
            fs::create_directories(home / folder);
        }
        ::setenv("XDG_DATA_HOME", (home / "data").c_str(), 1);
        ::setenv("XDG_CONFIG_HOME", (home / "config").c_str(), 1);
        ::setenv("XDG_STATE_HOME", (home / "state").c_str(), 1);
        const std::string address = "--address=unix:path=" + m_socket.string();
        // Without forking, the daemon stays a direct child, so the stored process number is the
        // one to signal and wait for.
        const char* argv[] = {"dbus-daemon", "--session", "--nofork", "--nopidfile", address.c_str(), nullptr};
        if (::posix_spawnp(&m_pid, "dbus-daemon", nullptr, nullptr, const_cast<char**>(argv), environ) != 0)
        {
            m_pid = -1;
        }
        // Waits until the daemon has made its socket, at most 250 x 20 ms = 5 seconds. If it never
        // appears, Started answers false.
        for (int i = 0; i < 250 && !fs::exists(m_socket); ++i)
        {
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
        }
        ::setenv("DBUS_SESSION_BUS_ADDRESS", ("unix:path=" + m_socket.string()).c_str(), 1);
    }
    ~CPrivateBus()
    {
        // The check matters because kill with -1 would signal all processes the user may signal.
        // Waiting afterwards collects the child and leaves no zombie.
        if (m_pid > 0)
        {
            ::kill(m_pid, SIGTERM);
            ::waitpid(m_pid, nullptr, 0);
        }
    }
    bool Started() const { return m_pid > 0 && fs::exists(m_socket); }

private:
    fs::path m_socket;
    pid_t m_pid = -1;
};

// Runs a program to its end and returns its exit code, or -1 when it cannot be started or is ended
// by a signal. The first argument must be a path, since PATH is not searched.
int RunCommand(const std::vector<std::string>& arguments)
{
    std::vector<char*> argv;
    for (const std::string& a : arguments)
    {
        // Points into the caller's strings, which live until the call returns. The cast is there
        // because the spawn interface takes non-const pointers.
        argv.push_back(const_cast<char*>(a.c_str()));
    }
    argv.push_back(nullptr);
    pid_t pid = -1;
    if (::posix_spawn(&pid, argv[0], nullptr, nullptr, argv.data(), environ) != 0)
    {
        return -1;
    }
    int status = 0;
    ::waitpid(pid, &status, 0);
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

// A client with a connection of its own. Destroying it closes that connection, which is what the
// hidden server waits for before it leaves.
class CClient
{
public:
    CClient() : m_connection(sdbus::createSessionBusConnection()), m_proxy(sdbus::createProxy(*m_connection, kBus, kObject))
    {
        m_proxy->finishRegistration();
    }
    // The result types are named by the caller and the argument types deduced. Unpacking the tuple
    // hands each result to the library by reference, so the reply is stored straight into it. The
    // limit is long because a call may include starting the program or a whole analysis.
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
    // For methods whose reply is a single error number: 0 for success and -1 for a refusal in the
    // checks below.
    template <typename... In> int16_t Error(const std::string& method, const In&... in)
    {
        return std::get<0>(Call<int16_t>(method, in...));
    }

private:
    // The proxy works on this connection, so the connection is declared first and destroyed last.
    std::unique_ptr<sdbus::IConnection> m_connection;
    std::unique_ptr<sdbus::IProxy> m_proxy;
};

// Asks the bus itself, not the program: this question does not activate a service, while a call to
// the program would start it again.
bool NameHasOwner()
{
    auto connection = sdbus::createSessionBusConnection();
    auto bus = sdbus::createProxy(*connection, "org.freedesktop.DBus", "/org/freedesktop/DBus");
    bus->finishRegistration();
    bool owned = false;
    bus->callMethod("NameHasOwner").onInterface("org.freedesktop.DBus").withArguments(std::string(kBus)).storeResultsTo(owned);
    return owned;
}
} // namespace

TEST(AutomationService, ClientScriptsTheProgramOverTheBus)
{
    // The process number keeps runs at the same time apart; a folder left from an earlier run is
    // cleared first.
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

        // Works on a copy, so the shared example is not changed by what the client does.
        const fs::path model = home / "station-box.gnd";
        fs::copy_file(fs::path(GROUNDEL_EXAMPLES_DIR) / "station-box.gnd", model);
        {
            CClient client;
            // This first call makes the bus start the program, which answers that there is no
            // document to save.
            EXPECT_EQ(client.Error("Save"), -1); // nothing open yet
            EXPECT_EQ(client.Error("Open", (home / "missing.gnd").string()), -1);
            ASSERT_EQ(client.Error("Open", model.string()), 0);

            const auto [count, countError] = client.Call<int16_t, int16_t>("NumPolygonalExcavations");
            ASSERT_EQ(countError, 0);
            ASSERT_GT(count, 0);
            // Numbers run from 1 to count, so these are the nearest ones outside. The casts keep
            // the 16-bit type, because the D-Bus signature follows the C++ types and count + 1 is
            // an int.
            for (int16_t bad : {int16_t(0), int16_t(count + 1)})
            {
                const auto [name, error] = client.Call<std::string, int16_t>("GetPolygonalExcavationName", bad);
                EXPECT_EQ(error, -1) << bad;
                EXPECT_EQ(client.Error("SetPolygonalExcavationName", bad, std::string("x")), -1) << bad;
            }

            // Letters outside ASCII have to survive the bus and both file formats.
            const std::string name = "Baugrube Süd – ø 3";
            ASSERT_EQ(client.Error("SetPolygonalExcavationName", int16_t(1), name), 0);
            ASSERT_EQ(client.Error("SaveAs", (home / "renamed.gnd").string()), 0);
            ASSERT_EQ(client.Error("SaveAs", (home / "renamed.json").string()), 0);
            for (const char* saved : {"renamed.gnd", "renamed.json"})
            {
                // Opening replaces the current model, so after the loop the JSON copy is open, and
                // the analysis and exports below work on it.
                ASSERT_EQ(client.Error("Open", (home / saved).string()), 0) << saved;
                const auto [read, error] = client.Call<std::string, int16_t>("GetPolygonalExcavationName", int16_t(1));
                EXPECT_EQ(error, 0);
                EXPECT_EQ(read, name) << saved;
            }

            // The exports that follow need results, so a failed analysis ends the test.
            ASSERT_EQ(client.Error("Analyse"), 0);
            for (int32_t code : {52, 97})
            {
                EXPECT_EQ(client.Error("ExportTextOutput", (home / "out").string(), int32_t(0), code, int16_t(-1),
                                       int16_t(-1)),
                          -1)
                    << code;
            }
            EXPECT_EQ(client.Error("SetUnits", int32_t(0), int32_t(0), int32_t(999)), -1);
            // The path is given without an extension; the export adds .txt, as the size check
            // shows.
            ASSERT_EQ(client.Error("ExportAllResults", (home / "all").string(), int32_t(3), int16_t(-1)), 0);
            EXPECT_GT(fs::file_size(home / "all.txt"), 0u);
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
            EXPECT_EQ(client.Error("Close"), 0);
        }
        // The hidden server goes with its last client.
        bool owned = true;
        // The program needs a moment to notice that its client has gone: up to 500 x 20 ms = 10
        // seconds are allowed.
        for (int i = 0; i < 500 && owned; ++i)
        {
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
            owned = NameHasOwner();
        }
        EXPECT_FALSE(owned);
    }
    ::unsetenv("DBUS_SESSION_BUS_ADDRESS");
    // Comes after the inner scope has stopped the bus, whose socket and service folder lie in this
    // directory.
    fs::remove_all(home);
}
