/*
 * Builds the printed forms of two fiscal messages, an event on an invoice and the voiding of a
 * number range, and sends them to preview, printer or PDF. The four entry points follow one path:
 * create a local Retrato form, give it pointers to the caller's data, call its BeforePrint method
 * to fill the report, then render and output. Formulario adds the boxed bands, laid out from the
 * printable width. The pointers must be set before the BeforePrint call, which reads them at once;
 * the invoice alone may be null.
 */
#include "fiscal/printing/danfe/DANFeEventoRL.h"

#include "dfe/model/NFe.h"
#include "fiscal/printing/danfe/DANFeFormats.h"
#include "fiscal/printing/danfe/DANFeRL.h"
#include "fiscal/printing/danfe/NFeDANFeRL.h"
#include "dfe/services/DFeUtilities.h"
#include "dfe/services/TucaDFeException.h"
#include "dfe/services/messages/EventoNFe.h"
#include "dfe/services/messages/InutNFe.h"
#include "platform/Format.h"
#include "platform/report/ReportPreview.h"
#include "platform/ui/Messages.h"

#include <QFileInfo>

using namespace DANFeFormats;
using Report::BandType;

namespace {

// Boxes of the event and voiding forms: a small title over a value.
class Formulario
{
public:
    // Takes the printable width from the report's page size and margins, so AjustarMargem has to
    // run first: a margin changed later would not reach largura. A page 210 mm wide with side
    // margins of 10 mm gives 190. Both references must outlive this object.
    Formulario(Report::Definition &report, const TTucaNFeDANFeRL &danfe) : m_report(report), m_danfe(danfe)
    {
        const QPageLayout pagina(report.pageSize, report.orientation, report.margins, QPageLayout::Millimeter);
        largura = pagina.paintRect(QPageLayout::Millimeter).width();
    }

    // Courier New is set one point smaller than asked, so a size of 8 becomes 7; the other fonts
    // keep the size given.
    Report::TextStyle estilo(double tamanho, bool negrito, Qt::Alignment alin = Qt::AlignLeft | Qt::AlignVCenter) const
    {
        Report::TextStyle s;
        const TFonte &f = m_danfe.Fonte();
        s.family = f.Familia();
        s.pointSize = f.Nome == nfCourierNew ? tamanho - 1 : tamanho;
        s.bold = negrito;
        s.align = alin;
        return s;
    }

    Report::Band &banda(double altura)
    {
        Report::Band &b = m_report.addBand(BandType::Title, altura);
        return b;
    }

    // A heading, then rows of boxes; each row is a list of (fraction, title, value).
    Report::Band &quadro(const QString &cabecalho, const std::vector<std::vector<std::tuple<double, QString, QString>>> &linhas,
                         double moldura)
    {
        // Each row is 7.5 high, with 4.5 above for the heading and 1 below as a gap: two rows make
        // a band of 20.5, three rows one of 28.
        const double alto = 7.5;
        Report::Band &b = banda(4.5 + linhas.size() * alto + 1);
        b.fixedHeight = true;
        b.label(QRectF(0, 0.5, largura, 3.6), cabecalho, estilo(7, true, Qt::AlignLeft | Qt::AlignBottom));
        double y = 4.5;
        for (const auto &linha : linhas) {
            double x = 0;
            for (size_t i = 0; i < linha.size(); ++i) {
                const auto &[fracao, titulo, valor] = linha[i];
                // The last box of a row takes whatever width is left, so its fraction is not used
                // and the row ends exactly at the right edge even if the fractions do not add up
                // to 1.
                const double w = i + 1 == linha.size() ? largura - x : fracao * largura;
                b.frame(QRectF(x, y, w, alto), moldura);
                b.label(QRectF(x + 0.6, y + 0.3, w - 1.2, 2.6), titulo, estilo(5.5, false, Qt::AlignLeft | Qt::AlignTop));
                b.label(QRectF(x + 0.6, y + 3, w - 1.2, 4.2), valor, estilo(m_danfe.Fonte().TamanhoFonteDemaisCampos, m_danfe.Fonte().Negrito));
                x += w;
            }
            y += alto;
        }
        return b;
    }

