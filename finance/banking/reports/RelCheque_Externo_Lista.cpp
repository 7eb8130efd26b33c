/*
 * Builds seven printable layouts for customers' cheques, a sheet for a single cheque and six
 * lists, and holds the code that fills some bands while they print. The constructor builds each
 * layout once, without data; the data sets are attached later, and callbacks stored in the bands
 * read them at print time. The lists share helpers that turn one column table into captions and
 * fields, and they end in a common summary. In the detailed list, running totals kept in the
 * object are cleared when a print starts, grow line by line and are written out by the summary
 * band.
 */
#include "finance/banking/reports/RelCheque_Externo_Lista.h"

#include "finance/accounts/reports/RelOperacoesBanco.h"
#include "finance/banking/reports/RelatoriosComuns.h"
#include "platform/Format.h"
#include "platform/data/ClientDataSet.h"

using namespace Report;

namespace {

using RelatoriosComuns::kLargura;
constexpr double kFicha = 190; // the sheet is portrait

using RelatoriosComuns::Coluna;
using RelatoriosComuns::quantidade;

// Right aligned, so that a total's digits fall under those of its column.
const TextStyle kSoma = bold(8, Qt::AlignRight | Qt::AlignVCenter);

// Takes the same column table as campos, so caption and value share x and width; a column with a
// format is a number and is right aligned. The y is an offset inside the band: 1 in a band 7 high
// puts the rule at 6.5, while 7 in a group header 13 high puts it at 12.5, leaving room above for
// the group's name.
void titulos(Band &band, double y, std::initializer_list<Coluna> lista)
{
    for (const Coluna &c : lista)
        band.text({c.x, y, c.w, 5}, QString::fromUtf8(c.titulo),
                  c.formato ? bold(8, Qt::AlignRight | Qt::AlignVCenter) : bold(8));
    band.line({0, y + 5.5, kLargura, y + 5.5});
}

// The format pointer decides two things: null means a text column with an empty format, non-null
// gives right alignment and the number mask.
void campos(Band &detalhe, std::initializer_list<Coluna> lista)
{
    for (const Coluna &c : lista)
        detalhe.field({c.x, 0, c.w, 4.5}, QString::fromLatin1(c.campo),
                      c.formato ? plain(7.5, Qt::AlignRight | Qt::AlignVCenter) : plain(7.5),
                      c.formato ? QString::fromLatin1(c.formato) : QString());
}

// The summary every list ends with: the value total and the count, the term statistics and
// the average term; answers the band so a list adds its own sums.
Band &resumoLista(Definition &r, TfRelCheque_Externo_Lista::Prazos &prazos, double xValor,
                  double wValor, const QString &totalTexto = QStringLiteral("Total Valor : "),
                  double altura = 44)
{
    // The default height of 44 holds the statistics from 9 and the average term from 29 to 34. A
    // list that writes further down must pass a larger height.
    Band &b = r.addBand(BandType::Summary, altura);
    b.line({0, 0.5, kLargura, 0.5});
    b.expression({0, 1.5, 100, 5}, quantidade, bold(8));
    // The caption is 39 wide and starts 40 before the sum, so it ends one unit short of it: with
    // xValor 203 it runs from 163 to 202.
    b.text({xValor - 40, 1.5, 39, 5}, totalTexto, kSoma);
    b.sum({xValor, 1.5, wValor, 5}, QStringLiteral("xValor"), QStringLiteral("#,##0.00"), kSoma);
    // The reference parameter is the list's own member, which keeps the label pointers so the sums
    // can be written later; until then the zero captions below are what prints.
    prazos = RelOperacoesBanco::estatistica(b, 9, QStringLiteral("Estatística de Prazo :"), kLargura);
    for (Label *l : prazos)
        l->Caption = QStringLiteral("R$ 0,00");
    b.expression(
        {0, 29, 80, 5},
        [](const Context &c) { return RelOperacoesBanco::mediaPrazo(c, QStringLiteral("PRAZO")); },
        bold(8));
    return b;
}

// The title band of a list: its name, the filter text and the period.
void cabecalhoLista(Definition &r, const QString &titulo, Label *&mensagem, Label *&periodo)
{
    // Both labels start empty, and their addresses go out through the reference parameters, so the
    // texts can be set after the layout is built.
    Band &t = r.addBand(BandType::Title, 19);
    t.text({0, 1, kLargura, 7}, titulo, bold(11, Qt::AlignCenter));
    mensagem = &t.label({0, 8, kLargura, 5}, {}, plain(8, Qt::AlignCenter));
    periodo = &t.label({0, 13, kLargura, 5}, {}, bold(9, Qt::AlignCenter));
}

// Reads a field of the current record as text. A missing, closed or empty data set gives an empty
// string, and so does an unknown field name, so callers can assign the result to a caption without
// testing first.
QString valorDe(const ClientDataSet *ds, const char *campo, const QString &formato = {})
{
    if (!ds || !ds->active() || ds->isEmpty())
        return QString();
    const Field *f = ds->findField(QString::fromLatin1(campo));
    if (!f)
        return QString();
    // This test comes before the null test, so an amount goes through the number mask even when
    // the field is null; only unformatted values, such as the dates, turn into empty text on null.
    if (!formato.isEmpty())
        return Format::formatFloat(formato, f->asFloat());
    if (f->isNull())
        return QString();
    return f->displayText();
}

} // namespace

