/*
 * Lays out a payment receipt in three variants and fills them from one record. Each variant is a
 * single title band holding two copies of the same form, one for the client and one for the
 * company, with a dashed line between them. The constructor draws the forms and keeps pointers to
 * their labels, grouped per variant in lists of copies. Filling then walks those lists and
 * rewrites the captions, and showing picks which of the three reports to preview. Fill before
 * showing, because the constructor leaves the value labels empty or with blank lines to write on.
 */
#include "finance/accounts/receivables/RelComprovantePagtoAReceber.h"

#include "platform/Format.h"
#include "platform/report/ReportPreview.h"

namespace {

using namespace Report;

// Carries the labels of one drawn copy back to the constructor, which needs them after the drawing
// is done. The pointers refer to labels created by the band, so they must stay valid while further
// items are added to it.
struct Via
{
    Label *id, *parcela, *idCliente, *nomeCliente, *vencimento, *valorOriginal, *pagamento,
        *valorPago, *desconto, *juros, *multa, *saldo, *tipoPagto, *tipoDocPago, *rotuloCliente,
        *marca;
};

// What a copy leaves to the hand: the collection receipt of an instalment not yet paid shows
// lines where the payment date and amounts go.
enum class Estilo { Pagamento, Cobranca, Clinica };

// One copy of the receipt, from the top of the band given.
Via via(Band &b, double y, const QString &marca, Estilo estilo = Estilo::Pagamento)
{
    const TextStyle rotulo = bold(9, Qt::AlignRight | Qt::AlignVCenter);
    const TextStyle valor = plain(9);
    // Everything below is placed relative to y, so the same code serves both copies. The last row,
    // the signature, starts at y + 86 and ends at y + 92, inside the frame's height of 112.
    b.frame({0, y, 190, 112});
    // The title must have exactly three pieces, since the loop below indexes 0 to 2 and stacks
    // them at y + 3, y + 10 and y + 17.
    const QStringList titulo =
        estilo == Estilo::Cobranca  ? QStringList{QStringLiteral("RECIBO"), QStringLiteral("DE "),
                                                  QStringLiteral("COBRANÇA")}
        : estilo == Estilo::Clinica ? QStringList{QStringLiteral("RECIBO"), QStringLiteral("DE "),
                                                  QStringLiteral("ATENDIMENTO")}
                                    : QStringList{QStringLiteral("COMPROVANTE"), QStringLiteral("DE "),
                                                  QStringLiteral("PAGAMENTO")};
    for (int i = 0; i < 3; ++i)
        b.text({4, y + 3 + 7.0 * i, 60, 7}, titulo[i], bold(14));
    Via v{};
    v.marca = &b.label({130, y + 3, 56, 6}, marca, bold(9, Qt::AlignRight | Qt::AlignVCenter));
    v.tipoPagto = &b.label({70, y + 3, 58, 6}, {}, bold(10));
    v.tipoDocPago = &b.label({70, y + 10, 58, 6}, {}, plain(9));
    // Top of the current row. The lambdas below capture it by reference, so each increment moves
    // the fields created after it; changing one step shifts every later row.
    double linha = y + 28;
    // Draws a fixed, right-aligned caption and returns the empty label beside it. The value starts
    // 47 from x, so a second-column field at x = 95 with width 40 spans 142 to 182, within the 190
    // of the frame.
    auto campo = [&](const QString &titulo, double x = 0, double largura = 60) {
        b.text({x, linha, 45, 6}, titulo, rotulo);
        return &b.label({x + 47, linha, largura, 6}, {}, valor);
    };
    // On the collection receipt the clerk writes what was paid, and when.
    auto aPreencher = [&](const QString &titulo, double x, const QString &linhaEmBranco) {
        b.text({x, linha, 45, 6}, titulo, rotulo);
        return &b.label({x + 47, linha, 45, 6}, linhaEmBranco, valor);
    };
    const bool cobranca = estilo == Estilo::Cobranca;
    const QString dataEmBranco = QStringLiteral("____/____/________");
    const QString valorEmBranco = QStringLiteral("R$ ______________");
    v.id = campo(QStringLiteral("Identificação :"));
    v.parcela = campo(QStringLiteral("Parcela :"), 95, 40);
    linha += 7;
    // The client caption is a label rather than fixed text because the constructor exposes it, for
    // the payment variant, as a member that can be changed later.
    v.rotuloCliente = &b.label({0, linha, 45, 6}, QStringLiteral("Cliente :"), rotulo);
    v.idCliente = &b.label({47, linha, 18, 6}, {}, valor);
    v.nomeCliente = &b.label({67, linha, 120, 6}, {}, valor);
    linha += 7;
    v.vencimento = campo(QStringLiteral("Data do Vencimento :"));
    v.valorOriginal = campo(QStringLiteral("Valor Original :"), 95, 40);
    linha += 7;
    // Both branches return a label, so the collection variant has no null entries; its labels
    // simply start with a line to write on instead of empty.
    v.pagamento = cobranca ? aPreencher(QStringLiteral("Data do Pagamento :"), 0, dataEmBranco)
                           : campo(QStringLiteral("Data do Pagamento :"));
    v.valorPago = cobranca ? aPreencher(QStringLiteral("Valor Pago :"), 95, valorEmBranco)
                           : campo(QStringLiteral("Valor Pago :"), 95, 40);
    linha += 9;
    b.text({4, linha, 120, 6}, QStringLiteral("Tarifas correspondente ao pagamento"), bold(9));
    linha += 7;
    v.desconto = cobranca ? aPreencher(QStringLiteral("Desconto :"), 0, valorEmBranco)
                          : campo(QStringLiteral("Desconto :"));
    v.juros = cobranca ? aPreencher(QStringLiteral("Juros :"), 95, valorEmBranco)
                       : campo(QStringLiteral("Juros :"), 95, 40);
    linha += 7;
    v.multa = cobranca ? aPreencher(QStringLiteral("Multa :"), 0, valorEmBranco)
                       : campo(QStringLiteral("Multa :"));
    // The balance is an ordinary field in all variants, so it is filled in even on the collection
    // receipt.
    v.saldo = campo(QStringLiteral("Saldo :"), 95, 40);
    linha += 14;
    b.text({40, linha, 140, 6}, QStringLiteral("Assinatura : ___________________________"),
           plain(10));
    return v;
}

// Shared by all amounts so that they print alike; the pattern asks for grouped thousands and two
// decimals, including for zero.
QString valorTexto(double v)
{
    return Format::formatFloat(QStringLiteral("#,##0.00"), v);
}

} // namespace

