// Prints the command line's option list for the manual and the man page, or a
// shell's completion script, from the one option table (run at build time, so
// what is installed lists what the program reads).
//
//   tarvix_list_options                 the option list
//   tarvix_list_options --completion SHELL   bash, zsh or fish

#include "cli/OptionCatalog.h"

#include <cstdio>
#include <cstring>

using namespace tarvix;

int main(int argc, char** argv) {
    if (argc == 3 && std::strcmp(argv[1], "--completion") == 0) {
        const QString script = CompletionScript(QString::fromLatin1(argv[2]));
        if (script.isEmpty()) return 2;
        std::fputs(script.toUtf8().constData(), stdout);
        return 0;
    }
    std::fputs(OptionListText().toUtf8().constData(), stdout);
    return 0;
}
