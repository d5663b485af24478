// The HTTP layer under clients that are slow, idle, many or greedy: each is cut off or refused by
// its own limit while a player's requests go on being answered at once.

#include "tests/server_e2e/RawConnection.h"
#include "tests/server_e2e/ServerHarness.h"

#include <gtest/gtest.h>
#include <httplib.h>
#include <openssl/ssl.h>

#include <arpa/inet.h>
#include <cerrno>
#include <chrono>
#include <fstream>
#include <netinet/in.h>
#include <optional>
#include <poll.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

using namespace std::chrono_literals;
using Clock = std::chrono::steady_clock;

// A TLS connection on a raw connection (the server's certificate is not checked: only timing matters).
class TlsConnection {
public:
    /// `highest`: the newest TLS version offered (0: any).
    explicit TlsConnection(int port, const char* source, int highest = 0)
        : raw_(port, source)
        , context_(SSL_CTX_new(TLS_client_method()))
        , ssl_(nullptr)
    {
        if (highest != 0) {
            // Old versions are refused by OpenSSL itself at its usual security level: lift that, so
            // that only the server can refuse them.
            SSL_CTX_set_security_level(context_, 0);
            // The floor is lowered as well as the ceiling, because a library default of TLS 1.2 as
            // the minimum would leave no version to offer when `highest` is TLS 1.0 or 1.1.
            SSL_CTX_set_min_proto_version(context_, TLS1_VERSION);
            SSL_CTX_set_max_proto_version(context_, highest);
            SSL_CTX_set_cipher_list(context_, "DEFAULT:@SECLEVEL=0");
        }
        ssl_ = SSL_new(context_);
        // SSL_set_fd does not hand over the descriptor: SSL_free leaves it open, and it stays with
        // raw_.
        SSL_set_fd(ssl_, raw_.fd());
        // The handshake is not tried when the TCP connection failed, so handshaken() is false for
        // either failure.
        handshaken_ = raw_.connected() && SSL_connect(ssl_) == 1;
    }

    /// Everything the server sends until it closes the connection or is quiet for `quiet`.
    std::string readUntilClosed(std::chrono::milliseconds quiet)
    {
        std::string text;
        for (;;) {
            pollfd p { raw_.fd(), POLLIN, 0 };
            // Bytes OpenSSL has already decrypted no longer show up in poll, so SSL_pending is
            // asked first; otherwise the loop could wait out `quiet` with text still in its
            // buffer.
            if (SSL_pending(ssl_) == 0 && ::poll(&p, 1, int(quiet.count())) <= 0) {
                return text;
            }
            char bytes[4096];
            const int got = SSL_read(ssl_, bytes, sizeof bytes);
            // An orderly close and a broken connection both end here, and what arrived before is
            // still returned.
            if (got <= 0) {
                return text;
            }
            text.append(bytes, std::size_t(got));
        }
    }
    ~TlsConnection()
    {
        // This runs before raw_ is destroyed, so the SSL object goes while its connection object
        // still exists.
        SSL_free(ssl_);
        SSL_CTX_free(context_);
    }
    // A copy would free the same SSL and SSL_CTX a second time.
    TlsConnection(const TlsConnection&) = delete;
    TlsConnection& operator=(const TlsConnection&) = delete;

    bool handshaken() const { return handshaken_; }
    // OpenSSL's partial writes are not switched on, so a positive result means the whole string
    // was written. The drip test takes false as a sign that the server has cut the connection.
    bool send(const std::string& bytes) { return SSL_write(ssl_, bytes.data(), int(bytes.size())) > 0; }
    const RawConnection& raw() const { return raw_; }

private:
    // Declared first, so it is connected before the TLS objects are made and destroyed after them.
    RawConnection raw_;
    SSL_CTX* context_;
    SSL* ssl_;
    bool handshaken_ = false;
};

// GoogleTest builds a new fixture for each test, so every test here starts its own server with
// these small limits and no connections left over from another test.
class SlowClientsTest : public ::testing::Test {
protected:
    static void tweak(ServerConfig& c)
    {
        // The deadline is longer than the idle time, so the moment of a cut tells which of the two
        // limits caused it.
        c.requestDeadlineSeconds = 2;
        c.idleSeconds = 1;
        c.connectionsPerAddress = 3;
    }

    // A login answered within a second.
    bool loginIsQuick(const std::string& device)
    {
        const auto start = Clock::now();
        auto reply = server.login(device);
        return reply && reply->status == 0 && Clock::now() - start < 1s;
    }

    ServerHarness server { tweak };
};

