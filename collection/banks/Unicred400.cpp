#include "collection/banks/Unicred400.h"

#include "collection/Boleto.h"
#include "collection/Cnab.h"
#include "collection/LayoutRules.h"
#include "collection/banks/ClassicCnab400Codes.h"
#include "platform/Exceptions.h"

using namespace Cnab;

namespace {

using enum TTucaTipoOcorrencia;
using Occurrences::Code;
using Occurrences::Motive;

// Return occurrences: the classic CNAB 400 table with these rows over it.
const Code kOcorrencias[] = {
    {6, toRetornoLiquidado, "06-Liquidação Normal"},
    {21, toRetornoAcertoControleParticipante,
     "21-Confirma Recebimento de Instrução de Não Protestar"},
    {32, toRetornoInstrucaoRejeitada, "32-Instrução Rejeitada"},
    Occurrences::semCodigo(11), Occurrences::semCodigo(16), Occurrences::semCodigo(17),
    Occurrences::semCodigo(18), Occurrences::semCodigo(22), Occurrences::semCodigo(23),
    Occurrences::semCodigo(28), Occurrences::semCodigo(29), Occurrences::semCodigo(34),
    Occurrences::semCodigo(35), Occurrences::semCodigo(99),
};

const Code kInstrucoesRemessa[] = {
    {2, toRemessaBaixar, nullptr},
    {4, toRemessaConcederAbatimento, nullptr},
    {5, toRemessaCancelarAbatimento, nullptr},
    {6, toRemessaAlterarVencimento, nullptr},
    {8, toRemessaAlterarNumeroControle, nullptr},
    {9, toRemessaProtestar, nullptr},
    {10, toRemessaNaoProtestar, nullptr},
    {18, toRemessaCancelarInstrucaoProtestoBaixa, nullptr},
    {19, toRemessaCancelarInstrucaoProtesto, nullptr},
    {31, toRemessaOutrasOcorrencias, nullptr},
};

// Motive texts. The debit-scheduling occurrence has none of its own: its motives read
// "<motive> - Outros Motivos".
// Over the classic table of a change refused, without the motives the bank does not give.
const Motive kAlteracaoRejeitada[] = {
    Occurrences::semMotivo(26), Occurrences::semMotivo(27), Occurrences::semMotivo(28),
    Occurrences::semMotivo(32), Occurrences::semMotivo(46), Occurrences::semMotivo(48),
    Occurrences::semMotivo(53), Occurrences::semMotivo(54), Occurrences::semMotivo(57),
    Occurrences::semMotivo(58), Occurrences::semMotivo(79), Occurrences::semMotivo(80),
    Occurrences::semMotivo(88), Occurrences::semMotivo(91),
};

const Motive kBaixadoInstAgencia[] = {
    {0, "00-Baixado comandada"},
};

const Motive kBaixadoViaArquivo[] = {
    {0, "00-Ocorrencia aceita"},
    {10, "10-Baixa comandada pelo cliente"},
};

// Over the classic table of a write-off refused: motive 77 reads with its own code.
const Motive kBaixaRejeitada[] = {
    Occurrences::semMotivo(42),
    {77, "77-Transferencia para desconto nao permitido para a carteira"},
};
const Motive kCepIrregular[] = {
    {0, "00-CEP invalido"},
};

// Over the classic table of an instruction refused.
const Motive kInstrucaoRejeitada[] = {
    {28, "28-Código de desconto inválido"},
    Occurrences::semMotivo(50),
    Occurrences::semMotivo(53),
    Occurrences::semMotivo(94),
};

const Motive kLiquidado[] = {
    {0, "00-Titulo pago com dinheiro"},
    {15, "15-Titulo pago com cheque"},
    {42, "42-Rateio nao efetuado"},
};

const Motive kLiquidadoEmCartorio[] = {
    {0, "00-Pago com dinheiro"},
    {15, "15-Pago com cheque"},
};

const Motive kEntradaRejeitada[] = {
    {2, "02-Codigo do registro detalhe invalido"},
    {3, "03-Codigo da ocorrencia invalida"},
    {4, "04-Codigo de ocorrencia nao permitida para a carteira"},
    {5, "05-Codigo de ocorrencia nao numerico"},
    {7, "07-Agencia\\Conta\\Digito invalido"},
    {8, "08-Nosso numero invalido"},
    {9, "09-Nosso numero duplicado"},
    {10, "10-Carteira invalida"},
    {16, "16-Data de vencimento invalida"},
    {18, "18-Vencimento fora do prazo de operacao"},
    {20, "20-Valor do Titulo invalido"},
    {21, "21-Especie do Titulo invalida"},
    {22, "22-Especie nao permitida para a carteira"},
    {24, "24-Data de emissao invalida"},
    {38, "38-Prazo para protesto invalido"},
    {44, "44-Agencia Cedente nao prevista"},
    {45, "45-Nome Sacado nao informado"},
    {46, "46-Tipo/numero de inscricao do sacado invalidos"},
    {47, "47-Endereco do sacado nao informado"},
    {48, "48-CEP invalido"},
    {63, "63-Entrada para Titulo ja cadastrado"},
};

const Motive kEntradaConfirmada[] = {
    {0, "00-Ocorrencia aceita"},
};

const Occurrences::MotiveTable kMotivos[] = {
    {toRetornoAlteracaoOutrosDadosRejeitada, kAlteracaoRejeitada,
     ClassicCnab400::motivosAlteracaoRejeitada()},
    {toRetornoBaixadoInstAgencia, kBaixadoInstAgencia},
    {toRetornoBaixadoViaArquivo, kBaixadoViaArquivo},
    {toRetornoBaixaRejeitada, kBaixaRejeitada, ClassicCnab400::motivosBaixaRejeitada()},
    {toRetornoEntradaRejeitaCEPIrregular, kCepIrregular},
    {toRetornoInstrucaoRejeitada, kInstrucaoRejeitada,
     ClassicCnab400::motivosComandoRecusado()},
    {toRetornoLiquidado, kLiquidado},
    {toRetornoLiquidadoEmCartorio, kLiquidadoEmCartorio},
    {toRetornoRegistroConfirmado, kEntradaConfirmada},
    {toRetornoRegistroRecusado, kEntradaRejeitada},
};

struct Header
{
    const TTucaCedente &c;
    QString banco;
    QString codigo;
    QString hoje{};
    int numeroRemessa = 0;
};

const Field<Header> kHeader[] = {
    {1, 11, Lit, "01REMESSA01"},
    {12, 15, Lit, "COBRANCA"},
    {27, 20, N, "Código da empresa", [](const Header &h) { return h.c.CodigoCedente; }},
    {47, 30, AT, "Nome do cedente", [](const Header &h) { return h.c.Nome; }},
    {77, 3, N, "Número do banco", [](const Header &h) { return h.banco; }},
    {80, 15, Lit, "UNICRED"},
    {95, 6, A, "Data de gravação", [](const Header &h) { return h.hoje; }},
    {101, 7, A},
    {108, 3, A, "Código", [](const Header &h) { return h.codigo; }},
    {111, 7, N, "Número da remessa",
     [](const Header &h) { return QString::number(h.numeroRemessa); }},
    {118, 277, A},
    {395, 6, Lit, "000001"},
};

} // namespace

