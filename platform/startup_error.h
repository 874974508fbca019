// platform/startup_error.h
// The one failure the program reports and ends on before it plays.
#pragma once

#include <stdexcept>

// A start-up failure that ends the program with one line naming the file or device.
class TStartupError : public std::runtime_error
{
public:
    using std::runtime_error::runtime_error;
};
