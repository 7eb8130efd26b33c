/*
 * Handles titles of Banco Safra collected through Bradesco: slips carry Bradesco's number 237,
 * while the 400-column files are Safra's, with 422 in the header. Slip fields are joined from
 * wallet, document year and number with helpers of the Bradesco base class. For a remittance the
 * header method clears the counters, each detail raises them and the trailer reports them, all in
 * one list whose size gives the record numbers. For a return the code checks the bank and the
 * payee, then leaves the title lines to the base class, with the columns and code tables set here.
 */
#include "collection/banks/BancoSafraBradesco.h"

#include "collection/Boleto.h"
#include "collection/Cnab.h"
#include "collection/LayoutRules.h"
#include "collection/banks/BancoSafra.h"
#include "platform/Exceptions.h"

using namespace Cnab;

namespace {

using enum TTucaTipoOcorrencia;
using Occurrences::Code;
using Occurrences::Motive;

// Return occurrences by number, handed to the base class in the constructor. The number and the
// prefix of the text are separate values, so a new row must give both alike, as in 9 and "09-".
// The list has gaps: 4, 5 and 8 have no row.
const Code kOcorrencias[] = {
    {2, toRetornoRegistroConfirmado, "02-Entrada Confirmada"},
    {3, toRetornoRegistroRecusado, "03-Entrada Rejeitada"},
    {6, toRetornoLiquidado, "06-Liquidacao Normal"},
    {7, toRetornoLiquidadoParcialmente, "07-Liquidacao Parcial"},
    {9, toRetornoBaixaAutomatica, "09-Baixado Automaticamente"},
    {10, toRetornoBaixadoInstAgencia, "10-Baixado Conforme Instrucoes"},
    {11, toRetornoTituloEmSer, "11-Titulos em Ser (Para Arquivo Mensal)"},
    {12, toRetornoAbatimentoConcedido, "12-Abatimento Concedido"},
    {13, toRetornoAbatimentoCancelado, "13-Abatimento Cancelado"},
    {14, toRetornoVencimentoAlterado, "14-Vencimento Alterado"},
    {15, toRetornoLiquidadoEmCartorio, "15-Liquidacao em Cartorio"},
    {16, toRetornoBaixadoFrancoPagamento, "16-Baixado por Entrega Franco de Pagamento"},
    {19, toRetornoRecebimentoInstrucaoProtestar, "19-Confirmacao de Instrucao de Protesto"},
    {20, toRetornoRecebimentoInstrucaoSustarProtesto,
     "20-Confirmacao de Instrucao de Sustacao de Protesto"},
    {23, toRetornoEncaminhadoACartorio, "23-Titulo Enviado a Cartorio"},
    {40, toRetornoBaixaPorProtesto, "40-Baixa de Titulo Protestado"},
    {41, toRetornoLiquidadoAposBaixaOuNaoRegistro, "41-Liquidacao de Titulo Baixado"},
    {42, toRetornoRetiradoDeCartorio, "42-Titulo Retirado do Cartorio"},
    {43, toRetornoDespesasProtesto, "43-Despesa de Cartorio"},
};

// Remittance instructions written; any other occurrence registers the title ("01").
const Code kInstrucoesRemessa[] = {
    {2, toRemessaBaixar, nullptr},
    {4, toRemessaConcederAbatimento, nullptr},
    {5, toRemessaCancelarAbatimento, nullptr},
    {6, toRemessaAlterarVencimento, nullptr},
    {7, toRemessaAlterarUsoEmpresa, nullptr},
    {8, toRemessaAlterarSeuNumero, nullptr},
    {9, toRemessaProtestar, nullptr},
    {10, toRemessaNaoProtestar, nullptr},
    {11, toRemessaDispensarJuros, nullptr},
    {16, toRemessaCobrarJurosMora, nullptr},
    {31, toRemessaAlterarValorTitulo, nullptr},
};

// Remittance instruction codes read back.
const Code kInstrucoesLidas[] = {
    {2, toRemessaBaixar, nullptr},
    {4, toRemessaConcederAbatimento, nullptr},
    {5, toRemessaCancelarAbatimento, nullptr},
    {6, toRemessaAlterarVencimento, nullptr},
    {7, toRemessaAlterarUsoEmpresa, nullptr},
    {8, toRemessaAlterarSeuNumero, nullptr},
    {9, toRemessaProtestar, nullptr},
    {10, toRemessaNaoProtestar, nullptr},
    {11, toRemessaDispensarJuros, nullptr},
};

// Rejection motives, by number whatever the occurrence.
const Motive kMotivos[] = {
    {1, "001-Moeda Invalida"},
    {2, "002-Moeda Invalida Para Carteira"},
    {3, "003-Carteira Invalida"},
    {4, "004-Carteira Nao Cadastrada Para o Cedente"},
    {5, "005-Agencia Invalida"},
    {6, "006-Conta Corrente Invalida"},
    {7, "007-CEP Nao Corresponde UF"},
    {8, "008-Valor Juros ao Dia Maior que 5% do Valor do Titulo"},
    {9, "009-Uso Exclusivo Nao Numerico Para Cobranca Express"},
    {10, "010-Impossibilidade de Registro - Contate o seu Gerente"},
    {11, "011-Nosso Numero Fora da Faixa"},
    {12, "012-CEP de Cidade Inexistente"},
    {13, "013-CEP Fora de Faixa da Cidade"},
    {14, "014-UF Invalido Para CEP da Cidade"},
    {15, "015-CEP Zerado"},
    {16, "016-CEP Nao Consta na Tabela Safra"},
    {17, "017-CEP Nao Consta na Tabela da Praca Correspondente"},
    {18, "018-Tipo de Cobranca Invalido"},
    {19, "019-Protesto Impraticavel"},
    {20, "020-Primeira Instrucao de Cobranca Invalida"},
    {21, "021-Segunda Instrucao de Cobranca Invalida"},
    {22, "022-Dias de Protesto Invalido"},
    {23, "023-Terceira Instrucao de Cobranca Invalida"},
    {24, "024-Data de Emissao Invalida"},
    {25, "025-Data de Vencimento Invalida"},
    {26, "026-Codigo de Ocorrencia Invalido"},
    {27, "027-Ocorrencia Nao Permitida Para o Cedente"},
    {28, "028-Nosso Numero Nao Numerico ou Zerado"},
    {29, "029-Nosso Numero com Digito de Controle Errado"},
    {30, "030-Valor do Abatimento Invalido"},
    {31, "031-Seu Numero em Branco"},
    {32, "032-Codigo da Carteira Invalido"},
    {33, "033-Valor do Titulo Nao Numerico"},
    {34, "034-Codigo do Banco Invalido"},
    {35, "035-Agencia Cobradora Invalida"},
    {36, "036-Especie do Titulo Invalida"},
    {37, "037-Aceite Invalido"},
    {38, "038-Valor dos Juros de Mora Invalido"},
    {39, "039-Data do Desconto Invalida"},
    {40, "040-Valor do Desconto Invalido"},
    {41, "041-Valor do IOF Invalido"},
    {42, "042-Tipo de Inscricao do Sacado Invalido"},
    {43, "043-Numero de Inscricao do Sacado Invalido"},
    {44, "044-Nome do Sacado em Branco"},
    {45, "045-Endereco do Sacado em Branco"},
    {46, "046-Bairro do Sacado em Branco"},
    {47, "047-Cidade do Sacado em Branco"},
    {48, "048-UF do Sacado Invalida"},
    {49, "049-CEP do Sacado Invalido"},
    {50, "050-Nome do Sacador/Avalista Invalido"},
    {51, "051-Titulo Ja Cadastrado"},
    {52, "052-Titulo Nao Cadastrado"},
    {53, "053-Titulo Ja Baixado"},
    {54, "054-Titulo Ja Liquidado"},
    {55, "055-Titulo em Cartorio"},
    {56, "056-Titulo com Instrucao de Protesto"},
    {57, "057-Titulo sem Instrucao de Protesto"},
    {58, "058-Abatimento Maior ou Igual ao Valor do Titulo"},
    {59, "059-Desconto Maior ou Igual ao Valor do Titulo"},
    {60, "060-Nova Data de Vencimento Invalida"},
    {61, "061-Vencimento Anterior a Emissao"},
    {62, "062-Prazo de Vencimento Superior ao Permitido"},
    {63, "063-Data da Multa Invalida"},
    {64, "064-Percentual da Multa Invalido"},
    {65, "065-Cedente Nao Cadastrado"},
    {66, "066-Cedente Bloqueado"},
    {67, "067-Conta Corrente do Cedente Encerrada"},
    {68, "068-CNPJ/CPF do Cedente Invalido"},
    {69, "069-Numero da Remessa Invalido"},
    {70, "070-Remessa Ja Processada"},
    {71, "071-Registro Header Invalido"},
    {72, "072-Registro Trailer Invalido"},
    {73, "073-Quantidade de Titulos Nao Confere"},
    {74, "074-Valor Total dos Titulos Nao Confere"},
    {75, "075-Sequencial do Registro Invalido"},
    {76, "076-Alteracao de Dados Nao Permitida"},
    {77, "077-Instrucao Nao Permitida Para o Titulo"},
    {78, "078-Pedido de Sustacao Fora do Prazo"},
    {79, "079-Titulo sem Protesto a Sustar"},
    {80, "080-Abatimento Nao Concedido"},
    {81, "081-Abatimento a Cancelar Inexistente"},
    {82, "082-Prorrogacao de Vencimento Nao Permitida"},
    {83, "083-Alteracao do Valor do Titulo Nao Permitida"},
    {84, "084-Titulo DDA Recusado pelo Sacado"},
    {85, "085-Titulo DDA Nao Permite Alteracao"},
    {86, "086-Sacado Eletronico Nao Cadastrado"},
    {87, "087-Cedente Nao Habilitado Para DDA"},
    {88, "088-Data Limite de Pagamento Invalida"},
    {89, "089-Data do Desconto Posterior ao Vencimento"},
    {90, "090-Data dos Juros Anterior ao Vencimento"},
    {91, "091-Seu Numero Duplicado"},
    {92, "092-Nosso Numero Duplicado"},
    {93, "093-Codigo de Instrucao Invalido"},
    {94, "094-Ocorrencia Nao Permitida Para a Carteira"},
    {95, "095-Registro em Duplicidade no Arquivo"},
    {96, "096-Valor do Titulo Invalido"},
    {97, "097-Titulo Recusado pela CIP"},
    {98, "098-Dados do Correspondente Invalidos"},
    {99, "099-Dados Inconsistentes - Contate o seu Gerente"},
    {115, "115-Especie Doc Invalido Para Modal/Ramo de Atividade (Reservador Cto)"},
};

// Keys must be in capitals, since the title's kind is put in upper case before the lookup.
const LayoutRules::Especie kEspecies[] = {
    {"DM", "01"}, {"NP", "02"}, {"NS", "03"}, {"RC", "05"}, {"DS", "09"},
};

// Written in columns 77-79 of the header and 389-391 of each detail. Columns 140-142 of the detail
// hold 237 instead, so the two bank numbers must not be merged into one constant.
const char *const kSafra = "422";

struct Header
{
    // A reference, not a copy: the header record is built while the payee is still there.
    const TTucaCedente &c;
    QString hoje{};
    int numeroRemessa = 0;
};

// Column and width of each row lead to the next one (1 + 19 = 20, 20 + 7 = 27) and the last ends
// at 400. The file type and service words are one literal of 19 characters.
const Field<Header> kHeader[] = {
    {1, 19, Lit, "01REMESSA01COBRANCA"},
    {20, 7, A},
    {27, 14, N, "Código da empresa", [](const Header &h) { return h.c.CodigoCedente; }},
    {41, 6, A},
    {47, 30, AT, "Nome do cedente", [](const Header &h) { return h.c.Nome; }},
    {77, 3, Lit, kSafra},
    {80, 11, Lit, "BANCO SAFRA"},
    {91, 4, A},
    {95, 6, A, "Data de gravação", [](const Header &h) { return h.hoje; }},
    {101, 291, A},
    {392, 3, N, "Número da remessa",
     [](const Header &h) { return QString::number(h.numeroRemessa); }},
    {395, 6, Lit, "000001"},
};

// Values of a title worked out once for its detail record.
struct Detalhe
{
    // Title and payee are bound by position when the detail is created, so new members belong
    // after these two.
    const TTucaTitulo &t;
    const TTucaCedente &c;
    // Days from the due date to the protest, or empty when no protest is asked for.
    QString diasProtesto{};
    // "1" or "2"; a title of any other kind is refused before the record is built.
    QString caracteristica{};
    QString ocorrencia{};
    QString especie{};
    // Holds six zeros when the title has no discount date, so the field is never built from an
    // invalid date.
    QString dataDesconto{};
    // Thirteen digits, used either for a fine (date, percentage, "000") or for a rebate in cents.
    QString abatimentoOuMulta{};
    int numeroRemessa = 0;
    int sequencia = 0;

