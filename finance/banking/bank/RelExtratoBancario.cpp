/*
 * Builds an account statement in five layouts that all read one dataset, cdsExtratoBancario. The
 * constructor lays out the bands once, before an account is known, so whatever varies is a lambda
 * that reads the object's members at rendering time. Preparar stores the chosen option, loads the
 * rows that suit it and fills the balances, the title texts and the two closing lists. layout()
 * then turns the stored option into the definition to preview or render. Preparar therefore has to
 * return true before Visualizar or RenderizarEscolhido, and each call replaces the rows of the one
 * before.
 */
#include "finance/banking/bank/RelExtratoBancario.h"

#include "finance/banking/BankingData.h"
#include "platform/Format.h"
#include "platform/data/ClientDataSet.h"
#include "platform/report/ReportPreview.h"
#include "platform/ui/Messages.h"
#include "finance/FinanceReportsData.h"
#include "data/ClientSession.h"

using namespace Report;

namespace {

// Amounts are aligned to the right edge of their column so that the decimals of successive rows
// stand under each other.
const Qt::Alignment kDir = Qt::AlignRight | Qt::AlignVCenter;

// Two decimals with grouped thousands, the same pattern the sum fields use, so a cell and its
// total look alike: 1234.5 prints as 1.234,50.
QString valor(double v)
{
    return Format::formatFloat(QStringLiteral("#,##0.00"), v);
}

// "R$ " before the amount, its sign after the symbol ("R$ -500,00").
QString reais(double v)
{
    return QStringLiteral("R$ ") + valor(v);
}

// Reads a numeric field of the row being printed. A null value converts to 0, so the sums built on
// it need no test of their own.
double campo(const Context &c, const char *nome)
{
    return c.value(QString::fromLatin1(nome)).toDouble();
}

} // namespace

// The position in this list is the option number that Preparar compares and layout() switches on:
// 0 and 1 are the detailed statements, 2 the chart of accounts, 3 and 4 the grouped sums. Moving
// or inserting an entry means changing both methods too.
QStringList TfRelExtratoBancario::opcoes()
{
    return {QStringLiteral("Extrato Bancário - Créditos e Débitos - Agrupado por dia"),
            QStringLiteral("Extrato Bancário - Créditos e Débitos - Agrupado por periodo"),
            QStringLiteral("Extrato Bancário - Plano de Contas"),
            QStringLiteral("Extrato Bancário - Agrupado por Descrição"),
            QStringLiteral("Extrato Bancário - Agrupado por Plano de Conta")};
}

// RLReport comes from the base class and serves option 0; the other four definitions are members
// of this class. They need their title, dataset, header and footer set here, before their own
// bands are added.
TfRelExtratoBancario::TfRelExtratoBancario(QObject *owner) : TfFormBaseRelatorio(owner)
{
    setObjectName(QStringLiteral("fRelExtratoBancario"));
    ClientDataSet *ds = financeReportsData().cdsExtratoBancario;
    setDataSet(ds);
    // Every definition points at the same dataset, which is why only the layout of the last option
    // prepared matches the rows loaded at a given moment.
    for (Definition *r : {&RLReport1, &RLReportPlanoConta, &RLReportExtratoAgrupado,
                          &RLReportAgrupadoPlanoConta}) {
        r->title = RLReport.title;
        r->dataSet = ds;
    }
    // The orientation goes with the 277 passed as width for this definition below and in
    // montarPlanoConta; the upright layouts use 190. Changing one without the other leaves the
    // columns out of step with the page.
    RLReportPlanoConta.orientation = QPageLayout::Landscape;
    adicionarCabecalho(RLReport1, 190);
    adicionarRodape(RLReport1, 190, &rlSistema);
    adicionarCabecalho(RLReportPlanoConta, 277);
    adicionarRodape(RLReportPlanoConta, 277, &rlSistema);
    adicionarCabecalho(RLReportExtratoAgrupado, 190);
    adicionarRodape(RLReportExtratoAgrupado, 190, &rlSistema);
    adicionarCabecalho(RLReportAgrupadoPlanoConta, 190);
    adicionarRodape(RLReportAgrupadoPlanoConta, 190, &rlSistema);
    // One builder serves options 0 and 1, since they show the same columns and closing blocks; the
    // flag decides only whether totals and balances come per day or once for the period.
    montarDetalhado(RLReport, true);
    montarDetalhado(RLReport1, false);
    montarPlanoConta();
    montarAgrupado(RLReportExtratoAgrupado, QStringLiteral("Extrato Bancário - Agrupado por Descrição"),
                   QStringLiteral("Descrição agrupada"), "DESCRICAO");
    montarAgrupado(RLReportAgrupadoPlanoConta,
                   QStringLiteral("Extrato Bancário - Agrupado por Plano de Conta"),
                   QStringLiteral("Plano de Conta vinculado"), "PLANOCONTA_DESCRICAO");
}

