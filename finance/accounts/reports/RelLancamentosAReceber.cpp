/*
 * Builds the page layouts of the receivables reports as bands of captions, fields and sums, in
 * constructors that run before any data is attached. The list layouts share helpers for the title
 * lines, the totals and the term statistics, and one column table feeds both headings and values
 * so that they line up. Texts known only after the query stay as label pointers that the caller
 * fills before printing. Expressions and the default-rate handler read the dataset at print time,
 * so setDataSet and the variant methods must be called between construction and printing.
 */
#include "finance/accounts/reports/RelLancamentosAReceber.h"

#include "finance/accounts/reports/EstatisticaPrazo.h"
#include "data/BusinessClock.h"
#include "platform/Format.h"
#include "platform/data/ClientDataSet.h"
#include "platform/data/Field.h"

#include <algorithm>
#include <cmath>

using namespace Report;

namespace {

// Right edge of the landscape layouts, as kRetrato is of the portrait ones. Column tables have to
// end by it: the last column of the detailed listing starts at 261 and is 16 wide, which gives
// exactly 277.
constexpr double kPaisagem = 277;
constexpr double kRetrato = 190;
// For sums only. The column tables repeat the same pattern as a plain literal, because Coluna
// holds const char pointers, so a change of the money format has to be made in both places.
const QString kMoeda = QStringLiteral("#,##0.00");

// One column of a list, read once for its heading and once for its value. It stores bare pointers
// and copies nothing, so it is meant for string literals. A width of 0 makes titulos and campos
// skip the column.
struct Coluna
{
    // The heading may hold accents and is decoded as UTF-8; the field name is decoded as Latin-1,
    // so it should stay plain ASCII.
    const char *titulo, *campo;
    double x, w;
    const char *formato; // a number pattern: right-aligned
};

// The heading takes the alignment of its values, so a caption stands over the right edge of its
// numbers and over the left edge of its texts.
TextStyle estiloTitulo(const Coluna &c)
{
    return c.formato ? bold(7, Qt::AlignRight | Qt::AlignVCenter) : bold(7);
}

TextStyle estiloValor(const Coluna &c)
{
    return c.formato ? plain(7, Qt::AlignRight | Qt::AlignVCenter) : plain(7);
}

// The height is a parameter because headings may stand alone in a column header band or below
// other lines in a group header. In that second case they repeat with each group.
void titulos(Band &b, double y, std::initializer_list<Coluna> cols)
{
    for (const Coluna &c : cols)
        if (c.w > 0)
            b.text({c.x, y, c.w, 4.5}, QString::fromUtf8(c.titulo), estiloTitulo(c));
}

// Values start at the top of the detail band, at the same x and width as the headings. A column
// without a number pattern passes an empty format.
void campos(Band &b, std::initializer_list<Coluna> cols)
{
    for (const Coluna &c : cols)
        if (c.w > 0)
            b.field({c.x, 0, c.w, 4.5}, QString::fromLatin1(c.campo), estiloValor(c),
                c.formato ? QString::fromLatin1(c.formato) : QString());
}

// The report's name with its period, customer-and-seller and filter lines, in a title or a
// column header band (a header repeats on every page).
Label *cabecalhoLista(Definition &r, RotulosListaReceber &rot, const QString &texto, double largura,
                      BandType tipo = BandType::Title)
{
    // The band ends where the filter line ends: 16.5 + 4.5 = 21. The three lines below the title
    // start empty and reach the caller through rot; the title label is returned so that a variant
    // can change its text later.
    Band &t = r.addBand(tipo, 21);
    Label *l = &t.label({0, 1, largura, 6}, texto, bold(11, Qt::AlignCenter));
    rot.periodo = &t.label({0, 7.5, largura, 4.5}, {}, plain(8, Qt::AlignCenter));
    rot.clienteVendedor = &t.label({0, 12, largura, 4.5}, {}, plain(8, Qt::AlignCenter));
    rot.filtro = &t.label({0, 16.5, largura, 4.5}, {}, plain(7, Qt::AlignCenter));
    return l;
}

// A missing or closed dataset, or one without the field, counts as 0, so the default-rate handler
// can run before a query is open or with a query that lacks the column.
double somaCampo(const ClientDataSet *ds, const QString &campo)
{
    return ds && ds->active() && ds->findField(campo) ? ds->sum(campo) : 0;
}

// The balance still open of the instalments already due: what the customers owe late. An
// instalment not yet due is no default, whatever its balance.
double saldoVencido(const ClientDataSet *ds, const QDate &hoje)
{
    // Both fields are needed to decide what is late. If either is absent the result is 0, not a
    // sum over all balances.
    if (!ds || !ds->active() || !ds->findField(QStringLiteral("xSaldoAPagar"))
        || !ds->findField(QStringLiteral("DT_VENCIMENTO")))
        return 0;
    const Field *saldo = ds->findField(QStringLiteral("xSaldoAPagar"));
    const Field *vencimento = ds->findField(QStringLiteral("DT_VENCIMENTO"));
    double soma = 0;
    for (int r = 0; r < ds->recordCount(); ++r) {
        const QDate d = ds->valueAt(r, vencimento).toDate();
        // The comparison is strict: an instalment due on the 10th is not late on the 10th and
        // counts from the 11th. A row with no valid due date is left out.
        if (d.isValid() && d < hoje)
            soma += ds->valueAt(r, saldo).toDouble();
    }
    return soma;
}

// Counts the rows of the dataset, so a customer with three instalments counts as three. Without a
// dataset it prints 0.
QString quantidade(const Context &c)
{
    return QStringLiteral("Quantidade de registros : %1").arg(c.dataSet ? c.dataSet->recordCount() : 0);
}

// The four sums of a list (balance, original value, total due, total received) right of the
// count, from height y: in one line when each caption has room for its whole text, in two lines
// of two otherwise (a portrait page). Returns the height below the last line.
double somasLista(Band &b, double y, double altura, double fonte, double largura)
{
    // The order here sets the position. With two sums a line, the balance and the original value
    // come first, and the total due and total received go below them.
    const std::pair<const char *, const char *> somas[] = {
        {"Saldo a Receber : ", "xSaldoAPagar"},
        {"Total V.Original : ", "xValor"},
        {"Total a Receber : ", "xTotalAPagar"},
        {"Total Recebido : ", "xTotal_Pago"},
    };
    // The sums start at 56 because the record count takes the first 55 of the same line. Each sum
    // is a caption, a gap of 1 and a number box 21 wide.
    constexpr double kInicio = 56, kSoma = 21, kFolga = 1;
    const TextStyle estilo = bold(fonte, Qt::AlignRight | Qt::AlignVCenter);
    double legenda = 0;
    for (const auto &soma : somas)
        legenda = std::max(legenda, textWidthMm(QString::fromUtf8(soma.first), estilo));
    // What is left of a quarter for the caption decides the layout. Landscape: (277 - 56) / 4 =
    // 55.25, less 22 leaves 33.25. Portrait: 134 / 4 = 33.5, less 22 leaves only 11.5, too little
    // for these captions, so the step becomes 134 / 2 = 67. The longest caption decides for all
    // four, which keeps the columns even.
    const int porLinha = (largura - kInicio) / 4 - kSoma - kFolga >= legenda ? 4 : 2;
    const double passo = (largura - kInicio) / porLinha;
    for (int i = 0; i < 4; ++i) {
        const double x = kInicio + (i % porLinha) * passo;
        const double yi = y + (i / porLinha) * (altura + 0.5);
        b.text({x, yi, passo - kSoma - kFolga, altura}, QString::fromUtf8(somas[i].first), estilo);
        b.sum({x + passo - kSoma - kFolga, yi, kSoma, altura}, QString::fromLatin1(somas[i].second),
              kMoeda, estilo);
    }
    // The gap of 0.5 after the last line is taken off again. From y = 1.5 with height 5, one line
    // ends at 6.5 and two lines end at 12; callers place what follows from this value.
    return y + (4 / porLinha) * (altura + 0.5) - 0.5;
}

// The customer line of a group by customer: ID, name, phone, mobile and company name.
void linhaCliente(Band &g)
{
    // Runs from height 1 to 5.5 and ends at 213 + 64 = 277, so it needs a landscape page. Callers
    // put their column headings at 6 or lower.
    g.text({0, 1, 8, 4.5}, QStringLiteral("ID"), bold(7));
    g.field({8, 1, 14, 4.5}, QStringLiteral("ID_CLIENTE"), bold(8));
    g.text({23, 1, 10, 4.5}, QStringLiteral("Nome"), bold(7));
    g.field({33, 1, 80, 4.5}, QStringLiteral("NOME"), bold(8));
    g.text({114, 1, 16, 4.5}, QStringLiteral("Telefone 1:"), bold(7));
    g.field({130, 1, 28, 4.5}, QStringLiteral("FONE1"), plain(8));
    g.text({159, 1, 15, 4.5}, QStringLiteral("Celular 1:"), bold(7));
    g.field({174, 1, 28, 4.5}, QStringLiteral("CELULAR1"), plain(8));
    g.text({203, 1, 10, 4.5}, QStringLiteral("Razão"), bold(7));
    g.field({213, 1, 64, 4.5}, QStringLiteral("RAZAO"), plain(8));
}

// The totals block, at the band's top; with the handler, the default-rate label is worked
// out as the band is about to print.
// Returns the height below the block.
double blocoTotais(Definition &r, Band &b, double largura, RotulosListaReceber &rot, bool inadimplencia)
{
    b.line({0, 0.5, largura, 0.5});
    b.expression({0, 1.5, 55, 5}, quantidade, bold(8));
    // The default-rate label moves down with the sums: one line ends at 6.5 and puts it at 7, two
    // lines end at 12 and put it at 12.5. The returned height is then 12 or 17.5.
    const double abaixo = somasLista(b, 1.5, 5, 8, largura);
    // Below the sums: at 7 when they take one line.
    const double y = std::max(7.0, abaixo + 0.5);
    rot.inadimplencia = &b.label({0, y, 90, 5}, QStringLiteral("Inadimplência : 0"), bold(8));
    if (!inadimplencia)
        return y + 5;
    // The handler keeps the label and definition pointers by value instead of a reference to rot.
    // The collection sheet passes a local rot that no longer exists when the band prints.
    Label *rotulo = rot.inadimplencia;
    const Definition *def = &r;
    // The dataset is looked up through the definition at print time, since none is attached yet
    // when the constructor runs. The rate is the overdue balance over the total due of the whole
    // dataset, with today's date taken from the business clock.
    b.beforePrint = [def, rotulo](bool &) {
        rotulo->Caption = textoInadimplencia(saldoVencido(def->dataSet, businessClock().agora().date()),
                                             somaCampo(def->dataSet, QStringLiteral("xTotalAPagar")));
    };
    return y + 5;
}

// The term block below the totals: the eight sums the caller fills and the average term.
void blocoPrazo(Band &b, double y, double largura, RotulosListaReceber &rot)
{
    b.text({0, y, 50, 5}, QStringLiteral("Estatística de Prazo :"), bold(8));
    b.expression(
        {largura - 60, y, 60, 5},
        [](const Context &c) {
            // The average is worked out from the dataset as the band prints, and the pattern shows
            // it without decimals. The eight sums beside it are plain labels instead, and show R$
            // 0,00 until the caller sets them.
            return QStringLiteral("Média do prazo : ")
                   + Format::formatFloat(QStringLiteral("0"), EstatisticaPrazo::media(c.dataSet));
        },
        bold(8, Qt::AlignRight | Qt::AlignVCenter));
    // The loop below reads entries 0 to 7, so this list must have at least eight names, in the
    // same order as rot.prazos.
    const QStringList nomes = EstatisticaPrazo::rotulos();
    const double coluna = largura / 4;
    for (int i = 0; i < 8; ++i) {
        // Four columns by two rows. In portrait a column is 190 / 4 = 47.5 wide: 30 for the
        // caption, a gap of 1 and 15.5 for the amount.
        const double xi = (i % 4) * coluna;
        const double yi = y + 5.5 + (i / 4) * 5;
        b.text({xi, yi, 30, 5}, nomes[i], bold(7, Qt::AlignRight | Qt::AlignVCenter));
        rot.prazos[i] = &b.label({xi + 31, yi, coluna - 32, 5}, QStringLiteral("R$ 0,00"),
                                 plain(7, Qt::AlignRight | Qt::AlignVCenter));
    }
}

// The term block is placed 1 below whatever height the totals block returns, because the totals
// need one or two lines of sums depending on the page width.
void resumoLista(Definition &r, double largura, RotulosListaReceber &rot, bool inadimplencia)
{
    Band &s = r.addBand(BandType::Summary, 29);
    const double abaixo = blocoTotais(r, s, largura, rot, inadimplencia);
    blocoPrazo(s, abaixo + 1, largura, rot);
}

// The group totals over a group's rows, reset after each group.
void totaisGrupo(Definition &r, const QString &campo, double largura)
{
    // The field must be the one the matching group header uses, otherwise totals and headings
    // would break at different rows. The height suits one line of sums, which ends at 1 + 4.5 =
    // 5.5, so the width passed has to leave room for all four side by side.
    Band &g = r.addBand(BandType::GroupFooter, 6.5, campo);
    g.line({0, 0.3, largura, 0.3}, 0.1);
    somasLista(g, 1, 4.5, 7, largura);
}

// The customer's name as the sheet prints it: the company name when the customer has one,
// else the name.
QString nomeOuRazao(const Context &c, const QString &campoRazao)
{
    // Trimming makes a company name of blanks count as none. The field name is a parameter because
    // the collection sheet reads RAZAO while the receipts read CLIENTERAZAO.
    const QString razao = c.value(campoRazao).toString().trimmed();
    return razao.isEmpty() ? c.text(QStringLiteral("NOME")) : razao;
}

} // namespace

