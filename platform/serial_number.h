// platform/serial_number.h
// An identity no other object ever takes: numbers counted up for the whole process and never
// reused, so that a recorded draw tells a new image or font from one that was freed and whose
// address it took. A copy, a move or an assignment makes another object, with a new number.
#pragma once

#include <atomic>
#include <cstdint>

class TSerialNumber
{
public:
    TSerialNumber() : value_(next()) {}
    TSerialNumber(const TSerialNumber&) : value_(next()) {}
    TSerialNumber& operator=(const TSerialNumber&)
    {
        value_ = next();
        return *this;
    }

    // Never 0, which a draw list keeps for "none".
    std::uint64_t value() const { return value_; }

private:
    static std::uint64_t next()
    {
        static std::atomic<std::uint64_t> last{0};
        return ++last;
    }

    std::uint64_t value_;
};
