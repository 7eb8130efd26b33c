// What receivable and payable instalments share: the sums of an instalment table, the totals of
// an instalment recomputed from its payments, and the calculated fields of instalments and their
// payments.
#include "finance/accounts/Instalments.h"

#include "platform/Format.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace {

const CodeWord kTipoLancamentoReceber[] = {
    {"C", u"Cupom"}, {"O", u"O.S."}, {"M", u"Manual"}, {"L", u"Loteamento"}};

// A sum or average that came back empty reads as 0.
double instalmentsNumber(ClientDataSet *ds, const char *coluna)
{
    return ds->fieldByName(QString::fromLatin1(coluna))->asFloat();
}

} // namespace

namespace Instalments {

// The table name replaces %1, and the closing "Where 1=1" lets further conditions be added, each
// starting with "and".
const char *const kSomaLancamentos =
    " Select Sum(VALOR)As SomaValor, Count(id)as ContaQtd  , Avg((dt_vencimento-dt_emissao))as"
    " MediaPrazo   , Avg(DIAS_PG)as MediaAtrazo  from %1  Where 1=1 ";

// A set that is not open gives false and leaves the four results untouched. Otherwise they are
// filled, with zeros when achou is false, and the set is closed, so its figures can be read only
// once per opening.
bool lerSomaLancamentos(ClientDataSet *ds, bool achou, double &dSomaValor, double &dMediaPrazo,
                        double &dMediaAtrazo, double &iQuantidade)
{
    if (!ds->active())
        return false;
    if (achou) {
        dSomaValor = instalmentsNumber(ds, "SOMAVALOR");
        dMediaPrazo = instalmentsNumber(ds, "MEDIAPRAZO");
        iQuantidade = instalmentsNumber(ds, "CONTAQTD");
        dMediaAtrazo = instalmentsNumber(ds, "MEDIAATRAZO");
    } else {
        dSomaValor = dMediaPrazo = iQuantidade = dMediaAtrazo = 0;
    }
    ds->close();
    return true;
}

TotaisPagamentos somarPagamentos(ClientDataSet *pagamentos, bool ultimaLinha)
{
    TotaisPagamentos t;
    pagamentos->disableControls();
    // The destructor turns the controls back on however the function is left, also when reading a
    // field throws.
    struct Reativar
    {
        ClientDataSet *ds;
        ~Reativar() { ds->enableControls(); }
    } reativar{pagamentos};
    // The walk moves the set's own cursor and leaves it past the last row; a caller that needs its
    // position must restore it.
    for (pagamentos->first(); !pagamentos->eof(); pagamentos->next()) {
        t.pago += pagamentos->fieldByName(QStringLiteral("VALOR"))->asFloat();
        t.juros += pagamentos->fieldByName(QStringLiteral("VALOR_JUROS"))->asFloat();
        t.multa += pagamentos->fieldByName(QStringLiteral("VALOR_MULTA"))->asFloat();
        t.outros += pagamentos->fieldByName(QStringLiteral("VALOR_OUTROS"))->asFloat();
        t.desconto += pagamentos->fieldByName(QStringLiteral("VALOR_DESCONTO"))->asFloat();
        const QDate data = pagamentos->fieldByName(QStringLiteral("DT_PAGAMENTO"))->asDate();
        // With ultimaLinha the last row read wins, whatever its date; otherwise the latest date
        // does. For rows dated 10 March and then 5 March the first gives the 5th, the second the
        // 10th. Without rows the date stays invalid.
        if (ultimaLinha || !t.ultimoPagamento.isValid() || data > t.ultimoPagamento)
            t.ultimoPagamento = data;
        ++t.quantidade;
    }
    // Rounding once after the sum removes the residue of adding doubles, such as 0.1 + 0.2 giving
    // slightly more than 0.3.
    for (double *v : {&t.pago, &t.juros, &t.multa, &t.outros, &t.desconto})
        *v = Format::roundHalfAway(*v, 2);
    return t;
}

// The parameters must be bound in the statement's order: paid, fine, interest, others, discount,
// number of payments and, only with comData, the date. The fine comes before the interest.
// COALESCE keeps a null agreement amount from making the whole total null.
QString totaisSql(const char *tabela, bool comData, const QString &depois, bool comAcordo)
{
    // A renegotiated receivable owes the interest and expenses of its agreement until they
    // are paid: they stay in its totals beside what the payments add.
    QString sql =
        comAcordo ? QStringLiteral(" UPDATE   %1  SET  TOTAL_PAGO =  :pa0,  TOTAL_MULTA =  :pa1, "
                                   " TOTAL_JUROS = :pa2 + COALESCE(JUROS_ACORDO, 0), "
                                   " TOTAL_OUTROS = :pa3 + COALESCE(OUTROS_ACORDO, 0), "
                                   " TOTAL_DESCONTO = :pa4,  QTD_PAGTOS = :pa5, ")
                  : QStringLiteral(" UPDATE   %1  SET  TOTAL_PAGO =  :pa0,  TOTAL_MULTA =  :pa1, "
                                   " TOTAL_JUROS = :pa2,  TOTAL_OUTROS = :pa3, "
                                   " TOTAL_DESCONTO = :pa4,  QTD_PAGTOS = :pa5, ");
    sql = sql.arg(QLatin1String(tabela));
    // DIAS_PG is the due date minus the payment date: due on the 10th and paid on the 13th gives
    // -3. Without a date both columns are cleared and :pa6 does not occur in the statement, so it
    // must not be bound.
    if (comData)
        sql +=
            QStringLiteral(" DT_ULT_PAGTO = :pa6,  DIAS_PG = (dt_vencimento - cast(:pa6 as date))");
    else
        sql += QStringLiteral(" DT_ULT_PAGTO = null,  DIAS_PG = null");
    // The tail is joined after the table name was put in, so a percent sign in it is left alone.
    return sql + depois;
}

QString instalmentOf(const CalcRow &r)
{
    char text[32];
    // Two ints of at most 11 characters and the slash always fit in 32 bytes, so n is the real
    // length of the text.
    const int n =
        std::snprintf(text, sizeof text, "%d/%d", r.integer("PARCELA"), r.integer("PARCELA_DE"));
    return QString::fromLatin1(text, n);
}

void receivableInstalment(const CalcRow &r, const ReceivableRule &rule)
{
    const double valor = r.num("VALOR");
    r.set("xValor", valor);
    if (rule.original) {
        r.set("xValorOriginal", r.num("VALOR_ORIGINAL"));
        // The index is a factor: 1.05 is shown as 5 percent.
        r.set(rule.perc, (r.num("INDICE_REAJUSTE") - 1) * 100);
    }
    r.set("xParcelaDe", instalmentOf(r));
    const double pago = r.num("TOTAL_PAGO");
    r.set("xTotal_Pago", pago);
    // An amount of 100 with interest 5, fine 2 and discount 3 gives 104 to pay; with 60 paid, the
    // balance is 44. Fees and other charges enter only where the rule asks for them.
    double total = valor + r.num("TOTAL_JUROS") + r.num("TOTAL_MULTA") - r.num("TOTAL_DESCONTO");
    if (rule.honorarios)
        total += r.num("TOTAL_HONORARIOS");
    if (rule.outros)
        total += r.num("TOTAL_OUTROS");
    total = money(total);
    r.set("xTotalAPagar", total);
    const double saldo = money(total - pago);
    r.set(rule.saldo, saldo);
    // An overpaid instalment has a negative balance and counts as settled too.
    if (rule.saldado)
        r.set("xSaldado", saldo > 0 ? QStringLiteral("Não") : QStringLiteral("Sim"));
    r.set("xAntecipado", simNao(r.text("ANTECIPADO")));
    const QString tipo = wordFor(kTipoLancamentoReceber, r.text("TIPO_LANCAMENTO"));
    if (!tipo.isEmpty())
        r.set("xTipo_Lancamento", tipo);
}

void instalmentPayment(const CalcRow &r, bool honorarios)
{
    const double valor = r.num("VALOR");
    const double desconto = r.num("VALOR_DESCONTO");
    const double juros = r.num("VALOR_JUROS");
    const double multa = r.num("VALOR_MULTA");
    const double outros = r.num("VALOR_OUTROS");
    r.set("xValor", valor);
    r.set("xValor_Desconto", desconto);
    r.set("xValor_Juros", juros);
    r.set("xValor_Multa", multa);
    r.set("xValor_Outros", outros);
    double pago = valor + juros + multa + outros - desconto;
    if (honorarios) {
        const double fees = r.num("VALOR_HONORARIOS");
        r.set("xValor_Honorarios", fees);
        pago += fees;
    }
    r.set("xValorPago", money(pago));
}

void paymentQuery(const CalcRow &r, bool honorarios)
{
    const double valor = r.num("VALOR");
    r.set("xValor", valor);
    r.set("xValor_Pago", r.num("VVL_PAGO"));
    r.set("xValor_Juros", r.num("VVL_JUROS"));
    r.set("xValor_Mora", r.num("VVL_MORA"));
    r.set("xValor_Outros", r.num("VV_OUTROS"));
    r.set("xValor_Desconto", r.num("VVL_DESCONTO"));
    const double pago = r.num("TOTAL_PAGO");
    r.set("xTotal_Pago", pago);
    // The total is built from the TOTAL_ fields; the VVL_ and VV_ values above are only copied for
    // display. Other charges are always included here, unlike in receivableInstalment.
    double total = valor + r.num("TOTAL_JUROS") + r.num("TOTAL_MULTA") + r.num("TOTAL_OUTROS")
                   - r.num("TOTAL_DESCONTO");
    if (honorarios) {
        r.set("xValor_Honorarios", r.num("VVL_HONORARIOS"));
        total += r.num("TOTAL_HONORARIOS");
    }
    total = money(total);
    r.set("xTotalAPagar", total);
    r.set("xSaldoAPagar", money(total - pago));
}

// --- the instalments of a payment condition -----------------------------------------------------

bool DiasDaCondicao(const QString &formaCalculo, QList<int> &dias)
{
    dias.clear();
    QString atual;
    for (QChar c : formaCalculo) {
        if (c != QLatin1Char('/')) {
            atual += c;
            continue;
        }
        // A slot left blank gives no day: the database's instalment conditions keep twenty
        // slots, the ones past their instalments blank ("000/030/   /   /...").
        if (atual.trimmed().isEmpty()) {
            atual.clear();
            continue;
        }
        bool ok = false;
        const int d = atual.trimmed().toInt(&ok);
        // Text that is not a whole number stops the parse, and dias keeps the days read before it,
        // so the result must be checked before the list is used.
        if (!ok)
            return false;
        dias << d;
        atual.clear();
        if (dias.size() == 200)
            break;
    }
    return true;
}

QList<double> ValoresParcelas(double total, int parcelas)
{
    QList<double> r;
    if (parcelas <= 0)
        return r;
    const qint64 centavos = qRound64(Format::roundHalfAway(total, 2) * 100);
    // Fewer cents than instalments: one cent each, as many instalments as there are cents.
    if (centavos > 0 && centavos < parcelas)
        return QList<double>(int(centavos), 0.01);
    // For 100.00 in 3, v is 33.33 and the three make 99.99, so the missing cent goes on the first,
    // which becomes 33.34.
    const double v = Format::roundHalfAway(total / parcelas, 2);
    for (int i = 0; i < parcelas; ++i)
        r << v;
    if (std::abs(parcelas * v - total) > 0.0001)
        r[0] = Format::roundHalfAway(v + (total - parcelas * v), 2);
    // The rounded instalments went above the total by more than the first can give back (0.30
    // in 12 at 0.03 each): the cents are shared out evenly and the remainder goes on the first,
    // so no instalment is zero or negative.
    if (centavos > 0 && r[0] < 0.01) {
        // Whole cents avoid any further rounding: 30 cents in 12 give a base of 2 and a remainder
        // of 6, so the first is 0.08 and the other eleven 0.02, together 0.30.
        const qint64 base = centavos / parcelas;
        r = QList<double>(parcelas, base / 100.0);
        r[0] = double(base + centavos % parcelas) / 100.0;
    }
    return r;
}

QDate vencimentoMensal(const QDate &de, int diaFixo, int meses)
{
    if (!de.isValid())
        return QDate();
    // Counting from the first of the month keeps a short month from shifting the later ones. From
    // January with fixed day 31, one month on gives the last day of February and two give 31
    // March. The day of de plays no part.
    const QDate mes = QDate(de.year(), de.month(), 1).addMonths(meses);
    return QDate(mes.year(), mes.month(), std::clamp(diaFixo, 1, mes.daysInMonth()));
}

} // namespace Instalments
