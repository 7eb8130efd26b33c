// SICOOB: nosso-número digit, barcode, printed fields, and the CNAB 400 remittance and return.
#include "collection/banks/Bancoob.h"

#include "collection/Boleto.h"
#include "collection/Cnab.h"
#include "collection/LayoutRules.h"
#include "platform/Exceptions.h"

using namespace Cnab;

namespace {

using LayoutRules::numberField;

// The installment, 1 for a title that is not one.
QString parcela(const TTucaTitulo &t)
{
    // Zero and negative values count as 1 too. The text is not padded here because its two users
    // differ in width: two positions in the detail, three in the barcode.
    return QString::number(t.Parcela() < 1 ? 1 : t.Parcela());
}

struct Header400
{
    // A reference to the bank's payee, so the struct is meant to live only while the header is
    // being built.
    const TTucaCedente &c;
    QString hoje;
    int numeroRemessa;
};
using H = Header400;

// The fields cover 1 to 400 without a gap, each starting where the one before ends. The closing
// "000001" is fixed because the header is the first line; details count on from the size of the
// list.
const Field<H> kHeader400[] = {
    {1, 11, Lit, "01REMESSA01"},
    {12, 8, Lit, "COBRANÇA"},
    {20, 7, A},
    {27, 4, AR, "Agência", [](const H &h) { return digits(h.c.Agencia()); }},
    {31, 1, AR, "Dígito da agência", [](const H &h) { return h.c.AgenciaDigito; }},
    {32, 9, N, "Código do beneficiário", [](const H &h) { return h.c.CodigoCedente.trimmed(); }},
    {41, 6, A},
    // The payee's name goes right-aligned in this header.
    {47, 30, AR, "Nome do beneficiário", [](const H &h) { return h.c.Nome.left(30); }},
    {77, 18, Lit, "756BANCOOBCED"},
    {95, 6, A, "Data de gravação", [](const H &h) { return h.hoje; }},
    {101, 7, N, "Número da remessa", [](const H &h) { return QString::number(h.numeroRemessa); }},
    {108, 287, A},
    {395, 6, Lit, "000001"},
};

struct Detalhe400
{
    const TTucaTitulo &t;
    const TTucaCedente &c;
    // Describes the title in error messages; the account field passes it to numberField. It is
    // filled by position, as the third member.
    QString where;
    QString nossoNumero{}; // with its digit
    QString ocorrencia{};
    int sequencia = 0;

