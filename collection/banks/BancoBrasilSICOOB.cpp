// SICOOB through Banco do Brasil: nosso número with the convênio, the barcode, the CNAB 240
// remittance (header, segments P and Q, and R for a fine, trailer) and the CNAB 240 return
// (segments T and U), with the occurrence and motive tables.
#include "collection/banks/BancoBrasilSICOOB.h"

#include "collection/Boleto.h"
#include "collection/Cnab.h"
#include "collection/Cnab240Return.h"
#include "collection/LayoutRules.h"
#include "collection/OccurrenceTable.h"
#include "collection/ReturnDetails.h"
#include "collection/banks/BancoBrasilFamily.h"
#include "platform/Exceptions.h"

using namespace Cnab;

namespace {

using enum TTucaTipoOcorrencia;
using Occurrences::Code;
using Occurrences::Motive;
using Occurrences::MotiveTable;

// Separates the segments inside the single string that GerarRegistroTransacao240 returns for a
// title. GerarRegistroTrailler240 splits on the same constant to count records, so both must keep
// using it.
const QString kCrLf = QStringLiteral("\r\n");

using LayoutRules::numberField;

// ---- codes

// Movements of the remittance; any other occurrence registers the title ("01").
const Code kMovimentos[] = {
    {1, toRemessaRegistrar, nullptr},
    {2, toRemessaBaixar, nullptr},
    {4, toRemessaConcederAbatimento, nullptr},
    {5, toRemessaCancelarAbatimento, nullptr},
    {6, toRemessaAlterarVencimento, nullptr},
    {7, toRemessaConcederDesconto, nullptr},
    {8, toRemessaCancelarDesconto, nullptr},
    {9, toRemessaProtestar, nullptr},
    {10, toRemessaCancelarInstrucaoProtestoBaixa, nullptr},
    {31, toRemessaOutrasOcorrencias, nullptr},
};

// Return occurrences the reader recognises.
const Code kRetorno[] = {
    {2, toRetornoRegistroConfirmado, "02-Confirmação de Entrada de Título"},
    {3, toRetornoComandoRecusado, "03-Comando recusado"},
    {5, toRetornoLiquidadoSemRegistro, "05-Liquidado sem registro"},
    {6, toRetornoLiquidado, "06-Liquidação Normal"},
    {7, toRetornoLiquidadoPorConta, "07-Liquidação por Conta"},
    {9, toRetornoBaixado, "09-Baixa de Título"},
    {10, toRetornoBaixaSolicitada, "10-Baixa Solicitada"},
    {11, toRetornoTituloEmSer, "11-Titulos em Ser"},
    {12, toRetornoAbatimentoConcedido, "12-Abatimento Concedido"},
    {13, toRetornoAbatimentoCancelado, "13-Abatimento Cancelado"},
    {14, toRetornoVencimentoAlterado, "14-Alteração de Vencimento do Titulo"},
    {15, toRetornoLiquidadoEmCartorio, "15-Liquidação em Cartório"},
    {19, toRetornoRecebimentoInstrucaoProtestar,
     "19-Confirmação de recebimento de instruções para protesto"},
    {21, toRetornoRecebimentoInstrucaoAlterarNomeSacado, "21-Alteração do Nome do Sacado"},
    {22, toRetornoRecebimentoInstrucaoAlterarEnderecoSacado,
     "22-Alteração do Endereço do Sacado"},
    {23, toRetornoEncaminhadoACartorio, "23-Indicação de encaminhamento a cartório"},
    {24, toRetornoProtestoSustado, "24-Sustar Protesto"},
    {25, toRetornoJurosDispensados, "25-Dispensar Juros"},
    {28, toRetornoManutencaoTituloVencido, "28-Manutenção de titulo vencido"},
    {31, toRetornoDescontoConcedido, "31-Conceder desconto"},
    {96, toRetornoDespesasProtesto, "96-Despesas de Protesto"},
    {97, toRetornoDespesasSustacaoProtesto, "97-Despesas de Sustação de Protesto"},
    {98, toRetornoDebitoCustasAntecipadas, "98-Débito de Custas Antecipadas"},
};

// Occurrences that have a code and a text but that a return code never gives.
const Code kSoCodigo[] = {
    {20, toRetornoDebitoEmConta, "20-Débito em Conta"},
    {32, toRetornoDescontoCancelado, "32-Não conceder desconto"},
    {41, toRetornoAcertoControleParticipante,
     "41-Alteração do número do controle do participante (25 posições)"},
    {46, toRetornoTituloPagoEmCheque, "46-Título pago com cheque, aguardando compensação"},
    {72, toRetornoTipoCobrancaAlterado, "72-Alteração de tipo de cobrança"},
};

// Shared by the occurrences "baixado" and "baixa solicitada" in kMotivos, so a text changed here
// changes for both.
const Motive kBaixas[] = {
    {0, "00-Solicitada pelo cliente"},
    {15, "15-Protestado"},
    {90, "90-Baixa automática"},
};

// Shared by the normal settlement and the one at the notary's office, so either occurrence can
// show either text.
const Motive kLiquidacoes[] = {
    {1, "01-Liquidação normal"},
    {9, "09-Liquidação em cartório"},
};

// The rejection motives of the FEBRABAN CNAB 240 standard.
const Motive kRecusas[] = {
    {1, "01 – Código do banco inválido"},
    {2, "02 – Código do registro detalhe inválido"},
    {3, "03 – Código do segmento inválido"},
    {4, "04 – Código de movimento não permitido para carteira"},
    {5, "05 – Código de movimento inválido"},
    {6, "06 – Tipo/número de inscrição do cedente inválidos"},
    {7, "07 – Agência/conta/DV inválido"},
    {8, "08 – Nosso número inválido"},
    {9, "09 – Nosso número duplicado"},
    {10, "10 – Carteira inválida"},
    {11, "11 – Forma de cadastramento do título inválido"},
    {12, "12 – Tipo de documento inválido"},
    {13, "13 – Identificação da emissão do bloqueto inválida"},
    {14, "14 - Identificação da distribuição do bloqueto inválida"},
    {15, "15 – Características da cobrança incompatíveis"},
    {16, "16 – Data de vencimento inválida"},
    {17, "17 – Data de vencimento anterior a data de emissão"},
    {18, "18 – Vencimento fora do prazo de operação"},
    {19, "19 – Título a cargo de bancos correspondentes com vencimento inferior a XX dias"},
    {20, "20 – Valor do título inválido"},
    {21, "21 – Espécie do título inválida"},
    {22, "22 – Espécie do título não permitida para a carteira"},
    {23, "23 – Aceite inválido"},
    {24, "24 – Data da emissão inválida"},
    {25, "25 – Data da emissão posterior a data de entrada"},
    {26, "26 – Código de juros de mora inválido"},
    {27, "27 – Valor/taxa de juros de mora inválido"},
    {28, "28 – Código do desconto inválido"},
    {29, "29 – Valor do desconto maior ou igual ao valor do título"},
    {30, "30 – Desconto a conceder não confere"},
    {31, "31 – Concessão de desconto - já existe desconto anterior"},
    {32, "32 – Valor do IOF inválido"},
    {33, "33 – Valor do abatimento inválido"},
    {34, "34 – Valor do abatimento maior ou igual ao valor do título"},
    {35, "35 – Abatimento a conceder não confere"},
    {36, "36 – Concessão de abatimento - já existe abatimento anterior"},
    {37, "37 – Código para protesto inválido"},
    {38, "38 – Prazo para protesto inválido"},
    {39, "39 – Pedido de protesto não permitido para o título"},
    {40, "40 – Título com ordem de protesto emitida"},
    {41, "41 – Pedido de cancelamento/sustação para títulos sem instrução de protesto"},
    {42, "42 – Código para baixa/devolução inválido"},
    {43, "43 – Prazo para baixa/devolução inválido"},
    {44, "44 – Código da moeda inválido"},
    {45, "45 – Nome do sacado não informado"},
    {46, "46 – Tipo/número de inscrição do sacado inválidos"},
    {47, "47 – Endereço do sacado não informado"},
    {48, "48 – CEP inválido"},
    {49, "49 – CEP sem praça de cobrança (não localizado)"},
    {50, "50 – CEP referente a um banco correspondente"},
    {51, "51 – CEP incompatível com a unidade da federação"},
    {52, "52 – Unidade da federação inválida"},
    {53, "53 – Tipo/número de inscrição do sacador/avalista inválidos"},
    {54, "54 – Sacador/avalista não informado"},
    {55, "55 – Nosso número no banco correspondente não informado"},
    {56, "56 – Código do banco correspondente não informado"},
    {57, "57 – Código da multa inválido"},
    {58, "58 – Data da multa inválida"},
    {59, "59 – Valor/percentual da multa inválido"},
    {60, "60 – Movimento para título não cadastrado"},
    {61, "61 – Alteração da agência cobradora/DV inválida"},
    {62, "62 – Tipo de impressão inválido"},
    {63, "63 – Entrada para título já cadastrado"},
    {64, "64 – Número da linha inválido"},
    {65, "65 – Código do banco para débito inválido"},
    {66, "66 – Agência/conta/DV para débito inválido"},
    {67, "67 – Dados para débito incompatível com a identificação da emissão do bloqueto"},
    {88, "88 – Arquivo em duplicidade"},
    {99, "99 – Contrato inexistente"},
};

// Pairs an occurrence with the table its motive numbers are looked up in, because the same number
// means different things: motive 9 is a notary settlement under kLiquidacoes and a duplicate nosso
// número under kRecusas.
const MotiveTable kMotivos[] = {
    {toRetornoBaixado, kBaixas},
    {toRetornoBaixaSolicitada, kBaixas},
    {toRetornoLiquidado, kLiquidacoes},
    {toRetornoLiquidadoEmCartorio, kLiquidacoes},
    {toRetornoRegistroConfirmado, BancoBrasilCodes::kEntrada240},
    {toRetornoComandoRecusado, kRecusas},
};

// ---- header

struct Header
{
    // A reference, so the struct must not outlive the payee. It is built and used up inside
    // GerarRegistroHeader240.
    const TTucaCedente &c;
    // The number of the bank the file is exchanged with, not the one printed on the slip:
    // positions 1 to 3 get 756 while the barcode starts with 001.
    int correspondente;
    QDateTime agora;
    int numeroRemessa;
};
using H = Header;

// The fields run without a gap: a start plus its width is the next start (30 + 11 = 41), and the
// last ends at 208 + 33 - 1 = 240. Changing a width means moving the rows after it. The account
// and its digit share positions 30 to 40, and LerRetorno240 splits the same area into ten
// characters and one.
const Field<H> kHeader[] = {
    {1, 3, N, "Banco", [](const H &h) { return QString::number(h.correspondente); }},
    {4, 4, Lit, "0000"},
    {8, 1, Lit, "1"},
    {9, 1, Lit, "R"},
    {10, 7, Lit, "0000000"},
    {17, 2, A},
    {19, 4, N, "Agência", [](const H &h) { return digits(h.c.Agencia()); }},
    {23, 7, N, "Código de transmissão", [](const H &h) { return h.c.CodigoTransmissao; }},
    {30, 11, N, "Conta e dígito",
     [](const H &h) { return digits(h.c.Conta()) + h.c.ContaDigito.trimmed(); }},
    {41, 30, A},
    {71, 30, AT, "Nome do beneficiário",
     [](const H &h) { return upperAscii(removeAccents(h.c.Nome)); }},
    {101, 80, A},
    {181, 8, N, "Número da remessa", [](const H &h) { return QString::number(h.numeroRemessa); }},
    {189, 8, A, "Data de gravação", [](const H &h) { return date(h.agora.date(), "ddmmyyyy"); }},
    {197, 11, N},
    {208, 33, A},
};

// ---- segments

// Values of a title prepared once for its segments.
struct Segmentos
{
    // The title is referenced, not copied, so the fields read it as it stands when a record is
    // built. The struct lives for one call of GerarRegistroTransacao240.
    const TTucaTitulo &t;
    int primeiro; // number of the P segment in the file
    // Computed once and written at position 16 of P, Q and R, so the segments of one title cannot
    // disagree on the movement.
    QString movimento{};
    QString nossoNumero{}; // convênio and nosso número, 17 digits
    QString especie{};
    QString codigoJuros{};
    QString juros{};
    // Stays 0 when the title has no valid protest date. Segment P derives the protest code from
    // it: above 0 gives "1", otherwise "0".
    int diasProtesto = 0;
    // This and the next two values are filled just before segment R is built, and only for a title
    // with a fine. Segments P and Q do not read them.
    QString codigoMulta{};
    QString dataMulta{};
    QString multa{};