// Turns an overdue balance and a total due into the label text. For 250 overdue of 1000 due the
// rate is 250 / 1000 * 100 = 25. The result is not limited to 0 to 100: a balance above the total
// gives more than 100.
QString textoInadimplencia(double saldo, double totalAReceber)
{
    const QString prefixo = QStringLiteral("Inadimplência Período : ");
    // With nothing due there is no rate to work out, and the division would give infinity or NaN.
    // Both this case and non-finite input print as zero.
    if (totalAReceber == 0 || !std::isfinite(saldo) || !std::isfinite(totalAReceber))
        return prefixo + QStringLiteral("0,00 %");
    const double taxa = saldo / totalAReceber * 100;
    // Two finite numbers can still overflow when divided, such as a huge balance over a total
    // close to zero, so the quotient is checked as well.
    if (!std::isfinite(taxa))
        return prefixo + QStringLiteral("0,00 %");
    return prefixo + Format::formatFloat(QStringLiteral("0.00 %"), taxa);
}

// --- 1. simple listing ---------------------------------------------------------------------

TfRelLancamentoAReceberSimples::TfRelLancamentoAReceberSimples(QObject *owner)
    : TfFormBaseRelatorio(owner)
{
    setObjectName(QStringLiteral("fRelLancamentoAReceberSimples"));
    cabecalhoLista(RLReport, rotulos, QStringLiteral("Relatório de Contas à Receber - Simples"), kRetrato);
    Band &c = RLReport.addBand(BandType::ColumnHeader, 5.5);
    Band &d = RLReport.addBand(BandType::Detail, 4.5);
    // A column starts just after the previous one ends: Vencimento takes 56 to 73 and Saldo starts
    // at 74. Widening one means moving those to its right while keeping the last edge at 190.
    const std::initializer_list<Coluna> cols = {
        {"Nome", "NOME", 0, 55, nullptr},
        {"Vencimento", "DT_VENCIMENTO", 56, 17, nullptr},
        {"Saldo", "xSaldoAPagar", 74, 18, "#,##0.00"},
        {"ID Cliente", "ID_CLIENTE", 93, 14, "0"},
        {"Total Receber", "xTotalAPagar", 108, 19, "#,##0.00"},
        {"Tipo de Documento", "TIPODEDOCUMENTOS", 129, 28, nullptr},
        {"Emissão", "DT_EMISSAO", 158, 17, nullptr},
        {"Prazo", "PRAZO", 176, 14, "0"},
    };
    titulos(c, 0.5, cols);
    // The headings end at 0.5 + 4.5 = 5, so the rule at 5.2 passes just below them inside the 5.5
    // high band.
    c.line({0, 5.2, kRetrato, 5.2});
    campos(d, cols);
    resumoLista(RLReport, kRetrato, rotulos, true);
}