// None of the builders needs an open data set, so the object can be created before any query runs.
// Several callbacks stored in the layouts capture this object, so a layout must not be printed
// once the object is gone.
TfRelCheque_Externo_Lista::TfRelCheque_Externo_Lista(QObject *owner) : TfFormBaseRelatorio(owner)
{
    setObjectName(QStringLiteral("fRelCheque_Externo_Lista"));
    FormCreate();
    montarFicha();
    montarSimples();
    montarDetalhada();
    montarRepassado();
    montarAgrupadoVendedor();
    montarAgrupadoVendedorCidade();
    montarAgrupadoCorrentista();
}

// Runs in the constructor and again at the start of each print of the detailed list. Without that
// second call the totals would carry over: a list of 12 cheques printed twice would report up to
// 24. It also copies rlSistema afresh into the six strings, overwriting a text set in any of them.
void TfRelCheque_Externo_Lista::FormCreate()
{
    rlSistema1 = rlSistema2 = rlSistema3 = rlSistema4 = rlSistema5 = rlSistema6 = rlSistema;
    dTotalDepositado = dTotalAntecipado = dTotalDevolvido = dTotalDevQuitado = dTotalRepassado = 0;
    dQtdDepositado = dQtdAntecipado = dQtdDevolvido = dQtdDevQuitado = dQtdRepassado = 0;
}

void TfRelCheque_Externo_Lista::prepararLista(Definition &r, QString *sistema)
{
    // Title and margins are copied once, while the constructor runs; a later change to RLReport
    // does not reach the other lists. RLReport itself is set up in montarSimples, not here.
    r.title = RLReport.title;
    r.margins = RLReport.margins;
    r.orientation = QPageLayout::Landscape;
    adicionarCabecalho(r, kLargura);
    adicionarRodape(r, kLargura, sistema);
}

void TfRelCheque_Externo_Lista::setDataSetLista(ClientDataSet *consulta)
{
    // The simple list is the inherited RLReport, which is why it is absent from the loop, and the
    // sheet is left out because it reads other data. The lists share one data set and therefore
    // one current record, which the detailed list moves while it prints.
    setDataSet(consulta);
    for (Definition *r : {&RLReportDetalhada, &RLReportRepassado, &RLReportAgrupadoVendedor,
                          &RLReportAgrupadoVendedorCidade, &RLReportAgrupadoCorrentista})
        r->dataSet = consulta;
}

void TfRelCheque_Externo_Lista::setDataSetFicha(ClientDataSet *cheque, ClientDataSet *devolvido,
                                                ClientDataSet *pagamentos)
{
    // Only the cheque is bound to the report. The other two are kept as plain pointers that the
    // band callbacks read at print time, so they must stay alive until printing ends; null is
    // accepted for both and hides their bands.
    RLReportFicha.dataSet = cheque;
    m_devolvido = devolvido;
    m_pagamentos = pagamentos;
}

// --- the sheet of one cheque ------------------------------------------------------------------

