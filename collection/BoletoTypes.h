/*
 * Defines the enumerations for banks, instructions, charges and printing, in which an enumerator's
 * position is its value, so inserting, removing or reordering one changes what an exchanged number
 * means. The short enumerations are written by hand and take one byte each. The occurrence
 * enumeration is expanded from a single macro list, and the same list, expanded again as strings,
 * fills the table behind TipoOcorrenciaNome(), which keeps names and ordinals in step.
 * Compile-time checks pin three landmarks of that list: its length, its first return occurrence
 * and its "none" value.
 */
#pragma once

#include <QString>
#include <cstdint>

// The vocabulary shared by the boleto component and every bank layout. Values keep their
// declaration order: ordinals travel in the INI exchange and pick the bank layout.

enum class TTucaTipoCobranca : uint8_t {
    // With cobNenhum at 0, the banks run from cobBancoDoBrasil = 1 to cobCitiBank = 28. A new bank
    // goes after cobCitiBank: one inserted after cobItau (6) would move cobBancoMercantil from 7
    // to 8, and a 7 written earlier would then name the wrong bank.
    cobNenhum, cobBancoDoBrasil, cobSantander, cobCaixaEconomica, cobCaixaSicob, cobBradesco,
    cobItau, cobBancoMercantil, cobSicred, cobBancoob, cobBanrisul, cobBanestes, cobHSBC,
    // Combined names are entries of their own: cobBradescoSICOOB is 16 while cobBradesco is 5, so
    // a test for one does not match the other.
    cobBancoDoNordeste, cobBRB, cobBicBanco, cobBradescoSICOOB, cobBancoSafra, cobSafraBradesco,
    cobBancoCECRED, cobBancoDaAmazonia, cobBancoDoBrasilSICOOB, cobUniprime, cobUnicredRS,
    cobBanese, cobCrediSIS, cobUnicredES, cobBancoCresolSCRS, cobCitiBank
};
// One past the last ordinal, 28 + 1 = 29, so a valid ordinal n satisfies 0 <= n < 29. The
// expression names cobCitiBank: when a bank is appended it must name the new last one, or a range
// check against this count would refuse that bank.
constexpr int kTipoCobrancaCount = int(TTucaTipoCobranca::cobCitiBank) + 1;