// --- 2. detailed listing in four layouts -------------------------------------------------------

namespace {

// The columns of the grouped layouts (customer group, date group, seller group).
void colunasAgrupadas(Band &titulo, double y, Band &detalhe, const Coluna &primeira,
                      const Coluna &ultimaTexto)
{
    // The shared columns fill 19 to 222. The caller's first column has 0 to 18, its last text
    // column starts at 223, and Prazo takes 265 to 277. An Emissão column 17 wide leaves 241 to
    // 263 free for an ID; a Nome column 41 wide uses that space itself.
    const std::initializer_list<Coluna> meio = {
        {"Parc.", "xParcelaDe", 19, 11, nullptr},
        {"Vl. Original", "xValor", 31, 17, "#,##0.00"},
        {"Saldo", "xSaldoAPagar", 49, 17, "#,##0.00"},
        {"Total Receber", "xTotalAPagar", 67, 18, "#,##0.00"},
        {"Total Recebido", "xTotal_Pago", 86, 18, "#,##0.00"},
        {"Tipo de Documento", "TIPODEDOCUMENTOS", 106, 26, nullptr},
        {"Dt.Últ.Pagto.", "DT_ULT_PAGTO", 133, 17, nullptr},
        {"Nº Documento", "NUM_DOCUMENTO", 151, 24, nullptr},
        {"Nº Cup./O.S.", "NUM_NOTA", 176, 15, "0"},
        {"Tipo N.F.", "xTipo_Lancamento", 192, 15, nullptr},
        {"Antecipado", "xAntecipado", 208, 14, nullptr},
    };
    titulos(titulo, y, {primeira});
    titulos(titulo, y, meio);
    titulos(titulo, y, {ultimaTexto});
    titulos(titulo, y, {{"Prazo", "PRAZO", 265, 12, "0"}});
    campos(detalhe, {primeira});
    campos(detalhe, meio);
    campos(detalhe, {ultimaTexto});
    campos(detalhe, {{"Prazo", "PRAZO", 265, 12, "0"}});
}

} // namespace

