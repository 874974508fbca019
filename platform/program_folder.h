// platform/program_folder.h
// Where the running program's file lies, so its data/ is found wherever it is started from.
#pragma once

// Makes the folder holding the program's file the working directory. The path is the
// kernel's /proc/self/exe, with every symlink resolved, so a link to the program finds the
// real folder. Throws TStartupError with the path and the system's reason.
void enterProgramFolder();
