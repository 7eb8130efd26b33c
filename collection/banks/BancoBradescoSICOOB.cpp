/*
 * Issues titles as bank 237 while exchanging CNAB 400 files that carry the correspondent's number,
 * 756. For a remittance, the title's values are worked out once into a plain struct, and tables of
 * fields read that struct to lay out 400-column records. The header must be the first line of the
 * list, because later records number themselves from the list's size. For a return, the bank and
 * payee are checked before the payee and the titles are filled in. Motives are answered from the
 * classic CNAB 400 texts, limited to the numbers listed here.
 */
#include "collection/banks/BancoBradescoSICOOB.h"
#include "collection/banks/BancoBradesco.h"

#include "collection/Boleto.h"
#include "collection/Cnab.h"
#include "collection/LayoutRules.h"
#include "collection/banks/ClassicCnab400Codes.h"

#include <algorithm>

using namespace Cnab;

namespace {

using enum TTucaTipoOcorrencia;
using Occurrences::Code;
using Occurrences::Motive;

// Return occurrences: the classic CNAB 400 table with these rows over it (16 is only a
// payment by cheque, 34 and 99 have texts, and the bank does not send 29).
const Code kOcorrencias[] = {
    // The entry refused keeps its own code (03) before 99, which reads as one too.
    {3, toRetornoRegistroRecusado, "03-Entrada Rejeitada"},
    {16, toRetornoTituloPagoEmCheque, "16-Titulo Pago em Cheque - Vinculado"},
    {34, toRetornoRetiradoDeCartorio, "34-Retirado de Cartório e Manutenção Carteira"},
    {99, toRetornoRegistroRecusado, "03-Entrada Rejeitada"},
    Occurrences::semCodigo(29),
};

// The motives SICOOB reports, by occurrence; their texts are those of the classic CNAB 400
// table, save the write-off motive 00 below. Any other motive reads
// "<motive> - Outros Motivos".
const int kAlteracaoRejeitada[] = {1,  4,  5,  8,  15, 16, 17, 18, 24, 29,
                                   30, 31, 33, 34, 38, 39, 40, 42, 60, 85};
const int kBaixadoInstAgencia[] = {0, 14, 15};
const int kBaixadoViaArquivo[] = {10};
const int kBaixaRejeitada[] = {4, 7, 8, 10, 15, 40, 42, 60, 77, 85};
const int kComandoRecusado[] = {1,  2,  4,  5,  7,  8,  10, 15, 16, 17, 18, 20,
                                21, 22, 24, 28, 29, 30, 31, 33, 34, 36, 38, 39,
                                40, 41, 42, 45, 46, 47, 48, 50, 53, 60, 85, 86};
const int kDebitoTarifas[] = {3, 4, 8};
// Bradesco's own table goes on to 83 and 84; here those read "83 - Outros Motivos" and "84 -
// Outros Motivos".
const int kDesagendamento[] = {81, 82};
const int kCepIrregular[] = {48};
const int kEntradaConfirmada[] = {0,  17, 21, 24, 38, 39, 43, 45, 46, 47, 48, 50,
                                  53, 54, 67, 68, 69, 70, 71, 72, 73, 75, 86};
const int kEntradaRejeitada[] = {2,  3,  4,  5,  7,  8,  9,  10, 16, 18, 20, 21, 22,
                                 24, 38, 44, 50, 63, 68, 69, 70, 71, 72, 73, 74, 75};

// Pairs an occurrence with the motive numbers accepted for it. The span does not own its numbers,
// so it must point at arrays that live as long as the table, as the constants above do.
struct MotivosInformados
{
    TTucaTipoOcorrencia tipo;
    std::span<const int> motivos;
};
// An occurrence without a row here, such as a settlement, gets the "Outros Motivos" text for every
// motive.
const MotivosInformados kMotivos[] = {
    {toRetornoAlteracaoOutrosDadosRejeitada, kAlteracaoRejeitada},
    {toRetornoBaixadoInstAgencia, kBaixadoInstAgencia},
    {toRetornoBaixadoViaArquivo, kBaixadoViaArquivo},
    {toRetornoBaixaRejeitada, kBaixaRejeitada},
    {toRetornoComandoRecusado, kComandoRecusado},
    {toRetornoDebitoTarifas, kDebitoTarifas},
    {toRetornoDesagendamentoDebitoAutomatico, kDesagendamento},
    {toRetornoEntradaRejeitaCEPIrregular, kCepIrregular},
    {toRetornoRegistroConfirmado, kEntradaConfirmada},
    {toRetornoRegistroRecusado, kEntradaRejeitada},
};

const Motive kBaixaComandada[] = {
    {0, "00-Baixa Comandada"},
};
// Searched before kMotivos, so motive 0 of a write-off by the branch reads "00-Baixa Comandada"
// and the classic text is not consulted; 14 and 15 are not here and go on to the classic table.
const Occurrences::MotiveTable kMotivosProprios[] = {
    {toRetornoBaixadoInstAgencia, kBaixaComandada},
};

const LayoutRules::Especie kEspecies[] = {
    {"DM", "01"}, {"NP", "02"}, {"NS", "03"}, {"CS", "04"},
    {"ND", "11"}, {"DS", "12"}, {"OU", "99"},
};

// Field getters receive nothing but this struct, so the date and the remittance number travel in
// it. It holds the payee by reference and must not outlive it.
struct Header
{
    const TTucaCedente &c;
    QString hoje{};
    int numeroRemessa = 0;
};

// Each row is a starting column, counted from 1, and a width. A row starts where the one before
// ends, and the last one, 395 plus 6, closes the 400 columns; changing a width means moving all
// the rows below.
const Field<Header> kHeader[] = {
    {1, 11, Lit, "01REMESSA01"},
    {12, 15, Lit, "COBRANCA"},
    {27, 13, N, "Agência e dígito",
     [](const Header &h) { return h.c.Agencia() + h.c.AgenciaDigito; }},
    {40, 7, N, "Código do cedente", [](const Header &h) { return h.c.CodigoCedente; }},
    {47, 30, AT, "Nome do cedente", [](const Header &h) { return h.c.Nome; }},
    {77, 3, Lit, "756"},
    {80, 15, Lit, "BANCOOB"},
    {95, 6, A, "Data de gravação", [](const Header &h) { return h.hoje; }},
    {101, 8, A},
    {109, 2, Lit, "SX"},
    {111, 7, N, "Número da remessa",
     [](const Header &h) { return QString::number(h.numeroRemessa); }},
    {118, 277, A},
    {395, 6, Lit, "000001"},
};

// Values of a title worked out once for its detail and message records.
struct Detalhe
{
    const TTucaTitulo &t;
    const TTucaCedente &c;
    QString nossoNumero{};
    QString digito{};
    QString ocorrencia{};
    QString especie{};
    QString instrucoes{};
    QString dataDesconto{};
    QString carteira{};
    int sequencia = 0;

