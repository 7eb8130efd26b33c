#pragma once

#include "dfe/model/CodeTables.h"
#include "dfe/model/NFeCodeTables.h"

#include <QString>

class TNFe;

// The document INI: a whole NF-e or NFC-e as section-and-key text, handed into and out of
// the fiscal component. Each section is declared once as a table of rows (keys read, value
// form, default, field, key written); one reader and one writer walk the tables.

// What the reader takes from the component's configuration for keys that are absent.
struct PadroesNFeIni
{
    TpcnVersaoDF VersaoDF = ve400;
    TpcnTipoEmissao FormaEmissao = teNormal;
    TpcnTipoAmbiente Ambiente = taHomologacao;
};

// Fills NFe from the INI text, or from the file that a text without line breaks names. The
// document is never cleared: groups that are read are overwritten, collections only get
// entries appended. A date that cannot be read or an integer that must be one and is not
// raises ConversionError; what was read before it stays in the document.
void LerNFeIni(TNFe &NFe, const QString &AIniString, const PadroesNFeIni &Padroes);

// The document as INI text: sections in the order first written, lines ending with CR LF,
// no empty lines. Raises ETucaNFeException when infNFe.ID holds no valid access key.
QString GerarNFeIni(const TNFe &NFe);
