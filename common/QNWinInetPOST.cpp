/*
 * Turns name/value text into an HTTP form post and carries it out with libcurl, which is loaded
 * when first needed. Post encodes the body once, asks GetAutoProxy for the route as text entries
 * and hands these to Attempt one after another until one succeeds. Attempt lets ParseProxyEntry
 * turn an entry into a target address and an optional proxy, then runs a single transfer on a curl
 * handle of its own. The error text and the reply stay in the object between posts. All splitting
 * of addresses goes through ParseUrl, which opens the library before it touches a URL handle.
 */
#include "common/QNWinInetPOST.h"

#include "common/LazyLibrary.h"
#include "common/QNDelimitedString.h"
#include "platform/NumberText.h"
#include "platform/TextCase.h"

#include <curl/curl.h>

#include <cstdio>
#include <cstdlib>
#include <memory>

namespace {

// Opened on the first post. The functions below hide the header's declarations here; the class's
// own functions name the ones they call.
CLazyLibrary g_curl{VRK_CURL_SONAME};
namespace curlapi {
VRK_LAZY_FUNCTION(g_curl, curl_easy_cleanup);
VRK_LAZY_FUNCTION(g_curl, curl_easy_init);
VRK_LAZY_FUNCTION(g_curl, curl_easy_perform);
VRK_LAZY_FUNCTION(g_curl, curl_easy_setopt);
VRK_LAZY_FUNCTION(g_curl, curl_free);
VRK_LAZY_FUNCTION(g_curl, curl_slist_append);
VRK_LAZY_FUNCTION(g_curl, curl_slist_free_all);
VRK_LAZY_FUNCTION(g_curl, curl_url);
VRK_LAZY_FUNCTION(g_curl, curl_url_cleanup);
VRK_LAZY_FUNCTION(g_curl, curl_url_get);
VRK_LAZY_FUNCTION(g_curl, curl_url_set);
} // namespace curlapi
using namespace curlapi;

// Removes spaces only, not tabs; text made of nothing but spaces gives an empty string.
std::string LeftTrimmed(const std::string& s) {
    const size_t first = s.find_first_not_of(' ');
    return first == std::string::npos ? std::string() : s.substr(first);
}

struct UrlDeleter {
    void operator()(CURLU* u) const { curl_url_cleanup(u); }
};
using Url = std::unique_ptr<CURLU, UrlDeleter>;

// Copies one part of a split URL. libcurl allocates the text it returns, so it is copied and then
// released with curl_free. A part that the URL lacks, such as a port that was not written, is
// reported by curl as an error and comes back as an empty string.
std::string Part(CURLU* url, CURLUPart part, unsigned flags = 0) {
    char* text = nullptr;
    if (curl_url_get(url, part, &text, flags) != CURLUE_OK || !text)
        return std::string();
    std::string result(text);
    curl_free(text);
    return result;
}

// Splits an address as a URL (a missing scheme is taken for http).
// None when the library cannot be loaded.
Url ParseUrl(const std::string& address) {
    // The curl_url functions can be called only once the library is open, and GetAutoProxy may be
    // called before any post. An address that curl cannot split gives an empty pointer as well, so
    // callers need a single test.
    if (!g_curl.Open())
        return Url();
    Url url(curl_url());
    if (url && curl_url_set(url.get(), CURLUPART_URL, address.c_str(),
                            CURLU_GUESS_SCHEME | CURLU_NON_SUPPORT_SCHEME) != CURLUE_OK)
        url.reset();
    return url;
}

std::string Environment(const char* name) {
    const char* value = std::getenv(name);
    return value ? value : "";
}

// Whether no_proxy exempts the host: "*", the host itself or a domain it lies in.
bool ExemptFromProxy(const std::string& host) {
    std::string list = Environment("no_proxy");
    if (list.empty())
        list = Environment("NO_PROXY");
    CQNDelimitedString entries(list.c_str(), ",", false, true);
    // Both sides are lowered because host names do not depend on letter case.
    const std::string h = AsciiLowerCase(host);
    for (const std::string& raw : entries.GetFields()) {
        std::string e = AsciiLowerCase(raw);
        if (e == "*")
            return true;
        // ".example.com" and "example.com" mean the same here: both cover the domain itself and
        // the hosts in it.
        while (!e.empty() && e.front() == '.')
            e.erase(e.begin());
        if (e.empty())
            continue;
        if (h == e || (h.size() > e.size() && h.compare(h.size() - e.size(), e.size(), e) == 0 &&
                       h[h.size() - e.size() - 1] == '.'))
            return true;
    }
    return false;
}

// Write callback of the transfer; curl may call it many times, so each piece is appended.
// Returning fewer bytes than were handed over would make curl abort the transfer.
size_t Collect(char* data, size_t size, size_t count, void* user) {
    static_cast<std::string*>(user)->append(data, size * count);
    return size * count;
}

struct EasyDeleter {
    void operator()(CURL* c) const { curl_easy_cleanup(c); }
};
struct ListDeleter {
    void operator()(curl_slist* l) const { curl_slist_free_all(l); }
};

// The format must take exactly one unsigned number. A message longer than 127 characters would be
// cut.
std::string Message(const char* format, unsigned code) {
    char text[128];
    std::snprintf(text, sizeof text, format, code);
    return text;
}

} // namespace

