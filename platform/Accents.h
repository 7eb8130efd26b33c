#pragma once

#include <QString>

// The text with every letter's accents taken off ("Marília" -> "Marilia", "AÇÃO" -> "ACAO"):
// what searches compare, so that a name typed with or without its accents finds it stored
// either way. (The fiscal files' own character rules are FiscalText's.)
QString withoutAccents(const QString &text);