TfRelLancamentoAReceberDetalhado::TfRelLancamentoAReceberDetalhado(QObject *owner)
    : TfFormBaseRelatorio(owner)
{
    setObjectName(QStringLiteral("fRelLancamentoAReceberDetalhado"));
    // Each layout has its own footer text, and these are copies: changing rlSistema later does not
    // change the other three.
    rlSistema2 = rlSistema3 = rlSistema4 = rlSistema;
    RLReport.orientation = QPageLayout::Landscape;
    // The grouped layouts are separate definitions, so each gets its own orientation, title,
    // margins, page header and footer. Another layout would have to be added here and in
    // setDataSet.
    const std::pair<Definition *, QString *> outros[] = {
        {&RLReportAgrupadoCliente, &rlSistema2},
        {&RLReportAgrupadoVencimento, &rlSistema3},
        {&RLReportAgrupadoVendedor, &rlSistema4},
    };
    for (const auto &[r, sistema] : outros) {
        r->orientation = QPageLayout::Landscape;
        r->title = RLReport.title;
        r->margins = RLReport.margins;
        adicionarCabecalho(*r, kPaisagem);
        adicionarRodape(*r, kPaisagem, sistema);
    }

    // Listing.
    cabecalhoLista(RLReport, rotulos, QStringLiteral("Relatório de Contas à Receber - Detalhado"), kPaisagem);
    Band &c1 = RLReport.addBand(BandType::ColumnHeader, 5.5);
    Band &d1 = RLReport.addBand(BandType::Detail, 4.5);
    const std::initializer_list<Coluna> lista = {
        {"Emisão", "DT_EMISSAO", 0, 16, nullptr},
        {"Nome (Fantasia)", "NOME", 17, 48, nullptr},
        {"Parcela", "xParcelaDe", 66, 11, nullptr},
        {"Vencimento", "DT_VENCIMENTO", 78, 16, nullptr},
        {"Vl. Original", "xValor", 95, 17, "#,##0.00"},
        {"Saldo", "xSaldoAPagar", 113, 17, "#,##0.00"},
        {"ID Cliente", "ID_CLIENTE", 131, 12, "0"},
        {"Tot.Receber", "xTotalAPagar", 144, 17, "#,##0.00"},
        {"Tot.Recebido", "xTotal_Pago", 162, 17, "#,##0.00"},
        {"Tipo Documento", "TIPODEDOCUMENTOS", 181, 24, nullptr},
        {"Dt.Últ.Pagto.", "DT_ULT_PAGTO", 206, 16, nullptr},
        {"Nº Documento", "NUM_DOCUMENTO", 223, 22, nullptr},
        {"Antecipado", "xAntecipado", 246, 14, nullptr},
        {"Prazo", "PRAZO", 261, 16, "0"},
    };
    titulos(c1, 0.5, lista);
    c1.line({0, 5.2, kPaisagem, 5.2});
    campos(d1, lista);
    resumoLista(RLReport, kPaisagem, rotulos, true);

    // Grouped by customer: the header repeats on every page.
    cabecalhoLista(RLReportAgrupadoCliente, rotulosCliente,
                   QStringLiteral("Relatório de Contas à Receber - Detalhado Agrupado por Cliente"),
                   kPaisagem, BandType::ColumnHeader);
    // The key is the customer's name, not ID_CLIENTE, and the totals footer further down uses the
    // same key; the two must change together. The customer line ends at 5.5 and the column
    // headings take 11 to 15.5 of this band.
    Band &gc = RLReportAgrupadoCliente.addBand(BandType::GroupHeader, 16, QStringLiteral("NOME"));
    gc.line({0, 0.5, kPaisagem, 0.5}, 0.1);
    linhaCliente(gc);
    Band &dc = RLReportAgrupadoCliente.addBand(BandType::Detail, 4.5);
    colunasAgrupadas(gc, 11, dc, {"Vencimento", "DT_VENCIMENTO", 0, 18, nullptr},
                     {"Emissão", "DT_EMISSAO", 223, 17, nullptr});
    // Fills the gap between Emissão, which ends at 240, and Prazo, which starts at 265. Heading
    // and value are added by separate calls, so their positions must be kept equal by hand.
    titulos(gc, 11, {{"ID", "ID", 241, 22, "0"}});
    campos(dc, {{"ID", "ID", 241, 22, "0"}});
    totaisGrupo(RLReportAgrupadoCliente, QStringLiteral("NOME"), kPaisagem);
    resumoLista(RLReportAgrupadoCliente, kPaisagem, rotulosCliente, true);

    // Grouped by due date (or issue date).
    RLTextoAgrupadoVencimento = cabecalhoLista(
        RLReportAgrupadoVencimento, rotulosVencimento,
        QStringLiteral("Relatório de Lançamentos a Receber - Detalhado Agrupado  por Vencimento"),
        kPaisagem, BandType::ColumnHeader);
    // The band takes the field name as it stands now. Changing RLDBVencimentoEmissao later does
    // not regroup the report by itself, which is why agruparPorEmissao also rewrites the bands.
    m_grupoData = &RLReportAgrupadoVencimento.addBand(BandType::GroupHeader, 11, RLDBVencimentoEmissao);
    m_grupoData->line({0, 0.5, kPaisagem, 0.5}, 0.1);
    RLVencimentoEmissao = &m_grupoData->label({0, 1, 22, 4.5}, QStringLiteral("Vencimento"), bold(8));
    // An expression rather than a field: it looks up the field name at print time and so follows a
    // later switch to the issue date.
    m_grupoData->expression({23, 1, 30, 4.5},
                            [this](const Context &c) { return c.text(RLDBVencimentoEmissao); }, bold(8));
    Band &dv = RLReportAgrupadoVencimento.addBand(BandType::Detail, 4.5);
    RLVencimentoEmissaoColuna = &m_grupoData->label({0, 6, 18, 4.5}, QStringLiteral("Emissão"), bold(7));
    dv.expression({0, 0, 18, 4.5}, [this](const Context &c) { return c.text(RLDBVencimentoEmissaoColuna); },
                  plain(7));
    // The first column is passed with width 0, so it is skipped in both bands. Its heading label
    // and value expression were added just above, because both change when the report groups by
    // issue date.
    colunasAgrupadas(*m_grupoData, 6, dv, {"", "", 0, 0, nullptr}, {"Nome", "NOME", 223, 41, nullptr});
    totaisGrupo(RLReportAgrupadoVencimento, RLDBVencimentoEmissao, kPaisagem);
    resumoLista(RLReportAgrupadoVencimento, kPaisagem, rotulosVencimento, true);

    // Grouped by seller.
    cabecalhoLista(RLReportAgrupadoVendedor, rotulosVendedor,
                   QStringLiteral("Relatório de  Contas à Receber - Detalhado Agrupado  por Vendedor(a)"),
                   kPaisagem, BandType::ColumnHeader);
    // Here too the key is the name, and ID_VENDEDOR is only printed. The footer added after the
    // detail band repeats the key.
    Band &gv = RLReportAgrupadoVendedor.addBand(BandType::GroupHeader, 11, QStringLiteral("NOMEVENDEDOR"));
    gv.line({0, 0.5, kPaisagem, 0.5}, 0.1);
    gv.text({0, 1, 20, 4.5}, QStringLiteral("Vendedor(a)"), bold(8));
    gv.field({21, 1, 12, 4.5}, QStringLiteral("ID_VENDEDOR"), bold(8));
    gv.field({34, 1, 80, 4.5}, QStringLiteral("NOMEVENDEDOR"), bold(8));
    gv.text({115, 1, 16, 4.5}, QStringLiteral("Telefone 1:"), bold(7));
    gv.field({131, 1, 30, 4.5}, QStringLiteral("VENDEDORFONE1"), plain(8));
    gv.text({162, 1, 15, 4.5}, QStringLiteral("Celular 1:"), bold(7));
    gv.field({177, 1, 30, 4.5}, QStringLiteral("VENDEDORCELULAR1"), plain(8));
    Band &dd = RLReportAgrupadoVendedor.addBand(BandType::Detail, 4.5);
    colunasAgrupadas(gv, 6, dd, {"Vencimento", "DT_VENCIMENTO", 0, 18, nullptr},
                     {"Nome", "NOME", 223, 41, nullptr});
    totaisGrupo(RLReportAgrupadoVendedor, QStringLiteral("NOMEVENDEDOR"), kPaisagem);
    resumoLista(RLReportAgrupadoVendedor, kPaisagem, rotulosVendedor, true);
}

