// platform/sdl/driver_name.h
// SDL's video drivers by name ("x11", "wayland"), which SDL itself compares in any case.
#pragma once

#include <string_view>

// Whether name is driver's, letter case aside.
bool isDriver(std::string_view name, std::string_view driver);