    const TTucaSacado &s() const { return t.Sacado(); }
};
using D = Detalhe;

// Columns 18 to 31 take the payee's company code whole, instead of agency and account in pieces.
// Columns 63 to 71 take the title's number as it is held, without the digit from
// CalcularDigitoVerificador, which appears only on the slip. The rows run from 1 to 400 without a
// gap, so a changed width moves all that follow.
const Field<D> kDetalhe[] = {
    {1, 1, Lit, "1"},
    {2, 2, A, "Tipo de inscrição do cedente",
     [](const D &d) { return LayoutRules::inscricao(d.c.TipoInscricao, "03"); }},
    {4, 14, N, "CNPJ/CPF do cedente", [](const D &d) { return digits(d.c.CNPJCPF()); }},
    {18, 14, N, "Código da empresa", [](const D &d) { return d.c.CodigoCedente; }},
    {32, 31, A},
    {63, 9, N, "Nosso número", [](const D &d) { return d.t.NossoNumero(); }},
    {72, 30, A},
    {102, 1, Lit, "0"},
    {103, 2, Lit, "00"},
    {105, 1, A},
    {106, 2, N, "Dias para protesto", [](const D &d) { return d.diasProtesto; }},
    {108, 1, A, "Tipo de carteira", [](const D &d) { return d.caracteristica; }},
    {109, 2, A, "Ocorrência", [](const D &d) { return d.ocorrencia; }},
    {111, 10, A, "Seu número", [](const D &d) { return d.t.SeuNumero(); }},
    {121, 6, A, "Vencimento", [](const D &d) { return date(d.t.Vencimento(), "ddmmyy"); }},
    {127, 13, N, "Valor do título", {}, [](const D &d) { return centsOf(d.t.ValorDocumento()); }},
    {140, 3, Lit, "237"},
    {143, 5, NR, "Agência e dígito", [](const D &d) { return d.c.Agencia() + d.c.AgenciaDigito; }},
    {148, 2, A, "Espécie do título", [](const D &d) { return d.especie; }},
    {150, 1, A, "Aceite",
     [](const D &d) {
         // Any value other than atSim is sent as N.
         return d.t.Aceite == TTucaAceiteTitulo::atSim ? QStringLiteral("A") : QStringLiteral("N");
     }},
    {151, 6, A, "Data de emissão", [](const D &d) { return date(d.t.DataDocumento(), "ddmmyy"); }},
    {157, 2, N, "Instrução 1", [](const D &d) { return d.t.Instrucao1().trimmed(); }},
    {159, 2, N, "Instrução 2", [](const D &d) { return d.t.Instrucao2().trimmed(); }},
    {161, 13, N, "Juros de mora", {}, [](const D &d) { return centsOf(d.t.ValorMoraJuros); }},
    {174, 6, A, "Data limite do desconto", [](const D &d) { return d.dataDesconto; }},
    {180, 13, N, "Valor do desconto", {}, [](const D &d) { return centsOf(d.t.ValorDesconto); }},
    {193, 13, N},
    {206, 13, N, "Abatimento ou multa", [](const D &d) { return d.abatimentoOuMulta; }},
    {219, 2, A, "Tipo de inscrição do sacado",
     [](const D &d) { return LayoutRules::inscricao(d.s().Pessoa, "03"); }},
    {221, 14, N, "CNPJ/CPF do sacado", [](const D &d) { return digits(d.s().CNPJCPF); }},
    {235, 40, AT, "Nome do sacado", [](const D &d) { return d.s().NomeSacado; }},
    {275, 40, AT, "Endereço do sacado",
     [](const D &d) { return d.s().Logradouro + ' ' + d.s().Numero; }},
    {315, 10, AT, "Bairro do sacado", [](const D &d) { return d.s().Bairro; }},
    {325, 2, A},
    {327, 8, NR, "CEP do sacado", [](const D &d) { return digits(d.s().CEP); }},
    {335, 15, AT, "Cidade do sacado", [](const D &d) { return d.s().Cidade; }},
    {350, 2, A, "UF do sacado", [](const D &d) { return d.s().UF; }},
    {352, 30, AT, "Sacador/avalista", [](const D &d) { return d.s().Avalista(); }},
    {382, 7, A},
    {389, 3, Lit, kSafra},
    {392, 3, N, "Número da remessa", [](const D &d) { return QString::number(d.numeroRemessa); }},
    {395, 6, N, "Sequencial", {}, [](const D &d) -> int64_t { return d.sequencia; }},
};

} // namespace