// Hands the same dataset to the definitions of all four layouts. A grouped definition left without
// it would give its default-rate handler a null dataset, and the label would read 0,00 % whatever
// the customers owe.
void TfRelLancamentoAReceberDetalhado::setDataSet(ClientDataSet *dataSet)
{
    TfFormBaseRelatorio::setDataSet(dataSet);
    RLReportAgrupadoCliente.dataSet = dataSet;
    RLReportAgrupadoVencimento.dataSet = dataSet;
    RLReportAgrupadoVendedor.dataSet = dataSet;
}

// Swaps the two dates: the issue date becomes the group key and the due date moves to the first
// column. It has to run before printing and nothing here swaps back, so grouping by due date again
// needs a new object.
void TfRelLancamentoAReceberDetalhado::agruparPorEmissao()
{
    RLTextoAgrupadoVencimento->Caption =
        QStringLiteral("Relatório de Lançamentos a Receber - Detalhado Agrupado  por Emissão");
    RLVencimentoEmissao->Caption = QStringLiteral("Emissão");
    RLDBVencimentoEmissao = QStringLiteral("DT_EMISSAO");
    RLVencimentoEmissaoColuna->Caption = QStringLiteral("Venc.");
    RLDBVencimentoEmissaoColuna = QStringLiteral("DT_VENCIMENTO");
    // The header and the footer both hold their own copy of the key. If only one were changed, the
    // totals would close on another date than the heading announces.
    for (const auto &b : RLReportAgrupadoVencimento.bands)
        if (b->type == BandType::GroupHeader || b->type == BandType::GroupFooter)
            b->groupField = RLDBVencimentoEmissao;
}

// --- 3. collection sheet -------------------------------------------------------------------

TfRelLancamentoAReceberParaVendendor::TfRelLancamentoAReceberParaVendendor(QObject *owner)
    : TfFormBaseRelatorio(owner)
{
    setObjectName(QStringLiteral("fRelLancamentoAReceberParaVendendor"));
    Band &t = RLReport.addBand(BandType::Title, 25);
    // The title stays empty until preencherCabecalho runs, since the same sheet serves both the
    // seller and the company.
    rlTexto = &t.label({0, 1, kRetrato, 6}, {}, bold(11, Qt::AlignCenter));
    RLPeriodoDetalhadoCobrancaVendedor = &t.label({0, 7.5, kRetrato, 4.5}, {}, plain(8, Qt::AlignCenter));
    rlClienteVendedorCobrancaVendedor = &t.label({0, 12, kRetrato, 4.5}, {}, plain(8, Qt::AlignCenter));
    rlFiltroCobrancaVendedor = &t.label({0, 16.5, kRetrato, 4.5}, {}, plain(7, Qt::AlignCenter));
    rlFiltroCobrancaVendedorRegiao = &t.label({0, 20.5, kRetrato, 4.5}, {}, plain(7, Qt::AlignCenter));

    // Two nested groups: the seller outside and the city inside. The city header comes second and
    // carries the column headings, so they repeat for each city.
    Band &gv = RLReport.addBand(BandType::GroupHeader, 7, QStringLiteral("NOMEVENDEDOR"));
    gv.line({0, 0.5, kRetrato, 0.5});
    gv.text({0, 1.5, 18, 4.5}, QStringLiteral("Vendedor(a)"), bold(8));
    gv.field({19, 1.5, 10, 4.5}, QStringLiteral("ID_VENDEDOR"), bold(8));
    gv.field({30, 1.5, 70, 4.5}, QStringLiteral("NOMEVENDEDOR"), bold(8));
    gv.text({101, 1.5, 16, 4.5}, QStringLiteral("Telefone 1:"), bold(7));
    gv.field({117, 1.5, 28, 4.5}, QStringLiteral("VENDEDORFONE1"), plain(8));
    gv.text({146, 1.5, 15, 4.5}, QStringLiteral("Celular 1:"), bold(7));
    gv.field({161, 1.5, 29, 4.5}, QStringLiteral("VENDEDORCELULAR1"), plain(8));

    Band &gm = RLReport.addBand(BandType::GroupHeader, 11, QStringLiteral("NOMEACENTUADO"));
    gm.text({0, 1, 12, 4.5}, QStringLiteral("Cidade :"), bold(8));
    gm.field({13, 1, 90, 4.5}, QStringLiteral("NOMEACENTUADO"), bold(8));
    // The table jumps from 72 to 99 on purpose: the space between belongs to the document column,
    // whose heading and field depend on the variant.
    const std::initializer_list<Coluna> cols = {
        {"Vencimento", "DT_VENCIMENTO", 0, 16, nullptr},
        {"Saldo", "xSaldoAPagar", 17, 17, "#,##0.00"},
        {"Total Receber", "xTotalAPagar", 35, 18, "#,##0.00"},
        {"Total Recebido", "xTotal_Pago", 54, 18, "#,##0.00"},
        {"Dt.Últ.Pagto.", "DT_ULT_PAGTO", 99, 16, nullptr},
    };
    titulos(gm, 6, cols);
    rlDocumento = &gm.label({73, 6, 25, 4.5}, QStringLiteral("Tipo de Documento"), bold(7));
    gm.text({116, 6, 56, 4.5}, QStringLiteral("Código / Nome do Cliente ( Razão Social )"), bold(7));
    rlObs = &gm.label({163, 6, 27, 4.5}, QStringLiteral("Obs."), bold(7, Qt::AlignRight | Qt::AlignVCenter));
    Band &d = RLReport.addBand(BandType::Detail, 5);
    campos(d, cols);
    // Reads RLDBDocumento at print time, so variantePorVendedor can still change the column after
    // the layout is built.
    d.expression({73, 0, 25, 4.5}, [this](const Context &c) { return c.text(RLDBDocumento); }, plain(7));
    d.field({116, 0, 10, 4.5}, QStringLiteral("ID_CLIENTE"), plain(7));
    // The name handler: the company name when the customer has one, else the name.
    d.expression({127, 0, 45, 4.5},
                 [](const Context &c) { return nomeOuRazao(c, QStringLiteral("RAZAO")); }, plain(7));
    d.line({173, 4.5, kRetrato, 4.5}, 0.1, Qt::DotLine); // room for notes

    // The sums reuse the x and width of the balance and total-due columns, 17 and 35, so each
    // total stands under its own column. The group's own value is printed beside the caption to
    // show what is being totalled.
    auto rodapeGrupo = [&](const QString &campo, const QString &rotulo) {
        Band &f = RLReport.addBand(BandType::GroupFooter, 6, campo);
        f.line({0, 0.3, kRetrato, 0.3}, 0.1);
        f.sum({17, 0.8, 17, 4.5}, QStringLiteral("xSaldoAPagar"), kMoeda, bold(7, Qt::AlignRight | Qt::AlignVCenter));
        f.sum({35, 0.8, 18, 4.5}, QStringLiteral("xTotalAPagar"), kMoeda, bold(7, Qt::AlignRight | Qt::AlignVCenter));
        f.text({60, 0.8, 30, 4.5}, rotulo, bold(7));
        f.field({90, 0.8, 100, 4.5}, campo, bold(7));
    };
    // The footers are added from the inside out, the city before the seller, the reverse of the
    // headers, so a seller's total follows that of the seller's last city.
    rodapeGrupo(QStringLiteral("NOMEACENTUADO"), QStringLiteral("Totalizador Cidade :"));
    rodapeGrupo(QStringLiteral("NOMEVENDEDOR"), QStringLiteral("Totalizador Vendedor :"));
    Band &s = RLReport.addBand(BandType::Summary, 13);
    // Only the default-rate label is taken from this local structure; the sheet keeps its other
    // captions in its own members and has no term block.
    RotulosListaReceber rot;
    const double abaixo = blocoTotais(RLReport, s, kRetrato, rot, true);
    // The block returns the bottom of the default-rate label, which is 5 high, so taking 5 off
    // puts this caption on the same line. It starts at 100, clear of the label's 90.
    s.text({100, abaixo - 5, 90, 5}, QStringLiteral("Totalizador Geral :"),
           bold(8, Qt::AlignRight | Qt::AlignVCenter));
    LInadimplencia = rot.inadimplencia;
}