    // A heading over a framed text of several lines.
    Report::Band &texto(const QString &cabecalho, const QString &conteudo, double moldura)
    {
        // The order in which the three elements are added matters: heading 0, text 1, frame 2. The
        // correction letter in RLEventoBeforePrint resizes the text and the frame by these
        // indexes.
        Report::Band &b = banda(20);
        b.label(QRectF(0, 0.5, largura, 3.6), cabecalho, estilo(7, true, Qt::AlignLeft | Qt::AlignBottom));
        Report::TextStyle s = estilo(8, false, Qt::AlignLeft | Qt::AlignTop);
        s.wrap = true;
        // The text is captured by value because the expression is evaluated when the report
        // renders, after this method has returned and its parameter is gone.
        b.expression(QRectF(1, 5.5, largura - 2, 12), [conteudo](const Report::Context &) { return conteudo; }, s);
        b.frame(QRectF(0, 4.5, largura, 14.5), moldura);
        return b;
    }

    // Printable width in millimetres, from which the box widths are worked out.
    double largura = 0;

private:
    Report::Definition &m_report;
    const TTucaNFeDANFeRL &m_danfe;
};

// Any value other than taProducao prints as the test environment, with the notice that it has no
// fiscal value.
QString ambiente(TpcnTipoAmbiente tp)
{
    return tp == taProducao ? QStringLiteral("PRODUÇÃO") : QStringLiteral("HOMOLOGAÇÃO - SEM VALOR FISCAL");
}

// Gives for example "Rua A, 10 Sala 2"; without a complement the text ends at the number.
QString enderecoDe(const TEndereco &e)
{
    QString t = e.xLgr + QStringLiteral(", ") + e.nro;
    if (!e.xCpl.isEmpty())
        t += QLatin1Char(' ') + e.xCpl;
    return t;
}

// Takes the document by value so that it can be moved into the preview. With MostraPreview set,
// the call blocks until the preview closes and printing is left to that window, which gets the
// same settings as a direct print. Without it the document goes straight to the printer.
void mostrar(Report::Document documento, const TTucaNFeDANFeRL &danfe, const QString &titulo)
{
    Report::PrintSettings impressao;
    TDFeReportFortes::AjustarReport(impressao, danfe);
    if (danfe.MostraPreview) {
        ReportPreview preview(std::move(documento), titulo);
        preview.setObjectName(QStringLiteral("PreviewDANFe"));
        preview.setWindowTitle(titulo);
        preview.setWindowFlag(Qt::WindowStaysOnTopHint);
        preview.setPrintSettings(impressao);
        ModalRunner::exec(&preview);
        return;
    }
    QString erro;
    // A failed print raises only when it comes with a message; a failure without text returns
    // quietly.
    if (!Report::printDocument(documento, impressao, &erro) && !erro.isEmpty())
        throw ETucaDFeException(erro);
}

// Builds the keywords stored in the PDF. The event form includes the invoice total, the voiding
// form leaves it out.
QString keywordsDe(const TNFe &nfe, bool comTotal)
{
    QString k = QStringLiteral("Número:") + numeroNota(nfe.Ide.nNF) + QStringLiteral("; Data de emissão: ")
        + data(nfe.Ide.dEmi) + QStringLiteral("; Destinatário: ") + nfe.Dest.xNome
        + QStringLiteral("; CNPJ: ") + nfe.Dest.CNPJCPF;
    if (comTotal)
        k += QStringLiteral("; Valor total: ") + dinheiro(nfe.Total.ICMSTot.vNF.toDouble());
    return k;
}

} // namespace

// The form is filled and rendered before mostrar runs, so preview and printer work on a finished
// document. ANFe may be null, which leaves out the issuer and recipient boxes.
void TfrlDANFeEventoRL::Imprimir(TTucaNFeDANFeRL &ADANFe, const TInfEventoCollectionItem &AEvento, const TNFe *ANFe)
{
    TfrlDANFeEventoRLRetrato form;
    form.fpDANFe = &ADANFe;
    form.fpEventoNFe = &AEvento;
    form.fpNFe = ANFe;
    form.RLEventoBeforePrint();
    mostrar(Report::render(form.RLEvento), ADANFe, QStringLiteral("DANFe"));
}

