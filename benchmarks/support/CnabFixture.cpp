/*
 * Makes repeatable collection data in two directions: titles loaded into a TTucaBoleto, and the
 * lines of bank return files in the 400 and 240 column layouts. For the first, prepararBanco must
 * run before criarTitulos, which reads the chosen bank. For the second, a retorno function builds
 * the lines and gravarRetorno writes them to a folder. Everything about a title follows from its
 * number k, counted from 1, and both directions take the amount from centavos, so title k is worth
 * the same in each. No random numbers or current dates are used.
 */
#include "support/CnabFixture.h"

#include "collection/Cedente.h"
#include "collection/Titulo.h"
#include "platform/os/Cp1252.h"

#include <QDir>
#include <QFile>

#include <stdexcept>

namespace CnabFixture {

namespace {

// A fixed-width record filled by position, 1-based as the manuals count.
class Registro
{
public:
    // Starts as blanks, so columns that no call fills stay as spaces.
    explicit Registro(int tamanho) : m_texto(tamanho, QLatin1Char(' ')) {}
    Registro &em(int inicio, const QString &valor)
    {
        // Replaces as many characters as the value has, so the record keeps its length as long as
        // the value ends inside it; one running past the end would lengthen the line. The value is
        // neither padded nor cut, and a later call overwrites an earlier one where they overlap.
        m_texto.replace(inicio - 1, valor.size(), valor);
        return *this;
    }
    // Lets a finished chain of calls be appended straight to a QStringList.
    operator QString() const { return m_texto; }

private:
    QString m_texto;
};

// Pads on the left and never cuts: zeros(42, 6) gives 000042, but a number wider than the field
// comes back whole and would spill into the next columns.
QString zeros(qint64 valor, int largura)
{
    return QString::number(valor).rightJustified(largura, QLatin1Char('0'));
}

// The amount of title k in cents, 10.00 to 2,009.99.
qint64 centavos(int k)
{
    // Title 1 gives 8919, or 89.19, and title 26 gives 6894, since 205894 wraps round to 5894.
    // 7919 shares no factor with 200000, so amounts repeat only after 200,000 titles. The product
    // is taken in 64 bits because an int would overflow at some 271,000 titles.
    return 1000 + (qint64(k) * 7919) % 200000;
}

// A CNAB 240 batch numbers its records in five digits: a file of more titles than a batch
// holds goes on in a new batch, the batch's trailer and a new header between them.
constexpr int kTitulosPorLote = 40000;

// Where title k (from 1) stands in its batch, from 0.
int noLote(int k)
{
    // Title 40000 stands at 39999, the last place, and title 40001 is back at 0.
    return (k - 1) % kTitulosPorLote;
}

// Called before the lines of title k are added, and does something only when k opens a further
// batch, such as 40001. Title 1 is left out because there is no earlier batch to close. Both
// records keep batch number 0001; the final digit tells them apart, 5 for the trailer and 1 for
// the header.
void novoLote(QStringList &linhas, const char *banco, int k)
{
    if (k > 1 && noLote(k) == 0) {
        linhas << Registro(240).em(1, QLatin1String(banco) + QStringLiteral("00015"));
        linhas << Registro(240).em(1, QLatin1String(banco) + QStringLiteral("00011"));
    }
}

} // namespace

void prepararBanco(TTucaBoleto &boleto, TTucaTipoCobranca banco, const QString &pasta)
{
    // A fixed clock keeps output that depends on the time the same from run to run. The due dates
    // in criarTitulos start five days after it.
    boleto.setClock(QDateTime(QDate(2025, 3, 5), QTime(14, 30, 15)));
    boleto.Banco()->setTipoCobranca(banco);
    TTucaCedente &c = *boleto.Cedente();
    c.TipoInscricao = TTucaPessoa::pJuridica;
    c.setCNPJCPF(QStringLiteral("11.222.333/0001-81"));
    c.Nome = QStringLiteral("Loja Exemplo Ltda");
    c.CodigoCedente = QStringLiteral("4567890");
    c.Convenio = QStringLiteral("1234567");
    c.setAgencia(QStringLiteral("1234"));
    c.setConta(QStringLiteral("12345"));
    c.AgenciaDigito = QStringLiteral("5");
    c.ContaDigito = QStringLiteral("6");
    c.CodigoTransmissao = QStringLiteral("123400001234567");
    c.Modalidade = QStringLiteral("101");
    boleto.DirArqRemessa = pasta;
    boleto.DirArqRetorno = pasta;
}

void criarTitulos(TTucaBoleto &boleto, int quantidade)
{
    // Read once for the whole list, since the carteira below depends on the bank: 109 for Itaú and
    // 09 for the others.
    const bool itau = boleto.Banco()->TipoCobranca() == TTucaTipoCobranca::cobItau;
    for (int k = 1; k <= quantidade; ++k) {
        TTucaTitulo &t = *boleto.CriarTituloNaLista();
        t.setNumeroDocumento(zeros(k, 6));
        t.setSeuNumero(QString::number(k));
        // Due dates cycle through 60 days, from 10 March (k = 60) to 8 May 2025 (k = 59).
        t.setVencimento(QDate(2025, 3, 10).addDays(k % 60));
        t.DataDocumento() = QDate(2025, 2, 1);
        // Cents times 100 gives ten-thousandths, the raw unit of Currency: 8919 becomes 891900,
        // which is 89.19, with no floating point on the way.
        t.setValorDocumento(Currency::fromRaw(centavos(k) * 100));
        t.setCarteira(itau ? QStringLiteral("109") : QStringLiteral("09"));
        t.setNossoNumero(QString::number(k));
        // Interest and fine, discount and message follow the divisors 2, 3 and 5, so every
        // combination turns up within 30 titles: title 1 has none of them and title 30 has all.
        // The fine and discount dates are counted from the due date, which must therefore be set
        // first.
        if (k % 2 == 0) {
            t.ValorMoraJuros = Currency::fromDouble(0.05);
            t.PercentualMulta() = 2;
            t.DataMulta() = t.Vencimento().addDays(1);
        }
        if (k % 3 == 0) {
            t.ValorDesconto = Currency::fromDouble(5);
            // The earliest due date, 10 March, puts this on 5 March, the day of the fixed clock,
            // so no discount has lapsed before that day.
            t.DataDesconto() = t.Vencimento().addDays(-5);
        }
        if (k % 5 == 0)
            t.Mensagem() = {QStringLiteral("Pagável em qualquer banco até o vencimento")};
        TTucaSacado &s = t.Sacado();
        if (k % 2 == 0) {
            s.Pessoa = TTucaPessoa::pFisica;
            s.CNPJCPF = QStringLiteral("123.456.789-09");
            s.NomeSacado = QStringLiteral("José da Silva Conceição %1").arg(k);
        } else {
            s.Pessoa = TTucaPessoa::pJuridica;
            s.CNPJCPF = QStringLiteral("11.444.777/0001-61");
            s.NomeSacado = QStringLiteral("Comércio Beta Ltda %1").arg(k);
        }
        s.Logradouro = QStringLiteral("Rua das Flores");
        // Stays between 1 and 900: title 899 gets 900 and title 900 starts again at 1.
        s.Numero = QString::number(k % 900 + 1);
        s.Bairro = QStringLiteral("Centro");
        s.Cidade = QStringLiteral("São Paulo");
        s.UF = QStringLiteral("SP");
        s.CEP = QStringLiteral("01310-100");
    }
}

QStringList retornoBradesco400(int titulos)
{
    // One header, one record per title and one trailer, numbered without a gap in the last six
    // columns. With three titles the header is 000001, the titles are 000002 to 000004 and the
    // trailer is 000005, hence k + 1 and titulos + 2.
    QStringList linhas;
    linhas << Registro(400)
                  .em(1, QStringLiteral("02RETORNO01COBRANCA"))
                  .em(27, QStringLiteral("00000000000004567890"))
                  .em(47, QStringLiteral("LOJA EXEMPLO LTDA"))
                  .em(77, QStringLiteral("237BRADESCO"))
                  .em(95, QStringLiteral("060325"))
                  .em(109, QStringLiteral("00042"))
                  .em(380, QStringLiteral("070325"))
                  .em(395, QStringLiteral("000001"));
    for (int k = 1; k <= titulos; ++k) {
        // Column 254 carries 100 cents more than the amount at 153, the same 1.00 that stands at
        // 267. For title 1 these are 8919 and 9019.
        const qint64 valor = centavos(k);
        linhas << Registro(400)
                      .em(1, QStringLiteral("102"))
                      .em(4, QStringLiteral("11222333000181"))
                      .em(22, QStringLiteral("009012340012345"))
                      .em(37, QStringLiteral("6"))
                      .em(38, QString::number(k))
                      .em(71, zeros(k, 11))
                      .em(109, QStringLiteral("06"))
                      .em(111, QStringLiteral("060325"))
                      .em(117, zeros(k, 6))
                      .em(147, QStringLiteral("100325"))
                      .em(153, zeros(valor, 13))
                      .em(176, QStringLiteral("0000000000250"))
                      .em(254, zeros(valor + 100, 13))
                      .em(267, QStringLiteral("0000000000100"))
                      .em(296, QStringLiteral("070325"))
                      .em(319, QStringLiteral("0000000000"))
                      .em(395, zeros(k + 1, 6));
    }
    linhas << Registro(400).em(1, QStringLiteral("9")).em(395, zeros(titulos + 2, 6));
    return linhas;
}

QStringList retornoItau400(int titulos)
{
    // Unlike the Bradesco file, these records carry no running number in the last columns.
    QStringList linhas;
    linhas << Registro(400)
                  .em(1, QStringLiteral("02RETORNO01COBRANCA"))
                  .em(27, QStringLiteral("123400123456"))
                  .em(47, QStringLiteral("LOJA EXEMPLO LTDA"))
                  .em(77, QStringLiteral("341BANCO ITAU SA"))
                  .em(95, QStringLiteral("060325"))
                  .em(109, QStringLiteral("00042070325"));
    for (int k = 1; k <= titulos; ++k) {
        const qint64 valor = centavos(k);
        // Several values here cover neighbouring fields in one string, so their widths matter: the
        // eight characters before zeros(k, 6) put the number at column 117, and the six of the
        // date put the amount at 153, the same columns as in the Bradesco record.
        linhas << Registro(400)
                      .em(1, QStringLiteral("10211222333000181"))
                      .em(38, QString::number(k))
                      .em(63, zeros(k, 8))
                      .em(83, QStringLiteral("109"))
                      .em(109, QStringLiteral("06060325") + zeros(k, 6))
                      .em(147, QStringLiteral("100325") + zeros(valor, 13))
                      .em(174, QStringLiteral("01"))
                      .em(254, zeros(valor + 100, 13))
                      .em(296, QStringLiteral("070325"))
                      .em(393, QStringLiteral("AA"));
    }
    linhas << Registro(400).em(1, QStringLiteral("9"));
    return linhas;
}

QStringList retornoSantander240(int titulos)
{
    // Each title takes two records, a T segment and a U segment, which must stay together and in
    // that order.
    QStringList linhas;
    linhas << Registro(240)
                  .em(1, QStringLiteral("03300000"))
                  .em(17, QStringLiteral("2011222333000181"))
                  .em(33, QStringLiteral("12345000012345") + QStringLiteral("6"))
                  .em(53, QStringLiteral("004567890"))
                  .em(73, QStringLiteral("LOJA EXEMPLO LTDA"))
                  .em(143, QStringLiteral("206032025"))
                  .em(158, QStringLiteral("000042"));
    for (int k = 1; k <= titulos; ++k) {
        novoLote(linhas, "033", k);
        const qint64 valor = centavos(k);
        // Records are numbered within the batch: title 1 has 00001 and 00002, title 40000 has
        // 79999 and 80000, and title 40001 begins at 00001 again. Without the restart, title 50000
        // would reach 100000, whose sixth digit would push the segment letter from column 14 to
        // 15.
        linhas << Registro(240)
                      .em(1, QStringLiteral("03300013"))
                      .em(9, zeros(2 * noLote(k) + 1, 5) + QStringLiteral("T 06"))
                      .em(41, zeros(k, 13) + QStringLiteral("5") + zeros(k, 6))
                      .em(70, QStringLiteral("10032025") + zeros(valor, 15))
                      .em(101, QString::number(k))
                      .em(128, QStringLiteral("1    12345678909Jose da Silva"))
                      .em(194, QStringLiteral("000000000000250"))
                      .em(209, QStringLiteral("0400"));
        // The amount at 78 is the T segment's plus 100 cents, matching the 1.00 at column 18. Two
        // dates, 6 and 7 March 2025, fill columns 138 to 153.
        linhas << Registro(240)
                      .em(1, QStringLiteral("03300013"))
                      .em(9, zeros(2 * noLote(k) + 2, 5) + QStringLiteral("U 06"))
                      .em(18, QStringLiteral("000000000000100"))
                      .em(78, zeros(valor + 100, 15))
                      .em(138, QStringLiteral("0603202507032025"));
    }
    linhas << Registro(240).em(1, QStringLiteral("03300015"));
    linhas << Registro(240).em(1, QStringLiteral("03399999"));
    return linhas;
}

QStringList retornoSicoob240(int titulos)
{
    QStringList linhas;
    linhas << Registro(240)
                  .em(1, QStringLiteral("75600000"))
                  .em(18, QStringLiteral("211222333000181"))
                  .em(53, QStringLiteral("01234") + QStringLiteral("5") + QStringLiteral("000000012345")
                              + QStringLiteral("6"))
                  .em(73, QStringLiteral("LOJA EXEMPLO LTDA"))
                  .em(143, QStringLiteral("206032025"))
                  .em(158, QStringLiteral("000042"));
    linhas << Registro(240)
                  .em(1, QStringLiteral("75600011R01  040 2011222333000181"))
                  .em(200, QStringLiteral("07032025"));
    for (int k = 1; k <= titulos; ++k) {
        novoLote(linhas, "756", k);
        const qint64 valor = centavos(k);
        // The T columns are not Santander's: the amount stands at 82 instead of 78, and the plain
        // title number at 106 instead of 101. The nine blanks after zeros(k, 6) are what bring the
        // date to column 74.
        linhas << Registro(240)
                      .em(1, QStringLiteral("75600013") + zeros(2 * noLote(k) + 1, 5) + QStringLiteral("T 06"))
                      .em(38, zeros(k, 10) + QStringLiteral("0102"))
                      .em(58, QStringLiteral("1"))
                      .em(59, zeros(k, 6) + QStringLiteral("         10032025"))
                      .em(82, zeros(valor, 15))
                      .em(106, QString::number(k))
                      .em(133, QStringLiteral("1    12345678909Jose da Silva"))
                      .em(199, QStringLiteral("000000000000250"));
        // Eight amounts of 15 digits run from column 18 to 137 without a break, so each must keep
        // its full width. The fifth, at 78, is the title's amount plus 100 cents, and the sixth,
        // at 93, is the amount itself.
        linhas << Registro(240)
                      .em(1, QStringLiteral("75600013") + zeros(2 * noLote(k) + 2, 5) + QStringLiteral("U 06"))
                      .em(18, QStringLiteral("000000000000100000000000000200000000000000300"
                                             "000000000000040")
                                  + zeros(valor + 100, 15) + zeros(valor, 15)
                                  + QStringLiteral("000000000000070000000000000080"))
                      .em(138, QStringLiteral("0603202507032025"));
    }
    linhas << Registro(240).em(1, QStringLiteral("75699999"));
    return linhas;
}

QStringList retornoBancoBrasil240(int titulos)
{
    QStringList linhas;
    linhas << Registro(240)
                  .em(1, QStringLiteral("00100000"))
                  .em(18, QStringLiteral("211222333000181001234567"))
                  .em(53, QStringLiteral("01234") + QStringLiteral("5") + QStringLiteral("000000012345")
                              + QStringLiteral("6"))
                  .em(73, QStringLiteral("LOJA EXEMPLO LTDA"))
                  .em(143, QStringLiteral("206032025"))
                  .em(158, QStringLiteral("000042"));
    linhas << Registro(240).em(1, QStringLiteral("00100011T01  040 2011222333000181"));
    for (int k = 1; k <= titulos; ++k) {
        novoLote(linhas, "001", k);
        const qint64 valor = centavos(k);
        // A convênio of seven digits: the nosso número is the convênio and ten digits.
        linhas << Registro(240)
                      .em(1, QStringLiteral("00100013") + zeros(2 * noLote(k) + 1, 5) + QStringLiteral("T 06"))
                      .em(38, QStringLiteral("1234567") + zeros(k, 10))
                      .em(58, QStringLiteral("1"))
                      .em(59, zeros(k, 6) + QStringLiteral("         10032025"))
                      .em(82, zeros(valor, 15))
                      .em(106, QString::number(k))
                      .em(133, QStringLiteral("1    12345678909Jose da Silva"))
                      .em(199, QStringLiteral("000000000000250"));
        // Same U layout as in the Sicoob file, with the bank's own code in front. The T record
        // above holds 12345670000000001 for title 1, with the convênio that prepararBanco sets.
        linhas << Registro(240)
                      .em(1, QStringLiteral("00100013") + zeros(2 * noLote(k) + 2, 5) + QStringLiteral("U 06"))
                      .em(18, QStringLiteral("000000000000100000000000000200000000000000300"
                                             "000000000000040")
                                  + zeros(valor + 100, 15) + zeros(valor, 15)
                                  + QStringLiteral("000000000000070000000000000080"))
                      .em(138, QStringLiteral("0603202507032025"));
    }
    linhas << Registro(240).em(1, QStringLiteral("00199999"));
    return linhas;
}

QString gravarRetorno(const QString &pasta, const QString &nome, const QStringList &linhas)
{
    // The folder must already exist, as opening a file does not create it. A file of the same name
    // is replaced.
    QFile f(QDir(pasta).filePath(nome));
    if (!f.open(QIODevice::WriteOnly))
        throw std::runtime_error("não foi possível gravar o retorno");
    // Encoding in Windows-1252 gives one byte per character, so columns and bytes agree; in UTF-8
    // an accented letter would take two and shift the rest of its line. The last line also gets
    // its line end.
    f.write(Cp1252::encode(linhas.join(QStringLiteral("\r\n")) + QStringLiteral("\r\n")));
    // Only the name is returned, not the path: the caller already has the folder.
    return nome;
}

} // namespace CnabFixture
