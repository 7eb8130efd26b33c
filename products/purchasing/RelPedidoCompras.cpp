/*
 * Builds five printed forms of a purchase order over one data set, plus a separate period summary,
 * and works out the percentages shown in their totals. The constructor runs one lambda per form;
 * the variant picks the columns and the closing block, while the order header is common to them.
 * Totals cells read the percentage strings from the object at rendering time, so with the data set
 * open CalcularPorcentagens has to run before Preview, and again whenever the rows change. The
 * period summary takes no rows from here: its memos are created empty and exposed through member
 * pointers.
 */
#include "products/purchasing/RelPedidoCompras.h"

#include "platform/Format.h"
#include "platform/data/ClientDataSet.h"
#include "platform/report/ReportPreview.h"
#include "products/purchasing/PurchasingReportsData.h"

namespace {

using namespace Report;

const Qt::Alignment kDir = Qt::AlignRight | Qt::AlignVCenter;
const Qt::Alignment kCentro = Qt::AlignCenter;
// Serves both as the full width of a box and as the right-hand x of a line, which works because
// the layout starts at x 0. The columns of every variant have to end at or before it.
constexpr double kLargura = 190;

// Selects the column table in colunas and the closing block in the constructor; a new value needs
// a decision in both places.
enum class Variante { Cotacao, CotacaoLonga, Administrativa, ComValores, PedidoCompras };

struct Coluna
{
    // Held as a bare pointer and later decoded as UTF-8, since captions carry accents; the tables
    // fill it with string literals, which outlive the copies of this struct.
    const char *titulo;
    const char *campo; // nullptr: a blank for the supplier to fill in
    double x, largura;
    Qt::Alignment alinhamento;
    // nullptr prints the field without a number format.
    const char *formato;
};

// An invalid date gives empty text, so only the label in front of it is printed.
QString data(const Context &c, const char *campo)
{
    const QDate d = c.value(QString::fromLatin1(campo)).toDate();
    return d.isValid() ? d.toString(QStringLiteral("dd/MM/yyyy")) : QString();
}

QString texto(const Context &c, const char *campo)
{
    return c.value(QString::fromLatin1(campo)).toString().trimmed();
}

// Needed because the totals are expressions, which must return finished text; a plain field cell
// is given its format string instead.
QString dinheiro(const Context &c, const char *campo)
{
    return Format::formatFloat(QStringLiteral("#,##0.00"), c.value(QString::fromLatin1(campo)).toDouble());
}

// The order and its supplier, once at the top of the print.
void cabecalhoPedido(Band &b, const QString &titulo)
{
    b.text({0, 1, kLargura, 7}, titulo, bold(12, kCentro));
    // Spans 9 to 36. The five rows inside start at 10, 15.5, 21, 26.5 and 31, and the last one
    // ends exactly on the lower edge; the item captions follow at 38.5, so a further row would
    // mean moving those too.
    b.frame({0, 9, kLargura, 27});
    b.expression({2, 10, 60, 5}, [](const Context &c) { return QStringLiteral("Pedido Nº: ") + texto(c, "ID"); },
                 bold(10));
    b.expression({62, 10, 40, 5}, [](const Context &c) { return QStringLiteral("Emissão: ") + data(c, "DATA_EMISSAO"); },
                 plain(8));
    b.expression({102, 10, 48, 5},
                 [](const Context &c) { return QStringLiteral("Previsão Entrega: ") + data(c, "DATA_PREVISTA_ENTREGA"); },
                 plain(8));
    b.expression({150, 10, 40, 5},
                 [](const Context &c) { return QStringLiteral("Faturamento: ") + data(c, "DATA_FATURAMENTO"); },
                 plain(8));
    b.expression({2, 15.5, 130, 5},
                 [](const Context &c) {
                     return QStringLiteral("Fornecedor: ") + texto(c, "NOMEFANTASIA") + QStringLiteral(" - ")
                            + texto(c, "RAZAOSOCIAL");
                 },
                 bold(8));
    b.expression({132, 15.5, 58, 5},
                 [](const Context &c) {
                     // The company number wins when both are filled in; the personal one is used
                     // only when CNPJ is blank after trimming.
                     const QString cnpj = texto(c, "CNPJ");
                     return QStringLiteral("CNPJ/CPF: ") + (cnpj.isEmpty() ? texto(c, "CPF") : cnpj);
                 },
                 plain(8));
    b.expression({2, 21, 90, 5},
                 [](const Context &c) {
                     QStringList partes;
                     // Blank parts are left out before joining, so no stray comma appears: with a
                     // street and a district but no number, the result is the two of them with a
                     // single comma between.
                     for (const char *campo : {"ENDERECO", "ENDERECONUM", "BAIRRO"})
                         if (!texto(c, campo).isEmpty())
                             partes << texto(c, campo);
                     return QStringLiteral("Endereço: ") + partes.join(QStringLiteral(", "));
                 },
                 plain(8));
    b.expression({92, 21, 60, 5},
                 [](const Context &c) {
                     return QStringLiteral("Cidade: ") + texto(c, "NOMEACENTUADO") + QStringLiteral("/") + texto(c, "UF");
                 },
                 plain(8));
    b.expression({152, 21, 38, 5}, [](const Context &c) { return QStringLiteral("Fone: ") + texto(c, "FONE1"); },
                 plain(8));
    b.expression({2, 26.5, 90, 5},
                 [](const Context &c) {
                     // The dash belongs to the optional second part and disappears along with it
                     // when DESCR_FORMA_PAGTO is blank.
                     return QStringLiteral("Forma de Pagamento: ") + texto(c, "DESCR_FORMA_PAGTO_1")
                            + (texto(c, "DESCR_FORMA_PAGTO").isEmpty() ? QString()
                                                                       : QStringLiteral(" - ") + texto(c, "DESCR_FORMA_PAGTO"));
                 },
                 plain(8));
    b.expression({92, 26.5, 98, 5},
                 [](const Context &c) { return QStringLiteral("Contato: ") + texto(c, "CONTATO1"); }, plain(8));
    b.expression({2, 31, 100, 5},
                 [](const Context &c) { return QStringLiteral("CFOP: ") + texto(c, "ID_CFOP") + QStringLiteral(" ") + texto(c, "DESCR_CFOP"); },
                 plain(8));
}

// Returns the columns from left to right, with x and width written out by hand; widening one means
// moving those after it. The order matters as well, because the PedidoCompras case below changes
// entries by index.
QList<Coluna> colunas(Variante v)
{
    const char *const din = "#,##0.00";
    const char *const qtd = "#,##0.##";
    switch (v) {
    case Variante::Cotacao:
    case Variante::CotacaoLonga:
        // Both quotation forms share this table and differ only in the field behind the
        // description. The two price columns have no field, so the supplier gets blanks, and the
        // last one ends at 168 + 22 = 190.
        return {{"Item", "ID_1", 0, 9, kCentro, nullptr},
                {"Código de Barra", "CODBAR", 9, 28, Qt::AlignLeft | Qt::AlignVCenter, nullptr},
                {"Descrição", v == Variante::Cotacao ? "DESCRICAOECF" : "DESCRICAOLONGA", 37, 73,
                 Qt::AlignLeft | Qt::AlignVCenter, nullptr},
                {"Unidade", "DESCR_UNIDADE_MEDIDA", 110, 20, kCentro, nullptr},
                {"Qtde.", "QUANTIDADE", 130, 14, kDir, qtd},
                {"Vlr. Unit.", nullptr, 146, 20, kCentro, nullptr},
                {"Vlr. Total", nullptr, 168, 22, kCentro, nullptr}};
    case Variante::Administrativa:
        // The discount here is an amount, VALOR_DESCONTO_1, whereas the table further down shows
        // the rate, TAXA_DESCONTO_1. Both use the same two-decimal format.
        return {{"Código de Barra", "CODBAR", 0, 26, Qt::AlignLeft | Qt::AlignVCenter, nullptr},
                {"Descrição", "DESCRICAOECF", 26, 52, Qt::AlignLeft | Qt::AlignVCenter, nullptr},
                {"Unid.", "DESCR_UNIDADE_MEDIDA", 78, 14, kCentro, nullptr},
                {"Qtde.", "QUANTIDADE", 92, 12, kDir, qtd},
                {"Entregue", "QUANTIDADE_ENTREGUE", 104, 14, kDir, qtd},
                {"A Receber", "SALDO_RECEBER", 118, 14, kDir, qtd},
                {"Custo", "PRECO_CUSTO", 132, 14, kDir, din},
                {"Vlr. Unit.", "VALOR_UNITARIO", 146, 14, kDir, din},
                {"Desc.", "VALOR_DESCONTO_1", 160, 12, kDir, din},
                {"Total", "VALOR_TOTAL", 172, 18, kDir, din}};
    // These two leave the switch to share the table below, which is then adjusted for
    // PedidoCompras.
    case Variante::ComValores:
    case Variante::PedidoCompras:
        break;
    }
    QList<Coluna> c = {{"Código de Barra", "CODBAR", 0, 28, Qt::AlignLeft | Qt::AlignVCenter, nullptr},
                       {"Descrição", "DESCRICAOECF", 28, 64, Qt::AlignLeft | Qt::AlignVCenter, nullptr},
                       {"Unidade", "DESCR_UNIDADE_MEDIDA", 92, 18, kCentro, nullptr},
                       {"Qtde.", "QUANTIDADE", 110, 14, kDir, qtd},
                       {"Vlr. Unit.", "VALOR_UNITARIO", 124, 18, kDir, din},
                       {"% Desc.", "TAXA_DESCONTO_1", 142, 14, kDir, din},
                       {"Vlr. Total", "VALOR_TOTAL", 156, 20, kDir, din}};
    if (v == Variante::PedidoCompras) {
        // Takes 14 from the description, 64 down to 50, to make room for the authorisation column.
        // Unidade then moves from 92 to 78, which is 28 + 50, and Vlr. Total from 156 to 142, so
        // it ends at 162.
        c[1].largura = 50;
        // Starts at 2 because the bar code and the description keep their x.
        for (int i = 2; i < c.size(); ++i)
            c[i].x -= 14;
        // Appended after the shift so that its own x is not moved; it fills 162 to 190.
        c.append({"Autorização", "IND_AUTORIZACAO", 162, 28, kCentro, nullptr});
    }
    return c;
}

} // namespace