TEST_F(SlowClientsTest, AClientDrippingARequestIsCutOffAtTheDeadlineAndAnIdleOneAfterTheIdleTime)
{
    // Separate loopback source addresses keep these two from sharing one address's connection
    // allowance.
    TlsConnection idle(server.clientPort(), "127.0.0.2");
    TlsConnection dripping(server.clientPort(), "127.0.0.3");
    ASSERT_TRUE(idle.handshaken() && dripping.handshaken());
    // The request is 273 bytes long, 200 of them padding. At a byte every 200 ms it would take
    // about 55 seconds, so it cannot be completed before the 2 second deadline.
    const std::string request = "GET /Pellamor/privacy?p=google HTTP/1.1\r\nHost: 127.0.0.1\r\n"
                                "X-Padding: "
        + std::string(200, 'p') + "\r\n\r\n";
    // Timing starts after both handshakes, so the limits may have begun slightly earlier on the
    // server; the lower bounds below leave half a second for that.
    const auto start = Clock::now();
    std::optional<double> idleAfter, drippingAfter;
    // A byte every 200 ms never leaves the connection idle; only the deadline ends it.
    for (std::size_t sent = 0; sent < request.size() && Clock::now() - start < 5s && !drippingAfter; ++sent) {
        // Looked at once per drip, so the idle time is measured in steps of about 200 ms.
        if (!idleAfter && idle.raw().closedWithin(0ms)) {
            idleAfter = std::chrono::duration<double>(Clock::now() - start).count();
        }
        // Waiting for the close also sets the pace of the drip. A failed write counts as a cut
        // too.
        if (!dripping.send(request.substr(sent, 1)) || dripping.raw().closedWithin(200ms)) {
            drippingAfter = std::chrono::duration<double>(Clock::now() - start).count();
        }
    }
    ASSERT_TRUE(idleAfter);
    ASSERT_TRUE(drippingAfter);
    // The idle limit is 1 second and the deadline 2, so the accepted windows are 0.5 to 2 and 1.5
    // to 3 seconds.
    EXPECT_GT(*idleAfter, 0.5);
    EXPECT_LT(*idleAfter, 2.0);
    EXPECT_GT(*drippingAfter, 1.5) << "the drip kept it from counting as idle";
    EXPECT_LT(*drippingAfter, 3.0);
    EXPECT_TRUE(loginIsQuick("player-after-drip"));
}

TEST_F(SlowClientsTest, OneAddressHoldsOnlySoManyConnectionsOthersAreServed)
{
    // The pointers keep the connections open to the end of the test, so the address's three places
    // stay taken.
    std::vector<std::unique_ptr<RawConnection>> held;
    for (int i = 0; i < 3; ++i) {
        held.push_back(std::make_unique<RawConnection>(server.clientPort(), "127.0.0.5"));
        ASSERT_TRUE(held.back()->connected());
    }
    // Three waits of 100 ms stay well below the 1 second idle limit, which would otherwise close
    // these connections and free their places.
    for (const auto& connection : held) {
        EXPECT_FALSE(connection->closedWithin(100ms));
    }
    // Half a second is shorter than the idle limit, so a close within it comes from the address
    // limit and not from idleness.
    RawConnection oneTooMany(server.clientPort(), "127.0.0.5");
    EXPECT_TRUE(oneTooMany.closedWithin(500ms)) << "refused at once";
    RawConnection otherAddress(server.clientPort(), "127.0.0.6");
    EXPECT_FALSE(otherAddress.closedWithin(100ms));
    EXPECT_TRUE(loginIsQuick("player-beside-a-greedy-address"));
}

TEST(PictureRanges, OneRangeIsServedSeveralAreRefused)
{
    // mkdtemp writes the chosen name over the X's, so the pattern must be a writable array.
    char pattern[] = "/tmp/pellamor-ranges-XXXXXX";
    const std::string pictures = mkdtemp(pattern);
    // Each digit equals its own offset, so a body shows exactly which bytes were sent. The
    // temporary stream closes at the end of the statement, so the content is on disk before the
    // server starts.
    std::ofstream(pictures + "/event1.png", std::ios::binary) << "0123456789";
    ServerHarness server([&](ServerConfig& c) { c.picturesDir = pictures; });
    httplib::SSLClient client("127.0.0.1", server.clientPort());
    client.set_ca_cert_path(server.caFile().c_str());
    client.enable_server_certificate_verification(true);
    // A null range sends no Range header, and a null body marks a refusal. With ten bytes,
    // "bytes=-2" means the last two, "89", while "bytes=20-30" starts past the end.
    const struct {
        const char* range;
        int status;
        const char* body;
    } cases[] = {
        { nullptr, 200, "0123456789" },
        { "bytes=2-4", 206, "234" },
        { "bytes=7-", 206, "789" },
        { "bytes=-2", 206, "89" },
        { "bytes=0-0,2-2", 416, nullptr },
        { "bytes=0-,0-,0-,0-", 416, nullptr },
        { "bytes=20-30", 416, nullptr },
        { "lines=1-2", 416, nullptr },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.range ? c.range : "no range");
        httplib::Headers headers;
        if (c.range) {
            headers.emplace("Range", c.range);
        }
        auto reply = client.Get("/Pellamor/images/event1.png", headers);
        ASSERT_TRUE(reply);
        EXPECT_EQ(reply->status, c.status);
        if (c.body) {
            EXPECT_EQ(reply->body, c.body);
        } else {
            EXPECT_LT(reply->body.size(), 200u) << "no file content on a refusal";
        }
    }
    // %2E%2E decodes to "..", so this path would step out of the pictures folder.
    auto outside = client.Get("/Pellamor/images/%2E%2E/pellamor.db");
    ASSERT_TRUE(outside);
    EXPECT_EQ(outside->status, 404);
}