TTucaBancoSafraBradesco::TTucaBancoSafraBradesco(TTucaBanco *owner) : BradescoFamily400(owner)
{
    // The bank number for slips. Returns are checked against NumeroCorrespondente, so changing one
    // does not change the other.
    Numero = 237;
    Digito = 2;
    Nome = QStringLiteral("Banco Safra");
    TamanhoMaximoNossoNum = 9;
    // LerRetorno400 also uses this size and the account's as reading widths: 4 columns from 27 and
    // 7 columns from 32 of the header.
    TamanhoAgencia = 4;
    TamanhoConta = 7;
    TamanhoCarteira = 2;
    NumeroCorrespondente = 422;
    Codigos.retornoComum = kOcorrencias;
    // Reading back has a table of its own. Codes 16 and 31 are only in the table used for writing,
    // so an instruction added to one does not reach the other.
    Codigos.instrucoes = kInstrucoesLidas;
}

// The digit covers the wallet, the document's year and the number, in this order. A title with the
// same number but another wallet or year can therefore have another digit, and the barcode and the
// printed field must use the same three parts.
QString TTucaBancoSafraBradesco::CalcularDigitoVerificador(const TTucaTitulo &titulo)
{
    return nossoNumeroDigit(titulo.Carteira() + documentYear(titulo) + titulo.NossoNumero());
}