// Puts the coupon number in place of the document type. Heading and field name change together, or
// the column would show one thing under the name of another.
void TfRelLancamentoAReceberParaVendendor::variantePorVendedor()
{
    rlObs->Caption = QStringLiteral("Observações     ");
    rlDocumento->Caption = QStringLiteral("Nº Cupom");
    RLDBDocumento = QStringLiteral("NUM_NOTA");
}

void TfRelLancamentoAReceberParaVendendor::preencherCabecalho(const QString &periodo,
                                                              const QString &filtro,
                                                              const QString &regiao,
                                                              const QString &clienteVendedor,
                                                              bool doVendedor)
{
    RLPeriodoDetalhadoCobrancaVendedor->Caption = periodo;
    rlFiltroCobrancaVendedor->Caption = filtro;
    // The region is wrapped in parentheses and quotes: Centro prints as Região = ("Centro").
    rlFiltroCobrancaVendedorRegiao->Caption =
        QStringLiteral("Região = (\"") + regiao + QStringLiteral("\")");
    rlClienteVendedorCobrancaVendedor->Caption = clienteVendedor;
    // Besides the title, the seller's sheet switches the document column. A later call with false
    // changes the title but does not restore that column, so use a fresh object for each kind of
    // sheet.
    if (doVendedor) {
        rlTexto->Caption = QStringLiteral("Relatório de  Contas à Receber - Conbrança do Vendedor(a).");
        variantePorVendedor();
    } else {
        rlTexto->Caption = QStringLiteral("Relatório de  Contas à Receber - Conbrança Empresa");
    }
}

// --- 4, 5. receipts by payment day ---------------------------------------------------------