    const TTucaSacado &s() const { return t.Sacado(); }
    const TTucaSacadoAvalista &avalista() const { return t.Sacado().SacadoAvalista(); }
    QString linha(int i) const { return i < t.Mensagem().size() ? t.Mensagem().at(i) : QString(); }
};
using D = Detalhe;

// Covers columns 1 to 108. Amounts and counters use the last getter, which returns an integer, and
// leave the text getter empty.
const Field<D> kDetalhe[] = {
    {1, 1, Lit, "1"},
    {2, 19, N},
    {21, 10, N, "Agência e dígito", [](const D &d) { return d.c.Agencia() + d.c.AgenciaDigito; }},
    {31, 7, N, "Código do cedente", [](const D &d) { return d.c.CodigoCedente; }},
    {38, 25, A, "Seu número", [](const D &d) { return d.t.SeuNumero(); }},
    {63, 8, N},
    {71, 11, N, "Nosso número", [](const D &d) { return d.nossoNumero; }},
    {82, 1, A, "Dígito do nosso número", [](const D &d) { return d.digito; }},
    {83, 10, N, "Desconto por dia de antecipação",
     {}, [](const D &d) { return centsOf(d.t.ValorDescontoAntDia()); }},
    {93, 1, A, "Emissão do boleto",
     [](const D &d) {
         // Only tbCliEmite gives 2; any value added to the enumeration later would fall to 1.
         return d.c.ResponEmissao == TTucaResponEmissao::tbCliEmite ? QStringLiteral("2")
                                                                    : QStringLiteral("1");
     }},
    {94, 1, Lit, "N"},
    {95, 14, A},
};

// After the title's fields that Bradesco's detail shares (109 to 192).
const Field<D> kDetalheFim[] = {
    {193, 13, N},
    {206, 13, N, "Valor do abatimento", {},
     [](const D &d) { return centsOf(d.t.ValorAbatimento); }},
    {219, 2, A, "Tipo de inscrição do pagador",
     [](const D &d) { return LayoutRules::inscricao(d.s().Pessoa, "00"); }},
    {221, 14, N, "CNPJ/CPF do pagador", [](const D &d) { return digits(d.s().CNPJCPF); }},
    {235, 40, AT, "Nome do pagador", [](const D &d) { return d.s().NomeSacado; }},
    {275, 40, AT, "Endereço do pagador",
     [](const D &d) { return BradescoFamily400::fullAddress(d.s()); }},
    {315, 12, AT, "Mensagem", [](const D &d) { return d.linha(0); }},
    {327, 8, A, "CEP do pagador", [](const D &d) { return digits(d.s().CEP); }},
    {335, 1, A},
    {336, 14, N, "CNPJ/CPF do avalista", [](const D &d) { return digits(d.avalista().CNPJCPF); }},
    {350, 2, A, "Tipo de inscrição do avalista",
     [](const D &d) { return LayoutRules::inscricao(d.avalista().Pessoa, "00"); }},
    {352, 43, AT, "Nome do avalista", [](const D &d) { return d.avalista().NomeAvalista; }},
    {395, 6, N, "Sequencial", {}, [](const D &d) -> int64_t { return d.sequencia; }},
};

// Lines two to five of the title's messages.
const Field<D> kMensagem[] = {
    {1, 1, Lit, "2"},
    {2, 80, AT, "Mensagem 2", [](const D &d) { return d.linha(1); }},
    {82, 80, AT, "Mensagem 3", [](const D &d) { return d.linha(2); }},
    {162, 80, AT, "Mensagem 4", [](const D &d) { return d.linha(3); }},
    {242, 80, AT, "Mensagem 5", [](const D &d) { return d.linha(4); }},
    {322, 45, A},
    {367, 3, N, "Carteira", [](const D &d) { return d.carteira; }},
    {370, 25, N},
    {395, 6, N, "Sequencial", {}, [](const D &d) -> int64_t { return d.sequencia; }},
};

} // namespace

