/*
 * Writes each receipt as tagged text lines into the printer's buffer and sends that buffer with
 * one Imprimir call at the end, so the order of the calls is the order on paper. The operations
 * that print a document first store it in FpNFe, and the event list in FpEvento for event
 * receipts; the section methods rely on these borrowed pointers and on FPosPrinter being set. Some
 * sections write straight to the buffer, while others return their lines so that the caller can
 * stack them or place them beside the QR code.
 */
#include "fiscal/printing/danfe/TucaNFeDANFeESCPOS.h"

#include "dfe/model/NFe.h"
#include "fiscal/printing/Mascaras.h"
#include "fiscal/printing/danfe/DANFeFormats.h"
#include "dfe/services/DFeUtilities.h"
#include "dfe/services/documents/NotasFiscais.h"
#include "dfe/services/messages/EventoNFe.h"
#include "dfe/services/nfe/TucaNFe.h"
#include "platform/Exceptions.h"
#include "platform/Format.h"
#include "platform/devices/TucaPosPrinter.h"

using namespace PosTexto;

namespace {

// The sign of discounts and surcharges comes from the mask and not from the amount: a discount of
// 5 is held as a positive value and gets its minus from the mask -,0.00.
QString moeda(Currency v, const QString &mascara = QStringLiteral(",0.00"))
{
    return Format::formatFloat(mascara, v.toDouble());
}

QString moeda(double v, const QString &mascara = QStringLiteral(",0.00"))
{
    return Format::formatFloat(mascara, v);
}

// The ID holds the letters NFe before the 44 digits of the access key, so dropping everything but
// digits leaves the key itself.
QString chaveDoDocumento(const TNFe &nfe)
{
    return Format::onlyDigits(nfe.infNFe.ID);
}

} // namespace

TTucaNFeDANFeESCPOS::TTucaNFeDANFeESCPOS(QObject *AOwner) : TTucaNFeDANFCEClass(AOwner) {}

// Adds to the buffer without printing; the paper moves when Imprimir is called.
void TTucaNFeDANFeESCPOS::linha(const QString &texto)
{
    FPosPrinter->Buffer << texto;
}

void TTucaNFeDANFeESCPOS::linhas(const QStringList &textos)
{
    FPosPrinter->Buffer << textos;
}

// The width in characters of the condensed font chosen by the <c> tag, to which the sections wrap
// and align their text. Reads FPosPrinter, so the printer must have been checked before.
int TTucaNFeDANFeESCPOS::colunas() const
{
    return FPosPrinter->ColunasFonteCondensada();
}

// Has to run before any section, because even the line widths are asked from the printer.
// FPosPrinter is a QPointer and turns null when the printer object is destroyed, so this also
// catches a printer deleted after it was assigned.
void TTucaNFeDANFeESCPOS::VerificarPosPrinter()
{
    if (!FPosPrinter)
        throw Error(QStringLiteral("Componente PosPrinter não associado"));
    FPosPrinter->Ativar();
}

// --- receipt sections --------------------------------------------------------------------------