TfRelLancamentoAReceberPagos::TfRelLancamentoAReceberPagos(QObject *owner, bool contabil)
    : TfFormBaseRelatorio(owner)
{
    // One class serves both receipts reports. The flag is used only here, to choose the name, the
    // title and the columns; afterwards the two are filled and printed the same way.
    setObjectName(contabil ? QStringLiteral("fRelLancamentoAReceberPagosContabil")
                           : QStringLiteral("fRelLancamentoAReceberPagos"));
    RLReport.orientation = QPageLayout::Landscape;
    Band &t = RLReport.addBand(BandType::Title, 21);
    t.text({0, 1, kPaisagem, 6},
           contabil ? QStringLiteral("Relatório de  Contas à Receber - Pagamentos Diários")
                    : QStringLiteral("Relatório de  Contas à Receber - Pagos \"Agrupado por Dia\""),
           bold(11, Qt::AlignCenter));
    RLPeriodoDetalhadoCobrancaPagos = &t.label({0, 7.5, kPaisagem, 4.5}, {}, plain(8, Qt::AlignCenter));
    rlClienteVendedorCobrancaPagos = &t.label({0, 12, kPaisagem, 4.5}, {}, plain(8, Qt::AlignCenter));
    rlFiltroCobrancaPagos = &t.label({0, 16.5, kPaisagem, 4.5}, {}, plain(7, Qt::AlignCenter));

    // The payment day is the key of both the header and the footer, held in one variable so that
    // the day's total closes with its heading.
    const QString dia = QStringLiteral("V_DT_PAGAMENTO");
    Band &g = RLReport.addBand(BandType::GroupHeader, 6.5, dia);
    g.line({0, 0.5, kPaisagem, 0.5}, 0.1);
    Band &d = RLReport.addBand(BandType::Detail, 4.5);
    // Positions that depend on the column table but are used after the branch, for the customer
    // column and the day's total. They must follow the tables: xValorPago has to equal the x of
    // Valor Pago, 111 in one and 189 in the other.
    double xNome = 0, xValorPago = 0;
    if (contabil) {
        const std::initializer_list<Coluna> cols = {
            {"Vencimento", "DT_VENCIMENTO", 0, 16, nullptr},
            {"Parc.", "xParc_De", 17, 11, nullptr},
            {"Valor Parc.", "xValor", 29, 17, "#,##0.00"},
            {"Juros", "xValor_Juros", 47, 15, "#,##0.00"},
            {"Mora", "xValor_Mora", 63, 15, "#,##0.00"},
            {"Desconto", "xValor_Desconto", 79, 15, "#,##0.00"},
            {"Outros", "xValor_Outros", 95, 15, "#,##0.00"},
            {"Valor Pago", "xValor_Pago", 111, 17, "#,##0.00"},
            {"Tipo Documento", "TIPODEDOCUMENTOS", 130, 24, nullptr},
            {"Data Pagto.", "V_DT_PAGAMENTO", 155, 16, nullptr},
            {"Tipo Pagamento", "V_TIPODEPAGAMENTO", 247, 30, nullptr},
        };
        titulos(g, 1.5, cols);
        campos(d, cols);
        xNome = 172;
        xValorPago = 111;
    } else {
        const std::initializer_list<Coluna> cols = {
            {"Vencimento", "DT_VENCIMENTO", 0, 16, nullptr},
            {"Saldo", "xSaldoAPagar", 17, 16, "#,##0.00"},
            {"Total Receber", "xTotalAPagar", 34, 17, "#,##0.00"},
            {"Total Recebido", "xTotal_Pago", 52, 17, "#,##0.00"},
            {"Tipo Documento", "TIPODEDOCUMENTOS", 71, 24, nullptr},
            {"Data Pagto.", "V_DT_PAGAMENTO", 96, 16, nullptr},
            {"Valor Pago", "xValor_Pago", 189, 17, "#,##0.00"},
            {"Cidade", "NOMEACENTUADO", 207, 36, nullptr},
            {"Tipo Pagamento", "V_TIPODEPAGAMENTO", 244, 33, nullptr},
        };
        titulos(g, 1.5, cols);
        campos(d, cols);
        xNome = 113;
        xValorPago = 189;
    }
    g.text({xNome, 1.5, 75, 4.5}, QStringLiteral("Código / Nome do Cliente (Razão Social )"), bold(7));
    d.field({xNome, 0, 10, 4.5}, QStringLiteral("ID_CLIENTE"), plain(7));
    // The code and name together take 10 + 1 + 64 = 75. From 172 they end at 247, where Tipo
    // Pagamento starts; from 113 they end at 188, just before Valor Pago at 189.
    d.expression({xNome + 11, 0, 64, 4.5},
                 [](const Context &c) { return nomeOuRazao(c, QStringLiteral("CLIENTERAZAO")); }, plain(7));
    Band &f = RLReport.addBand(BandType::GroupFooter, 6, dia);
    // The caption box ends exactly where the sum begins, whichever column table is in use.
    f.text({xValorPago - 40, 0.8, 40, 4.5}, QStringLiteral("Total Pago Dia : "),
           bold(7, Qt::AlignRight | Qt::AlignVCenter));
    f.sum({xValorPago, 0.8, 17, 4.5}, QStringLiteral("xValor_Pago"), kMoeda,
          bold(7, Qt::AlignRight | Qt::AlignVCenter));

    Band &s = RLReport.addBand(BandType::Summary, 45);
    s.line({0, 0.5, kPaisagem, 0.5});
    s.expression({0, 1.5, 55, 5}, quantidade, bold(8));
    // These totals are the same in both variants. The report grouped by day has no columns for
    // interest, late charge or discount, yet its query must still supply those fields for the
    // sums.
    const std::pair<const char *, const char *> somas[] = {
        {"Total Juros :", "xValor_Juros"},
        {"Total Geral Recebido : ", "xValor_Pago"},
        {"Total Mora :", "xValor_Mora"},
        {"Total Desconto : ", "xValor_Desconto"},
    };
    // Each pair takes 33 + 21 = 54 and the step is 55, so the fourth sum ends at 275, within the
    // page width. The first starts after the record count.
    double x = 56;
    for (const auto &[texto, campo] : somas) {
        s.text({x, 1.5, 33, 5}, QString::fromUtf8(texto), bold(8, Qt::AlignRight | Qt::AlignVCenter));
        s.sum({x + 33, 1.5, 21, 5}, QString::fromLatin1(campo), kMoeda, bold(8, Qt::AlignRight | Qt::AlignVCenter));
        x += 55;
    }
    s.text({0, 7.5, 60, 5}, QStringLiteral("Totalizador Geral :"), bold(8));
    s.text({0, 13, 100, 5}, QStringLiteral("Resumo do Tipos de Pagamentos :"), bold(8));
    // Starts empty and is filled by the caller with the summary by payment type. It ends at 18.5 +
    // 26 = 44.5, within the band's 45.
    RLMemoTipoPagamento = &s.memo({0, 18.5, 140, 26}, plain(8));
}

// --- 6. by quantity of instalments ---------------------------------------------------------

