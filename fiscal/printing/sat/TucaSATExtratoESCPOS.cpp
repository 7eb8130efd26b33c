/*
 * Lays out the receipt as lines of tagged text in the POS printer's Buffer and then has the
 * printer print them. A print operation first lets the base class set the documents, then
 * activates the printer, runs the section methods in paper order and ends with imprimir(). The
 * sections share state only through CFe, CFeCanc, the options and the Buffer. Whether the QR code
 * stands beside the text or above it is asked again in several sections, which move the consumer,
 * serial number and date accordingly, so the options must not change during a print. The same
 * sections also produce a plain-text receipt that is returned instead of printed.
 */
#include "fiscal/printing/sat/TucaSATExtratoESCPOS.h"

#include "dfe/model/CodeTables.h"
#include "dfe/model/EventCodeTables.h"
#include "fiscal/printing/Mascaras.h"
#include "fiscal/printing/danfe/DANFeFormats.h"
#include "fiscal/printing/sat/CFe.h"
#include "fiscal/printing/sat/CFeCanc.h"
#include "fiscal/printing/sat/SATRecords.h"
#include "platform/Exceptions.h"
#include "platform/Format.h"
#include "platform/devices/TucaPosPrinter.h"

#include <cmath>

using namespace PosTexto;
using ExtratoSAT::Dinheiro;

namespace {

// Shared by the header and the text beside the QR code, which show the consumer in different
// places.
const QString kNaoIdentificado = QStringLiteral("CONSUMIDOR NÃO IDENTIFICADO");

// Puts bold tags around each occurrence of the passage. Callers wrap the text first, so that the
// tags do not count in the line width; a passage that wrapping has split over two lines is not
// found and stays plain.
QString envolverNegrito(QString texto, const QString &trecho)
{
    // Replacing an empty string would make Qt insert the tags around every character.
    if (trecho.isEmpty())
        return texto;
    return texto.replace(trecho, QStringLiteral("<n>") + trecho + QStringLiteral("</n>"));
}

} // namespace

TTucaSATExtratoESCPOS::TTucaSATExtratoESCPOS(QObject *AOwner) : TTucaSATExtratoClass(AOwner) {}

// Only queues the text. It uses FPosPrinter unchecked, so each public operation checks the printer
// before it runs the first section.
void TTucaSATExtratoESCPOS::linha(const QString &texto)
{
    FPosPrinter->Buffer << texto;
}

void TTucaSATExtratoESCPOS::linhas(const QStringList &textos)
{
    FPosPrinter->Buffer << textos;
}

// Side by side needs page mode, the <mp> tag, to place two regions at the same height. With the QR
// code switched off this is false as well, which makes the sections print the consumer, serial
// number and date as ordinary lines.
bool TTucaSATExtratoESCPOS::qrLateral() const
{
    return ImprimeQRCode && ImprimeQRCodeLateral
           && !FPosPrinter->TagsNaoSuportadas().contains(QStringLiteral("<mp>"));
}

// Needs page mode like qrLateral(), but is decided separately: a receipt can have the logo at the
// side and the QR code below the key, or the other way round.
bool TTucaSATExtratoESCPOS::logoLateral() const
{
    return !FPosPrinter->ConfigLogo.IgnorarLogo && ImprimeLogoLateral
           && !FPosPrinter->TagsNaoSuportadas().contains(QStringLiteral("<mp>"));
}

void TTucaSATExtratoESCPOS::ativar()
{
    if (!FPosPrinter)
        throw Error(QStringLiteral("Componente PosPrinter não associado"));
    FPosPrinter->Ativar();
}

// Builds one unwrapped line such as "Rua A, 10 Sala 2 Centro Campinas-SP" followed by the postal
// code. Blank parts are left out together with their separator. The state comes from the receipt's
// cUF, not from the address record.
QString TTucaSATExtratoESCPOS::enderecoEmitente() const
{
    const CFeSat::TenderEmit &e = CFe->Emit.EnderEmit;
    QString t = e.xLgr.trimmed();
    if (!e.nro.trimmed().isEmpty())
        t += QStringLiteral(", ") + e.nro.trimmed();
    t += QLatin1Char(' ');
    if (!e.xCpl.trimmed().isEmpty())
        t += e.xCpl.trimmed() + QLatin1Char(' ');
    if (!e.xBairro.trimmed().isEmpty())
        t += e.xBairro.trimmed() + QLatin1Char(' ');
    t += e.xMun.trimmed() + QLatin1Char('-') + CodigoUFToSiglaUF(CFe->ide.cUF) + QLatin1Char(' ')
         + DANFeFormats::cep(e.CEP);
    return t;
}