// Adds the title band shared by all layouts. The heading is fixed text given by the caller, while
// period, bank, agency, account and holder are expressions, because this runs in the constructor,
// when those members are still empty.
void TfRelExtratoBancario::tituloConta(Definition &r, const QString &titulo, double largura)
{
    Band &t = r.addBand(BandType::Title, 20);
    t.text({0, 0.5, largura, 6}, titulo, bold(11, Qt::AlignCenter));
    t.expression({0, 6.5, largura, 4.5}, [this](const Context &) { return sPeriodo; },
                 plain(8, Qt::AlignCenter));
    t.text({0, 12, 14, 4.5}, QStringLiteral("Banco :"), bold(8));
    t.expression({14, 12, 60, 4.5}, [this](const Context &) { return sBanco; }, plain(8));
    t.text({76, 12, 16, 4.5}, QStringLiteral("Agência :"), bold(8));
    t.expression({92, 12, 20, 4.5}, [this](const Context &) { return sAgencia; }, plain(8));
    t.text({114, 12, 12, 4.5}, QStringLiteral("Conta :"), bold(8));
    t.expression({126, 12, 24, 4.5}, [this](const Context &) { return sConta; }, plain(8));
    t.text({0, 16, 22, 4.5}, QStringLiteral("Correntista :"), bold(8));
    t.expression({22, 16, 90, 4.5}, [this](const Context &) { return sCorrentista; }, plain(8));
}

// The balance block: B is the day's (or the period's last) saved balance.
void TfRelExtratoBancario::blocoSaldos(Band &b, double y, bool doPeriodo)
{
    const TextStyle r = bold(8);
    const TextStyle v = plain(8, kDir);
    // The period's two results stand out in red when they are negative.
    const auto vermelhoSeNegativo = [doPeriodo](double saldo) {
        // Half a cent of tolerance keeps a remainder of floating-point arithmetic from colouring a
        // balance that prints as zero: -0.004 stays black, -0.01 turns red. With doPeriodo false,
        // as in the daily footers, the amount is black whatever its sign.
        return doPeriodo && saldo < -0.005 ? QColor(Qt::red) : QColor(Qt::black);
    };
    b.text({60, y, 70, 4.5}, QStringLiteral("Saldo à Considerar :  ( B )"), r);
    b.expression({130, y, 30, 4.5}, [](const Context &c) { return valor(campo(c, "SALDO")); }, v);
    b.text({60, y + 4.5, 70, 4.5}, QStringLiteral("Cheques à Compensar :  ( C )"), r);
    // The sign was already applied by Preparar, so the amount is added as it stands in the sums
    // below, whether cheques are to lower or raise the balance.
    b.expression({130, y + 4.5, 30, 4.5}, [this](const Context &) { return reais(vChequeACompensar); },
                 v);
    b.text({60, y + 9, 70, 4.5}, QStringLiteral("Saldo Conta Corrente (A+B+C) :"), r);
    b.expression(
        {130, y + 9, 30, 4.5},
        [this](const Context &c) { return reais(campo(c, "SALDO") + vChequeACompensar); },
        bold(8, kDir), [this, vermelhoSeNegativo](const Context &c) {
            // The colour is judged on the same sum that the expression above prints. The two are
            // written out separately, so a change to one has to be made in the other.
            return vermelhoSeNegativo(campo(c, "SALDO") + vChequeACompensar);
        });
    b.text({60, y + 13.5, 70, 4.5}, QStringLiteral("Valor à Conciliar  ( D )"), r);
    b.expression({130, y + 13.5, 30, 4.5},
                 [this](const Context &) { return valor(vValorAConciliar); }, v);
    b.text({60, y + 18, 70, 4.5}, QStringLiteral("Saldo Conta Corrente (X+D) :  ( X )"), r);
    b.expression({130, y + 18, 30, 4.5},
                 [this](const Context &c) {
                     // X is the result two lines up, to which D is added. With SALDO 1000, cheques
                     // of -200 and -50 still to reconcile, this prints R$ 750,00.
                     return reais(campo(c, "SALDO") + vChequeACompensar + vValorAConciliar);
                 },
                 bold(8, kDir), [this, vermelhoSeNegativo](const Context &c) {
                     return vermelhoSeNegativo(campo(c, "SALDO") + vChequeACompensar
                                               + vValorAConciliar);
                 });
}