TRelLRSomenteSaldo::TRelLRSomenteSaldo(QObject *owner) : TfFormBaseRelatorio(owner)
{
    setObjectName(QStringLiteral("RelLRSomenteSaldo"));
    RLReport.orientation = QPageLayout::Landscape;
    cabecalhoLista(RLReport, rotulos,
                   QStringLiteral("Relatório de Contas à Receber - Detalhado Agrupado por Quantidade de Parcelas"),
                   kPaisagem, BandType::ColumnHeader);
    // The outer group is the number of overdue instalments, with customers grouped inside it. Only
    // the customer level gets a totals footer, so there is no subtotal per number of instalments.
    Band &gq = RLReport.addBand(BandType::GroupHeader, 6, QStringLiteral("QTDEEMATRASO"));
    gq.line({0, 0.5, kPaisagem, 0.5});
    gq.text({0, 1, 30, 4.5}, QStringLiteral("Parcelas em Atraso:"), bold(8));
    gq.field({31, 1, 15, 4.5}, QStringLiteral("QTDEEMATRASO"), bold(8));
    Band &gc = RLReport.addBand(BandType::GroupHeader, 11, QStringLiteral("NOME"));
    linhaCliente(gc);
    Band &d = RLReport.addBand(BandType::Detail, 4.5);
    // The headings start at 6, directly below the customer line that ends at 5.5, which lets this
    // group header be 11 high where the customer layout of the detailed report uses 16.
    colunasAgrupadas(gc, 6, d, {"Vencimento", "DT_VENCIMENTO", 0, 18, nullptr},
                     {"Emissão", "DT_EMISSAO", 223, 17, nullptr});
    titulos(gc, 6, {{"ID", "ID", 241, 22, "0"}});
    campos(d, {{"ID", "ID", 241, 22, "0"}});
    totaisGrupo(RLReport, QStringLiteral("NOME"), kPaisagem);
    // No default-rate handler here: the label keeps its design text.
    resumoLista(RLReport, kPaisagem, rotulos, false);
}

// --- 7. sums per customer and document -------------------------------------------------------

TfRelLanctoRecResumidoCliente::TfRelLanctoRecResumidoCliente(QObject *owner)
    : TfFormBaseRelatorio(owner)
{
    setObjectName(QStringLiteral("fRelLanctoRecResumidoCliente"));
    // Follows the line heights of cabecalhoLista, with the title one size smaller. With no totals
    // or term block on this report, only the period, customer-and-seller and filter labels of
    // rotulos are set; the default-rate and term labels are not to be written to.
    Band &t = RLReport.addBand(BandType::Title, 21);
    t.text({0, 1, kRetrato, 6},
           QStringLiteral("Relatório de Contas à Receber - Detalhado Agrupado por Número do Documento"),
           bold(10, Qt::AlignCenter));
    rotulos.periodo = &t.label({0, 7.5, kRetrato, 4.5}, {}, plain(8, Qt::AlignCenter));
    rotulos.clienteVendedor = &t.label({0, 12, kRetrato, 4.5}, {}, plain(8, Qt::AlignCenter));
    rotulos.filtro = &t.label({0, 16.5, kRetrato, 4.5}, {}, plain(7, Qt::AlignCenter));

    Band &g = RLReport.addBand(BandType::GroupHeader, 16, QStringLiteral("NOME"));
    g.line({0, 0.5, kRetrato, 0.5});
    g.text({0, 1, 16, 4.5}, QStringLiteral("ID Cliente"), bold(7));
    g.field({16, 1, 14, 4.5}, QStringLiteral("ID_CLIENTE"), bold(8));
    g.text({31, 1, 10, 4.5}, QStringLiteral("Nome"), bold(7));
    g.field({41, 1, 90, 4.5}, QStringLiteral("NOME"), bold(8));
    g.text({0, 5.5, 8, 4.5}, QStringLiteral("CPF"), bold(7));
    g.field({8, 5.5, 30, 4.5}, QStringLiteral("CPF"), plain(7));
    g.text({39, 5.5, 10, 4.5}, QStringLiteral("CNPJ"), bold(7));
    g.field({49, 5.5, 32, 4.5}, QStringLiteral("CNPJ"), plain(7));
    g.text({82, 5.5, 14, 4.5}, QStringLiteral("Telefone"), bold(7));
    g.field({96, 5.5, 30, 4.5}, QStringLiteral("FONE1"), plain(7));
    g.text({127, 5.5, 12, 4.5}, QStringLiteral("Celular"), bold(7));
    g.field({139, 5.5, 30, 4.5}, QStringLiteral("CELULAR1"), plain(7));
    // The fields printed per row differ from those summed below: a row shows VALOR and TOTAL_PAGO,
    // while the totals add up xValor and xTotal_Pago. The query has to supply both sets.
    const Coluna cols[] = {
        {"DOCUMENTO", "NUM_DOCUMENTO", 0, 38, nullptr},
        {"Total Receber", "VALOR", 39, 19, "#,##0.00"},
        {"Total Recebido", "TOTAL_PAGO", 59, 19, "#,##0.00"},
        {"Saldo", "SALDO_REC", 79, 19, "#,##0.00"},
        {"Total Multa", "TOTAL_MULTA", 99, 19, "#,##0.00"},
        {"Total Juros", "TOTAL_JUROS", 119, 19, "#,##0.00"},
        {"Total Desconto", "TOTAL_DESCONTO", 139, 21, "#,##0.00"},
        {"Total Outros", "TOTAL_OUTROS", 161, 19, "#,##0.00"},
    };
    for (const Coluna &c : cols)
        g.text({c.x, 11, c.w, 4.5}, QString::fromUtf8(c.titulo), estiloTitulo(c));
    // One row per document: the query already sums per customer and document.
    Band &d = RLReport.addBand(BandType::Detail, 4.5);
    for (const Coluna &c : cols)
        d.field({c.x, 0, c.w, 4.5}, QString::fromLatin1(c.campo), estiloValor(c),
                c.formato ? QString::fromLatin1(c.formato) : QString());
    // Adds the same row of sums to any band; the band decides what is covered, one customer in the
    // group footer and the whole report in the summary.
    auto somas = [&](Band &b, const QString &rotulo) {
        b.line({0, 0.3, kRetrato, 0.3}, 0.1);
        b.text({0, 0.8, 38, 4.5}, rotulo, bold(7));
        // The positions repeat those of cols, so moving a column means changing it here too.
        const std::pair<const char *, double> s[] = {{"xValor", 39},    {"xTotal_Pago", 59}, {"xSaldo_Rec", 79},
                                                     {"xMulta", 99},    {"xJuros", 119},     {"xDesconto", 139},
                                                     {"xOutros", 161}};
        // The discount column at 139 is 21 wide and the others 19. Comparing doubles for equality
        // works here because x comes straight from the whole number in the table, with no
        // arithmetic in between.
        for (const auto &[campo, x] : s)
            b.sum({x, 0.8, x == 139 ? 21.0 : 19.0, 4.5}, QString::fromLatin1(campo), kMoeda,
                  bold(7, Qt::AlignRight | Qt::AlignVCenter));
    };
    Band &f = RLReport.addBand(BandType::GroupFooter, 6, QStringLiteral("NOME"));
    somas(f, QStringLiteral("Total do Cliente : "));
    Band &s = RLReport.addBand(BandType::Summary, 7);
    somas(s, QStringLiteral("Total Geral : "));
}
