/*
 * Runs an HTTP client against a real HTTPS server on the loopback address, started anew for each
 * test with a certificate from a test authority. The server answers on its own threads, while
 * replies are handed over by dispatchReplies, which the pump helpers call until a condition holds
 * or three seconds pass. The default callback copies each reply into a list that the assertions
 * read. Slow routes wait on a shared gate, so a test decides when they answer. State that the
 * handlers change is atomic or guarded by one mutex.
 */
#include "engine/net/HttpClient.h"

#include "TestCertificates.h"
#include "TestLogCapture.h"
#include "TestScopedEnv.h"
#include "TestTempDirectory.h"
#include "engine/platform/FileSystem.h"

#include <arpa/inet.h>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <functional>
#include <gtest/gtest.h>
#include <httplib.h>
#include <mutex>
#include <netinet/in.h>
#include <sys/socket.h>
#include <thread>
#include <unistd.h>

namespace {

using engine::HttpClient;
using engine::HttpMethod;
using engine::HttpRequest;
using engine::HttpResponse;
using engine::RefPtr;
using namespace std::chrono_literals;

struct Reply {
    bool succeeded = false;
    // Starts at -1 because 0 is a real result: it is the code a failed transfer reports.
    long status = -1;
    std::string body;
    std::string error;
    std::string tag;
    // The thread the callback ran on, compared with the test's own thread.
    std::thread::id thread;
};

// A request that counts its own destruction, to see when the client lets go of it.
struct ProbeRequest : HttpRequest {
    explicit ProbeRequest(std::atomic<int>* deaths)
        : deaths(deaths)
    {
    }
    ~ProbeRequest() override { ++*deaths; }
    // Points to a counter local to the test, so each probe must be gone before the test body
    // returns.
    std::atomic<int>* deaths;
};

// A port on which nothing listens: bound once by us, then closed.
int closedPort()
{
    const int fd = ::socket(AF_INET, SOCK_STREAM, 0);
    // The port stays zero, which lets the kernel pick a free one at bind; getsockname then reads
    // back which it was.
    sockaddr_in address {};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    ::bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address);
    socklen_t length = sizeof address;
    ::getsockname(fd, reinterpret_cast<sockaddr*>(&address), &length);
    ::close(fd);
    return ntohs(address.sin_port);
}

