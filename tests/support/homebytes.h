// HOME pointed at a folder given as bytes, for tests of names that the system hands over.
#pragma once

#include <cstdlib>
#include <string>

// Points HOME at a folder given as bytes while it lives.
class HomeBytes {
public:
    explicit HomeBytes(const std::string& folder)
        : m_previous(std::getenv("HOME"))
    {
        setenv("HOME", folder.c_str(), 1);
    }
    ~HomeBytes() { setenv("HOME", m_previous.c_str(), 1); }

    HomeBytes(const HomeBytes&) = delete;
    HomeBytes& operator=(const HomeBytes&) = delete;

private:
    std::string m_previous;
};
