/*
 * Makes the running executable's folder the working directory, so relative paths resolve beside
 * it.
 */
#include <platform/program_folder.h>

#include <platform/startup_error.h>

#include <filesystem>
#include <string>
#include <system_error>

void enterProgramFolder()
{
    std::error_code failure;
    // The error_code overloads report failure in failure instead of throwing, so each step throws
    // its own message.
    const std::filesystem::path program = std::filesystem::read_symlink("/proc/self/exe", failure);
    if (failure)
        throw TStartupError("cannot find the program's folder: /proc/self/exe: " +
                            failure.message());
    const std::filesystem::path folder = program.parent_path();
    std::filesystem::current_path(folder, failure);
    if (failure)
        throw TStartupError(folder.string() + ": " + failure.message());
}