    const TTucaSacado &s() const { return t.Sacado(); }
    const TTucaSacadoAvalista &a() const { return t.Sacado().SacadoAvalista(); }
    // P uses offset 0, Q offset 1 and R offset 2. With primeiro at 4, the title's segments are
    // numbered 4, 5 and 6.
    QString numero(int offset) const { return QString::number(primeiro + offset); }
};
using S = Segmentos;

// Names and places of this layout are written right-aligned; a long one is shortened.
QString direita(const QString &text, int width)
{
    // Keeps the beginning of the text and drops the end: a name of 45 characters loses its last 5.
    // A shorter text comes back unchanged, and the AR field that receives it does the alignment.
    return text.left(width);
}

// Segment P carries the title itself. Its rows cover positions 1 to 240 without a gap, so a
// changed width must be made up in the rows after it. The record number has five places, which
// limits a file to 99999 segments. Fields with an empty text getter give an amount through the
// second getter instead.
const Field<S> kSegmentoP[] = {
    {1, 8, Lit, "00000003"},
    {9, 5, N, "Registro", [](const S &s) { return s.numero(0); }},
    {14, 1, Lit, "P"},
    {15, 1, A},
    {16, 2, A, "Movimento", [](const S &s) { return s.movimento; }},
    {18, 23, A},
    {41, 17, N, "Nosso número", [](const S &s) { return s.nossoNumero; }},
    {58, 1, Lit, "9"},
    {59, 2, A, "Espécie do título", [](const S &s) { return s.especie; }},
    {61, 1, Lit, "2"},
    {62, 1, A},
    {63, 15, AR, "Seu número", [](const S &s) { return s.t.SeuNumero(); }},
    {78, 8, A, "Vencimento", [](const S &s) { return date(s.t.Vencimento(), "ddmmyyyy"); }},
    {86, 15, N, "Valor do título", {}, [](const S &s) { return centsOf(s.t.ValorDocumento()); }},
    {101, 6, Lit, "000000"},
    {107, 1, A, "Aceite",
     [](const S &s) {
         // A value other than atSim is sent as "N", so a title is marked accepted only when that
         // was set explicitly.
         return s.t.Aceite == TTucaAceiteTitulo::atSim ? QStringLiteral("A") : QStringLiteral("N");
     }},
    {108, 2, A},
    {110, 8, A, "Data de processamento",
     [](const S &s) { return date(s.t.DataProcessamento.date(), "ddmmyyyy"); }},
    {118, 1, A, "Código de juros", [](const S &s) { return s.codigoJuros; }},
    {119, 15, N, "Juros de mora", [](const S &s) { return s.juros; }},
    {134, 9, Lit, "000000000"},
    {143, 8, A, "Data do desconto",
     [](const S &s) {
         // The discount date counts only together with an amount. Without a discount the field is
         // filled with eight zeros, even if the title holds a date.
         return s.t.ValorDesconto > Currency() ? date(s.t.DataDesconto(), "ddmmyyyy")
                                               : QStringLiteral("00000000");
     }},
    {151, 15, N, "Valor do desconto", {}, [](const S &s) { return centsOf(s.t.ValorDesconto); }},
    {166, 15, A},
    {181, 15, N, "Valor do abatimento", {},
     [](const S &s) { return centsOf(s.t.ValorAbatimento); }},
    {196, 25, AR, "Número do documento", [](const S &s) { return s.t.NumeroDocumento(); }},
    {221, 1, A, "Código de protesto",
     [](const S &s) { return s.diasProtesto > 0 ? QStringLiteral("1") : QStringLiteral("0"); }},
    {222, 2, N, "Dias para protesto", [](const S &s) { return QString::number(s.diasProtesto); }},
    {224, 4, Lit, "0000"},
    {228, 2, Lit, "09"},
    {230, 10, N},
    {240, 1, Lit, "0"},
};

// Segment Q carries the payer and the guarantor. It takes the number after P, so the two must be
// written in that order and directly one after the other. The payer's name, address, district and
// city pass through direita with the same width as their field; a changed width has to be changed
// in both places.
const Field<S> kSegmentoQ[] = {
    {1, 8, Lit, "00000003"},
    {9, 5, N, "Registro", [](const S &s) { return s.numero(1); }},
    {14, 1, Lit, "Q"},
    {15, 1, A},
    {16, 2, A, "Movimento", [](const S &s) { return s.movimento; }},
    {18, 2, A, "Tipo de inscrição do pagador",
     [](const S &s) {
         // A payer that is not marked as a natural person goes as "02", so a type left undefined
         // is sent as a company.
         return s.s().Pessoa == TTucaPessoa::pFisica ? QStringLiteral("01") : QStringLiteral("02");
     }},
    {20, 14, N, "CNPJ/CPF do pagador", [](const S &s) { return digits(s.s().CNPJCPF); }},
    {34, 40, AR, "Nome do pagador", [](const S &s) { return direita(s.s().NomeSacado, 40); }},
    {74, 40, AR, "Endereço do pagador",
     [](const S &s) {
         // Street and number are joined with a comma. The complement adds its own comma only when
         // there is one, so an address without it does not end in a stray separator.
         QString endereco = s.s().Logradouro + QStringLiteral(", ") + s.s().Numero;
         if (!s.s().Complemento.isEmpty())
             endereco += QStringLiteral(", ") + s.s().Complemento;
         // The cut takes the complement first, since it comes last. A street of 30 characters with
         // the number 100 uses 35 places, which leaves room for the comma, the space and 3 letters
         // of the complement.
         return direita(endereco, 40);
     }},
    {114, 15, AR, "Bairro do pagador", [](const S &s) { return direita(s.s().Bairro, 15); }},
    {129, 8, N, "CEP do pagador", [](const S &s) { return digits(s.s().CEP); }},
    {137, 15, AR, "Cidade do pagador", [](const S &s) { return direita(s.s().Cidade, 15); }},
    {152, 2, AR, "UF do pagador", [](const S &s) { return s.s().UF; }},
    {154, 2, A, "Tipo de inscrição do avalista",
     [](const S &s) { return LayoutRules::inscricao(s.a().Pessoa, "09"); }},
    {156, 14, N, "CNPJ/CPF do avalista", [](const S &s) { return digits(s.a().CNPJCPF); }},
    {170, 40, AT, "Nome do avalista", [](const S &s) { return s.a().NomeAvalista; }},
    {210, 31, A},
};

// The fine, in the place the CNAB 240 standard gives it.
const Field<S> kSegmentoR[] = {
    {1, 8, Lit, "00000003"},
    {9, 5, N, "Registro", [](const S &s) { return s.numero(2); }},
    {14, 1, Lit, "R"},
    {15, 1, A},
    {16, 2, A, "Movimento", [](const S &s) { return s.movimento; }},
    {18, 1, Lit, "0"},
    {19, 8, N},
    {27, 15, N},
    {42, 1, Lit, "0"},
    {43, 8, N},
    {51, 15, N},
    {66, 1, A, "Código da multa", [](const S &s) { return s.codigoMulta; }},
    {67, 8, N, "Data da multa", [](const S &s) { return s.dataMulta; }},
    {75, 15, N, "Valor da multa", [](const S &s) { return s.multa; }},
    {90, 151, A},
};

// Segments of a title: P and Q, and R when it has a fine.
int segmentosDe(const TTucaTitulo &t)
{
    // This test must stay the same as the one that adds segment R in GerarRegistroTransacao240. If
    // they differed, the segments of the following titles would be misnumbered. With a fine on the
    // first of three titles, their P segments are numbered 1, 4 and 6.
    return t.PercentualMulta() > 0 ? 3 : 2;
}

// Filled by GerarRegistroTrailler240 from two sources: the record count from the lines already
// generated, the total from the component's list of titles.
struct Trailer
{
    // Counts physical records, with the header and the trailer included, and not titles.
    int registros;
    // Kept as Currency while it is summed and turned into cents when the field is written.
    Currency total;
};
using T = Trailer;

// Covers positions 1 to 240 without a gap. The count has six places and the total 17, in cents.
const Field<T> kTrailer[] = {
    {1, 8, Lit, "00000005"},
    {9, 9, A},
    {18, 6, N, "Registros do arquivo", [](const T &t) { return QString::number(t.registros); }},
    {24, 17, N, "Valor dos títulos", {}, [](const T &t) { return centsOf(t.total); }},
    {41, 6, Lit, "000000"},
    {47, 194, A},
};

} // namespace

