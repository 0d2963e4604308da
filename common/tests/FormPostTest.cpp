/*
 * Checks the sending of form data over HTTP, from encoding the fields to reading the reply. Item
 * texts are split and encoded into a body, the address and the proxy variables decide where the
 * connection goes, and Post returns 0 or a failure code with a text. Local servers on the loopback
 * address record the request and give a prepared reply. The proxy settings are process-wide state,
 * so the tests that depend on them first set up a known environment.
 */
#include "common/QNWinInetPOST.h"
#include "testsupport/LocalHttpServer.h"

#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cstdlib>
#include <future>
#include <map>
#include <optional>
#include <thread>

namespace {

// Sets or clears environment variables for one test and restores them afterwards.
class Environment {
public:
    Environment(std::initializer_list<std::pair<const char*, const char*>> values) {
        for (const char* name : {"http_proxy", "https_proxy", "HTTPS_PROXY", "all_proxy",
                                 "ALL_PROXY", "no_proxy", "NO_PROXY"}) {
            const char* old = std::getenv(name);
            // The value is copied before unsetenv, since the pointer from getenv may not outlive
            // it. An empty optional marks a variable that was not set, which differs from one set
            // to an empty text when it is restored.
            m_saved[name] = old ? std::optional<std::string>(old) : std::nullopt;
            unsetenv(name);
        }
        for (const auto& [name, value] : values)
            setenv(name, value, 1);
    }
    ~Environment() {
        for (const auto& [name, value] : m_saved) {
            if (value)
                setenv(name.c_str(), value->c_str(), 1);
            else
                unsetenv(name.c_str());
        }
    }

private:
    std::map<std::string, std::optional<std::string>> m_saved;
};

TEST(FormPost, UrlEncoding) {
    const struct {
        std::string in, out;
    } rows[] = {
        {"Thank you for your submission.", "Thank%20you%20for%20your%20submission%2e"},
        {"\xE9", "%e9"},
        {"aZ09", "aZ09"},
        {"a+b&c=d;;", "a%2bb%26c%3dd%3b%3b"},
        {std::string("\0\xFF", 2), "%00%ff"},
        {"", ""},
    };
    for (const auto& row : rows)
        EXPECT_EQ(URLEncode(row.in), row.out) << row.in;
}

TEST(FormPost, FormData) {
    // Items are split at double semicolons, empty ones are dropped, and the rest are paired in
    // order. Name, an empty item, Next and 1 therefore become Name=Next and 1= with no value. A
    // single semicolon is ordinary text and is encoded as %3b.
    const struct {
        const char* in;
        const char* out;
        const char* why;
    } rows[] = {
        {"ForceNewBug;;0;;FriendlyResponse;;0", "ForceNewBug=0&FriendlyResponse=0", "pairs"},
        {"ForceNewBug;;0;;", "ForceNewBug=0", "a trailing delimiter adds nothing"},
        {"Name;;;;Next;;1", "Name=Next&1=", "an empty value shifts the items after it"},
        {"Solo", "Solo=", "a name without value"},
        {"Text;;a b;c", "Text=a%20b%3bc", "names and values are encoded"},
        {"", "", "nothing"},
    };
    for (const auto& row : rows)
        EXPECT_EQ(BuildFormData(row.in), row.out) << row.why;
}

TEST(FormPost, SchemesAndProxyEntries) {
    EXPECT_EQ(AddSchemeIfMissing("host/x", 0), "ftp://host/x");
    EXPECT_EQ(AddSchemeIfMissing("FTP://host", 0), "FTP://host");
    EXPECT_EQ(AddSchemeIfMissing("host", 1), "http://host");
    EXPECT_EQ(AddSchemeIfMissing("HTTP://host", 1), "HTTP://host");
    EXPECT_EQ(AddSchemeIfMissing("https://host", 1), "http://https://host")
        << "kind 1 knows only http://";
    EXPECT_EQ(AddSchemeIfMissing("host", 2), "https://host");
    EXPECT_EQ(AddSchemeIfMissing("Http://host", 2), "Http://host");

    // An empty host means a direct connection, which keeps the port passed in, 81. A proxy entry
    // without a port gets 80 instead. An entry that is itself an address replaces the target.
    const struct {
        const char* entry;
        const char* target;
        const char* host;
        uint16_t port;
    } rows[] = {
        {"DIRECT", "http://site/form", "", 81},
        {"direct", "http://site/form", "", 81},
        {"PROXY p1:8080", "http://site/form", "p1", 8080},
        {"PROXY    p1", "http://site/form", "p1", 80},
        {"SOCKS s.example:1080", "http://site/form", "s.example", 1080},
        {"http://other/form", "http://other/form", "", 81},
    };
    for (const auto& row : rows) {
        std::string target, host;
        uint16_t port = 0;
        ParseProxyEntry(row.entry, "http://site/form", 81, false, target, host, port);
        EXPECT_EQ(target, row.target) << row.entry;
        EXPECT_EQ(host, row.host) << row.entry;
        EXPECT_EQ(port, row.port) << row.entry;
    }
}

TEST(FormPost, ProxiesComeFromTheEnvironment) {
    {
        Environment env({});
        EXPECT_EQ(GetAutoProxy("http://site.example/form"), "http://site.example/form");
    }
    {
        // The entry .internal.example covers the hosts below that domain and the domain itself,
        // but not notinternal.example, which merely ends in the same letters. A returned address,
        // without PROXY or SOCKS, means a direct connection.
        Environment env({{"http_proxy", "http://proxy.example:3128"},
                         {"https_proxy", "sec.example:8443"},
                         {"no_proxy", "localhost,.internal.example"}});
        EXPECT_EQ(GetAutoProxy("http://site.example/form"), "PROXY proxy.example:3128");
        EXPECT_EQ(GetAutoProxy("https://site.example/form"), "PROXY sec.example:8443");
        EXPECT_EQ(GetAutoProxy("http://a.internal.example/form"), "http://a.internal.example/form");
        EXPECT_EQ(GetAutoProxy("http://internal.example/form"), "http://internal.example/form");
        EXPECT_EQ(GetAutoProxy("http://notinternal.example/form"), "PROXY proxy.example:3128");
        EXPECT_EQ(GetAutoProxy("http://LOCALHOST/form"), "http://LOCALHOST/form");
    }
    {
        Environment env(
            {{"HTTP_PROXY", "http://set-by-a-request-header:1"}, {"ALL_PROXY", "socks5://s:1080"}});
        EXPECT_EQ(GetAutoProxy("http://site.example/"), "SOCKS s:1080")
            << "HTTP_PROXY is never read";
    }
    {
        Environment env({{"http_proxy", "http://p:1"}, {"no_proxy", "*"}});
        EXPECT_EQ(GetAutoProxy("http://site.example/"), "http://site.example/");
    }
}

TEST(FormPost, PostsTheEncodedFormToTheServer) {
    // The proxy named here is not the test server, so the post succeeds only if no_proxy is
    // obeyed.
    Environment env({{"http_proxy", "http://127.0.0.1:9"}, {"no_proxy", "127.0.0.1"}});
    CLocalHttpServer server(HttpReply("<response>Thanks</response>"));
    CQNWinInetPOST post;
    // The address's own port is not used; the caller's is.
    const int rc =
        post.Post("http://127.0.0.1:1/report/submit.php?v=2", "ForceNewBug;;0;;FriendlyResponse;;0",
                  nullptr, nullptr, server.Port());
    const std::string request = server.Request();
    ASSERT_EQ(rc, 0) << post.m_errorText;
    EXPECT_EQ(post.m_response, "<response>Thanks</response>");
    EXPECT_EQ(request.rfind("POST /report/submit.php?v=2 HTTP/1.1\r\n", 0), 0u) << request;
    EXPECT_NE(request.find("\r\nContent-Type: application/x-www-form-urlencoded\r\n"),
              std::string::npos);
    EXPECT_NE(request.find("\r\nUser-Agent: Quentara Product\r\n"), std::string::npos);
    EXPECT_EQ(request.substr(request.find("\r\n\r\n") + 4), "ForceNewBug=0&FriendlyResponse=0");
}

TEST(FormPost, ReplyPiecesEndAtTheirFirstNul) {
    Environment env({});
    // The reply is read in pieces of 1024 bytes. The first holds 1000 a, the NUL and 23 b, of
    // which only the a are kept. The second holds the remaining 77 b and 10 c and has no NUL, so
    // it is kept whole.
    std::string body = std::string(1000, 'a') + '\0' + std::string(100, 'b') + std::string(10, 'c');
    CLocalHttpServer server(HttpReply(body));
    CQNWinInetPOST post;
    ASSERT_EQ(post.Post("http://127.0.0.1/", "a;;1", "user", "secret", server.Port()), 0);
    const std::string request = server.Request();
    EXPECT_EQ(post.m_response, std::string(1000, 'a') + std::string(77, 'b') + std::string(10, 'c'))
        << "the first piece ends at the NUL; the second piece starts at byte 1024";
    EXPECT_NE(request.find("\r\nAuthorization: Basic dXNlcjpzZWNyZXQ=\r\n"), std::string::npos);
}

TEST(FormPost, GoesThroughTheEnvironmentsProxy) {
    CLocalHttpServer proxy(HttpReply("via proxy"));
    const std::string address = "127.0.0.1:" + std::to_string(proxy.Port());
    Environment env({{"http_proxy", address.c_str()}});
    CQNWinInetPOST post;
    // Names under .invalid never resolve, so a reply can only have come through the proxy. A proxy
    // also needs the full address in the request line, not just the path.
    ASSERT_EQ(post.Post("http://form.invalid/submit", "k;;v", nullptr, nullptr, 80), 0)
        << post.m_errorText;
    EXPECT_EQ(post.m_response, "via proxy");
    EXPECT_EQ(proxy.Request().rfind("POST http://form.invalid/submit HTTP/1.1\r\n", 0), 0u);
}

uint16_t ClosedPort() {
    // Binding to port 0 lets the system pick a free port, and getsockname tells which one. The
    // socket never listens and is closed again, so a connection to that port is refused.
    const int fd = socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in addr{};
    addr.sin_family = AF_INET;
    addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    bind(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr);
    socklen_t len = sizeof addr;
    getsockname(fd, reinterpret_cast<sockaddr*>(&addr), &len);
    close(fd);
    return ntohs(addr.sin_port);
}

TEST(FormPost, FailuresGiveCodesAndTexts) {
    Environment env({});
    CQNWinInetPOST post;
    // The same object is used for several failing posts; m_errorText changes with each kind of
    // failure, while this reply has to survive.
    post.m_response = "earlier reply";
    EXPECT_EQ(post.Post("http://127.0.0.1/", "a;;1", nullptr, nullptr, ClosedPort()), 2);
    EXPECT_EQ(post.m_errorText, "Could not create HTTP connection: 7");
    EXPECT_EQ(post.m_response, "earlier reply") << "only a successful reply replaces the response";

    EXPECT_EQ(post.Post("ftp://127.0.0.1/", "a;;1", nullptr, nullptr, 21), 3);
    EXPECT_EQ(post.m_errorText, "Could not open request: 1");
    EXPECT_EQ(post.Post("http://[bad", "a;;1", nullptr, nullptr, 80), 3);

    // An https address stays https: the plain server sees a TLS handshake, not the form.
    CLocalHttpServer server(HttpReply("plain"));
    // The server cannot answer the TLS handshake, so the post fails with the same code as a
    // refused connection. The form must not appear in what the server received, which rules out a
    // silent fallback to plain HTTP.
    EXPECT_EQ(post.Post("https://127.0.0.1/form", "secret;;1", nullptr, nullptr, server.Port()), 2);
    const std::string request = server.Request();
    ASSERT_FALSE(request.empty());
    EXPECT_EQ(request[0], '\x16');
    EXPECT_EQ(request.find("secret=1"), std::string::npos);
}

} // namespace