void TTucaNFeDANFeESCPOS::GerarCabecalho()
{
    const TEmit &emitente = FpNFe->Emit;
    const TenderEmit &e = emitente.EnderEmit;
    const int cols = colunas();
    const int half = cols / 2;
    const QString ie = MascaraIE(emitente.IE, e.UF);
    // The logo can stand beside the company data only in page mode, so a printer that lists <mp>
    // among its unsupported tags gets the stacked heading further down, even with the option on.
    if (ImprimeLogoLateral && !FPosPrinter->TagsNaoSuportadas().contains(QStringLiteral("<mp>"))) {
        QString bloco = QStringLiteral("<c>");
        if (ImprimeNomeFantasia && !emitente.xFant.trimmed().isEmpty())
            bloco += QuebrarTexto(QStringLiteral("<n>") + emitente.xFant + QStringLiteral(" </n>"),
                                  half)
                     + QLatin1Char('\n');
        bloco
            += QuebrarTexto(QStringLiteral("<n>") + emitente.xNome + QStringLiteral("</n>")
                                + QStringLiteral(" CNPJ:") + DANFeFormats::cnpjCpf(emitente.CNPJCPF)
                                + QStringLiteral(" IE:") + ie,
                            half)
               + QLatin1Char('\n');
        QString endereco = e.xLgr;
        // Number, complement, district and phone are added only when filled, so that an incomplete
        // address leaves no stray commas or double spaces in the narrow column.
        if (!e.nro.isEmpty())
            endereco += QStringLiteral(", ") + e.nro;
        endereco += QLatin1Char(' ');
        if (!e.xCpl.isEmpty())
            endereco += e.xCpl + QLatin1Char(' ');
        if (!e.xBairro.isEmpty())
            endereco += e.xBairro + QLatin1Char(' ');
        endereco += e.xMun + QLatin1Char('-') + e.UF + QLatin1Char(' ');
        if (!e.fone.isEmpty())
            endereco += QStringLiteral("<n>") + DANFeFormats::fone(e.fone) + QStringLiteral("</n>");
        bloco += QuebrarTexto(endereco.trimmed(), half);
        // The height follows the wrapped text, with a floor of 250. Lines are the line breaks plus
        // one: 7 breaks make 8 lines. The logo and text regions share this height.
        const int altura
            = qMax(250, FPosPrinter->CalcularAlturaTexto(int(bloco.count(QLatin1Char('\n'))) + 1));
        // The first region starts at 0 and is 270 wide, and the second starts at 270, where it
        // ends. Page mode is opened in this line and closed in the next, so nothing may be written
        // between the two.
        linha(QStringLiteral("</zera><mp>")
              + FPosPrinter->ConfigurarRegiaoModoPagina(0, 0, altura, 270)
              + QStringLiteral("</logo>"));
        linha(FPosPrinter->ConfigurarRegiaoModoPagina(270, 0, altura, 325) + bloco
              + QStringLiteral("</mp>"));
        return;
    }
    linha(QStringLiteral("</zera></ce></logo>"));
    if (ImprimeNomeFantasia && !emitente.xFant.trimmed().isEmpty())
        linha(QStringLiteral("</ce><c><n>") + emitente.xFant + QStringLiteral("</n>"));
    linha(QStringLiteral("</ce><c>CNPJ: ") + DANFeFormats::cnpjCpf(emitente.CNPJCPF)
          + QStringLiteral(" <n>") + emitente.xNome + QStringLiteral("</n>"));
    linha(QStringLiteral("<c>")
          + QuebrarTexto(e.xLgr.trimmed() + QStringLiteral(", ") + e.nro.trimmed()
                             + QLatin1Char(' ') + e.xCpl.trimmed() + QLatin1Char(' ')
                             + e.xBairro.trimmed() + QLatin1Char(' ') + e.xMun.trimmed()
                             + QLatin1Char('-') + e.UF.trimmed() + QLatin1Char(' ')
                             + DANFeFormats::cep(e.CEP),
                         cols));
    // Without a phone the state registration stands alone, so no empty phone label is printed.
    if (e.fone.isEmpty())
        linha(QStringLiteral("</ce></fn><c>I.E.: ") + ie);
    else
        linha(QStringLiteral("</ce></fn><c>Fone: <n>") + DANFeFormats::fone(e.fone)
              + QStringLiteral("</n> I.E.: ") + ie);
}

// The lines that warn of a test environment or of a pending contingency, or an empty list when
// neither applies. A null pad asks for the narrow form used beside the QR code; any other
// character gives the full width form and fills both sides of the pending line.
QStringList TTucaNFeDANFeESCPOS::GerarMensagemFiscal(QChar pad)
{
    QStringList r;
    const int cols = colunas();
    const bool semPad = pad.isNull();
    if (FpNFe->Ide.tpAmb == taHomologacao)
        r << QStringLiteral("</ce><c><n>")
                 + QuebrarTexto(
                     QStringLiteral("EMITIDA EM AMBIENTE DE HOMOLOGAÇÃO - SEM VALOR FISCAL"),
                     semPad ? cols / 2 : cols)
                 + QStringLiteral("</n>");
    // Contingency counts only while there is no protocol: a document issued in contingency and
    // authorised later prints without the warning.
    if (FpNFe->Ide.tpEmis != teNormal && FpNFe->procNFe.nProt.isEmpty()) {
        if (!semPad) {
            r << QStringLiteral("</ce></fn><e><n>")
                     + QuebrarTexto(QStringLiteral("EMITIDA EM CONTINGÊNCIA"),
                                    FPosPrinter->ColunasFonteExpandida())
                     + QStringLiteral("</n></e>");
            r << QStringLiteral("<c><n>")
                     + PadCentro(QStringLiteral("Pendente de autorização"), cols, pad)
                     + QStringLiteral("</n>");
        } else {
            // The narrow form drops the expanded font and the padding, since the side column has
            // no room for them, and wraps to half of the normal font's columns.
            r << QStringLiteral("</ce></fn><n>")
                     + QuebrarTexto(QStringLiteral("EMITIDA EM CONTINGÊNCIA"),
                                    FPosPrinter->ColunasFonteNormal / 2)
                     + QStringLiteral("</n>");
            r << QStringLiteral("</ce><c><n>Pendente de autorização</n>");
        }
    }
    return r;
}