// These settings are read by the methods below and by the base class, so they have to agree with
// the widths written in the layouts.
TTucaBancoBrasilSICOOB::TTucaBancoBrasilSICOOB(TTucaBanco *owner) : TTucaBancoClass(owner)
{
    // The barcode pads this number to three digits, which gives 001.
    Numero = 1;
    Digito = 9;
    Nome = QStringLiteral("Banco do Brasil");
    // Goes into the first field of the remittance header, and LerRetorno240 expects the same
    // number at the start of a return.
    NumeroCorrespondente = 756;
    // Matches the seven places MontarNossoNumeroConvenio gives the sequence; the convênio is not
    // part of this size. Reading a return raises it to 20 for that time.
    TamanhoMaximoNossoNum = 7;
    TamanhoAgencia = 4;
    TamanhoConta = 8;
    // The barcode both checks the carteira against this width and fills it to this width. Changing
    // it would change the length of the barcode.
    TamanhoCarteira = 2;
    Codigos = BrasilSicoobCodes::tabelas();
}

// The one source of the 17-digit number: the check digit, the printed field, the barcode and
// segment P all take it from here, so they stay consistent. Convênio 123456 with nosso número 42
// gives 0000123456 and 0000042, joined as 00001234560000042.
QString TTucaBancoBrasilSICOOB::MontarNossoNumeroConvenio(const TTucaTitulo &titulo) const
{
    // Identifies the title, so that a message about a bad convênio or nosso número can say which
    // one it concerns.
    const QString where = recordOf(titulo);
    return numberField(cedente().Convenio, 10, QStringLiteral("Convênio"), where)
           + numberField(titulo.NossoNumero(), 7, QStringLiteral("Nosso número"), where);
}