QString TTucaBancoSafraBradesco::MontarCodigoBarras(const TTucaTitulo &titulo)
{
    const QString where = recordOf(titulo);
    // The year and the nine digits stand next to each other and together form the number the
    // barcode carries. Wallet and number are padded to fixed widths, because a shorter piece would
    // move every digit after it.
    return barcode(titulo, agencyField(titulo)
                               + zeroPad(titulo.Carteira(), 2, QStringLiteral("Carteira"), where)
                               + documentYear(titulo)
                               + zeroPad(titulo.NossoNumero(), 9,
                                         QStringLiteral("Nosso número"), where)
                               + accountField(titulo) + QStringLiteral("0"));
}

// Prints wallet, slash, year, space, number, hyphen and check digit. Wallet and number appear as
// the title holds them, without the zero padding of the barcode.
QString TTucaBancoSafraBradesco::MontarCampoNossoNumero(const TTucaTitulo &titulo)
{
    return titulo.Carteira() + '/' + documentYear(titulo) + ' ' + titulo.NossoNumero() + '-'
           + CalcularDigitoVerificador(titulo);
}

// Starts a file: it must come before the details, which read the remittance number stored here and
// add to the counters cleared here.
void TTucaBancoSafraBradesco::GerarRegistroHeader400(int numeroRemessa, QStringList &aRemessa)
{
    FNumeroRemessa = numeroRemessa;
    // Count and total belong to one file; left uncleared, they would carry the titles of an
    // earlier file into the next trailer.
    m_quantidade = 0;
    m_total = Currency();
    const Header h{cedente(), date(TucaBoleto()->now().date(), "ddmmyy"), numeroRemessa};
    aRemessa << upperAscii(buildRecord<Header>(kHeader, h, 400, QStringLiteral("registro header")));
}