void TTucaNFeDANFeESCPOS::GerarTituloDANFCe()
{
    linha(
        QStringLiteral("</ce><c><n>")
        + QuebrarTexto(QStringLiteral("Documento Auxiliar da Nota Fiscal de Consumidor Eletrônica"),
                       colunas())
        + QStringLiteral("</n>"));
    // The warning is printed here below the title, framed by equals signs, and once more near the
    // QR code by GerarDANFCe.
    const QStringList msg = GerarMensagemFiscal(QLatin1Char('='));
    if (!msg.join(QString()).trimmed().isEmpty())
        linhas(msg);
}

void TTucaNFeDANFeESCPOS::GerarItens()
{
    if (!ImprimeItens)
        return;
    const int cols = colunas();
    // Espalhar takes the bars as field limits and spreads the fields over the line; the same
    // convention serves the item, total and payment lines.
    linha(QStringLiteral("</ae><c>")
          + Espalhar(QStringLiteral("#|Código|Descrição|Qtde|Un|Valor unit.|Valor total"), cols));
    for (int i = 0; i < FpNFe->Det.Count(); ++i) {
        const TDetCollectionItem &det = FpNFe->Det[i];
        const TProd &p = det.Prod;
        const QString n = Zeros(p.nItem, 3);
        const QString codigo = ManterCodigo(p.cEAN, p.cProd);
        const QString descricao = p.xProd.trimmed();
        const QString quantidade = FormatarQuantidade(p.qCom.toDouble(), false);
        const QString unidade = p.uCom.trimmed();
        const QString unitario = FormatarValorUnitario(p.vUnCom);
        const QString total = moeda(p.vProd);
        if (ImprimeEmUmaLinha) {
            QString l = n + QLatin1Char(' ') + codigo + QLatin1Char(' ')
                        + QStringLiteral("[DesProd] ") + quantidade + QLatin1Char(' ') + unidade
                        + QStringLiteral(" X ") + unitario + QLatin1Char(' ') + total;
            // The description gets whatever width the other fields leave. The placeholder has 9
            // characters, which are given back: with 64 columns and a line of 45 including the
            // placeholder, the description is set to 64 - 45 + 9 = 28, and 36 + 28 fills the 64.
            // Changing the placeholder's length means changing the 9.
            l.replace(QStringLiteral("[DesProd]"), PadDireita(descricao, cols - int(l.size()) + 9));
            linha(QStringLiteral("</ae><c>") + l);
        } else {
            linha(QStringLiteral("</ae><c>") + n + QLatin1Char(' ') + codigo + QLatin1Char(' ')
                  + descricao);
            // The part before the bar takes 15 + 1 + 6 + 3 + 13 = 38 characters, which leaves 10
            // for the total on a line of 48 columns.
            linha(QStringLiteral("</ae><c>")
                  + Espalhar(PadDireita(quantidade, 15) + QLatin1Char(' ') + PadDireita(unidade, 6)
                                 + QStringLiteral(" X ") + PadDireita(unitario, 13)
                                 + QLatin1Char('|') + total,
                             cols));
        }
        if (ImprimeDescAcrescItem) {
            // Freight, insurance and other costs of the item are shown as one surcharge.
            const Currency acrescimo = p.vFrete + p.vSeg + p.vOutro;
            // Worked out from quantity and unit price: 2 units at 10.00 with a surcharge of 3.00
            // and a discount of 1.00 give 22.00.
            const double liquido
                = p.qCom.toDouble() * p.vUnCom + acrescimo.toDouble() - p.vDesc.toDouble();
            if (p.vDesc > Currency()) {
                QString t = QStringLiteral("desconto ")
                            + PadEsquerda(moeda(p.vDesc, QStringLiteral("-,0.00")), 15);
                // The net value is printed once, on the last adjustment line. With a surcharge as
                // well, the discount line leaves it out and the surcharge line carries it.
                if (acrescimo == Currency())
                    t += QLatin1Char('|') + moeda(liquido);
                linha(QStringLiteral("</ae><c>") + Espalhar(t, cols));
            }
            if (acrescimo > Currency())
                linha(
                    QStringLiteral("</ae><c>")
                    + Espalhar(QStringLiteral("acréscimo ")
                                   + PadEsquerda(moeda(acrescimo, QStringLiteral("+,0.00")), 15)
                                   + QLatin1Char('|') + moeda(liquido),
                               cols));
        }
        // Takes the position in the list, counted from zero, and not the item number printed on
        // the line.
        const QString inf = ManterinfAdProd(*FpNFe, i);
        if (!inf.trimmed().isEmpty())
            linha(QStringLiteral("<c>") + inf);
    }
}