QString TTucaBancoBrasilSICOOB::CalcularDigitoVerificador(const TTucaTitulo &titulo)
{
    // Weights 9 down to 2 from the rightmost digit; the remainder itself is the digit, and
    // a remainder of 10 gives 0.
    Modulo.CalculoPadrao();
    // Modulo is a shared object, so the weights are set again on each call. They and the document
    // must be in place before Calcular, whose remainder is then read from ModuloFinal.
    Modulo.MultiplicadorInicial = 9;
    Modulo.MultiplicadorFinal = 2;
    // The digit covers all 17 digits, so a changed convênio changes the digit of an otherwise
    // identical nosso número.
    Modulo.Documento = MontarNossoNumeroConvenio(titulo);
    Modulo.Calcular();
    // A remainder of 7 gives "7". A remainder of 10 would need two characters, hence its own case.
    return Modulo.ModuloFinal == 10 ? QStringLiteral("0") : QString::number(Modulo.ModuloFinal);
}

// The slip shows the 17 digits without the digit from CalcularDigitoVerificador.
QString TTucaBancoBrasilSICOOB::MontarCampoNossoNumero(const TTucaTitulo &titulo)
{
    return MontarNossoNumeroConvenio(titulo);
}

QString TTucaBancoBrasilSICOOB::MontarCampoCodigoCedente(const TTucaTitulo &)
{
    // Agency 1234 with digit 5 and account 678 with digit 9 print as 1234-5/00000678-9. An account
    // that cannot be read as a number prints as eight zeros. One longer than eight digits is not
    // cut, because rightJustified only pads here.
    const TTucaCedente &c = cedente();
    return c.Agencia() + '-' + c.AgenciaDigito + '/'
           + QString::number(toIntOr(c.Conta(), 0)).rightJustified(8, '0') + '-' + c.ContaDigito;
}