TfRelPedidoCompras::TfRelPedidoCompras(QObject *owner) : TfFormBaseRelatorio(owner)
{
    setObjectName(QStringLiteral("fRelPedidoCompras"));
    ClientDataSet *ds = purchasingReportsData().cdsRelResumoPedidoItem;
    setDataSet(ds);
    RLReport.title = QStringLiteral("Pedido de Compra - Cotação");
    // Copies the current text into a separate string for each of the other footers, so a later
    // change to rlSistema alone does not reach them.
    m_sistema2 = m_sistemaAdmin = m_sistema3 = m_sistema4 = m_sistema1 = rlSistema;

    // Adds the bands of one form to rel. It runs only inside this constructor, but the cell
    // functions it hands over run later, so they capture this or nothing, never its local
    // variables.
    const auto montar = [this, ds](Definition &rel, Variante v, const QString &titulo, QString *sistema) {
        // RLReport is the inherited definition and already has its title and data set from the
        // lines above; the others receive theirs here, with header and footer. The sistema
        // argument is therefore not used for RLReport.
        if (&rel != &RLReport) {
            rel.title = titulo;
            rel.dataSet = ds;
            adicionarCabecalho(rel, kLargura);
            adicionarRodape(rel, kLargura, sistema);
        }
        // The order's block heads its lines, with their captions under it.
        Band &cab = rel.addBand(BandType::GroupHeader, 44, QStringLiteral("ID"));
        cabecalhoPedido(cab, titulo);
        const QList<Coluna> cols = colunas(v);
        Band &det = rel.addBand(BandType::Detail, 5);
        // Each column puts its caption in the order header and one cell in the detail band at the
        // same x. The cell is a row of underscores without a field, words for the authorisation
        // flag, and a plain field otherwise.
        for (const Coluna &c : cols) {
            cab.text({c.x, 38.5, c.largura, 5}, QString::fromUtf8(c.titulo), bold(7.5, c.alinhamento));
            if (!c.campo)
                det.text({c.x, 0, c.largura, 5}, QStringLiteral("____________"), plain(8, kCentro));
            else if (QLatin1String(c.campo) == QLatin1String("IND_AUTORIZACAO"))
                det.expression({c.x, 0, c.largura, 5},
                               [](const Context &ctx) {
                                   return texto(ctx, "IND_AUTORIZACAO") == QLatin1String("S")
                                              ? QStringLiteral("Autorizado")
                                              : QStringLiteral("Não Autorizado");
                               },
                               plain(8, c.alinhamento));
            else
                det.field({c.x, 0, c.largura, 5}, QString::fromLatin1(c.campo), plain(8, c.alinhamento),
                          c.formato ? QString::fromLatin1(c.formato) : QString());
        }
        cab.line({0, 43.8, kLargura, 43.8});

        Band &res = rel.addBand(BandType::Summary, 40);
        res.line({0, 0.5, kLargura, 0.5});
        res.text({0, 1.5, 30, 5}, QStringLiteral("Total de itens:"), bold(8));
        // Adds up quantities and does not count lines: three lines of 2, 5 and 1.5 give 8.5.
        res.sum({30, 1.5, 20, 5}, QStringLiteral("QUANTIDADE"), QStringLiteral("#,##0.##"), bold(8, kDir));
        // A quotation has no prices yet, so it closes with blanks and the supplier's signature,
        // and the return skips the totals, remarks and buyer's signature below.
        if (v == Variante::Cotacao || v == Variante::CotacaoLonga) {
            res.text({0, 9, kLargura, 5},
                     QStringLiteral("Validade da proposta: ______________   Prazo de entrega: ______________   "
                                    "Condição de pagamento: ______________"),
                     plain(8));
            res.line({120, 28, kLargura, 28});
            res.text({120, 29, 70, 5}, QStringLiteral("Assinatura / Carimbo do Fornecedor"), plain(7, kCentro));
            return;
        }
        // One row of the totals block: the label ends at 120 + 38 = 158, where the value begins,
        // and the value ends at 190. The reference to res is used only while the row is being
        // added.
        const auto linha = [&res](double y, const QString &rotulo, std::function<QString(const Context &)> valor,
                                  bool negrito = false) {
            res.text({120, y, 38, 5}, rotulo, bold(8, kDir));
            res.expression({158, y, 32, 5}, std::move(valor), negrito ? bold(9, kDir) : plain(8, kDir));
        };
        linha(1.5, QStringLiteral("Total Produtos:"), [](const Context &c) { return dinheiro(c, "VALOR_TOTAL_PRODUTOS"); });
        // Adds the order's own discount to that of its items: 10 and 5 show as 15, followed by the
        // percentage in brackets. Capturing this makes the cell read rlPorcDesconto1 when it is
        // rendered; a copy taken here would keep the text from construction time.
        linha(6.5, QStringLiteral("Desconto:"), [this](const Context &c) {
            return Format::formatFloat(QStringLiteral("#,##0.00"),
                               c.value(QStringLiteral("VALOR_DESCONTO")).toDouble()
                                   + c.value(QStringLiteral("DESCONTO_ITENS")).toDouble())
                   + QStringLiteral(" (") + rlPorcDesconto1 + QLatin1Char(')');
        });
        linha(11.5, QStringLiteral("Acréscimo:"), [this](const Context &c) {
            return Format::formatFloat(QStringLiteral("#,##0.00"),
                               c.value(QStringLiteral("VALOR_ACRESCIMO")).toDouble()
                                   + c.value(QStringLiteral("ACRESCIMO_ITENS")).toDouble())
                   + QStringLiteral(" (") + rlPorcAcrescimo1 + QLatin1Char(')');
        });
        linha(16.5, QStringLiteral("Frete:"), [](const Context &c) { return dinheiro(c, "VALOR_FRETE"); });
        linha(22, QStringLiteral("Total Pedido:"), [](const Context &c) { return dinheiro(c, "VALOR_TOTAL_NOTA"); },
              true);
        res.expression({0, 9, 115, 5},
                       [](const Context &c) { return QStringLiteral("Observações: ") + texto(c, "OBSERVACOES"); },
                       plain(8));
        // ComValores is the one priced form that leaves out the authorisation lines.
        if (v == Variante::PedidoCompras || v == Variante::Administrativa) {
            res.expression({0, 16, 115, 5},
                           [](const Context &c) {
                               // Any value other than A or P, a blank included, reads as not
                               // authorised.
                               const QString status = texto(c, "STATUS_AUTORIZACAO");
                               return QStringLiteral("Status Autorização: ")
                                      + (status == QLatin1String("A")   ? QStringLiteral("Autorizado")
                                         : status == QLatin1String("P") ? QStringLiteral("Parcialmente Autorizado")
                                                                        : QStringLiteral("NÃO Autorizado"));
                           },
                           plain(8));
            // The user who authorised the order.
            res.expression({0, 21, 115, 5},
                           [](const Context &c) {
                               return QStringLiteral("Autorizado por: ") + texto(c, "NOME") + QStringLiteral("  em ")
                                      + data(c, "DATA_AUTORIZACAO");
                           },
                           plain(8));
        }
        res.line({0, 34, 80, 34});
        res.text({0, 35, 80, 4}, QStringLiteral("Comprador"), plain(7, kCentro));
    };
    montar(RLReport, Variante::Cotacao, QStringLiteral("Pedido de Compra - Cotação"), &rlSistema);
    // Differs from RLReport in its description column, which takes DESCRICAOLONGA, and in having
    // its own footer string.
    montar(RLReport2, Variante::CotacaoLonga, QStringLiteral("Pedido de Compra - Cotação"), &m_sistema2);
    montar(RLReportAdmin, Variante::Administrativa, QStringLiteral("Pedido de Compra - Administrativo"),
           &m_sistemaAdmin);
    montar(RLReport3, Variante::ComValores, QStringLiteral("Pedido de Compra"), &m_sistema3);
    montar(RLReport4, Variante::PedidoCompras, QStringLiteral("Pedido de Compras"), &m_sistema4);

    // The period summary: the payment types and their forecast values, side by side.
    RLReport1.title = QStringLiteral("Pré Faturamento dos Pedidos de Compra");
    // Built outside montar because it has no order header and no item columns, and no data set is
    // assigned to it here.
    adicionarCabecalho(RLReport1, kLargura);
    adicionarRodape(RLReport1, kLargura, &m_sistema1);
    Band &titulo = RLReport1.addBand(BandType::Title, 16);
    titulo.text({0, 1, kLargura, 7}, QStringLiteral("Pré Faturamento dos Pedidos de Compra"), bold(12, kCentro));
    RLPeriodo333 = &titulo.memo({0, 9, kLargura, 5}, plain(9, kCentro));
    Band &corpo = RLReport1.addBand(BandType::Detail, 10);
    TextStyle mono = plain(9, Qt::AlignLeft | Qt::AlignTop);
    // A fixed-width face keeps text that is lined up with spaces in its columns.
    mono.family = QStringLiteral("Liberation Mono");
    mono.wrap = true;
    // The two memos touch at x 110 and share top and style, so line n of one stands beside line n
    // of the other as long as no entry is wide enough to wrap.
    RLMemo = &corpo.memo({20, 0, 90, 8}, mono);
    RLMemoValor = &corpo.memo({110, 0, 50, 8}, mono);
}