// --- sections ----------------------------------------------------------------------------------

void TTucaSATExtratoESCPOS::gerarCabecalho(bool cancelamento)
{
    const int W = FPosPrinter->ColunasFonteCondensada();
    const int N = FPosPrinter->ColunasFonteNormal;
    const CFeSat::TEmit &emitente = CFe->Emit;
    if (logoLateral()) {
        QString texto;
        if (!emitente.xFant.trimmed().isEmpty())
            texto += emitente.xFant.trimmed() + QLatin1Char('\n');
        texto += emitente.xNome + QLatin1Char('\n') + enderecoEmitente();
        // The text shares the paper with the logo, so it gets half of the condensed columns.
        const QStringList quebradas = Quebrar(texto, W / 2);
        const QString nome
            = emitente.xFant.trimmed().isEmpty() ? emitente.xNome : emitente.xFant.trimmed();
        // Bold goes in after wrapping; the name is the trade name, or the legal name when there is
        // no trade name.
        const QString bloco = envolverNegrito(quebradas.join(QLatin1Char('\n')), nome);
        const int L = int(quebradas.size());
        // Both regions get this one height, large enough for all L text lines and never under 230.
        const int H = qMax(FPosPrinter->CalcularAlturaTexto(L), 230);
        // This line opens page mode with the logo region and the next one closes it after the text
        // region, which starts at 290 where the first ends. The two lines must stay together and
        // in this order.
        linha(QStringLiteral("</zera><mp>") + FPosPrinter->ConfigurarRegiaoModoPagina(0, 0, H, 290)
              + QString(L, QLatin1Char('\n')) + QStringLiteral("</logo>"));
        linha(FPosPrinter->ConfigurarRegiaoModoPagina(290, 0, H, 325) + QStringLiteral("</ae><c>")
              + bloco + QStringLiteral("</mp>"));
    } else {
        linha(QStringLiteral("</zera></ce></logo>"));
        linha(QStringLiteral("<n>") + emitente.xFant + QStringLiteral("</n>"));
        linha(QStringLiteral("<c>") + emitente.xNome);
        linhas(Quebrar(enderecoEmitente(), W));
    }

    QString cnpj = QStringLiteral("</ce><c>CNPJ:") + DANFeFormats::cnpjCpf(emitente.CNPJ)
                   + QStringLiteral(" IE:") + emitente.IE.trimmed();
    // A municipal registration of "0" counts as not given.
    if (!emitente.IM.trimmed().isEmpty() && emitente.IM.trimmed() != QLatin1String("0"))
        cnpj += QStringLiteral(" IM:") + emitente.IM.trimmed();
    linha(cnpj);

    const bool homologacao = CFe->ide.tpAmb == taHomologacao;
    // On a cancellation the number is that of the cancellation document, while the issuer and the
    // test environment flag still come from the sale.
    const int nCFe = cancelamento ? CFeCanc->ide.nCFe : CFe->ide.nCFe;
    linha(QStringLiteral("</ce><c><n>EXTRATO No. <e>")
          + ExtratoSAT::NumeroExtrato(nCFe, homologacao)
          + QStringLiteral("</e> do CUPOM FISCAL ELETRÔNICO - SAT</n>"));

    if (cancelamento) {
        linha(QStringLiteral("</ce></fn><n>CANCELAMENTO</n>"));
        linha(QStringLiteral("<c><n>DADOS DO CUPOM FISCAL ELETRÔNICO CANCELADO</n>"));
    }

    // Marks a receipt from the test environment; its number was already printed as zeros above.
    if (homologacao) {
        linha(QStringLiteral("</ce></fn>"));
        linha(QStringLiteral(" = T E S T E ="));
        linha(QStringLiteral(" "));
        for (int i = 0; i < 3; ++i)
            linha(QString(N, QLatin1Char('>')));
        linha(QStringLiteral(" "));
    }

    // With the QR code at the side, gerarRodape() prints the consumer next to it, so printing it
    // here would show it twice.
    if (qrLateral())
        return;

    bool consumidor = false;
    const QString doc = CFe->Dest.CNPJCPF.trimmed();
    if (ImprimeCPFNaoInformado || !doc.isEmpty()) {
        linha(QStringLiteral("</ae><c></linha_simples>"));
        linha(QStringLiteral("CPF/CNPJ do Consumidor: ")
              + (doc.isEmpty() ? kNaoIdentificado : DANFeFormats::cnpjCpf(doc)));
        consumidor = true;
    }
    if (!CFe->Dest.xNome.trimmed().isEmpty()) {
        linha(QStringLiteral("Razão Social/Nome: ") + CFe->Dest.xNome);
        consumidor = true;
    }
    // On a cancellation the total follows directly, without a closing rule.
    if (consumidor && !cancelamento)
        linha(QStringLiteral("</linha_simples>"));
}