    const TTucaSacado &s() const { return t.Sacado(); }
    QString mensagem() const
    {
        // The lines are trimmed and joined with nothing between them, then share the 40 positions
        // from 352.
        QString texto;
        for (const QString &linha : t.Mensagem())
            texto += linha.trimmed();
        // The second trim comes after the cut, which may fall just behind a space.
        return texto.left(40).trimmed();
    }
};
using D = Detalhe400;

// Turns a species abbreviation into its two-digit code: " DM " gives "01". The comparison is
// case-sensitive. Text that is not in the table is returned as it came, spaces included, so a
// title that already carries a code keeps it.
QString especie400(const QString &especieDoc)
{
    static const LayoutRules::Especie kEspecies[] = {
        {"DM", "01"}, {"NP", "02"}, {"NS", "03"}, {"CS", "04"}, {"ND", "11"}, {"DS", "12"},
    };
    const QString e = especieDoc.trimmed();
    for (const LayoutRules::Especie &row : kEspecies) {
        if (e == QLatin1String(row.especie))
            return QString::fromLatin1(row.codigo);
    }
    return especieDoc;
}

// Covers 1 to 400 without a gap; a new width has to be taken from a neighbour. The agency and its
// digit are written twice, at 18 and at 143. Interest and fine go with four implied decimals in
// six positions: a fine of 2 percent is 2 times 10000, or 20000.
const Field<D> kDetalhe400[] = {
    {1, 1, Lit, "1"},
    {2, 2, A, "Tipo de inscrição do beneficiário",
     [](const D &d) {
         // Any kind of payee other than pFisica is written as "02".
         return d.c.TipoInscricao == TTucaPessoa::pFisica ? QStringLiteral("01")
                                                          : QStringLiteral("02");
     }},
    {4, 14, AR, "CNPJ/CPF do beneficiário", [](const D &d) { return digits(d.c.CNPJCPF()); }},
    {18, 4, N, "Agência", [](const D &d) { return digits(d.c.Agencia()); }},
    {22, 1, N, "Dígito da agência", [](const D &d) { return d.c.AgenciaDigito; }},
    {23, 8, N, "Conta", [](const D &d) { return numberField(d.c.Conta(), 8, "Conta", d.where); }},
    {31, 1, AR, "Dígito da conta", [](const D &d) { return d.c.ContaDigito; }},
    {32, 6, Lit, "000000"},
    {38, 25, A, "Seu número", [](const D &d) { return d.t.SeuNumero().trimmed(); }},
    {63, 12, N, "Nosso número", [](const D &d) { return d.nossoNumero; }},
    {75, 2, N, "Parcela", [](const D &d) { return parcela(d.t); }},
    {77, 2, Lit, "00"},
    {79, 7, A},
    {86, 3, Lit, "000"},
    {89, 1, Lit, "0"},
    {90, 5, Lit, "00000"},
    {95, 1, Lit, "0"},
    {96, 6, Lit, "000000"},
    {102, 4, A},
    {106, 1, A, "Emissão do boleto",
     [](const D &d) {
         return d.c.ResponEmissao == TTucaResponEmissao::tbCliEmite ? QStringLiteral("2")
                                                                    : QStringLiteral("1");
     }},
    {107, 2, N, "Modalidade", [](const D &d) { return d.c.Modalidade.trimmed(); }},
    {109, 2, A, "Ocorrência", [](const D &d) { return d.ocorrencia; }},
    {111, 10, A, "Número do documento", [](const D &d) { return d.t.NumeroDocumento().trimmed(); }},
    {121, 6, A, "Vencimento", [](const D &d) { return date(d.t.Vencimento(), "ddmmyy"); }},
    {127, 13, N, "Valor do título", {}, [](const D &d) { return centsOf(d.t.ValorDocumento()); }},
    {140, 3, Lit, "756"},
    {143, 4, N, "Agência", [](const D &d) { return digits(d.c.Agencia()); }},
    {147, 1, AR, "Dígito da agência", [](const D &d) { return d.c.AgenciaDigito; }},
    {148, 2, A, "Espécie do título", [](const D &d) { return especie400(d.t.EspecieDoc); }},
    {150, 1, A, "Aceite",
     [](const D &d) {
         return d.t.Aceite == TTucaAceiteTitulo::atSim ? QStringLiteral("1") : QStringLiteral("0");
     }},
    {151, 6, A, "Data de emissão", [](const D &d) { return date(d.t.DataDocumento(), "ddmmyy"); }},
    {157, 2, N, "Instrução 1", [](const D &d) { return d.t.Instrucao1().trimmed(); }},
    {159, 2, N, "Instrução 2", [](const D &d) { return d.t.Instrucao2().trimmed(); }},
    {161, 6, N, "Taxa de juros de mora",
     [](const D &d) { return QString::number(scaledHalfEven(d.t.ValorMoraJuros, 4)); }},
    {167, 6, N, "Percentual de multa",
     [](const D &d) { return QString::number(roundHalfEven(d.t.PercentualMulta() * 10000.0)); }},
    {173, 1, A, "Distribuição do boleto",
     [](const D &d) {
         return d.t.CarteiraEnvio == TTucaCarteiraEnvio::tceCedente ? QStringLiteral("2")
                                                                    : QStringLiteral("1");
     }},
    {174, 6, A, "Data do desconto", [](const D &d) { return date(d.t.DataDesconto(), "ddmmyy"); }},
    {180, 13, N, "Valor do desconto", {}, [](const D &d) { return centsOf(d.t.ValorDesconto); }},
    {193, 1, Lit, "9"},
    {194, 12, N},
    {206, 13, N},
    {219, 2, A, "Tipo de inscrição do pagador",
     [](const D &d) { return LayoutRules::inscricao(d.s().Pessoa); }},
    {221, 14, N, "CNPJ/CPF do pagador", [](const D &d) { return digits(d.s().CNPJCPF); }},
    {235, 40, AT, "Nome do pagador", [](const D &d) { return d.s().NomeSacado; }},
    {275, 37, AT, "Endereço do pagador",
     [](const D &d) { return d.s().Logradouro + ' ' + d.s().Numero; }},
    {312, 15, AT, "Bairro do pagador", [](const D &d) { return d.s().Bairro; }},
    {327, 8, A, "CEP do pagador", [](const D &d) { return digits(d.s().CEP); }},
    {335, 15, AT, "Cidade do pagador", [](const D &d) { return d.s().Cidade; }},
    {350, 2, A, "UF do pagador", [](const D &d) { return d.s().UF; }},
    {352, 40, AT, "Mensagem", [](const D &d) { return d.mensagem(); }},
    {392, 2, N, "Dias para protesto",
     [](const D &d) { return QString::number(d.t.DiasDeProtesto()); }},
    {394, 1, A},
    {395, 6, N, "Sequencial", {}, [](const D &d) -> int64_t { return d.sequencia; }},
};

} // namespace