// A loopback HTTPS server with a certificate from a test authority, and a client that trusts it.
class HttpClientTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(trusted.writeCaFile(dir.file("ca.pem")));
        // This authority did not sign the server's certificate; a client given its file must
        // refuse the connection.
        ASSERT_TRUE(untrusted.writeCaFile(dir.file("other-ca.pem")));
        const auto identity = trusted.issueServer("127.0.0.1");
        server = std::make_unique<httplib::SSLServer>(identity.cert.get(), identity.key.get());
        ASSERT_TRUE(server->is_valid());
        addRoutes();
        // In seconds. It bounds how long an idle kept-open connection can occupy a server thread.
        server->set_keep_alive_timeout(1);
        // Binding comes before the thread starts, so the port is known by the time a test builds
        // its first URL; listen_after_bind then blocks in that thread until stop.
        port = server->bind_to_any_port("127.0.0.1");
        ASSERT_GT(port, 0);
        serverThread = std::thread([this] { server->listen_after_bind(); });
        // The running flag is set from the server's thread, so it is polled, for 2000 sleeps of at
        // least a millisecond each.
        for (int i = 0; i < 2000 && !server->is_running(); ++i) {
            std::this_thread::sleep_for(1ms);
        }
        ASSERT_TRUE(server->is_running());

        client = std::make_unique<HttpClient>();
        client->setCaFile(dir.file("ca.pem"));
        client->setConnectTimeout(1000ms);
        client->setTimeout(2000ms);
    }

    // Also runs after a failed assertion in SetUp, hence the checks on server and thread. The gate
    // must open before the join: a handler still waiting at it would hold the server's thread back
    // until its own wait ran out, three seconds for /slow and four for /stall.
    void TearDown() override
    {
        client.reset(); // closes its connections, so the server need not wait for them
        openGate();
        if (server) {
            server->stop();
        }
        if (serverThread.joinable()) {
            serverThread.join();
        }
    }

    void addRoutes()
    {
        server->Get("/echo", [this](const httplib::Request& req, httplib::Response& res) {
            ++echoHits;
            res.set_content("GET " + req.get_param_value("q"), "text/plain");
        });
        server->Post("/echo", [](const httplib::Request& req, httplib::Response& res) {
            // The content type is echoed too, so a test can see which one the client sends when
            // the request names none.
            res.set_content("POST " + req.body + " " + req.get_header_value("Content-Type"), "text/plain");
        });
        server->Get("/binary", [](const httplib::Request&, httplib::Response& res) {
            std::string bytes;
            // Every byte value once, zero included, so a body handled as a C string or as text
            // would come back changed.
            for (int i = 0; i < 256; ++i) {
                bytes.push_back(static_cast<char>(i));
            }
            res.set_content(bytes, "application/octet-stream");
        });
        server->Get("/status500", [](const httplib::Request&, httplib::Response& res) {
            res.status = 500;
            res.set_content("oops", "text/plain");
        });
        server->Get("/slow", [this](const httplib::Request&, httplib::Response& res) {
            ++slowArrivals;
            std::unique_lock lock(mutex);
            // The limit lets the handler finish even if no test opens the gate. The predicate is
            // checked first, so a request arriving after openGate is answered at once.
            gate.wait_for(lock, 3s, [this] { return gateOpen; });
            res.set_content("late", "text/plain");
        });
        server->Get(R"(/ordered/(\d+))", [this](const httplib::Request& req, httplib::Response& res) {
            {
                std::lock_guard lock(mutex);
                arrivalOrder.push_back(std::stoi(req.matches[1]));
                // Counts the handlers now inside this route and remembers the peak. The pause
                // below is taken without the lock, so a second request sent too early would get in
                // and raise the peak to 2.
                maxActive = std::max(maxActive, ++active);
            }
            std::this_thread::sleep_for(30ms);
            {
                std::lock_guard lock(mutex);
                --active;
            }
            res.set_content(req.matches[1], "text/plain");
        });
        server->Get("/login", [](const httplib::Request&, httplib::Response& res) {
            // Marked Secure and sent with neither Expires nor Max-Age, which makes it a session
            // cookie.
            res.set_header("Set-Cookie", "session=s3cr3t; Path=/; Secure; HttpOnly");
            res.set_content("in", "text/plain");
        });
        server->Get("/cookie", [](const httplib::Request& req, httplib::Response& res) {
            res.set_content("cookie:" + req.get_header_value("Cookie"), "text/plain");
        });
        server->Get("/big", [](const httplib::Request&, httplib::Response& res) {
            res.set_content(std::string(3000, 'x'), "text/plain");
        });
        // No length announced and no end: only the client's limit stops it.
        server->Get("/endless", [](const httplib::Request&, httplib::Response& res) {
            res.set_chunked_content_provider("text/plain", [](size_t, httplib::DataSink& sink) {
                const std::string chunk(64 * 1024, 'y');
                // The write fails once the client has gone, and returning that result ends the
                // otherwise endless reply.
                return sink.write(chunk.data(), chunk.size());
            });
        });
        // A few bytes, then nothing for longer than the low-speed period.
        server->Get("/stall", [this](const httplib::Request&, httplib::Response& res) {
            res.set_chunked_content_provider("text/plain", [this](size_t offset, httplib::DataSink& sink) {
                // The offset counts the bytes already sent: 0 on the first call, 2 on the next,
                // which then waits at the gate and breaks off the reply by returning false.
                if (offset == 0) {
                    return sink.write("ab", 2);
                }
                std::unique_lock lock(mutex);
                gate.wait_for(lock, 4s, [this] { return gateOpen; });
                return false;
            });
        });
        server->Get("/to-http", [this](const httplib::Request&, httplib::Response& res) {
            // The port is read when the request arrives, not when the route is added, because the
            // test that uses it sets it after SetUp.
            res.set_redirect("http://127.0.0.1:" + std::to_string(plainPort) + "/echo?q=clear");
        });
        server->Get("/to-https", [this](const httplib::Request&, httplib::Response& res) {
            res.set_redirect(url("/echo?q=moved"));
        });
        server->Get("/together", [this](const httplib::Request&, httplib::Response& res) {
            std::unique_lock lock(mutex);
            // Each request announces itself and then waits for a second one. Sent together, both
            // see a count of 2. Run one after the other, the first would wait out its 1.5 seconds
            // and answer "alone". The count never goes down, so this route serves a single pair
            // per test.
            ++together;
            gate.notify_all();
            const bool met = gate.wait_for(lock, 1500ms, [this] { return together >= 2; });
            res.set_content(met ? "together" : "alone", "text/plain");
        });
    }

    void openGate()
    {
        // The flag changes under the lock, so a handler between its check and its sleep cannot
        // miss the wake-up. The gate then stays open for the rest of the test.
        std::lock_guard lock(mutex);
        gateOpen = true;
        gate.notify_all();
    }

    std::string url(const std::string& path) const
    {
        return "https://127.0.0.1:" + std::to_string(port) + path;
    }

    // A callback that records the reply into `replies`.
    HttpRequest::Callback recorder()
    {
        return [this](HttpClient* from, HttpResponse* response) {
            // The client is looked up when the reply comes, so the check still holds after a test
            // has replaced it.
            EXPECT_EQ(from, client.get());
            replies.push_back({ response->succeeded(), response->statusCode(), response->body(),
                response->errorText(), response->request()->tag(), std::this_thread::get_id() });
        };
    }

    // The URL doubles as the tag, which lets a test match replies to requests whatever their
    // order. Passing no callback selects the recorder; a test that wants a request without one
    // must clear it afterwards.
    RefPtr<HttpRequest> request(const std::string& target, HttpRequest::Callback callback = nullptr)
    {
        RefPtr<HttpRequest> r = engine::makeRef<HttpRequest>();
        r->setUrl(target);
        r->setTag(target);
        r->setCallback(callback ? std::move(callback) : recorder());
        return r;
    }

    // Runs frames (reply delivery) until the condition holds, for at most three seconds.
    bool pumpUntil(const std::function<bool()>& done)
    {
        const auto deadline = std::chrono::steady_clock::now() + 3s;
        while (std::chrono::steady_clock::now() < deadline) {
            // Delivery happens inside this call, on the test's thread, so the condition below can
            // read the reply list without a lock.
            client->dispatchReplies();
            if (done()) {
                return true;
            }
            std::this_thread::sleep_for(1ms);
        }
        return false;
    }

    // The count is the total since the list was last cleared, not the number of new replies: a
    // test that sends one request after another waits for 1, then 2, and so on.
    bool pumpReplies(size_t count)
    {
        return pumpUntil([&] { return replies.size() >= count; });
    }

    // A proxy set in the environment must not see loopback traffic.
    enginetest::TestScopedEnv noProxy { "no_proxy", "127.0.0.1" };
    enginetest::TestTempDirectory dir;
    enginetest::TestCertificates trusted { "Pellamor Test CA" };
    enginetest::TestCertificates untrusted { "Somebody Else CA" };
    std::unique_ptr<httplib::SSLServer> server;
    std::thread serverThread;
    int port = 0;
    // Zero until a test starts its plain HTTP server.
    int plainPort = 0;
    std::unique_ptr<HttpClient> client;
    // Needs no lock: the callbacks that fill it run on the test's thread.
    std::vector<Reply> replies;

    // Guards the gate flag, the arrival list and the three plain counters below, which server
    // threads change.
    std::mutex mutex;
    std::condition_variable gate;
    bool gateOpen = false;
    std::vector<int> arrivalOrder;
    int active = 0;
    int maxActive = 0;
    int together = 0;
    // Atomic, like the next counter, because tests read them without taking the mutex.
    std::atomic<int> echoHits { 0 };
    std::atomic<int> slowArrivals { 0 };
};

