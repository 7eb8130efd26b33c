#pragma once

#include <cstddef>

// Heap bytes held by the process while a job runs. The benchmark programs count every
// malloc, calloc, realloc and free (Qt's, libxml2's and OpenSSL's as well as ours) while a
// measurement is open, so a figure covers everything the job keeps, not only C++ objects.
namespace MemoryMeter {

struct Figures
{
    std::size_t peak = 0;   // the most bytes held above the start at any moment
    std::size_t held = 0;   // bytes still held above the start when the measurement closed
};

// Opens a measurement: the bytes held now count as zero.
void start();
// Closes it and answers its figures.
Figures stop();

} // namespace MemoryMeter