TTucaBancoob::TTucaBancoob(TTucaBanco *owner) : PlainTrailer400(owner)
{
    Numero = 756;
    Digito = 0;
    Nome = QStringLiteral("SICOOB");
    // Also the length LerRetorno400 cuts from a return line. From "000000000027" it takes the
    // first 11 characters, dropping the digit 7, and keeps the last seven, "0000002".
    TamanhoMaximoNossoNum = 7;
    TamanhoCarteira = 1;
    TamanhoConta = 12;
    // Every detail of a CNAB 400 return names the cooperative (18-21) and account (22-30).
    ContaNoDetalhe400 = {18, 30};
    CodigosMoraAceitos = QStringLiteral("012");
    LayoutVersaoArquivo = 81;
    LayoutVersaoLote = 40;
    // Only the address is kept, so the object remessa240() refers to has to outlive this bank.
    Remessa240 = &remessa240();
}

// Weighs 21 digits, made of agency (4), payee code (10) and number (7), with 3, 1, 9, 7 repeated.
// Agency 3010, code 12345 and number 2 give a sum of 81, remainder 4 and digit 7. The digit
// depends on the payee, so it changes if the agency or code does.
QString TTucaBancoob::CalcularDigitoVerificador(const TTucaTitulo &titulo)
{
    const QString where = recordOf(titulo);
    const TTucaCedente &c = cedente();
    const QString texto =
        zeroPad(c.Agencia(), 4, QStringLiteral("Cooperativa"), where)
        + zeroPad(c.CodigoCedente, 10, QStringLiteral("Código do beneficiário"), where)
        + zeroPad(titulo.NossoNumero().trimmed(), 7, QStringLiteral("Nosso número"), where);
    // The loop below turns characters into values by subtracting '0', which would give a
    // meaningless sum for a letter or a dash.
    if (!isNumber(texto)) {
        throw Error(QStringLiteral("Não é possível calcular o dígito do nosso número do %1: "
                                   "cooperativa, código do beneficiário e nosso número devem "
                                   "ter só dígitos (\"%2\").")
                        .arg(where, texto));
    }
    static const char kPesos[] = "319731973197319731973";
    int soma = 0;
    // The count 21 ties the three padded widths to the length of kPesos; all must change together.
    for (int i = 0; i < 21; ++i)
        soma += (texto.at(i).unicode() - '0') * (kPesos[i] - '0');
    // The result runs from 1 to 11. Remainder 1 gives 10 and remainder 0 gives 11, and both become
    // "0" to stay one digit. In the example above, number 1 gives a sum of 78, remainder 1, and so
    // "0".
    const int digito = 11 - soma % 11;
    return digito >= 10 ? QStringLiteral("0") : QString::number(digito);
}