// The two bank numbers have separate uses: 237 is the bank of the title, 756 the one a return file
// must carry. The bank's own rows go before the classic ones in retornoComum, so that 16, 34 and
// 99 are answered by them first.
TTucaBancoBradescoSICOOB::TTucaBancoBradescoSICOOB(TTucaBanco *owner) : BradescoFamily400(owner)
{
    Numero = 237;
    Digito = 2;
    Nome = QStringLiteral("Bradesco");
    NumeroCorrespondente = 756;
    TamanhoMaximoNossoNum = 6;
    TamanhoAgencia = 4;
    TamanhoConta = 7;
    TamanhoCarteira = 2;
    Codigos.retornoComum = {kOcorrencias, ClassicCnab400::ocorrencias()};
    Codigos.instrucoes = ClassicCnab400::instrucoes();
}

// The limit is six digits whatever the arguments, matching the width that nossoNumeroCompleto pads
// to.
int TTucaBancoBradescoSICOOB::CalcularTamMaximoNossoNumero(const QString &, const QString &,
                                                           const QString &)
{
    return TamanhoMaximoNossoNum;
}

// Year, agreement in three digits and number in six. With year 24, agreement 12 and number 345 it
// gives 24012000345, the eleven digits of the detail's field at column 71.
QString TTucaBancoBradescoSICOOB::nossoNumeroCompleto(const TTucaTitulo &titulo) const
{
    const QString where = recordOf(titulo);
    return documentYear(titulo)
           + zeroPad(cedente().Convenio.trimmed(), 3, QStringLiteral("Convênio"), where)
           + zeroPad(titulo.NossoNumero(), 6, QStringLiteral("Nosso número"), where);
}

QString TTucaBancoBradescoSICOOB::CalcularDigitoVerificador(const TTucaTitulo &titulo)
{
    // The 9 enters the digit's calculation only; neither the printed number nor the detail's
    // number field includes it.
    return nossoNumeroDigit(QStringLiteral("9") + nossoNumeroCompleto(titulo));
}

QString TTucaBancoBradescoSICOOB::MontarCampoNossoNumero(const TTucaTitulo &titulo)
{
    return nossoNumeroCompleto(titulo) + CalcularDigitoVerificador(titulo);
}

QString TTucaBancoBradescoSICOOB::MontarCodigoBarras(const TTucaTitulo &titulo)
{
    // With the agency in 4 digits and the account in 7, the parts add up to 4 + 2 + 11 + 7 + 1 =
    // 25, the length of the free field in the Brazilian boleto barcode. Their order is part of the
    // layout.
    return barcode(titulo, agencyField(titulo)
                               + LayoutRules::digitsField(titulo.Carteira(), 2,
                                                          QStringLiteral("Carteira"),
                                                          recordOf(titulo))
                               + nossoNumeroCompleto(titulo) + accountField(titulo)
                               + QStringLiteral("0"));
}

void TTucaBancoBradescoSICOOB::GerarRegistroHeader400(int numeroRemessa, QStringList &aRemessa)
{
    const Header h{cedente(), date(TucaBoleto()->now().date(), "ddmmyy"), numeroRemessa};
    aRemessa << upperAscii(buildRecord<Header>(kHeader, h, 400, QStringLiteral("registro header")));
}