void TfRelCheque_Externo_Lista::montarFicha()
{
    Definition &r = RLReportFicha;
    r.title = RLReport.title;
    r.margins = RLReport.margins;
    adicionarCabecalho(r, kFicha);
    adicionarRodape(r, kFicha, &rlSistema1);

    // The field values in this band come from the cheque bound to the sheet; the labels further
    // down have no field behind them.
    Band &d = r.addBand(BandType::Detail, 98);
    rlBandFichaCabecalho = &d;
    const TextStyle rot = bold(8);
    const TextStyle val = plain(8.5);
    d.text({0, 1, 75, 7}, QStringLiteral("Informações do Cheque cadastrado ID :"), bold(11));
    d.field({76, 1, 40, 7}, QStringLiteral("ID"), bold(11));
    // Places a caption of width wr and, directly after it, the field of width wv. The first call
    // puts the caption at 0 to 22 and the value at 22 to 112, which leaves 3 units before the pair
    // starting at 115.
    auto par = [&](double x, double y, double wr, double wv, const char *titulo, const char *campo,
                   const QString &formato = {}) {
        d.text({x, y, wr, 5}, QString::fromUtf8(titulo), rot);
        d.field({x + wr, y, wv, 5}, QString::fromLatin1(campo), val, formato);
    };
    par(0, 11, 22, 90, "Correntista", "CORRENTISTA");
    par(115, 11, 15, 60, "Cliente", "lookupCliente");
    par(0, 17, 22, 30, "Nº Cheque", "NUM_CHEQUE");
    par(55, 17, 15, 25, "Emissão", "EMISSAO");
    par(100, 17, 20, 25, "Vencimento", "VENCIMENTO");
    par(148, 17, 12, 30, "Valor", "VALOR", QStringLiteral("#,##0.00"));
    par(0, 23, 22, 60, "Banco", "lookupBanco");
    par(85, 23, 16, 25, "Agência", "AGENCIA");
    par(130, 23, 12, 48, "Conta", "NUM_CONTA");
    par(0, 29, 22, 50, "CPF", "CPF");
    par(85, 29, 16, 50, "CNPJ", "CNPJ");
    par(0, 35, 22, 90, "Nominal à", "NOMINAL_A");
    par(0, 41, 35, 100, "Avalista / Terceiro", "AVALISTA_TERCEIRO");
    d.text({0, 47, 30, 5}, QStringLiteral("Observações :"), rot);
    d.field({30, 47, 160, 10}, QStringLiteral("OBS"), val);
    d.line({0, 58, kFicha, 58});
    d.text({0, 59, 30, 5}, QStringLiteral("Informações :"), rot);
    // These status texts start out empty and are reached through members, because no field of the
    // cheque is bound to them.
    rlStatusRepasse = &d.label({0, 65, kFicha, 5}, {}, bold(9));
    rlRepassadoPara = &d.label({0, 71, kFicha, 5}, {}, val);
    rlMemoRepasseMotivo = &d.memo({0, 77, kFicha, 10}, val);
    rlStatusDevolvido = &d.label({0, 88, kFicha, 5}, {}, bold(9));

    // The return, when there is one.
    Band &dev = r.addBand(BandType::Detail, 20);
    m_devolvidoBand = &dev;
    dev.line({0, 0.5, kFicha, 0.5});
    dev.text({0, 1, 80, 5}, QStringLiteral("Informações do cheque devolvido :"), bold(9));
    // Captions and field names pair up by index: positions 0 and 5 are dates, 1 to 4 are amounts.
    // The field names are static because the callback below reads them long after this function
    // has returned.
    static const char *const titulosDev[] = {"Dt.Devolvido", "Total Pago",  "Total Juros",
                                             "Total Multa",  "Total Desc.", "Dt.Quitação"};
    static const char *const camposDev[] = {"DATA_DEVOLUCAO", "TOTAL_PAGO",     "TOTAL_JUROS",
                                            "TOTAL_MULTA",    "TOTAL_DESCONTO", "DATA_QUITACAO"};
    Label *valoresDev[6];
    for (int i = 0; i < 6; ++i) {
        const bool data = i == 0 || i == 5;
        const TextStyle estilo = data ? plain(8) : plain(8, Qt::AlignRight | Qt::AlignVCenter);
        // Steps of 31 with a width of 30 leave a gap of one; the sixth column starts at 155 and
        // ends at 185, inside the 190 of the sheet.
        dev.text({i * 31.0, 7, 30, 5}, QString::fromUtf8(titulosDev[i]),
                 data ? bold(8) : bold(8, Qt::AlignRight | Qt::AlignVCenter));
        valoresDev[i] = &dev.label({i * 31.0, 13, 30, 5}, {}, estilo);
    }
    // Decides at print time whether the band appears, so the data set may be attached after the
    // layout was built. The label pointers are captured by copy, since the local array is gone by
    // then. Labels are filled by hand because the report is bound to the cheque and not to its
    // return.
    dev.beforePrint = [this, valoresDev](bool &print) {
        print = m_devolvido && m_devolvido->active() && !m_devolvido->isEmpty();
        if (!print)
            return;
        for (int i = 0; i < 6; ++i) {
            const bool data = i == 0 || i == 5;
            valoresDev[i]->Caption =
                valorDe(m_devolvido, camposDev[i], data ? QString() : QStringLiteral("#,##0.00"));
        }
    };

    // One line per payment, under its captions.
    Band &pt = r.addBand(BandType::Detail, 7);
    // Captions, field names, positions and widths are four parallel arrays: adding a column means
    // extending all of them and the loop bounds of 7. Positions 2 to 5 are the amounts, and the
    // last column ends at 150 + 40 = 190, the edge of the sheet.
    static const char *const titulosPg[] = {"Parcela",  "Dt.Pagto", "Valor Pago",       "Vl.Juros",
                                            "Vl.Multa", "Vl.Desc.", "Tipo de Pagamento"};
    static const char *const camposPg[] = {"PARCELA_PG",  "DT_PAGAMENTO",   "VALOR",
                                           "VALOR_JUROS", "VALOR_MULTA",    "VALOR_DESCONTO",
                                           "lookupTipoDePagamento"};
    static const double xPg[] = {0, 20, 45, 72, 97, 122, 150};
    static const double wPg[] = {18, 24, 25, 23, 23, 25, 40};
    for (int i = 0; i < 7; ++i)
        pt.text({xPg[i], 1, wPg[i], 5}, QString::fromUtf8(titulosPg[i]),
                i >= 2 && i <= 5 ? bold(8, Qt::AlignRight | Qt::AlignVCenter) : bold(8));
    pt.line({0, 6.5, kFicha, 6.5});
    // The captions depend on there being payments, so a cheque without any shows no empty table
    // heading.
    pt.beforePrint = [this](bool &print) {
        print = m_pagamentos && m_pagamentos->active() && !m_pagamentos->isEmpty();
    };
    // A single set of seven labels serves every payment: the band repeats, and the captions are
    // overwritten before each repetition.
    m_pagamentosBand = &r.addBand(BandType::Detail, 5);
    Label *valoresPg[7];
    for (int i = 0; i < 7; ++i)
        valoresPg[i] = &m_pagamentosBand->label(
            {xPg[i], 0, wPg[i], 5}, {},
            i >= 2 && i <= 5 ? plain(8, Qt::AlignRight | Qt::AlignVCenter) : plain(8));
    // Gives the number of payment lines, 0 when the data set is missing or closed.
    m_pagamentosBand->subRows = [this] {
        return m_pagamentos && m_pagamentos->active() ? m_pagamentos->recordCount() : 0;
    };
    // Row numbers start at 0 and record numbers at 1, hence the + 1: row 0 selects record 1. The
    // pointer is used without a test, so this may run only for rows that subRows has announced. It
    // leaves the payments data set on the last row printed.
    m_pagamentosBand->selectSubRow = [this, valoresPg](int linha) {
        m_pagamentos->setRecNo(linha + 1);
        for (int i = 0; i < 7; ++i)
            valoresPg[i]->Caption = valorDe(m_pagamentos, camposPg[i],
                                            i >= 2 && i <= 5 ? QStringLiteral("#,##0.00") : QString());
    };
}

