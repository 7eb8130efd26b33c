// Caixa's occurrence, instruction, motive and settlement-channel codes, and the slots that
// answer from them. The return tables differ between CNAB 400 and CNAB 240: the slots answer
// by the layout the component last read or writes.
#include "collection/banks/CaixaEconomica.h"

#include "collection/Boleto.h"
#include "collection/OccurrenceTable.h"

namespace {

using enum TTucaTipoOcorrencia;
using Occurrences::Code;
using Occurrences::Motive;

// Command codes of the CNAB 400 detail.
const Code kComandos400[] = {
    {2, toRemessaBaixar, nullptr},
    {3, toRemessaConcederAbatimento, nullptr},
    {4, toRemessaCancelarAbatimento, nullptr},
    {5, toRemessaAlterarVencimento, nullptr},
    {6, toRemessaAlterarUsoEmpresa, nullptr},
    {7, toRemessaAlterarPrazoProtesto, nullptr},
    {8, toRemessaAlterarPrazoDevolucao, nullptr},
    {9, toRemessaAlterarOutrosDados, nullptr},
    {10, toRemessaAlterarDadosEmissaoBloqueto, nullptr},
    {11, toRemessaAlterarProtestoDevolucao, nullptr},
    {12, toRemessaAlterarDevolucaoProtesto, nullptr},
};

// Movement codes of the CNAB 240 segments.
const Code kMovimentos240[] = {
    {2, toRemessaBaixar, nullptr},
    {4, toRemessaConcederAbatimento, nullptr},
    {5, toRemessaCancelarAbatimento, nullptr},
    {6, toRemessaAlterarVencimento, nullptr},
    {7, toRemessaConcederDesconto, nullptr},
    {8, toRemessaCancelarDesconto, nullptr},
    {9, toRemessaProtestar, nullptr},
    {10, toRemessaCancelarInstrucaoProtestoBaixa, nullptr},
    {11, toRemessaCancelarInstrucaoProtesto, nullptr},
    {13, toRemessaDispensarJuros, nullptr},
    {31, toRemessaAlterarNomeEnderecoSacado, nullptr},
};

// Return codes of the CNAB 400 layout, one row per code and one code per type, so a lookup in
// either direction has a single answer. The numbers mean something only together with their
// layout: 2 is a confirmed manual write-off here but a confirmed entry in kRetorno240, and 6 is a
// change of company use here but a payment there. The code is repeated as two digits at the head
// of each text, so changing a row's number means changing its text too. The sequence has gaps,
// such as 13 to 19 and 24, so a row's position says nothing about its code.
const Code kRetorno400[] = {
    {1, toRetornoRegistroConfirmado, "01-Entrada Confirmada"},
    {2, toRetornoBaixaManualConfirmada, "02-Baixa Manual Confirmada"},
    {3, toRetornoAbatimentoConcedido, "03-Abatimento Concedido"},
    {4, toRetornoAbatimentoCancelado, "04-Abatimento Cancelado"},
    {5, toRetornoVencimentoAlterado, "05-Vencimento Alterado"},
    {6, toRetornoAlteracaoUsoCedente, "06-Uso da Empresa Alterado"},
    {7, toRetornoPrazoProtestoAlterado, "07-Prazo de Protesto Alterado"},
    {8, toRetornoPrazoDevolucaoAlterado, "08-Prazo de Devolução Alterado"},
    {9, toRetornoDadosAlterados, "09-Alteração Confirmada"},
    {10, toRetornoAlteracaoReemissaoBloquetoConfirmada,
     "10-Alteração com Reemissão de Bloqueto Confirmada"},
    {11, toRetornoAlteracaoOpcaoProtestoParaDevolucaoConfirmada,
     "11-Alteração da Opção de Protesto para Devolução Confirmada"},
    {12, toRetornoAlteracaoOpcaoDevolucaoParaProtestoConfirmada,
     "12-Alteração da Opção de Devolução para Protesto Confirmada"},
    {20, toRetornoTituloEmSer, "20-Em Ser"},
    {21, toRetornoLiquidado, "21-Liquidação"},
    {22, toRetornoLiquidadoEmCartorio, "22-Liquidação em Cartório"},
    {23, toRetornoBaixadoPorDevolucao, "23-Baixa por Devolução"},
    {25, toRetornoBaixaPorProtesto, "25-Baixa por Protesto"},
    {26, toRetornoEncaminhadoACartorio, "26-Título Enviado para Cartório"},
    {27, toRetornoProtestoSustado, "27-Sustação de Protesto"},
    {28, toRetornoEstornoProtesto, "28-Estorno de Protesto"},
    {29, toRetornoProtestoOuSustacaoEstornado, "29-Estorno de Sustação de Protesto"},
    {30, toRetornoRecebimentoInstrucaoAlterarDados, "30-Alteração de Título"},
    {31, toRetornoTarifaDeManutencaoDeTitulosVencidos, "31-Tarifa sobre Título Vencido"},
    {32, toRetornoOutrasTarifasAlteracao, "32-Outras Tarifas de Alteração"},
    {33, toRetornoEstornoBaixaLiquidacao, "33-Estorno de Baixa / Liquidação"},
    {34, toRetornoDebitoTarifas, "34-Tarifas Diversas"},
    {99, toRetornoRegistroRecusado, "99-Rejeição do Título"},
};

// Return codes of the CNAB 240 layout. Where both layouts know an event they share its type, which
// lets a caller work with types and ignore the number: a payment is 6 here and 21 in kRetorno400,
// yet both rows give toRetornoLiquidado. Number 28 shows the risk of reading the wrong table: a
// tariff debit here, a reversed protest there. The refusals are split by what was refused: 3 for
// an entry, 26 for an instruction and 30 for a data change. Each has its own type, and kMotivos240
// gives all three the same motive list.
const Code kRetorno240[] = {
    {1, toRetornoSolicitacaoImpressaoTituloConfirmada,
     "01-Solicitação de Impressão de Títulos Confirmada"},
    {2, toRetornoRegistroConfirmado, "02-Entrada Confirmada"},
    {3, toRetornoRegistroRecusado, "03-Entrada Rejeitada"},
    {4, toRetornoTransferenciaCarteiraEntrada, "04-Transferência de Carteira/Entrada"},
    {5, toRetornoTransferenciaCarteiraBaixa, "05-Transferência de Carteira/Baixa"},
    {6, toRetornoLiquidado, "06-Liquidação"},
    {7, toRetornoRecebimentoInstrucaoConcederDesconto,
     "07-Confirmação do Recebimento da Instrução de Desconto"},
    {8, toRetornoRecebimentoInstrucaoCancelarDesconto,
     "08-Confirmação do Recebimento do Cancelamento do Desconto"},
    {9, toRetornoBaixado, "09-Baixa"},
    {12, toRetornoRecebimentoInstrucaoConcederAbatimento,
     "12-Confirmação Recebimento Instrução de Abatimento"},
    {13, toRetornoRecebimentoInstrucaoCancelarAbatimento,
     "13-Confirmação Recebimento Instrução de Cancelamento Abatimento"},
    {14, toRetornoRecebimentoInstrucaoAlterarVencimento,
     "14-Confirmação Recebimento Instrução Alteração de Vencimento"},
    // A payment after the write-off is a payment: it is named, not left as unknown.
    {17, toRetornoLiquidadoAposBaixaOuNaoRegistro,
     "17-Liquidação Após Baixa ou Liquidação Título Não Registrado"},
    {19, toRetornoRecebimentoInstrucaoProtestar,
     "19-Confirmação Recebimento Instrução de Protesto"},
    {20, toRetornoRecebimentoInstrucaoSustarProtesto,
     "20-Confirmação Recebimento Instrução de Sustação/Cancelamento de Protesto"},
    {23, toRetornoEncaminhadoACartorio, "23-Remessa a Cartório"},
    {24, toRetornoRetiradoDeCartorio, "24-Retirada de Cartório"},
    {25, toRetornoBaixaPorProtesto, "25-Protestado e Baixado (Baixa por ter sido protestado)"},
    {26, toRetornoInstrucaoRejeitada, "26-Instrução Rejeitada"},
    {27, toRetornoAlteracaoUsoCedente, "27-Confirmação do Pedido de Alteração de Outros Dados"},
    {28, toRetornoDebitoTarifas, "28-Débito de Tarifas/Custas"},
    {30, toRetornoAlteracaoOutrosDadosRejeitada, "30-Alteração de Dados Rejeitada"},
    {35, toRetornoConfirmacaoInclusaoBancoSacado, "35-Confirmação de Inclusão Banco de Sacado"},
    {36, toRetornoConfirmacaoAlteracaoBancoSacado,
     "36-Confirmação de Alteração Banco de Sacado"},
    {37, toRetornoConfirmacaoExclusaoBancoSacado, "37-Confirmação de Exclusão Banco de Sacado"},
    {38, toRetornoEmissaoBloquetoBancoSacado, "38-Emissão de Bloquetos de Banco de Sacado"},
    {39, toRetornoManutencaoSacadoRejeitada, "39-Manutenção de Sacado Rejeitada"},
    {40, toRetornoEntradaTituloBancoSacadoRejeitada,
     "40-Entrada de Título via Banco de Sacado Rejeitada"},
    {41, toRetornoManutencaoBancoSacadoRejeitada, "41-Manutenção de Banco de Sacado Rejeitada"},
    {44, toRetornoBaixaOuLiquidacaoEstornada, "44-Estorno de Baixa / Liquidação"},
    {45, toRetornoRecebimentoInstrucaoAlterarDados, "45-Alteração de Dados"},
    {46, toRetornoLiquidadoOnLine, "46-Liquidação On-line"},
    {47, toRetornoEstornoLiquidacaoOnLine, "47-Estorno de Liquidação On-line"},
    {51, toRetornoTituloDDAReconhecidoPagador, "51-Título DDA Reconhecido pelo Sacado"},
    {52, toRetornoTituloDDANaoReconhecidoPagador, "52-Título DDA Não Reconhecido pelo Sacado"},
    {53, toRetornoTituloDDARecusadoCIP, "53-Título DDA Recusado pela CIP"},
    {61, toRetornoConfirmacaoAlteracaoValorNominal,
     "61-Confirmação de Alteração do Valor Nominal do Título"},
    {62, toRetornoConfirmacaoAlteracaoValorpercentualMinimoMaximo,
     "62-Confirmação de Alteração do Valor/Percentual Mínimo/Máximo"},
};

// ---- CNAB 400 motives

// Where a title was paid or written off.
const Motive kCanal400[] = {
    {2, "02-Unidade Lotérica"},
    {3, "03-Agências CAIXA"},
    {4, "04-Compensação Eletrônica"},
    {6, "06-Internet Banking"},
    {7, "07-Correspondente CAIXAqui"},
    {8, "08-Em Cartório"},
    {9, "09-Comandada Banco"},
    {10, "10-Comandada Cliente via Arquivo"},
    {11, "11-Comandada Cliente On-line"},
};

// What a tariff was charged for.
const Motive kTarifa400[] = {
    {1, "01-Entrada de Título"},
    {2, "02-Pedido de Baixa"},
    {3, "03-Concessão de Abatimento"},
    {4, "04-Cancelamento de Abatimento"},
    {5, "05-Alteração de Vencimento"},
    {6, "06-Alteração do uso da Empresa"},
    {7, "07-Alteração do Prazo de Protesto"},
    {8, "08-Alteração do Prazo de Devolução"},
    {9, "09-Alteração de outros dados"},
    {10, "10-Alt de dados c/ emissão / emissão de bloqueto"},
    {11, "11-Alteração da opção de Protesto para Devolução"},
    {12, "12-Alteração da opção de Devolução para Protesto"},
};

// Why a remittance record was refused.
const Motive kRejeicao400[] = {
    {1, "Remessa sem registro tipo 0"},
    {2, "Identificação inválida da Empresa na CAIXA"},
    {3, "Código do Banco inválido"},
    {4, "Nome da Empresa inválido"},
    {5, "Data de geração do arquivo inválida"},
    {6, "Literal REMESSA inválida"},
    {7, "Código do Serviço inválido"},
    {8, "Literal COBRANCA inválida"},
    {9, "Número de Remessa inválido"},
    {10, "Número sequencial do registro inválido"},
    {11, "Remessa com mais de um registro tipo 0"},
    {12, "Número de Remessa já Processada"},
    {13, "Número de Remessa fora de sequência"},
    {14, "Nome da Empresa não confere"},
    {15, "Literal Remessa Inválida para fase de Testes"},
    {16, "Tipo de Inscrição da Empresa inválido"},
    {17, "Número de Inscrição da Empresa inválido"},
    {18, "Código de Emissão do Bloqueto inválido"},
    {19, "Código de Postagem do Bloqueto inválido"},
    {20, "Taxa de Permanência inválida"},
    {21, "Modalidade do Nosso Número inválida"},
    {22, "Nosso Número inválido"},
    {23, "Nosso Número duplicado"},
    {24, "Nosso Número inválido para Cobrança Registrada emissão Beneficiário (14)"},
    {25, "Dígito do Nosso Número não confere"},
    {26, "Código da Carteira inválido"},
    {27, "Código de Ocorrência inválido"},
    {28, "Número do Documento inválido"},
    {29, "Data de Vencimento inválida"},
    {30, "Valor do Título inválido"},
    {31, "Código do Banco Cobrador inválido"},
    {32, "Agência Cobradora inválida"},
    {33, "Espécie do Título inválida"},
    {34, "Aceite inválido"},
    {35, "Data de Emissão inválida"},
    {36, "Instrução de Cobrança 1 inválida"},
    {37, "Instrução de Cobrança 2 inválida"},
    {38, "Valor de Juros de Mora inválido"},
    {39, "Data do Desconto inválida"},
    {40, "Valor do Desconto inválido"},
    {41, "Valor do IOF inválido"},
    {42, "Valor do Abatimento inválido"},
    {43, "Tipo de Inscrição do Pagador inválido"},
    {44, "Número de Inscrição do Pagador inválido"},
    {45, "Nome do Pagador não informado"},
    {46, "Endereço do Pagador não informado"},
    {47, "CEP do Pagador inválido"},
    {48, "Cidade do Pagador não informada"},
    {49, "UF do Pagador inválida"},
    {50, "Data da Multa inválida"},
    {51, "Valor da Multa inválido"},
    {52, "Prazo de Protesto/Devolução inválido"},
    {53, "Código da Moeda inválido"},
    {54, "Remessa sem registro tipo 9"},
    {55, "Número sequencial do registro tipo 9 inválido"},
    {56, "Identificacao inválida da empresa na CAIXA"},
    {57, "Identificacao inválida da empresa na CAIXA"},
    {58, "Identificacao inválida da empresa na CAIXA"},
    {59, "Identificacao inválida da empresa na CAIXA"},
    {60, "Título não cadastrado"},
    {61, "Título já baixado ou liquidado"},
    {62, "Ocorrência não permitida para o título"},
    {63, "Valor do Desconto maior ou igual ao Valor do Título"},
    {64, "Valor do Abatimento maior ou igual ao Valor do Título"},
    {65, "Data de Vencimento anterior à Data de Emissão"},
    {66, "Data de Juros de Mora inválida"},
    {67, "Código do Desconto inválido"},
    {68, "Mensagem do registro tipo 2 inválida"},
    {69, "Número do celular do Pagador inválido"},
    {70, "E-mail do Pagador inválido"},
    {71, "Reenvio de SMS diferente de SMS ou SMS e postagem inválido"},
};

// Picks the motive list by occurrence type, not by the code in the file, because one motive number
// has several meanings. Motive 4 is electronic clearing under toRetornoLiquidado, a cancelled
// rebate under the overdue title tariff and an invalid company name under
// toRetornoRegistroRecusado. Example: return code 99 maps to toRetornoRegistroRecusado in
// kRetorno400, that type selects kRejeicao400, and motive 23 there reads as a duplicated Nosso
// Número. The types used as keys must therefore stay in step with the types assigned in the return
// table.
const Occurrences::MotiveTable kMotivos400[] = {
    {toRetornoBaixado, kCanal400},
    {toRetornoLiquidado, kCanal400},
    {toRetornoTarifaDeManutencaoDeTitulosVencidos, kTarifa400},
    {toRetornoRegistroRecusado, kRejeicao400},
};

// ---- CNAB 240 motives

// Settlement channels by name, as a CNAB 240 return's settlement code is described.
const Motive kCanais[] = {
    {2, "Casa Lotérica"},
    {3, "Agências CAIXA"},
    {4, "Compensação Eletrônica"},
    {5, "Compensação Convencional"},
    {6, "Internet Banking"},
    {7, "Correspondente Bancário"},
    {8, "Em Cartório"},
    {9, "Comandada Banco"},
    {10, "Comandada Cliente via Arquivo"},
    {11, "Comandada Cliente On-line"},
    {12, "Decurso Prazo - Cliente"},
    {13, "Decurso Prazo - Banco"},
    {14, "Protestado"},
};

// The same channels as motives of a payment or write-off, with their codes.
const Motive kCanal240[] = {
    {2, "02-Casa Lotérica"},
    {3, "03-Agências CAIXA"},
    {4, "04-Compensação Eletrônica"},
    {5, "05-Compensação Convencional"},
    {6, "06-Internet Banking"},
    {7, "07-Correspondente Bancário"},
    {8, "08-Em Cartório"},
    {9, "09-Comandada Banco"},
    {10, "10-Comandada Cliente via Arquivo"},
    {11, "11-Comandada Cliente On-line"},
    {12, "12-Decurso Prazo - Cliente"},
    {13, "13-Decurso Prazo - Banco"},
    {14, "14-Protestado"},
};

// Tariffs and costs behind a CNAB 240 tariff debit, return code 28, which kMotivos240 links here
// through toRetornoDebitoTarifas. The numbering is separate from kTarifa400: 2 is the upkeep of an
// overdue title here and a write-off request there, so the two lists can't be merged. Codes run
// from 1 to 21 and then jump to 31, 42 and 45, so a row has to be found by its code and never by
// its index.
const Motive kTarifa240[] = {
    {1, "01-Tarifa de Extrato de Posição"},
    {2, "02-Tarifa de Manutenção de Título Vencido"},
    {3, "03-Tarifa de Sustação"},
    {4, "04-Tarifa de Protesto"},
    {5, "05-Tarifa de Outras Instruções"},
    {6, "06-Tarifa de Outras Ocorrências"},
    {7, "07-Tarifa de Envio de Duplicata ao Sacado"},
    {8, "08-Custas de Protesto"},
    {9, "09-Custas de Sustação de Protesto"},
    {10, "10-Custas de Cartório Distribuidor"},
    {11, "11-Custas de Edital"},
    {12, "12-Redisponibilização de Arquivo Retorno Eletrônico"},
    {13, "13-Tarifa Sobre Registro Cobrada na Baixa/Liquidação"},
    {14, "14-Tarifa Sobre Reapresentação Automática"},
    {15, "15-Banco de Sacados"},
    {16, "16-Tarifa Sobre Informações Via Fax"},
    {17, "17-Entrega Aviso Disp Bloqueto via e-amail ao sacado (s/ emissão Bloqueto)"},
    {18, "18-Emissão de Bloqueto Pré-impresso CAIXA matricial"},
    {19, "19-Emissão de Bloqueto Pré-impresso CAIXA A4"},
    {20, "20-Emissão de Bloqueto Padrão CAIXA"},
    {21, "21-Emissão de Bloqueto/Carnê"},
    {31, "31-Emissão de Aviso de Vencido"},
    {42, "42-Alteração cadastral de dados do título - sem emissão de aviso"},
    {45, "45-Emissão de 2ª via de Bloqueto Cobrança Registrada"},
};

// Motives shared by refused entries, refused instructions, refused data changes and also confirmed
// entries. Not every row is a refusal: 68 says that an automatic debit was scheduled, and 69 to 76
// say why one was not, so finding a motive here doesn't by itself mean the title was rejected. The
// codes fill 1 to 99 without a gap. Unlike kRejeicao400, the texts begin with their code. The text
// of 60 holds two CRLF breaks and spans three lines, which matters to anything that shows or
// stores a motive as a single line.
const Motive kRejeicao240[] = {
    {1, "01-Código do Banco Inválido"},
    {2, "02-Código do Registro Detalhe Inválido"},
    {3, "03-Código do Segmento Inválido"},
    {4, "04-Código do Movimento não Permitido p/ Carteira"},
    {5, "05-Código do Movimento Inválido"},
    {6, "06-Tipo/Número de Inscrição do Cedente Inválido"},
    {7, "07-Agência/Conta/DV Inválidos"},
    {8, "08-Nosso Número Inválido"},
    {9, "09-Nosso Número Duplicado"},
    {10, "10-Carteira Inválida"},
    {11, "11-Data de Geração Inválida"},
    {12, "12-Tipo de Documento Inválido"},
    {13, "13-Identif. da Emissão do Bloqueto Inválida"},
    {14, "14-Identif. da Distribuição do Bloqueto Inválida"},
    {15, "15-Características Cobrança Incompatíveis"},
    {16, "16-Data de Vencimento Inválida"},
    {17, "17-Data de Vencimento Anterior à Data de Emissão"},
    {18, "18-Vencimento fora do prazo de operação"},
    {19, "19-Título a Cargo de Bco Correspondentes c/ Vencto Inferior a XX Dias"},
    {20, "20-Valor do Título Inválido"},
    {21, "21-Espécie do Título Inválida"},
    {22, "22-Espécie do Título Não Permitida para a Carteira"},
    {23, "23-Aceite Inválido"},
    {24, "24-Data da Emissão Inválida"},
    {25, "25-Data da Emissão Posterior a Data de Entrada"},
    {26, "26-Código de Juros de Mora Inválido"},
    {27, "27-Valor/Taxa de Juros de Mora Inválido"},
    {28, "28-Código do Desconto Inválido"},
    {29, "29-Valor do Desconto Maior ou Igual ao Valor do Título"},
    {30, "30-Desconto a Conceder Não Confere"},
    {31, "31-Concessão de Desconto - Já Existe Desconto Anterior"},
    {32, "32-Valor do IOF Inválido"},
    {33, "33-Valor do Abatimento Inválido"},
    {34, "34-Valor do Abatimento Maior ou Igual ao Valor do Título"},
    {35, "35-Valor Abatimento a Conceder Não Confere"},
    {36, "36-Concessão de Abatimento - Já Existe Abatimento Anterior"},
    {37, "37-Código para Protesto Inválido"},
    {38, "38-Prazo para Protesto Inválido"},
    {39, "39-Pedido de Protesto Não Permitido para o Título"},
    {40, "40-Título com Ordem de Protesto Emitida"},
    {41, "41-Pedido Cancelamento/Sustação p/ Títulos sem Instrução Protesto"},
    {42, "42-Código para Baixa/Devolução Inválido"},
    {43, "43-Prazo para Baixa/Devolução Inválido"},
    {44, "44-Código da Moeda Inválido"},
    {45, "45-Nome do Sacado Não Informado"},
    {46, "46-Tipo/Número de Inscrição do Sacado Inválidos"},
    {47, "47-Endereço do Sacado Não Informado"},
    {48, "48-CEP Inválido"},
    {49, "49-CEP Sem Praça de Cobrança (Não Localizado)"},
    {50, "50-CEP Referente a um Banco Correspondente"},
    {51, "51-CEP incompatível com a Unidade da Federação"},
    {52, "52-Unidade da Federação Inválida"},
    {53, "53-Tipo/Número de Inscrição do Sacador/Avalista Inválidos"},
    {54, "54-Sacador/Avalista Não Informado"},
    {55, "55-Nosso número no Banco Correspondente Não Informado"},
    {56, "56-Código do Banco Correspondente Não Informado"},
    {57, "57-Código da Multa Inválido"},
    {58, "58-Data da Multa Inválida"},
    {59, "59-Valor/Percentual da Multa Inválido"},
    {60, "60-Movimento para Título Não Cadastrado. Erro genérico para as situações:\r\n"
         "\"Cedente não cadastrado\" ou\r\n"
         "\"Agência Cedente não cadastrada ou desativada\""},
    {61, "61-Alteração da Agência Cobradora/DV Inválida"},
    {62, "62-Tipo de Impressão Inválido"},
    {63, "63-Entrada para Título já Cadastrado"},
    {64, "64-Número da Linha Inválido"},
    {65, "65-Código do Banco para Débito Inválido"},
    {66, "66-Agência/Conta/DV para Débito Inválido"},
    {67, "67-Dados para Débito incompatível com a Identificação da Emissão do Bloqueto"},
    {68, "68-Débito Automático Agendado"},
    {69, "69-Débito Não Agendado - Erro nos Dados da Remessa"},
    {70, "70-Débito Não Agendado - Sacado Não Consta do Cadastro de Autorizante"},
    {71, "71-Débito Não Agendado - Cedente Não Autorizado pelo Sacado"},
    {72, "72-Débito Não Agendado - Cedente Não Participa da Modalidade Débito Automático"},
    {73, "73-Débito Não Agendado - Código de Moeda Diferente de Real (R$)"},
    {74, "74-Débito Não Agendado - Data Vencimento Inválida"},
    {75, "75-Débito Não Agendado, Conforme seu Pedido, Título Não Registrado"},
    {76, "76-Débito Não Agendado, Tipo/Num. Inscrição do Debitado, Inválido"},
    {77, "77-Transferência para Desconto Não Permitida para a Carteira do Título"},
    {78, "78-Data Inferior ou Igual ao Vencimento para Débito Automático"},
    {79, "79-Data Juros de Mora Inválido"},
    {80, "80-Data do Desconto Inválida"},
    {81, "81-Literal REMESSA-TESTE - Válido só p/ fase testes"},
    {82, "82-Literal REMESSA-TESTE - Obrigatório p/ fase testes"},
    {83, "83-Tipo de Serviço Inválido"},
    {84, "84-Valor Mínimo/Percentual Inválido"},
    {85, "85-Valor Máximo/Percentual Inválido"},
    {86, "86-Seu Número Inválido"},
    {87, "87-Tipo de Pagamento Inválido"},
    {88, "88-Quantidade de Pagamentos Inválida"},
    {89, "89-Valor Mínimo Maior que o Valor Máximo"},
    {90, "90-Número da Parcela Inválido"},
    {91, "91-Código de Juros/Multa Incompatível com o Tipo de Pagamento"},
    {92, "92-Mensagem do Segmento S Inválida"},
    {93, "93-E-mail do Sacado Inválido"},
    {94, "94-Identificação do Envio de SMS Inválida"},
    {95, "95-Número do Celular do Sacado Inválido"},
    {96, "96-Reenvio de SMS Inválido"},
    {97, "97-Data Limite de Pagamento Inválida"},
    {98, "98-Prazo de Validade Posterior ao Limite Permitido"},
    {99, "99-Código de DDD inválido"},
};

// Four types point to the same kRejeicao240 array, so an edit to that list changes the wording for
// all of them at once. Example: return code 3 gives toRetornoRegistroRecusado in kRetorno240, this
// table leads from there to kRejeicao240, and motive 9 reads "09-Nosso Número Duplicado". Return
// code 6 gives toRetornoLiquidado and leads to kCanal240, where the same 9 reads "09-Comandada
// Banco". The type has to be resolved before the motive can be read.
const Occurrences::MotiveTable kMotivos240[] = {
    {toRetornoBaixado, kCanal240},
    {toRetornoLiquidado, kCanal240},
    {toRetornoDebitoTarifas, kTarifa240},
    {toRetornoAlteracaoOutrosDadosRejeitada, kRejeicao240},
    {toRetornoInstrucaoRejeitada, kRejeicao240},
    {toRetornoRegistroConfirmado, kRejeicao240},
    {toRetornoRegistroRecusado, kRejeicao240},
};

} // namespace

