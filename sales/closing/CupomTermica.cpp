/*
 * Lays out a sale's receipt as a list of text lines in printing order, then writes that list to a
 * file. The lines come from successive queries on the sale, its items, payments, receivables and
 * customer, with header and footer texts taken from an ini file. Mode "T" only adds the exchange
 * titles; the queries and the remaining lines are the same in either mode. A sale that is not
 * found throws, while a missing customer merely ends the list early and raises a flag, which the
 * writer turns into a warning and a false result after saving the shorter file.
 */
#include "sales/closing/CupomTermica.h"

#include "core/Utilities.h"
#include "platform/Exceptions.h"
#include "platform/Format.h"
#include "platform/data/SqlConnection.h"
#include "platform/os/Cp1252.h"
#include "platform/os/IniFile.h"
#include "platform/ui/Messages.h"
#include "data/ClientSession.h"
#include "data/ServerConnections.h"

#include <QDate>
#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace CupomTermica {

namespace {

const QString kTraco46 = QString(46, QLatin1Char('-'));
const QString kTraco36 = QString(36, QLatin1Char('-'));
const QString kNove = QString(9, QLatin1Char(' '));
// Six spaces before and eight after the 32 characters of the title make 46 columns; a new wording
// needs its spaces counted again.
const QString kTroca = QStringLiteral("      COMPROVANTE DE TROCAS/DEVOLUÇÕES        ");
const QString kNaoFiscal = QStringLiteral("          NAO E UM DOCUMENTO FISCAL           ");

// Gives exactly n columns: short text is filled on the right and longer text is cut, so one long
// value cannot shift the columns after it.
QString pad(const QString &texto, int n)
{
    return texto.leftJustified(n, QLatin1Char(' '), true);
}

// A mask of zeros sets a minimum width: product 42 under "000000" prints as 000042.
QString fmt(const char *mascara, double v)
{
    return Format::formatFloat(QString::fromLatin1(mascara), v);
}

} // namespace

