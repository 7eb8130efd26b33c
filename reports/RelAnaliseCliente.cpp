/*
 * Builds a printed customer analysis in two layouts, landscape and portrait, from one data set
 * with rows per customer and payment type. The constructor builds both layouts, and from then on
 * printing drives the code. Each detail row moves the data set to its record and calls
 * CalcularDados(), which takes the customer's credit figures from m_figuras or has lerFiguras()
 * query them. mostrar() then writes them into the labels of both layouts, in time for that
 * customer's footer. The cache is emptied when a print starts.
 */
#include "reports/RelAnaliseCliente.h"

#include "finance/accounts/receivables/ReceivablesData.h"
#include "finance/banking/cheques/ChequesData.h"
#include "platform/Format.h"
#include "platform/data/ClientDataSet.h"
#include "platform/report/ReportPreview.h"
#include "data/ClientSession.h"
#include "data/BusinessClock.h"
#include "core/SaleRecords.h"

#include <memory>

namespace {

using namespace Report;

QString dinheiro(double v)
{
    return Format::formatFloat(QStringLiteral("R$ #,##0.00"), v);
}

QString valor(double v)
{
    return Format::formatFloat(QStringLiteral("#,##0.00"), v);
}

// A total label: the amount, " | " and the count.
QString totalEContagem(double v, double n)
{
    // The 000 pattern asks for at least three digits, so a count of 7 reads 007 after the bar.
    return dinheiro(v) + QStringLiteral(" | ") + Format::formatFloat(QStringLiteral("000"), n);
}

// The pattern has no decimal places, so an average is shown as a whole number of at least two
// digits.
QString media(double v)
{
    return Format::formatFloat(QStringLiteral("00"), v);
}

// Starting texts of the labels. figurasAtuais() picks them up on the first read, so they are also
// what a total shows when its first query fails.
const QString kValorZero = QStringLiteral("0,00");
const QString kMediaZero = QStringLiteral("00");

// The open balance of a receivable, and its opposite.
const QString kEmAberto =
    QStringLiteral(" and (VALOR + TOTAL_MULTA + TOTAL_JUROS - TOTAL_DESCONTO - TOTAL_PAGO) > 0 ");
// A balance of exactly zero belongs here: 100 of VALOR plus 5 of TOTAL_JUROS less 105 of
// TOTAL_PAGO gives 0, so the receivable is settled. With 60 paid instead, 45 is left and kEmAberto
// matches. An overpaid one is negative and counts as settled too.
const QString kQuitado =
    QStringLiteral(" and (VALOR + TOTAL_MULTA + TOTAL_JUROS - TOTAL_DESCONTO - TOTAL_PAGO) <= 0 ");

} // namespace

// Both layouts are built here and live as long as the object. The Label and Memo pointers are null
// until montar() has run for the layout that owns them.
TfRelAnaliseCliente::TfRelAnaliseCliente(QObject *owner) : TfFormBaseRelatorio(owner)
{
    setObjectName(QStringLiteral("fRelAnaliseCliente"));
    setDataSet(saleRecords().cdsCupomAnaliseCliente);
    // The vertical layout's footer carries the same system line.
    rlSistema5 = rlSistema;

    // Horizontal: a landscape page, the company header and the footer across its width.
    RLReport.orientation = QPageLayout::Landscape;
    // The inherited bands are hidden because a header and footer of this page's own width, 277,
    // are added just below.
    RLBandHeaderBase->visible = false;
    RLBandFooter->visible = false;
    adicionarCabecalho(RLReport, 277);
    adicionarRodape(RLReport, 277, &rlSistema);
    montar(RLReport, false);

    RLReport1.title = RLReport.title;
    RLReport1.margins = RLReport.margins;
    RLReport1.dataSet = saleRecords().cdsCupomAnaliseCliente;
    adicionarCabecalho(RLReport1, 190);
    // This footer gets the address of rlSistema5, not of rlSistema. The text was assigned above,
    // once, so a later change to rlSistema has to be repeated in rlSistema5 to show in the
    // portrait layout.
    adicionarRodape(RLReport1, 190, &rlSistema5);
    // Needed even if only the landscape layout is ever previewed: mostrar() writes through the
    // pointers of both layouts without testing them for null.
    montar(RLReport1, true);

    // A new print reads every customer afresh.
    RLReport.beforePrint = [this] { m_figuras.clear(); };
    // Both layouts share one m_figuras, so starting a print of either drops the figures read for
    // the other.
    RLReport1.beforePrint = RLReport.beforePrint;
}