TEST_F(HttpClientTest, GetAndPostBodiesArriveWholeOnTheMainThread)
{
    client->send(request(url("/binary")));
    RefPtr<HttpRequest> post = request(url("/echo"));
    post->setMethod(HttpMethod::Post);
    post->setBody("clientInfo=0A1B2C");
    client->send(post);
    client->send(request(url("/echo?q=space%20less")));
    // Nothing has been dispatched yet, so all three count as pending even if the server has
    // already answered.
    EXPECT_EQ(client->pendingCount(), 3u);
    ASSERT_TRUE(pumpReplies(3));

    std::string allBytes;
    for (int i = 0; i < 256; ++i) {
        allBytes.push_back(static_cast<char>(i));
    }
    // The three transfers run side by side and may finish in any order, so bodies are looked up by
    // tag instead of by position.
    std::map<std::string, std::string> bodies;
    for (const Reply& reply : replies) {
        EXPECT_TRUE(reply.succeeded) << reply.tag << ": " << reply.error;
        EXPECT_EQ(reply.status, 200);
        EXPECT_EQ(reply.error, "");
        EXPECT_EQ(reply.thread, std::this_thread::get_id());
        bodies[reply.tag] = reply.body;
    }
    EXPECT_EQ(bodies[url("/binary")], allBytes);
    EXPECT_EQ(bodies[url("/echo")], "POST clientInfo=0A1B2C application/x-www-form-urlencoded");
    EXPECT_EQ(bodies[url("/echo?q=space%20less")], "GET space less");
    EXPECT_EQ(client->pendingCount(), 0u);
    EXPECT_EQ(post->referenceCount(), 1u); // the client let go after delivering
}