// Closes the detailed layouts with the signature lines and the two lists. The lists are memos
// filled at print time, as their number of lines is known only after Preparar.
void TfRelExtratoBancario::blocosFinais(Definition &r)
{
    Band &s = r.addBand(BandType::Summary, 40);
    s.text({10, 8, 70, 4.5}, QStringLiteral("______________________________"), plain(8));
    s.text({10, 12.5, 70, 4.5}, QStringLiteral("CONFERÊNCIA "), bold(8));
    s.text({110, 8, 70, 4.5}, QStringLiteral("______________________________"), plain(8));
    s.text({110, 12.5, 70, 4.5}, QStringLiteral("APROVAÇÃO"), bold(8));
    s.text({0, 20, 190, 5}, QStringLiteral("Cheques Emitidos à Compensar"), bold(9));
    s.text({0, 25, 190, 4.5},
           QStringLiteral("Nº Cheque         Valor       Emissão     Vencimento   Nominal"), bold(8));
    // The list lines are padded with spaces into columns by Preparar, and those columns line up
    // only in a font whose characters all have the same width.
    TextStyle mono = plain(8, Qt::AlignLeft | Qt::AlignTop);
    mono.family = QStringLiteral("Liberation Mono");
    mono.wrap = true;
    Memo &cheques = s.memo({0, 30, 190, 4}, mono);
    Band &s2 = r.addBand(BandType::Summary, 14);
    s2.text({0, 1, 190, 5}, QStringLiteral("Contas a Pagar a Conciliar"), bold(9));
    s2.text({0, 6, 190, 4.5},
            QStringLiteral("Nº Documento                     Valor       Data        Descrição"),
            bold(8));
    Memo &conciliar = s2.memo({0, 11, 190, 4}, mono);
    // The lists are empty while the layout is built, so each memo takes its lines just before its
    // band prints. The lambdas keep references to memos inside the bands, which means bands and
    // memos must not move in memory once created.
    s.beforePrint = [this, &cheques](bool &) { cheques.Lines = linhasCheques; };
    s2.beforePrint = [this, &conciliar](bool &) { conciliar.Lines = linhasAConciliar; };
}