void TTucaNFeDANFeESCPOS::GerarTotais()
{
    const int cols = colunas();
    const TICMSTot &t = FpNFe->Total.ICMSTot;
    // Counts the item lines and not the units sold: three items of 10 units each print as 003.
    linha(QStringLiteral("<c>")
          + Espalhar(QStringLiteral("Qtde. Total de Itens|") + Zeros(FpNFe->Det.Count(), 3), cols));
    // Services are kept in a total of their own, so a document that mixes goods and services needs
    // both added here.
    linha(QStringLiteral("<c>")
          + Espalhar(QStringLiteral("Valor Total R$|")
                         + moeda(t.vProd + FpNFe->Total.ISSQNtot.vServ),
                     cols));
    if (t.vDesc > Currency())
        linha(QStringLiteral("<c>")
              + Espalhar(QStringLiteral("Descontos|") + moeda(t.vDesc, QStringLiteral("-,0.00")),
                         cols));
    // Insurance is folded into the surcharges, while freight has its own line below. This differs
    // from the item lines, where the three are summed together.
    if (t.vOutro + t.vSeg > Currency())
        linha(QStringLiteral("<c>")
              + Espalhar(QStringLiteral("Acréscimos|")
                             + moeda(t.vOutro + t.vSeg, QStringLiteral("+,0.00")),
                         cols));
    if (t.vFrete > Currency())
        linha(QStringLiteral("<c>")
              + Espalhar(QStringLiteral("Frete|") + moeda(t.vFrete, QStringLiteral("+,0.00")),
                         cols));
    // The amount to pay appears only when a discount, surcharge, freight or insurance was listed.
    // The text is laid out in half the columns because <e> prints at double width: 48 columns hold
    // 24 such characters.
    if (t.vDesc > Currency() || t.vOutro > Currency() || t.vFrete > Currency()
        || t.vSeg > Currency())
        linha(QStringLiteral("</ae><e>")
              + Espalhar(QStringLiteral("Valor a Pagar R$|") + moeda(t.vNF), cols / 2)
              + QStringLiteral("</e>"));
}

void TTucaNFeDANFeESCPOS::GerarPagamentos()
{
    const int cols = colunas();
    linha(QStringLiteral("<c>")
          + Espalhar(QStringLiteral("FORMA DE PAGAMENTO | VALOR PAGO R$"), cols));
    // Payments are not grouped by form: two payments in cash print as two lines.
    for (int i = 0; i < FpNFe->pag.Count(); ++i)
        linha(QStringLiteral("<c>")
              + Espalhar(ManterDescricaoPagamentos(FpNFe->pag[i]) + QLatin1Char('|')
                             + moeda(FpNFe->pag[i].vPag),
                         cols));
    const Currency troco = FpNFe->pag.vTroco > Currency() ? FpNFe->pag.vTroco : vTroco;
    if (troco > Currency())
        linha(QStringLiteral("<c>")
              + Espalhar(QStringLiteral("Troco R$|") + moeda(troco), cols));
}

void TTucaNFeDANFeESCPOS::GerarConsultaChave()
{
    linha(QStringLiteral("</ce><c><n>Consulte pela Chave de Acesso em</n>"));
    // The address stored in the document comes first, and the component is asked only when that
    // one is empty. Lacking both, the line stays blank and the receipt goes on, whereas the QR
    // code raises an error.
    QString url = FpNFe->infNFeSupl.urlChave;
    if (url.isEmpty() && TucaNFe())
        url = TucaNFe()->GetURLConsultaNFCe(FpNFe->Ide.cUF, FpNFe->Ide.tpAmb,
                                            FpNFe->infNFe.Versao());
    linha(QStringLiteral("</ce><c>") + url);
    linha(QStringLiteral("</ce><c>") + FormatarChaveAcesso(chaveDoDocumento(*FpNFe)));
}

QString TTucaNFeDANFeESCPOS::CalcularConteudoQRCode()
{
    // Stored content is used as it is, so a reprint shows the same code that the document carries
    // and needs no NF-e component.
    const QString guardado = FpNFe->infNFeSupl.qrCode.trimmed();
    if (!guardado.isEmpty())
        return guardado;
    if (!TucaNFe())
        throw Error(QStringLiteral("Componente TucaNFe não atribuído"));
    const TDest &d = FpNFe->Dest;
    // A foreign identification takes the place of the CPF or CNPJ; for an unidentified consumer
    // the argument is empty. The digest is read from the signature, so signing has to come before
    // this call for it to be filled.
    return TucaNFe()->GetURLQRCode(FpNFe->Ide.cUF, FpNFe->Ide.tpAmb, chaveDoDocumento(*FpNFe),
                                   d.idEstrangeiro.isEmpty() ? d.CNPJCPF : d.idEstrangeiro,
                                   FpNFe->Ide.dEmi, FpNFe->Total.ICMSTot.vNF,
                                   FpNFe->Total.ICMSTot.vICMS, FpNFe->signature.DigestValue,
                                   FpNFe->infNFe.Versao());
}