void TfrlDANFeEventoRL::SalvarPDF(TTucaNFeDANFeRL &ADANFe, const TInfEventoCollectionItem &AEvento, const TNFe *ANFe,
                                  const QString &AFile)
{
    TfrlDANFeEventoRLRetrato form;
    form.fpDANFe = &ADANFe;
    form.fpEventoNFe = &AEvento;
    // The target path is read back from RLPDFFilter1 when the PDF is written, not from AFile, so
    // this call must come before toPdf.
    TDFeReportFortes::AjustarFiltroPDF(form.RLPDFFilter1, ADANFe, AFile);
    form.fpNFe = ANFe;
    form.RLEventoBeforePrint();
    Report::Document documento = Report::render(form.RLEvento);
    // Title and keywords describe the invoice, so they are set only when one was given.
    if (ANFe) {
        documento.setTitle(QStringLiteral("Evento - Nota fiscal nº ") + numeroNota(ANFe->Ide.nNF));
        documento.setKeywords(keywordsDe(*ANFe, true));
    }
    QString erro;
    // Unlike direct printing, a failure here raises even when the message is empty.
    if (!documento.toPdf(form.RLPDFFilter1.FileName, &erro))
        throw ETucaDFeException(erro);
}

// Adds its bands to RLEvento on each call, so it should run once per form; the entry points create
// a fresh form each time. fpDANFe and fpEventoNFe must be set, while fpNFe may be null.
void TfrlDANFeEventoRLRetrato::RLEventoBeforePrint()
{
    const TTucaNFeDANFeRL &d = *fpDANFe;
    const TInfEvento &ev = fpEventoNFe->InfEvento;
    const TRetInfEvento &ret = fpEventoNFe->RetInfEvento;
    TDFeReportFortes::AjustarMargem(RLEvento, d);
    RLEvento.title = QStringLiteral("Evento");
    Formulario f(RLEvento, d);
    const double W = f.largura;

    // This title is used twice, in the page heading and above the event's own boxes. Event types
    // not listed fall back to their description in capitals.
    QString titulo;
    switch (ev.tpEvento) {
    case teCCe: titulo = QStringLiteral("CARTA DE CORREÇÃO ELETRÔNICA"); break;
    case teCancelamento: titulo = QStringLiteral("CANCELAMENTO DE NF-E"); break;
    case teManifDestConfirmacao: titulo = QStringLiteral("CONFIRMAÇÃO DA OPERAÇÃO"); break;
    case teManifDestCiencia: titulo = QStringLiteral("CIÊNCIA DA EMISSÃO/OPERAÇÃO"); break;
    case teManifDestDesconhecimento: titulo = QStringLiteral("DESCONHECIMENTO DA OPERAÇÃO"); break;
    case teManifDestOperNaoRealizada: titulo = QStringLiteral("OPERAÇÃO NÃO REALIZADA"); break;
    case teEPECNFe: titulo = QStringLiteral("EVENTO PRÉVIO DE EMISSÃO EM CONTINGÊNCIA - EPEC"); break;
    case teCancSubst: titulo = QStringLiteral("CANCELAMENTO DE NF-E POR SUBSTITUIÇÃO"); break;
    default: titulo = ev.DescEvento().toUpper(); break;
    }

    // Heading with the logo.
    Report::Band &cab = f.banda(26);
    cab.fixedHeight = true;
    cab.frame(QRectF(0, 0, W, 25));
    Report::Picture &logo = cab.picture(QRectF(1, 1, 21, 23));
    const bool temLogo = TDFeReportFortes::CarregarLogo(logo.Image, d.Logo);
    // The text moves right to clear the logo only when one was loaded; otherwise it starts near
    // the left edge. The width is capped to end 1 mm inside the frame: with W at 190 and xt at 23
    // it cannot pass 166.
    const double xt = temLogo ? pontos(88) : pontos(8);
    const double wt = std::min(W - xt - 1, pontos(temLogo ? 650 : 730));
    cab.label(QRectF(xt, 2, wt, 7), titulo, f.estilo(13, true, Qt::AlignCenter));
    cab.label(QRectF(xt, 11, wt, 5), QStringLiteral("Não possui valor fiscal. Simples representação do evento indicado abaixo."),
              f.estilo(8, false, Qt::AlignCenter));
    cab.label(QRectF(xt, 16, wt, 5), QStringLiteral("CONSULTE A AUTENTICIDADE NO SITE DA SEFAZ AUTORIZADORA."),
              f.estilo(8, true, Qt::AlignCenter));
    // The watermark is drawn only when the path names an existing file. It goes on the page
    // underlay, where the margins are added to the position, while boxes inside bands start at 0.
    if (QFileInfo(d.MarcadAgua).isFile()) {
        Report::Picture &marca = RLEvento.pageUnderlay().picture(QRectF(RLEvento.margins.left(), RLEvento.margins.top() + 150, W, 70));
        marca.Image.load(d.MarcadAgua);
    }

    // The document as its key tells it.
    const QString chave = Format::onlyDigits(ev.chNFe);
    const double moldura = 0.2;
    Report::Band &nf = f.quadro(QStringLiteral("NOTA FISCAL ELETRÔNICA"),
                                {{{0.12, QStringLiteral("MODELO"), chave.mid(20, 2)},
                                  {0.12, QStringLiteral("SÉRIE"), chave.mid(22, 3)},
                                  {0.2, QStringLiteral("NÚMERO"), chave.mid(25, 3) + QLatin1Char('.') + chave.mid(28, 3) + QLatin1Char('.') + chave.mid(31, 3)},
                                  {0.2, QStringLiteral("MÊS / ANO DA EMISSÃO"), chave.mid(4, 2) + QLatin1Char('/') + chave.mid(2, 2)},
                                  {0.36, QString(), QString()}},
                                 {{1.0, QStringLiteral("CHAVE DE ACESSO"), FormatarChaveAcesso(chave)}}},
                                moldura);
    // Lies over the empty fifth box of the first row: the four boxes before it take 0.12 + 0.12 +
    // 0.2 + 0.2 = 0.64 of the width. If those fractions change, this position must follow. Code
    // 128 C packs digits in pairs, so 44 digits need 22 symbols, and it accepts digits only.
    Report::BarcodeBox &barras = nf.barcodeBox(QRectF(0.64 * W + 2, 5, 0.36 * W - 4, 6.5), Barcode::Kind::Code128C, 1);
    barras.Caption = chave;

    // The first two rows show the event as sent; the third shows the reply, with status, protocol
    // and registration time.
    f.quadro(titulo,
             {{{0.15, QStringLiteral("ORGAO"), QString::number(ev.cOrgao())},
               {0.35, QStringLiteral("AMBIENTE"), ambiente(ev.tpAmb)},
               {0.25, QStringLiteral("DATA / HORA DO EVENTO"), dataHora(ev.dhEvento)},
               {0.25, QStringLiteral("EVENTO"), ev.TipoEvento()}},
              {{0.5, QStringLiteral("DESCRIÇÃO DO EVENTO"), TInfEvento::DescricaoTipoEvento(ev.tpEvento)},
               {0.25, QStringLiteral("SEQUÊNCIA DO EVENTO"), QString::number(ev.nSeqEvento)},
               {0.25, QStringLiteral("VERSÃO DO EVENTO"), ev.versaoEvento}},
              {{0.5, QStringLiteral("STATUS"), QString::number(ret.cStat) + QStringLiteral(" - ") + ret.xMotivo},
               {0.25, QStringLiteral("PROTOCOLO"), ret.nProt},
               {0.25, QStringLiteral("DATA / HORA DO REGISTRO"), dataHora(ret.dhRegEvento)}}},
             moldura);

    if (fpNFe) {
        // Lays out one party in three rows, used for both issuer and recipient. Inside the lambda,
        // cab is the heading text and hides the heading band of the same name.
        auto parte = [&](const QString &cab, const QString &nome, const QString &doc, const TEndereco &e, const QString &ie) {
            f.quadro(cab,
                     {{{0.6, QStringLiteral("NOME / RAZÃO SOCIAL"), nome}, {0.4, QStringLiteral("CNPJ / CPF"), cnpjCpf(doc)}},
                      {{0.5, QStringLiteral("ENDEREÇO"), enderecoDe(e)}, {0.3, QStringLiteral("BAIRRO / DISTRITO"), e.xBairro},
                       {0.2, QStringLiteral("CEP"), cep(e.CEP)}},
                      {{0.4, QStringLiteral("MUNICÍPIO"), e.xMun}, {0.25, QStringLiteral("FONE / FAX"), fone(e.fone)},
                       {0.1, QStringLiteral("UF"), e.UF}, {0.25, QStringLiteral("INSCRIÇÃO ESTADUAL"), ie}}},
                     moldura);
        };
        parte(QStringLiteral("EMITENTE"), fpNFe->Emit.xNome, fpNFe->Emit.CNPJCPF, fpNFe->Emit.EnderEmit, fpNFe->Emit.IE);
        parte(QStringLiteral("DESTINATÁRIO / REMETENTE"), fpNFe->Dest.xNome, fpNFe->Dest.CNPJCPF, fpNFe->Dest.EnderDest,
              fpNFe->Dest.IE);
    }

    const TDetEvento &det = ev.detEvento;
    // Chooses the text box under the tables by event type. Types that reach the default get none,
    // so their form ends with the tables above.
    switch (ev.tpEvento) {
    case teCCe: {
        QString condicoes = det.xCondUso();
        // Semicolons become line breaks, and the second replacement also breaks before the first
        // roman numeral: "a: I - b;II - c" prints as "a:", "I - b" and "II - c" on three lines.
        condicoes.replace(QLatin1Char(';'), QLatin1Char('\n'));
        condicoes.replace(QLatin1String(": I"), QLatin1String(":\nI"));
        Report::Band &b = f.texto(QStringLiteral("CONDIÇÕES DE USO"), condicoes, moldura);
        // The conditions are longer than the 20 mm band of texto allows, so band, text and frame
        // grow together: the text ends at 5.5 + 33 = 38.5 and the frame at 4.5 + 34.5 = 39, both
        // within 40. Changing one height means checking the other two.
        b.height = 40;
        b.elements[1]->rect.setHeight(33);
        b.elements[2]->rect.setHeight(34.5);
        QString correcao = det.xCorrecao;
        correcao.replace(QLatin1Char(';'), QLatin1Char('\n'));
        f.texto(QStringLiteral("CORREÇÃO"), correcao, moldura);
        break;
    }
    // These types share one layout, and the box is printed even when the justification is empty.
    case teCancelamento:
    case teManifDestConfirmacao:
    case teManifDestCiencia:
    case teManifDestDesconhecimento:
    case teManifDestOperNaoRealizada:
        f.texto(QStringLiteral("JUSTIFICATIVA"), det.xJust, moldura);
        break;
    case teEPECNFe:
        // The labels are padded to 16 characters, so the colons line up in a fixed-width font.
        f.texto(QStringLiteral("DESCRIÇÃO"),
                QStringLiteral("Destinatário    : ") + det.dest.CNPJCPF + QLatin1Char('\n')
                    + QStringLiteral("Valor da Nota   : ") + dinheiro(det.vNF.toDouble()) + QLatin1Char('\n')
                    + QStringLiteral("Valor do ICMS   : ") + dinheiro(det.vICMS.toDouble()) + QLatin1Char('\n')
                    + QStringLiteral("Valor do ICMS ST: ") + dinheiro(det.vST.toDouble()),
                moldura);
        break;
    case teCancSubst:
        // The referenced key goes on its own line below the reason.
        f.texto(QStringLiteral("JUSTIFICATIVA"), det.xJust + QLatin1Char('\n') + det.chNFeRef, moldura);
        break;
    default:
        break;
    }

    Report::Band &rodape = RLEvento.addBand(BandType::PageFooter, 5);
    // The print time belongs to the user's line, so without a user neither is printed. The system
    // name fills the right half independently.
    if (!d.Usuario.isEmpty())
        rodape.label(QRectF(0, 0.5, W / 2, 3.5),
                     QStringLiteral("DATA / HORA DA IMPRESSÃO: ") + dataHora(QDateTime::currentDateTime()) + QStringLiteral(" - ") + d.Usuario,
                     f.estilo(6, false));
    if (!d.Sistema.isEmpty())
        rodape.label(QRectF(W / 2, 0.5, W / 2, 3.5), d.Sistema, f.estilo(6, false, Qt::AlignRight | Qt::AlignVCenter));
}

