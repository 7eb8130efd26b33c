#pragma once

#include <QString>

// The TXT layout of the NF-e: one "|"-separated record per layout group, led by its record
// id. The template of a layout version ("1.10", "2.00", "3.10", "4.00") is one text of
// lines "<group id>  RECORD|FIELD¨|...", upper-cased, each followed by LF and CR; any other
// version gives an empty template (no TXT for that document). Loaded into a generator as
// lines (FiscalText::splitLines), it drives the TXT mode of TGerador, and the TXT reader
// parses files by it.
QString MontarLayoutTXT(const QString &Versao);
