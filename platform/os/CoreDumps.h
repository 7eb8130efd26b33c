#pragma once

// The program holds secrets in its memory (the certificate's password and key, the opened
// passwords of the mail and the database): a crash must not write them to a core file, nor
// may another process of the same user read the memory through the debugger interface.
namespace CoreDumps {

// Turns core files off for this process and the programs it starts (both limits to zero)
// and marks the process not dumpable. Call once, first thing in main().
void disable();

} // namespace CoreDumps
