// HSBC's return readers (CNAB 400 and CNAB 240) and its occurrence and motive tables.
#include "collection/banks/BancoHSBC.h"

#include "collection/Boleto.h"
#include "collection/Cnab.h"
#include "collection/Cnab240Return.h"
#include "collection/LayoutRules.h"
#include "collection/banks/ClassicCnab400Codes.h"
#include "platform/Exceptions.h"

using namespace Cnab;

namespace {

using enum TTucaTipoOcorrencia;
using Occurrences::Code;

// Return occurrences of HSBC's own, over the classic table: 31 and 38 are settlements.
const Code kOcorrencias[] = {
    {31, toRetornoLiquidadoPorConta,
     "31-Liquidação normal em Cheque/Compensação/Banco Correspondente"},
    {38, toRetornoLiquidadoSemRegistro, "38-Liquidação de título não registrado - em dinheiro"},
};

// The fallback answers for blank text, for text that is not a number and for one too large for 64
// bits. Leading zeros do not count: 00123 gives 123.
qint64 toLongOr(const QString &text, qint64 fallback)
{
    bool ok = false;
    const qint64 n = isNumber(text) ? text.trimmed().toLongLong(&ok) : 0;
    return ok ? n : fallback;
}

// "<check> do arquivo inválido", what the payee has and what the file has.
[[noreturn]] void payeeMismatch(const char *check, const QString &informado,
                                const QString &esperado)
{
    throw Error(QString::fromUtf8(check) + QStringLiteral(" do arquivo inválido\r\r")
                + QStringLiteral("Informado = ") + informado + QStringLiteral("\rEsperado = ")
                + esperado);
}

} // namespace

// Reads in a fixed order: bank, file data, payee, titles. A wrong bank stops the reading before
// anything is stored. A payee mismatch stops it before the payee is changed or a title is added,
// though the file's number and dates are already in the component by then.
void TTucaBancoHSBC::LerRetorno400(const Cnab::ReturnFile &aRetorno)
{
    TTucaBoleto *boleto = TucaBoleto();
    const ReturnLine header = lineAt(aRetorno, 1);
    LayoutRules::checkReturnBank(*this, header, 77, Numero);

    const QString nomeCedente = header.at(47, 30).trimmed();
    const QString codigoCedente = header.at(109, 11);
    const QString agencia = header.at(28, 4).trimmed();
    // The header keeps the account as the remittance writes it: seven positions from 38, here
    // split into five of account and two of check digit.
    const QString conta = header.at(38, 5).trimmed();
    const QString digitoConta = header.at(43, 2);
    boleto->NumeroArquivo = header.integerOr(389, 5, 0);
    boleto->DataArquivo = header.date(95, "ddmmyy");
    // A CNR file (collection without registration) has no credit date and no payee document.
    const bool cnr = header.at(12, 15).trimmed() == QLatin1String("COBRANCA CNR");
    if (!cnr)
        boleto->DataCreditoLanc = header.date(120, "ddmmyy");

    // The payee's document is taken from the second line. Its type field gives the length, 11 for
    // a CPF and 14 for a CNPJ, and both end at position 17, so the shorter one starts at 7. Any
    // other type leaves the document empty, which skips its check and keeps the one the payee has.
    const ReturnLine first = lineAt(aRetorno, 2);
    const int tipoDocumento = first.integerOr(2, 2, 0);
    QString documento;
    if (tipoDocumento == 11)
        documento = first.at(7, 11);
    else if (tipoDocumento == 14)
        documento = first.at(4, 14);

    TTucaCedente &c = cedente();
    if (!boleto->LeCedenteRetorno) {
        if (!documento.isEmpty() && documento != digits(c.CNPJCPF()))
            throw Error(QStringLiteral("CNPJ\\CPF do arquivo inválido"));
        const QString codigoEsperado = digits(c.CodigoCedente);
        // Compared as numbers, so leading zeros do not matter. The two fallbacks differ on purpose
        // of the test: an unreadable code in the file becomes -1 and cannot match a payee whose
        // own code is blank and counts as 0.
        if (toLongOr(codigoCedente, -1) != toLongOr(codigoEsperado, 0))
            payeeMismatch("Cedente", codigoEsperado, codigoCedente);
        // The agency is compared as text, unlike the code and the account, so here leading zeros
        // do count.
        if (agencia != digits(c.Agencia()))
            payeeMismatch("Agencia", digits(c.Agencia()), agencia);
        if (toLongOr(conta, -1) != toLongOr(c.Conta(), 0)) {
            payeeMismatch("Conta", QString::number(toLongOr(c.Conta(), 0)),
                          QString::number(toLongOr(conta, 0)));
        }
    }
    // A file that passed the payee check (or any file, when the payee is taken from it) gives
    // the payee what it names of it.
    c.TipoInscricao = tipoDocumento == 11 ? TTucaPessoa::pFisica : TTucaPessoa::pJuridica;
    c.Nome = nomeCedente;
    if (!cnr && !documento.isEmpty())
        c.setCNPJCPF(documento);
    c.setAgencia(agencia);
    c.AgenciaDigito.clear();
    c.setConta(conta);
    c.ContaDigito = digitoConta;

    static const TextField kTexts[] = {
        {117, 10, nullptr, &TTucaTitulo::keepNumeroDocumento},
    };
    static const AmountField kAmounts[] = {
        {228, 13, &TTucaTitulo::ValorAbatimento, "Valor do abatimento"},
        {241, 13, &TTucaTitulo::ValorDesconto, "Valor do desconto"},
        {267, 13, &TTucaTitulo::ValorMoraJuros, "Juros de mora"},
        {254, 13, &TTucaTitulo::ValorRecebido, "Valor recebido"},
        {176, 13, &TTucaTitulo::ValorDespesaCobranca, "Despesas de cobrança"},
    };
    static const DateField kDates[] = {
        {111, "ddmmyy", &TTucaTitulo::DataOcorrencia},
    };

    // The loop runs only while another line follows, so the last line, the trailer, is never taken
    // for a title: a file of ten lines is read from 2 to 9.
    for (int n = 2; aRetorno.contains(n + 1); ++n) {
        const ReturnLine line = lineAt(aRetorno, n);
        if (!line.text().startsWith('1'))
            continue;
        TTucaTitulo &t = novoTitulo(line);
        t.setSeuNumero(cnr ? line.at(117, 6) : line.at(38, 25));
        applyReturnOccurrence(t, line, 109);
        readMotives400(t, line, line.integer(109, 2, "Código de ocorrência"));
        readFields(t, line, kTexts, kAmounts, kDates);
        t.setVencimento(line.date(147, "ddmmyy"));
        t.setValorDocumento(line.cents(153, 13, "Valor do título"));
        // The carteira goes in before the nosso número, the order that
        // CalcularTamMaximoNossoNumero asks for. One character can never be "CSB", so the limit is
        // 13, enough for the thirteen digits of a CNR file and the eleven of the other.
        t.setCarteira(line.view(108, 1));
        t.setNossoNumero(cnr ? line.at(63, 13) : line.at(127, 11));
        // Zeros or blanks mean that the title has no credit date, and the field is then left
        // alone.
        if (cnr && toLongOr(line.at(83, 6), 0) != 0)
            t.DataCredito = line.date(83, "ddmmyy");
    }
}