// Returns the lines instead of writing them, because the side layout must know their number before
// it can set the height of its region. The lateral form wraps to half the columns.
QStringList TTucaNFeDANFeESCPOS::GerarConsumidor(bool lateral)
{
    const int largura = lateral ? colunas() / 2 : colunas();
    const TDest &d = FpNFe->Dest;
    QStringList r;
    // Name and address are skipped too when there is no identification, even if the document holds
    // them.
    if (d.idEstrangeiro.isEmpty() && d.CNPJCPF.isEmpty()) {
        r << QStringLiteral("<c>CONSUMIDOR NÃO IDENTIFICADO");
        return r;
    }
    // The length tells the two national numbers apart: a CPF has 11 digits and a CNPJ 14. This
    // expects bare digits, since a CPF written with dots and dash also has 14 characters.
    QString texto;
    if (!d.idEstrangeiro.isEmpty())
        texto = QStringLiteral("CONSUMIDOR - Id. Estrangeiro ") + d.idEstrangeiro;
    else if (d.CNPJCPF.trimmed().size() < 12)
        texto = QStringLiteral("CONSUMIDOR - CPF ") + DANFeFormats::cnpjCpf(d.CNPJCPF);
    else
        texto = QStringLiteral("CONSUMIDOR - CNPJ ") + DANFeFormats::cnpjCpf(d.CNPJCPF);
    r << QStringLiteral("</ce><c><n>") + QuebrarTexto(texto, largura) + QStringLiteral("</n> ");
    r << QuebrarTexto(d.xNome.trimmed(), largura);
    const TenderDest &e = d.EnderDest;
    // The street number is used only together with a street. Empty parts leave just blanks, so
    // after trimming, an address without any field is empty and adds no line.
    QString endereco = e.xLgr;
    if (!e.xLgr.isEmpty())
        endereco += QLatin1Char(' ') + e.nro;
    endereco += QLatin1Char(' ') + e.xCpl + QLatin1Char(' ') + e.xBairro + QLatin1Char(' ') + e.xMun
                + QLatin1Char(' ') + e.UF;
    endereco = endereco.trimmed();
    if (!endereco.isEmpty())
        r << QStringLiteral("<c>") + QuebrarTexto(endereco, largura);
    return r;
}

QStringList TTucaNFeDANFeESCPOS::GerarIdentificacaoNFCe(bool lateral)
{
    const int largura = lateral ? colunas() / 2 : colunas();
    // Beside the QR code each part goes on a line of its own; at full width the parts share a
    // line.
    const QString sep = lateral ? QStringLiteral("\n") : QStringLiteral(" ");
    const TIde &ide = FpNFe->Ide;
    const QString nProt = FpNFe->procNFe.nProt.trimmed();
    QStringList r;
    // Number and series are filled with zeros, so number 123 of series 1 gives 000000123 and 001.
    // The bold opened where this text is added ends after the date, which leaves the copy label in
    // plain type.
    QString texto = QStringLiteral("NFC-e nº ") + Zeros(ide.nNF, 9) + QStringLiteral(" Série ")
                    + Zeros(ide.serie, 3) + sep + DANFeFormats::dataHoraSistema(ide.dEmi)
                    + QStringLiteral("</n>");
    if (FpNFe->procNFe.nProt.isEmpty())
        texto
            += sep
               + (ViaConsumidor ? QStringLiteral("Via Consumidor") : QStringLiteral("Via Empresa"));
    r << QStringLiteral("</ce><c><n>") + QuebrarTexto(texto, largura) + QLatin1Char('\n');
    // Leaves out the protocol block for an offline emission that has no protocol yet; once
    // authorised, such a document prints it like the others.
    if (ide.tpEmis != teOffLine || !nProt.isEmpty()) {
        r << QStringLiteral("<c><n>Protocolo de Autorização:</n>") + sep + nProt
                 + QLatin1Char('\n');
        if (FpNFe->procNFe.dhRecbto.isValid())
            r << QStringLiteral("<c><n>Data de Autorização</n>") + sep
                     + DANFeFormats::dataHoraSistema(FpNFe->procNFe.dhRecbto) + QLatin1Char('\n');
    }
    // Goes back to the normal font, so that the condensed type does not carry over to the next
    // section.
    r << QStringLiteral("</fn>");
    return r;
}

void TTucaNFeDANFeESCPOS::GerarInformacoesFisco()
{
    const QString t = FpNFe->InfAdic.infAdFisco.trimmed();
    // A semicolon in the free text marks a line break: "a;b" prints as two lines. The replacement
    // works on a copy because it changes the string in place.
    if (!t.isEmpty())
        linha(QStringLiteral("<c>") + QString(t).replace(QLatin1Char(';'), QLatin1Char('\n')));
}

void TTucaNFeDANFeESCPOS::GerarInformacoesComplementares()
{
    const QString t = FpNFe->InfAdic.infCpl.trimmed();
    if (!t.isEmpty())
        linha(QStringLiteral("<c>") + QString(t).replace(QLatin1Char(';'), QLatin1Char('\n')));
}

