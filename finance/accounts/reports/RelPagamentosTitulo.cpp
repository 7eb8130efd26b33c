/*
 * Lays out and previews the payments of one title. The constructor builds the header with empty
 * value labels, and a derived report then adds its payment columns, a summary band and, in that
 * band, the totals. At preview time the header is filled from the title's current record, while
 * the detail and summary bands draw on the payments dataset.
 */
#include "finance/accounts/reports/RelPagamentosTitulo.h"

#include "finance/accounts/reports/ParamRelFinanceiro.h"
#include "platform/data/ClientDataSet.h"

using namespace Report;

// The texts in cabecalho are copied into strings and labels here, so the structure need not
// outlive the constructor.
RelPagamentosTitulo::RelPagamentosTitulo(const Cabecalho &cabecalho, QObject *owner)
    : TfFormBaseRelatorio(owner)
{
    setObjectName(QString::fromLatin1(cabecalho.objectName));
    Band &titulo = RLReport.addBand(BandType::Title, 42);
    titulo.text({0, 1, 190, 7}, QString::fromUtf8(cabecalho.titulo), bold(12, Qt::AlignCenter));
    const TextStyle rotulo = bold(8, Qt::AlignRight | Qt::AlignVCenter);
    const TextStyle valor = plain(8);
    // Places a right-aligned caption and, 1 mm after it, an empty value label, whose pointer is
    // kept so that visualizar can fill it.
    auto campo = [&](double x, double y, double wRotulo, const QString &texto, double wValor) {
        titulo.text({x, y, wRotulo, 5}, texto, rotulo);
        return &titulo.label({x + wRotulo + 1, y, wValor, 5}, {}, valor);
    };
    rlID = campo(0, 10, 28, QStringLiteral("ID Lançamento :"), 30);
    m_parte = campo(60, 10, cabecalho.larguraRotuloParte, QString::fromUtf8(cabecalho.rotuloParte),
                    cabecalho.larguraParte);
    // The party's name fills the rest of the line.
    const double nome = 60 + cabecalho.larguraRotuloParte + 1 + cabecalho.larguraParte + 1;
    // With a party caption 30 wide and a key 20 wide, nome is 112 and 78 remain up to the right
    // edge at 190. Wider settings shrink this label, so the two widths must together stay below
    // 128.
    m_nome = &titulo.label({nome, 10, 190 - nome, 5}, {}, valor);
    rlTipoDocumento = campo(0, 16, 28, QStringLiteral("Tipo Documento :"), 60);
    rlParcela = campo(92, 16, 16, QStringLiteral("Parcela :"), 12);
    rlParcelaDe = campo(122, 16, 10, QStringLiteral("/ De :"), 12);
    rlVencimento = campo(0, 22, 28, QStringLiteral("Dt.Vencimento :"), 30);
    rlValor = campo(60, 22, 30, QStringLiteral("Valor Parcela :"), 30);
    rlUltPagamento = campo(122, 22, 34, QStringLiteral("Dt.Últ.Pagamento :"), 30);
    m_total = campo(0, 28, 28, QString::fromUtf8(cabecalho.rotuloTotal), 30);
    m_pago = campo(60, 28, 30, QString::fromUtf8(cabecalho.rotuloPago), 30);
    rlSaldo = campo(122, 28, 34, QStringLiteral("Saldo :"), 30);
    titulo.line({0, 35, 190, 35});
}

void RelPagamentosTitulo::colunasPagamentos(std::span<const ColunaFormatada> colunas)
{
    Band &cabecalho = RLReport.addBand(BandType::ColumnHeader, 6);
    Band &detalhe = RLReport.addBand(BandType::Detail, 5);
    adicionarColunas(cabecalho, detalhe, colunas);
    cabecalho.line({0, 5.8, 190, 5.8});
}

Band &RelPagamentosTitulo::resumoPagamentos(double altura)
{
    Band &resumo = RLReport.addBand(BandType::Summary, altura);
    resumo.line({0, 0.5, 190, 0.5});
    resumo.expression(
        {0, 1.5, 60, 5},
        [](const Context &c) {
            return QStringLiteral("Quantidade de registros : %1")
                .arg(c.dataSet ? c.dataSet->recordCount() : 0);
        },
        bold(8));
    return resumo;
}

// Pass the same columns as to colunasPagamentos, since each sum takes its x and width from them.
// The band must be at least y + 5 high, and y should clear the record count, which ends at 6.5.
void RelPagamentosTitulo::totaisPagamentos(Band &banda, double y,
                                           std::span<const ColunaFormatada> colunas)
{
    // Matching is by exact field name; a column missing from this list is printed in the detail
    // but gets no total.
    static const QStringList somados{QStringLiteral("VALOR"), QStringLiteral("VALOR_DESCONTO"),
                                     QStringLiteral("VALOR_JUROS"), QStringLiteral("VALOR_MULTA")};
    const TextStyle soma = bold(8, Qt::AlignRight | Qt::AlignVCenter);
    banda.text({0, y, 22, 5}, QStringLiteral("Totais "), bold(8));
    for (const ColunaFormatada &c : colunas) {
        const QString campo = QString::fromLatin1(c.campo);
        if (somados.contains(campo))
            banda.sum({c.x, y, c.w, 5}, campo, QStringLiteral("#,##0.00"), soma);
    }
}

// Both datasets must be non-null, and titulo must stand on the wanted record before the call. The
// party's fields are passed by name because they differ between ledgers, while the other fields,
// including xTotalAPagar, xTotal_Pago and xSaldoAPagar, are read under the same names for either
// one.
void RelPagamentosTitulo::visualizar(QWidget *parent, ClientDataSet *titulo,
                                     ClientDataSet *pagamentos, const char *campoParte,
                                     const char *campoNome)
{
    using ParamRelFinanceiro::campo;
    using ParamRelFinanceiro::dataTexto;
    using ParamRelFinanceiro::valor;
    setDataSet(pagamentos);
    rlID->Caption = campo(titulo, "ID")->asString();
    m_parte->Caption = campo(titulo, campoParte)->asString();
    m_nome->Caption = campo(titulo, campoNome)->asString();
    rlTipoDocumento->Caption = campo(titulo, "TIPODEDOCUMENTOS")->asString();
    rlParcela->Caption = campo(titulo, "PARCELA")->asString();
    rlParcelaDe->Caption = campo(titulo, "PARCELA_DE")->asString();
    rlVencimento->Caption = dataTexto(campo(titulo, "DT_VENCIMENTO")->asDate());
    rlValor->Caption = valor(campo(titulo, "VALOR")->asFloat());
    m_total->Caption = valor(campo(titulo, "xTotalAPagar")->asFloat());
    m_pago->Caption = valor(campo(titulo, "xTotal_Pago")->asFloat());
    rlSaldo->Caption = valor(campo(titulo, "xSaldoAPagar")->asFloat());
    const Field *ult = campo(titulo, "DT_ULT_PAGTO");
    // A title without a last payment date gets an empty caption rather than a formatted null date.
    rlUltPagamento->Caption = ult->isNull() ? QString() : dataTexto(ult->asDate());
    // The row is noted before the preview and restored after it returns, so the screen showing
    // these payments keeps its position even if printing walks through the records.
    const int atual = pagamentos->recNo();
    PreviewModal(parent);
    pagamentos->setRecNo(atual);
}
