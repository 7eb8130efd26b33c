#pragma once

// What the program does with the memory it frees.
namespace FreedMemory {

// Keeps up to 256 MB of freed heap for the next work instead of handing it back to the system
// at once: a consultation or report opened again takes the same pages, where pages handed back
// are given anew one fault at a time (some microseconds each, ten on a virtual machine). A
// request to free memory (LiberarMemoria) still hands it back. Call once, before any thread
// starts.
void keepForReuse();

} // namespace FreedMemory