// --- the lists ----------------------------------------------------------------------------------

void TfRelCheque_Externo_Lista::montarSimples()
{
    // The base's header and footer are portrait: the list has its own across the page.
    RLReport.orientation = QPageLayout::Landscape;
    RLBandHeaderBase->visible = false;
    RLBandFooter->visible = false;
    adicionarCabecalho(RLReport, kLargura);
    adicionarRodape(RLReport, kLargura, &rlSistema2);
    cabecalhoLista(RLReport, QStringLiteral("Listagem simples de Cheques de Clientes"), rlMensagem,
                   rlPeriodoSimples);
    // Each column starts one unit after the previous one ends: Valor Original covers 203 to 223
    // and Valor Pago starts at 224. The positions of the three amounts are repeated in the summary
    // below, so both places must change together.
    const std::initializer_list<Coluna> colunas = {
        {"Cliente", "CLIENTE_NOME", 0, 55, nullptr},
        {"Correntista", "CORRENTISTA", 56, 55, nullptr},
        {"Banco", "BANCO_NOME", 112, 35, nullptr},
        {"Nº Cheque", "NUM_CHEQUE", 148, 16, nullptr},
        {"Emissão", "EMISSAO", 165, 18, nullptr},
        {"Vencimento", "VENCIMENTO", 184, 18, nullptr},
        {"Valor Original", "xValor", 203, 20, "#,##0.00"},
        {"Valor Pago", "xTotal_Pago", 224, 18, "#,##0.00"},
        {"Valor a Pagar", "xSaldoPagar", 243, 20, "#,##0.00"},
        {"Prazo", "PRAZO", 264, 13, "0"}};
    titulos(RLReport.addBand(BandType::ColumnHeader, 7), 1, colunas);
    campos(RLReport.addBand(BandType::Detail, 4.5), colunas);
    // The helper already totals xValor; the two sums added here go on the same line, at 1.5, under
    // their own columns.
    Band &b = resumoLista(RLReport, prazosSimples, 203, 20);
    b.sum({224, 1.5, 18, 5}, QStringLiteral("xTotal_Pago"), QStringLiteral("#,##0.00"), kSoma);
    b.sum({243, 1.5, 20, 5}, QStringLiteral("xSaldoPagar"), QStringLiteral("#,##0.00"), kSoma);
}

