/*
 * Builds two printed reports about a cash: a single sheet with its figures and summaries, or a
 * list of bank balances headed by the same figures. Each preparing method adds its bands to the
 * one RLReport, so an object is prepared once, for one of the two. The cash's values are read
 * through callbacks that look at the current row of cdsCaixa when they are evaluated, while the
 * summary memos become text during preparation. The summary datasets therefore have to be loaded
 * beforehand, and cdsCaixa must still stand on the right cash when the report is produced.
 */
#include "finance/banking/reports/RelCaixa.h"

#include "finance/banking/BankingData.h"
#include "platform/Format.h"
#include "platform/data/ClientDataSet.h"
#include "finance/FinanceReportsData.h"

namespace {

using namespace Report;

// Reads the row current at the moment of the call, so the expressions that use it follow cdsCaixa
// and not a copy made while preparing. A closed or empty list gives an empty string: the caption
// is printed with nothing beside it.
QString caixa(const char *campo)
{
    ClientDataSet *ds = bankingData().cdsCaixa;
    if (!ds->active() || ds->isEmpty())
        return {};
    return ds->fieldByName(QString::fromLatin1(campo))->displayText();
}

// Memo lines of a summary: the description, the value and, last, the screen's total text.
QStringList linhasResumo(ClientDataSet *ds, const QString &descricao, const QString &valor,
                         const QString &total)
{
    // A closed dataset skips the loop and an open one without rows ends it at once; either way the
    // memo still gets the total as its only line. The pointer itself is not tested, so ds must not
    // be null.
    QStringList linhas;
    if (ds->active()) {
        ds->first();
        while (!ds->eof()) {
            // The run of underscores has a fixed length, so a longer description pushes its value
            // further right. A row with "Dinheiro" and 150.5 gives the name, the underscores, "R$
            // " and 150.5 with two decimals.
            linhas << ds->fieldByName(descricao)->asString().trimmed()
                          + QStringLiteral("_________________R$ ")
                          + Format::formatFloat(QStringLiteral("0.00"),
                                                ds->fieldByName(valor)->asFloat());
            ds->next();
        }
        // Leaves the shared dataset on its first row instead of past the last one.
        ds->first();
    }
    linhas << total;
    return linhas;
}

} // namespace

TfRelCaixa::TfRelCaixa(QObject *owner) : TfFormBaseRelatorio(owner)
{
    setObjectName(QStringLiteral("fRelCaixa"));
}

QString TfRelCaixa::valorCaixa(const char *campo) const
{
    ClientDataSet *ds = bankingData().cdsCaixa;
    // This check comes before the day's figures, so without a cash row even a figure given in
    // figurasDoDia prints as empty.
    if (!ds->active() || ds->isEmpty())
        return {};
    const QString nome = QString::fromLatin1(campo);
    // The presence of the name decides, not its value: a DIFERENCA of 0 in figurasDoDia prints as
    // zero and hides the row's value, while a name absent there is read from the row. Keys must
    // match the column name exactly, including case.
    return Format::formatFloat(QStringLiteral("#,##0.00"),
                               figurasDoDia.contains(nome) ? figurasDoDia.value(nome)
                                                           : ds->fieldByName(nome)->asFloat());
}