// Prints the column titles and then each item on one or two lines, followed by its own discounts,
// surcharges and ISSQN values.
void TTucaSATExtratoESCPOS::gerarItens()
{
    const int W = FPosPrinter->ColunasFonteCondensada();
    linha(QStringLiteral("</ae><c>")
          + Espalhar(QStringLiteral("#|COD|DESC|QTD|UN|VL UN R$|(VL TR R$)*|VL ITEM R$"), W));
    linha(QStringLiteral("</linha_simples>"));

    const int total = CFe->Det.Count();
    for (int i = 0; i < total; ++i) {
        const CFeSat::TDetCollectionItem &item = CFe->Det[i];
        const CFeSat::TProd &p = item.Prod;
        const QString numero = Zeros(item.nItem, 3);
        // The EAN is used only when asked for and present; otherwise the product's own code is
        // shown.
        const QString codigo = ImprimeCodigoEan && !p.cEAN.trimmed().isEmpty() ? p.cEAN.trimmed()
                                                                               : p.cProd.trimmed();
        const QString descricao = p.xProd.trimmed();
        const double q = p.qCom.toDouble();
        // Whole quantities lose their decimals: 3 prints as "3", while 1.5 goes through the
        // configured mask.
        const QString quantidade = q - std::trunc(q) != 0 ? Dinheiro(q, CasasDecimais().MaskqCom)
                                                          : QString::number(qint64(std::trunc(q)));
        const QString unidade = p.uCom.trimmed();
        // Fuel always shows three decimals in the unit price, whatever the configured mask.
        const QString unitario = Dinheiro(p.vUnCom, p.EhCombustivel ? QStringLiteral(",0.000")
                                                                    : CasasDecimais().MaskvUnCom);
        // The tax amount appears in brackets only when above zero. Both forms bring their own
        // spaces, since nothing else separates the unit price from the item value.
        const QString tributo = item.Imposto.vItem12741 > Currency()
                                    ? QStringLiteral(" (")
                                          + Dinheiro(item.Imposto.vItem12741.toDouble())
                                          + QStringLiteral(") ")
                                    : QStringLiteral(" ");
        const QString valor = Dinheiro(p.vProd.toDouble());

        if (ImprimeEmUmaLinha) {
            QString l = numero + QLatin1Char(' ') + codigo + QLatin1Char(' ')
                        + QStringLiteral("[DesProd] ") + quantidade + QLatin1Char(' ') + unidade
                        + QStringLiteral(" X ") + unitario + tributo + valor;
            // The line is first built with a placeholder to learn how much room is left; the 9
            // gives back the length of "[DesProd]". With W = 64 and a built line of 50, the
            // description gets 64 - 50 + 9 = 23 columns, and 50 - 9 + 23 is 64 again. With no room
            // left the description is dropped and the numbers are kept.
            const int largura = W - int(l.size()) + 9;
            l.replace(QStringLiteral("[DesProd]"),
                      largura > 0 ? PadDireita(descricao, largura) : QString());
            linha(QStringLiteral("</ae><c>") + l);
        } else {
            linha(QStringLiteral("</ae><c>") + numero + QLatin1Char(' ') + codigo + QLatin1Char(' ')
                  + descricao);
            // The fixed widths of quantity, unit and price keep these columns aligned from item to
            // item; the bar divides the left part from the right part.
            linha(QStringLiteral("</ae><c>")
                  + Espalhar(PadDireita(quantidade, 15) + QLatin1Char(' ') + PadDireita(unidade, 6)
                                 + QStringLiteral(" X ") + PadDireita(unitario, 13)
                                 + QLatin1Char('|') + tributo + valor,
                             W));
        }

        bool extra = false;
        // Also records that the item got detail lines, which the blank line at the end of the loop
        // depends on.
        auto valorLinha = [&](const QString &rotulo, const QString &texto) {
            linha(QStringLiteral("</ae><c>") + Espalhar(rotulo + QLatin1Char('|') + texto, W));
            extra = true;
        };
        if (ImprimeDescAcrescItem) {
            // The stored amounts are positive; the sign on paper comes from the mask, "-" for
            // discounts and "+" for surcharges.
            if (p.vDesc > Currency())
                valorLinha(QStringLiteral("desconto sobre item"),
                           Dinheiro(p.vDesc.toDouble(), QStringLiteral("-,0.00")));
            if (p.vOutro > Currency())
                valorLinha(QStringLiteral("acréscimo sobre item"),
                           Dinheiro(p.vOutro.toDouble(), QStringLiteral("+,0.00")));
            if (p.vRatDesc > Currency())
                valorLinha(QStringLiteral("rateio de desconto sobre subtotal"),
                           Dinheiro(p.vRatDesc.toDouble(), QStringLiteral("-,0.00")));
            if (p.vRatAcr > Currency())
                valorLinha(QStringLiteral("rateio de acréscimo sobre subtotal"),
                           Dinheiro(p.vRatAcr.toDouble(), QStringLiteral("+,0.00")));
        }
        // Printed whatever ImprimeDescAcrescItem says, since the deduction explains the ISSQN base
        // shown below it.
        if (item.Imposto.ISSQN.vDeducISSQN > Currency()) {
            valorLinha(
                QStringLiteral("dedução para ISSQN"),
                Dinheiro(item.Imposto.ISSQN.vDeducISSQN.toDouble(), QStringLiteral("-,0.00")));
            valorLinha(QStringLiteral("base de cálculo ISSQN"),
                       Dinheiro(item.Imposto.ISSQN.vBC.toDouble()));
        }
        // Sets an item with detail lines apart from the next one; the last item needs no gap.
        if (extra && i < total - 1)
            linha(QStringLiteral(" "));
    }
}