void TfRelCheque_Externo_Lista::montarDetalhada()
{
    Definition &r = RLReportDetalhada;
    prepararLista(r, &rlSistema3);
    cabecalhoLista(r, QStringLiteral("Listagem detalhada de Cheques de Clientes"),
                   rlMensagemDetalhada, rlPeriodoDetalhe);
    const std::initializer_list<Coluna> colunas = {
        {"Cliente", "CLIENTE_NOME", 0, 45, nullptr},
        {"Correntista", "CORRENTISTA", 46, 45, nullptr},
        {"Banco", "BANCO_NOME", 92, 30, nullptr},
        {"Nº Cheque", "NUM_CHEQUE", 123, 15, nullptr},
        {"Emissão", "EMISSAO", 139, 17, nullptr},
        {"Vencimento", "VENCIMENTO", 157, 17, nullptr},
        {"Valor", "xValor", 175, 18, "#,##0.00"},
        {"Rep.", "xRepassado", 195, 8, nullptr},
        {"Devol.", "xDevolvido", 204, 10, nullptr},
        {"Vendedor", "VENDEDOR_NOME", 215, 30, nullptr},
        {"Prazo", "PRAZO", 246, 9, "0"},
        {"Depto.", "xDepositado", 257, 10, nullptr},
        {"Antec.", "xAntecipado", 268, 9, nullptr}};
    titulos(r.addBand(BandType::ColumnHeader, 7), 1, colunas);
    Band &d = r.addBand(BandType::Detail, 4.5);
    campos(d, colunas);
    // The state totals count each cheque as its line prints; a new print counts afresh.
    auto linha = std::make_shared<int>(-1);
    // Clears the totals before the first line prints, whatever an earlier print left in them.
    r.beforePrint = [this] { FormCreate(); };
    // Used only to learn the row number, which beforePrint does not receive; it answers true, so
    // no line is dropped. The number sits in a shared pointer because both callbacks need it and
    // both outlive this function.
    d.printWhen = [linha](const Context &c) {
        *linha = c.row;
        return true;
    };
    // Relies on printWhen having stored the row first; the initial -1 keeps it from counting
    // anything before that.
    d.beforePrint = [this, linha](bool &) {
        // The report holds its data set as const, but the handler reads the current record, so the
        // cursor has to be moved to the printed row. Row 4, for instance, is record 5.
        ClientDataSet *ds = const_cast<ClientDataSet *>(RLReportDetalhada.dataSet);
        if (ds && *linha >= 0) {
            ds->setRecNo(*linha + 1);
            RLBand8BeforePrint();
        }
    };
    Band &b = resumoLista(r, prazosDetalhe, 175, 18, QStringLiteral("Total Valor : "), 76);
    static const char *const rotulos[] = {
        "Total Depositado (Depto.):", "Total Antecipado(Antec.):", "Total Repassado (Rep.):",
        "Total Devolvido (Devol.):",  "Total Devolvido Quitado :", "Total Devolvido Saldo :"};
    // The six lines start at 37, under the average term, and the last one ends at 37 + 30 + 5 =
    // 72, which is why this summary is 76 high. The index ties each caption to the label that
    // RLBand9BeforePrint fills, so the order must match there.
    for (int i = 0; i < 6; ++i) {
        b.text({0, 37.0 + i * 6, 50, 5}, QString::fromUtf8(rotulos[i]), bold(8));
        m_totais[i] = &b.label({51, 37.0 + i * 6, 60, 5}, {}, plain(8));
    }
    // The totals are written only now because they are complete only after the last detail line.
    b.beforePrint = [this](bool &) { RLBand9BeforePrint(); };
}