// Adds the bands of one layout to r. The vertical flag picks the widths, the positions and which
// set of label pointers is filled, so it must match the definition passed in. Header and footer
// both group on NOMECLI, so the rows have to arrive with each name's rows together to give one
// heading and one set of totals per customer.
void TfRelAnaliseCliente::montar(Definition &r, bool vertical)
{
    // The same widths the constructor gives to the header and footer of each layout; a change here
    // has to be made there too.
    const double largura = vertical ? 190 : 277;
    const TextStyle rotulo = bold(8);
    const TextStyle texto = plain(8);
    const TextStyle numero = plain(8, Qt::AlignRight | Qt::AlignVCenter);
    const TextStyle numeroNegrito = bold(8, Qt::AlignRight | Qt::AlignVCenter);

    // Title.
    Band &titulo = r.addBand(BandType::Title, 16);
    titulo.text({0, 1, largura, 7}, QStringLiteral("Relatório de  Analise de Clientes"),
                bold(12, Qt::AlignCenter));
    titulo.text({0, 9, 16, 5}, QStringLiteral("Período:"), rotulo);
    if (vertical) {
        // Both layouts show the one filter text the caller puts in rlTexto.
        titulo.expression({16, 9, largura - 16, 5},
                          [this](const Context &) { return rlTexto->Caption; }, texto);
    } else {
        // Only the landscape build creates this label. The portrait title reads it through the
        // pointer when its expression is evaluated, so a text set by the caller before printing
        // reaches both.
        rlTexto = &titulo.label({16, 9, largura - 16, 5}, QString(), texto);
        rlTexto->shrinkToFit = true;
    }

    // The customer's data.
    Band &cliente = r.addBand(BandType::GroupHeader, 45, QStringLiteral("NOMECLI"));
    cliente.line({0, 0.5, largura, 0.5});
    cliente.text({0, 1, 80, 5}, QStringLiteral("Informações do Cliente"), bold(9));
    // Where the right-hand column of customer data starts.
    const double meio = vertical ? 95 : 140;
    // Places a caption and, directly after it, the field it names, so the value's x follows from
    // the caption's width.
    auto par = [&](double x, double y, double larguraRotulo, double larguraValor,
                   const QString &legenda, const QString &campo,
                   const QString &formato = QString()) {
        cliente.text({x, y, larguraRotulo, 4.5}, legenda, rotulo);
        cliente.field({x + larguraRotulo, y, larguraValor, 4.5}, campo, texto, formato);
    };
    // Width left for a value in the right-hand column after a caption of 22: 190 - 95 - 22 = 73 in
    // portrait, 277 - 140 - 22 = 115 in landscape. Either way the value ends at the page width.
    const double resto = largura - meio - 22;
    par(0, 6.5, 20, meio - 22, QStringLiteral("Nome :"), QStringLiteral("NOMECLI"));
    par(meio, 6.5, 22, resto, QStringLiteral("Razão Social :"), QStringLiteral("RAZAO"));
    par(0, 11.5, 20, meio - 22, QStringLiteral("Endereço :"), QStringLiteral("ENDERECO"));
    par(meio, 11.5, 22, resto, QStringLiteral("Bairro :"), QStringLiteral("BAIRRO"));
    // The city gives up 30 of its width to the UF pair on the same line. In portrait it ends at 20
    // + 43 = 63, UF starts at 65 and ends at 93, just short of the right-hand column at 95.
    par(0, 16.5, 20, meio - 52, QStringLiteral("Cidade :"), QStringLiteral("NOMEMUNIC"));
    par(meio - 30, 16.5, 8, 20, QStringLiteral("UF :"), QStringLiteral("UF"));
    par(meio, 16.5, 22, resto, QStringLiteral("CEP :"), QStringLiteral("CEP"));
    par(0, 21.5, 20, meio - 22, QStringLiteral("CPF :"), QStringLiteral("CPF"));
    par(meio, 21.5, 22, resto, QStringLiteral("CNPJ :"), QStringLiteral("CNPJ"));
    par(0, 26.5, 20, meio - 22, QStringLiteral("Telefone :"), QStringLiteral("FONE1"));
    par(meio, 26.5, 22, resto, QStringLiteral("Celular :"), QStringLiteral("CELULAR1"));
    par(0, 31.5, 32, meio - 34, QStringLiteral("Renda/Faturamento: "),
        QStringLiteral("RENDA_FATURAMENTO"), QStringLiteral("#,##0.00"));
    // This caption is 8 wider than the others of the column, so the value is 8 narrower and still
    // ends at the page width.
    par(meio, 31.5, 30, resto - 8, QStringLiteral("Limite de Credito:"),
        QStringLiteral("LIMITE_CREDITO"), QStringLiteral("#,##0.00"));
    cliente.text({0, 36.5, 100, 4.5}, QStringLiteral("Analise de Vendas Faturadas"), bold(9));
    cliente.text({0, 40.5, 80, 4.5}, QStringLiteral("Tipos de Pagamentos"), rotulo);
    cliente.text({80, 40.5, 20, 4.5}, QStringLiteral("Peças"), numeroNegrito);
    cliente.text({100, 40.5, 30, 4.5}, QStringLiteral("Valor"), numeroNegrito);

    // One line per payment type; its print brings the customer's figures.
    Band &detalhe = r.addBand(BandType::Detail, 4.5);
    detalhe.field({0, 0, 80, 4.5}, QStringLiteral("DESCRICAO"), texto);
    detalhe.field({80, 0, 20, 4.5}, QStringLiteral("ITENS"), numero);
    detalhe.field({100, 0, 30, 4.5}, QStringLiteral("VALORPAGTO"), numero,
                  QStringLiteral("#,##0.00"));
    // Carries the row number from printWhen, which receives the context, to beforePrint, which
    // does not. It is shared because both lambdas outlive this call and must see the same integer;
    // each layout gets its own.
    auto linha = std::make_shared<int>(-1);
    // Used for its side effect: it notes the row and lets each one print. It has to run before
    // beforePrint for the same row.
    detalhe.printWhen = [linha](const Context &c) {
        *linha = c.row;
        return true;
    };
    detalhe.beforePrint = [this, linha](bool &) {
        ClientDataSet *ds = saleRecords().cdsCupomAnaliseCliente;
        // Covers -1, the value before a row has been noted, and a row past the end of the data
        // set.
        if (*linha < 0 || *linha >= ds->recordCount())
            return;
        // Rows count from 0 and record numbers from 1, so row 0 is record 1. CalcularDados() reads
        // the current record, so the move must come first.
        ds->setRecNo(*linha + 1);
        CalcularDados();
    };

    // The customer's totals and credit picture.
    Band &resumo = r.addBand(BandType::GroupFooter, vertical ? 80 : 82, QStringLiteral("NOMECLI"));
    resumo.line({0, 0.5, 130, 0.5});
    resumo.text({0, 1, 80, 4.5}, QStringLiteral("Total Tipos de Pagamentos:"), rotulo);
    resumo.sum({80, 1, 20, 4.5}, QStringLiteral("xItens"), QStringLiteral("0"), numeroNegrito);
    resumo.sum({100, 1, 30, 4.5}, QStringLiteral("xSomaPagto"), QStringLiteral("#,##0.00"),
               numeroNegrito);

    // One line a month, from the top of the box.
    TextStyle linhas = plain(7, Qt::AlignLeft | Qt::AlignTop);
    linhas.wrap = true;
    // One caption with the label it fills in each layout. A null pointer means that the layout
    // does not have that total.
    struct Total
    {
        const char *legenda;
        Label **horizontal, **vertical;
        // A reference, so it must be bound to something that outlives the list; the entries below
        // use the constants at the top.
        const QString &inicial;
    };
    // A column of captioned totals from y down.
    auto totais = [&](double x, double y, double larguraLegenda, double larguraValor,
                      std::initializer_list<Total> lista) {
        for (const Total &t : lista) {
            Label **destino = vertical ? t.vertical : t.horizontal;
            // Skipped before y advances, so a missing total leaves no gap. The portrait cheque
            // list drops three of its eight entries, and the remaining five run from 49.5 to 69.5.
            if (!destino)
                continue;
            // The captions are narrow literals with accented letters, so they are decoded as
            // UTF-8.
            resumo.text({x, y, larguraLegenda, 4.5}, QString::fromUtf8(t.legenda), rotulo);
            *destino = &resumo.label({x + larguraLegenda, y, larguraValor, 4.5}, t.inicial, texto);
            y += 5;
        }
    };
    const std::initializer_list<Total> receber = {
        {"Total Vencido:", &lblContaReceberVencido, &lblContaReceberVencido2, kValorZero},
        {"Total a Vencer:", &lblContaReceberVencer, &lblContaReceberVencer2, kValorZero},
        {"Média de Prazo à Vencer :", &lblContaReceberMediaPrazo, &lblContaReceberMediaPrazo2,
         kMediaZero},
        {"Média de atrazo:", &lblContaReceberMediaAtrazo, &lblContaReceberMediaAtrazo2,
         kMediaZero}};
    // The three entries without a portrait label are the ones mostrar() writes to the landscape
    // layout alone.
    const std::initializer_list<Total> cheques = {
        {"Total Vencido:", &lblChequeVencido, &lblChequeVencido2, kValorZero},
        {"Total a Vencer:", &lblChequeVencer, &lblChequeVencer2, kValorZero},
        {"Média de Prazo à Vencer :", &lblChequeMediaPrazo, nullptr, kMediaZero},
        {"Total à Vencer Repassado:", &lblChequeVencerRepassado, nullptr, kValorZero},
        {"Total à Vencer Antecipado:", &lblChequeVencerAntecipado, nullptr, kValorZero},
        {"Total Devolvido :", &lblChequeDevolvido, &lblChequeDevolvido2, kValorZero},
        {"Total Quitado :", &lblChequeDevolvidoQuitado, &lblChequeDevolvidoQuitado2, kValorZero},
        {"Total Devolvido Saldo :", &lblChequeDevolvidoSaldo, &lblChequeDevolvidoSaldo2,
         kValorZero}};

    if (vertical) {
        // Receivables, then cheques, each: its month lines at the left, its totals at the right.
        resumo.text({0, 8, largura, 5}, QStringLiteral("Resumo de Vencimentos"), bold(9));
        resumo.text({0, 13.5, 100, 4.5},
                    QStringLiteral("Vencimentos Agrupados por mês (Somente Saldo)"), rotulo);
        RLMemoTipoPagamento2 = &resumo.memo({0, 18, 110, 24}, linhas);
        totais(112, 13.5, 42, 36, receber);
        resumo.text({0, 44, largura, 5}, QStringLiteral("Analise de Cheques Pré"), bold(9));
        resumo.text({0, 49.5, 110, 4.5},
                    QStringLiteral("Cheques Agrupado Mês - ( Apenas Saldo Vencer )"), rotulo);
        // Ends at 54 + 24 = 78, within the portrait band's height of 80. A taller memo needs a
        // taller band.
        RLMemo3 = &resumo.memo({0, 54, 110, 24}, linhas);
        totais(112, 49.5, 42, 36, cheques);
    } else {
        // Three columns: receivables' months, cheques' months, then the two sets of totals.
        resumo.text({0, 8, 90, 4.5},
                    QStringLiteral("Vencimentos Agrupados por mês (Somente Saldo)"), rotulo);
        // This column and the next run from 13 to 81 in a band 82 high, which is what sets the
        // landscape height.
        RLMemoTipoPagamento = &resumo.memo({0, 13, 90, 68}, linhas);
        resumo.text({92, 8, 90, 4.5},
                    QStringLiteral("Cheques Agrupado Mês - ( Apenas Saldo Vencer )"), rotulo);
        RLMemo1 = &resumo.memo({92, 13, 90, 68}, linhas);
        // Four totals, 5 apart, take the column from 8 to 27.5, which clears the cheque heading at
        // 30. A fifth one would run into it.
        totais(185, 8, 44, 48, receber);
        resumo.text({185, 30, 92, 5}, QStringLiteral("Analise de Cheques Pré"), bold(9));
        totais(185, 36, 44, 48, cheques);
    }

    // The whole report.
    Band &geral = r.addBand(BandType::Summary, 8);
    // The sums below repeat the x positions and widths of the detail columns, 80 and 100, so the
    // grand totals line up under them.
    geral.line({0, 1, 130, 1});
    geral.text({0, 2, 80, 5}, QStringLiteral("Total Geral:"), rotulo);
    geral.sum({80, 2, 20, 5}, QStringLiteral("xItens"), QStringLiteral("0"), numeroNegrito);
    geral.sum({100, 2, 30, 5}, QStringLiteral("xSomaPagto"), QStringLiteral("#,##0.00"),
              numeroNegrito);
}

