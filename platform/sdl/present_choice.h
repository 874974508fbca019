// platform/sdl/present_choice.h
// Which way the finished frame reaches the window, chosen once from what the desktop offers,
// or by hand (QUORVELDAN_PRESENT) to tell one way's fault from another's.
#pragma once

#include <optional>
#include <string_view>
#include <vector>

enum class TPresentKind
{
    renderer,       // SDL's renderer: scaled and presented at the retrace by OpenGL
    windowSurface,  // SDL's window surface, drawn on the CPU: X11's shared memory
    x11Present,     // the X Present extension, at the retrace without a GPU
    ownSurface,     // our own where SDL has none: on Wayland, on a deep-colour X screen
};

// What the choice is made from, every part asked of SDL or the display beforehand.
struct TPresentFacts
{
    std::string_view driver;  // SDL's video driver: "x11", "wayland", "KMSDRM"
    // SDL knows the window's pixel format; a deep-colour X screen's it does not.
    bool knownFormat = true;
    bool gpu = false;                   // OpenGL runs on a graphics processor
    bool x11Present = false;            // the X server has the Present extension
    std::optional<TPresentKind> asked;  // chosen by hand
};

// The ways to try in turn, best first: the first that opens presents every frame. A way
// chosen by hand is the only one. Never empty.
std::vector<TPresentKind> choosePresentPaths(const TPresentFacts& facts);

// The name a way is chosen by: "gpu", "surface", "present", "own".
std::string_view presentKindName(TPresentKind kind);
// The way of that name; nullopt for any other.
std::optional<TPresentKind> presentKindNamed(std::string_view name);
