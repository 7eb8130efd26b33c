/*
 * Lays out the printed reports of payables: open instalments in simple and detailed form, payments
 * made, and totals per supplier type. Each constructor adds bands to one or more report
 * definitions and ties their cells to dataset fields by name; no query runs here, so the dataset
 * must offer those fields and come sorted by the field a layout groups on. Labels for the period
 * and filters, the term statistics and the memos are created blank, and their pointers are kept in
 * members for the caller to fill before printing. Small local functions build the title, the
 * detailed columns and the summary that several layouts share.
 */
#include "finance/accounts/payables/RelContasPagar.h"

#include "core/ReportBands.h"
#include "finance/accounts/reports/EstatisticaPrazo.h"
#include "platform/Format.h"
#include "platform/data/ClientDataSet.h"

using namespace Report;

namespace {

// The right edge for all landscape layouts here: a cell's left position plus its width should not
// pass it. The last detailed column, at 267 with a width of 10, ends exactly on it.
constexpr double kLargura = 277; // landscape

using Coluna = ColunaFormatada;

const TextStyle kDireita = plain(8, Qt::AlignRight | Qt::AlignVCenter);
const TextStyle kSoma = bold(8, Qt::AlignRight | Qt::AlignVCenter);

// One list feeds both bands, so a caption and its value cannot drift apart. Each entry gives the
// caption, field, left position, width and number format, with nullptr for no format. The rule is
// drawn at 5.8 to fit a header band 6 high.
void colunas(Band &cabecalho, Band &detalhe, std::initializer_list<Coluna> lista)
{
    adicionarColunas(cabecalho, detalhe, {lista.begin(), lista.size()});
    cabecalho.line({0, 5.8, kLargura, 5.8});
}

// The title band: the report's name (a label, so a caller may change it), the period and the
// filters.
Label *titulo(Definition &r, RotulosListaPagar &rot, const QString &texto)
{
    // The pointers to the two blank labels go into rot, so each layout needs its own set: a second
    // call with the same one would lose the first layout's labels.
    Band &t = r.addBand(BandType::Title, 20);
    Label *l = &t.label({0, 1, kLargura, 7}, texto, bold(12, Qt::AlignCenter));
    rot.periodo = &t.label({0, 8, kLargura, 5}, {}, plain(9, Qt::AlignCenter));
    rot.parametros = &t.label({0, 13.5, kLargura, 5}, {}, plain(8, Qt::AlignCenter));
    // Returned so that the grouped layout can later change its heading from due date to issue
    // date.
    return l;
}

// The summary of a payables list: count, sums, the average term and the term statistics.
void resumo(Definition &r, RotulosListaPagar &rot)
{
    // Height 34 leaves room for the second row of statistics, which starts at 26 and is 5 high.
    // More rows would need a taller band.
    Band &b = r.addBand(BandType::Summary, 34);
    b.line({0, 0.5, kLargura, 0.5});
    b.expression(
        {0, 1.5, 70, 5},
        [](const Context &c) {
            // Counts the rows of the whole dataset, and prints 0 when the report has none
            // attached.
            return QStringLiteral("Quantidade de registros : %1").arg(c.dataSet ? c.dataSet->recordCount() : 0);
        },
        bold(8));
    // Each caption is paired with the field it sums. The fields starting with x are not columns of
    // the payables select, so the dataset has to supply them itself.
    const std::pair<const char *, const char *> somas[] = {
        {"Saldo à Pagar : ", "xSaldoAPagar"},
        {"Total V.Original : ", "VALOR"},
        {"Total à Pagar    :", "xTotalAPagar"},
        {"Total Pago      : ", "xTotal_Pago"},
    };
    // The four pairs start at 72, 123, 174 and 225. The last sum ends at 225 + 28 + 22 = 275,
    // inside the width of 277, so a fifth pair would not fit on this line.
    double x = 72;
    for (const auto &[texto, campo] : somas) {
        // The captions hold accented letters, which take two bytes each in UTF-8, so fromLatin1()
        // would print them wrongly. The field names are plain ASCII.
        b.text({x, 1.5, 28, 5}, QString::fromUtf8(texto), kSoma);
        b.sum({x + 28, 1.5, 22, 5}, QString::fromLatin1(campo), QStringLiteral("#,##0.00"), kSoma);
        x += 51;
    }
    b.expression(
        {0, 7.5, 70, 5},
        [](const Context &c) {
            // Worked out when the report prints, over the dataset it has then, and shown without
            // decimals: an average of 27.6 days prints as 28.
            return QStringLiteral("Média do prazo : %1")
                .arg(QString::number(EstatisticaPrazo::media(c.dataSet), 'f', 0));
        },
        bold(8));
    b.text({0, 14, 60, 5}, QStringLiteral("Estatística de Prazo :"), bold(9));
    // At least eight names are expected here, in the same order in which the caller fills
    // rot.prazos.
    const QStringList nomes = EstatisticaPrazo::rotulos();
    for (int i = 0; i < 8; ++i) {
        // Four cells to a row, in two rows. Cell 5, for example, has 5 % 4 = 1 and 5 / 4 = 1, so
        // it is placed at 69 across and 26 down.
        const double xi = (i % 4) * 69;
        const double yi = 20 + (i / 4) * 6;
        b.text({xi, yi, 34, 5}, nomes[i], kSoma);
        // Only the name is printed from here; the value stays blank until the caller sets this
        // label.
        rot.prazos[i] = &b.label({xi + 35, yi, 32, 5}, {}, plain(8, Qt::AlignRight | Qt::AlignVCenter));
    }
}

void linhasDetalhadas(Band &cabecalho, Band &detalhe)
{
    // Used by the plain detailed layout and by the one grouped by date. The group footer of the
    // latter repeats the positions 102, 121, 153 and 173 for its sums, so moving a money column
    // here means moving its sum there.
    colunas(cabecalho, detalhe,
            {{"Emissão", "DT_EMISSAO", 0, 18, nullptr},
             {"Nome", "NOMEFANTASIA", 19, 50, nullptr},
             {"Parcela", "xParcelaDe", 70, 12, nullptr},
             {"Vencimento", "DT_VENCIMENTO", 83, 18, nullptr},
             {"Valor Parc.", "VALOR", 102, 18, "#,##0.00"},
             {"Saldo", "xSaldoAPagar", 121, 18, "#,##0.00"},
             {"ID Forn.", "ID_FORNECEDOR", 140, 12, nullptr},
             {"Total a Pagar", "xTotalAPagar", 153, 19, "#,##0.00"},
             {"Total Pago", "xTotal_Pago", 173, 18, "#,##0.00"},
             {"Tipo Doc.", "TIPODEDOCUMENTOS", 192, 26, nullptr},
             {"Últ.Pagto.", "DT_ULT_PAGTO", 219, 18, nullptr},
             {"Nº Documento", "NUM_DOCUMENTO", 238, 28, nullptr},
             {"Prazo", "PRAZO", 267, 10, "0"}});
}

} // namespace

