/*
 * Holds the code tables of a CNAB 400 layout as constant arrays and hands them out through small
 * functions that return views of them. A return line is read in two steps: its code picks an
 * occurrence from the first table, and the occurrence then picks the motive list in which the
 * line's motive number is looked up. The same motive number means different things under different
 * occurrences, so the second step cannot run without the first. Remittance works the other way
 * round, from an occurrence to the code to write. Banks either take these tables whole or put rows
 * of their own in front of them, so an edit here reaches every layout that builds on them.
 */
#include "collection/banks/ClassicCnab400Codes.h"

namespace ClassicCnab400 {

namespace {

using enum TTucaTipoOcorrencia;
using Occurrences::Code;
using Occurrences::Motive;

// A row without a text reads a code into an occurrence that an earlier row already gives its
// own code and text (16 is a settlement, 99 a rejected entry). Code 34 has no text of the
// bank's own.
const Code kOcorrencias[] = {
    {2, toRetornoRegistroConfirmado, "02-Entrada Confirmada"},
    {3, toRetornoRegistroRecusado, "03-Entrada Rejeitada"},
    {6, toRetornoLiquidado, "06-Liquidação normal"},
    {9, toRetornoBaixadoViaArquivo, "09-Baixado Automaticamente via Arquivo"},
    {10, toRetornoBaixadoInstAgencia, "10-Baixado conforme instruções da Agência"},
    {11, toRetornoTituloEmSer, "11-Em Ser - Arquivo de Títulos pendentes"},
    {12, toRetornoAbatimentoConcedido, "12-Abatimento Concedido"},
    {13, toRetornoAbatimentoCancelado, "13-Abatimento Cancelado"},
    {14, toRetornoVencimentoAlterado, "14-Vencimento Alterado"},
    {15, toRetornoLiquidadoEmCartorio, "15-Liquidação em Cartório"},
    {16, toRetornoLiquidado, nullptr},
    {16, toRetornoTituloPagoEmCheque, "16-Titulo Pago em Cheque - Vinculado"},
    {17, toRetornoLiquidadoAposBaixaOuNaoRegistro,
     "17-Liquidação após baixa ou Título não registrado"},
    {18, toRetornoAcertoDepositaria, "18-Acerto de Depositária"},
    {19, toRetornoRecebimentoInstrucaoProtestar,
     "19-Confirmação Recebimento Instrução de Protesto"},
    {20, toRetornoRecebimentoInstrucaoSustarProtesto,
     "20-Confirmação Recebimento Instrução Sustação de Protesto"},
    {21, toRetornoAcertoControleParticipante, "21-Acerto do Controle do Participante"},
    {22, toRetornoTituloPagamentoCancelado, "22-Titulo com Pagamento Cancelado"},
    {23, toRetornoEncaminhadoACartorio, "23-Entrada do Título em Cartório"},
    {24, toRetornoEntradaRejeitaCEPIrregular, "24-Entrada rejeitada por CEP Irregular"},
    {27, toRetornoBaixaRejeitada, "27-Baixa Rejeitada"},
    {28, toRetornoDebitoTarifas, "28-Débito de tarifas/custas"},
    {29, toRetornoOcorrenciasDoSacado, "29-Ocorrências do Sacado"},
    {30, toRetornoAlteracaoOutrosDadosRejeitada, "30-Alteração de Outros Dados Rejeitados"},
    {32, toRetornoComandoRecusado, "32-Instrução Rejeitada"},
    {33, toRetornoRecebimentoInstrucaoAlterarDados,
     "33-Confirmação Pedido Alteração Outros Dados"},
    {34, toRetornoRetiradoDeCartorio, nullptr},
    {35, toRetornoDesagendamentoDebitoAutomatico, "35-Desagendamento do débito automático"},
    {99, toRetornoRegistroRecusado, nullptr},
};

// Read from the occurrence to the code: toRemessaProtestar gives 9. The rows carry no text because
// only the number goes into the remittance. These numbers are unrelated to the return codes above,
// where 9 is an automatic write-off and 2 a confirmed entry, so the two tables must not be merged.
// No row stands for plain registration, since an occurrence not found here already falls back to
// it.
const Code kInstrucoes[] = {
    {2, toRemessaBaixar, nullptr},
    {4, toRemessaConcederAbatimento, nullptr},
    {5, toRemessaCancelarAbatimento, nullptr},
    {6, toRemessaAlterarVencimento, nullptr},
    {8, toRemessaAlterarNumeroControle, nullptr},
    {9, toRemessaProtestar, nullptr},
    {18, toRemessaCancelarInstrucaoProtestoBaixa, nullptr},
    {19, toRemessaCancelarInstrucaoProtesto, nullptr},
    {31, toRemessaOutrasOcorrencias, nullptr},
};

// Motives of return code 30. The number in each row is the search key and the text repeats it as
// plain characters, so both have to be edited together. The list is used twice, by kMotivos below
// and by the banks that lay their own rows over it: a motive added here also appears at those
// banks unless they mask it with a semMotivo row.
const Motive kAlteracaoRejeitada[] = {
    {1, "01-Código do Banco inválido"},
    {4, "04-Código de ocorrência não permitido para a carteira"},
    {5, "05-Código da ocorrência não numérico"},
    {8, "08-Nosso número inválido"},
    {15, "15-Característica da cobrança incompatível"},
    {16, "16-Data de vencimento inválido"},
    {17, "17-Data de vencimento anterior a data de emissão"},
    {18, "18-Vencimento fora do prazo de operação"},
    {24, "24-Data de emissão Inválida"},
    {26, "26-Código de juros de mora inválido"},
    {27, "27-Valor/taxa de juros de mora inválido"},
    {28, "28-Código de desconto inválido"},
    {29, "29-Valor do desconto maior/igual ao valor do Título"},
    {30, "30-Desconto a conceder não confere"},
    {31, "31-Concessão de desconto já existente (Desconto anterior)"},
    {32, "32-Valor do IOF inválido"},
    {33, "33-Valor do abatimento inválido"},
    {34, "34-Valor do abatimento maior/igual ao valor do Título"},
    {38, "38-Prazo para protesto inválido"},
    {39, "39-Pedido de protesto não permitido para o Título"},
    {40, "40-Título com ordem de protesto emitido"},
    {42, "42-Código para baixa/devolução inválido"},
    {46, "46-Tipo/número de inscrição do sacado inválidos"},
    {48, "48-Cep Inválido"},
    {53, "53-Tipo/Número de inscrição do sacador/avalista inválidos"},
    {54, "54-Sacador/avalista não informado"},
    {57, "57-Código da multa inválido"},
    {58, "58-Data da multa inválida"},
    {60, "60-Movimento para Título não cadastrado"},
    {79, "79-Data de Juros de mora Inválida"},
    {80, "80-Data do desconto inválida"},
    {85, "85-Título com Pagamento Vinculado"},
    {88, "88-E-mail Sacado não lido no prazo 5 dias"},
    {91, "91-E-mail Sacado não recebido"},
};

// Motives of return code 10. Zero is a motive in its own right here, not a sign that the field is
// empty, so it needs its row. The numbers hold only under this occurrence: 15 is an excluded title
// here but a payment by cheque in the settlement lists.
const Motive kBaixadoInstAgencia[] = {
    {0, "00-Baixado conforme instrucoes na agencia"},
    {14, "14-Titulo protestado"},
    {15, "15-Titulo excluido"},
    {16, "16-Titulo baixado pelo Banco por decurso prazo"},
    {20, "20-Titulo baixado e transferido para desconto"},
};

// Motives of return code 9. Unicred keeps its own complete list for this occurrence instead of
// layering over this one, so a change made here does not reach it.
const Motive kBaixadoViaArquivo[] = {
    {0, "00-Ocorrencia aceita"},
    {10, "10=Baixa comandada pelo cliente"},
};

// Code 77 reads "70-..." in the bank's own table.
const Motive kBaixaRejeitada[] = {
    {4, "04-Codigo de ocorrencia nao permitido para a carteira"},
    {7, "07-Agencia\\Conta\\Digito invalidos"},
    {8, "08-Nosso numero invalido"},
    {10, "10-Carteira invalida"},
    {15, "15-Carteira\\Agencia\\Conta\\Nosso numero invalidos"},
    {40, "40-Titulo com ordem de protesto emitido"},
    {42, "42-Codigo para baixa/devolucao via Telebradesco invalido"},
    {60, "60-Movimento para Titulo nao cadastrado"},
    {77, "70-Transferencia para desconto nao permitido para a carteira"},
    {85, "85-Titulo com pagamento vinculado"},
};

// Motives of return code 32, which this layout reads as toRetornoComandoRecusado. Motive 8, for
// example, gives "08-Nosso número inválido". Many numbers also occur in kAlteracaoRejeitada, but
// the wording differs in places (15, 28 and 31 among them) and each list has motives the other
// lacks, so one cannot stand in for the other.
const Motive kComandoRecusado[] = {
    {1, "01-Código do Banco inválido"},
    {2, "02-Código do registro detalhe inválido"},
    {4, "04-Código de ocorrência não permitido para a carteira"},
    {5, "05-Código de ocorrência não numérico"},
    {7, "07-Agência/Conta/dígito inválidos"},
    {8, "08-Nosso número inválido"},
    {10, "10-Carteira inválida"},
    {15, "15-Características da cobrança incompatíveis"},
    {16, "16-Data de vencimento inválida"},
    {17, "17-Data de vencimento anterior a data de emissão"},
    {18, "18-Vencimento fora do prazo de operação"},
    {20, "20-Valor do título inválido"},
    {21, "21-Espécie do Título inválida"},
    {22, "22-Espécie não permitida para a carteira"},
    {24, "24-Data de emissão inválida"},
    {28, "28-Código de desconto via Telebradesco inválido"},
    {29, "29-Valor do desconto maior/igual ao valor do Título"},
    {30, "30-Desconto a conceder não confere"},
    {31, "31-Concessão de desconto - Já existe desconto anterior"},
    {33, "33-Valor do abatimento inválido"},
    {34, "34-Valor do abatimento maior/igual ao valor do Título"},
    {36, "36-Concessão abatimento - Já existe abatimento anterior"},
    {38, "38-Prazo para protesto inválido"},
    {39, "39-Pedido de protesto não permitido para o Título"},
    {40, "40-Título com ordem de protesto emitido"},
    {41, "41-Pedido cancelamento/sustação para Título sem instrução de protesto"},
    {42, "42-Código para baixa/devolução inválido"},
    {45, "45-Nome do Sacado não informado"},
    {46, "46-Tipo/número de inscrição do Sacado inválidos"},
    {47, "47-Endereço do Sacado não informado"},
    {48, "48-CEP Inválido"},
    {50, "50-CEP referente a um Banco correspondente"},
    {53, "53-Tipo de inscrição do sacador avalista inválidos"},
    {60, "60-Movimento para Título não cadastrado"},
    {85, "85-Título com pagamento vinculado"},
    {86, "86-Seu número inválido"},
    {94, "94-Título Penhorado – Instrução Não Liberada pela Agência"},
};

// Tariff kinds of the "débito de tarifas/custas" occurrence; the kinds 77 to 107 are given by
// their code only.
const Motive kDebitoTarifas[] = {
    {2, "02-Tarifa de permanencia titulo cadastrado"},
    {3, "03-Tarifa de sustacao"},
    {4, "04-Tarifa de protesto"},
    {5, "05-Tarifa de outras instrucoes"},
    {6, "06-Tarifa de outras ocorrencias"},
    {8, "08-Custas de protesto"},
    {12, "12-Tarifa de registro"},
    {13, "13-Tarifa titulo pago no Bradesco"},
    {14, "14-Tarifa titulo pago compensacao"},
    {15, "15-Tarifa titulo baixado nao pago"},
    {16, "16-Tarifa alteracao de vencimento"},
    {17, "17-Tarifa concessao abatimento"},
    {18, "18-Tarifa cancelamento de abatimento"},
    {19, "19-Tarifa concessao desconto"},
    {20, "20-Tarifa cancelamento desconto"},
    {21, "21-Tarifa titulo pago cics"},
    {22, "22-Tarifa titulo pago Internet"},
    {23, "23-Tarifa titulo pago term. gerencial servicos"},
    {24, "24-Tarifa titulo pago Pag-Contas"},
    {25, "25-Tarifa titulo pago Fone Facil"},
    {26, "26-Tarifa titulo Deb. Postagem"},
    {27, "27-Tarifa impressao de titulos pendentes"},
    {28, "28-Tarifa titulo pago BDN"},
    {29, "29-Tarifa titulo pago Term. Multi Funcao"},
    {30, "30-Impressao de titulos baixados"},
    {31, "31-Impressao de titulos pagos"},
    {32, "32-Tarifa titulo pago Pagfor"},
    {33, "33-Tarifa reg/pgto - guiche caixa"},
    {34, "34-Tarifa titulo pago retaguarda"},
    {35, "35-Tarifa titulo pago Subcentro"},
    {36, "36-Tarifa titulo pago Cartao de Credito"},
    {37, "37-Tarifa titulo pago Comp Eletronica"},
    {38, "38-Tarifa titulo Baix. Pg. Cartorio"},
    {39, "39-Tarifa titulo baixado acerto BCO"},
    {40, "40-Baixa registro em duplicidade"},
    {41, "41-Tarifa titulo baixado decurso prazo"},
    {42, "42-Tarifa titulo baixado Judicialmente"},
    {43, "43-Tarifa titulo baixado via remessa"},
    {44, "44-Tarifa titulo baixado rastreamento"},
    {45, "45-Tarifa titulo baixado conf. Pedido"},
    {46, "46-Tarifa titulo baixado protestado"},
    {47, "47-Tarifa titulo baixado p/ devolucao"},
    {48, "48-Tarifa titulo baixado franco pagto"},
    {49, "49-Tarifa titulo baixado SUST/RET/CARTORIO"},
    {50, "50-Tarifa titulo baixado SUS/SEM/REM/CARTORIO"},
    {51, "51-Tarifa titulo transferido desconto"},
    {52, "52-Cobrado baixa manual"},
    {53, "53-Baixa por acerto cliente"},
    {54, "54-Tarifa baixa por contabilidade"},
    {55, "55-Tr. tentativa cons deb aut"},
    {56, "56-Tr. credito online"},
    {57, "57-Tarifa reg/pagto Bradesco Expresso"},
    {58, "58-Tarifa emissao Papeleta"},
    {59, "59-Tarifa fornec papeleta semi preenchida"},
    {60, "60-Acondicionador de papeletas (RPB)S"},
    {61, "61-Acond. de papeletas (RPB)s PERSONAL"},
    {62, "62-Papeleta formulario branco"},
    {63, "63-Formulario A4 serrilhado"},
    {64, "64-Fornecimento de softwares transmiss"},
    {65, "65-Fornecimento de softwares consulta"},
    {66, "66-Fornecimento Micro Completo"},
    {67, "67-Fornecimento MODEN"},
    {68, "68-Fornecimento de maquinas oticas"},
    {69, "69-Fornecimento de Impressoras"},
    {70, "70-Reativacao de titulo"},
    {71, "71-Alteracao de produto negociado"},
    {72, "72-Tarifa emissao de contra recibo"},
    {73, "73-Tarifa emissao 2a via papeleta"},
    {74, "74-Tarifa regravacao arquivo retorno"},
    {75, "75-Arq retorno - por titulo"},
    {76, "76-Arq retorno - por arquivo"},
    {77, "77-Tarifa de cobranca"},   {78, "78-Tarifa de cobranca"},
    {79, "79-Tarifa de cobranca"},   {80, "80-Tarifa de cobranca"},
    {81, "81-Tarifa de cobranca"},   {82, "82-Tarifa de cobranca"},
    {83, "83-Tarifa de cobranca"},   {84, "84-Tarifa de cobranca"},
    {85, "85-Tarifa de cobranca"},   {86, "86-Tarifa de cobranca"},
    {87, "87-Tarifa de cobranca"},   {88, "88-Tarifa de cobranca"},
    {89, "89-Tarifa de cobranca"},   {90, "90-Tarifa de cobranca"},
    {91, "91-Tarifa de cobranca"},   {92, "92-Tarifa de cobranca"},
    {93, "93-Tarifa de cobranca"},   {94, "94-Tarifa de cobranca"},
    {95, "95-Tarifa de cobranca"},   {96, "96-Tarifa de cobranca"},
    {97, "97-Tarifa de cobranca"},   {98, "98-Tarifa de cobranca"},
    {99, "99-Tarifa de cobranca"},   {100, "100-Tarifa de cobranca"},
    {101, "101-Tarifa de cobranca"}, {102, "102-Tarifa de cobranca"},
    {103, "103-Tarifa de cobranca"}, {104, "104-Tarifa de cobranca"},
    {105, "105-Tarifa de cobranca"}, {106, "106-Tarifa de cobranca"},
    {107, "107-Tarifa de cobranca"}, {110, "110-Tarifa reg/pagto Bradesco Expresso"},
};

// Motives of return code 35. They also tell what became of the title: 81 and 84 leave it written
// off, 82 and 83 leave it pending. The same four numbers are tariffs in kDebitoTarifas, which is
// why the occurrence must be known before the motive is looked up.
const Motive kDesagendamento[] = {
    {81, "81-Tentativas esgotadas, baixado"},
    {82, "82-Tentativas esgotadas, pendente"},
    {83, "83-Cancelado pelo Sacado e Mantido Pendente, conforme negociação"},
    {84, "84-Cancelado pelo sacado e baixado, conforme negociação"},
};

// Motives of return code 24. Only 48 has a text, and another number gets the generic wording.
// Unicred files the same message under motive 0 and therefore has its own list.
const Motive kCepIrregular[] = {
    {48, "48-CEP invalido"},
};

// Motives of return code 6, and of 16 as well where that code is read as a settlement. Motive 42
// concerns the apportionment and not the means of payment, and it is the reason this list is kept
// apart from kLiquidacao.
const Motive kLiquidado[] = {
    {0, "00-Titulo pago com dinheiro"},
    {15, "15-Titulo pago com cheque"},
    {42, "42-Rateio nao efetuado"},
};

// Shared by two occurrences, settlement at a notary's office (code 15) and settlement after
// write-off or of an unregistered title (code 17). An edit changes both. Motive 42 is absent, so
// under these codes it gets the generic wording, unlike under code 6.
const Motive kLiquidacao[] = {
    {0, "00-Pago com dinheiro"},
    {15, "15-Pago com cheque"},
};

// Motives of return code 29. Motive numbers are not confined to two digits: 116 appears here, and
// 100 to 107 and 110 among the tariffs. Code that handles a motive must not cut it to its last two
// digits, or 116 would turn into 16.
const Motive kOcorrenciasDoSacado[] = {
    {78, "78-Sacado alega que faturamento e indevido"},
    {116, "116-Sacado aceita/reconhece o faturamento"},
};

// Motives of return code 2. Most of these texts describe a problem although the entry itself was
// confirmed, for instance 68, where only the automatic debit was not scheduled. Whether a title
// was accepted is therefore told by the occurrence and never by the presence of a motive text.
// Motives such as 48 and 68 come back in kEntradaRejeitada without their number in the text, so
// the two lists stay separate.
const Motive kEntradaConfirmada[] = {
    {0, "00-Ocorrencia aceita"},
    {1, "01-Codigo do Banco invalido"},
    {4, "04-Codigo do movimento nao permitido para a carteira"},
    {15, "15-Caracteristicas da cobranca incompativeis"},
    {17, "17-Data de vencimento anterior a data de emissao"},
    {21, "21-Especie do Titulo invalido"},
    {24, "24-Data da emissao invalida"},
    {38, "38-Prazo para protesto invalido"},
    {39, "39-Pedido para protesto nao permitido para titulo"},
    {43, "43-Prazo para baixa e devolucao invalido"},
    {45, "45-Nome do Sacado invalido"},
    {46, "46-Tipo/num. de inscricao do Sacado invalidos"},
    {47, "47-Endereco do Sacado nao informado"},
    {48, "48-CEP invalido"},
    {50, "50-CEP referente a Banco correspondente"},
    {53, "53-Numero de inscricao do Sacado/avalista invalidos (CPF/CNPJ)"},
    {54, "54-Sacador/avalista nao informado"},
    {67, "67-Debito automatico agendado"},
    {68, "68-Debito nao agendado - erro nos dados de remessa"},
    {69, "69-Debito nao agendado - Sacado nao consta no cadastro de autorizante"},
    {70, "70-Debito nao agendado - Cedente nao autorizado pelo Sacado"},
    {71, "71-Debito nao agendado - Cedente nao participa da modalidade de debito automatico"},
    {72, "72-Debito nao agendado - Codigo de moeda diferente de R$"},
    {73, "73-Debito nao agendado - Data de vencimento invalida"},
    {75, "75-Debito nao agendado - Tipo do numero de inscricao do sacado debitado invalido"},
    {86, "86-Seu numero do documento invalido"},
    {89, "89-Email sacado nao enviado - titulo com debito automatico"},
    {90, "90-Email sacado nao enviado - titulo de cobranca sem registro"},
};

// From motive 07 on the bank gives these texts without their code.
const Motive kEntradaRejeitada[] = {
    {2, "02-Codigo do registro detalhe invalido"},
    {3, "03-Codigo da ocorrencia invalida"},
    {4, "04-Codigo de ocorrencia nao permitida para a carteira"},
    {5, "05-Codigo de ocorrencia nao numerico"},
    {7, "Agencia\\Conta\\Digito invalido"},
    {8, "Nosso numero invalido"},
    {9, "Nosso numero duplicado"},
    {10, "Carteira invalida"},
    {13, "Idetificacao da emissao do boleto invalida"},
    {16, "Data de vencimento invalida"},
    {18, "Vencimento fora do prazo de operacao"},
    {20, "Valor do Titulo invalido"},
    {21, "Especie do Titulo invalida"},
    {22, "Especie nao permitida para a carteira"},
    {24, "Data de emissao invalida"},
    {28, "Codigo do desconto invalido"},
    {38, "Prazo para protesto invalido"},
    {44, "Agencia Cedente nao prevista"},
    {45, "Nome do sacado nao informado"},
    {46, "Tipo/numero de inscricao do sacado invalidos"},
    {47, "Endereco do sacado nao informado"},
    {48, "CEP invalido"},
    {50, "CEP irregular - Banco Correspondente"},
    {63, "Entrada para Titulo ja cadastrado"},
    {65, "Limite excedido"},
    {66, "Numero autorizacao inexistente"},
    {68, "Debito nao agendado - erro nos dados de remessa"},
    {69, "Debito nao agendado - Sacado nao consta no cadastro de autorizante"},
    {70, "Debito nao agendado - Cedente nao autorizado pelo Sacado"},
    {71, "Debito nao agendado - Cedente nao participa do debito Automatico"},
    {72, "Debito nao agendado - Codigo de moeda diferente de R$"},
    {73, "Debito nao agendado - Data de vencimento invalida"},
    {74, "Debito nao agendado - Conforme seu pedido titulo nao registrado"},
    {75, "Debito nao agendado - Tipo de numero de inscricao do debitado invalido"},
};

// Joins the two steps of reading a return. Code 15 becomes toRetornoLiquidadoEmCartorio, whose row
// leads to kLiquidacao, where motive 15 reads "15-Pago com cheque". Codes 3 and 99 both arrive at
// kEntradaRejeitada through the same occurrence. Each occurrence has one row. An occurrence
// without a row, such as toRetornoAbatimentoConcedido, gets the generic wording for its motives.
// The optional third member, a list to fall back on, is left out because these lists are already
// the base ones.
const Occurrences::MotiveTable kMotivos[] = {
    {toRetornoAlteracaoOutrosDadosRejeitada, kAlteracaoRejeitada},
    {toRetornoBaixadoInstAgencia, kBaixadoInstAgencia},
    {toRetornoBaixadoViaArquivo, kBaixadoViaArquivo},
    {toRetornoBaixaRejeitada, kBaixaRejeitada},
    {toRetornoComandoRecusado, kComandoRecusado},
    {toRetornoDebitoTarifas, kDebitoTarifas},
    {toRetornoDesagendamentoDebitoAutomatico, kDesagendamento},
    {toRetornoEntradaRejeitaCEPIrregular, kCepIrregular},
    {toRetornoLiquidado, kLiquidado},
    {toRetornoLiquidadoAposBaixaOuNaoRegistro, kLiquidacao},
    {toRetornoLiquidadoEmCartorio, kLiquidacao},
    {toRetornoOcorrenciasDoSacado, kOcorrenciasDoSacado},
    {toRetornoRegistroConfirmado, kEntradaConfirmada},
    {toRetornoRegistroRecusado, kEntradaRejeitada},
};

} // namespace

// A bank names its own table first and this one second. At Unicred code 21 thus reads its own
// "21-Confirma Recebimento de Instrução de Não Protestar", while code 12 has no row there and
// comes through to "12-Abatimento Concedido". With the order reversed, the bank's row for a code
// listed here would lose to the classic one.
Occurrences::Table ocorrencias()
{
    return kOcorrencias;
}

// For layouts that use exactly these instructions. Unicred also sends 10, for not protesting, and
// returns a full list of its own, so a row added here does not reach it.
Occurrences::Table instrucoes()
{
    return kInstrucoes;
}

// The full set for a layout that takes the texts as they are. A bank that differs in some
// occurrences builds its own array of MotiveTable rows, as Unicred does, and borrows single lists
// through the functions below.
std::span<const Occurrences::MotiveTable> motivos()
{
    // The span only points at the array, which has static storage, so the view stays valid for the
    // whole run of the program. The length comes from the array type, and adding a row needs no
    // count changed elsewhere.
    return kMotivos;
}

// Meant as the third member of a bank's MotiveTable row, behind the bank's own list. Unicred masks
// 26 there, while 33 has no row of its own and reads the classic "33-Valor do abatimento
// inválido".
std::span<const Occurrences::Motive> motivosAlteracaoRejeitada()
{
    return kAlteracaoRejeitada;
}

// Unicred calls this while its namespace-scope table is being initialised, possibly before objects
// in other files are ready. That works because the result is just the address and length of a
// static array; a container filled at start-up could still be empty at that moment.
std::span<const Occurrences::Motive> motivosBaixaRejeitada()
{
    return kBaixaRejeitada;
}

// The list does not name its occurrence, so a bank can file it under another one. Unicred reads
// code 32 as toRetornoInstrucaoRejeitada and attaches these motives there, with its own text for
// 28 in front.
std::span<const Occurrences::Motive> motivosComandoRecusado()
{
    return kComandoRecusado;
}

} // namespace ClassicCnab400