// With comProtocolo the code is framed by rules and followed by the protocol, as the event receipt
// wants it. The sales receipt passes false, since GerarIdentificacaoNFCe already prints the
// protocol there.
QStringList TTucaNFeDANFeESCPOS::GerarQRCode(const QString &conteudo, bool comProtocolo)
{
    QStringList r;
    if (comProtocolo) {
        r << QStringLiteral("</fn></linha_simples>");
        r << QStringLiteral("</ce>Consulta via leitor de QR Code");
    }
    // The configured module width is capped at 4: a setting of 3 is kept, and one of 6 prints as
    // 4.
    r << QStringLiteral(
             "<qrcode_tipo>2</qrcode_tipo><qrcode_error>0</qrcode_error><qrcode_largura>")
             + QString::number(qMin(4, FPosPrinter->ConfigQRCode.LarguraModulo))
             + QStringLiteral("</qrcode_largura><qrcode>") + conteudo + QStringLiteral("</qrcode>");
    if (comProtocolo) {
        r << QStringLiteral("<c>Protocolo de Autorização");
        r << QStringLiteral("<c>") + FpNFe->procNFe.nProt.trimmed() + QLatin1Char(' ')
                 + DANFeFormats::dataHoraSistema(FpNFe->procNFe.dhRecbto) + QStringLiteral("</fn>");
        r << QStringLiteral("</linha_simples>");
    }
    return r;
}

void TTucaNFeDANFeESCPOS::GerarTributos()
{
    if (ImprimeTributos == trbNenhum)
        return;
    // These three amounts are read from this component and not from the document, so they must be
    // set for each document before printing.
    const Currency soma = vTribFed + vTribEst + vTribMun;
    // When the three amounts add up to zero, the separate form gives way to the single total of
    // the document below. The single arg call fills all four places in one pass.
    if (ImprimeTributos == trbSeparadamente && soma > Currency()) {
        linha(
            QStringLiteral("<c>")
            + QuebrarTexto(QStringLiteral("Tributos Incidentes Lei Federal 12.741/12 - Total R$ %1 "
                                          "Federal R$ %2 Estadual R$ %3 Municipal R$ %4")
                               .arg(moeda(soma), moeda(vTribFed), moeda(vTribEst),
                                    moeda(vTribMun)),
                           colunas()));
        return;
    }
    const Currency total = FpNFe->Total.ICMSTot.vTotTrib;
    if (total > Currency())
        linha(QStringLiteral("<c>")
              + QuebrarTexto(
                  QStringLiteral("Tributos Totais Incidentes(Lei Federal 12.741/12): R$ %1")
                      .arg(moeda(total)),
                  colunas()));
}

void TTucaNFeDANFeESCPOS::GerarRodape()
{
    if (!Sistema.isEmpty())
        linha(QStringLiteral("</ce><c>") + Sistema);
    if (!Site.isEmpty())
        linha(QStringLiteral("</ce><c>") + Site);
    // Must stay the last line of the buffer: text after it would land beyond the cut or the final
    // feed.
    linha(FPosPrinter->CortaPapel ? QStringLiteral("</corte>") : QStringLiteral("</pular_linhas>"));
}