TfRelLancamentoAPagarSimples::TfRelLancamentoAPagarSimples(QObject *owner) : TfFormBaseRelatorio(owner)
{
    setObjectName(QStringLiteral("fRelLancamentoAPagarSimples"));
    RLReport.orientation = QPageLayout::Landscape;
    titulo(RLReport, rotulos, QStringLiteral("Relatório de Contas à Pagar - Simples"));
    Band &cabecalho = RLReport.addBand(BandType::ColumnHeader, 6);
    Band &detalhe = RLReport.addBand(BandType::Detail, 5);
    colunas(cabecalho, detalhe,
            {{"Nome", "NOMEFANTASIA", 0, 70, nullptr},
             {"Vencimento", "DT_VENCIMENTO", 71, 22, nullptr},
             {"Saldo", "xSaldoAPagar", 94, 24, "#,##0.00"},
             {"ID Forn.", "ID_FORNECEDOR", 120, 16, nullptr},
             {"Total a Pagar", "xTotalAPagar", 137, 26, "#,##0.00"},
             {"Tipo Documento", "TIPODEDOCUMENTOS", 166, 50, nullptr},
             {"Emissão", "DT_EMISSAO", 217, 22, nullptr},
             {"Prazo", "PRAZO", 240, 14, "0"}});
    resumo(RLReport, rotulos);
    // Second names for the labels that titulo() stored, so this can only come after it. Setting
    // either one changes the same label.
    RLPeriodo = rotulos.periodo;
    rlParametros = rotulos.parametros;
}

