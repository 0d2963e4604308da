// Sends name/value pairs as an HTML form ("application/x-www-form-urlencoded") with an HTTP
// POST and keeps the reply's text. Proxies come from the environment (http_proxy,
// https_proxy, all_proxy and no_proxy); no proxy script is ever fetched or run. An https
// address is sent over TLS with the certificate checked.
#pragma once

#include <cstdint>
#include <string>

class CQNWinInetPOST {
public:
    // Results of Post.
    enum Result : int {
        POST_OK = 0,
        POST_NO_SESSION = 1,
        POST_NO_CONNECTION = 2,
        POST_NO_REQUEST = 3,
        POST_SEND_FAILED = 4,
        POST_NO_ENTRY = -1,
    };

    virtual ~CQNWinInetPOST() = default;

    // Posts the form data (name;;value;;name;;value...) to the address at the port (0: the
    // scheme's own), trying each proxy entry in turn until one attempt succeeds. User name
    // and password may be null. The port of the address itself is not used.
    int Post(const std::string& address, const std::string& formData, const char* user,
             const char* password, uint16_t port);

    // Text of the last successful reply; each 1,024-byte piece of it ends at its first NUL.
    std::string m_response;
    // Message of the last failed step, kept until the next failure.
    std::string m_errorText;

private:
    int Attempt(const std::string& entry, const std::string& body, const char* user,
                const char* password, uint16_t port, const std::string& address);
};

// Letters and digits stay; every other byte becomes "%" and two lower-case hex digits.
std::string URLEncode(const std::string& text);
// The request body: the items cut at ";;" (empty items dropped) as name=value pairs joined
// by "&", with trailing "&" removed.
std::string BuildFormData(const std::string& formData);
// The proxy entries for an address, separated by ";": "PROXY host:port" or "SOCKS host:port"
// when the environment names a proxy that applies to it, else the address itself.
std::string GetAutoProxy(const std::string& address);
// Reads one proxy entry: "DIRECT" keeps the address and the port; "PROXY" and "SOCKS" give
// the proxy's host and port; anything else is itself the target address.
void ParseProxyEntry(const std::string& entry, const std::string& address, uint16_t port,
                     bool secure, std::string& target, std::string& proxyHost, uint16_t& proxyPort);
// Kind 0: "ftp://", 1: "http://", 2: "https://" (unless "http://" or "https://" is there)
// put in front unless the address begins with it, in any letter case.
std::string AddSchemeIfMissing(const std::string& address, int kind);
