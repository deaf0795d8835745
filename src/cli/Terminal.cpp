/*
 * Tells whether standard output and standard error are terminals, with one helper covering the
 * different names of the Windows and POSIX calls.
 */
#include "cli/Terminal.h"

#include <cstdio>

#ifdef _WIN32
#include <io.h>
#else
#include <unistd.h>
#endif

namespace zarvo::cli {

namespace {
bool isTerminal(FILE* stream) {
#ifdef _WIN32
    return _isatty(_fileno(stream)) != 0;
#else
    return isatty(fileno(stream)) != 0;
#endif
}
}  // namespace

bool standardOutputIsTerminal() {
    return isTerminal(stdout);
}

bool standardErrorIsTerminal() {
    return isTerminal(stderr);
}

}  // namespace zarvo::cli