// Adds the current record to the totals, so the cursor must already be on the printed line.
// Calling it twice for one line would count that cheque twice.
void TfRelCheque_Externo_Lista::RLBand8BeforePrint()
{
    const ClientDataSet *ds = RLReportDetalhada.dataSet;
    if (!ds)
        return;
    // A field the query does not have counts as no, so its total simply stays at zero.
    auto sim = [ds](const char *campo) {
        const Field *f = ds->findField(QString::fromLatin1(campo));
        return f && f->asString().trimmed() == QLatin1String("Sim");
    };
    // The totals add up VALOR, while the printed column and the summary sum use xValor.
    const Field *v = ds->findField(QStringLiteral("VALOR"));
    const double valor = v ? v->asFloat() : 0;
    // The tests are independent, not alternatives: a cheque of 500 that was both deposited and
    // returned adds 500 and one unit to each of the two totals. The state totals may therefore add
    // up to more than the list total.
    if (sim("xDepositado")) {
        ++dQtdDepositado;
        dTotalDepositado += valor;
    }
    if (sim("xAntecipado")) {
        ++dQtdAntecipado;
        dTotalAntecipado += valor;
    }
    if (sim("xDevolvido")) {
        ++dQtdDevolvido;
        dTotalDevolvido += valor;
    }
    if (sim("xRepassado")) {
        ++dQtdRepassado;
        dTotalRepassado += valor;
    }
    // This flag is compared with S, whereas the four columns above hold the word Sim.
    const Field *quitado = ds->findField(QStringLiteral("QUITADO"));
    if (quitado && quitado->asString().trimmed() == QLatin1String("S")) {
        ++dQtdDevQuitado;
        dTotalDevQuitado += valor;
    }
}

void TfRelCheque_Externo_Lista::RLBand9BeforePrint()
{
    // Joins amount and count in one caption, with the count padded to three digits, so 7 appears
    // as 007.
    auto texto = [](double total, int qtd) {
        return Format::formatFloat(QStringLiteral("R$ #,##0.00"), total) + QStringLiteral(" | ")
               + Format::formatFloat(QStringLiteral("000"), qtd);
    };
    m_totais[0]->Caption = texto(dTotalDepositado, dQtdDepositado);
    m_totais[1]->Caption = texto(dTotalAntecipado, dQtdAntecipado);
    m_totais[2]->Caption = texto(dTotalRepassado, dQtdRepassado);
    m_totais[3]->Caption = texto(dTotalDevolvido, dQtdDevolvido);
    m_totais[4]->Caption = texto(dTotalDevQuitado, dQtdDevQuitado);
    // The balance is returned less settled: with 3 returned cheques worth 900 and one of them
    // settled at 300, it shows 600 and a count of 002.
    m_totais[5]->Caption = texto(dTotalDevolvido - dTotalDevQuitado, dQtdDevolvido - dQtdDevQuitado);
}

void TfRelCheque_Externo_Lista::montarRepassado()
{
    Definition &r = RLReportRepassado;
    prepararLista(r, &rlSistema4);
    cabecalhoLista(r, QStringLiteral("Listagem detalhada de Cheques de Clientes Repassados"),
                   rlMensagemRepassado, rlPeriodoRepassado);
    const std::initializer_list<Coluna> colunas = {
        {"Correntista", "CORRENTISTA", 0, 55, nullptr},
        {"Nº Cheque", "NUM_CHEQUE", 56, 16, nullptr},
        {"Dt.Repasse", "DATA_REPASSE", 73, 18, nullptr},
        {"Vencimento", "VENCIMENTO", 92, 18, nullptr},
        {"Valor", "xValor", 111, 20, "#,##0.00"},
        {"Repassado", "xRepassado", 133, 16, nullptr},
        {"Devolvido", "xDevolvido", 150, 16, nullptr},
        {"Informações", "MOTIVO", 167, 96, nullptr},
        {"Prazo", "PRAZO", 264, 13, "0"}};
    titulos(r.addBand(BandType::ColumnHeader, 7), 1, colunas);
    campos(r.addBand(BandType::Detail, 4.5), colunas);
    // The returned band is ignored because this list totals nothing beyond the value.
    resumoLista(r, prazosRepassado, 111, 20);
}