// Every check that can refuse the title runs before the record is added, so an error leaves the
// list, the count and the total as they were.
void TTucaBancoSafraBradesco::GerarRegistroTransacao400(const TTucaTitulo &titulo,
                                                        QStringList &aRemessa)
{
    const QString where = recordOf(titulo);
    D d{titulo, cedente()};

    // Protest days go with the second instruction "10" only.
    const QDate venc = titulo.Vencimento();
    // The protest date has to be later than the due date, so the number is at least 1. Due on 10
    // March with protest on 15 March gives "5"; a protest on the due date itself gives an empty
    // text.
    d.diasProtesto = titulo.Instrucao2().trimmed() == QLatin1String("10")
                             && titulo.DataProtesto().isValid() && titulo.DataProtesto() > venc
                         ? QString::number(daysBetween(venc, titulo.DataProtesto()))
                         : QString();

    // Only two kinds have a code for column 108. The default branch throws, so a kind added to the
    // enum later is refused here until it gets a case.
    switch (titulo.CaracTitulo) {
    case TTucaCaracTitulo::tcSimples: d.caracteristica = QStringLiteral("1"); break;
    case TTucaCaracTitulo::tcVinculada: d.caracteristica = QStringLiteral("2"); break;
    default:
        throw Error(QStringLiteral("O %1 é de cobrança caucionada, descontada ou vendor, que o "
                                   "arquivo do Banco Safra não recebe: use cobrança simples ou "
                                   "vinculada.")
                        .arg(where));
    }

    // The result also steers the code below: only "01" lets the fine take columns 206 to 218.
    d.ocorrencia =
        LayoutRules::remittanceCode(kInstrucoesRemessa, titulo.OcorrenciaOriginal.Tipo);
    // Lets a kind typed as "dm" find the row "DM".
    d.especie = LayoutRules::especieCode(kEspecies, titulo.EspecieDoc.toUpper());
    d.dataDesconto = titulo.DataDesconto().isValid() ? date(titulo.DataDesconto(), "ddmmyy")
                                                   : QStringLiteral("000000");

    // At registration the fine takes the rebate's place (its date, its percentage and
    // "000"); the rebate otherwise goes in the whole field.
    const bool multa = d.ocorrencia == QLatin1String("01") && titulo.PercentualMulta() > 0;
    // Both values need the same 13 columns, so one would be lost. The check applies only when the
    // fine would be written; in other occurrences the rebate goes out even if the title has a fine
    // percentage.
    if (multa && !titulo.ValorAbatimento.isZero()) {
        throw Error(QStringLiteral("O %1 tem multa e abatimento, que o registro do Banco Safra "
                                   "não recebe juntos: registre o título com a multa e conceda "
                                   "o abatimento depois, com a instrução de abatimento.")
                        .arg(where));
    }
    // The parts of a fine add up to the width of the field: 6 + 4 + 3 = 13. A fine of 1.5% dated
    // 10/05/24 gives "1005240150000".
    d.abatimentoOuMulta =
        multa ? date(titulo.DataMulta(), "ddmmyy")
                    + zeroPad(LayoutRules::hundredths(titulo.PercentualMulta()), 4,
                              QStringLiteral("Percentual de multa"), where)
                    + QStringLiteral("000")
              : cents(titulo.ValorAbatimento);

    d.numeroRemessa = FNumeroRemessa;
    // Counts the records already in the list plus this one: with only the header there, the first
    // title is number 2.
    d.sequencia = int(aRemessa.size()) + 1;
    // The finished line is put through upperAscii as a whole, so names and addresses need no
    // treatment of their own in the table.
    aRemessa << upperAscii(buildRecord<D>(kDetalhe, d, 400, where));
    // Raised after the record is in the list, which keeps the trailer's count equal to the details
    // written.
    ++m_quantidade;
    m_total += titulo.ValorDocumento();
}