std::string URLEncode(const std::string& text) {
    static const char hex[] = "0123456789abcdef";
    std::string out;
    // Three characters per byte is the longest result, so the string never has to grow.
    out.reserve(text.size() * 3);
    // The byte is read as unsigned so that values from 0x80 up give valid indexes into the hex
    // digits: 0xE9 becomes "%e9". A space becomes "%20", not "+".
    for (unsigned char c : text) {
        if ((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9')) {
            out += char(c);
        } else {
            out += '%';
            out += hex[c >> 4];
            out += hex[c & 15];
        }
    }
    return out;
}

// Takes the items two at a time: "a;;1;;b;;2" first becomes "a=1&b=2&" and then "a=1&b=2".
std::string BuildFormData(const std::string& formData) {
    CQNDelimitedString items(formData.c_str(), ";;", false);
    std::string body;
    for (int i = 0; i < items.GetFieldCount(); i += 2)
        body += URLEncode(items.GetField(i)) + "=" + URLEncode(items.GetField(i + 1)) + "&";
    // Only separators can be removed here, since an "&" inside a name or value has already been
    // encoded as "%26".
    while (!body.empty() && body.back() == '&')
        body.pop_back();
    return body;
}

std::string AddSchemeIfMissing(const std::string& address, int kind) {
    switch (kind) {
    case 0:
        return AsciiStartsWithNoCase(address, "ftp://") ? address : "ftp://" + address;
    case 1:
        return AsciiStartsWithNoCase(address, "http://") ? address : "http://" + address;
    case 2:
        return AsciiStartsWithNoCase(address, "http://") || AsciiStartsWithNoCase(address, "https://")
                   ? address
                   : "https://" + address;
    default:
        return address;
    }
}

std::string GetAutoProxy(const std::string& address) {
    // An address that cannot be split is handed back as its own entry, so the failure shows up
    // later, when Attempt tries to open it.
    Url url = ParseUrl(address);
    if (!url)
        return address;
    const std::string scheme = AsciiLowerCase(Part(url.get(), CURLUPART_SCHEME));
    const std::string host = Part(url.get(), CURLUPART_HOST);
    // Like curl and most tools, only the lower-case http_proxy is honoured: a web server's
    // CGI environment sets HTTP_PROXY from a request header.
    std::string proxy = Environment(scheme == "https" ? "https_proxy" : "http_proxy");
    // The variable for the scheme wins over all_proxy, and in each pair the lower-case spelling
    // wins.
    if (proxy.empty() && scheme == "https")
        proxy = Environment("HTTPS_PROXY");
    if (proxy.empty())
        proxy = Environment("all_proxy");
    if (proxy.empty())
        proxy = Environment("ALL_PROXY");
    if (proxy.empty() || ExemptFromProxy(host))
        return address;
    const bool socks = AsciiStartsWithNoCase(proxy, "socks");
    Url proxyUrl = ParseUrl(proxy);
    if (!proxyUrl)
        return address;
    std::string hostPort = Part(proxyUrl.get(), CURLUPART_HOST);
    const std::string port = Part(proxyUrl.get(), CURLUPART_PORT);
    if (!port.empty())
        hostPort += ":" + port;
    return std::string(socks ? "SOCKS " : "PROXY ") + hostPort;
}

void ParseProxyEntry(const std::string& entry, const std::string& address, uint16_t port,
                     bool secure, std::string& target, std::string& proxyHost,
                     uint16_t& proxyPort) {
    // These are the values for a direct connection. They also stand when a proxy entry turns out
    // to be unreadable, and an empty proxyHost is what tells Attempt to use no proxy.
    target = address;
    proxyHost.clear();
    proxyPort = port;
    if (AsciiLowerCase(entry) == "direct")
        return;
    if (AsciiStartsWithNoCase(entry, "PROXY") || AsciiStartsWithNoCase(entry, "SOCKS")) {
        // "PROXY" and "SOCKS" both have five letters, so the rest starts at index 5. The scheme is
        // added only so that the host and port can be split as a URL.
        const std::string rest = AddSchemeIfMissing(LeftTrimmed(entry.substr(5)), secure ? 2 : 1);
        Url url = ParseUrl(rest);
        if (!url)
            return;
        proxyHost = Part(url.get(), CURLUPART_HOST);
        // With CURLU_DEFAULT_PORT a missing port is filled in from the scheme: "PROXY cache" gives
        // port 80 when secure is false.
        const std::string p = Part(url.get(), CURLUPART_PORT, CURLU_DEFAULT_PORT);
        proxyPort = uint16_t(TextToUInt32(p));
        return;
    }
    // This is the usual route without a proxy, because GetAutoProxy then returns the address
    // itself as the entry.
    target = entry;
}

int CQNWinInetPOST::Post(const std::string& address, const std::string& formData, const char* user,
                         const char* password, uint16_t port) {
    if (!g_curl.Open()) {
        m_errorText = "Could not create Internet session: " + g_curl.Error();
        return POST_NO_SESSION;
    }
    const std::string body = BuildFormData(formData);
    CQNDelimitedString entries(GetAutoProxy(address).c_str(), ";", false);
    // Stays the result when the entry list is empty. Otherwise the caller gets the outcome of the
    // last entry tried, and m_errorText belongs to that same attempt.
    int result = POST_NO_ENTRY;
    for (const std::string& entry : entries.GetFields()) {
        result = Attempt(LeftTrimmed(entry), body, user, password, port, address);
        if (result == POST_OK)
            break;
    }
    return result;
}

int CQNWinInetPOST::Attempt(const std::string& entry, const std::string& body, const char* user,
                            const char* password, uint16_t port, const std::string& address) {
    std::string target, proxyHost;
    uint16_t proxyPort = 0;
    ParseProxyEntry(entry, address, port, false, target, proxyHost, proxyPort);

    using curlapi::curl_easy_init;
    using curlapi::curl_easy_perform;
    using curlapi::curl_easy_setopt;
    using curlapi::curl_slist_append;
    using curlapi::curl_url_set;

    std::unique_ptr<CURL, EasyDeleter> curl(curl_easy_init());
    if (!curl) {
        m_errorText = Message("Could not create Internet session: %u", CURLE_FAILED_INIT);
        return POST_NO_SESSION;
    }
    // The caller's port replaces the address's own.
    Url url = ParseUrl(target);
    // A target that cannot be split is given curl's code for malformed input, so that the check
    // below reports it like a port that was refused.
    CURLUcode urc = url ? CURLUE_OK : CURLUE_MALFORMED_INPUT;
    if (url && port)
        urc = curl_url_set(url.get(), CURLUPART_PORT, std::to_string(port).c_str(), 0);
    const std::string scheme = url ? AsciiLowerCase(Part(url.get(), CURLUPART_SCHEME)) : std::string();
    // A scheme other than http or https is turned down before anything is sent.
    if (urc != CURLUE_OK || (scheme != "http" && scheme != "https")) {
        m_errorText =
            Message("Could not open request: %u",
                    urc != CURLUE_OK ? unsigned(urc) : unsigned(CURLE_UNSUPPORTED_PROTOCOL));
        return POST_NO_REQUEST;
    }
    const std::string fullUrl = Part(url.get(), CURLUPART_URL);

    // curl does not copy this list, so it has to live until the transfer is over; the unique_ptr
    // keeps it for the whole call.
    std::unique_ptr<curl_slist, ListDeleter> headers(
        curl_slist_append(nullptr, "Content-Type: application/x-www-form-urlencoded"));
    // A header name with nothing after the colon removes that header. Without "Expect:
    // 100-continue" curl does not pause for the server's go-ahead before it sends a larger body.
    headers.reset(curl_slist_append(headers.release(), "Expect:"));
    std::string reply;
    CURL* c = curl.get();
    curl_easy_setopt(c, CURLOPT_URL, fullUrl.c_str());
    curl_easy_setopt(c, CURLOPT_PROTOCOLS_STR, "http,https");
    // Keeps curl from using signals for its timeouts, which would disturb other threads of the
    // process.
    curl_easy_setopt(c, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(c, CURLOPT_USERAGENT, "Quentara Product");
    curl_easy_setopt(c, CURLOPT_HTTPHEADER, headers.get());
    // The size must be set before CURLOPT_COPYPOSTFIELDS, because curl uses it to decide how many
    // bytes to copy.
    curl_easy_setopt(c, CURLOPT_POSTFIELDSIZE_LARGE, curl_off_t(body.size()));
    curl_easy_setopt(c, CURLOPT_COPYPOSTFIELDS, body.c_str());
    curl_easy_setopt(c, CURLOPT_WRITEFUNCTION, Collect);
    curl_easy_setopt(c, CURLOPT_WRITEDATA, &reply);
    // Bounds like those of a desktop HTTP client: a connection within a minute, and no
    // minute without a byte.
    curl_easy_setopt(c, CURLOPT_CONNECTTIMEOUT, 60L);
    curl_easy_setopt(c, CURLOPT_LOW_SPEED_LIMIT, 1L);
    curl_easy_setopt(c, CURLOPT_LOW_SPEED_TIME, 60L);
    if (user)
        curl_easy_setopt(c, CURLOPT_USERNAME, user);
    if (password)
        curl_easy_setopt(c, CURLOPT_PASSWORD, password);
    // The entry decides the route alone: the environment was read when it was made.
    std::string proxy;
    if (!proxyHost.empty())
        proxy = (AsciiStartsWithNoCase(entry, "SOCKS") ? "socks5h://" : "http://") + proxyHost + ":" +
                std::to_string(proxyPort);
    // An empty string switches proxies off altogether; leaving the option unset would let curl
    // read the environment again. With "socks5h" the proxy resolves the host name, not this
    // machine.
    curl_easy_setopt(c, CURLOPT_PROXY, proxy.c_str());

    // CURLE_OK means that the exchange was completed. A reply with an HTTP error status counts as
    // success too, since CURLOPT_FAILONERROR is not set.
    const CURLcode rc = curl_easy_perform(c);
    switch (rc) {
    case CURLE_OK:
        break;
    case CURLE_COULDNT_RESOLVE_HOST:
    case CURLE_COULDNT_RESOLVE_PROXY:
    case CURLE_COULDNT_CONNECT:
    case CURLE_SSL_CONNECT_ERROR:
    case CURLE_PEER_FAILED_VERIFICATION:
        m_errorText = Message("Could not create HTTP connection: %u", rc);
        return POST_NO_CONNECTION;
    case CURLE_URL_MALFORMAT:
    case CURLE_UNSUPPORTED_PROTOCOL:
        m_errorText = Message("Could not open request: %u", rc);
        return POST_NO_REQUEST;
    default:
        m_errorText = Message("Send request failed: %u", rc);
        return POST_SEND_FAILED;
    }
    // The reply is kept as text, read in pieces of 1,024 bytes that each end at a NUL.
    m_response.clear();
    // A reply of 1,500 bytes with a NUL at index 100 leaves bytes 0 to 99 and 1,024 to 1,499. The
    // response is replaced only here, so a failed attempt keeps the previous one.
    for (size_t at = 0; at < reply.size(); at += 1024) {
        const std::string piece = reply.substr(at, 1024);
        m_response += piece.substr(0, piece.find('\0'));
    }
    return POST_OK;
}