// Takes the texts now on show as a Figuras. It reads the landscape labels because they are the
// complete set; portrait lacks three of the cheque totals. lerFiguras() starts from this and
// replaces what its queries bring.
TfRelAnaliseCliente::Figuras TfRelAnaliseCliente::figurasAtuais() const
{
    Figuras f;
    f.mesesReceber = RLMemoTipoPagamento->Lines;
    f.mesesCheque = RLMemo1->Lines;
    f.receberVencido = lblContaReceberVencido->Caption;
    f.receberVencer = lblContaReceberVencer->Caption;
    f.receberMediaPrazo = lblContaReceberMediaPrazo->Caption;
    f.receberMediaAtraso = lblContaReceberMediaAtrazo->Caption;
    f.chequeVencido = lblChequeVencido->Caption;
    f.chequeVencer = lblChequeVencer->Caption;
    f.chequeMediaPrazo = lblChequeMediaPrazo->Caption;
    f.chequeRepassado = lblChequeVencerRepassado->Caption;
    f.chequeAntecipado = lblChequeVencerAntecipado->Caption;
    f.chequeDevolvido = lblChequeDevolvido->Caption;
    f.chequeQuitado = lblChequeDevolvidoQuitado->Caption;
    f.chequeDevolvidoSaldo = lblChequeDevolvidoSaldo->Caption;
    return f;
}

