#pragma once

#include <arpa/inet.h>
#include <cstdint>
#include <mutex>
#include <netinet/in.h>
#include <stdexcept>
#include <string>
#include <sys/socket.h>
#include <thread>
#include <unistd.h>
#include <vector>

namespace testing_support {

/** A SQL Server as far as its login goes, on 127.0.0.1: it answers the pre-login packet, reads the login packet,
 *  records the user, password and database it carries, and refuses the login as a server refuses a wrong password
 *  (error 18456). Tests read what a driver really sent. */
class TdsLoginListener {
public:
    struct Login {
        std::string user;
        std::string password;
        std::string database;
    };

    TdsLoginListener()
        : m_socket(::socket(AF_INET, SOCK_STREAM, 0))
    {
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        socklen_t length = sizeof address;
        if (m_socket < 0 || ::bind(m_socket, reinterpret_cast<sockaddr*>(&address), length) != 0
            || ::listen(m_socket, 4) != 0 || ::getsockname(m_socket, reinterpret_cast<sockaddr*>(&address), &length))
            throw std::runtime_error("The login listener cannot listen on 127.0.0.1.");
        m_port = ntohs(address.sin_port);
        m_thread = std::thread([this] { serve(); });
    }

    ~TdsLoginListener()
    {
        ::shutdown(m_socket, SHUT_RDWR); // wakes accept()
        m_thread.join();
        ::close(m_socket);
    }

    TdsLoginListener(const TdsLoginListener&) = delete;
    TdsLoginListener& operator=(const TdsLoginListener&) = delete;

    int port() const { return m_port; }

    /** The logins received so far, in order. A driver has sent its login before it reads the refusal, so once
     *  the connecting call returned, its login is here. */
    std::vector<Login> logins() const
    {
        std::lock_guard lock(m_mutex);
        return m_logins;
    }

private:
    enum PacketType : uint8_t { Reply = 0x04, Login7 = 0x10, PreLogin = 0x12 };

    void serve()
    {
        for (int client; (client = ::accept(m_socket, nullptr, nullptr)) >= 0; ::close(client)) {
            const timeval limit{10, 0}; // a driver that stops talking must not hold the test
            ::setsockopt(client, SOL_SOCKET, SO_RCVTIMEO, &limit, sizeof limit);
            std::vector<uint8_t> message;
            uint8_t type = 0;
            while (readMessage(client, type, message)) {
                if (type == PreLogin) {
                    // Version 16.0, encryption not supported.
                    send(client,
                        {0x00, 0x00, 0x0B, 0x00, 0x06, 0x01, 0x00, 0x11, 0x00, 0x01, 0xFF, 16, 0, 0, 0, 0, 0, 0x02});
                } else if (type == Login7) {
                    record(message);
                    send(client, refusal());
                    break;
                }
            }
        }
    }

    static bool readMessage(int client, uint8_t& type, std::vector<uint8_t>& message)
    {
        message.clear();
        for (bool last = false; !last;) {
            uint8_t header[8];
            if (!readAll(client, header, sizeof header))
                return false;
            type = header[0];
            last = header[1] & 0x01;
            const std::size_t size = (header[2] << 8 | header[3]) - sizeof header;
            const std::size_t at = message.size();
            message.resize(at + size);
            if (!readAll(client, message.data() + at, size))
                return false;
        }
        return true;
    }

    static bool readAll(int client, uint8_t* data, std::size_t size)
    {
        for (ssize_t got = 0; size > 0; data += got, size -= static_cast<std::size_t>(got)) {
            if ((got = ::recv(client, data, size, 0)) <= 0)
                return false;
        }
        return true;
    }

    static void send(int client, std::vector<uint8_t> body)
    {
        const std::size_t size = body.size() + 8;
        body.insert(body.begin(), {Reply, 0x01, uint8_t(size >> 8), uint8_t(size), 0, 0, 1, 0});
        ::send(client, body.data(), body.size(), MSG_NOSIGNAL);
    }

    // The login packet: a fixed part of 36 bytes, then (offset, length in characters) pairs pointing at UTF-16
    // texts; the password's bytes have their halves swapped and are XORed with 0xA5.
    void record(const std::vector<uint8_t>& login)
    {
        const auto text = [&](int pair, bool scrambled) {
            const std::size_t at = 36 + 4 * pair;
            if (login.size() < at + 4)
                return std::string("(short packet)");
            const std::size_t offset = login[at] | login[at + 1] << 8;
            const std::size_t characters = login[at + 2] | login[at + 3] << 8;
            std::u16string wide;
            for (std::size_t i = offset; i + 1 < login.size() && wide.size() < characters; i += 2) {
                uint8_t low = login[i], high = login[i + 1];
                if (scrambled) {
                    low ^= 0xA5, high ^= 0xA5;
                    low = uint8_t(low << 4 | low >> 4), high = uint8_t(high << 4 | high >> 4);
                }
                wide += char16_t(low | high << 8);
            }
            return utf8(wide);
        };
        std::lock_guard lock(m_mutex);
        m_logins.push_back({text(1, false), text(2, true), text(8, false)});
    }

    static std::string utf8(const std::u16string& wide)
    {
        std::string text;
        for (char16_t c : wide) {
            if (c < 0x80) {
                text += char(c);
            } else if (c < 0x800) {
                text += char(0xC0 | c >> 6), text += char(0x80 | (c & 0x3F));
            } else {
                text += char(0xE0 | c >> 12), text += char(0x80 | (c >> 6 & 0x3F)), text += char(0x80 | (c & 0x3F));
            }
        }
        return text;
    }

    // An error token (18456, class 14, "Login failed.") and a done token marking the error.
    static std::vector<uint8_t> refusal()
    {
        const std::u16string message = u"Login failed.";
        std::vector<uint8_t> error{0x18, 0x48, 0, 0, 1, 14, uint8_t(message.size()), 0};
        for (char16_t c : message)
            error.insert(error.end(), {uint8_t(c), uint8_t(c >> 8)});
        error.insert(error.end(), {0, 0, 0, 0, 0, 0});
        std::vector<uint8_t> tokens{0xAA, uint8_t(error.size()), uint8_t(error.size() >> 8)};
        tokens.insert(tokens.end(), error.begin(), error.end());
        tokens.insert(tokens.end(), {0xFD, 0x02, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0});
        return tokens;
    }

    int m_socket;
    int m_port = 0;
    std::thread m_thread;
    mutable std::mutex m_mutex;
    std::vector<Login> m_logins;
};

} // namespace testing_support