QString TTucaBancoob::MontarCampoNossoNumero(const TTucaTitulo &titulo)
{
    return titulo.NossoNumero() + '-' + CalcularDigitoVerificador(titulo);
}

QString TTucaBancoob::MontarCampoCodigoCedente(const TTucaTitulo &)
{
    const TTucaCedente &c = cedente();
    const QString &codigo = c.CodigoCedente;
    // The last character of the code is printed as its digit: agency 3010 and code 12345 give
    // "3010/1234-5". An empty code has no digit to split off and would otherwise print as
    // "3010/-".
    if (codigo.isEmpty())
        return c.Agencia() + '/';
    return c.Agencia() + '/' + codigo.left(codigo.size() - 1) + '-' + codigo.right(1);
}

QString TTucaBancoob::MontarCodigoBarras(const TTucaTitulo &titulo)
{
    const QString carteira = titulo.Carteira().trimmed();
    // Stricter than the remittance, which refuses only an empty carteira.
    if (carteira != QLatin1String("1") && carteira != QLatin1String("3"))
        throw Error(QStringLiteral("Carteira Inválida.\r\nUtilize \"1\" ou \"3\"."));
    const QString where = recordOf(titulo);
    const TTucaCedente &c = cedente();
    // Builds the 43 digits that go with the general check digit, which the last call adds to make
    // 44. The first 18 are bank, '9', due-date factor and amount; the other 25 are carteira (1),
    // agency (4), modality (2), payee code (7), number with digit (8) and installment (3). The
    // payee code has seven places here but ten in the nosso número's digit.
    const QString codigo =
        zeroPad(QString::number(TucaBanco()->Numero()), 3, QStringLiteral("Banco"), where) + '9'
        + CalcularFatorVencimento(titulo.Vencimento())
        + zeroPad(cents(titulo.ValorDocumento()), 10, QStringLiteral("Valor do título"), where)
        + carteira + LayoutRules::digitsField(c.Agencia(), 4, QStringLiteral("Cooperativa"), where)
        + zeroPad(c.Modalidade.trimmed(), 2, QStringLiteral("Modalidade"), where)
        + zeroPad(c.CodigoCedente.trimmed(), 7, QStringLiteral("Código do beneficiário"), where)
        + zeroPad(titulo.NossoNumero() + CalcularDigitoVerificador(titulo), 8,
                  QStringLiteral("Nosso número"), where)
        + zeroPad(parcela(titulo), 3, QStringLiteral("Parcela"), where);
    return barcodeWithCheckDigit(codigo);
}

void TTucaBancoob::GerarRegistroHeader400(int numeroRemessa, QStringList &aRemessa)
{
    const H h{cedente(), date(TucaBoleto()->now().date(), "ddmmyy"), numeroRemessa};
    aRemessa << upperAscii(buildRecord<H>(kHeader400, h, 400, QStringLiteral("header")));
}

void TTucaBancoob::GerarRegistroTransacao400(const TTucaTitulo &titulo, QStringList &aRemessa)
{
    if (titulo.Carteira().isEmpty())
        throw Error(QStringLiteral("Carteira Inválida.\r\n"));
    const QString where = recordOf(titulo);
    D d{titulo, cedente(), where};
    // The digit is joined without a dash: number 0000002 with digit 7 goes as "00000027" into the
    // 12 positions from 63.
    d.nossoNumero = titulo.NossoNumero() + CalcularDigitoVerificador(titulo);
    d.ocorrencia = codigoOcorrencia400(titulo.OcorrenciaOriginal.Tipo);
    // Taken before the line is appended, so the first detail after the header gets 2.
    d.sequencia = int(aRemessa.size()) + 1;
    aRemessa << upperAscii(buildRecord<D>(kDetalhe400, d, 400, where));
}