TfRelLancamentoAPagarDetalhado::TfRelLancamentoAPagarDetalhado(QObject *owner)
    : TfFormBaseRelatorio(owner)
{
    setObjectName(QStringLiteral("fRelLancamentoAPagarDetalhado"));
    // Every layout carries the same footer.
    rlSistema2 = rlSistema3 = rlSistema4 = rlSistema;
    // Brings the three layouts to the same page orientation and report title. The base report is
    // in the list for its orientation; its title is simply assigned to itself.
    for (Definition *r : {&RLReport, &RLReportAgrupadoFornecedor, &RLReportAgrupadoVencimento}) {
        r->orientation = QPageLayout::Landscape;
        r->title = RLReport.title;
    }
    adicionarCabecalho(RLReportAgrupadoFornecedor, kLargura);
    // The address of the pointer is passed, so that each extra layout can have its own footer
    // label in place of the shared one set above.
    adicionarRodape(RLReportAgrupadoFornecedor, kLargura, &rlSistema3);
    adicionarCabecalho(RLReportAgrupadoVencimento, kLargura);
    adicionarRodape(RLReportAgrupadoVencimento, kLargura, &rlSistema4);

    titulo(RLReport, rotulos, QStringLiteral("Relatório de Contas à Pagar - Detalhado"));
    Band &c1 = RLReport.addBand(BandType::ColumnHeader, 6);
    Band &d1 = RLReport.addBand(BandType::Detail, 5);
    linhasDetalhadas(c1, d1);
    // The summary fills the remaining labels of the same set that the title used, so both calls
    // must receive the same rotulos.
    resumo(RLReport, rotulos);

    // Grouped by supplier.
    titulo(RLReportAgrupadoFornecedor, rotulosFornecedor,
           QStringLiteral("Relatório de Contas à Pagar - Detalhado Agrupado por Fornecedor"));
    // The group changes with the trade name, so the rows must come sorted by it, or a supplier
    // would be printed in several pieces. The group footer below names the same field and has to
    // change with this one.
    Band &gf = RLReportAgrupadoFornecedor.addBand(BandType::GroupHeader, 12, QStringLiteral("NOMEFANTASIA"));
    gf.field({0, 1, 14, 5}, QStringLiteral("ID_FORNECEDOR"), bold(9));
    gf.field({15, 1, 90, 5}, QStringLiteral("NOMEFANTASIA"), bold(9));
    gf.field({106, 1, 35, 5}, QStringLiteral("FONE1"), plain(8));
    gf.field({142, 1, 35, 5}, QStringLiteral("CELULAR1"), plain(8));
    gf.field({178, 1, 99, 5}, QStringLiteral("EMAIL1"), plain(8));
    // Has no name column because the group header already shows the supplier.
    const Coluna porFornecedor[] = {
        {"Parcela", "xParcelaDe", 0, 12, nullptr},
        {"Vencimento", "DT_VENCIMENTO", 13, 18, nullptr},
        {"Valor Parc.", "VALOR", 32, 18, "#,##0.00"},
        {"Saldo", "xSaldoAPagar", 51, 18, "#,##0.00"},
        {"Total a Pagar", "xTotalAPagar", 70, 19, "#,##0.00"},
        {"Total Pago", "xTotal_Pago", 90, 18, "#,##0.00"},
        {"Tipo Doc.", "TIPODEDOCUMENTOS", 109, 28, nullptr},
        {"Últ.Pagto.", "DT_ULT_PAGTO", 138, 18, nullptr},
        {"Nº Documento", "NUM_DOCUMENTO", 157, 30, nullptr},
        {"Nº Nota", "NUM_NOTA", 188, 16, nullptr},
        {"Tipo N.F.", "xTipo_Lancamento", 205, 18, nullptr},
        {"Emissão", "DT_EMISSAO", 224, 18, nullptr},
        {"Prazo", "PRAZO", 243, 10, "0"},
    };
    Band &df = RLReportAgrupadoFornecedor.addBand(BandType::Detail, 5);
    // The captions go into the group header, 6.5 down and below the supplier's data, so they are
    // repeated for each supplier and this layout needs no column header band.
    adicionarColunas(gf, df, porFornecedor, 6.5);
    Band &rf = RLReportAgrupadoFornecedor.addBand(BandType::GroupFooter, 7, QStringLiteral("NOMEFANTASIA"));
    rf.line({0, 0.5, kLargura, 0.5}, 0.1);
    rf.text({0, 1, 30, 5}, QStringLiteral("Total do Fornecedor :"), bold(8));
    // The sums have the same left position and width as the columns they total: 32, 51, 70 and 90.
    rf.sum({32, 1, 18, 5}, QStringLiteral("VALOR"), QStringLiteral("#,##0.00"), kSoma);
    rf.sum({51, 1, 18, 5}, QStringLiteral("xSaldoAPagar"), QStringLiteral("#,##0.00"), kSoma);
    rf.sum({70, 1, 19, 5}, QStringLiteral("xTotalAPagar"), QStringLiteral("#,##0.00"), kSoma);
    rf.sum({90, 1, 18, 5}, QStringLiteral("xTotal_Pago"), QStringLiteral("#,##0.00"), kSoma);
    resumo(RLReportAgrupadoFornecedor, rotulosFornecedor);

    // Grouped by a date: due date, or issue date.
    RLTextoAgrupadoVencimento = titulo(RLReportAgrupadoVencimento, rotulosVencimento,
                                       QStringLiteral("Relatório de Contas à Pagar - Detalhado "
                                                      "Agrupado  por Vencimento"));
    // The band is kept in a member, and its field comes from m_campoGrupo, so that
    // agruparPorEmissao() can regroup the layout after it is built.
    m_grupoData = &RLReportAgrupadoVencimento.addBand(BandType::GroupHeader, 7, m_campoGrupo);
    RLVencimentoEmissao = &m_grupoData->label({0, 1, 25, 5}, QStringLiteral("Vencimento :"), bold(9));
    // Reads m_campoGrupo each time it prints, so it follows a later change to the issue date; a
    // field cell would stay with the name it was given here. The function holds this form's
    // pointer, so the form must live until printing is done.
    m_grupoData->expression({26, 1, 40, 5},
                            [this](const Context &c) { return c.text(m_campoGrupo); }, bold(9));
    Band &cv = RLReportAgrupadoVencimento.addBand(BandType::ColumnHeader, 6);
    Band &dv = RLReportAgrupadoVencimento.addBand(BandType::Detail, 5);
    linhasDetalhadas(cv, dv);
    // Must group on the same field as the header band, or the day's total would close at the wrong
    // row.
    Band &rv = RLReportAgrupadoVencimento.addBand(BandType::GroupFooter, 7, m_campoGrupo);
    rv.line({0, 0.5, kLargura, 0.5}, 0.1);
    rv.text({0, 1, 30, 5}, QStringLiteral("Total do Dia :"), bold(8));
    rv.sum({102, 1, 18, 5}, QStringLiteral("VALOR"), QStringLiteral("#,##0.00"), kSoma);
    rv.sum({121, 1, 18, 5}, QStringLiteral("xSaldoAPagar"), QStringLiteral("#,##0.00"), kSoma);
    rv.sum({153, 1, 19, 5}, QStringLiteral("xTotalAPagar"), QStringLiteral("#,##0.00"), kSoma);
    rv.sum({173, 1, 18, 5}, QStringLiteral("xTotal_Pago"), QStringLiteral("#,##0.00"), kSoma);
    resumo(RLReportAgrupadoVencimento, rotulosVencimento);
}