// Follows the same steps as the event form. The invoice is stored in the form, but
// RLInutBeforePrint does not read it, so it does not change the printed page.
void TfrmNFeDAInutRL::Imprimir(TTucaNFeDANFeRL &ADANFe, const TinutNFe &AInutNFe, const TNFe *ANFe)
{
    TfrmNFeDAInutRLRetrato form;
    form.fpDANFe = &ADANFe;
    form.fpInutNFe = &AInutNFe;
    form.fpNFe = ANFe;
    form.RLInutBeforePrint();
    mostrar(Report::render(form.RLNFeInut), ADANFe, QStringLiteral("Inutilização"));
}

void TfrmNFeDAInutRL::SalvarPDF(TTucaNFeDANFeRL &ADANFe, const TinutNFe &AInutNFe, const TNFe *ANFe,
                                const QString &AFile)
{
    TfrmNFeDAInutRLRetrato form;
    form.fpDANFe = &ADANFe;
    form.fpInutNFe = &AInutNFe;
    TDFeReportFortes::AjustarFiltroPDF(form.RLPDFFilter1, ADANFe, AFile);
    form.fpNFe = ANFe;
    // Must be set before RLInutBeforePrint, which passes this line width to the frames as it
    // creates them.
    form.FLarguraMoldura = pontos(1);
    form.RLInutBeforePrint();
    Report::Document documento = Report::render(form.RLNFeInut);
    // Here the invoice serves only the title and keywords of the PDF.
    if (ANFe) {
        documento.setTitle(QStringLiteral("Inutilização - Nota fiscal nº ") + numeroNota(ANFe->Ide.nNF));
        documento.setKeywords(keywordsDe(*ANFe, false));
    }
    QString erro;
    if (!documento.toPdf(form.RLPDFFilter1.FileName, &erro))
        throw ETucaDFeException(erro);
}