// Ordinals 0 to 7. Zero means no discount, so a value-initialized variable grants none, while
// cancelling a discount is a separate value at the other end, 7.
enum class TTucaTipoDesconto : uint8_t {
    tdNaoConcederDesconto, tdValorFixoAteDataInformada, tdPercentualAteDataInformada,
    // The four early-payment kinds alternate calendar days (DiaCorrido) and working days
    // (DiaUtil): 3 and 4 are amounts, 5 and 6 are percentages of the face value.
    tdValorAntecipacaoDiaCorrido, tdValorAntecipacaoDiaUtil,
    tdPercentualSobreValorNominalDiaCorrido, tdPercentualSobreValorNominalDiaUtil,
    tdCancelamentoDesconto
};
// The digits in the names are the CNAB record lengths, not the values: int(c400) is 0 and
// int(c240) is 1. Code that needs the length has to map it, not cast it.
enum class TTucaLayoutRemessa : uint8_t { c400, c240 };
// Who issues the boleto, 0 to 3. TTucaCedente starts with tbCliEmite, the zero value, so issue by
// the bank has to be chosen explicitly.
enum class TTucaResponEmissao : uint8_t {
    tbCliEmite, tbBancoEmite, tbBancoReemite, tbBancoNaoReemite
};
// Ordinals 0 to 4, with tcSimples as the payee's initial value. TTucaTipoCarteira also has a
// "simples" value, but it is a separate type: TTucaCedente holds one field of each, and setting
// one does not change the other.
enum class TTucaCaracTitulo : uint8_t {
    tcSimples, tcVinculada, tcCaucionada, tcDescontada, tcVendor
};
// pFisica is the value that selects the CPF check in TTucaCedente::setCNPJCPF(); the other values
// take the CNPJ branch. The alias below names this same type, so the compiler does not enforce its
// narrower range and callers must keep to the first two values.
enum class TTucaPessoa : uint8_t { pFisica, pJuridica, pOutras };
// The payee is a natural or a legal person only (pFisica .. pJuridica of TTucaPessoa).
using TTucaPessoaCedente = TTucaPessoa;
// Yes comes first, so atSim is 0 and atNao is 1, the reverse of a bool. Converting a bool by cast
// would swap them: true becomes 1, which is atNao. Choose the enumerator with a condition instead.
enum class TTucaAceiteTitulo : uint8_t { atSim, atNao };
// Calendar days are 0 and working days 1, the same order as the DiaCorrido and DiaUtil pairs of
// TTucaTipoDesconto, although the ordinals there start at 3.
enum class TTucaTipoDiasIntrucao : uint8_t { diCorridos, diUteis };
// The carnê is 0 here but 1 in TTucaBolLayOut, where lPadrao is 0. Casting between the two
// enumerations would therefore exchange the carnê and the ordinary print.
enum class TTucaTipoImpressao : uint8_t { tipCarne, tipNormal };
// TTucaCedente starts with tctSimples, the zero value; a registered portfolio has to be set
// explicitly.
enum class TTucaTipoCarteira : uint8_t { tctSimples, tctRegistrada, tctEletronica };
// Sending by the bank has two values, tceBanco = 1 and tceBancoEmail = 2, so a test for "the bank
// sends it" must accept both.
enum class TTucaCarteiraEnvio : uint8_t { tceCedente, tceBanco, tceBancoEmail };
// A coarser code than TTucaTipoDesconto: only none (0) and a fixed amount (1) exist here. The
// percentage and early-payment kinds, 2 to 6 there, have no counterpart, so a cast from that type
// is not a conversion.
enum class TTucaCodigoDesconto : uint8_t { cdSemDesconto, cdValorFixo };
// The exempt value is cjIsento = 2, not zero. A value-initialized variable is cjValorDia, an
// amount per day, so "no interest" must be set explicitly.
enum class TTucaCodigoJuros : uint8_t {
    cjValorDia, cjTaxaMensal, cjIsento, cjValorMensal, cjTaxaDiaria
};
// Both values describe how a fine is expressed, and neither means "no fine". Zero is cmValorFixo,
// so the absence of a fine cannot be read from this code alone.
enum class TTucaCodigoMulta : uint8_t { cmValorFixo, cmPercentual };
// cnNenhum = 0 gives no instruction at all, which differs from the explicit refusals
// cnNaoProtestar = 3 and cnNaoNegativar = 5. A check for "do not protest" that tests only for zero
// would miss 3.
enum class TTucaCodigoNegativacao : uint8_t {
    // Protest has separate values for calendar days (1) and working days (2), so code that asks
    // whether to protest must test both.
    cnNenhum, cnProtestarCorrido, cnProtestarUteis, cnNaoProtestar, cnNegativar, cnNaoNegativar
};
// Ordinals 0 to 6. The digit in lPadraoEntrega2 belongs to the name: its value is 5, while 2 is
// lFatura.
enum class TTucaBolLayOut : uint8_t {
    lPadrao, lCarne, lFatura, lPadraoEntrega, lReciboTopo, lPadraoEntrega2, lFaturaDetal
};
// fiNenhum = 0 selects no output format; the formats proper are 1 to 3.
enum class TTucaBoletoFCFiltro : uint8_t { fiNenhum, fiPDF, fiHTML, fiJPG };