// Call it after construction and before printing, with the rows sorted by issue date. It alters
// only the layout grouped by date, and no method here turns it back to the due date.
void TfRelLancamentoAPagarDetalhado::agruparPorEmissao()
{
    m_campoGrupo = QStringLiteral("DT_EMISSAO");
    // Header and footer both hold their own copy of the field name, so both are changed. Changing
    // m_campoGrupo alone would give the new date in the heading but still break the groups on the
    // old one.
    for (const auto &b : RLReportAgrupadoVencimento.bands)
        if (b->type == BandType::GroupHeader || b->type == BandType::GroupFooter)
            b->groupField = m_campoGrupo;
    RLTextoAgrupadoVencimento->Caption =
        QStringLiteral("Relatório de Contas à Pagar - Detalhado Agrupado  por Emissão");
    RLVencimentoEmissao->Caption = QStringLiteral("Emissão :");
}

TfRelLancamentoAPagarPagos::TfRelLancamentoAPagarPagos(QObject *owner) : TfFormBaseRelatorio(owner)
{
    setObjectName(QStringLiteral("fRelLancamentoAPagarPagos"));
    rlSistema1 = rlSistema;
    const QString nome = QStringLiteral("Relatório de  Contas à Pagar - Pagos \"Agrupado por Dia\"");
    // As in the detailed report, the second layout takes its orientation and title here and then
    // its own header and footer.
    for (Definition *r : {&RLReport, &RlPorFornecedor}) {
        r->orientation = QPageLayout::Landscape;
        r->title = RLReport.title;
    }
    adicionarCabecalho(RlPorFornecedor, kLargura);
    adicionarRodape(RlPorFornecedor, kLargura, &rlSistema1);

    // Builds either layout, by day or by supplier, from one description. The labels and memos are
    // references to pointers, so each call stores the cells it creates in the members it was given
    // and the two layouts never share a cell.
    auto montar = [&](Definition &r, const QString &grupo, bool porFornecedor, Label *&periodo,
                      Label *&filtro, Label *&fornecedor, Memo *&tipos, Memo *&tiposForn) {
        Band &t = r.addBand(BandType::Title, 24);
        t.text({0, 1, kLargura, 7}, nome, bold(12, Qt::AlignCenter));
        periodo = &t.label({0, 8, kLargura, 5}, {}, plain(9, Qt::AlignCenter));
        fornecedor = &t.label({0, 13, kLargura, 5}, {}, plain(8, Qt::AlignCenter));
        filtro = &t.label({0, 18, kLargura, 5}, {}, plain(8, Qt::AlignCenter));
        // The rows must come sorted by grupo. The height of 13 holds the group's own line and,
        // from 7 down, the column captions.
        Band &g = r.addBand(BandType::GroupHeader, 13, grupo);
        if (porFornecedor) {
            g.field({0, 1, 14, 5}, QStringLiteral("ID_FORNECEDOR"), bold(9));
            g.field({15, 1, 120, 5}, QStringLiteral("RAZAOSOCIAL"), bold(9));
            g.field({136, 1, 80, 5}, QStringLiteral("NOMEACENTUADO"), plain(8));
        } else {
            g.text({0, 1, 30, 5}, QStringLiteral("Data Pagamento :"), bold(9));
            g.field({31, 1, 30, 5}, QStringLiteral("V_DT_PAGAMENTO"), bold(9));
        }
        // These columns end at 259, and the space from 260 to 277 is kept for the document number,
        // which only the supplier layout prints.
        const Coluna cols[] = {
            {"Vencimento", "DT_VENCIMENTO", 0, 18, nullptr},
            {"Saldo", "xSaldoAPagar", 19, 18, "#,##0.00"},
            {"Total a Pagar", "xTotalAPagar", 38, 19, "#,##0.00"},
            {"Total Pago", "xTotal_Pago", 58, 18, "#,##0.00"},
            {"Tipo Doc.", "TIPODEDOCUMENTOS", 77, 26, nullptr},
            {"Dt.Pagto.", "V_DT_PAGAMENTO", 104, 18, nullptr},
            {"ID", "ID_FORNECEDOR", 123, 10, nullptr},
            {"Razão Social", "RAZAOSOCIAL", 134, 52, nullptr},
            {"Valor Pago", "xValor_Pago", 187, 18, "#,##0.00"},
            {"Cidade", "NOMEACENTUADO", 206, 28, nullptr},
            {"Tipo Pagto.", "V_TIPODEPAGAMENTO", 235, 24, nullptr},
        };
        Band &d = r.addBand(BandType::Detail, 5);
        adicionarColunas(g, d, cols, 7);
        // Added by hand at the same height as the other captions, 7, and ending at 260 + 17 = 277.
        if (porFornecedor) {
            g.text({260, 7, 17, 5}, QStringLiteral("Documento"), bold(8));
            d.field({260, 0, 17, 5}, QStringLiteral("NUM_DOCUMENTO"), plain(8));
        }
        Band &rg = r.addBand(BandType::GroupFooter, 7, grupo);
        rg.line({0, 0.5, kLargura, 0.5}, 0.1);
        rg.text({130, 1, 56, 5},
                porFornecedor ? QStringLiteral("Total Pago do Período : ")
                              : QStringLiteral("Total Pago Dia : "),
                kSoma);
        // Only the value of the payment is totalled. The columns about the instalment would be
        // counted once for each of its payments: one instalment of 300 paid in two parts would add
        // 600.
        rg.sum({187, 1, 18, 5}, QStringLiteral("xValor_Pago"), QStringLiteral("#,##0.00"), kSoma);
        Band &s = r.addBand(BandType::Summary, 52);
        s.line({0, 0.5, kLargura, 0.5});
        s.expression(
            {0, 1.5, 70, 5},
            [](const Context &c) {
                // The rows are payments, so an instalment paid in two parts counts as two.
                return QStringLiteral("Quantidade de registros : %1").arg(c.dataSet ? c.dataSet->recordCount() : 0);
            },
            bold(8));
        const std::pair<const char *, const char *> somas[] = {
            {"Total Juros :", "xValor_Juros"},
            {"Total Geral Pago : ", "xValor_Pago"},
            {"Total Mora :", "xValor_Mora"},
            {"Total Desconto : ", "xValor_Desconto"},
        };
        double x = 72;
        for (const auto &[texto, campo] : somas) {
            s.text({x, 1.5, 28, 5}, QString::fromUtf8(texto), kSoma);
            s.sum({x + 28, 1.5, 22, 5}, QString::fromLatin1(campo), QStringLiteral("#,##0.00"), kSoma);
            x += 51;
        }
        s.text({0, 9, 120, 5}, QStringLiteral("Resumo do Tipos de Pagamentos :"), bold(9));
        // Both memos are blank boxes side by side, 36 high from 15 down, which fills the band of
        // 52. The caller writes the two summaries into them.
        tipos = &s.memo({0, 15, 130, 36}, plain(8));
        s.text({140, 9, 137, 5}, QStringLiteral("Resumo do Tipos de Fornecedor / Contas a Pagar :"), bold(9));
        tiposForn = &s.memo({140, 15, 137, 36}, plain(8));
    };
    // The argument order is period, filter, supplier, while on paper the supplier line is above
    // the filter line.
    montar(RLReport, QStringLiteral("V_DT_PAGAMENTO"), false, RLPeriodoDetalhadoCobrancaPagos,
           rlFiltroCobrancaPagos, rlClienteVendedorCobrancaPagos, RLMemoTipoPagamento,
           RLMemoTipoContasPagar);
    // For the same reason RLLabel18 comes before RLLabel17 here: it is the filter label, the lower
    // of the two.
    montar(RlPorFornecedor, QStringLiteral("ID_FORNECEDOR"), true, RLLabel16, RLLabel18, RLLabel17,
           RLMemo1, RLMemo2);
}