// Builds the credit and debit statement for option 0 (porDia true) or option 1. Columns and detail
// are common; by day there is a group on DATA_EXTRATO whose footer holds totals and balances,
// otherwise a single summary band holds the balances.
void TfRelExtratoBancario::montarDetalhado(Definition &r, bool porDia)
{
    tituloConta(r,
                porDia ? QStringLiteral("Extrato Bancário - Créditos e Débitos - Agrupado por dia")
                       : QStringLiteral("Extrato Bancário - Créditos e Débitos - Agrupado por periodo"),
                190);
    Band &cab = r.addBand(BandType::ColumnHeader, 12);
    cab.text({110, 0.5, 50, 4.5}, QStringLiteral("Saldo Anterior :  ( A )"), bold(8));
    cab.expression({160, 0.5, 30, 4.5},
                   [this](const Context &) { return reais(vSaldoAnteior); },
                   bold(8, kDir));
    const TextStyle t = bold(8);
    cab.text({0, 6, 18, 5}, QStringLiteral("Data"), t);
    cab.text({19, 6, 32, 5}, QStringLiteral("Nº Documento"), t);
    cab.text({52, 6, 76, 5}, QStringLiteral("Descrição"), t);
    cab.text({129, 6, 22, 5}, QStringLiteral("Valor Crédito"), bold(8, kDir));
    cab.text({152, 6, 22, 5}, QStringLiteral("Valor Débito"), bold(8, kDir));
    cab.text({175, 6, 15, 5}, QStringLiteral("Nº Cheque"), bold(8, kDir));
    cab.line({0, 11.5, 190, 11.5});
    // The header band is almost flat and prints nothing; it opens the daily group that the footer
    // further down closes. Both have to name the same field, DATA_EXTRATO.
    if (porDia) {
        Band &g = r.addBand(BandType::GroupHeader, 0.5, QStringLiteral("DATA_EXTRATO"));
        Q_UNUSED(g);
    }
    Band &d = r.addBand(BandType::Detail, 4.5);
    const TextStyle p = plain(8);
    d.field({0, 0, 18, 4.5}, QStringLiteral("DATA_EXTRATO"), p);
    d.field({19, 0, 32, 4.5}, QStringLiteral("DOCUMENTO"), p);
    d.field({52, 0, 76, 4.5}, QStringLiteral("DESCRICAO"), p);
    // A row prints only its own side.
    d.expression({129, 0, 22, 4.5},
                 [](const Context &c) {
                     // TIPO is trimmed because a fixed-width column may arrive padded with blanks.
                     // Exactly "C" is a credit; a row with another value, or with none, is treated
                     // as a debit by the next expression, so each row fills one of the two
                     // columns.
                     return c.text(QStringLiteral("TIPO")).trimmed() == QLatin1String("C")
                                ? valor(campo(c, "VALOR_CREDITO"))
                                : QString();
                 },
                 plain(8, kDir));
    d.expression({152, 0, 22, 4.5},
                 [](const Context &c) {
                     return c.text(QStringLiteral("TIPO")).trimmed() == QLatin1String("C")
                                ? QString()
                                : valor(campo(c, "VALOR_DEBITO"));
                 },
                 plain(8, kDir));
    d.expression({175, 0, 15, 4.5},
                 [](const Context &c) {
                     // Entries without a cheque carry 0 or null here, and both leave the cell
                     // blank. A real number is filled up to six digits: 123 prints as 000123.
                     const int n = c.value(QStringLiteral("NUM_CHEQUE")).toInt();
                     return n > 0 ? Format::formatFloat(QStringLiteral("000000"), n) : QString();
                 },
                 plain(8, kDir));
    if (porDia) {
        // The height has to hold the whole balance block: it starts at 11 and has five lines of
        // 4.5, which ends at 33.5. Another line in blocoSaldos needs a taller band here and in the
        // summary below, where it ends at 24.5 of 26.
        Band &f = r.addBand(BandType::GroupFooter, 34, QStringLiteral("DATA_EXTRATO"));
        f.line({0, 0.5, 190, 0.5});
        f.text({60, 1, 40, 4.5}, QStringLiteral("Total crédito Dia : "), bold(8));
        // The sum reads the field and not the printed cell, so it counts VALOR_CREDITO of each row
        // in the day whatever its TIPO says. The debit total works in the same way.
        f.sum({129, 1, 22, 4.5}, QStringLiteral("VALOR_CREDITO"), QStringLiteral("#,##0.00"),
              bold(8, kDir));
        f.text({60, 5.5, 40, 4.5}, QStringLiteral("Total dédito Dia : "), bold(8));
        f.sum({152, 5.5, 22, 4.5}, QStringLiteral("VALOR_DEBITO"), QStringLiteral("#,##0.00"),
              bold(8, kDir));
        blocoSaldos(f, 11, false);
    } else {
        Band &s = r.addBand(BandType::Summary, 26);
        s.line({0, 0.5, 190, 0.5});
        blocoSaldos(s, 2, true);
    }
    blocosFinais(r);
}