// Remittance instructions (toRemessa...), return occurrences (toRetorno...), "no occurrence"
// and the credit-bureau returns, in their fixed order. The list is declared once here; the
// enumeration and the identifier texts (INI exchange, remittance occurrence texts) come from it.
#define BRENTA_TUCA_TIPO_OCORRENCIA(X) \
    X(toRemessaRegistrar) X(toRemessaBaixar) X(toRemessaDebitarEmConta) \
    X(toRemessaConcederAbatimento) X(toRemessaCancelarAbatimento) X(toRemessaConcederDesconto) \
    X(toRemessaCancelarDesconto) X(toRemessaAlterarVencimento) \
    X(toRemessaAlterarVencimentoSustarProtesto) X(toRemessaProtestar) \
    X(toRemessaSustarProtesto) X(toRemessaCancelarInstrucaoProtestoBaixa) \
    X(toRemessaCancelarInstrucaoProtesto) X(toRemessaDispensarJuros) \
    X(toRemessaAlterarNomeEnderecoSacado) X(toRemessaAlterarNumeroControle) \
    X(toRemessaOutrasOcorrencias) X(toRemessaAlterarControleParticipante) \
    X(toRemessaAlterarSeuNumero) X(toRemessaTransfCessaoCreditoIDProd10) \
    X(toRemessaTransferenciaCarteira) X(toRemessaDevTransferenciaCarteira) \
    X(toRemessaDesagendarDebitoAutomatico) X(toRemessaAcertarRateioCredito) \
    X(toRemessaCancelarRateioCredito) X(toRemessaAlterarUsoEmpresa) X(toRemessaNaoProtestar) \
    X(toRemessaProtestoFinsFalimentares) X(toRemessaBaixaporPagtoDiretoCedente) \
    X(toRemessaCancelarInstrucao) X(toRemessaAlterarVencSustarProtesto) \
    X(toRemessaCedenteDiscordaSacado) X(toRemessaCedenteSolicitaDispensaJuros) \
    X(toRemessaOutrasAlteracoes) X(toRemessaAlterarModalidade) \
    X(toRemessaAlterarExclusivoCliente) X(toRemessaNaoCobrarJurosMora) \
    X(toRemessaCobrarJurosMora) X(toRemessaAlterarValorTitulo) \
    X(toRemessaExcluirSacadorAvalista) X(toRemessaAlterarNumeroDiasProtesto) \
    X(toRemessaAlterarPrazoProtesto) X(toRemessaAlterarPrazoDevolucao) \
    X(toRemessaAlterarOutrosDados) X(toRemessaAlterarDadosEmissaoBloqueto) \
    X(toRemessaAlterarProtestoDevolucao) X(toRemessaAlterarDevolucaoProtesto) \
    X(toRemessaNegativacaoSerasa) X(toRemessaExcluirNegativacaoSerasa) \
    X(toRemessaAlterarJurosMora) X(toRemessaAlterarMulta) X(toRemessaDispensarMulta) \
    X(toRemessaAlterarDesconto) X(toRemessaNaoConcederDesconto) \
    X(toRemessaAlterarValorAbatimento) X(toRemessaAlterarPrazoLimiteRecebimento) \
    X(toRemessaDispensarPrazoLimiteRecebimento) X(toRemessaAlterarNumeroTituloBeneficiario) \
    X(toRemessaAlterarDadosPagador) X(toRemessaAlterarDadosSacadorAvalista) \
    X(toRemessaRecusaAlegacaoPagador) X(toRemessaAlterarDadosRateioCredito) \
    X(toRemessaPedidoCancelamentoDadosRateioCredito) \
    X(toRemessaPedidoDesagendamentoDebietoAutom) X(toRemessaAlterarEspecieTitulo) \
    X(toRemessaAlterarContratoCobran) X(toRemessaNegativacaoSemProtesto) \
    X(toRemessaBaixaTituloNegativadoSemProtesto) X(toRemessaAlterarValorMinimo) \
    X(toRemessaAlterarValorMaximo) X(toRemessaExcluirNegativacaoSerasaBaixar) \
    X(toRetornoAbatimentoCancelado) X(toRetornoAbatimentoConcedido) \
    X(toRetornoAcertoControleParticipante) X(toRetornoAcertoDadosRateioCredito) \
    X(toRetornoAcertoDepositaria) X(toRetornoAguardandoAutorizacaoProtestoEdital) \
    X(toRetornoAlegacaoDoSacado) X(toRetornoAlteracaoDadosBaixa) \
    X(toRetornoAlteracaoDadosNovaEntrada) X(toRetornoAlteracaoDadosRejeitados) \
    X(toRetornoAlteracaoDataEmissao) X(toRetornoAlteracaoEspecie) \
    X(toRetornoAlteracaoInstrucao) X(toRetornoAlteracaoOpcaoDevolucaoParaProtestoConfirmada) \
    X(toRetornoAlteracaoOpcaoProtestoParaDevolucaoConfirmada) \
    X(toRetornoAlteracaoOutrosDadosRejeitada) X(toRetornoAlteracaoReemissaoBloquetoConfirmada) \
    X(toRetornoAlteracaoSeuNumero) X(toRetornoAlteracaoUsoCedente) \
    X(toRetornoAlterarDataDesconto) X(toRetornoAlterarPrazoLimiteRecebimento) \
    X(toRetornoAlterarSacadorAvalista) X(toRetornoBaixaAutomatica) \
    X(toRetornoBaixaCreditoCCAtravesSispag) \
    X(toRetornoBaixaCreditoCCAtravesSispagSemTituloCorresp) X(toRetornoBaixado) \
    X(toRetornoBaixadoFrancoPagamento) X(toRetornoBaixadoInstAgencia) \
    X(toRetornoBaixadoPorDevolucao) X(toRetornoBaixadoViaArquivo) \
    X(toRetornoBaixaLiquidadoEdital) X(toRetornoBaixaManualConfirmada) \
    X(toRetornoBaixaOuLiquidacaoEstornada) X(toRetornoBaixaPorProtesto) \
    X(toRetornoBaixaPorTerSidoLiquidado) X(toRetornoBaixaRejeitada) X(toRetornoBaixaSimples) \
    X(toRetornoBaixaSolicitada) X(toRetornoBaixaTituloNegativadoSemProtesto) \
    X(toRetornoBaixaTransferenciaParaDesconto) X(toRetornoCancelamentoDadosRateio) \
    X(toRetornoChequeCompensado) X(toRetornoChequeDevolvido) \
    X(toRetornoChequePendenteCompensacao) X(toRetornoCobrancaContratual) \
    X(toRetornoCobrancaCreditar) X(toRetornoComandoRecusado) \
    X(toRetornoConfCancelamentoNegativacaoExpressaTarifa) \
    X(toRetornoConfEntradaNegativacaoExpressaTarifa) \
    X(toRetornoConfExclusaoEntradaNegativacaoExpressaPorLiquidacaoTarifa) \
    X(toRetornoConfInstrucaoTransferenciaCarteiraModalidadeCobranca) \
    X(toRetornoConfirmacaoAlteracaoBancoSacado) X(toRetornoConfirmacaoAlteracaoJurosMora) \
    X(toRetornoConfirmacaoEmailSMS) X(toRetornoConfirmacaoEntradaCobrancaSimples) \
    X(toRetornoConfirmacaoExclusaoBancoSacado) X(toRetornoConfirmacaoInclusaoBancoSacado) \
    X(toRetornoConfirmacaoPedidoExclNegativacao) X(toRetornoConfirmacaoRecebPedidoNegativacao) \
    X(toRetornoConfirmaRecebimentoInstrucaoNaoNegativar) \
    X(toRetornoConfRecebimentoInstCancelamentoNegativacaoExpressa) \
    X(toRetornoConfRecebimentoInstEntradaNegativacaoExpressa) \
    X(toRetornoConfRecebimentoInstExclusaoEntradaNegativacaoExpressa) \
    X(toRetornoCustasCartorio) X(toRetornoCustasCartorioDistribuidor) X(toRetornoCustasEdital) \
    X(toRetornoCustasIrregularidade) X(toRetornoCustasProtesto) X(toRetornoCustasSustacao) \
    X(toRetornoCustasSustacaoJudicial) X(toRetornoDadosAlterados) \
    X(toRetornoDebitoCustasAntecipadas) X(toRetornoDebitoDiretoAutorizado) \
    X(toRetornoDebitoDiretoNaoAutorizado) X(toRetornoDebitoEmConta) \
    X(toRetornoDebitoMensalTarifaAvisoMovimentacaoTitulos) \
    X(toRetornoDebitoMensalTarifasExtradoPosicao) \
    X(toRetornoDebitoMensalTarifasManutencaoTitulosVencidos) \
    X(toRetornoDebitoMensalTarifasOutrasInstrucoes) \
    X(toRetornoDebitoMensalTarifasOutrasOcorrencias) X(toRetornoDebitoMensalTarifasProtestos) \
    X(toRetornoDebitoMensalTarifasSustacaoProtestos) X(toRetornoDebitoTarifas) \
    X(toRetornoDesagendamentoDebitoAutomatico) X(toRetornoDescontoCancelado) \
    X(toRetornoDescontoConcedido) X(toRetornoDescontoRetificado) X(toRetornoDespesaCartorio) \
    X(toRetornoDespesasProtesto) X(toRetornoDespesasSustacaoProtesto) \
    X(toRetornoDevolvidoPeloCartorio) X(toRetornoDispensarIndexador) \
    X(toRetornoDispensarPrazoLimiteRecebimento) X(toRetornoEmailSMSRejeitado) \
    X(toRetornoEmissaoBloquetoBancoSacado) X(toRetornoEncaminhadoACartorio) \
    X(toRetornoEnderecoSacadoAlterado) X(toRetornoEntradaBorderoManual) \
    X(toRetornoEntradaConfirmadaRateioCredito) X(toRetornoEntradaEmCartorio) \
    X(toRetornoEntradaRegistradaAguardandoAvaliacao) X(toRetornoEntradaRejeitaCEPIrregular) \
    X(toRetornoEntradaRejeitadaCarne) X(toRetornoEntradaTituloBancoSacadoRejeitada) \
    X(toRetornoEqualizacaoVendor) X(toRetornoEstornoBaixaLiquidacao) \
    X(toRetornoEstornoPagamento) X(toRetornoEstornoProtesto) X(toRetornoInstrucaoCancelada) \
    X(toRetornoInstrucaoNegativacaoExpressaRejeitada) \
    X(toRetornoInstrucaoProtestoRejeitadaSustadaOuPendente) X(toRetornoInstrucaoRejeitada) \
    X(toRetornoIOFInvalido) X(toRetornoJurosDispensados) X(toRetornoLiquidado) \
    X(toRetornoLiquidadoAposBaixaOuNaoRegistro) X(toRetornoLiquidadoEmCartorio) \
    X(toRetornoLiquidadoParcialmente) X(toRetornoLiquidadoPorConta) \
    X(toRetornoLiquidadoSaldoRestante) X(toRetornoLiquidadoSemRegistro) \
    X(toRetornoManutencaoBancoSacadoRejeitada) X(toRetornoManutencaoSacadoRejeitada) \
    X(toRetornoManutencaoTituloVencido) X(toRetornoNegativacaoExpressaInformacional) \
    X(toRetornoNomeSacadoAlterado) X(toRetornoOcorrenciasDoSacado) \
    X(toRetornoOutrasOcorrencias) X(toRetornoOutrasTarifasAlteracao) X(toRetornoPagadorDDA) \
    X(toRetornoPrazoDevolucaoAlterado) X(toRetornoPrazoProtestoAlterado) \
    X(toRetornoProtestado) X(toRetornoProtestoImediatoFalencia) \
    X(toRetornoProtestoOuSustacaoEstornado) X(toRetornoProtestoSustado) \
    X(toRetornoRecebimentoInstrucaoAlterarDados) \
    X(toRetornoRecebimentoInstrucaoAlterarEnderecoSacado) \
    X(toRetornoRecebimentoInstrucaoAlterarJuros) \
    X(toRetornoRecebimentoInstrucaoAlterarNomeSacado) \
    X(toRetornoRecebimentoInstrucaoAlterarTipoCobranca) \
    X(toRetornoRecebimentoInstrucaoAlterarValorTitulo) \
    X(toRetornoRecebimentoInstrucaoAlterarVencimento) X(toRetornoRecebimentoInstrucaoBaixar) \
    X(toRetornoRecebimentoInstrucaoCancelarAbatimento) \
    X(toRetornoRecebimentoInstrucaoCancelarDesconto) \
    X(toRetornoRecebimentoInstrucaoConcederAbatimento) \
    X(toRetornoRecebimentoInstrucaoConcederDesconto) \
    X(toRetornoRecebimentoInstrucaoDispensarJuros) \
    X(toRetornoRecebimentoInstrucaoNaoProtestar) X(toRetornoRecebimentoInstrucaoProtestar) \
    X(toRetornoRecebimentoInstrucaoSustarProtesto) \
    X(toRetornoReembolsoDevolucaoDescontoVendor) X(toRetornoReembolsoNaoEfetuado) \
    X(toRetornoReembolsoTransferenciaDescontoVendor) X(toRetornoRegistroConfirmado) \
    X(toRetornoRegistroRecusado) X(toRetornoRelacaoDeTitulos) X(toRetornoRemessaRejeitada) \
    X(toRetornoReservado) X(toRetornoRetiradoDeCartorio) \
    X(toRetornoSegundaViaInstrumentoProtesto) \
    X(toRetornoSegundaViaInstrumentoProtestoCartorio) \
    X(toRetornoSolicitacaoImpressaoTituloConfirmada) X(toRetornoSustacaoEnvioCartorio) \
    X(toRetornoSustadoJudicial) X(toRetornoTarifaAvisoCobranca) \
    X(toRetornoTarifaDeManutencaoDeTitulosVencidos) X(toRetornoTarifaDeRelacaoDasLiquidacoes) \
    X(toRetornoTarifaEmailCobrancaAtivaEletronica) \
    X(toRetornoTarifaEmissaoAvisoMovimentacaoTitulos) \
    X(toRetornoTarifaEmissaoBoletoEnvioDuplicata) X(toRetornoTarifaExtratoPosicao) \
    X(toRetornoTarifaInstrucao) X(toRetornoTarifaMensalBaixasBancosCorrespCarteira) \
    X(toRetornoTarifaMensalBaixasCarteira) X(toRetornoTarifaMensalCancelamentoNegativacaoExpressa) \
    X(toRetornoTarifaMensalEmailCobrancaAtivaEletronica) \
    X(toRetornoTarifaMensalEmissaoBoletoEnvioDuplicata) \
    X(toRetornoTarifaMensalExclusaoEntradaNegativacaoExpressa) \
    X(toRetornoTarifaMensalExclusaoNegativacaoExpressaPorLiquidacao) \
    X(toRetornoTarifaMensalLiquidacoesBancosCorrespCarteira) \
    X(toRetornoTarifaMensalLiquidacoesCarteira) \
    X(toRetornoTarifaMensalPorBoletoAte03EnvioCobrancaAtivaEletronica) \
    X(toRetornoTarifaMensalRefEntradasBancosCorrespCarteira) \
    X(toRetornoTarifaMensalSMSCobrancaAtivaEletronica) X(toRetornoTarifaOcorrencias) \
    X(toRetornoTarifaPorBoletoAte03EnvioCobrancaAtivaEletronica) \
    X(toRetornoTarifaSMSCobrancaAtivaEletronica) X(toRetornoTipoCobrancaAlterado) \
    X(toRetornoTituloDDANaoReconhecidoPagador) X(toRetornoTituloDDAReconhecidoPagador) \
    X(toRetornoTituloDDARecusadoCIP) X(toRetornoTituloEmSer) X(toRetornoTituloJaBaixado) \
    X(toRetornoTituloNaoExiste) X(toRetornoTituloPagamentoCancelado) \
    X(toRetornoTituloPagoEmCheque) X(toRetornoTituloSustadoJudicialmente) \
    X(toRetornoTransferenciaCarteira) X(toRetornoTransferenciaCarteiraBaixa) \
    X(toRetornoTransferenciaCarteiraEntrada) X(toRetornoTransferenciaCedente) \
    X(toRetornoTransitoPagoCartorio) X(toRetornoVencimentoAlterado) \
    X(toRetornoRejeicaoSacado) X(toRetornoAceiteSacado) X(toRetornoLiquidadoOnLine) \
    X(toRetornoEstornoLiquidacaoOnLine) X(toRetornoConfirmacaoAlteracaoValorNominal) \
    X(toRetornoConfirmacaoAlteracaoValorpercentualMinimoMaximo) X(toTipoOcorrenciaNenhum) \
    X(toRetornoConfRecPedidoNegativacao) X(toRetornoConfRecPedidoExclusaoNegativacao) \
    X(toRetornoConfEntradaNegativacao) X(toRetornoEntradaNegativacaoRejeitada) \
    X(toRetornoConfExclusaoNegativacao) X(toRetornoExclusaoNegativacaoRejeitada) \
    X(toRetornoExcusaoNegativacaoOutrosMotivos) X(toRetornoOcorrenciaInfOutrosMotivos)