void TTucaBancoob::LerRetorno400(const Cnab::ReturnFile &aRetorno)
{
    TTucaBoleto *boleto = TucaBoleto();
    const ReturnLine header = lineAt(aRetorno, 1);
    // Tested before anything from the file is stored in the boleto.
    if (!header.text().startsWith(QLatin1String("02RETORNO")))
        LayoutRules::refuseOtherBank(*this);
    boleto->DataArquivo = header.date(95, "ddmmyy");
    boleto->NumeroArquivo = header.integerOr(101, 7, 0);
    const ReturnLine primeira = lineAt(aRetorno, 2);
    boleto->DataCreditoLanc = primeira.date(111, "ddmmyy");

    // The payee of the file: the first detail names it.
    if (primeira.text().startsWith('1')) {
        const bool pessoaFisica = primeira.integerOr(2, 2, 0) == 1;
        const QString agencia = primeira.at(18, 4).trimmed();
        const QString conta = primeira.at(23, 8).trimmed();
        // The field has 14 positions, so an 11-digit CPF arrives with three zeros in front. For an
        // individual the last 11 digits are kept: "00012345678901" becomes "12345678901".
        QString documento = digits(primeira.at(4, 14));
        if (pessoaFisica && documento.size() > 11)
            documento = documento.right(11);
        // Called before the block below replaces the payee's data, so any comparison is made with
        // the payee as it was before this file.
        ValidarDadosRetorno(agencia, conta, documento);
        if (boleto->LeCedenteRetorno) {
            TTucaCedente &c = cedente();
            // The name comes from the header and the rest from the first detail, at the positions
            // the remittance uses for them. CodigoCedente is not assigned here.
            c.Nome = header.at(47, 30).trimmed();
            c.TipoInscricao = pessoaFisica ? TTucaPessoa::pFisica : TTucaPessoa::pJuridica;
            c.setCNPJCPF(documento);
            c.setAgencia(agencia);
            c.AgenciaDigito = primeira.at(22, 1).trimmed();
            c.setConta(conta);
            c.ContaDigito = primeira.at(31, 1).trimmed();
        }
    }

    static const TextField kTexts[] = {
        {38, 25, nullptr, &TTucaTitulo::keepSeuNumero},
        {117, 10, nullptr, &TTucaTitulo::keepNumeroDocumento},
    };
    static const DateField kDates[] = {
        {111, "ddmmyy", &TTucaTitulo::DataOcorrencia},
        {176, "ddmmyy", &TTucaTitulo::DataCredito},
    };

    // Asking for line n + 1 stops the loop before the last line, the trailer: of five lines, 2 to
    // 4 are read.
    for (int n = 2; aRetorno.contains(n + 1); ++n) {
        const ReturnLine line = lineAt(aRetorno, n);
        if (!line.text().startsWith('1'))
            continue;
        // Comes after the record type test, so lines of other types add no title.
        TTucaTitulo &t = novoTitulo(line);
        // Each call takes one table of amounts, so credits and expenses need two calls; texts go
        // with the first and dates with the second, and neither is read twice.
        readFields(t, line, kTexts, creditos400(), {});
        readFields(t, line, {}, despesas400(), kDates);
        applyReturnOccurrence(t, line, 109);
        t.setVencimento(line.date(147, "ddmmyy"));
        t.setValorDocumento(line.cents(153, 13, "Valor do título"));
        // The nosso número with its digit, zero-filled: the number is before the digit.
        t.setNossoNumero(line.at(63, 11).right(TamanhoMaximoNossoNum));
        t.setCarteira(line.view(86, 3));
    }
}