// Queries one customer's receivables and cheques and returns the finished texts without touching a
// label. Each condition passed on is made of fragments that start with "and", so they extend an
// existing where clause and can be joined in any order. Each one also restricts company and
// customer; a new query must do the same or it would mix in other customers' amounts.
TfRelAnaliseCliente::Figuras TfRelAnaliseCliente::lerFiguras(int cliente) const
{
    // A query that fails has shown its own message; its labels keep what they showed.
    Figuras f = figurasAtuais();
    const QString E = QString::number(clientSession().idEmpresa_DM);
    const QString C = QString::number(cliente);
    const QString T =
        Format::formatDate(QStringLiteral("dd.mm.yyyy"), businessClock().agora().date());
    const QString empresaCliente =
        QStringLiteral(" and ID_EMPRESA =") + E + QStringLiteral(" and ID_CLIENTE =") + C;
    // T is worked out once above, so the queries for this customer all split at the same day, even
    // if midnight passes while they run.
    const QString vencido = QStringLiteral(" and DT_VENCIMENTO < '") + T + QStringLiteral("' ");
    const QString aVencer = QStringLiteral(" and DT_VENCIMENTO >= '") + T + QStringLiteral("' ");

    // Receivables open per due month.
    f.mesesReceber.clear();
    // There is no date condition here, so months already past are listed too while something is
    // open in them. The cheque list further down starts at today.
    if (receivablesData().SelecionarLancamento_A_ReceberResumoMes(empresaCliente + kEmAberto)) {
        ClientDataSet *m = receivablesData().cdsConta_a_Receber_ResumoMes;
        for (m->first(); !m->eof(); m->next())
            f.mesesReceber << QStringLiteral(" Mês: ") + m->fieldByName(QStringLiteral("MES"))->asString()
                                  + QStringLiteral(" Ano: ") + m->fieldByName(QStringLiteral("ANO"))->asString()
                                  + QStringLiteral(" A Pagar: ")
                                  + valor(m->fieldByName(QStringLiteral("SOMAVALORPAGAR"))->asFloat())
                                  + QStringLiteral(" Pago: ")
                                  + valor(m->fieldByName(QStringLiteral("SOMAVALORPAGO"))->asFloat())
                                  + QStringLiteral(" Saldo: ")
                                  + valor(m->fieldByName(QStringLiteral("SALDO"))->asFloat());
    }

    // Shared by the three calls that follow, and read only right after a call that succeeded.
    double soma = 0, prazo = 0, atraso = 0, qtd = 0;
    const QString empresaClienteReceber =
        QStringLiteral(" and ID_EMPRESA = ") + E + QStringLiteral(" and ID_CLIENTE =") + C;
    if (receivablesData().PegaSomaLancamento_A_Receber(vencido + empresaClienteReceber + kEmAberto,
                                                       soma, prazo, atraso, qtd))
        f.receberVencido = totalEContagem(soma, qtd);
    // Due today counts as falling due.
    if (receivablesData().PegaSomaLancamento_A_Receber(aVencer + empresaClienteReceber + kEmAberto,
                                                       soma, prazo, atraso, qtd)) {
        // The total, the count and the average term come from the same call, so they describe the
        // same set of receivables.
        f.receberVencer = totalEContagem(soma, qtd);
        f.receberMediaPrazo = media(prazo);
    }
    if (receivablesData().PegaSomaLancamento_A_Receber(aVencer + empresaClienteReceber + kQuitado,
                                                       soma, prazo, atraso, qtd))
        f.receberMediaAtraso = media(atraso);

    // Cheques falling due per month.
    const QString chequeAVencer = QStringLiteral(" and VENCIMENTO >= '") + T + QStringLiteral("' ");
    const QString chequeVencido = QStringLiteral(" and VENCIMENTO < '") + T + QStringLiteral("' ");
    // Emptied because f started with the lines the memo was showing; without this the new
    // customer's months would be added after them.
    f.mesesCheque.clear();
    if (chequesData().SelecionarCheque_Externo_ResumoMes(empresaCliente + chequeAVencer)) {
        ClientDataSet *m = chequesData().cdsCheque_Externo_ResumoMes;
        for (m->first(); !m->eof(); m->next())
            f.mesesCheque << QStringLiteral(" Mês: ") + m->fieldByName(QStringLiteral("MES"))->asString()
                                 + QStringLiteral(" Ano: ") + m->fieldByName(QStringLiteral("ANO"))->asString()
                                 + QStringLiteral(" Soma Cheque: ")
                                 + valor(m->fieldByName(QStringLiteral("SOMAVALOR"))->asFloat())
                                 + QStringLiteral(" Devolvido: ")
                                 + valor(m->fieldByName(QStringLiteral("SOMACHDEVOLVIDO"))->asFloat());
    }

    // Cheques still in hand: not deposited, anticipated or passed on. In SQL a comparison with
    // null is not true, so a cheque with one of these flags null is left out.
    const QString emAberto = QStringLiteral(" and CH_DEPOSITADO <> 'S'  and CH_ANTECIPADO <> 'S' "
                                            " and CH_REPASSADO <> 'S' ");
    // Runs one cheque sum and writes its texts only on success, so a failed query leaves the value
    // f started with. The average term is optional, and only the falling-due total asks for it.
    auto cheque = [&](const QString &condicao, QString &total, QString *mediaPrazo = nullptr) {
        double v = 0, p = 0;
        int n = 0;
        if (!chequesData().PegaSomaChequeExterno(condicao, v, p, n))
            return;
        total = totalEContagem(v, n);
        if (mediaPrazo)
            *mediaPrazo = media(p);
    };
    const QString empresaClienteCheque =
        QStringLiteral(" and ID_EMPRESA = ") + E + QStringLiteral(" and ID_CLIENTE =") + C;
    cheque(empresaCliente + chequeVencido + emAberto, f.chequeVencido);
    cheque(chequeAVencer + empresaClienteCheque + emAberto, f.chequeVencer, &f.chequeMediaPrazo);
    // A cheque returned and passed on counts in both totals.
    cheque(chequeAVencer + empresaClienteCheque + QStringLiteral(" and CH_REPASSADO = 'S' "),
           f.chequeRepassado);
    cheque(chequeAVencer + empresaClienteCheque + QStringLiteral(" and CH_ANTECIPADO = 'S' "),
           f.chequeAntecipado);
    // The in-hand condition is not applied here, and the overdue total above does not exclude
    // returned cheques, so one cheque can count in both.
    cheque(empresaCliente + chequeVencido + QStringLiteral(" and CH_DEVOLVIDO = 'S' "),
           f.chequeDevolvido);

    // Has its own company and customer condition because this query names its tables ch and chdev,
    // and the columns are qualified by them. There is no due date in it, so the settled and
    // unsettled totals need not add up to chequeDevolvido, which covers past due dates only.
    auto devolvido = [&](const QString &quitado, QString &total) {
        double v = 0, p = 0, pago = 0, multa = 0, juros = 0, desconto = 0;
        int n = 0;
        if (chequesData().PegaSomaChequeExternoDevolvido(
                QStringLiteral(" and ch.ID_EMPRESA =") + E + QStringLiteral(" and ch.ID_CLIENTE =")
                    + C + QStringLiteral(" and ch.CH_DEVOLVIDO = 'S' ") + quitado,
                v, p, pago, multa, juros, desconto, n))
            total = totalEContagem(v, n);
    };
    devolvido(QStringLiteral(" and chdev.QUITADO = 'S' "), f.chequeQuitado);
    devolvido(QStringLiteral(" and chdev.QUITADO <> 'S' "), f.chequeDevolvidoSaldo);
    return f;
}

