#pragma once

#include <QString>

// Free routines of the whole program: system queries, ini keys, document checks, text and
// date helpers.

// The workstation's local IPv4 address, as "%d.%d.%d.%d".
QString PegaIpLocal();
// Serial number of the volume behind a drive letter, as 8 upper-case hexadecimal digits;
// empty when it cannot be read. On this platform every letter names the volume of the root
// of the file system.
QString SerialVolumeDisco(const QString &letra);