// Takes 6 for the heading and 5 for each line, ten lines with comFaturamento and nine without.
// Started at y = 1, the lines run from 7 to 52 and end at 56.5, just above the 58 where
// prepararFicha puts the observation. Started at 16, they end at 71.5, inside the title band of 82
// in prepararConciliacao. Another line here means checking both positions.
void TfRelCaixa::figurasCaixa(Band &band, double y, bool comFaturamento)
{
    const TextStyle rotulo = bold(8);
    const TextStyle valor = plain(8, Qt::AlignRight | Qt::AlignVCenter);
    band.text({0, y, 190, 5}, QStringLiteral("Valores para Conferencia do Caixa :"), bold(9));
    y += 6;
    struct Linha
    {
        const char *titulo;
        const char *campo;
        const char *marca;
    };
    // The marks tell the reader how the difference is made up: A is the opening balance plus the
    // credits, B the drawer plus the debits. With 100 at opening, 50 of credits, 20 of debits and
    // 130 in the drawer, B - A is 150 - 150 = 0. Nothing is added up here; DIFERENCA, like the
    // others, comes ready from valorCaixa.
    std::vector<Linha> linhas = {
        {"Saldo Incial", "SALDO_INICIAL", "( A )"},
        {"Moeda da Gaveta", "MOEDA", ""},
        {"Dinheiro da Gaveta", "DINHEIRO", ""},
        {"Cheque A Vista da Gaveta", "CHEQUE_AVISTA", ""},
        {"Somatório da Gaveta", "xSoma_Gaveta", "( B )"},
        {"Crédito Movimento", "CREDITO_MOVIMENTO", "( A )"},
        {"Débitos  Movimento", "DEBITO_MOVIMENTO", "( B )"},
    };
    // Added before the difference so that it prints between the movements and the result; its mark
    // keeps it out of both A and B.
    if (comFaturamento)
        linhas.push_back({"Faturamento Dinheiro", "FATURAMENTO_DINHEIRO", "( Apenas Informação )"});
    linhas.push_back({"Diferença do Caixa", "DIFERENCA", "( B - A = )"});
    linhas.push_back({"Saldo Final", "SALDO_FINAL", ""});
    for (const Linha &l : linhas) {
        band.text({5, y, 60, 4.5}, QString::fromUtf8(l.titulo), rotulo);
        // The expression runs after this method has returned, when the vector and l are gone.
        // Copying the pointer is enough, because it points to a string literal, which lives as
        // long as the program.
        const char *campo = l.campo;
        band.expression(
            {65, y, 35, 4.5}, [this, campo](const Context &) { return valorCaixa(campo); }, valor);
        // The marks in a fixed-width face keep their blanks readable.
        TextStyle marca = plain(8);
        marca.family = QStringLiteral("Liberation Mono");
        band.text({103, y, 50, 4.5}, QString::fromUtf8(l.marca), marca);
        y += 5;
    }
}