// Builds the wide layout of option 2, grouped by day. Preparar loads its rows without the
// CONCILIADO condition, so reconciled and open entries appear together, and it has neither the
// balance block nor the closing lists.
void TfRelExtratoBancario::montarPlanoConta()
{
    Definition &r = RLReportPlanoConta;
    tituloConta(r, QStringLiteral("Extrato Bancário - Plano de Contas"), 277);
    Band &cab = r.addBand(BandType::ColumnHeader, 6);
    const TextStyle t = bold(8);
    cab.text({0, 0.5, 18, 5}, QStringLiteral("Data"), t);
    cab.text({19, 0.5, 32, 5}, QStringLiteral("Nº Documento"), t);
    cab.text({52, 0.5, 80, 5}, QStringLiteral("Descrição"), t);
    cab.text({133, 0.5, 70, 5}, QStringLiteral("Plano de Conta"), t);
    cab.text({204, 0.5, 24, 5}, QStringLiteral("Valor Crédito"), bold(8, kDir));
    cab.text({229, 0.5, 24, 5}, QStringLiteral("Valor Débito"), bold(8, kDir));
    cab.text({254, 0.5, 23, 5}, QStringLiteral("Nº Cheque"), bold(8, kDir));
    cab.line({0, 5.8, 277, 5.8});
    r.addBand(BandType::GroupHeader, 0.5, QStringLiteral("DATA_EXTRATO"));
    Band &d = r.addBand(BandType::Detail, 4.5);
    const TextStyle p = plain(8);
    d.field({0, 0, 18, 4.5}, QStringLiteral("DATA_EXTRATO"), p);
    d.field({19, 0, 32, 4.5}, QStringLiteral("DOCUMENTO"), p);
    d.field({52, 0, 80, 4.5}, QStringLiteral("DESCRICAO"), p);
    d.expression({133, 0, 70, 4.5},
                 [](const Context &c) {
                     // Code and description are joined for display only. The separator is written
                     // even when both are empty, so a row without an entry shows just the dash.
                     return c.text(QStringLiteral("PLANOCONTA_CONTA")) + QStringLiteral(" - ")
                            + c.text(QStringLiteral("PLANOCONTA_DESCRICAO"));
                 },
                 p);
    d.expression({204, 0, 24, 4.5},
                 [](const Context &c) {
                     return c.text(QStringLiteral("TIPO")).trimmed() == QLatin1String("C")
                                ? valor(campo(c, "VALOR_CREDITO"))
                                : QString();
                 },
                 plain(8, kDir));
    d.expression({229, 0, 24, 4.5},
                 [](const Context &c) {
                     return c.text(QStringLiteral("TIPO")).trimmed() == QLatin1String("C")
                                ? QString()
                                : valor(campo(c, "VALOR_DEBITO"));
                 },
                 plain(8, kDir));
    d.expression({254, 0, 23, 4.5},
                 [](const Context &c) {
                     const int n = c.value(QStringLiteral("NUM_CHEQUE")).toInt();
                     return n > 0 ? Format::formatFloat(QStringLiteral("000000"), n) : QString();
                 },
                 plain(8, kDir));
    Band &f = r.addBand(BandType::GroupFooter, 11, QStringLiteral("DATA_EXTRATO"));
    f.line({0, 0.5, 277, 0.5});
    f.text({133, 1, 40, 4.5}, QStringLiteral("Total crédito Dia : "), bold(8));
    f.sum({204, 1, 24, 4.5}, QStringLiteral("VALOR_CREDITO"), QStringLiteral("#,##0.00"),
          bold(8, kDir));
    f.text({133, 5.5, 40, 4.5}, QStringLiteral("Total dédito Dia : "), bold(8));
    f.sum({229, 5.5, 24, 4.5}, QStringLiteral("VALOR_DEBITO"), QStringLiteral("#,##0.00"),
          bold(8, kDir));
    f.text({0, 1, 22, 4.5}, QStringLiteral("Saldo Dia : "), bold(8));
    // SALDO is shown as a plain field and not summed: it is already a balance, and adding it over
    // the day's rows would multiply it.
    f.field({22, 1, 30, 4.5}, QStringLiteral("SALDO"), plain(8, kDir), QStringLiteral("#,##0.00"));
}