void TTucaBancoHSBC::readMotives400(TTucaTitulo &t, const ReturnLine &line, int code)
{
    readMotivesAt319(t, line, code, true);
}

// Takes file data from the first line and the credit date and payee document from the second,
// validates them, then builds titles from the segments. Unlike the CNAB 400 reader, it writes the
// payee's fields only when LeCedenteRetorno is set.
void TTucaBancoHSBC::LerRetorno240(const Cnab::ReturnFile &aRetorno)
{
    TTucaBoleto *boleto = TucaBoleto();
    const ReturnLine header = lineAt(aRetorno, 1);
    LayoutRules::checkReturnBank(*this, header, 1, Numero);

    const QString agencia = header.at(53, 5).trimmed();
    const QString conta = header.at(59, 12).trimmed();
    const QString digitoConta = header.at(71, 1);
    const QString nomeCedente = header.at(73, 30).trimmed();
    boleto->NumeroArquivo = header.integerOr(158, 6, 0);
    boleto->DataArquivo = header.date(144, "ddmmyyyy");

    const ReturnLine lote = lineAt(aRetorno, 2);
    // Six of the eight digits are enough to tell an empty date from a real one: 05032024 is tested
    // as 050320.
    if (toLongOr(lote.at(200, 6), 0) != 0)
        boleto->DataCreditoLanc = lote.date(200, "ddmmyyyy");
    TTucaCedente &c = cedente();
    // Both forms end at position 33: a CNPJ is the last 14 of the fifteen positions from 19, a CPF
    // the eleven from 23.
    const QString documento = c.TipoInscricao == TTucaPessoa::pJuridica
                                  ? lote.at(19, 15).trimmed().right(14)
                                  : lote.at(23, 11).trimmed().right(11);

    ValidarDadosRetorno(agencia, conta + digitoConta, documento, true);
    if (boleto->LeCedenteRetorno) {
        c.TipoInscricao = lote.integerOr(18, 1, 0) == 1 ? TTucaPessoa::pFisica
                                                        : TTucaPessoa::pJuridica;
        c.Nome = nomeCedente;
        c.setCNPJCPF(documento);
        c.setAgencia(agencia);
        c.AgenciaDigito = QStringLiteral("0");
        c.setConta(conta);
        c.ContaDigito = digitoConta;
        // The payee code is not read from a field of its own here: it is the account with its
        // check digit appended.
        c.CodigoCedente = conta + digitoConta;
    }

    SegmentT segmentoT;
    segmentoT.seuNumero.width = 0;
    segmentoT.nossoNumero = {38, 13};
    segmentoT.tarifaLabel = "Tarifas e custas";
    segmentoT.bancoRecebedorZeros = Numero;

    // Links the two segments of a title: a T starts a title and a later U completes it. A U that
    // comes before any T is skipped, and other segments leave the current title in place.
    TTucaTitulo *atual = nullptr;
    for (int n = 2; aRetorno.contains(n + 1); ++n) {
        const ReturnLine line = lineAt(aRetorno, n);
        const QString segmento = line.at(14, 1);
        if (segmento == QLatin1String("T")) {
            atual = &readSegmentT240(line, segmentoT);
            atual->CodigoLiquidacao = line.at(214, 10);
        } else if (segmento == QLatin1String("U") && atual) {
            readSegmentU(*atual, line);
        }
    }
}

Occurrences::BankCodes HsbcCodes::tabelas()
{
    // Both layouts share one set of tables. The instructions are those that
    // GerarRegistroTransacao400 encodes with, so a change to that table affects the remittance
    // too.
    return {.retorno400 = kOcorrencias,
            .retorno240 = kOcorrencias,
            .retornoComum = ClassicCnab400::ocorrencias(),
            .instrucoes = ClassicCnab400::instrucoes(),
            .motivos400 = ClassicCnab400::motivos(),
            .motivos240 = ClassicCnab400::motivos()};
}