// Prints the sums from gross to final total, or just the final total on a cancellation.
void TTucaSATExtratoESCPOS::gerarTotais(bool cancelamento)
{
    if (cancelamento) {
        linha(QStringLiteral("</ae></fn><n>TOTAL R$</n> ") + Dinheiro(CFe->Total.vCFe.toDouble()));
        return;
    }
    const int W = FPosPrinter->ColunasFonteCondensada();
    const int X = FPosPrinter->ColunasFonteExpandida();
    const CFeSat::TTotal &t = CFe->Total;
    // Left alignment and the condensed font stay in force for the following lines, which carry no
    // font tag of their own and are spread over the condensed width W.
    linha(QStringLiteral("</ae><c> "));
    // Net effect of the item surcharges and discounts: a surcharge of 3 and a discount of 5 give
    // -2.
    const Currency D = t.ICMSTot.vOutro - t.ICMSTot.vDesc;
    // The gross total is shown only if some adjustment could make it differ from the final total.
    if (D != Currency() || t.DescAcrEntr.vDescSubtot != Currency()
        || t.DescAcrEntr.vAcresSubtot != Currency())
        linha(Espalhar(
            QStringLiteral("Total Bruto de Itens|") + Dinheiro(t.ICMSTot.vProd.toDouble()), W));
    // The sign is written separately from the absolute value, so -2 prints as a minus followed by
    // the amount for 2.
    if (D != Currency())
        linha(Espalhar(QStringLiteral("Total de descontos/acréscimos sobre item|")
                           + (D >= Currency() ? QStringLiteral("+") : QStringLiteral("-"))
                           + Dinheiro(std::fabs(D.toDouble())),
                       W));
    if (t.DescAcrEntr.vDescSubtot > Currency())
        linha(
            Espalhar(QStringLiteral("Desconto sobre subtotal|")
                         + Dinheiro(t.DescAcrEntr.vDescSubtot.toDouble(), QStringLiteral("-,0.00")),
                     W));
    if (t.DescAcrEntr.vAcresSubtot > Currency())
        linha(Espalhar(
            QStringLiteral("Acréscimo sobre subtotal|")
                + Dinheiro(t.DescAcrEntr.vAcresSubtot.toDouble(), QStringLiteral("+,0.00")),
            W));
    // The expanded font fits a different number of characters, so this line is spread over X
    // instead of W.
    linha(QStringLiteral("</ae></fn><e>")
          + Espalhar(QStringLiteral("TOTAL R$|") + Dinheiro(t.vCFe.toDouble()), X)
          + QStringLiteral("</e>"));
}

// Lists each payment by the description of its code, spread over the normal font's columns because
// the first line switches back to that font. Change is added only when there is some.
void TTucaSATExtratoESCPOS::gerarPagamentos()
{
    const int N = FPosPrinter->ColunasFonteNormal;
    linha(QStringLiteral("</ae></fn> "));
    for (int i = 0; i < CFe->Pagto.Count(); ++i) {
        const CFeSat::TMPCollectionItem &mp = CFe->Pagto[i];
        linha(Espalhar(CodigoMPToDescricao(mp.cMP) + QLatin1Char('|') + Dinheiro(mp.vMP.toDouble()),
                       N));
    }
    if (CFe->Pagto.vTroco > Currency())
        linha(Espalhar(QStringLiteral("Troco R$|") + Dinheiro(CFe->Pagto.vTroco.toDouble()), N));
}