Unicred400::Unicred400(TTucaBanco *owner) : BradescoFamily400(owner)
{
    // Every detail of a return names the agency (25-29) and account (30-37) and gives the
    // nosso número (71-81) as a number, zeros on the left, as Bradesco's.
    ContaNoDetalhe400 = {25, 37};
    NossoNumeroNumerico400 = true;
    Codigos.retornoComum = {kOcorrencias, ClassicCnab400::ocorrencias()};
    Codigos.motivos400 = Codigos.motivos240 = kMotivos;
    // An occurrence the table lacks reads as an entry confirmation.
    Codigos.codigoSemLinha = 2;
}

Occurrences::Table Unicred400::remittanceInstructions()
{
    return kInstrucoesRemessa;
}

QString Unicred400::MontarCodigoBarras(const TTucaTitulo &titulo)
{
    const TTucaCedente &c = cedente();
    const QString where = recordOf(titulo);
    // The account and its digit share ten positions: the digit is never left out.
    const QString conta =
        zeroPad(LayoutRules::withoutLeadingZeros(digits(c.Conta())) + c.ContaDigito, 10,
                QStringLiteral("Conta e dígito"), where);
    // The free field ends with the nosso número's check digit, and a barcode holds digits
    // only: a number whose digit is "P" cannot be printed and is refused by name.
    const QString digito = CalcularDigitoVerificador(titulo);
    if (digito == QLatin1String("P")) {
        throw Error(QStringLiteral("O nosso número %1 do %2 tem dígito P, que não cabe no código "
                                   "de barras da Unicred: use outro nosso número.")
                        .arg(titulo.NossoNumero(), where));
    }
    return barcode(titulo, agencyField(titulo) + conta
                               + zeroPad(titulo.NossoNumero(), 10,
                                         QStringLiteral("Nosso número"), where)
                               + digito);
}