TfRelTipoFornecResumo::TfRelTipoFornecResumo(QObject *owner) : TfFormBaseRelatorio(owner)
{
    setObjectName(QStringLiteral("fRelTipoFornecResumo"));
    // Holds the shared footer label until adicionarRodape() receives its address for the second
    // layout.
    rlSistema1 = rlSistema;
    // Two layouts in one form: RLReport prints what was paid, RLReportPagar what is payable, what
    // of it was paid and the balance. Both are 190 wide and have their own period label, so the
    // caller must fill the one it prints.
    RLReportPagar.title = RLReport.title;
    adicionarCabecalho(RLReportPagar, 190);
    adicionarRodape(RLReportPagar, 190, &rlSistema1);

    Band &t = RLReport.addBand(BandType::Title, 15);
    t.text({0, 1, 190, 7}, QStringLiteral("Contas Pagas por Tipo de Fornecedor - Resumido"),
           bold(12, Qt::AlignCenter));
    rlPeriodo = &t.label({0, 8, 190, 5}, {}, plain(9, Qt::AlignCenter));
    Band &c = RLReport.addBand(BandType::ColumnHeader, 6);
    Band &d = RLReport.addBand(BandType::Detail, 5);
    c.text({0, 0.5, 110, 5}, QStringLiteral("Tipo de Fornecedor"), bold(8));
    c.text({121, 0.5, 30, 5}, QStringLiteral("Valor Pago"), bold(8, Qt::AlignRight | Qt::AlignVCenter));
    c.line({0, 5.8, 190, 5.8});
    d.field({0, 0, 110, 5}, QStringLiteral("DESCRICAO"), plain(8));
    // Reads the column that SelecionaResumoTipoFornecedor() names valorpago.
    d.field({121, 0, 30, 5}, QStringLiteral("VALORPAGO"), kDireita, QStringLiteral("#,##0.00"));
    Band &s = RLReport.addBand(BandType::Summary, 8);
    s.line({0, 0.5, 190, 0.5});
    s.text({60, 1.5, 60, 5}, QStringLiteral("Total Geral : "), kSoma);
    s.sum({121, 1.5, 30, 5}, QStringLiteral("VALORPAGO"), QStringLiteral("#,##0.00"), kSoma);

    Band &tp = RLReportPagar.addBand(BandType::Title, 15);
    tp.text({0, 1, 190, 7}, QStringLiteral("Contas à Pagar por Tipo de Fornecedor - Resumido"),
            bold(12, Qt::AlignCenter));
    rlPeriodoPagar = &tp.label({0, 8, 190, 5}, {}, plain(9, Qt::AlignCenter));
    Band &cp = RLReportPagar.addBand(BandType::ColumnHeader, 6);
    Band &dp = RLReportPagar.addBand(BandType::Detail, 5);
    cp.text({0, 0.5, 80, 5}, QStringLiteral("Tipo de Fornecedor"), bold(8));
    cp.text({81, 0.5, 34, 5}, QStringLiteral("Valor à Pagar"), bold(8, Qt::AlignRight | Qt::AlignVCenter));
    cp.text({116, 0.5, 34, 5}, QStringLiteral("Já Pago"), bold(8, Qt::AlignRight | Qt::AlignVCenter));
    cp.text({151, 0.5, 34, 5}, QStringLiteral("Saldo"), bold(8, Qt::AlignRight | Qt::AlignVCenter));
    cp.line({0, 5.8, 190, 5.8});
    dp.field({0, 0, 80, 5}, QStringLiteral("DESCRICAO"), plain(8));
    // The same field name as in the first layout, but here it is printed as the amount payable,
    // with TOTALPAGOVENC as the part already paid.
    dp.field({81, 0, 34, 5}, QStringLiteral("VALORPAGO"), kDireita, QStringLiteral("#,##0.00"));
    dp.field({116, 0, 34, 5}, QStringLiteral("TOTALPAGOVENC"), kDireita, QStringLiteral("#,##0.00"));
    dp.expression(
        {151, 0, 34, 5},
        [](const Context &c) {
            // The balance is not a field of the dataset, so it is worked out for each row as it
            // prints: 1000 payable with 400 paid gives 600.
            return Format::formatFloat(QStringLiteral("#,##0.00"),
                                       c.value(QStringLiteral("VALORPAGO")).toDouble()
                                           - c.value(QStringLiteral("TOTALPAGOVENC")).toDouble());
        },
        kDireita);
    Band &sp = RLReportPagar.addBand(BandType::Summary, 8);
    sp.line({0, 0.5, 190, 0.5});
    sp.text({0, 1.5, 80, 5}, QStringLiteral("Total Geral : "), kSoma);
    sp.sum({81, 1.5, 34, 5}, QStringLiteral("VALORPAGO"), QStringLiteral("#,##0.00"), kSoma);
    sp.sum({116, 1.5, 34, 5}, QStringLiteral("TOTALPAGOVENC"), QStringLiteral("#,##0.00"), kSoma);
    sp.expression(
        {151, 1.5, 34, 5},
        [](const Context &c) {
            // A sum cell needs a field to add up, and the balance has none, so the rows are gone
            // through here. Rows of 1000 with 400 paid and 500 with 500 paid give 600 + 0 = 600,
            // which agrees with the totals beside it, 1500 - 900.
            double saldo = 0;
            if (const ClientDataSet *ds = c.dataSet) {
                const Field *v = ds->findField(QStringLiteral("VALORPAGO"));
                const Field *p = ds->findField(QStringLiteral("TOTALPAGOVENC"));
                // The fields are looked up once, before the loop. If either is absent the loop
                // does not start and the total prints as zero, as it does without a dataset.
                for (int r = 0; v && p && r < ds->recordCount(); ++r)
                    saldo += ds->valueAt(r, v).toDouble() - ds->valueAt(r, p).toDouble();
            }
            return Format::formatFloat(QStringLiteral("#,##0.00"), saldo);
        },
        kSoma);
}