// Joins 43 digits: bank 3, the literal 9, due date factor 4, amount 10, six zeros, convênio and
// nosso número 17, carteira 2. The check digit added at the end brings the barcode to 44. Each
// part must have its exact width, because a reader finds the parts by position alone.
QString TTucaBancoBrasilSICOOB::MontarCodigoBarras(const TTucaTitulo &titulo)
{
    const QString where = recordOf(titulo);
    const QString carteira = titulo.Carteira().trimmed();
    // Tested before anything is joined, since a letter or a third digit would make the barcode
    // invalid or too long. The test uses the trimmed text, while the message quotes the carteira
    // as it was entered.
    if (carteira.size() > TamanhoCarteira || !isNumber(carteira)) {
        throw Error(QStringLiteral("A carteira \"%1\" do %2 deve ter até %3 dígitos.")
                        .arg(titulo.Carteira(), where)
                        .arg(TamanhoCarteira));
    }
    // The amount goes in cents without a separator: 150.25 becomes 0000015025. Ten places hold at
    // most 99,999,999.99.
    const QString codigo = zeroPad(QString::number(TucaBanco()->Numero()), 3,
                                   QStringLiteral("Banco"), where)
                           + '9' + CalcularFatorVencimento(titulo.Vencimento())
                           + zeroPad(cents(titulo.ValorDocumento()), 10,
                                     QStringLiteral("Valor do título"), where)
                           + QStringLiteral("000000") + MontarNossoNumeroConvenio(titulo)
                           + carteira.leftJustified(TamanhoCarteira, '0');
    // The check digit depends on all the other digits, so it is worked out last.
    return barcodeWithCheckDigit(codigo);
}

