#pragma once

namespace zarvo::cli {

// True when standard output is a terminal (not a pipe or a file).
bool standardOutputIsTerminal();
// True when standard error is a terminal.
bool standardErrorIsTerminal();

}  // namespace zarvo::cli