TEST(Transport, OnlyTls12AndLaterAndNoRequestThatCouldBeReadTwoWays)
{
    char pattern[] = "/tmp/pellamor-transport-XXXXXX";
    const std::string pictures = mkdtemp(pattern);
    std::ofstream(pictures + "/ok.txt", std::ios::binary) << "secret";
    std::ofstream(pictures + "/event1.png", std::ios::binary) << "PNG";
    ServerHarness server([&](ServerConfig& c) { c.picturesDir = pictures; });

    EXPECT_FALSE(TlsConnection(server.clientPort(), "127.0.0.2", TLS1_1_VERSION).handshaken());
    EXPECT_FALSE(TlsConnection(server.clientPort(), "127.0.0.2", TLS1_VERSION).handshaken());
    // The same lowered security settings succeed with TLS 1.2, which shows that the two failures
    // above come from the version.
    EXPECT_TRUE(TlsConnection(server.clientPort(), "127.0.0.2", TLS1_2_VERSION).handshaken());

    // Two Content-Length headers that disagree: refused, and the connection closed, so the rest of
    // the bytes are never taken for a second request.
    TlsConnection smuggler(server.clientPort(), "127.0.0.3");
    ASSERT_TRUE(smuggler.handshaken());
    const std::string second = "GET /Pellamor/images/event1.png HTTP/1.1\r\nHost: x\r\n\r\n";
    // `second` is 53 bytes, so the lengths are 1 and 54. By the first, the body is "x" and a
    // picture request follows; by the other, that request is part of the body.
    ASSERT_TRUE(smuggler.send("POST /Pellamor/notice/checkMaintenanceData HTTP/1.1\r\nHost: x\r\n"
                              "Content-Length: 1\r\nContent-Length: "
        + std::to_string(1 + second.size()) + "\r\n\r\nx" + second));
    const std::string answer = smuggler.readUntilClosed(std::chrono::milliseconds(1000));
    // Closing without a word is as acceptable as a 400; rfind from position 0 matches at the start
    // of the answer only.
    EXPECT_TRUE(answer.empty() || answer.rfind("HTTP/1.1 400", 0) == 0) << answer;
    EXPECT_EQ(answer.find("HTTP/1.1 200"), std::string::npos) << "no reply of either reading";
    EXPECT_TRUE(smuggler.raw().closedWithin(std::chrono::milliseconds(500)));
    // Must come before the picture request below, which is meant to succeed.
    EXPECT_EQ(server.picturesServed(), 0u);

    // An encoded NUL does not cut a picture's name short.
    httplib::SSLClient client("127.0.0.1", server.clientPort());
    client.set_ca_cert_path(server.caFile().c_str());
    client.enable_server_certificate_verification(true);
    // Cut at the NUL, the name would be ok.txt, which exists and holds "secret".
    auto cut = client.Get("/Pellamor/images/ok.txt%00.png");
    ASSERT_TRUE(cut);
    EXPECT_EQ(cut->status, 404);
    EXPECT_EQ(cut->body.find("secret"), std::string::npos);
    // An ordinary name from the same folder is served, so the 404 above is not caused by the
    // folder setting.
    auto whole = client.Get("/Pellamor/images/event1.png");
    ASSERT_TRUE(whole);
    EXPECT_EQ(whole->body, "PNG");
}

TEST(Transport, TheDatabaseAndItsLogAreTheServersUserAlone)
{
    ServerHarness server;
    if (server.database().postgres()) {
        GTEST_SKIP() << "an SQLite file";
    }
    // A login makes the server use the database before its files are examined.
    ASSERT_EQ(server.login("device-perms")->status, 0);
    // In write-ahead mode SQLite keeps a log (-wal) and a shared index (-shm) beside the database,
    // and the log can hold the same rows.
    for (const std::string suffix : { "", "-wal", "-shm" }) {
        const std::string file = server.database().location() + suffix;
        struct stat info { };
        ASSERT_EQ(::stat(file.c_str(), &info), 0) << file;
        // The mask drops the file type bits and leaves the permissions: read and write for the
        // owner, nothing for group or others.
        EXPECT_EQ(info.st_mode & 0777, 0600u) << file;
    }
}

} // namespace