// Turns an occurrence type into the command code of a CNAB 400 detail. It searches kComandos400
// only, because the CNAB 240 movements number the same requests differently:
// toRemessaConcederAbatimento is 3 here and 4 in kMovimentos240, and toRemessaAlterarVencimento is
// 5 here and 6 there.
QString TTucaCaixaEconomica::comando400(TTucaTipoOcorrencia tipo)
{
    // The result is a pointer to the matching row, or null when the type has no row in the table,
    // so it must be tested before the code is read.
    const Code *row = Occurrences::byTipo({kComandos400}, tipo);
    // A type without a row becomes code 1, with no error raised. The table starts at 2, so 1 can't
    // be confused with a listed command: toRemessaBaixar gives 2, while a type that isn't listed
    // gives 1. A new command therefore needs its row in kComandos400, or it is silently written as
    // the default.
    return Occurrences::codeText(row ? row->code : 1);
}

// Describes a settlement code by the channel's bare name. It doesn't look at the layout in use:
// the names come from kCanais, the CNAB 240 list, whichever file was read last.
QString TTucaCaixaEconomica::CodigoLiquidacao_Descricao(int codLiquidacao) const
{
    // The lookup sits in CaixaCodes and uses no component state, so the same names can be had
    // without a TTucaCaixaEconomica object.
    return CaixaCodes::canalLiquidacao(codLiquidacao);
}

