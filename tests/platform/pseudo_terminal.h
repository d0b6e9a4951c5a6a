#pragma once
// The standard input and output on the slave side of a fresh 80 x 25 pseudo-terminal in raw
// mode, for as long as this lives, so that the real terminal class can be run and what it sends
// read on the master side. Also used by the terminal benchmark.
#include <fcntl.h>
#include <poll.h>
#include <pty.h>
#include <termios.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <iostream>
#include <map>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>

namespace ptytest {

class PseudoTerminal {
public:
    // environment: variables set for the lifetime (nullopt: unset), TERM among them.
    explicit PseudoTerminal(const std::map<std::string, std::optional<std::string>>& environment,
                            int columns = 80, int rows = 25) {
        std::cout.flush();
        std::fflush(stdout);
        for (const auto& [name, value] : environment) {
            const char* old = std::getenv(name.c_str());
            saved_[name] = old ? std::optional<std::string>(old) : std::nullopt;
            if (value)
                setenv(name.c_str(), value->c_str(), 1);
            else
                unsetenv(name.c_str());
        }
        winsize size{};
        size.ws_row = static_cast<unsigned short>(rows);
        size.ws_col = static_cast<unsigned short>(columns);
        termios modes{};
        cfmakeraw(&modes);
        if (openpty(&master_, &slave_, nullptr, &modes, &size) != 0)
            throw std::runtime_error("openpty");
        savedIn_ = dup(STDIN_FILENO);
        savedOut_ = dup(STDOUT_FILENO);
        if (savedIn_ < 0 || savedOut_ < 0 || dup2(slave_, STDIN_FILENO) < 0 ||
            dup2(slave_, STDOUT_FILENO) < 0)
            throw std::runtime_error("dup2");
        fcntl(master_, F_SETFL, fcntl(master_, F_GETFL) | O_NONBLOCK);
    }
    ~PseudoTerminal() {
        std::fflush(stdout);
        dup2(savedIn_, STDIN_FILENO);
        dup2(savedOut_, STDOUT_FILENO);
        for (const int fd : {savedIn_, savedOut_, slave_, master_}) close(fd);
        for (const auto& [name, value] : saved_) {
            if (value)
                setenv(name.c_str(), value->c_str(), 1);
            else
                unsetenv(name.c_str());
        }
    }
    PseudoTerminal(const PseudoTerminal&) = delete;
    PseudoTerminal& operator=(const PseudoTerminal&) = delete;

    // The bytes that reached the master side since the last call: a marker written to the slave
    // after them shows where they end.
    std::string takeOutput() {
        static constexpr std::string_view kMarker = "\x1d<presented>\x1d";
        std::fflush(stdout);
        if (write(slave_, kMarker.data(), kMarker.size()) != static_cast<ssize_t>(kMarker.size()))
            throw std::runtime_error("write to the slave");
        std::string received;
        while (received.size() < kMarker.size() ||
               std::string_view(received).substr(received.size() - kMarker.size()) != kMarker) {
            pollfd fd{master_, POLLIN, 0};
            if (poll(&fd, 1, kWaitMs) <= 0) throw std::runtime_error("nothing on the master side");
            char buffer[4096];
            const ssize_t got = read(master_, buffer, sizeof buffer);
            if (got > 0) received.append(buffer, static_cast<size_t>(got));
        }
        received.resize(received.size() - kMarker.size());
        return received;
    }

    // Types the bytes and waits until the slave side can read them, so that the terminal finds
    // them at once.
    void type(std::string_view bytes) {
        if (write(master_, bytes.data(), bytes.size()) != static_cast<ssize_t>(bytes.size()))
            throw std::runtime_error("write to the master");
        pollfd fd{slave_, POLLIN, 0};
        if (poll(&fd, 1, kWaitMs) <= 0) throw std::runtime_error("typed bytes did not arrive");
    }

    int master() const { return master_; }

private:
    static constexpr int kWaitMs = 2000;
    int master_ = -1, slave_ = -1, savedIn_ = -1, savedOut_ = -1;
    std::map<std::string, std::optional<std::string>> saved_;
};

}  // namespace ptytest