TEST_F(HttpClientTest, ErrorStatusKeepsItsCodeAndBody)
{
    client->send(request(url("/status500")));
    ASSERT_TRUE(pumpReplies(1));
    // The transfer itself worked, yet a 500 counts as failure. Unlike a broken transfer, it keeps
    // the server's code and body for the caller.
    EXPECT_FALSE(replies[0].succeeded);
    EXPECT_EQ(replies[0].status, 500);
    EXPECT_EQ(replies[0].body, "oops");
    EXPECT_EQ(replies[0].error, "HTTP 500");
}

TEST_F(HttpClientTest, FailedTransfersReportCodeZeroAndAnError)
{
    // Each case spoils one thing, the port, the time allowed or the trusted authority, and names a
    // part of the error it expects. "onnect" leaves out the first letter so that either
    // capitalisation matches. The time-out case allows 300 ms against a handler that waits up to
    // three seconds.
    const struct {
        const char* name;
        std::function<void()> setUp;
        std::string target;
        const char* errorPart;
    } cases[] = {
        { "connection refused", [] {}, "https://127.0.0.1:" + std::to_string(closedPort()) + "/echo?q=secret",
            "onnect" },
        { "time-out", [this] { client->setTimeout(300ms); }, url("/slow?q=secret"), "timed out" },
        { "untrusted authority", [this] { client->setCaFile(dir.file("other-ca.pem")); },
            url("/echo?q=secret"), "certificate" },
        { "system store only", [this] { client->setCaFile(""); }, url("/echo?q=secret"), "certificate" },
        { "missing authority file", [this] { client->setCaFile(dir.file("none.pem")); },
            url("/echo?q=secret"), "none.pem" },
    };
    enginetest::TestLogCapture log;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        replies.clear();
        c.setUp();
        client->send(request(c.target));
        ASSERT_TRUE(pumpReplies(1));
        EXPECT_FALSE(replies[0].succeeded);
        EXPECT_EQ(replies[0].status, 0);
        EXPECT_EQ(replies[0].body, "");
        EXPECT_NE(replies[0].error.find(c.errorPart), std::string::npos) << replies[0].error;
        // Puts back what the case may have changed, so the next one fails for its own reason only.
        client->setTimeout(2000ms);
        client->setCaFile(dir.file("ca.pem"));
    }
    EXPECT_EQ(echoHits.load(), 0); // no unverified connection ever reached the server's handler
    // One line for each of the five cases.
    EXPECT_EQ(log.count("HttpClient: https://127.0.0.1"), 5) << log.joined();
    EXPECT_EQ(log.count("secret"), 0) << "queries carry player data and stay out of the log";
}