// Finds the name of a settlement channel, without the code in front: 2 gives "Casa Lotérica",
// where kCanal240 has "02-Casa Lotérica". The two lists cover the same codes, 2 to 14, so a
// channel added or renamed in one needs the same change in the other.
QString CaixaCodes::canalLiquidacao(int codigo)
{
    // A linear scan is enough for thirteen rows and doesn't depend on their order. Indexing by the
    // code would be wrong, since the first row holds code 2.
    for (const Motive &c : kCanais) {
        // Codes are unique in the list, so the first match is the answer. The names contain
        // accented letters, and fromUtf8 decodes them correctly only while the literals are
        // compiled as UTF-8.
        if (c.code == codigo)
            return QString::fromUtf8(c.text);
    }
    // Codes outside 2 to 14, including 0 and 1, give a null QString, which also tests as empty.
    // Callers can tell an unknown channel from a named one by isEmpty().
    return QString();
}

// Gives code outside this source access to the CNAB 400 return codes, since kRetorno400 sits in an
// unnamed namespace and can't be named from elsewhere.
Occurrences::Table CaixaCodes::retorno400()
{
    // The array has static storage and lasts until the program ends, so its rows and texts stay
    // valid however long the caller holds the table.
    return kRetorno400;
}

// CNAB 240 counterpart of retorno400(). The caller must choose the one that fits the file's
// layout, because both accept many of the same numbers: 9 is a write-off here and a confirmed data
// change there.
Occurrences::Table CaixaCodes::retorno240()
{
    // Constant data as well: no setup call has to come first, and repeated calls give the same
    // rows.
    return kRetorno240;
}

// Gathers Caixa's tables into one BankCodes value, with the return codes and motives kept apart by
// layout. Each motive table has to travel with the return table of its own layout, since its keys
// are the types which that table produces.
Occurrences::BankCodes CaixaCodes::tabelas()
{
    // Designated initializers must follow the order in which BankCodes declares its fields, so a
    // new entry goes in its declared place, not at the end. Both instrucoes and remessa receive
    // kMovimentos240, whose rows have a null text and so offer a code and a type but no
    // description. kComandos400 isn't passed on: the CNAB 400 commands are reached through
    // comando400(), which brings its own fallback of 1. The value given for an unknown code is
    // toTipoOcorrenciaNenhum, a type that no row in these tables uses, so it can't be mistaken for
    // a listed occurrence.
    return {.retorno400 = kRetorno400,
            .retorno240 = kRetorno240,
            .codigoDesconhecido = toTipoOcorrenciaNenhum,
            .instrucoes = kMovimentos240,
            .remessa = kMovimentos240,
            .motivos400 = kMotivos400,
            .motivos240 = kMotivos240};
}