// The Simples Nacional notice depends on the issuer's tax regime alone, so this section can appear
// without any obsFisco entry. With neither, not even the blank line is printed.
void TTucaSATExtratoESCPOS::gerarObsFisco()
{
    const bool simples = CFe->Emit.cRegTrib == RTSimplesNacional;
    if (!simples && CFe->obsFisco.Count() == 0)
        return;
    linha(QStringLiteral("</ae><c> "));
    if (simples)
        linha(QStringLiteral("ICMS a ser recolhido conforme LC 123/2006 - Simples Nacional"));
    for (int i = 0; i < CFe->obsFisco.Count(); ++i)
        linha(CFe->obsFisco[i].xCampo + QLatin1Char('-') + CFe->obsFisco[i].xTexto);
}

void TTucaSATExtratoESCPOS::gerarEntrega()
{
    const CFeSat::TEntrega &e = CFe->Entrega;
    // The state is not part of this test: an address holding nothing but UF counts as empty.
    if ((e.xLgr + e.nro + e.xCpl + e.xBairro + e.xMun).trimmed().isEmpty())
        return;
    const int W = FPosPrinter->ColunasFonteCondensada();
    const QString titulo = QStringLiteral("ENDEREÇO DE ENTREGA:");
    QString t = titulo + QLatin1Char(' ') + e.xLgr + QLatin1Char(' ');
    if (!e.nro.isEmpty())
        t += QStringLiteral(", ") + e.nro;
    t += QLatin1Char(' ');
    if (!e.xCpl.isEmpty())
        t += e.xCpl + QLatin1Char(' ');
    if (!e.xBairro.isEmpty())
        t += e.xBairro + QLatin1Char(' ');
    t += e.xMun + QLatin1Char('-') + e.UF;
    linha(QStringLiteral("</ae><c> "));
    // Wrapped first and made bold afterwards, so the tags take no columns from the text.
    linha(envolverNegrito(QuebrarTexto(t, W), titulo));
}

// Appears when there is free text from the issuer or a tax total to show.
void TTucaSATExtratoESCPOS::gerarObsContribuinte(bool resumido)
{
    const QString infCpl = CFe->InfAdic.infCpl.trimmed();
    const double lei = CFe->Total.vCFeLei12741.toDouble();
    const bool olho = ImprimeMsgOlhoNoImposto && lei > 0;
    if (infCpl.isEmpty() && !olho)
        return;
    const int W = FPosPrinter->ColunasFonteCondensada();
    linha(QStringLiteral("</ae></fn> "));
    linha(QStringLiteral("OBSERVAÇÕES DO CONTRIBUINTE"));
    // A semicolon in the issuer's text stands for a line break: "A;B" prints on two lines. Each
    // part is then wrapped to the paper width.
    if (!infCpl.isEmpty())
        linha(QStringLiteral("<c>")
              + QuebrarTexto(QString(infCpl).replace(QLatin1Char(';'), QLatin1Char('\n')), W));
    // Explains the bracketed amounts of the item lines, so the short receipt leaves it out; with a
    // side QR code the note goes into the text built by gerarRodape().
    if (!resumido && !qrLateral())
        linha(QStringLiteral("<c>*Valor aproximado dos tributos do item"));
    if (olho) {
        // The bold tags count in the width; on a narrow roll the title gives way, never the
        // value or its closing tag (a cut tag would print as text and leave bold on).
        const QString valor = QStringLiteral("<n>") + Dinheiro(lei) + QStringLiteral("</n>");
        // With W = 48 and a value of "12,34", the value takes 5 + 7 = 12 characters with its tags.
        // That leaves 48 - 1 - 12 = 35 of the title's 44, the 1 being the gap between them. With W
        // = 64 there is room for 51 and nothing is cut.
        const QString titulo = QStringLiteral("Valor aproximado dos tributos deste cupom R$")
                                   .left(qMax(0, W - 1 - int(valor.size())));
        linha(QStringLiteral("<c>") + Espalhar(titulo + QLatin1Char('|') + valor, W));
        linha(QStringLiteral("(conforme Lei Fed. 12.741/2012)"));
    }
}

QString TTucaSATExtratoESCPOS::barrasTag() const
{
    return FPosPrinter->TagsNaoSuportadas().contains(QStringLiteral("<code128c>"))
               ? QStringLiteral("code128")
               : QStringLiteral("code128c");
}

