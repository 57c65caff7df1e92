// The Linux entry: the arguments joined by single blanks are the command line,
// turned into the internal form; the show-window value comes from the
// environment (QUORVEL_SHOWCMD), the ordinary value 1 when it is not set.
#include <cstdlib>
#include <string>

#include "app/win_main.h"
#include "host/paths.h"
#include "host/seams.h"
#include "platform/base/log.h"

int main(int argc, char** argv) {
    std::string commandLine;
    for (int i = 1; i < argc; ++i) {
        if (i > 1) commandLine += ' ';
        commandLine += argv[i];
    }
    const auto show = host::SeamValue("QUORVEL_SHOWCMD");
    const int showCommand = show ? std::atoi(show->c_str()) : 1;
    const int exitCode = WinMain(nullptr, host::ToWindowsPath(commandLine), showCommand);
    // Every thread has been joined; the log goes before the objects that are
    // destroyed at exit, so none of them writes through another one gone.
    CloseLog();
    return exitCode;
}