QString TTucaBancoBrasilSICOOB::GerarRegistroHeader240(int numeroRemessa)
{
    // The date comes from the component's own clock and not straight from the system, so both use
    // the same time source.
    const H h{cedente(), NumeroCorrespondente, TucaBoleto()->now(), numeroRemessa};
    return buildRecord<H>(kHeader, h, 240, QStringLiteral("header do arquivo"));
}

QString TTucaBancoBrasilSICOOB::codigoMovimento(TTucaTipoOcorrencia tipo)
{
    // Looks the occurrence up in the table that tabelas also publishes as instrucoes, so the code
    // written and the instruction listed come from the same row. A write-off request, for example,
    // gives "02".
    return LayoutRules::remittanceCode(kMovimentos, tipo);
}

// Returns segments P and Q, and R for a fine, as one string joined by line breaks, with none at
// the end. The title should be an element of the component's list, because its place there decides
// the segment numbers. Despite the const parameter, the call can change the kind stored in that
// list.
QString TTucaBancoBrasilSICOOB::GerarRegistroTransacao240(const TTucaTitulo &titulo)
{
    const QString where = recordOf(titulo);
    // Segments are numbered on from those of the titles before this one.
    int anteriores = 0;
    // The numbers are worked out anew from the list instead of being kept in a counter, so
    // generating a title twice or out of order gives the same result. The list must not be
    // reordered while a file is being generated.
    for (const auto &t : TucaBoleto()->ListadeBoletos()) {
        // Compares addresses and not contents, so two titles with equal data still get different
        // numbers. A title that is not in the list would be numbered after all those in it.
        if (t.get() == &titulo)
            break;
        anteriores += segmentosDe(*t);
    }
    // The first title starts at 1. After one title with a fine and one without, 3 + 2 segments
    // come before, so the next P is number 6.
    S s{titulo, anteriores + 1};
    s.movimento = codigoMovimento(titulo.OcorrenciaOriginal.Tipo);
    s.nossoNumero = MontarNossoNumeroConvenio(titulo);

    // The bank's codes of the kinds; a kind without one is sent as written. The title keeps
    // the code it was sent with: a code reads as itself, so a second file is the same.
    static const LayoutRules::Especie kEspecies[] = {
        {"DM", "02"}, {"LC", "07"}, {"RC", "17"}, {"NP", "12"},
        {"NS", "20"}, {"ND", "19"}, {"DS", "04"},
    };
    // The kind as written is the default that the loop replaces on a match. The comparison is
    // exact: "DM" becomes "02", while "dm" matches no row and is sent unchanged.
    s.especie = titulo.EspecieDoc;
    for (const LayoutRules::Especie &e : kEspecies) {
        if (titulo.EspecieDoc == QLatin1String(e.especie))
            s.especie = QString::fromLatin1(e.codigo);
    }
    // The parameter is const, so the change goes through the list's own entry. When the title is
    // not found there, the code is still sent but not stored.
    if (TTucaTitulo *proprio = tituloDaLista(titulo))
        proprio->EspecieDoc = s.especie;

    // Interest goes with its own code; a fine never goes in its place (segment R).
    if (titulo.ValorMoraJuros > Currency()) {
        s.codigoJuros = QStringLiteral("2");
        s.juros = cents(titulo.ValorMoraJuros);
    } else {
        s.codigoJuros = QStringLiteral("1");
        s.juros = QStringLiteral("0");
    }
    // The days count from the due date: due on the 10th with protest on the 15th gives 5, and
    // segment P then writes protest code "1". The field has two places.
    if (titulo.DataProtesto().isValid())
        s.diasProtesto = daysBetween(titulo.Vencimento(), titulo.DataProtesto());

    // P and Q must come first and in this order, because their numbers were fixed as primeiro and
    // primeiro + 1.
    QString registros = buildRecord<S>(kSegmentoP, s, 240, where) + kCrLf
                        + buildRecord<S>(kSegmentoQ, s, 240, where);
    // Uses the same condition as segmentosDe, which has already reserved a number for this segment
    // in the count for later titles.
    if (titulo.PercentualMulta() > 0) {
        // PercentualMulta holds the fine's amount when MultaValorFixo says so.
        s.codigoMulta = titulo.MultaValorFixo ? QStringLiteral("1") : QStringLiteral("2");
        // Without a date of its own, the fine starts the day after the due date: a title due on 31
        // March is fined from 1 April.
        const QDate data = titulo.DataMulta().isValid() ? titulo.DataMulta()
                                                       : titulo.Vencimento().addDays(1);
        s.dataMulta = date(data, "ddmmyyyy");
        // Two decimals without a separator, whether it is a rate or an amount: 2 percent and a
        // fixed 2.00 both give 200. Only the fine code tells them apart.
        s.multa = LayoutRules::hundredths(titulo.PercentualMulta());
        // The line break goes in front, so a title without a fine does not end in an empty record.
        registros += kCrLf + buildRecord<S>(kSegmentoR, s, 240, where);
    }
    return registros;
}