// Prints the key as one bar code or as two halves, one under the other. It expects bare digits,
// because Code 128 subset C encodes digits in pairs.
void TTucaSATExtratoESCPOS::barrasChave(const QString &chave, bool testarLargura)
{
    const QString tag = barrasTag();
    const bool subsetC = tag == QLatin1String("code128c");
    bool uma = ImprimeChaveEmUmaLinha == rSim;
    // Automatic choice: one bar code needs subset C, which takes about half the width for digits.
    // If the width is tested too, a 44-digit key passes with 48 columns (46 >= 44) but is split
    // with 42 (40 < 44).
    if (ImprimeChaveEmUmaLinha == rAuto)
        uma = subsetC && (!testarLargura || FPosPrinter->ColunasFonteNormal - 2 >= chave.size());
    auto barras = [&](const QString &dados) {
        linha(QLatin1Char('<') + tag + QLatin1Char('>') + dados + QStringLiteral("</") + tag
              + QLatin1Char('>'));
    };
    if (uma) {
        barras(chave);
    } else {
        // Each half has 22 digits, an even number, so both can still be encoded in pairs. This
        // assumes a key of 44 digits.
        barras(chave.mid(0, 22));
        barras(chave.mid(22, 22));
    }
}

// Keeps the QR settings the same for the stacked and the side layouts.
QString TTucaSATExtratoESCPOS::qrTag(const QString &conteudo) const
{
    return QStringLiteral("<qrcode_tipo>2</qrcode_tipo><qrcode_error>0</qrcode_error><qrcode>")
           + conteudo + QStringLiteral("</qrcode>");
}

// Prints the QR code in the left region and the already wrapped text in the right one. The first
// line opens page mode and the second closes it.
void TTucaSATExtratoESCPOS::qrLateralComTexto(const QString &conteudo, const QStringList &texto)
{
    const int Hq = FPosPrinter->CalcularAlturaQRCodeAlfaNumM(conteudo);
    // The taller of the two decides, so neither the code nor the text runs out of its region.
    const int H = qMax(Hq, FPosPrinter->CalcularAlturaTexto(int(texto.size())));
    // Left margin that centres the code in the 290 of its region, taking half of Hq as its width:
    // Hq = 300 gives (290 - 150) / 2 = 70, and the region is then 290 - 70 = 220 wide. A code too
    // large for this gets margin 0.
    const int E = qMax(0, 290 - Hq / 2) / 2;
    QString bloco = texto.join(QLatin1Char('\n'));
    // The labels must be spelled exactly as in the text the caller built, or they stay plain; a
    // label that does not occur changes nothing.
    bloco = envolverNegrito(bloco, QStringLiteral("Consumidor:"));
    bloco = envolverNegrito(bloco, QStringLiteral("No.Série do SAT:"));
    linha(QStringLiteral("<mp>") + FPosPrinter->ConfigurarRegiaoModoPagina(E, 0, H, 290 - E)
          + qrTag(conteudo));
    linha(FPosPrinter->ConfigurarRegiaoModoPagina(290, 0, H, 325) + QStringLiteral("</ce><c>")
          + bloco + QStringLiteral("</mp>"));
}