QStringList Linhas(int idCupom, const QString &modo, bool *semCliente)
{
    SqlConnection &c = *serverConnections().Conexao;
    const int empresa = clientSession().idEmpresa_DM;
    const bool troca = modo == QLatin1String("T");
    // Cleared before anything can throw, so the caller never reads a value left from an earlier
    // call.
    if (semCliente)
        *semCliente = false;
    // The left joins keep a sale that has no payment condition or seller, whose names then print
    // empty. The columns are read by position down to the end of the function (3 discount, 4
    // exchange, 5 seller, 6 change, 7 net total, 8 customer), so a new one belongs at the end.
    auto v = c.query(QStringLiteral(
                         "select C.DATA, C.HORA, F.DESCRICAO, coalesce(C.DESCONTO, 0) + coalesce(C.DESCONTO_NO_ITEM, 0), "
                         "coalesce(C.TOTALTROCA, 0), V.NOME, coalesce(C.TROCO, 0), coalesce(C.TOTALLIQUIDO, 0), "
                         "C.ID_CLIENTE from CUPOMFISCAL C left join FORMAPAGAMENTO F on F.ID = C.ID_FORMAPAGAMENTO "
                         "and F.ID_EMPRESA = C.ID_EMPRESA left join VENDEDOR V on V.ID = C.ID_VENDEDOR "
                         "and V.ID_EMPRESA = C.ID_EMPRESA where C.IDCUPOM = :pa0 and C.ID_EMPRESA = :pa1"),
                     {idCupom, empresa});
    if (!v.next())
        throw Error(QStringLiteral("Cupom %1 não localizado.").arg(idCupom));
    const IniFile ini(PastaExecutavel() + QStringLiteral("ConfigCaminhos.ini"));
    QStringList l;
    if (troca) {
        l << QStringLiteral(">>>   COMPROVANTE DE TROCAS/DEVOLUÇÕES     <<<") << kTraco46;
    }
    // A heading without an entry falls back to empty text but still takes its line, so the header
    // keeps its five lines.
    for (int i = 1; i <= 5; ++i)
        l << ini.readString(QStringLiteral("CabecalhoCupom"), QStringLiteral("Cabecalho%1").arg(i), QString());
    l << QStringLiteral("Numero Cupom :%1").arg(idCupom);
    l << QStringLiteral("Data :%1  Hora: %2")
             .arg(v.value(0).toDate().toString(QStringLiteral("dd/MM/yyyy")),
                  v.value(1).toTime().toString(QStringLiteral("hh:mm:ss")));
    l << QStringLiteral("Forma Pagto. :") + v.value(2).toString().trimmed();
    if (troca)
        l << kTroca;
    l << kNaoFiscal;
    l << QStringLiteral("CÓDIGO    DESCRICAO      QTD  PRECO  SUB-TOTAL");
    // The left join still prints an item whose product row is gone, with an empty description, so
    // the printed items agree with the totals.
    auto itens = c.query(QStringLiteral("select I.ID_PRODUTO, P.DESCRICAOECF, I.QUANTIDADE, I.PRECO, I.VALORTOTAL "
                                        "from CUPOMITEM I left join PRODUTO P on P.ID = I.ID_PRODUTO "
                                        "where I.IDCUPOM = :pa0 and I.ID_EMPRESA = :pa1 order by I.ID"),
                         {idCupom, empresa});
    double pecas = 0;
    int linhas = 0;
    while (itens.next()) {
        const double q = itens.value(2).toDouble();
        // Pieces add up quantities and items count rows: two rows of 3 and 2 give 5 pieces and 2
        // items.
        pecas += q;
        ++linhas;
        // The description starts at column 8, the quantity at 26, the price at 31 and the subtotal
        // at 40. This holds while the code has at most six digits and the quantity three, as the
        // masks fill but do not cut.
        l << fmt("000000", itens.value(0).toDouble()) + QLatin1Char(' ')
                 + pad(itens.value(1).toString().left(17), 17) + QLatin1Char(' ') + fmt("000", q)
                 + QStringLiteral("  ") + pad(fmt("0.00", itens.value(3).toDouble()), 8) + QLatin1Char(' ')
                 + pad(fmt("0.00", itens.value(4).toDouble()), 8);
    }
    l << kTraco46;
    l << QStringLiteral("Total Quantidade de pecas :") + fmt("0.0", pecas);
    l << QStringLiteral("Total Quantidade de Itens :") + fmt("0.0", linhas);
    // Labels of 24 columns make the amounts start at column 25, here and in the totals further
    // down.
    l << pad(QStringLiteral("DESCONTO..............: "), 24) + fmt("#,##0.00", v.value(3).toDouble());
    l << pad(QStringLiteral("Troca / Devolucoes....: "), 24) + fmt("#,##0.00", v.value(4).toDouble());
    l << pad(QStringLiteral("Vendedor: "), 29) + v.value(5).toString().trimmed();
    l << QStringLiteral("Tipos de Pagamentos :");
    auto pag = c.query(QStringLiteral("select T.DESCRICAO, P.VALOR from CUPOMPAGAMENTO P join TIPOPAGAMENTO T "
                                      "on T.ID = P.ID_TIPOPAGAMENTO where P.IDCUPOM = :pa0 order by P.ID"),
                       {idCupom});
    // 22 columns of description and two spaces bring the payment amounts to the same column 25.
    while (pag.next())
        l << pad(pag.value(0).toString().trimmed(), 22) + QStringLiteral("  ") + fmt("R$ #,##0.00", pag.value(1).toDouble());
    l << pad(QStringLiteral("TROCO          "), 24) + fmt("#,##0.00", v.value(6).toDouble());
    l << kTraco36;
    l << pad(QStringLiteral("TOTAL DA VENDA........: "), 24) + fmt("#,##0.00", v.value(7).toDouble());
    l << kNove;
    const int cliente = v.value(8).toInt();
    // The sale's own receivables: a service order or a lot numbered like the sale is not it.
    auto rec = c.query(QStringLiteral("select DT_VENCIMENTO, VALOR, coalesce(TOTAL_PAGO, 0) from LANCAMENTO_A_RECEBER "
                                      "where NUM_NOTA = :pa0 and ID_CLIENTE = :pa1 and ID_EMPRESA = :pa2 "
                                      "and TIPO_LANCAMENTO = 'C' order by PARCELA"),
                       {idCupom, cliente, empresa});
    QStringList faturas;
    // Sums what is still open, not what was billed: instalments of 100 with 40 paid and 100 with
    // nothing paid leave 160.
    double saldo = 0;
    while (rec.next()) {
        const double valor = rec.value(1).toDouble(), pago = rec.value(2).toDouble();
        saldo += valor - pago;
        // Widths of 10, 9, 9 and 9 with single spaces between put the values at columns 12, 22 and
        // 32, under the words of the heading below; change both together.
        faturas << pad(rec.value(0).toDate().toString(QStringLiteral("dd/MM/yyyy")), 10) + QLatin1Char(' ')
                       + pad(fmt("0.00", valor), 9) + QLatin1Char(' ') + pad(fmt("0.00", pago), 9) + QLatin1Char(' ')
                       + pad(fmt("0.00", valor - pago), 9);
    }
    // A sale without receivables prints no block at all, neither heading nor a zero balance.
    if (!faturas.isEmpty()) {
        l << kTraco36 << QStringLiteral("             FATURAS / DUPLICATAS             ")
          << QStringLiteral("VENCTO     VALOR     VL. PAGO  SALDO") << faturas << kTraco36
          << pad(QStringLiteral("SALDO A RECEBER........: "), 24) + fmt("#,##0.00", saldo) << kNove;
    }
    if (troca)
        l << kTroca;
    l << kNaoFiscal << kNove;
    // The customer of this company only: another company's customer of the same id is not it.
    auto cli = c.query(QStringLiteral("select C.CNPJ, C.CPF, C.RAZAO, C.NOME, coalesce(M.NOMEACENTUADO, M.NOME), C.UF, C.FONE1 from CLIENTE C "
                                      "left join MUNICIPIO M on M.ID = C.ID_MUNICIPIO where C.ID = :pa0 "
                                      "and C.ID_EMPRESA = :pa1"),
                       {cliente, empresa});
    // The lines gathered so far are returned as they are, without customer data, signature, footer
    // or the closing blank lines.
    if (!cli.next()) {
        if (semCliente)
            *semCliente = true;
        return l;
    }
    // The CNPJ has precedence; the CPF is printed only when the CNPJ is empty.
    const QString cnpj = cli.value(0).toString().trimmed();
    l << QStringLiteral("---------------DADOS DO CLIENTE---------------")
      << QStringLiteral("Assinatura : _________________________________")
      << QStringLiteral("CNPJ/CPF Consumidor :") + (cnpj.isEmpty() ? cli.value(1).toString().trimmed() : cnpj)
      << QStringLiteral("RAZAO :") + cli.value(2).toString().trimmed()
      << QStringLiteral("NOME :") + cli.value(3).toString().trimmed()
      << QStringLiteral("CIDADE :") + cli.value(4).toString().trimmed() + QLatin1Char('/') + cli.value(5).toString().trimmed()
      << QStringLiteral("FONE :") + cli.value(6).toString().trimmed() << kTraco46
      << ini.readString(QStringLiteral("RodapeCupom"), QStringLiteral("Rodape1"), QString()) << kNove << kNove
      << kTraco46 << QStringLiteral("\r\n\r\n\r\n");
    return l;
}