// Builds options 3 and 4, which differ only in heading, column title and the field named by
// campoTexto. Debit comes before credit here, the reverse of the other layouts, so take care when
// copying column positions between them.
void TfRelExtratoBancario::montarAgrupado(Definition &r, const QString &titulo,
                                          const QString &coluna, const char *campoTexto)
{
    tituloConta(r, titulo, 190);
    Band &cab = r.addBand(BandType::ColumnHeader, 6);
    cab.text({0, 0.5, 22, 5}, QStringLiteral("Data/Hora"), bold(8));
    cab.text({23, 0.5, 110, 5}, coluna, bold(8));
    cab.text({134, 0.5, 27, 5}, QStringLiteral("Valor Débito"), bold(8, kDir));
    cab.text({162, 0.5, 28, 5}, QStringLiteral("Valor Crédito"), bold(8, kDir));
    cab.line({0, 5.8, 190, 5.8});
    r.addBand(BandType::GroupHeader, 0.5, QStringLiteral("DATA_EXTRATO"));
    Band &d = r.addBand(BandType::Detail, 4.5);
    d.field({0, 0, 22, 4.5}, QStringLiteral("DATA_EXTRATO"), plain(8));
    d.field({23, 0, 110, 4.5}, QString::fromLatin1(campoTexto), plain(8));
    // There is no test of TIPO: a row here is a sum of several entries and can hold both a debit
    // and a credit, so both columns are printed.
    d.field({134, 0, 27, 4.5}, QStringLiteral("VALOR_DEBITO"), plain(8, kDir),
            QStringLiteral("#,##0.00"));
    d.field({162, 0, 28, 4.5}, QStringLiteral("VALOR_CREDITO"), plain(8, kDir),
            QStringLiteral("#,##0.00"));
    Band &f = r.addBand(BandType::GroupFooter, 11, QStringLiteral("DATA_EXTRATO"));
    f.line({0, 0.5, 190, 0.5});
    f.text({80, 1, 40, 4.5}, QStringLiteral("Total dédito Dia : "), bold(8));
    f.sum({134, 1, 27, 4.5}, QStringLiteral("VALOR_DEBITO"), QStringLiteral("#,##0.00"),
          bold(8, kDir));
    f.text({80, 5.5, 40, 4.5}, QStringLiteral("Total crédito Dia : "), bold(8));
    f.sum({162, 5.5, 28, 4.5}, QStringLiteral("VALOR_CREDITO"), QStringLiteral("#,##0.00"),
          bold(8, kDir));
    f.text({0, 1, 22, 4.5}, QStringLiteral("Saldo Dia : "), bold(8));
    f.field({22, 1, 30, 4.5}, QStringLiteral("SALDO"), plain(8, kDir), QStringLiteral("#,##0.00"));
}

// Option 0 and anything outside 1 to 4 fall to RLReport. Preparar splits the options differently,
// so 5 would load sums by entry yet select the daily layout; callers have to keep to the positions
// of opcoes().
const Definition &TfRelExtratoBancario::layout() const
{
    switch (m_opcao) {
    case 1:
        return RLReport1;
    case 2:
        return RLReportPlanoConta;
    case 3:
        return RLReportExtratoAgrupado;
    case 4:
        return RLReportAgrupadoPlanoConta;
    default:
        return RLReport;
    }
}