// Fills the form from the reply of the voiding request, not from the request itself. Like the
// event form it adds bands on each call, so it should run once per form, with fpDANFe and
// fpInutNFe already set.
void TfrmNFeDAInutRLRetrato::RLInutBeforePrint()
{
    const TTucaNFeDANFeRL &d = *fpDANFe;
    const TRetInutNFe &r = fpInutNFe->RetInutNFe;
    TDFeReportFortes::AjustarMargem(RLNFeInut, d);
    RLNFeInut.title = QStringLiteral("Inutilização");
    Formulario f(RLNFeInut, d);
    const double W = f.largura;
    Report::Band &cab = f.banda(24);
    cab.fixedHeight = true;
    cab.frame(QRectF(0, 0, W, 22), FLarguraMoldura);
    cab.label(QRectF(0, 2, W, 7), QStringLiteral("INUTILIZAÇÃO DE NUMERAÇÃO DA NF-E"), f.estilo(13, true, Qt::AlignCenter));
    cab.label(QRectF(0, 10, W, 5), QStringLiteral("Não possui valor fiscal, simples representação do fato indicado abaixo."),
              f.estilo(8, false, Qt::AlignCenter));
    cab.label(QRectF(0, 15, W, 5), QStringLiteral("CONSULTE A AUTENTICIDADE NO SITE DA SEFAZ AUTORIZADORA."),
              f.estilo(8, true, Qt::AlignCenter));
    // The range prints as first and last number, so 10 and 12 give "10 a 12"; a single number
    // appears on both sides.
    f.quadro(QStringLiteral("INUTILIZAÇÃO DE NUMERAÇÃO"),
             {{{0.15, QStringLiteral("ORGÃO"), QString::number(r.cUF)},
               {0.35, QStringLiteral("AMBIENTE"), ambiente(r.tpAmb)},
               {0.15, QStringLiteral("ANO"), QString::number(r.ano)},
               {0.15, QStringLiteral("MODELO"), QString::number(r.Modelo)},
               {0.2, QStringLiteral("SÉRIE"), QString::number(r.Serie)}},
              {{0.4, QStringLiteral("NÚMERAÇÃO INUTILIZADA"), QString::number(r.nNFIni) + QStringLiteral(" a ") + QString::number(r.nNFFin)},
               {0.6, QStringLiteral("STATUS"), QString::number(r.cStat) + QStringLiteral(" - ") + r.xMotivo}},
              {{1.0, QStringLiteral("Nº PROTOCOLO"), r.nProt + QLatin1Char(' ') + dataHora(r.dhRecbto)}}},
             FLarguraMoldura);
    f.texto(QStringLiteral("JUSTIFICATIVA"), r.xJust, FLarguraMoldura);

    Report::Band &rodape = RLNFeInut.addBand(BandType::PageFooter, 5);
    // The print time appears here even without a user, whose name goes to the right half instead.
    rodape.label(QRectF(0, 0.5, W / 2, 3.5),
                 QStringLiteral("DATA E HORA DA IMPRESSÃO: ") + dataHora(QDateTime::currentDateTime()), f.estilo(6, false));
    QString sistema = d.Sistema.trimmed();
    // System "X" and user "Ana" give "X - Ana"; either one alone prints without the dash, and a
    // fixed name is used when both are empty.
    if (!d.Usuario.isEmpty())
        sistema = sistema.isEmpty() ? d.Usuario : sistema + QStringLiteral(" - ") + d.Usuario;
    if (sistema.isEmpty())
        sistema = QStringLiteral("Brenta - gestão comercial");
    rodape.label(QRectF(W / 2, 0.5, W / 2, 3.5), sistema, f.estilo(6, false, Qt::AlignRight | Qt::AlignVCenter));
}