void TfRelCheque_Externo_Lista::montarAgrupadoVendedor()
{
    Definition &r = RLReportAgrupadoVendedor;
    prepararLista(r, &rlSistema5);
    cabecalhoLista(r,
                   QStringLiteral("Listagem detalhada de Cheques de Clientes - Agrupado por Vendedor"),
                   rlMensagemVendedor, rlPeriodoAgrupadoVendedor);
    const std::initializer_list<Coluna> colunas = {
        {"Correntista", "CORRENTISTA", 0, 45, nullptr},
        {"Cliente", "CLIENTE_NOME", 46, 45, nullptr},
        {"Banco", "BANCO_NOME", 92, 28, nullptr},
        {"Nº Cheque", "NUM_CHEQUE", 121, 15, nullptr},
        {"Emissão", "EMISSAO", 137, 17, nullptr},
        {"Vencimento", "VENCIMENTO", 155, 17, nullptr},
        {"Valor", "xValor", 173, 18, "#,##0.00"},
        {"Repassado", "xRepassado", 193, 15, nullptr},
        {"Devolvido", "xDevolvido", 209, 15, nullptr},
        {"Quitado", "xQuitado", 225, 13, nullptr},
        {"Cidade", "CLIENTE_CIDADE", 239, 28, nullptr},
        {"Prazo", "PRAZO", 268, 9, "0"}};
    // The column captions go into the group header, from 7 down, instead of a column header band,
    // so they are repeated under each seller's name.
    Band &g = r.addBand(BandType::GroupHeader, 13, QStringLiteral("VENDEDOR_NOME"));
    g.text({0, 1, 20, 5}, QStringLiteral("Vendedor"), bold(9));
    g.field({21, 1, 15, 5}, QStringLiteral("ID_VENDEDOR"), bold(9));
    g.field({37, 1, 120, 5}, QStringLiteral("VENDEDOR_NOME"), bold(9));
    titulos(g, 7, colunas);
    campos(r.addBand(BandType::Detail, 4.5), colunas);
    // The footer must name the same field as the header, since that key is what pairs them.
    Band &f = r.addBand(BandType::GroupFooter, 7, QStringLiteral("VENDEDOR_NOME"));
    f.text({133, 1, 39, 5}, QStringLiteral("Total Valor : "), kSoma);
    f.sum({173, 1, 18, 5}, QStringLiteral("xValor"), QStringLiteral("#,##0.00"), kSoma);
    resumoLista(r, prazosVendedor, 173, 18);
}