bool ImprimirCupomTermica(const QString &arquivo, int idCupom, const QString &modo)
{
    const QString caminho = PastaExecutavel() + arquivo;
    QDir().mkpath(QFileInfo(caminho).absolutePath());
    // Removed before the queries run, so that if they throw, no receipt of an earlier sale remains
    // under this name.
    QFile::remove(caminho);
    bool semCliente = false;
    // Built in full before the file is opened: an error while reading the sale leaves no
    // half-written receipt.
    const QStringList linhas = Linhas(idCupom, modo, &semCliente);
    QFile f(caminho);
    if (!f.open(QIODevice::WriteOnly))
        throw Error(QStringLiteral("Não foi possível gravar %1: %2").arg(caminho, f.errorString()));
    // The code page uses one byte per character, so accented letters do not disturb the columns.
    // The last entry carries three line breaks of its own and receives a fourth here.
    for (const QString &linha : linhas)
        f.write(Cp1252::encode(linha) + "\r\n");
    f.close();
    // Checked only after the file is closed, so false does not mean that no file exists: the
    // shortened receipt is on disk.
    if (semCliente) {
        Messages::warning(QStringLiteral("Atenção... Cliente não localizado para a impressão do comprovante!"));
        return false;
    }
    return true;
}

} // namespace CupomTermica
