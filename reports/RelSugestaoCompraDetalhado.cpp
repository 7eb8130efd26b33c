/*
 * Lays out the purchase suggestion listing, one line per product with totals beneath. The
 * constructor's stock choice fixes two field names, which enter the column table and are used
 * again to place the totals. They must therefore be set before the table is built, and changing
 * them on the finished object does not change the table. The period, the add-on and the
 * calculation method are labels left empty for the opener.
 */
#include "reports/RelSugestaoCompraDetalhado.h"

#include "products/purchasing/PurchasingReportsData.h"

using namespace Report;

TfRelSugestaoCompraDetalhado::TfRelSugestaoCompraDetalhado(bool pEstoqueGeral, QObject *owner)
    : TfFormBaseRelatorio(owner)
{
    setObjectName(QStringLiteral("fRelSugestaoCompraDetalhado"));
    setDataSet(purchasingReportsData().cdsRelSugestaoCompra);
    rlSugestaoXXX = pEstoqueGeral ? QStringLiteral("xSugestao") : QStringLiteral("xSugestaoEstLocal");
    rlSugestaoAcrescimoXXX = pEstoqueGeral ? QStringLiteral("xSomaAcresSugestao")
                                           : QStringLiteral("xSomaAcresSugestaoEstLocal");
    const Qt::Alignment direita = Qt::AlignRight | Qt::AlignVCenter;

    struct Coluna
    {
        double x, largura;
        const char *titulo, *titulo2;
        // A QString, not a literal as the captions are, because two of the names are known only at
        // run time.
        QString campo;
        bool numero;
    };
    // Each column starts where the one before it ends, up to 178 + 12 = 190, the width of the
    // title and the rules.
    const Coluna colunas[] = {
        {0, 22, "Cod. Barras", "", QStringLiteral("CODBAR"), false},
        {22, 38, "Descrição", "", QStringLiteral("DESCRICAOLONGA"), false},
        {60, 13, "Pr. Custo", "", QStringLiteral("PRCUSTO"), true},
        {73, 13, "Pr. Venda", "", QStringLiteral("PRVENDA"), true},
        {86, 12, "Estoque", "", QStringLiteral("ESTOQUE"), true},
        {98, 16, "Consignado", "", QStringLiteral("ESTCONSIGNADO"), true},
        {114, 12, "Estoque", "Local", QStringLiteral("ESTLOCAL"), true},
        {126, 12, "Minímo", "", QStringLiteral("ESTOQUEMIN"), true},
        {138, 13, "Sugestão", "", rlSugestaoXXX, true},
        {151, 14, "Acréscimo", "", QStringLiteral("xAcrescimo"), true},
        {165, 13, "Acrécimo +", "Sugestão", rlSugestaoAcrescimoXXX, true},
        {178, 12, "Mark-Up", "", QStringLiteral("xMarkup"), true},
    };

    Band &cabecalho = RLReport.addBand(BandType::ColumnHeader, 30);
    cabecalho.text({0, 1, 190, 6}, QStringLiteral("Relatório de Sugestão de Compra - Detalhado"),
                   bold(11, Qt::AlignCenter));
    RLPeriodo = &cabecalho.label({0, 8, 190, 5}, {}, plain(8));
    rlAcrescimo = &cabecalho.label({0, 13, 95, 5}, {}, bold(8));
    rlManeiraDeCalculo = &cabecalho.label({95, 13, 95, 5}, {}, bold(8, direita));
    for (const Coluna &c : colunas) {
        const Qt::Alignment a = c.numero ? direita : Qt::AlignLeft | Qt::AlignVCenter;
        // An empty second title marks a caption of one line. Captions of two lines start at 20 and
        // go on at 24; the others stand at 24, so all of them end at 28, just above the rule at
        // 28.5.
        const bool duasLinhas = *c.titulo2 != 0;
        cabecalho.text({c.x, duasLinhas ? 20.0 : 24.0, c.largura, 4}, QString::fromUtf8(c.titulo), bold(7, a));
        if (duasLinhas)
            cabecalho.text({c.x, 24, c.largura, 4}, QString::fromUtf8(c.titulo2), bold(7, a));
    }
    cabecalho.line({0, 28.5, 190, 28.5});

    Band &detalhe = RLReport.addBand(BandType::Detail, 4.5);
    for (const Coluna &c : colunas)
        detalhe.field({c.x, 0, c.largura, 4.5}, c.campo,
                      plain(7, c.numero ? direita : Qt::AlignLeft | Qt::AlignVCenter));

    Band &resumo = RLReport.addBand(BandType::Summary, 8);
    resumo.line({0, 0.5, 190, 0.5});
    resumo.text({22, 1.5, 46, 5}, QStringLiteral("Totais Sugestão:"), bold(8));
    // Under the columns they total: stock, consigned, local stock and the suggestion shown.
    const std::pair<QString, QString> somas[] = {{QStringLiteral("ESTOQUE"), QStringLiteral("xEstoque")},
                                                 {QStringLiteral("ESTCONSIGNADO"), QStringLiteral("xEstConsignado")},
                                                 {QStringLiteral("ESTLOCAL"), QStringLiteral("xEstLocal")},
                                                 {rlSugestaoXXX, rlSugestaoXXX},
                                                 {rlSugestaoAcrescimoXXX, rlSugestaoAcrescimoXXX}};
    // The first name finds the column, the second is the field summed: the total of xEstoque goes
    // under the column that prints ESTOQUE, at x = 86. A name that matches no column gives no
    // total.
    for (const auto &[coluna, campo] : somas)
        for (const Coluna &c : colunas)
            if (c.campo == coluna)
                resumo.sum({c.x, 1.5, c.largura, 5}, campo, QStringLiteral("0.0"), bold(7, direita));
}