// Expects a printer already checked by VerificarPosPrinter. Both layouts share the heading, the
// totals and the closing sections, and differ just in how consumer, identification and QR code are
// placed.
void TTucaNFeDANFeESCPOS::GerarDANFCe(const TNFe *NFE, bool resumido)
{
    if (NFE) {
        FpNFe = NFE;
    } else {
        if (!TucaNFe())
            throw Error(QStringLiteral("Componente TucaNFe não atribuído"));
        if (TucaNFe()->NotasFiscais().Count() == 0)
            throw Error(
                QStringLiteral("XML da NFe não informado, obrigatório para o modelo ESCPOS"));
        // Without a given document the first of the list is printed and the rest are ignored. The
        // pointer is borrowed, so the document must live until the print ends.
        FpNFe = &TucaNFe()->NotasFiscais().Items(0).NFe();
    }
    GerarCabecalho();
    GerarTituloDANFCe();
    if (!resumido)
        GerarItens();
    GerarTotais();
    GerarPagamentos();
    GerarConsultaChave();
    // Obtained before the layout is chosen, since the side layout measures the code to size its
    // regions.
    const QString qr = CalcularConteudoQRCode();

    // The side layout needs page mode and at least 48 columns: a printer with 48 qualifies, while
    // one with 42 falls back to the stacked layout.
    if (ImprimeQRCodeLateral && FPosPrinter->Colunas() >= 48
        && !FPosPrinter->TagsNaoSuportadas().contains(QStringLiteral("<mp>"))) {
        linha(QStringLiteral(" "));
        const QString texto
            = QStringLiteral("\n") + GerarConsumidor(true).join(QLatin1Char('\n'))
              + QLatin1Char('\n') + GerarIdentificacaoNFCe(true).join(QLatin1Char('\n'))
              + QLatin1Char('\n') + GerarMensagemFiscal(QChar()).join(QLatin1Char('\n'));
        // Joined and split again because one entry may hold several wrapped lines. Counting the
        // entries instead would make the region too low and cut the text.
        const QStringList textos = texto.split(QLatin1Char('\n'));
        const int qrH = FPosPrinter->CalcularAlturaQRCodeAlfaNumM(qr);
        const int textH = FPosPrinter->CalcularAlturaTexto(int(textos.size()));
        const int altura = qMax(qrH, textH);
        // Centres the code in the left 270: a code of height 200 gives (270 - 100) / 2 = 85, a
        // region from 85 with width 185 that still ends at 270. From a height of 540 on, the
        // offset is 0.
        const int esquerda = qMax(0, 270 - qrH / 2) / 2;
        linha(QStringLiteral("<mp>")
              + FPosPrinter->ConfigurarRegiaoModoPagina(esquerda, 0, altura, 270 - esquerda)
              + GerarQRCode(qr, false).join(QLatin1Char('\n')));
        // Closes the page mode opened in the line before; both regions must have the same height
        // and follow each other directly.
        linha(FPosPrinter->ConfigurarRegiaoModoPagina(270, 0, altura, 325)
              + textos.join(QLatin1Char('\n')) + QStringLiteral("</mp>"));
    } else {
        linhas(GerarConsumidor(false));
        linhas(GerarIdentificacaoNFCe(false));
        GerarInformacoesFisco();
        const QStringList msg = GerarMensagemFiscal(QLatin1Char(' '));
        if (!msg.join(QString()).trimmed().isEmpty())
            linhas(msg);
        linhas(GerarQRCode(qr, false));
    }
    GerarInformacoesComplementares();
    GerarTributos();
    GerarRodape();
    // The sections are built once, and the number of copies is left to the printer call.
    FPosPrinter->Imprimir(QString(), false, true, true, NumCopias());
}

// Needs FpEvento besides FpNFe, and so belongs to the event receipt alone.
void TTucaNFeDANFeESCPOS::GerarCabecalhoEvento()
{
    const TNFe &nfe = *FpNFe;
    linha(QStringLiteral("</fn></ce><n>Nota Fiscal para Consumidor Final</n>"));
    linha(QStringLiteral("Número: ") + Zeros(nfe.Ide.nNF, 9) + QStringLiteral(" Série: ")
          + Zeros(nfe.Ide.serie, 3));
    linha(QStringLiteral("Emissão: ") + DANFeFormats::dataHoraSistema(nfe.Ide.dEmi)
          + QStringLiteral("</n>"));
    if (nfe.Total.ICMSTot.vNF > Currency())
        linha(QStringLiteral("Valor Documento: R$ ") + moeda(nfe.Total.ICMSTot.vNF)
              + QStringLiteral("</n>"));
    linha(QStringLiteral(" "));
    linha(QStringLiteral("<c>CHAVE ACESSO"));
    linha(FormatarChaveAcesso(chaveDoDocumento(nfe)));
    linha(QStringLiteral("</linha_simples>"));

    linha(QStringLiteral("</fn><n>EVENTO</n>"));
    // Without an event the block ends after its title. Of several events the first is the one
    // printed.
    if (FpEvento->Evento.Count() == 0)
        return;
    const TInfEventoCollectionItem &ev = FpEvento->Evento[0];
    const TInfEvento &inf = ev.InfEvento;
    const TRetInfEvento &ret = ev.RetInfEvento;
    // Labels are filled to 11 characters; the longest have 10, so at least one blank stands before
    // the value and the values line up.
    auto campo = [&](const QString &rotulo, const QString &valor) {
        return PadDireita(rotulo, 11) + valor;
    };
    linha(QStringLiteral("</fn></ae>") + campo(QStringLiteral("Evento:"), inf.TipoEvento()));
    linha(campo(QStringLiteral("Descrição:"), inf.DescEvento()));
    linha(campo(QStringLiteral("Orgão:"), QString::number(inf.cOrgao())));
    // The environment comes from the answer to the event, and anything other than production is
    // marked as having no fiscal value.
    linha(campo(QStringLiteral("Ambiente:"), ret.tpAmb != taProducao
                                                 ? QStringLiteral("HOMOLOGAÇÃO - SEM VALOR FISCAL")
                                                 : QStringLiteral("PRODUCAO")));
    linha(campo(QStringLiteral("Emissão:"), DANFeFormats::dataHoraSistema(inf.dhEvento)));
    linha(campo(QStringLiteral("Sequencia:"), QString::number(inf.nSeqEvento)));
    linha(campo(QStringLiteral("Versão:"), inf.versaoEvento));
    linha(campo(QStringLiteral("Status:"), ret.xMotivo));
    linha(campo(QStringLiteral("Protocolo:"), ret.nProt));
    linha(campo(QStringLiteral("Registro:"), DANFeFormats::dataHoraSistema(ret.dhRegEvento)));
    linha(QStringLiteral("</linha_simples>"));
}