// Uses the trailer record shared with Safra's own file but passes this object's counters. It must
// be called last: with a header and two titles in the list, its number is 4.
void TTucaBancoSafraBradesco::GerarRegistroTrailler400(QStringList &aRemessa)
{
    aRemessa << SafraRecords::trailer(m_quantidade, m_total, FNumeroRemessa,
                                      int(aRemessa.size()) + 1);
}

// Works in three steps: the header must name the correspondent bank, the payee is compared or
// taken over, and only then are the titles read. A file refused in the first two steps adds no
// title.
void TTucaBancoSafraBradesco::LerRetorno400(const Cnab::ReturnFile &aRetorno)
{
    TTucaBoleto *boleto = TucaBoleto();
    const ReturnLine header = lineAt(aRetorno, 1);
    checkReturnBank(header, NumeroCorrespondente, " não é um arquivo de retorno do ");

    const QString codigoEmpresa = header.at(27, 14).trimmed();
    const QString nomeCedente = header.at(47, 30).trimmed();
    // Agency, account and digit are cut from the same 14 columns as the company code: 27-30, 32-38
    // and 40. Columns 31 and 39 are read only as part of the whole code.
    const QString agencia = header.at(27, TamanhoAgencia).trimmed();
    const QString conta = header.at(32, TamanhoConta).trimmed();
    const QString digitoConta = header.at(40, 1).trimmed();
    boleto->NumeroArquivo = header.integerOr(392, 3, 0);
    boleto->DataArquivo = header.date(95, "ddmmyy");

    const ReturnLine first = lineAt(aRetorno, 2);
    // The kind of person comes from the second line, not from the header. Only code 1 means a
    // person; an unreadable code falls back to 0 and counts as a company.
    const bool cpf = first.integerOr(2, 2, 0) == 1;

    ValidarDadosRetorno(agencia, conta);
    if (!boleto->LeCedenteRetorno) {
        // The stored code may lack leading zeros, while the file's field has 14 columns; padding
        // makes "1234567" and "00000001234567" equal.
        if (cedente().CodigoCedente.rightJustified(14, '0') != codigoEmpresa)
            throw Error(QStringLiteral("Código da Empresa do arquivo inválido."));
    }
    // The kind of person is the file's whether or not the payee is taken from it.
    cedente().TipoInscricao = cpf ? TTucaPessoa::pFisica : TTucaPessoa::pJuridica;
    if (boleto->LeCedenteRetorno) {
        PayeeFromFile p;
        // Left without a value because the kind was already set on the payee just above.
        p.tipoInscricao = std::nullopt;
        // The field has 14 columns from 4 to 17. A CPF has 11 digits at its right end, so reading
        // starts three columns later, at 7.
        p.documento = cpf ? first.at(7, 11) : first.at(4, 14);
        // A wrong document is not passed over here, unlike in the reader of Safra's own file,
        // which catches that error and goes on.
        p.ignoreInvalidDocument = false;
        p.codigo = codigoEmpresa;
        p.nome = nomeCedente;
        p.agencia = agencia;
        p.conta = conta;
        p.contaDigito = digitoConta;
        takePayee(p);
    }
    // The number is read from 9 columns at 63 and the wallet from one column at 108, the same
    // places where kDetalhe writes them.
    readTitles400(aRetorno, {63, 9, 108, 1});
}

