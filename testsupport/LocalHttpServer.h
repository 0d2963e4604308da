// One HTTP exchange on 127.0.0.1 for tests of code that posts to a server.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <future>
#include <string>

#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>
#include <arpa/inet.h>

// One HTTP exchange on 127.0.0.1: accepts a single connection, reads the request (headers
// and the body its Content-Length gives) and answers with a fixed reply. Every wait is
// bounded, so a client that never comes cannot hang the test.
class CLocalHttpServer {
public:
    explicit CLocalHttpServer(std::string reply) : m_reply(std::move(reply)) {
        m_listen = socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in addr{};
        addr.sin_family = AF_INET;
        addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        EXPECT_EQ(bind(m_listen, reinterpret_cast<sockaddr*>(&addr), sizeof addr), 0);
        socklen_t len = sizeof addr;
        getsockname(m_listen, reinterpret_cast<sockaddr*>(&addr), &len);
        m_port = ntohs(addr.sin_port);
        EXPECT_EQ(listen(m_listen, 1), 0);
        m_request = std::async(std::launch::async, [this] { return Serve(); });
    }
    ~CLocalHttpServer() {
        if (m_request.valid())
            m_request.wait();
        close(m_listen);
    }
    uint16_t Port() const { return m_port; }
    // Everything the client sent (empty when nobody came within the time).
    std::string Request() { return m_request.get(); }

private:
    static bool WaitReadable(int fd) {
        pollfd p{fd, POLLIN, 0};
        return poll(&p, 1, 10000) == 1;
    }
    std::string Serve() {
        if (!WaitReadable(m_listen))
            return "";
        const int fd = accept(m_listen, nullptr, nullptr);
        if (fd < 0)
            return "";
        std::string in;
        char buf[4096];
        size_t need = std::string::npos;
        while (in.size() < need && WaitReadable(fd)) {
            const ssize_t n = recv(fd, buf, sizeof buf, 0);
            if (n <= 0)
                break;
            in.append(buf, size_t(n));
            const size_t end = in.find("\r\n\r\n");
            if (end != std::string::npos && need == std::string::npos) {
                const size_t cl = in.find("Content-Length: ");
                need = end + 4 +
                       (cl != std::string::npos && cl < end ? std::stoul(in.substr(cl + 16)) : 0);
            }
            if (in.size() >= 3 && in[0] == '\x16') // a TLS handshake: nothing to answer
                break;
        }
        if (!in.empty() && in[0] != '\x16')
            send(fd, m_reply.data(), m_reply.size(), MSG_NOSIGNAL);
        close(fd);
        return in;
    }

    std::string m_reply;
    int m_listen = -1;
    uint16_t m_port = 0;
    std::future<std::string> m_request;
};


// A whole HTTP/1.1 200 reply with the body.
inline std::string HttpReply(const std::string& body) {
    return "HTTP/1.1 200 OK\r\nContent-Length: " + std::to_string(body.size()) +
           "\r\nConnection: close\r\n\r\n" + body;
}