// Sixteen bits are needed because the 291 values run up to 290, beyond the 255 that a byte holds.
// A value-initialized variable is toRemessaRegistrar, a real instruction, so "no occurrence" has
// to be assigned as toTipoOcorrenciaNenhum.
enum class TTucaTipoOcorrencia : uint16_t {
#define BRENTA_TUCA_ENUM_VALUE(name) name,
    // Each X(name) becomes "name,", numbered from 0 in list order; the comma after the last one is
    // legal in an enumeration. The helper macro is undefined right after use, which leaves the
    // list free to be expanded with another helper, as the name table does.
    BRENTA_TUCA_TIPO_OCORRENCIA(BRENTA_TUCA_ENUM_VALUE)
#undef BRENTA_TUCA_ENUM_VALUE
};
// Taken from the last enumerator, 290 + 1 = 291. If an occurrence is appended to the list, this
// must name the new last one; otherwise the name table has 292 entries against a count of 291 and
// its static_assert stops the build.
constexpr int kTipoOcorrenciaCount =
    int(TTucaTipoOcorrencia::toRetornoOcorrenciaInfOutrosMotivos) + 1;
// Catches an entry added or removed anywhere before the last one. Exchanging two neighbours inside
// the same group keeps the count and both landmarks below, so these checks do not notice it, yet
// the two ordinals trade meanings.
static_assert(kTipoOcorrenciaCount == 291);
// The "none" value is neither zero nor last: eight credit-bureau returns follow it, 283 to 290. A
// test such as "greater than none" therefore does not mean invalid; compare for equality with this
// enumerator.
static_assert(int(TTucaTipoOcorrencia::toTipoOcorrenciaNenhum) == 282);
// The remittance instructions fill 0 to 70 and the returns start here. An instruction added at the
// end of its own group would move this to 72 and shift every later ordinal, which is why the build
// stops on it.
static_assert(int(TTucaTipoOcorrencia::toRetornoAbatimentoCancelado) == 71);

// The identifier of an occurrence as written in code ("toRetornoLiquidado").
QString TipoOcorrenciaNome(TTucaTipoOcorrencia tipo);