// Does not look at the occurrence: a motive is kept for whatever line carries one. The last
// parameter is left unnamed because nothing here depends on it.
void TTucaBancoSafraBradesco::readMotives400(TTucaTitulo &titulo, const ReturnLine &line, int)
{
    const int motivo = LayoutRules::codeOrZero(line, 105, 3, "Motivo da rejeição");
    // Code 0 means no motive and adds nothing. Otherwise the code as written and its text are
    // added together, so both lists keep the same length and order.
    if (motivo > 0) {
        titulo.MotivoRejeicaoComando() << line.at(105, 3);
        titulo.DescricaoMotivoRejeicaoComando()
            << CodMotivoRejeicaoToDescricao(titulo.OcorrenciaOriginal.Tipo, motivo);
    }
}

// The occurrence is ignored because the motive numbers mean the same for all of them. The result
// is never empty, even for a number that has no row.
QString TTucaBancoSafraBradesco::CodMotivoRejeicaoToDescricao(TTucaTipoOcorrencia, int codMotivo)
{
    // A plain search from the top: rows need no order, which allows 115 to follow 99, but of two
    // rows with one number the first would win.
    for (const Motive &m : kMotivos) {
        if (m.code == codMotivo)
            return QString::fromUtf8(m.text);
    }
    // Keeps an unlisted number visible in the three-digit form of the table: 120 gives "120 -
    // Outros Motivos".
    return QString::number(codMotivo).rightJustified(3, '0') + QStringLiteral(" - Outros Motivos");
}