// Loads everything the chosen layout prints, in three steps: the balances, the rows with their
// title texts and, for options 0 and 1 only, the cheques and the entries still to reconcile. The
// queries differ by option, but each must leave its rows in cdsExtratoBancario, with the bank and
// account fields the title reads.
bool TfRelExtratoBancario::Preparar(int opcao, const QDate &inicio, const QDate &fim, int idConta,
                                    int idEmpresa)
{
    // Stored before anything is loaded, so after a false result layout() already answers for the
    // new option, while the title texts and lists are still those of an earlier call.
    m_opcao = opcao;
    vSaldoAnteior = bankingData().SelecionaUltimoSaldoContaDia(idConta, inicio);
    vChequeACompensar = financeReportsData().PegarValorChequeACompensarConta(idConta, idEmpresa, fim);
    // A condition to be appended to a query that already has a where clause, hence the leading
    // "and". It limits the rows to one account of one company.
    const QString conta =
        QStringLiteral(" and BC.id_empresa = %1 and BC.ID = %2").arg(idEmpresa).arg(idConta);
    bool achou = false;
    // Options 0 and 1 read the same reconciled rows and differ only in how they are laid out. The
    // later options take entries in either state.
    if (opcao <= 1)
        achou = financeReportsData().SelecionaRelExtatoBancario(
            inicio, fim, conta + QStringLiteral(" and bce.CONCILIADO = 'S' "));
    else if (opcao == 2)
        achou = financeReportsData().SelecionaRelExtatoBancario(inicio, fim, conta);
    else if (opcao == 3)
        achou = financeReportsData().SelecionaRelExtatoBancarioAgrupadoDescricao(inicio, fim, conta);
    else
        achou = financeReportsData().SelecionaRelExtatoBancarioAgrupadoPlanoConta(inicio, fim, conta);
    if (!achou) {
        Messages::information(QStringLiteral("Nenhum registro foi localizado."));
        return false;
    }
    ClientDataSet *ds = financeReportsData().cdsExtratoBancario;
    ds->first();
    // One row is enough for the title, since the condition above admits a single account and its
    // bank data repeat on each row.
    sBanco = ds->fieldByName(QStringLiteral("NOME"))->asString();
    sAgencia = ds->fieldByName(QStringLiteral("AGENCIA"))->asString();
    sConta = ds->fieldByName(QStringLiteral("NUM_CONTA"))->asString();
    sCorrentista = ds->fieldByName(QStringLiteral("CORRENTISTA"))->asString();
    sPeriodo = QStringLiteral("Período de : ") + Format::formatDate(QStringLiteral("dd/mm/yyyy"), inicio)
               + QStringLiteral(" à ") + Format::formatDate(QStringLiteral("dd/mm/yyyy"), fim);
    // The remaining layouts have no balance block and no closing lists. They leave here with
    // vValorAConciliar and the lists untouched, which does no harm as none of them prints those
    // members.
    if (opcao > 1)
        return true;

    // Checks that the settings are open before reading the field. Closed settings, an empty value
    // or anything but "S" mean that cheques are added and not subtracted.
    const bool subtrair = clientSession().cdsConfiguracoesGerais->active()
        && clientSession()
                .cdsConfiguracoesGerais->fieldByName(QStringLiteral("SUBTRAIR_CHEQUE_PRE"))
                ->asString()
                .trimmed()
            == QLatin1String("S");
    const double sinal = subtrair ? -1 : 1;
    // With the setting at "S", cheques of 300 become -300 and a SALDO of 1000 gives 700; without
    // it the result is 1300. The listed cheques below take the same sign, so the list agrees with
    // the total.
    vChequeACompensar *= sinal;
    // Cleared before the query, so an account without open cheques prints an empty block and not
    // the lines of the account prepared before it.
    linhasCheques.clear();
    ClientDataSet *cheques = financeReportsData().cdsRelChequesEmitidos;
    if (financeReportsData().SelectionaRelChequeInternosEmitidosAteVencimento(
            QStringLiteral(" and CHT.ID_EMPRESA = %1 and CHT.ID_BANCO_CONTA = %2 "
                           " and CHI.STATUS = 'A' ")
                .arg(idEmpresa)
                .arg(idConta),
            QStringLiteral("Order by 5 "), fim)) {
        // A negative width pads on the right and a positive one on the left: the cheque number
        // fills 12 characters from the left, the amount 12 from the right. The heading in
        // blocosFinais is spaced by hand to match, so change them together.
        for (cheques->first(); !cheques->eof(); cheques->next())
            linhasCheques << QStringLiteral("%1 %2  %3  %4   %5")
                                 .arg(Format::formatFloat(QStringLiteral("000000"),
                                                          cheques->fieldByName(QStringLiteral("NUM_CHEQUE"))->asInteger()),
                                      -12)
                                 .arg(valor(sinal * cheques->fieldByName(QStringLiteral("VALOR"))->asFloat()), 12)
                                 .arg(Format::formatDate(QStringLiteral("dd/mm/yyyy"),
                                                         cheques->fieldByName(QStringLiteral("EMISSAO"))->asDate()))
                                 .arg(Format::formatDate(QStringLiteral("dd/mm/yyyy"),
                                                         cheques->fieldByName(QStringLiteral("VENCIMENTO"))->asDate()))
                                 .arg(cheques->fieldByName(QStringLiteral("NOMINAL_A"))->asString().toUpper());
    }
    clientSession().SelecionaEmpresa(idEmpresa);

    // Entries with a cheque number are left out, because cheques have their own total and list
    // above and would otherwise count twice. Both queries below use this same condition, so that
    // the list explains the total.
    const QString aConciliar = QStringLiteral(" and bce.num_cheque = 0   and BC.id_empresa = %1 "
                                              " and BC.ID = %2 and bce.CONCILIADO = 'N' ")
                                   .arg(idEmpresa)
                                   .arg(idConta);
    // The call returns the debits and leaves the credits in cdsAuxiliar. They must be read before
    // the list query further down, which loads that same dataset with other rows. Only the end
    // date is passed, so the start of the period does not limit the amount.
    const double debitos = financeReportsData().SelecionaSaldoTotalAComciliar(aConciliar, fim);
    const double creditos =
        financeReportsData().cdsAuxiliar->active() && !financeReportsData().cdsAuxiliar->isEmpty()
            ? financeReportsData().cdsAuxiliar->fieldByName(QStringLiteral("VALOR_CREDITO"))->asFloat()
            : 0;
    // Credits of 120.00 against debits of 170.50 give -50.50, a negative value when more is to go
    // out than to come in. Rounding to cents removes the residue of the subtraction before it
    // enters the balance.
    vValorAConciliar = Format::roundHalfAway(creditos - debitos, 2);
    linhasAConciliar.clear();
    ClientDataSet *aux = financeReportsData().cdsAuxiliar;
    // From here cdsAuxiliar holds one row per open entry. Each line shows credit minus debit, so a
    // debit of 80 is listed as -80,00, with the same sign convention as the total.
    if (financeReportsData().SelecionaRelExtatoBancarioTotalAConciliar(aConciliar, fim)) {
        for (aux->first(); !aux->eof(); aux->next())
            linhasAConciliar
                << QStringLiteral("%1 %2  %3  %4")
                       .arg(aux->fieldByName(QStringLiteral("DOCUMENTO"))->asString(), -30)
                       .arg(valor(aux->fieldByName(QStringLiteral("VALOR_CREDITO"))->asFloat()
                                  - aux->fieldByName(QStringLiteral("VALOR_DEBITO"))->asFloat()),
                            12)
                       .arg(Format::formatDate(QStringLiteral("dd/mm/yyyy"),
                                               aux->fieldByName(QStringLiteral("DATA"))->asDate()))
                       .arg(aux->fieldByName(QStringLiteral("DESCRICAO"))->asString());
    }
    return true;
}

// Previews the layout of the last option given to Preparar. The lambdas read the members now, so
// the object has to keep its state until the preview has rendered.
void TfRelExtratoBancario::Visualizar(QWidget *parent) const
{
    previewReport(layout(), parent);
}