void TfRelCaixa::prepararFicha(int idCaixa, int idEmpresa, const QString &totalVenda,
                               const QString &totalReceber, const QString &totalPagar)
{
    // With no dataset there are no rows to repeat the detail band for; the values come from
    // cdsCaixa through the expressions.
    RLReport.dataSet = nullptr; // one sheet
    Band &titulo = RLReport.addBand(BandType::Title, 28);
    titulo.text({0, 1, 190, 7}, QStringLiteral("Caixa"), bold(13, Qt::AlignCenter));
    titulo.text({0, 9, 20, 5}, QStringLiteral("Empresa :"), bold(8));
    titulo.expression(
        {20, 9, 20, 5}, [](const Context &) { return caixa("ID_EMPRESA"); }, plain(8));
    titulo.text({45, 9, 20, 5}, QStringLiteral("Usuário :"), bold(8));
    titulo.expression(
        {65, 9, 80, 5}, [](const Context &) { return caixa("lookupUsuario"); }, plain(8));
    titulo.text({0, 15, 22, 5}, QStringLiteral("Data Caixa"), bold(8));
    titulo.expression(
        {22, 15, 70, 5},
        [](const Context &) { return caixa("DATA") + QStringLiteral("  ") + caixa("xFechado"); },
        plain(8));
    titulo.text({0, 21, 28, 5}, QStringLiteral("Hora Abertura"), bold(8));
    titulo.expression(
        {28, 21, 30, 5}, [](const Context &) { return caixa("HORA_ABERTURA"); }, plain(8));
    titulo.text({65, 21, 30, 5}, QStringLiteral("Hora Fechamento"), bold(8));
    titulo.expression(
        {95, 21, 30, 5}, [](const Context &) { return caixa("HORA_FECHAMENTO"); }, plain(8));

    Band &figuras = RLReport.addBand(BandType::Detail, 80);
    figurasCaixa(figuras, 1, true);
    figuras.text({0, 58, 30, 5}, QStringLiteral("Observação :"), bold(8));
    figuras.expression(
        {30, 58, 160, 5}, [](const Context &) { return caixa("OBSERVACAO"); }, plain(8));
    figuras.text({0, 68, 190, 5}, QStringLiteral("Assinatura Usuário : __________________________"),
                 bold(9));

    // The four blocks start 27 apart, at 1, 28, 55 and 82. In the first three a memo of height 20
    // begins 6 below the heading, so the first ends at 27. The last block has its column titles at
    // 88 and its memos from 93 to 109, within the band's 110.
    Band &resumos = RLReport.addBand(BandType::Summary, 110);
    resumos.text({0, 1, 190, 5}, QStringLiteral("Informações de Vendas referente ao Caixa :"),
                 bold(9));
    // The memo pointers are null until this method sets them, and prepararConciliacao leaves them
    // null, so they can be used only after prepararFicha.
    RLMemoVendas = &resumos.memo({5, 7, 185, 20}, plain(8));
    resumos.text({0, 28, 190, 5},
                 QStringLiteral("Informações de Contas a Receber referente ao Caixa :"), bold(9));
    RLMemoContasReceber = &resumos.memo({5, 34, 185, 20}, plain(8));
    resumos.text({0, 55, 190, 5},
                 QStringLiteral("Informações de Contas a Pagar referente ao Caixa :"), bold(9));
    RLMemoContasPagar = &resumos.memo({5, 61, 185, 20}, plain(8));
    resumos.text({0, 82, 190, 5},
                 QStringLiteral("Informações Adicionais de Valores Por Tipo de Pagamento (PDV) :"),
                 bold(9));
    resumos.text({5, 88, 60, 4.5}, QStringLiteral("Tipo de Pagamento"), bold(8));
    resumos.text({70, 88, 35, 4.5}, QStringLiteral("Vl. Informado"),
                 bold(8, Qt::AlignRight | Qt::AlignVCenter));
    resumos.text({110, 88, 35, 4.5}, QStringLiteral("Vl. Vendido"),
                 bold(8, Qt::AlignRight | Qt::AlignVCenter));
    resumos.text({150, 88, 35, 4.5}, QStringLiteral("Diferença"),
                 bold(8, Qt::AlignRight | Qt::AlignVCenter));
    const TextStyle direita = plain(8, Qt::AlignRight | Qt::AlignTop);
    RLMemoTipoPagamento = &resumos.memo({5, 93, 60, 16}, plain(8, Qt::AlignLeft | Qt::AlignTop));
    RLMemoValorInformado = &resumos.memo({70, 93, 35, 16}, direita);
    RLMemoValorVendido = &resumos.memo({110, 93, 35, 16}, direita);
    RLMemoDiferenca = &resumos.memo({150, 93, 35, 16}, direita);

    // The totals arrive as finished text and are not compared with the rows listed above them. The
    // sales dataset has its own column names, while the receivable and payable ones share theirs.
    RLMemoVendas->Lines =
        linhasResumo(financeReportsData().cdsRelCupomPagtoAgrupado, QStringLiteral("DESCRICAO"),
                     QStringLiteral("VALORPAGTO"), totalVenda);
    RLMemoContasReceber->Lines =
        linhasResumo(financeReportsData().cdsRelContaReceberPagtoAgrupado,
                     QStringLiteral("V_TIPODEPAGAMENTO"), QStringLiteral("VVL_PAGO"), totalReceber);
    RLMemoContasPagar->Lines =
        linhasResumo(financeReportsData().cdsRelContaPagarPagtoAgrupado,
                     QStringLiteral("V_TIPODEPAGAMENTO"), QStringLiteral("VVL_PAGO"), totalPagar);
    ClientDataSet *adic = bankingData().cdsCaixa_Valores_Adic;
    // The two ids select only this block; the rest of the sheet follows cdsCaixa and the summary
    // datasets, so the caller must keep them on the same cash. When the call returns false, the
    // four memos stay empty under their printed headings.
    if (bankingData().SelecionaCaixaValoresAdic_Caixa(idCaixa, idEmpresa)) {
        adic->first();
        while (!adic->eof()) {
            auto valor = [&](const char *campo) {
                return Format::formatFloat(
                    QStringLiteral("#,##0.00"),
                    adic->fieldByName(QString::fromLatin1(campo))->asFloat());
            };
            // Each row adds one line to each of the four memos. Only the line number ties a
            // payment type to its three values, so a line skipped in one memo would shift
            // everything below it.
            RLMemoTipoPagamento->Lines
                << adic->fieldByName(QStringLiteral("TIPO_PAGAMENTO"))->asString();
            RLMemoValorInformado->Lines << valor("VALOR");
            RLMemoValorVendido->Lines << valor("xValorVenda");
            RLMemoDiferenca->Lines << valor("xValorDif");
            adic->next();
        }
    }
}