QString TTucaBancoBrasilSICOOB::GerarRegistroTrailler240(const QStringList &aRemessa)
{
    // The header, the segments of every title and this trailer.
    int registros = 2;
    // Starts at 1 because entry 0 is the header, already counted above. An entry can hold several
    // records, so the entries are split and not merely counted: one title with a fine and one
    // without give 2 + 3 + 2 = 7. This has to run after all the titles are added and before the
    // trailer is.
    for (qsizetype i = 1; i < aRemessa.size(); ++i)
        registros += int(aRemessa.at(i).split(kCrLf, Qt::SkipEmptyParts).size());
    T t{registros, Currency()};
    // The total comes from the list and the count from the text, so they agree only if the file
    // was generated from this same list.
    for (const auto &titulo : TucaBoleto()->ListadeBoletos())
        t.total += titulo->ValorDocumento();
    return buildRecord<T>(kTrailer, t, 240, QStringLiteral("trailer do arquivo"));
}

// Reads in a fixed order: bank, header, payee checks, payee data, then the titles. The checks come
// before the titles so that a file for another payee is stopped before its titles are read.
void TTucaBancoBrasilSICOOB::LerRetorno240(const Cnab::ReturnFile &aRetorno)
{
    TTucaBoleto *boleto = TucaBoleto();
    const ReturnLine header = lineAt(aRetorno, 1);
    // Checks against 756, the bank the files are exchanged with, and not against 001. It comes
    // first, before the date and number of the file are stored.
    LayoutRules::checkReturnBank(*this, header, 1, NumeroCorrespondente);
    boleto->DataArquivo = header.date(189, "ddmmyyyy");
    // Falls back to 0 when the field holds no number, so an unnumbered file can still be read.
    boleto->NumeroArquivo = header.integerOr(158, 6, 0);
    // Kept in a local until the payee has been checked, and assigned only then.
    const QString nome = header.at(71, 30).trimmed();

    // The payer's document of the first detail identifies the payee.
    const ReturnLine primeira = lineAt(aRetorno, 2);
    // Type 1 marks a natural person. Any other value, including an unreadable one, is treated as a
    // company.
    const bool pessoaFisica = primeira.integerOr(134, 2, 0) == 1;
    QString documento = digits(primeira.at(136, 14));
    // The field has 14 places but a CPF has 11 digits, so the filling zeros on the left are
    // dropped. Otherwise the comparison with the payee's document would fail.
    if (pessoaFisica && documento.size() > 11)
        documento = documento.right(11);

    // Once the document matches (or the payee is to be taken from the file), the payee is
    // the one the file names.
    ValidarDadosRetorno(QString(), QString(), documento);
    // The header names the payee's agency, and its account with the digit, where the
    // remittance's header puts them.
    checkAccount({.agencia = header.at(19, 4).trimmed(),
                  .conta = header.at(30, 10).trimmed(),
                  .contaDigito = header.at(40, 1)});
    // The payee is changed only now, after both checks. Assigning the file's data earlier would
    // make the checks compare the file with itself.
    TTucaCedente &c = cedente();
    c.Nome = nome;
    c.TipoInscricao = pessoaFisica ? TTucaPessoa::pFisica : TTucaPessoa::pJuridica;
    c.setCNPJCPF(documento);

    // The return gives the convênio with the nosso número.
    const NossoNumSizeDuring size(*this, 20);

    // The standard's segment T one position further on from the document number.
    SegmentT segmentoT;
    // The carteira takes two places here, which is what moves the following fields: 58 + 2 = 60
    // for the document, 60 + 15 = 75 for the due date, and 75 + 8 = 83 for the amount.
    segmentoT.carteira = {58, 2};
    segmentoT.documento = {60, 15};
    segmentoT.vencimento = 75;
    segmentoT.valor = 83;
    segmentoT.tarifa = 200;
    segmentoT.motivos.start = 215;
    // The first function turns a segment T into a title. The second receives further lines
    // together with the title they belong to, so a U completes the T before it.
    forEachTitleSegment(
        aRetorno,
        [&](const ReturnLine &line) -> TTucaTitulo & { return readSegmentT240(line, segmentoT); },
        [](TTucaTitulo &t, const ReturnLine &line) {
            // The segment letter stands at position 14, as in the remittance. Segments other than
            // U are passed over without an error.
            if (line.charAt(14) == 'U')
                readSegmentU(t, line);
        });
}

// The tables are constants of this file and exist for the whole run, so the result may refer to
// them without copying. Both motive entries get the same table, so a motive has one text whichever
// layout is asked for.
Occurrences::BankCodes BrasilSicoobCodes::tabelas()
{
    // An occurrence the table lacks reads as an entry confirmation ("02"); a motive the
    // table lacks has no text.
    return {.retornoComum = kRetorno,
            .somenteDescricao = kSoCodigo,
            .instrucoes = kMovimentos,
            .motivos400 = kMotivos,
            .motivos240 = kMotivos,
            .outrosMotivos = false,
            .codigoSemLinha = 2};
}
