// platform/formats/png_errors.h
// How png_read.cpp and png_write.cpp meet libpng's errors: one error handler, one place it
// jumps back to. Included by those two alone, so no libpng type goes further.
#pragma once

#include <png.h>

#include <csetjmp>
#include <cstdio>

// libpng's error pointer: where the handler leaves the message before it jumps out of
// libpng. Plain data on purpose, as a png_longjmp passes over it.
struct TPngMessage
{
    char text[256] = "";
};

[[noreturn]] inline void onPngError(png_structp png, png_const_charp message)
{
    TPngMessage& out = *static_cast<TPngMessage*>(png_get_error_ptr(png));
    std::snprintf(out.text, sizeof out.text, "%s", message);
    png_longjmp(png, 1);
}

// libpng's default would print warnings (a damaged ancillary chunk, an odd gamma) on standard
// error; they change nothing we read or write.
inline void onPngWarning(png_structp, png_const_charp) {}

using TPngStep = void (*)(png_structp png, png_infop info, void* context);

// The one frame libpng's errors jump back to: false when the step failed, with the reason in
// the TPngMessage. Nothing in this frame or in a step may have a destructor, so the jump
// skips no clean-up: the caller owns the file, the rows and libpng's structures.
inline bool runPngStep(png_structp png, png_infop info, TPngStep step, void* context)
{
    if (setjmp(png_jmpbuf(png)))
        return false;
    step(png, info, context);
    return true;
}