void TTucaNFeDANFeESCPOS::GerarJustificativaCorrecao()
{
    if (FpEvento->Evento.Count() == 0)
        return;
    const TDetEvento &det = FpEvento->Evento[0].InfEvento.detEvento;
    // A justification wins over a correction text, so at most one of the two blocks is printed,
    // and none when both are empty.
    if (!det.xJust.isEmpty()) {
        linha(QStringLiteral("</linha_simples>"));
        linha(QStringLiteral("</fn></ce><n>JUSTIFICATIVA</n>"));
        linha(QStringLiteral("</fn></ae>") + det.xJust);
    } else if (!det.xCorrecao.isEmpty()) {
        linha(QStringLiteral("</linha_simples>"));
        linha(QStringLiteral("</fn></ce><n>CORREÇÃO</n>"));
        linha(QStringLiteral("</fn></ae>") + det.xCorrecao);
    }
}

// --- operations --------------------------------------------------------------------------------

void TTucaNFeDANFeESCPOS::ImprimirDANFE(const TNFe *NFE)
{
    VerificarPosPrinter();
    GerarDANFCe(NFE, false);
}

void TTucaNFeDANFeESCPOS::ImprimirDANFEResumido(const TNFe *NFE)
{
    // The option is switched off for this print alone and restored on both ways out. Without the
    // catch, an error such as a missing printer would leave later full receipts without items.
    const bool itens = ImprimeItens;
    ImprimeItens = false;
    try {
        VerificarPosPrinter();
        GerarDANFCe(NFE, true);
    } catch (...) {
        ImprimeItens = itens;
        throw;
    }
    ImprimeItens = itens;
}

void TTucaNFeDANFeESCPOS::ImprimirDANFECancelado(const TNFe *NFE)
{
    // The event list belongs to the NF-e component, so a print without one cannot go on even
    // when the document is given.
    if (!TucaNFe())
        throw Error(QStringLiteral("Componente TucaNFe não atribuído"));
    if (NFE) {
        FpNFe = NFE;
    } else {
        if (TucaNFe()->NotasFiscais().Count() == 0)
            throw Error(
                QStringLiteral("XML da NFe não informado, obrigatório para o modelo ESCPOS"));
        FpNFe = &TucaNFe()->NotasFiscais().Items(0).NFe();
    }
    // Points into the NF-e component, which keeps ownership; the two event sections read it during
    // this print.
    FpEvento = &TucaNFe()->EventoNFe();
    if (!FpEvento)
        throw Error(QStringLiteral("Arquivo de Evento não informado!"));
    // Comes after the checks of document and events, so the printer is not activated when there is
    // nothing to print.
    VerificarPosPrinter();
    GerarCabecalho();
    GerarCabecalhoEvento();
    linhas(GerarConsumidor(false));
    GerarJustificativaCorrecao();
    // The full form of the QR code is used because this receipt has no identification section to
    // show the protocol.
    linhas(GerarQRCode(CalcularConteudoQRCode(), true));
    GerarRodape();
    FPosPrinter->Imprimir(QString(), false, true, true, NumCopias());
}

void TTucaNFeDANFeESCPOS::ImprimirEVENTO(const TNFe *NFE)
{
    // One receipt serves the different events: GerarJustificativaCorrecao picks the justification
    // or the correction text by what the event holds.
    ImprimirDANFECancelado(NFE);
}

// Uses neither the document nor the event pointer. The caller's lines go into the buffer
// unchanged, tags included, and the copies come from AVias instead of NumCopias.
void TTucaNFeDANFeESCPOS::ImprimirRelatorio(const QStringList &ATexto, int AVias, bool ACortaPapel,
                                            bool ALogo)
{
    if (!FPosPrinter)
        throw Error(QStringLiteral("Componente PosPrinter não associado"));
    // Resets the printer's state first. The logo is centred, and the left alignment that follows
    // keeps the centring from reaching the report's text.
    linha(QStringLiteral("</zera>") + (ALogo ? QStringLiteral("</ce></logo>") : QString())
          + QStringLiteral("</ae>"));
    linhas(ATexto);
    linha(ACortaPapel ? QStringLiteral("</corte>") : QStringLiteral("</pular_linhas>"));
    FPosPrinter->Imprimir(QString(), true, true, true, AVias);
}