void TfRelCaixa::prepararConciliacao(const QString &totalCaixa, const QString &totalBanco,
                                     const QString &totalGeral)
{
    // The detail band runs over the bank balances, while the title still shows the cash: caixa()
    // and valorCaixa() go straight to cdsCaixa and do not depend on the report's dataset.
    setDataSet(bankingData().cdsBanco_Conta_Saldos);
    Band &titulo = RLReport.addBand(BandType::Title, 82);
    titulo.text({0, 1, 190, 7}, QStringLiteral("Conciliação Caixa + Banco"),
                bold(13, Qt::AlignCenter));
    titulo.text({0, 9, 22, 5}, QStringLiteral("Data Caixa"), bold(8));
    titulo.expression(
        {22, 9, 70, 5},
        [](const Context &) { return caixa("DATA") + QStringLiteral("  ") + caixa("xFechado"); },
        plain(8));
    titulo.text({95, 9, 20, 5}, QStringLiteral("Usuário :"), bold(8));
    titulo.expression(
        {115, 9, 75, 5}, [](const Context &) { return caixa("lookupUsuario"); }, plain(8));
    figurasCaixa(titulo, 16, true);

    Band &colunas = RLReport.addBand(BandType::ColumnHeader, 6);
    const TextStyle c = bold(8);
    colunas.text({0, 0.5, 45, 5}, QStringLiteral("Banco"), c);
    colunas.text({47, 0.5, 20, 5}, QStringLiteral("Agência"), c);
    colunas.text({69, 0.5, 25, 5}, QStringLiteral("Nº da Conta"), c);
    colunas.text({96, 0.5, 45, 5}, QStringLiteral("Correntista"), c);
    colunas.text({143, 0.5, 20, 5}, QStringLiteral("Data"), c);
    colunas.text({165, 0.5, 25, 5}, QStringLiteral("Saldo"),
                 bold(8, Qt::AlignRight | Qt::AlignVCenter));
    colunas.line({0, 5.8, 190, 5.8});
    // Each field repeats the position and width of its column title, so the two must change
    // together. The last one ends at 165 + 25 = 190, where the rule ends too.
    Band &detalhe = RLReport.addBand(BandType::Detail, 5);
    const TextStyle t = plain(8);
    detalhe.field({0, 0, 45, 5}, QStringLiteral("NOME"), t);
    detalhe.field({47, 0, 20, 5}, QStringLiteral("AGENCIA"), t);
    detalhe.field({69, 0, 25, 5}, QStringLiteral("NUM_CONTA"), t);
    detalhe.field({96, 0, 45, 5}, QStringLiteral("CORRENTISTA"), t);
    detalhe.field({143, 0, 20, 5}, QStringLiteral("DATA"), t);
    detalhe.field({165, 0, 25, 5}, QStringLiteral("SALDO"),
                  plain(8, Qt::AlignRight | Qt::AlignVCenter), QStringLiteral("#,##0.00"));
    Band &resumo = RLReport.addBand(BandType::Summary, 32);
    resumo.line({0, 1, 190, 1});
    resumo.text({0, 3, 60, 5}, QStringLiteral("Total Geral Saldo de Caixa :"), bold(8));
    // The three totals are printed as received and are not added up from the rows, so they must
    // come from the same selection of balances.
    resumo.label({60, 3, 40, 5}, totalCaixa, bold(8));
    resumo.text({0, 9, 60, 5}, QStringLiteral("Total Geral Saldo Bancário :"), bold(8));
    resumo.label({60, 9, 40, 5}, totalBanco, bold(8));
    resumo.text({0, 15, 60, 5}, QStringLiteral("Total Geral"), bold(8));
    resumo.label({60, 15, 40, 5}, totalGeral, bold(8));
    resumo.text({0, 25, 190, 5}, QStringLiteral("Assinatura Usuário : __________________________"),
                bold(9));
}