// Writes one customer's figures into both layouts, whichever is being printed. A figure added to
// Figuras has to be handled here, in figurasAtuais() and in lerFiguras().
void TfRelAnaliseCliente::mostrar(const Figuras &f)
{
    RLMemoTipoPagamento->Lines = RLMemoTipoPagamento2->Lines = f.mesesReceber;
    RLMemo1->Lines = RLMemo3->Lines = f.mesesCheque;
    lblContaReceberVencido->Caption = lblContaReceberVencido2->Caption = f.receberVencido;
    lblContaReceberVencer->Caption = lblContaReceberVencer2->Caption = f.receberVencer;
    lblContaReceberMediaPrazo->Caption = lblContaReceberMediaPrazo2->Caption = f.receberMediaPrazo;
    lblContaReceberMediaAtrazo->Caption = lblContaReceberMediaAtrazo2->Caption =
        f.receberMediaAtraso;
    lblChequeVencido->Caption = lblChequeVencido2->Caption = f.chequeVencido;
    lblChequeVencer->Caption = lblChequeVencer2->Caption = f.chequeVencer;
    lblChequeMediaPrazo->Caption = f.chequeMediaPrazo;
    lblChequeVencerRepassado->Caption = f.chequeRepassado;
    lblChequeVencerAntecipado->Caption = f.chequeAntecipado;
    lblChequeDevolvido->Caption = lblChequeDevolvido2->Caption = f.chequeDevolvido;
    lblChequeDevolvidoQuitado->Caption = lblChequeDevolvidoQuitado2->Caption = f.chequeQuitado;
    lblChequeDevolvidoSaldo->Caption = lblChequeDevolvidoSaldo2->Caption = f.chequeDevolvidoSaldo;
}

// Works on the data set's current record, so the caller positions it first. With the data set
// closed or empty it returns and the labels stay as they are.
void TfRelAnaliseCliente::CalcularDados()
{
    ClientDataSet *ds = saleRecords().cdsCupomAnaliseCliente;
    if (!ds->active() || ds->isEmpty())
        return;
    const int cliente = ds->fieldByName(QStringLiteral("ID"))->asInteger();
    auto it = m_figuras.constFind(cliente);
    // Only a miss queries and counts: a customer with three payment types adds 1 to m_calculados,
    // not 3. Clearing the cache for a new print does not reset the counter, so it keeps growing
    // from print to print.
    if (it == m_figuras.constEnd()) {
        ++m_calculados;
        it = m_figuras.insert(cliente, lerFiguras(cliente));
    }
    // Done on a cache hit as well, since the labels may still hold another customer's figures.
    mostrar(*it);
}

// Picks the definition only. The figures are read while the preview lays out the pages, through
// the detail band's handlers.
void TfRelAnaliseCliente::Previsualizar(bool vertical, QWidget *parent) const
{
    previewReport(vertical ? RLReport1 : RLReport, parent);
}