TfRelComprovantePagtoAReceber::TfRelComprovantePagtoAReceber(QObject *owner)
    : TfFormBaseRelatorio(owner)
{
    setObjectName(QStringLiteral("fRelComprovantePagtoAReceber"));
    // The band holds both copies: the first frame covers 2 to 114, the cut line sits at 118 and
    // the second frame covers 122 to 234, which leaves 2 of the 236 spare.
    Band &vias = RLReport.addBand(BandType::Title, 236);
    const Via a = via(vias, 2, QStringLiteral("1ª Via - Cliente"));
    vias.line({0, 118, 190, 118}, 0.2, Qt::DashLine);
    const Via b = via(vias, 122, QStringLiteral("2ª Via - Empresa"));
    // These members point to the same labels that go into m_pagamento below, so a caption set
    // through either route shows in the payment receipt, and a later fill overwrites it.
    rlID = a.id, rlParcela = a.parcela, rlIDCliente = a.idCliente, rlNomeCliente = a.nomeCliente;
    rlDataVencimento = a.vencimento, rlValorOriginal = a.valorOriginal;
    rlDataPagamento = a.pagamento, rlValorPago = a.valorPago, rlDesconto = a.desconto;
    rlJuros = a.juros, rlMulta = a.multa, rlSaldo = a.saldo, rlTipoPagto1 = a.tipoPagto;
    rlTipoDocPago1 = a.tipoDocPago;
    rlID2 = b.id, rlParcela2 = b.parcela, rlIDCliente2 = b.idCliente;
    rlNomeCliente2 = b.nomeCliente, rlDataVencimento2 = b.vencimento;
    rlValorOriginal2 = b.valorOriginal, rlDataPagamento2 = b.pagamento;
    rlValorPago2 = b.valorPago, rlDesconto2 = b.desconto, rlJuros2 = b.juros, rlMulta2 = b.multa;
    rlSaldo2 = b.saldo, rlTipoPagto2 = b.tipoPagto, rlTipoDocPago2 = b.tipoDocPago;
    rlClientePrimeiraVia = a.rotuloCliente, rlClienteSegundaVia = b.rotuloCliente;
    rlViaCliente = a.marca;

    auto copias = [](const Via &v) {
        // The initialisation is positional and all these values are label pointers, so a swapped
        // pair would still compile and print values in the wrong fields. Keep this order in step
        // with the members of Copia.
        return Copia{v.id,        v.parcela, v.idCliente, v.nomeCliente, v.vencimento,
                     v.valorOriginal, v.pagamento, v.valorPago, v.desconto, v.juros,
                     v.multa,     v.saldo,   v.tipoPagto, v.tipoDocPago};
    };
    m_pagamento = {copias(a), copias(b)};
    // The tuples hold pointers, so the loop configures the member reports and stores into the
    // member lists directly. Title and margins are copied from RLReport, so later changes to it do
    // not reach these two.
    for (auto [relatorio, estilo, destino] :
         {std::tuple{&RLCobranca, Estilo::Cobranca, &m_cobranca},
          std::tuple{&RLClinica, Estilo::Clinica, &m_clinica}}) {
        relatorio->title = RLReport.title;
        relatorio->margins = RLReport.margins;
        adicionarCabecalho(*relatorio, 190);
        Band &banda = relatorio->addBand(BandType::Title, 236);
        const Via c1 = via(banda, 2, QStringLiteral("1ª Via - Cliente"), estilo);
        banda.line({0, 118, 190, 118}, 0.2, Qt::DashLine);
        const Via c2 = via(banda, 122, QStringLiteral("2ª Via - Empresa"), estilo);
        *destino = {copias(c1), copias(c2)};
        adicionarRodape(*relatorio, 190, &rlSistema);
    }
}

