// Bradesco's occurrence, instruction and motive codes, and the slots that answer from them.
#include "collection/banks/BancoBradesco.h"

#include "collection/Boleto.h"
#include "collection/OccurrenceTable.h"
#include "collection/banks/ClassicCnab400Codes.h"

namespace {

using enum TTucaTipoOcorrencia;
using Occurrences::Code;
using Occurrences::Motive;

// Return codes of both layouts; each layout's own table is searched first.
const Code kCommon[] = {
    {2, toRetornoRegistroConfirmado, "02-Entrada Confirmada"},
    {3, toRetornoRegistroRecusado, "03-Entrada Rejeitada"},
    {6, toRetornoLiquidado, "06-Liquidação Normal"},
    {9, toRetornoBaixadoViaArquivo, "09-Baixado Automaticamente via Arquivo"},
    {11, toRetornoTituloEmSer, "11-Em Ser - Arquivo de Títulos Pendentes"},
    {12, toRetornoAbatimentoConcedido, "12-Abatimento Concedido"},
    {13, toRetornoAbatimentoCancelado, "13-Abatimento Cancelado"},
    {14, toRetornoVencimentoAlterado, "14-Vencimento Alterado"},
    {17, toRetornoLiquidadoAposBaixaOuNaoRegistro,
     "17-Liquidação após baixa ou Título não registrado"},
    {19, toRetornoRecebimentoInstrucaoProtestar,
     "19-Confirmação Recebimento Instrução de Protesto"},
    {20, toRetornoRecebimentoInstrucaoSustarProtesto,
     "20-Confirmação Recebimento Instrução Sustação de Protesto"},
    {23, toRetornoEncaminhadoACartorio, "23-Entrada do Título em Cartório"},
    {28, toRetornoDebitoTarifas, "28-Débito de tarifas/custas"},
    {29, toRetornoOcorrenciasDoSacado, "29-Ocorrências do Pagador"},
    {30, toRetornoAlteracaoOutrosDadosRejeitada, "30-Alteração de Outros Dados Rejeitados"},
    {35, toRetornoDesagendamentoDebitoAutomatico, "35-Desagendamento do débito automático"},
    {73, toRetornoConfirmacaoRecebPedidoNegativacao,
     "73-Confirmação Recebimento Pedido de Negativação"},
};

// Searched before kCommon when a CNAB 400 return is read. Seven of these numbers (15, 24, 25, 27,
// 33, 34 and 40) stand in k240 too with another meaning, so they can't move to kCommon: 25 is a
// protest instruction for bankruptcy here, but a title protested and written off there. No number
// here repeats one of kCommon, so this table adds to the common one and overrides nothing in it. A
// code that starts to differ between the layouts has to leave kCommon for both tables.
const Code k400[] = {
    {10, toRetornoBaixadoInstAgencia, "10-Baixado Conforme Instruções da Agência"},
    {15, toRetornoLiquidadoEmCartorio, "15-Liquidação em Cartório"},
    {16, toRetornoTituloPagoEmCheque, "16-Titulo Pago em Cheque - Vinculado"},
    {18, toRetornoAcertoDepositaria, "18-Acerto de Depositária"},
    {21, toRetornoAcertoControleParticipante, "21-Acerto do Controle do Participante"},
    {22, toRetornoTituloPagamentoCancelado, "22-Titulo com Pagamento Cancelado"},
    {24, toRetornoEntradaRejeitaCEPIrregular, "24-Entrada Rejeitada por CEP Irregular"},
    {25, toRetornoProtestoImediatoFalencia,
     "25-Confirmação Recebimento Instrução de Protesto Falimentar"},
    {27, toRetornoBaixaRejeitada, "27-Baixa Rejeitada"},
    {32, toRetornoComandoRecusado, "32-Instrução Rejeitada"},
    {33, toRetornoRecebimentoInstrucaoAlterarDados, "33-Confirmação Pedido Alteração Outros Dados"},
    {34, toRetornoRetiradoDeCartorio, "34-Retirado de Cartório e Manutenção Carteira"},
    {40, toRetornoEstornoPagamento, "40-Estorno de Pagamento"},
    {55, toRetornoTituloSustadoJudicialmente, "55-Sustado Judicial"},
    {68, toRetornoAcertoDadosRateioCredito, "68-Acerto dos Dados do Rateio de Crédito"},
    {69, toRetornoCancelamentoDadosRateio, "69-Cancelamento dos Dados do Rateio"},
    {74, toRetornoConfirmacaoPedidoExclNegativacao,
     "74-Confirmação Pedido de Exclusão de Negatativação"},
};

// The CNAB 240 counterpart of k400, also searched before kCommon and sharing no number with it.
// Several occurrences are reached from both layouts by different numbers: an instruction refused
// is 26 here and 32 in the 400 layout, and changed apportionment data is 33 here and 68 there.
// Compare occurrence types, not raw codes, wherever logic has to serve both layouts. The motive
// tables do so, which is why one list of them can answer for both.
const Code k240[] = {
    {4, toRetornoTransferenciaCarteiraEntrada, "04-Transferência de Carteira/Entrada"},
    {5, toRetornoTransferenciaCarteiraBaixa, "05-Transferência de Carteira/Baixa"},
    {7, toRetornoRecebimentoInstrucaoConcederDesconto,
     "07-Confirmação do Recebimento da Instrução de Desconto"},
    {8, toRetornoRecebimentoInstrucaoCancelarDesconto,
     "08-Confirmação do Recebimento do Cancelamento do Desconto"},
    {15, toRetornoBaixadoFrancoPagamento, "15-Franco de Pagamento"},
    {24, toRetornoRetiradoDeCartorio, "24-Retirada de Cartório e Manutenção em Carteira"},
    {25, toRetornoBaixaPorProtesto, "25-Protestado e Baixado"},
    {26, toRetornoComandoRecusado, "26-Instrução Rejeitada"},
    {27, toRetornoRecebimentoInstrucaoAlterarDados,
     "27-Confirmação do Pedido de Alteração de Outros Dados"},
    {33, toRetornoAcertoDadosRateioCredito,
     "33-Confirmação da Alteração dos Dados do Rateio de Crédito"},
    {34, toRetornoCancelamentoDadosRateio,
     "34-Confirmação do Cancelamento dos Dados do Rateio de Crédito"},
    {36, toRetornoConfirmacaoEmailSMS, "36-Confirmação de Envio de E-mail/SMS"},
    {37, toRetornoEmailSMSRejeitado, "37-Envio de E-mail/SMS Rejeitado"},
    {38, toRetornoAlterarPrazoLimiteRecebimento,
     "38-Confirmação de Alteração do Prazo Limite de Recebimento"},
    {39, toRetornoDispensarPrazoLimiteRecebimento,
     "39-Confirmação de Dispensa de Prazo Limite de Recebimento"},
    {40, toRetornoAlteracaoSeuNumero,
     "40-Confirmação da Alteração do Número do Título Dado pelo Beneficiario"},
    {41, toRetornoAcertoControleParticipante,
     "41-Confirmação da Alteração do Número Controle do Participante"},
    {42, toRetornoRecebimentoInstrucaoAlterarNomeSacado,
     "42-Confirmação da Alteração dos Dados do Pagador"},
    {43, toRetornoAlterarSacadorAvalista,
     "43-Confirmação da Alteração dos Dados do Sacador/Avalista"},
    {44, toRetornoChequeDevolvido, "44-Título Pago com Cheque Devolvido"},
    {45, toRetornoChequeCompensado, "45-Título Pago com Cheque Compensado"},
    {46, toRetornoRecebimentoInstrucaoSustarProtesto,
     "46-Instrução para Cancelar Protesto Confirmada"},
    {47, toRetornoProtestoImediatoFalencia,
     "47-Instrução para Protesto para Fins Falimentares Confirmada"},
    // The bank reports this confirmation with the remittance instruction's own value.
    {48, toRemessaTransferenciaCarteira,
     "48-Confirmação de Instrução de Transferência de Carteira/Modalidade de Cobrança"},
    {49, toRetornoTipoCobrancaAlterado, "49-Alteração de Contrato de Cobrança"},
    {50, toRetornoChequePendenteCompensacao, "50-Título Pago com Cheque Pendente de Liquidação"},
    {51, toRetornoTituloDDAReconhecidoPagador, "51-Título DDA Reconhecido pelo Pagador"},
    {52, toRetornoTituloDDANaoReconhecidoPagador, "52-Título DDA não Reconhecido pelo Pagador"},
    {53, toRetornoTituloDDARecusadoCIP, "53-Título DDA recusado pela CIP"},
    {54, toRetornoBaixaTituloNegativadoSemProtesto,
     "54-Confirmação da Instrução de Baixa de Título Negativado sem Protesto"},
};

// Remittance instruction codes read back into occurrences.
const Code kInstrucoes[] = {
    {2, toRemessaBaixar, nullptr},
    {3, toRemessaProtestoFinsFalimentares, nullptr},
    {4, toRemessaConcederAbatimento, nullptr},
    {5, toRemessaCancelarAbatimento, nullptr},
    {6, toRemessaAlterarVencimento, nullptr},
    {7, toRemessaAlterarControleParticipante, nullptr},
    {8, toRemessaAlterarNumeroControle, nullptr},
    {9, toRemessaProtestar, nullptr},
    {18, toRemessaCancelarInstrucaoProtestoBaixa, nullptr},
    {19, toRemessaCancelarInstrucaoProtesto, nullptr},
    {22, toRemessaTransfCessaoCreditoIDProd10, nullptr},
    {23, toRemessaTransferenciaCarteira, nullptr},
    {24, toRemessaDevTransferenciaCarteira, nullptr},
    {31, toRemessaOutrasOcorrencias, nullptr},
    {68, toRemessaAcertarRateioCredito, nullptr},
    {69, toRemessaCancelarRateioCredito, nullptr},
};

// ---- motive texts, by occurrence

const Motive kMotivosEntradaConfirmada[] = {
    {0, "00-Ocorrencia aceita"},
    {1, "01-Codigo de banco inválido"},
    {4, "04-Código do movimento não permitido para a carteira"},
    {15, "15-Características da cobrança incompatíveis"},
    {17, "17-Data de vencimento anterior a data de emissão"},
    {21, "21-Espécie do Título inválido"},
    {24, "24-Data da emissão inválida"},
    {38, "38-Prazo para protesto/Negativação inválido"},
    {39, "39-Pedido para protesto/Negativação não permitido para o título"},
    {43, "43-Prazo para baixa e devolução inválido"},
    {45, "45-Nome do Pagador inválido"},
    {46, "46-Tipo/num. de inscrição do Pagador inválidos"},
    {47, "47-Endereço do Pagador não informado"},
    {48, "48-Cep Inválido"},
    {50, "50-CEP referente a Banco correspondente"},
    {53, "53-Nº de inscrição do Pagador/avalista inválidos (CPF/CNPJ)"},
    {54, "54-Pagador/avalista não informado"},
    {67, "67-Débito automático agendado"},
    {68, "68-Débito não agendado - erro nos dados de remessa"},
    {69, "69-Débito não agendado - Pagador não consta no cadastro de autorizante"},
    {70, "70-Débito não agendado - Beneficiário não autorizado pelo Pagador"},
    {71, "71-Débito não agendado - Beneficiário não participa da modalidade de débito automático"},
    {72, "72-Débito não agendado - Código de moeda diferente de R$"},
    {73, "73-Débito não agendado - Data de vencimento inválida/vencida"},
    {75, "75-Débito não agendado - Tipo do número de inscrição do pagador debitado inválido"},
    {86, "86-Seu número do documento inválido"},
    {89, "89-Email Pagador não enviado - título com débito automático"},
    {90, "90-Email pagador não enviado - título de cobrança sem registro"},
};

// Motives for code 03 of either layout, since kCommon holds that code. A motive number has a
// meaning only together with its occurrence: 10 is an invalid wallet here, a write-off ordered by
// the client under kMotivosBaixadoViaArquivo, and an invalid wallet again under
// kMotivosBaixaRejeitada. Even near twins differ: 45 is a payer's name not given here, but an
// invalid name in kMotivosEntradaConfirmada. Merging the tables to save repeated rows would
// therefore change what some motives say.
const Motive kMotivosEntradaRejeitada[] = {
    {2, "02-Código do registro detalhe inválido"},
    {3, "03-Código da ocorrência inválida"},
    {4, "04-Código de ocorrência não permitida para a carteira"},
    {5, "05-Código de ocorrência não numérico"},
    {7, "Agência/conta/Digito invalido"},
    {8, "Nosso número invalido"},
    {9, "Nosso número duplicado"},
    {10, "Carteira invalida"},
    {13, "Identificação da emissão do bloqueto invalida"},
    {16, "Data de vencimento invalida"},
    {18, "Vencimento fora do prazo de operação"},
    {20, "Valor do Título invalido"},
    {21, "Espécie do Título invalida"},
    {22, "Espécie não permitida para a carteira"},
    {24, "Data de emissão invalida"},
    {28, "Código do desconto invalido"},
    {38, "Prazo para protesto invalido"},
    {44, "Agência Beneficiário não prevista"},
    {45, "Nome do pagador não informado"},
    {46, "Tipo/número de inscrição do pagador invalidos"},
    {47, "Endereço do pagador não informado"},
    {48, "CEP invalido"},
    {50, "CEP irregular - Banco Correspondente"},
    {63, "Entrada para Título já cadastrado"},
    {65, "Limite excedido"},
    {66, "Número autorização inexistente"},
    {68, "Débito não agendado - erro nos dados de remessa"},
    {69, "Débito não agendado - Pagador não consta no cadastro de autorizante"},
    {70, "Débito não agendado - Beneficiário não autorizado pelo Pagador"},
    {71, "Débito não agendado - Beneficiário não participa do débito Automático"},
    {72, "Débito não agendado - Código de moeda diferente de R$"},
    {73, "Débito não agendado - Data de vencimento invalida"},
    {74, "Débito não agendado - Conforme seu pedido, Título não registrado"},
    {75, "Débito não agendado - Tipo de número de inscrição do debitado invalido"},
};

// Serves the ordinary settlement, code 06 in both layouts. It stays apart from kMotivosLiquidacao
// because of motive 42, the apportionment that was not carried out, which the other settlements do
// not list, and because its wording names the title. Motive 42 has another sense in
// kMotivosBaixaRejeitada, where it refers to the write-off code.
const Motive kMotivosLiquidado[] = {
    {0, "00-Titulo pago com dinheiro"},
    {15, "15-Titulo pago com cheque"},
    {42, "42-Rateio não efetuado, cód. Calculo 2 (VLR. Registro)"},
};

// One table for two occurrences: settlement after write-off or of an unregistered title (17 in
// both layouts) and settlement at the notary's office (15 in the 400 layout). An edit here changes
// the texts of both, so a motive that belongs to just one of them needs a table of its own and a
// new pairing in kMotivos.
const Motive kMotivosLiquidacao[] = {
    {0, "00-Pago com dinheiro"},
    {15, "15-Pago com cheque"},
};

// Answers for code 09, which kCommon gives to both layouts. Compare kMotivosBaixadoInstAgencia,
// the write-off by the branch: there motive 0 states the write-off itself, while here it only says
// that the occurrence was accepted, and the client's order is motive 10.
const Motive kMotivosBaixadoViaArquivo[] = {
    {0, "00-Ocorrencia aceita"},
    {10, "10=Baixa comandada pelo cliente"},
};

// Tells why the branch wrote a title off: protest, exclusion, lapse of time or transfer to
// discount. Only k400 leads to this occurrence, by its code 10; neither k240 nor kCommon has a
// code for it. The numbers 14, 15 and 16 are tariff kinds in kMotivosTarifas, so a motive read
// under code 28 must not be looked up here.
const Motive kMotivosBaixadoInstAgencia[] = {
    {0, "00-Baixado conforme instruções da agência"},
    {14, "14-Título protestado"},
    {15, "15-Título excluído"},
    {16, "16-Título baixado pelo Banco por decurso prazo"},
    {20, "20-Título baixado e transferido para desconto"},
};

// Motives of a refused write-off, which a return reaches by code 27 of the 400 layout alone; in
// the 240 layout 27 confirms a change of other data. Unlike the tables for a refused instruction
// or a refused change, this one has no classic table behind it in kMotivos. It must therefore list
// each motive that is to have a text: 60, a title not registered, is found here, whereas a motive
// such as 45 has no row to fall back on.
const Motive kMotivosBaixaRejeitada[] = {
    {4, "04-Código de ocorrência não permitido para a carteira"},
    {7, "07-Agência/Conta/dígito inválidos"},
    {8, "08-Nosso número inválido"},
    {10, "10-Carteira inválida"},
    {15, "15-Carteira/Agência/Conta/nosso número inválidos"},
    {40, "40-Título com ordem de protesto emitido"},
    {42, "42-Código para baixa/devolução via Telebradesco inválido"},
    {60, "60-Movimento para Título não cadastrado"},
    {77, "77-Transferência para desconto não permitido para a carteira"},
    {85, "85-Título com pagamento vinculado"},
};

// Over the classic table of an instruction refused: the bank names the payer.
const Motive kMotivosInstrucaoRejeitada[] = {
    {45, "45-Nome do Pagador não informado"},
    {46, "46-Tipo/número de inscrição do Pagador inválidos"},
    {47, "47-Endereço do Pagador não informado"},
    {53, "53-Tipo de inscrição do pagador avalista inválidos"},
    {94, "94-Título Penhorado - Instrução Não Liberada pela Agência"},
};

// Over the classic table of a change refused: the bank names the payer.
const Motive kMotivosAlteracaoRejeitada[] = {
    {46, "46-Tipo/número de inscrição do Pagador inválidos"},
    {53, "53-Tipo/Número de inscrição do pagador/avalista inválidos"},
    {54, "54-Pagador/avalista não informado"},
    {88, "88-E-mail Pagador não lido no prazo 5 dias"},
    {91, "91-E-mail Pagador não recebido"},
};

// Tariff kinds of the "débito de tarifas/custas" occurrence. The kinds from 77 on are given
// by their code only.
const Motive kMotivosTarifas[] = {
    {2, "02-Tarifa de permanência título cadastrado"},
    {3, "03-Tarifa de sustação/Excl Negativação"},
    {4, "04-Tarifa de protesto/Incl Negativação"},
    {5, "05-Tarifa de outras instruções"},
    {6, "06-Tarifa de outras ocorrências"},
    {8, "08-Custas de protesto"},
    {12, "12-Tarifa de registro"},
    {13, "13-Tarifa título pago no Bradesco"},
    {14, "14-Tarifa título pago compensação"},
    {15, "15-Tarifa título baixado não pago"},
    {16, "16-Tarifa alteração de vencimento"},
    {17, "17-Tarifa concessão abatimento"},
    {18, "18-Tarifa cancelamento de abatimento"},
    {19, "19-Tarifa concessão desconto"},
    {20, "20-Tarifa cancelamento desconto"},
    {21, "21-Tarifa título pago cics"},
    {22, "22-Tarifa título pago Internet"},
    {23, "23-Tarifa título pago term. gerencial serviços"},
    {24, "24-Tarifa título pago Pág-Contas"},
    {25, "25-Tarifa título pago Fone Fácil"},
    {26, "26-Tarifa título Déb. Postagem"},
    {27, "27-Tarifa impressão de títulos pendentes"},
    {28, "28-Tarifa título pago BDN"},
    {29, "29-Tarifa título pago Term. Multi Função"},
    {30, "30-Impressão de títulos baixados"},
    {31, "31-Impressão de títulos pagos"},
    {32, "32-Tarifa título pago Pagfor"},
    {33, "33-Tarifa reg/pgto - guichê caixa"},
    {34, "34-Tarifa título pago retaguarda"},
    {35, "35-Tarifa título pago Subcentro"},
    {36, "36-Tarifa título pago Cartão de Crédito"},
    {37, "37-Tarifa título pago Comp Eletrônica"},
    {38, "38-Tarifa título Baix. Pg. Cartório"},
    {39, "39-Tarifa título baixado acerto BCO"},
    {40, "40-Baixa registro em duplicidade"},
    {41, "41-Tarifa título baixado decurso prazo"},
    {42, "42-Tarifa título baixado Judicialmente"},
    {43, "43-Tarifa título baixado via remessa"},
    {44, "44-Tarifa título baixado rastreamento"},
    {45, "45-Tarifa título baixado conf. Pedido"},
    {46, "46-Tarifa título baixado protestado"},
    {47, "47-Tarifa título baixado p/ devolução"},
    {48, "48-Tarifa título baixado franco pagto"},
    {49, "49-Tarifa título baixado SUST/RET/CARTÓRIO"},
    {50, "50-Tarifa título baixado SUS/SEM/REM/CARTÓRIO"},
    {51, "51-Tarifa título transferido desconto"},
    {52, "52-Cobrado baixa manual"},
    {53, "53-Baixa por acerto cliente"},
    {54, "54-Tarifa baixa por contabilidade"},
    {55, "55-Tr. tentativa cons deb aut"},
    {56, "56-Tr. credito online"},
    {57, "57-Tarifa reg/pagto Bradesco Expresso"},
    {58, "58-Tarifa emissão Papeleta"},
    {59, "59-Tarifa fornec papeleta semi preenchida"},
    {60, "60-Acondicionador de papeletas (RPB)S"},
    {61, "61-Acond. de papeletas (RPB)s PERSONAL"},
    {62, "62-Papeleta formulário branco"},
    {63, "63-Formulário A4 serrilhado"},
    {64, "64-Fornecimento de softwares transmiss"},
    {65, "65-Fornecimento de softwares consulta"},
    {66, "66-Fornecimento Micro Completo"},
    {67, "67-Fornecimento MODEN"},
    {68, "68-Fornecimento de máquinas óticas"},
    {69, "69-Fornecimento de Impressoras"},
    {70, "70-Reativação de título"},
    {71, "71-Alteração de produto negociado"},
    {72, "72-Tarifa emissão de contra recibo"},
    {73, "73-Tarifa emissão 2ª via papeleta"},
    {74, "74-Tarifa regravação arquivo retorno"},
    {75, "75-Arq retorno - por título"},
    {76, "76-Arq retorno - por arquivo"},
    {77, "77-Tarifa de cobrança"},  {78, "78-Tarifa de cobrança"},
    {79, "79-Tarifa de cobrança"},  {80, "80-Tarifa de cobrança"},
    {81, "81-Tarifa de cobrança"},  {82, "82-Tarifa de cobrança"},
    {83, "83-Tarifa de cobrança"},  {84, "84-Tarifa de cobrança"},
    {85, "85-Tarifa de cobrança"},  {86, "86-Tarifa de cobrança"},
    {87, "87-Tarifa de cobrança"},  {88, "88-Tarifa de cobrança"},
    {89, "89-Tarifa de cobrança"},  {90, "90-Tarifa de cobrança"},
    {91, "91-Tarifa de cobrança"},  {92, "92-Tarifa de cobrança"},
    {93, "93-Tarifa de cobrança"},  {94, "94-Tarifa de cobrança"},
    {95, "95-Tarifa de cobrança"},  {96, "96-Tarifa de cobrança"},
    {97, "97-Tarifa de cobrança"},  {98, "98-Tarifa de cobrança"},
    {99, "99-Tarifa de cobrança"},  {100, "100-Tarifa de cobrança"},
    {101, "101-Tarifa de cobrança"}, {102, "102-Tarifa de cobrança"},
    {103, "103-Tarifa de cobrança"}, {104, "104-Tarifa de cobrança"},
    {105, "105-Tarifa de cobrança"}, {106, "106-Tarifa de cobrança"},
    {107, "107-Tarifa de cobrança"}, {110, "110-Tarifa de cobrança"},
};

// Motives for code 35, common to both layouts. They form two pairs, attempts exhausted (81, 82)
// and cancelled by the payer (83, 84), and each pair has one outcome where the title is written
// off and one where it stays pending. The order flips between the pairs: 81 and 84 are written
// off, 82 and 83 stay pending. Code that needs to know whether the title is still open must test
// the numbers themselves, not whether they are odd or even.
const Motive kMotivosDesagendamento[] = {
    {81, "81-Tentativas esgotadas, baixado"},
    {82, "82-Tentativas esgotadas, pendente"},
    {83, "83-Cancelado pelo Pagador e Mantido Pendente, conforme negociação"},
    {84, "84-Cancelado pelo pagador e baixado, conforme negociação"},
};

// The occurrence already says that the entry was refused for its postal code, so a single motive
// is enough. A return gets here by code 24 of the 400 layout; the same 24 in a 240 file means a
// title withdrawn from the notary's office, an occurrence that has no motives in kMotivos.
const Motive kMotivosCepIrregular[] = {
    {48, "48-CEP inválido"},
};

// The payer's own statements, reported under code 29 of both layouts. The two rows are opposites:
// with 78 the payer disputes the billing, with 116 the payer accepts it, so the occurrence alone
// does not tell which was said. The number 116 has three digits, as have the tariff kinds from 100
// on, so anything that stores or formats a motive must not assume two.
const Motive kMotivosPagador[] = {
    {78, "78-Pagador alega que faturamento e indevido"},
    {116, "116-Pagador aceita/reconhece o faturamento"},
};

// Joins each occurrence to its motive texts. The key is the occurrence type and not the bank's
// number, so code 32 of a 400 file and code 26 of a 240 file both end at the row for a refused
// instruction. Two rows carry a second, classic table behind the bank's own: motive 45 of a
// refused instruction is answered by kMotivosInstrucaoRejeitada, and a motive missing there goes
// on to the classic one. An occurrence without a row, such as a rebate granted (12), has no motive
// texts from here, so a new occurrence with motives needs a row as well as its code.
const Occurrences::MotiveTable kMotivos[] = {
    {toRetornoRegistroConfirmado, kMotivosEntradaConfirmada},
    {toRetornoRegistroRecusado, kMotivosEntradaRejeitada},
    {toRetornoLiquidado, kMotivosLiquidado},
    {toRetornoLiquidadoAposBaixaOuNaoRegistro, kMotivosLiquidacao},
    {toRetornoLiquidadoEmCartorio, kMotivosLiquidacao},
    {toRetornoBaixadoViaArquivo, kMotivosBaixadoViaArquivo},
    {toRetornoBaixadoInstAgencia, kMotivosBaixadoInstAgencia},
    {toRetornoBaixaRejeitada, kMotivosBaixaRejeitada},
    {toRetornoComandoRecusado, kMotivosInstrucaoRejeitada,
     ClassicCnab400::motivosComandoRecusado()},
    {toRetornoAlteracaoOutrosDadosRejeitada, kMotivosAlteracaoRejeitada,
     ClassicCnab400::motivosAlteracaoRejeitada()},
    {toRetornoDebitoTarifas, kMotivosTarifas},
    {toRetornoDesagendamentoDebitoAutomatico, kMotivosDesagendamento},
    {toRetornoEntradaRejeitaCEPIrregular, kMotivosCepIrregular},
    {toRetornoOcorrenciasDoSacado, kMotivosPagador},
};

} // namespace

namespace BradescoCodes {

// The one way out of this unit: the arrays above have internal linkage, so other code reaches them
// through the returned BankCodes. They are constants with static storage, so anything in the
// result that refers to them stays valid after the return. A code travels in two steps: the return
// tables turn the number into an occurrence type, and that type then selects the motives. In a 400
// file, 06 is absent from k400, is found in kCommon as a settlement, and its motive 15 then reads
// "15-Titulo pago com cheque".
Occurrences::BankCodes tabelas()
{
    // Designated initializers must follow the order in which BankCodes declares its members, so a
    // slot added there has to be placed here at the same point. Both motive slots take kMotivos
    // because its rows are keyed by occurrence type, which is the same for both layouts even where
    // the numbers differ. If the bank gave a motive two meanings depending on the layout, the
    // slots would need separate lists. The texts in kInstrucoes are null, so that slot yields
    // occurrence types but no descriptions.
    return {.retorno400 = k400,
            .retorno240 = k240,
            .retornoComum = kCommon,
            .instrucoes = kInstrucoes,
            .motivos400 = kMotivos,
            .motivos240 = kMotivos};
}

} // namespace BradescoCodes