// Writes one or two records per title. All values go into the struct before the first record is
// built, since the getters only read it.
void TTucaBancoBradescoSICOOB::GerarRegistroTransacao400(const TTucaTitulo &titulo,
                                                         QStringList &aRemessa)
{
    const QString where = recordOf(titulo);
    D d{titulo, cedente()};
    d.nossoNumero = nossoNumeroCompleto(titulo);
    d.digito = CalcularDigitoVerificador(titulo);
    d.ocorrencia =
        LayoutRules::remittanceCode(ClassicCnab400::instrucoes(), titulo.OcorrenciaOriginal.Tipo);
    d.especie = LayoutRules::especieCode(kEspecies, titulo.EspecieDoc);

    // Needs d.ocorrencia, so the occurrence code must be set before this.
    d.instrucoes = instrucoes400(titulo, d.ocorrencia, where);
    d.dataDesconto = LayoutRules::dataDesconto400(titulo.DataDesconto());
    const QString carteira = titulo.Carteira().trimmed();
    // An empty wallet stays empty; otherwise the trip through a number drops leading zeros, so
    // "09" becomes "9".
    d.carteira = carteira.isEmpty() ? QString()
                                    : QString::number(LayoutRules::requireNumber(
                                          carteira, QStringLiteral("A carteira"), where));

    // After the header alone the list has one line, so the first title is 2. If that title also
    // has a message record, it takes 3 and the next title gets 4.
    d.sequencia = int(aRemessa.size()) + 1;
    aRemessa << upperAscii(
        buildRecordParts<D>({kDetalhe, kTituloBradesco400<D>, kDetalheFim}, d, 400, where));
    // The first message line already goes in the detail record, so a second record is needed only
    // from two lines on. Lines that are absent come out empty through linha().
    if (titulo.Mensagem().size() >= 2) {
        d.sequencia += 1;
        aRemessa << upperAscii(buildRecord<D>(kMensagem, d, 400, where));
    }
}

void TTucaBancoBradescoSICOOB::LerRetorno400(const Cnab::ReturnFile &aRetorno)
{
    TTucaBoleto *boleto = TucaBoleto();
    const ReturnLine header = lineAt(aRetorno, 1);
    checkReturnBank(header, NumeroCorrespondente, "não é um arquivo de retorno do ");

    const QString nomeCedente = header.at(47, 30).trimmed();
    const QString agencia = header.at(101, TamanhoAgencia).trimmed();
    const QString digitoAgencia = header.at(105, 1);
    const QString conta = header.at(106, TamanhoConta).trimmed();
    const QString digitoConta = header.at(113, 1);
    boleto->NumeroArquivo = header.integerOr(109, 5, 0);
    boleto->DataArquivo = header.date(95, "ddmmyy");

    // A natural person's CPF has eleven digits behind three zeros.
    const ReturnLine first = lineAt(aRetorno, 2);
    // Anything but type 1, even an unreadable type, which counts as 0, is taken as a company and
    // uses all fourteen columns from 4.
    const bool cpf = first.integerOr(2, 2, 0) == 1;
    const QString documento = cpf ? first.at(7, 11) : first.at(4, 14);

    // Has to come before takePayee, which would otherwise put the file's own data into the payee
    // that the file is checked against.
    ValidarDadosRetorno(agencia, conta, documento);
    // A file that passed the payee check (or any file, when the payee is taken from it) gives
    // the payee what it names of it.
    PayeeFromFile p;
    p.tipoInscricao = cpf ? TTucaPessoa::pFisica : TTucaPessoa::pJuridica;
    p.documento = documento;
    p.ignoreInvalidDocument = false;
    p.nome = nomeCedente;
    p.agencia = agencia;
    p.agenciaDigito = digitoAgencia;
    p.conta = conta;
    p.contaDigito = digitoConta;
    takePayee(p);
    readTitles400(aRetorno, {76, 6, 108, 1});
}

// Tries the bank's own text, then the classic text if the motive is listed for the occurrence,
// then the general one. For a write-off by the branch, 0 stops at the first step, 14 at the
// second, and 20 ends as "20 - Outros Motivos".
QString TTucaBancoBradescoSICOOB::CodMotivoRejeicaoToDescricao(TTucaTipoOcorrencia tipo,
                                                               int codMotivo)
{
    for (const Occurrences::MotiveTable &t : kMotivosProprios) {
        if (t.tipo != tipo)
            continue;
        for (const Motive &m : t.motives) {
            if (m.code == codMotivo)
                return QString::fromUtf8(m.text);
        }
    }
    // The list acts as a filter: a motive that is not in it gets the general text even if the
    // classic table has one for it.
    for (const MotivosInformados &g : kMotivos) {
        if (g.tipo == tipo && std::find(g.motivos.begin(), g.motivos.end(), codMotivo)
                                  != g.motivos.end())
            return Occurrences::motiveText(ClassicCnab400::motivos(), tipo, codMotivo);
    }
    return Occurrences::codeText(codMotivo) + QStringLiteral(" - Outros Motivos");
}