// Prints the sale's serial number, date, key, bar code and QR code. On a cancellation this still
// describes the cancelled sale; gerarDadosCancelamento() follows with the cancellation itself.
void TTucaSATExtratoESCPOS::gerarRodape(bool cancelamento)
{
    const int W = FPosPrinter->ColunasFonteCondensada();
    const bool lateral = qrLateral();
    const QString serie = ExtratoSAT::SerieSAT(CFe->ide.nserieSAT);
    const QString dataHora = ExtratoSAT::DataHora(CFe->ide.dhEmi());
    // With a side QR code the serial number and date go into the text beside it, further down.
    if (lateral) {
        linha(QStringLiteral(" "));
    } else {
        if (!cancelamento)
            linha(QStringLiteral("</fn></linha_simples>"));
        linha(QStringLiteral("</ce></fn>SAT No. <n>") + serie + QStringLiteral("</n>"));
        linha(dataHora);
    }

    const QString id = CFe->infCFe.ID;
    QString chave = ExtratoSAT::ChaveEmGrupos(id);
    // Grouping lengthens the key: 44 digits in groups of four need 10 separators, 54 columns in
    // all. On a 48-column roll the bare digits are printed instead.
    if (chave.size() > W)
        chave = Format::onlyDigits(id);
    linha(QStringLiteral("</ce><c>") + chave);
    barrasChave(Format::onlyDigits(id), true);

    if (!ImprimeQRCode)
        return;
    // The QR content takes the ID as it is stored, whereas the bar code above takes only its
    // digits.
    const QString Q = CalcularConteudoQRCode(id, CFe->ide.dhEmi(), CFe->Total.vCFe.toDouble(),
                                             CFe->Dest.CNPJCPF, CFe->ide.assinaturaQRCODE);
    if (lateral) {
        QString nome = CFe->Dest.xNome.trimmed();
        // Here the fallback text takes the place of the name, not of the document number as in
        // gerarCabecalho(). If both stay empty the consumer line is left out.
        if (nome.isEmpty() && ImprimeCPFNaoInformado)
            nome = kNaoIdentificado;
        const QString doc = CFe->Dest.CNPJCPF.trimmed();
        QString texto;
        if (!doc.isEmpty() || !nome.isEmpty()) {
            texto += QStringLiteral("Consumidor: ")
                     + (doc.isEmpty() ? QString() : DANFeFormats::cnpjCpf(doc));
            if (!nome.isEmpty())
                texto += QStringLiteral(" - ") + nome;
            texto += QLatin1Char('\n');
        }
        texto += QStringLiteral("No.Série do SAT:") + serie + QLatin1Char('\n') + dataHora
                 + QLatin1Char('\n');
        if (!MsgAppQRCode.isEmpty())
            texto += QLatin1Char('\n') + MsgAppQRCode + QLatin1Char('\n');
        if (!cancelamento)
            texto += QStringLiteral("\n*Valor aproximado dos tributos do item");
        qrLateralComTexto(Q, Quebrar(texto, W / 2 - 2));
    } else {
        linha(qrTag(Q));
        // On a cancellation with stacked codes the app message waits for the second QR code, so it
        // is printed once.
        if (!cancelamento && !MsgAppQRCode.isEmpty())
            linha(QStringLiteral("</ce><c>") + QuebrarTexto(MsgAppQRCode, W));
    }
}

// Counterpart of gerarRodape() for the cancellation: the same parts, but each value is read from
// CFeCanc.
void TTucaSATExtratoESCPOS::gerarDadosCancelamento()
{
    const int W = FPosPrinter->ColunasFonteCondensada();
    const bool lateral = qrLateral();
    const QString serie = ExtratoSAT::SerieSAT(CFeCanc->ide.nserieSAT);
    const QString dataHora = ExtratoSAT::DataHora(CFeCanc->ide.dhEmi());
    linha(QStringLiteral("</fn></linha_simples>"));
    linha(QStringLiteral("</ce><n>DADOS DO CUPOM FISCAL ELETRÔNICO DE CANCELAMENTO</n>"));
    if (!lateral) {
        linha(QStringLiteral("SAT No. <n>") + serie + QStringLiteral("</n>"));
        linha(dataHora);
    }
    const QString id = CFeCanc->infCFe.ID;
    QString chave = ExtratoSAT::ChaveEmGrupos(id);
    if (chave.size() > W)
        chave = Format::onlyDigits(id);
    linha(QStringLiteral("<c>") + chave);
    // No width test here, so in automatic mode subset C alone is enough for a single bar code.
    barrasChave(Format::onlyDigits(id), false);

    if (!ImprimeQRCode)
        return;
    const QString Q
        = CalcularConteudoQRCode(id, CFeCanc->ide.dhEmi(), CFeCanc->Total.vCFe.toDouble(),
                                 CFeCanc->Dest.CNPJCPF, CFeCanc->ide.assinaturaQRCODE);
    if (lateral) {
        // The app message is not repeated here, as gerarRodape() already put it beside the sale's
        // QR code. The text is just serial number and date, so the code's height serves for both
        // regions.
        const QString texto
            = QStringLiteral("No.Série do SAT:") + serie + QLatin1Char('\n') + dataHora;
        const QStringList quebradas = Quebrar(texto, W / 2);
        const int Hq = FPosPrinter->CalcularAlturaQRCodeAlfaNumM(Q);
        const int E = qMax(0, 290 - Hq / 2) / 2;
        const QString bloco = envolverNegrito(quebradas.join(QLatin1Char('\n')),
                                              QStringLiteral("No.Série do SAT:"));
        linha(QStringLiteral("<mp>") + FPosPrinter->ConfigurarRegiaoModoPagina(E, 0, Hq, 290 - E)
              + qrTag(Q));
        linha(FPosPrinter->ConfigurarRegiaoModoPagina(290, 0, Hq, 325) + QStringLiteral("</ce><c>")
              + bloco + QStringLiteral("</mp>"));
    } else {
        linha(qrTag(Q));
        if (!MsgAppQRCode.isEmpty())
            linha(QStringLiteral("</ce><c>") + QuebrarTexto(MsgAppQRCode, W));
    }
}