TEST_F(HttpClientTest, OnlyHttpsIsSpokenAndRepliesAreBoundedInSizeAndSpeed)
{
    // A plain HTTP server beside the HTTPS one: nothing may ever reach it.
    httplib::Server plain;
    std::atomic<int> plainHits { 0 };
    plain.Get("/echo", [&](const httplib::Request&, httplib::Response& res) {
        ++plainHits;
        res.set_content("clear", "text/plain");
    });
    // Must be set before /to-http is requested, since that route builds its target from it.
    plainPort = plain.bind_to_any_port("127.0.0.1");
    ASSERT_GT(plainPort, 0);
    std::thread plainThread([&] { plain.listen_after_bind(); });
    // Stops the server and joins its thread on each way out, including a failed assertion that
    // returns early; destroying a thread still joinable would end the whole process. Declared
    // after the server and the thread, it is destroyed before them.
    struct Stop {
        httplib::Server& server;
        std::thread& thread;
        ~Stop()
        {
            server.stop();
            thread.join();
        }
    } stopPlain { plain, plainThread };

    // In bytes: the 3000 of /big exceed it, while the short reply of /echo fits.
    client->setReplyLimit(1000);
    // libcurl measures speed over a few seconds; a high floor makes the stall show within one.
    client->setLowSpeedLimit(1000, 1s);
    // Long enough that the size and speed limits must end the transfers; a time-out would give
    // another error text and miss the three-second bound below.
    client->setTimeout(10000ms);
    const struct {
        const char* name;
        std::string target;
        // Zero leaves the client's limit of 1000 in force. With 4000 set on the request, the same
        // 3000-byte reply passes.
        std::size_t requestLimit;
        const char* errorPart; // empty: succeeds
        const char* body;
    } cases[] = {
        { "plain HTTP", "http://127.0.0.1:" + std::to_string(plainPort) + "/echo", 0, "rotocol", "" },
        { "redirect to HTTP", url("/to-http"), 0, "rotocol", "" },
        { "redirect to HTTPS", url("/to-https"), 0, "", "GET moved" },
        { "over the limit", url("/big"), 0, "size limit", "" },
        { "endless", url("/endless"), 0, "size limit", "" },
        { "a larger limit for this request", url("/big"), 4000, "", "" },
        { "stalled", url("/stall"), 0, "too slow", "" },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        replies.clear();
        RefPtr<HttpRequest> r = request(c.target);
        r->setReplyLimit(c.requestLimit);
        const auto start = std::chrono::steady_clock::now();
        client->send(r);
        ASSERT_TRUE(pumpReplies(1));
        EXPECT_LT(std::chrono::steady_clock::now() - start, 3s);
        if (*c.errorPart == 0) {
            EXPECT_TRUE(replies[0].succeeded) << replies[0].error;
            EXPECT_EQ(replies[0].status, 200);
            // An empty body in a successful case means that the body is not compared.
            if (*c.body != 0) {
                EXPECT_EQ(replies[0].body, c.body);
            }
            continue;
        }
        EXPECT_FALSE(replies[0].succeeded);
        EXPECT_EQ(replies[0].status, 0);
        EXPECT_EQ(replies[0].body, "") << "nothing of a refused reply is handed on";
        EXPECT_NE(replies[0].error.find(c.errorPart), std::string::npos) << replies[0].error;
    }
    // Covers both the direct request and the redirect: each was refused before the plain server
    // saw a request.
    EXPECT_EQ(plainHits.load(), 0);
}

TEST_F(HttpClientTest, TheServersSessionCookieIsKeptAndReturnedForTheClientsLife)
{
    client->send(request(url("/cookie")));
    ASSERT_TRUE(pumpReplies(1));
    client->send(request(url("/login")));
    // The login reply must be in before the cookie is asked for again; sent side by side, that
    // request could leave before the cookie was known.
    ASSERT_TRUE(pumpReplies(2));
    client->send(request(url("/cookie")));
    client->enqueue(request(url("/cookie")));
    ASSERT_TRUE(pumpReplies(4));
    EXPECT_EQ(replies[0].body, "cookie:");
    EXPECT_EQ(replies[2].body, "cookie:session=s3cr3t");
    EXPECT_EQ(replies[3].body, "cookie:session=s3cr3t") << "queued transfers share the cookies";

    // A new client (the next start of the game) starts without it.
    client = std::make_unique<HttpClient>();
    // The authority file is a setting of the client object, so the new one needs it again to
    // accept the test server.
    client->setCaFile(dir.file("ca.pem"));
    client->send(request(url("/cookie")));
    ASSERT_TRUE(pumpReplies(5));
    EXPECT_EQ(replies[4].body, "cookie:");
}

