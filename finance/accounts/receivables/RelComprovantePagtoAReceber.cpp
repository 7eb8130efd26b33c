#include "finance/accounts/receivables/RelComprovantePagtoAReceber.h"

#include "platform/Format.h"

namespace {

using namespace Report;

struct Via
{
    Label *id, *parcela, *idCliente, *nomeCliente, *vencimento, *valorOriginal, *pagamento,
        *valorPago, *desconto, *juros, *multa, *saldo, *tipoPagto, *tipoDocPago, *rotuloCliente,
        *marca;
};

// One copy of the receipt, from the top of the band given.
Via via(Band &b, double y, const QString &marca)
{
    const TextStyle rotulo = bold(9, Qt::AlignRight | Qt::AlignVCenter);
    const TextStyle valor = plain(9);
    b.frame({0, y, 190, 112});
    b.text({4, y + 3, 60, 7}, QStringLiteral("COMPROVANTE"), bold(14));
    b.text({4, y + 10, 60, 7}, QStringLiteral("DE "), bold(14));
    b.text({4, y + 17, 60, 7}, QStringLiteral("PAGAMENTO"), bold(14));
    Via v{};
    v.marca = &b.label({130, y + 3, 56, 6}, marca, bold(9, Qt::AlignRight | Qt::AlignVCenter));
    v.tipoPagto = &b.label({70, y + 3, 58, 6}, {}, bold(10));
    v.tipoDocPago = &b.label({70, y + 10, 58, 6}, {}, plain(9));
    double linha = y + 28;
    auto campo = [&](const QString &titulo, double x = 0, double largura = 60) {
        b.text({x, linha, 45, 6}, titulo, rotulo);
        return &b.label({x + 47, linha, largura, 6}, {}, valor);
    };
    v.id = campo(QStringLiteral("Identificação :"));
    v.parcela = campo(QStringLiteral("Parcela :"), 95, 40);
    linha += 7;
    v.rotuloCliente = &b.label({0, linha, 45, 6}, QStringLiteral("Cliente :"), rotulo);
    v.idCliente = &b.label({47, linha, 18, 6}, {}, valor);
    v.nomeCliente = &b.label({67, linha, 120, 6}, {}, valor);
    linha += 7;
    v.vencimento = campo(QStringLiteral("Data do Vencimento :"));
    v.valorOriginal = campo(QStringLiteral("Valor Original :"), 95, 40);
    linha += 7;
    v.pagamento = campo(QStringLiteral("Data do Pagamento :"));
    v.valorPago = campo(QStringLiteral("Valor Pago :"), 95, 40);
    linha += 9;
    b.text({4, linha, 120, 6}, QStringLiteral("Tarifas correspondente ao pagamento"), bold(9));
    linha += 7;
    v.desconto = campo(QStringLiteral("Desconto :"));
    v.juros = campo(QStringLiteral("Juros :"), 95, 40);
    linha += 7;
    v.multa = campo(QStringLiteral("Multa :"));
    v.saldo = campo(QStringLiteral("Saldo :"), 95, 40);
    linha += 14;
    b.text({40, linha, 140, 6}, QStringLiteral("Assinatura : ___________________________"),
           plain(10));
    return v;
}

QString valorTexto(double v)
{
    return Format::formatFloat(QStringLiteral("#,##0.00"), v);
}

} // namespace

TfRelComprovantePagtoAReceber::TfRelComprovantePagtoAReceber(QObject *owner)
    : TfFormBaseRelatorio(owner)
{
    setObjectName(QStringLiteral("fRelComprovantePagtoAReceber"));
    Band &vias = RLReport.addBand(BandType::Title, 236);
    const Via a = via(vias, 2, QStringLiteral("1ª Via - Cliente"));
    vias.line({0, 118, 190, 118}, 0.2, Qt::DashLine);
    const Via b = via(vias, 122, QStringLiteral("2ª Via - Empresa"));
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
}

void TfRelComprovantePagtoAReceber::preencher(const Dados &d)
{
    const QString data = QStringLiteral("dd/mm/yyyy");
    for (const auto &[id, parcela, idCliente, nome, venc, original, pagto, pago, desc, juros,
                      multa, saldo, tipo, doc] :
         {std::tuple{rlID, rlParcela, rlIDCliente, rlNomeCliente, rlDataVencimento,
                     rlValorOriginal, rlDataPagamento, rlValorPago, rlDesconto, rlJuros, rlMulta,
                     rlSaldo, rlTipoPagto1, rlTipoDocPago1},
          std::tuple{rlID2, rlParcela2, rlIDCliente2, rlNomeCliente2, rlDataVencimento2,
                     rlValorOriginal2, rlDataPagamento2, rlValorPago2, rlDesconto2, rlJuros2,
                     rlMulta2, rlSaldo2, rlTipoPagto2, rlTipoDocPago2}}) {
        id->Caption = QString::number(d.id);
        parcela->Caption = QStringLiteral("%1/%2").arg(d.parcela).arg(d.parcelaDe);
        idCliente->Caption = QString::number(d.idCliente);
        nome->Caption = d.nomeCliente;
        venc->Caption = Format::formatDate(data, d.vencimento);
        original->Caption = valorTexto(d.valorOriginal);
        pagto->Caption = Format::formatDate(data, d.pagamento);
        pago->Caption = valorTexto(d.valorPago);
        desc->Caption = valorTexto(d.desconto);
        juros->Caption = valorTexto(d.juros);
        multa->Caption = valorTexto(d.multa);
        saldo->Caption = valorTexto(d.saldo);
        tipo->Caption = d.tipoConta;
        doc->Caption = QStringLiteral("Tipo Pagto.:") + d.tipoPagamento;
    }
}