// Gives valor as a percentage of bruto with two decimals: 15 of 200 is 7.5 percent. A gross of
// zero is answered first, since the division would yield infinity or not-a-number.
QString TfRelPedidoCompras::Porcentagem(double valor, double bruto)
{
    if (bruto == 0)
        return QStringLiteral("0.00 %");
    return Format::formatFloat(QStringLiteral("0.00"), valor / bruto * 100) + QStringLiteral(" %");
}

// Walks all rows once and leaves the cursor on the first. It expects the rows of a single order,
// because the order-level amounts are taken from the first row only. A closed or empty data set
// leaves the sums at zero, and both texts become the zero percentage.
void TfRelPedidoCompras::CalcularPorcentagens()
{
    // The order's own discount and surcharge repeat on each of its rows: counted once, with
    // the lines' own.
    ClientDataSet *ds = purchasingReportsData().cdsRelResumoPedidoItem;
    double bruto = 0, desconto = 0, acrescimo = 0;
    bool primeiro = true;
    if (ds->active()) {
        for (ds->first(); !ds->eof(); ds->next()) {
            // A field absent from the data set counts as 0 instead of stopping the calculation.
            const auto v = [ds](const char *campo) {
                const Field *f = ds->findField(QString::fromLatin1(campo));
                return f ? f->asFloat() : 0.0;
            };
            if (primeiro) {
                desconto += v("VALOR_DESCONTO");
                acrescimo += v("VALOR_ACRESCIMO");
                primeiro = false;
            }
            // A multiplier that is absent, zero or negative counts as 1. Quantity 2 with
            // multiplier 10 at 5 gives 100, and quantity 4 with multiplier 0 at 25 gives another
            // 100, so the gross is 200.
            const double m = v("MULTIPLICADOR");
            bruto += v("QUANTIDADE") * (m > 0 ? m : 1) * v("VALOR_UNITARIO");
            // Line discounts are added for every row. With 10 on the order and 3 and 2 on its two
            // lines the sum is 15, not 25, because the order's 10 went in once.
            desconto += v("VALOR_DESCONTO_1");
            acrescimo += v("VALOR_ACRESCIMO_1");
        }
        // Goes back to the first row, since the loop ends past the last one.
        ds->first();
    }
    rlPorcDesconto1 = Porcentagem(desconto, bruto);
    rlPorcAcrescimo1 = Porcentagem(acrescimo, bruto);
}

// Shows whichever definition it is given and recalculates nothing, so the percentage texts are
// those of the last CalcularPorcentagens call.
void TfRelPedidoCompras::Preview(const Report::Definition &relatorio, QWidget *parent)
{
    previewReport(relatorio, parent);
}