void TfRelComprovantePagtoAReceber::visualizar(Layout layout, QWidget *parent) const
{
    // The payment variant goes through the form's own preview, while the other two pass their
    // separate report objects. A value outside the three cases shows nothing.
    switch (layout) {
    case Layout::Pagamento:
        PreviewModal(parent);
        break;
    case Layout::Cobranca:
        previewReport(RLCobranca, parent);
        break;
    case Layout::Clinica:
        previewReport(RLClinica, parent);
        break;
    }
}

void TfRelComprovantePagtoAReceber::preencher(const Dados &d)
{
    const QString data = QStringLiteral("dd/mm/yyyy");
    // Iterating over addresses lets the loop recognise the collection list by identity. All three
    // variants are filled on each call, so the layout can be chosen afterwards without filling
    // again.
    for (const QList<Copia> *layout : {&m_pagamento, &m_cobranca, &m_clinica}) {
        // The collection receipt keeps its blank lines for the payment.
        const bool pago = layout != &m_cobranca;
        for (const Copia &c : *layout) {
            c.id->Caption = QString::number(d.id);
            // Instalment number over total, for example 3 and 12 give "3/12".
            c.parcela->Caption = QStringLiteral("%1/%2").arg(d.parcela).arg(d.parcelaDe);
            c.idCliente->Caption = QString::number(d.idCliente);
            c.nome->Caption = d.nomeCliente;
            c.vencimento->Caption = Format::formatDate(data, d.vencimento);
            c.original->Caption = valorTexto(d.valorOriginal);
            c.saldo->Caption = valorTexto(d.saldo);
            c.tipo->Caption = d.tipoConta;
            c.doc->Caption = QStringLiteral("Tipo Pagto.:") + d.tipoPagamento;
            // Skipping here leaves the date, amount paid, discount, interest and fine labels with
            // the blank lines set at construction. Anything the collection receipt must show has
            // to be assigned above this point.
            if (!pago)
                continue;
            c.pagamento->Caption = Format::formatDate(data, d.pagamento);
            c.pago->Caption = valorTexto(d.valorPago);
            c.desconto->Caption = valorTexto(d.desconto);
            c.juros->Caption = valorTexto(d.juros);
            c.multa->Caption = valorTexto(d.multa);
        }
    }
}