TEST_F(HttpClientTest, DetachedRequestsAreReleasedWithoutACall)
{
    RefPtr<HttpRequest> detached = request(url("/slow"));
    RefPtr<HttpRequest> emptied = request(url("/slow"));
    std::atomic<int> deaths { 0 };
    {
        RefPtr<HttpRequest> dropped(new ProbeRequest(&deaths)); // the sender keeps no reference
        dropped->setUrl(url("/echo?q=kept"));
        dropped->setCallback(recorder());
        client->send(dropped);
    }
    client->send(detached);
    client->send(emptied);
    // Two ways to give up a reply after sending: detaching the request, or leaving it an empty
    // callback. Both transfers still run to their end.
    detached->detach();
    emptied->setCallback({});
    EXPECT_EQ(detached->referenceCount(), 2u); // ours and the client's
    // Waits until both requests are held at the gate, so they were given up while in flight.
    ASSERT_TRUE(pumpUntil([this] { return slowArrivals.load() == 2; }));
    openGate();
    ASSERT_TRUE(pumpUntil([this] { return client->pendingCount() == 0; }));

    // Three transfers ended, but only the request that kept its callback produced a reply.
    ASSERT_EQ(replies.size(), 1u);
    EXPECT_EQ(replies[0].body, "GET kept");
    EXPECT_EQ(deaths.load(), 1); // kept alive until its reply, then freed
    EXPECT_EQ(detached->referenceCount(), 1u);
    EXPECT_EQ(emptied->referenceCount(), 1u);
}

TEST_F(HttpClientTest, QueuedRequestsRunOneAtATimeInOrder)
{
    for (int n = 1; n <= 4; ++n) {
        // All four are handed over before the first reply is dispatched, so the order comes from
        // the client's queue and not from the test's pace.
        client->enqueue(request(url("/ordered/" + std::to_string(n))));
    }
    ASSERT_TRUE(pumpReplies(4));
    std::vector<std::string> bodies;
    for (const Reply& reply : replies) {
        bodies.push_back(reply.body);
    }
    EXPECT_EQ(bodies, (std::vector<std::string> { "1", "2", "3", "4" }));
    // The arrival list and the peak were written by server threads under this mutex.
    std::lock_guard lock(mutex);
    EXPECT_EQ(arrivalOrder, (std::vector<int> { 1, 2, 3, 4 }));
    EXPECT_EQ(maxActive, 1);
}

TEST_F(HttpClientTest, RequestsSentAtOnceRunTogether)
{
    // In contrast to enqueue, send does not wait for earlier requests: either handler answers
    // "together" only if the other arrives while it waits.
    client->send(request(url("/together")));
    client->send(request(url("/together")));
    ASSERT_TRUE(pumpReplies(2));
    EXPECT_EQ(replies[0].body, "together");
    EXPECT_EQ(replies[1].body, "together");
}

TEST_F(HttpClientTest, ShutdownWithTransfersInFlightIsQuickAndCallsNothing)
{
    // Far beyond the test's length, so the transfers end through shutDown and not through a
    // time-out.
    client->setTimeout(30000ms);
    std::atomic<int> deaths { 0 };
    // The loop keeps no reference, so the death count shows when the client itself releases the
    // requests.
    for (int i = 0; i < 3; ++i) {
        RefPtr<HttpRequest> slow(new ProbeRequest(&deaths));
        slow->setUrl(url("/slow"));
        slow->setCallback(recorder());
        client->send(slow);
    }
    client->enqueue(request(url("/slow")));
    ASSERT_TRUE(pumpUntil([this] { return slowArrivals.load() == 4; })); // the queued one too

    const auto start = std::chrono::steady_clock::now();
    client->shutDown();
    EXPECT_LT(std::chrono::steady_clock::now() - start, 1s); // bounded: the server still holds the replies
    // Three, not four: the queued request is not a probe and is not counted.
    EXPECT_EQ(deaths.load(), 3);
    EXPECT_EQ(client->pendingCount(), 0u);
    EXPECT_EQ(client->dispatchReplies(), 0);
    EXPECT_TRUE(replies.empty());

    // Later requests fail at once instead of waiting forever.
    client->send(request(url("/echo")));
    // Even this immediate failure arrives as an ordinary reply through dispatchReplies, so the
    // sender's callback still runs.
    ASSERT_TRUE(pumpReplies(1));
    EXPECT_EQ(replies[0].status, 0);
    EXPECT_EQ(replies[0].error, "HTTP client shut down");
}

} // namespace
