#pragma once

// An authorised NF-e to print, and readers of what a printed form shows: its PDF's text, the
// codes a scanner reads off its first page, the PDF's information entries.

#include "../NFeDocumentos.h"
#include "support/PdfText.h"
#include "support/Printers.h"

#include "dfe/model/NFe.h"

#include <QProcess>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace danfe_teste {

using nfe_teste::c;
using nfe_teste::quando;

const QString kProtocolo = QStringLiteral("135190000000002");

// A document authorised with protocol kProtocolo: n items, totals that add up.
inline void notaAutorizada(TNFe &nfe, int itens = 2, int numero = 57)
{
    nfe_teste::cabecalho(nfe, 4.00, 55);
    nfe.Ide.nNF = numero;
    nfe.infNFe.ID = QStringLiteral("NFe") + nfe_teste::chaveDe(55, numero);
    nfe_teste::destinatario(nfe);
    double total = 0;
    for (int i = 0; i < itens; ++i) {
        TDetCollectionItem &d = nfe_teste::novoItem(nfe, QStringLiteral("PRODUTO NUMERO %1").arg(i + 1));
        nfe_teste::icmsNormal(d.Imposto.ICMS, cst00, true);
        total += 21;
    }
    TICMSTot &t = nfe.Total.ICMSTot;
    t.vBC = c(total);
    t.vICMS = c(total * 0.18);
    t.vProd = c(total);
    t.vNF = c(total);
    nfe.Transp.modFrete = mfSemFrete;
    nfe.procNFe.cStat = 100;
    nfe.procNFe.xMotivo = QStringLiteral("Autorizado o uso da NF-e");
    nfe.procNFe.nProt = kProtocolo;
    nfe.procNFe.dhRecbto = quando(2019, 8, 10, 14, 35, 12);
    nfe.procNFe.chNFe = nfe_teste::chaveDe(55, numero);
}

inline QString chaveDe(const TNFe &nfe)
{
    return nfe.infNFe.ID.mid(3);
}

// The key in eleven groups of four.
inline QString agrupada(const QString &chave)
{
    QStringList g;
    for (int i = 0; i < chave.size(); i += 4)
        g << chave.mid(i, 4);
    return g.join(' ');
}

// What zbarimg reads off one page of the PDF rendered at 200 dpi.
inline QStringList codigosDaPagina(const QString &pdf, int pagina = 1)
{
    QTemporaryDir dir;
    QProcess ppm;
    ppm.start("pdftoppm", {"-r", "200", "-png", "-f", QString::number(pagina), "-l",
                           QString::number(pagina), "-singlefile", pdf, dir.filePath("p")});
    ppm.waitForFinished(60000);
    QProcess zbar;
    zbar.start("zbarimg", {"--quiet", "-Sdisable", "-Scode128.enable", "-Sqrcode.enable",
                           dir.filePath("p.png")});
    zbar.waitForFinished(60000);
    return QString::fromUtf8(zbar.readAllStandardOutput()).split('\n', Qt::SkipEmptyParts);
}

// The PDF's document information as pdfinfo prints it ("Title", "Keywords", "Pages").
inline QString infoDoPdf(const QString &pdf, const QString &entrada)
{
    QProcess p;
    p.start("pdfinfo", {pdf});
    p.waitForFinished(30000);
    for (const QString &linha : QString::fromUtf8(p.readAllStandardOutput()).split('\n')) {
        if (linha.startsWith(entrada + ':'))
            return linha.mid(entrada.size() + 1).trimmed();
    }
    return {};
}

// Text of one page only.
inline QString textoDaPagina(const QString &pdf, int pagina)
{
    QProcess p;
    p.start("pdftotext", {"-layout", "-f", QString::number(pagina), "-l", QString::number(pagina), pdf, "-"});
    p.waitForFinished(30000);
    return QString::fromUtf8(p.readAllStandardOutput());
}

// Blanks collapsed, for texts laid out in columns.
inline QString simples(QString texto)
{
    return texto.simplified();
}

} // namespace danfe_teste