QString Unicred400::headerRecord(int numeroRemessa, const char *codigo) const
{
    const Header h{cedente(), QString::number(Numero), QString::fromLatin1(codigo),
                   date(TucaBoleto()->now().date(), "ddmmyy"), numeroRemessa};
    return upperAscii(buildRecord<Header>(kHeader, h, 400, QStringLiteral("registro header")));
}

BradescoFamily400::TitleControl Unicred400::unicredControl(const TTucaTitulo &titulo)
{
    TitleControl control = bradescoControl(titulo);
    const TTucaResponEmissao respon = cedente().ResponEmissao;
    if (respon == TTucaResponEmissao::tbBancoEmite) {
        control.nossoNumero = QString(10, '0');
        control.digito = QStringLiteral("0");
    } else if (respon != TTucaResponEmissao::tbCliEmite && titulo.NossoNumero().isEmpty()) {
        control.nossoNumero.clear();
        control.digito = QStringLiteral("0");
    } else {
        control.nossoNumero = titulo.NossoNumero();
        control.digito = CalcularDigitoVerificador(titulo);
    }
    return control;
}

void Unicred400::readReturn400(const Cnab::ReturnFile &aRetorno, bool checksAccountItself)
{
    TTucaBoleto *boleto = TucaBoleto();
    const ReturnLine header = lineAt(aRetorno, 1);
    checkReturnBank(header, Numero, "não é um arquivo de retorno da ");

    const QString codigoEmpresa = header.at(27, 20).trimmed();
    const QString nomeCedente = header.at(47, 30).trimmed();
    boleto->DataArquivo = header.date(95, "ddmmyy");
    boleto->DataCreditoLanc = header.date(380, "ddmmyy");
    boleto->NumeroArquivo = 0;

    // The payee's account as the detail records carry it: agency in five digits at 25-29,
    // account in seven at 30-36 and its digit at 37.
    const ReturnLine first = lineAt(aRetorno, 2);
    const QString agencia = first.at(26, 4).trimmed();
    const QString conta = first.at(30, 7).trimmed();

    if (!checksAccountItself)
        ValidarDadosRetorno(agencia, conta);
    TTucaCedente &c = cedente();
    if (!boleto->LeCedenteRetorno) {
        if (c.CodigoCedente.rightJustified(20, '0') != codigoEmpresa)
            throw Error(QStringLiteral("Código da Empresa do arquivo inválido"));
        if (checksAccountItself
            && (agencia != digits(c.Agencia()) || conta != digits(c.Conta()).right(conta.size())))
            throw Error(QStringLiteral("Agencia\\Conta do arquivo inválido"));
    } else {
        takePayee(payeeOfFirstDetail(first, codigoEmpresa, nomeCedente, agencia, conta));
    }
    // The nosso número has ten digits and its field at 71-81 eleven positions: it is taken by
    // its value.
    readTitles400(aRetorno, {71, 11, 22, 3});
}