void TTucaSATExtratoESCPOS::gerarSistemaECorte()
{
    const int W = FPosPrinter->ColunasFonteCondensada();
    const QString sistema = Sistema.trimmed();
    // The rule and the credit line appear if either text is present; the dash joins them only when
    // both are.
    if (!sistema.isEmpty() || !Site.isEmpty()) {
        linha(QStringLiteral("</linha_simples>"));
        QString t = sistema;
        if (!sistema.isEmpty() && !Site.isEmpty())
            t += QStringLiteral(" - ");
        t += Site;
        linha(QStringLiteral("</ce><c>") + QuebrarTexto(t, W));
    }
    // Ends the receipt with a paper cut or, when cutting is turned off, with a line feed past the
    // print.
    linha(FPosPrinter->CortaPapel ? QStringLiteral("</corte>") : QStringLiteral("</pular_linhas>"));
}

// Last step of a print: the sections must have filled the Buffer by now.
void TTucaSATExtratoESCPOS::imprimir()
{
    FPosPrinter->Imprimir(QString(), false, true, true, NumCopias());
}

// Runs the sections in the order they appear on paper. The short receipt differs by leaving out
// the items and the note that explains their tax amounts.
void TTucaSATExtratoESCPOS::gerarCompleto(bool resumido)
{
    gerarCabecalho(false);
    if (!resumido)
        gerarItens();
    gerarTotais(false);
    gerarPagamentos();
    gerarObsFisco();
    gerarEntrega();
    gerarObsContribuinte(resumido);
    gerarRodape(false);
    gerarSistemaECorte();
}

// --- operations --------------------------------------------------------------------------------

void TTucaSATExtratoESCPOS::ImprimirExtrato(TCFe *ACFe)
{
    // Must come first, since every section reads the CFe it sets; without a document it throws
    // before the printer is activated.
    TTucaSATExtratoClass::ImprimirExtrato(ACFe);
    ativar();
    gerarCompleto(false);
    imprimir();
}

void TTucaSATExtratoESCPOS::ImprimirExtratoResumido(TCFe *ACFe)
{
    TTucaSATExtratoClass::ImprimirExtratoResumido(ACFe);
    ativar();
    gerarCompleto(true);
    imprimir();
}

void TTucaSATExtratoESCPOS::ImprimirExtratoCancelamento(TCFe *ACFe, TCFeCanc *ACFeCanc)
{
    // Sets both documents. The header, total and footer then describe the cancelled sale, apart
    // from the receipt number, and gerarDadosCancelamento() adds the cancellation below.
    TTucaSATExtratoClass::ImprimirExtratoCancelamento(ACFe, ACFeCanc);
    ativar();
    gerarCabecalho(true);
    gerarTotais(true);
    gerarRodape(true);
    gerarDadosCancelamento();
    gerarSistemaECorte();
    imprimir();
}

// Returns the full receipt as plain text, built by the same sections as a print but never sent to
// the printer.
QString TTucaSATExtratoESCPOS::GerarImpressaoFiscalMFe(TCFe *ACFe)
{
    // The base call would throw a general error with neither a document nor a component. Clearing
    // CFe instead drops one left from an earlier print and leads to the SAT error below.
    if (ACFe || TucaSAT())
        TTucaSATExtratoClass::ImprimirExtrato(ACFe);
    else
        CFe = nullptr;
    if (!CFe || CFe->infCFe.ID.isEmpty())
        throw ETucaSATErro(QStringLiteral("Nenhum CFe carregado na memória"));
    // The printer is not activated, but its column counts shape the lines and its Buffer collects
    // them.
    if (!FPosPrinter)
        throw Error(QStringLiteral("Componente PosPrinter não associado"));
    const bool qr = ImprimeQRCode;
    // Leaves out the QR code and, through qrLateral(), brings the consumer, serial number and date
    // back as normal lines. The caller's setting is restored on both ways out.
    ImprimeQRCode = false;
    QString texto;
    try {
        gerarCompleto(false);
        texto = RemoverTags(FPosPrinter->Buffer.join(QLatin1Char('\n')));
    } catch (...) {
        // Half-built lines left here would come out at the top of the next print.
        FPosPrinter->Buffer.clear();
        ImprimeQRCode = qr;
        throw;
    }
    // The text has been copied, so the Buffer is emptied for the next print.
    FPosPrinter->Buffer.clear();
    ImprimeQRCode = qr;
    return texto;
}
