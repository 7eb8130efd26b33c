/*
 * Turns stored values into text, fills the country defaults of a new document, loads a document
 * from XML and decides which ICMS groups carry the own poverty fund. Loading binds a TNFeR to the
 * document, hands it the text and then runs it, so the values land in the object itself. The text
 * and fund functions only read.
 */
#include "dfe/model/NFe.h"

#include "dfe/model/NFeR.h"

#include "platform/Format.h"

QString TInfNFe::VersaoStr() const
{
    return QLatin1String("versao=\"") + Format::roundedText(Versao(), 2) + QLatin1Char('"');
}

QString TveicProd::CombDescricao() const
{
    static const char *const kCombustiveis[] = {
        "01 - ALCOOL", "02 - GASOLINA", "03 - DIESEL", "04 - GASOGENIO", "05 - GAS METANO",
        "06 - ELETRICO/FONTE INTERNA", "07 - ELETRICO/FONTE EXTERNA",
        "08 - GASOL/GAS NATURAL COMBUSTIVEL", "09 - ALCOOL/GAS NATURAL COMBUSTIVEL",
        "10 - DIESEL/GAS NATURAL COMBUSTIVEL", "11 - VIDE/CAMPO/OBSERVACAO",
        "12 - ALCOOL/GAS NATURAL VEICULAR", "13 - GASOLINA/GAS NATURAL VEICULAR",
        "14 - DIESEL/GAS NATURAL VEICULAR", "15 - GAS NATURAL VEICULAR",
        "16 - ALCOOL/GASOLINA", "17 - GASOLINA/ALCOOL/GAS NATURAL", "18 - GASOLINA/ELETRICO",
    };
    bool ok = false;
    // Both "02" and " 2 " parse to 2 and pick the second entry; empty or non-numeric text leaves
    // ok false.
    const int codigo = tpComb.trimmed().toInt(&ok);
    if (ok && codigo >= 1 && codigo <= int(std::size(kCombustiveis)))
        return QString::fromLatin1(kCombustiveis[codigo - 1]);
    return tpComb;
}

TNFe::TNFe()
{
    Emit.EnderEmit.cPais = 1058;
    Emit.EnderEmit.xPais = QStringLiteral("BRASIL");
    Dest.EnderDest.cPais = 1058;
    Dest.EnderDest.xPais = QStringLiteral("BRASIL");
}

void TNFe::SetXMLString(const QString &AValue)
{
    TNFeR leitor(*this);
    leitor.Leitor.Arquivo = AValue;
    leitor.LerXml();
}

bool comFCPProprio(const TICMS &icms, bool simplesNacional)
{
    // CST starts at cst00, so without this exit a CSOSN item that left it untouched would answer
    // true.
    if (simplesNacional)
        return false;
    switch (icms.CST) {
    case cst00: case cst10: case cst20: case cst51: case cst70: case cst90:
        return true;
    default:
        return false;
    }
}