void TfRelCheque_Externo_Lista::montarAgrupadoVendedorCidade()
{
    Definition &r = RLReportAgrupadoVendedorCidade;
    prepararLista(r, &rlSistema6);
    cabecalhoLista(r,
                   QStringLiteral("Listagem detalhada de Cheques de Clientes - Agrupado por Vendedor "
                                  "e Cidade  \"Cobrança\""),
                   rlMensagemVendedorCidade, rlPeriodoAgrupadoVendedorCidade);
    const std::initializer_list<Coluna> colunas = {
        {"Cliente", "CLIENTE_NOME", 0, 48, nullptr},
        {"Correntista", "CORRENTISTA", 49, 48, nullptr},
        {"Banco", "BANCO_NOME", 98, 30, nullptr},
        {"Nº Cheque", "NUM_CHEQUE", 129, 15, nullptr},
        {"Emissão", "EMISSAO", 145, 17, nullptr},
        {"Vencimento", "VENCIMENTO", 163, 17, nullptr},
        {"Valor", "xValor", 181, 18, "#,##0.00"},
        {"Repas.", "xRepassado", 201, 10, nullptr},
        {"Dev.", "xDevolvido", 212, 10, nullptr},
        {"Quit.", "xQuitado", 223, 10, nullptr},
        {"Saldo", "xSaldoPagar", 234, 20, "#,##0.00"},
        {"Prazo", "PRAZO", 264, 13, "0"}};
    // Explains the shortened captions once in the column header band, because the captions
    // themselves belong to the city groups.
    Band &legenda = r.addBand(BandType::ColumnHeader, 5);
    legenda.text({0, 0, kLargura, 5},
                 QStringLiteral("Repas. = Repassado     Dev. = Devolvido     Quit. = Quitado"),
                 plain(7.5));
    // The seller's header is added before the city's, which makes the city the inner group; the
    // column captions follow the inner one.
    Band &gv = r.addBand(BandType::GroupHeader, 7, QStringLiteral("VENDEDOR_NOME"));
    gv.text({0, 1, 20, 5}, QStringLiteral("Vendedor"), bold(9));
    gv.field({21, 1, 15, 5}, QStringLiteral("ID_VENDEDOR"), bold(9));
    gv.field({37, 1, 120, 5}, QStringLiteral("VENDEDOR_NOME"), bold(9));
    Band &gc = r.addBand(BandType::GroupHeader, 13, QStringLiteral("CLIENTE_CIDADE"));
    gc.text({4, 1, 16, 5}, QStringLiteral("Cidade :"), bold(8.5));
    gc.field({21, 1, 100, 5}, QStringLiteral("CLIENTE_CIDADE"), bold(8.5));
    titulos(gc, 7, colunas);
    campos(r.addBand(BandType::Detail, 4.5), colunas);
    // The footers come in the reverse order of the headers, city first and then seller, so the
    // inner total is closed before the outer one.
    Band &fc = r.addBand(BandType::GroupFooter, 6, QStringLiteral("CLIENTE_CIDADE"));
    fc.text({131, 0.5, 49, 5}, QStringLiteral("Total Valor Cidade : "), kSoma);
    fc.sum({181, 0.5, 18, 5}, QStringLiteral("xValor"), QStringLiteral("#,##0.00"), kSoma);
    fc.sum({234, 0.5, 20, 5}, QStringLiteral("xSaldoPagar"), QStringLiteral("#,##0.00"), kSoma);
    Band &fv = r.addBand(BandType::GroupFooter, 8, QStringLiteral("VENDEDOR_NOME"));
    fv.line({0, 0.5, kLargura, 0.5}, 0.1);
    fv.text({131, 1.5, 49, 5}, QStringLiteral("Total Valor Vendedor : "), kSoma);
    fv.sum({181, 1.5, 18, 5}, QStringLiteral("xValor"), QStringLiteral("#,##0.00"), kSoma);
    fv.sum({234, 1.5, 20, 5}, QStringLiteral("xSaldoPagar"), QStringLiteral("#,##0.00"), kSoma);
    // Value and balance are summed at three levels, city, seller and whole list, in the same two
    // columns at 181 and 234; the balance has to be added here because the shared summary knows
    // only the value.
    Band &b = resumoLista(r, prazosVendedorCidade, 181, 18, QStringLiteral("Total Geral Valor : "));
    b.sum({234, 1.5, 20, 5}, QStringLiteral("xSaldoPagar"), QStringLiteral("#,##0.00"), kSoma);
}

void TfRelCheque_Externo_Lista::montarAgrupadoCorrentista()
{
    Definition &r = RLReportAgrupadoCorrentista;
    prepararLista(r, &rlSistema6);
    cabecalhoLista(
        r, QStringLiteral("Listagem detalhada de Cheques de Clientes - Agrupado por Correntista"),
        rlMensagemCorrentista, rlPeriodoAgrupadoCorrentista);
    // The account holder has no column of its own, as the name is printed once in the group
    // header.
    const std::initializer_list<Coluna> colunas = {
        {"Cliente", "CLIENTE_NOME", 0, 55, nullptr},
        {"Banco", "BANCO_NOME", 56, 35, nullptr},
        {"Nº Cheque", "NUM_CHEQUE", 92, 16, nullptr},
        {"Emissão", "EMISSAO", 109, 18, nullptr},
        {"Vencimento", "VENCIMENTO", 128, 18, nullptr},
        {"Valor", "xValor", 147, 20, "#,##0.00"},
        {"Repassado", "xRepassado", 169, 16, nullptr},
        {"Devolvido", "xDevolvido", 186, 16, nullptr},
        {"Vendedor", "VENDEDOR_NOME", 203, 60, nullptr},
        {"Prazo", "PRAZO", 264, 13, "0"}};
    Band &g = r.addBand(BandType::GroupHeader, 13, QStringLiteral("CORRENTISTA"));
    g.text({0, 1, 22, 5}, QStringLiteral("Correntista :"), bold(9));
    g.field({23, 1, 150, 5}, QStringLiteral("CORRENTISTA"), bold(9));
    titulos(g, 7, colunas);
    campos(r.addBand(BandType::Detail, 4.5), colunas);
    // The sum repeats the 147 and 20 of the Valor column, as does the summary call below, so the
    // three must move together.
    Band &f = r.addBand(BandType::GroupFooter, 7, QStringLiteral("CORRENTISTA"));
    f.text({107, 1, 39, 5}, QStringLiteral("Total Valor : "), kSoma);
    f.sum({147, 1, 20, 5}, QStringLiteral("xValor"), QStringLiteral("#,##0.00"), kSoma);
    resumoLista(r, prazosCorrentista, 147, 20);
}
