/*
 * Holds the codes of fiscal events, payments and related fields and converts them to and from
 * enumeration values. Events are kept by position: the row index is the ordinal, and eventCodes
 * hands the code column to the list functions. The other coded fields use row tables that pair
 * value and code, some with a display text. Schema names are matched by position too, but their
 * reader throws on an unknown name, while the code readers clear ok and return the fallback value.
 */
#include "dfe/model/EventCodeTables.h"

#include "dfe/model/CodeTableHelpers.h"
#include "platform/Exceptions.h"

#include <array>

using namespace CodeTable;

namespace {

// One code and one name per ordinal of TpcnTpEvento. Two events share "110112": reading it
// gives the lower ordinal (teEncerramento).
struct EventoRow
{
    // Not unique, so a code read back may give another ordinal than the one written; nome still
    // tells such events apart.
    const char *code;
    const char *nome;
};

// Position is meaning here: "210200" at index 3 is ordinal 3. Unlisted text reads as the first
// row, so NaoMapeado has to stay there.
constexpr EventoRow kEventos[] = {
    {"-99999", "NaoMapeado"}, {"110110", "CCe"}, {"110111", "Cancelamento"},
    {"210200", "ManifDestConfirmacao"}, {"210210", "ManifDestCiencia"},
    {"210220", "ManifDestDesconhecimento"}, {"210240", "ManifDestOperNaoRealizada"},
    {"110112", "Encerramento"}, {"110113", "EPEC"}, {"110114", "InclusaoCondutor"},
    {"110160", "MultiModal"}, {"310620", "RegistroPassagem"},
    {"510620", "RegistroPassagemBRId"}, {"110140", "EPECNFe"}, {"610600", "RegistroCTe"},
    {"610501", "RegistroPassagemNFeCancelado"}, {"610550", "RegistroPassagemNFeRFID"},
    {"610601", "CTeCancelado"}, {"610611", "MDFeCancelado"}, {"990900", "VistoriaSuframa"},
    {"111500", "PedProrrog1"}, {"111501", "PedProrrog2"}, {"111502", "CanPedProrrog1"},
    {"111503", "CanPedProrrog2"}, {"411500", "EventoFiscoPP1"}, {"411501", "EventoFiscoPP2"},
    {"411502", "EventoFiscoCPP1"}, {"411503", "EventoFiscoCPP2"},
    {"610500", "RegistroPassagemNFe"}, {"990910", "ConfInternalizacao"},
    {"000000", "CTeAutorizado"}, {"610610", "MDFeAutorizado"}, {"610110", "PrestDesacordo"},
    {"110170", "GTV"}, {"310610", "MDFeAutorizado2"}, {"110115", "NaoEmbarque"},
    {"310611", "MDFeCancelado2"}, {"610614", "MDFeAutorizadoComCTe"},
    {"610510", "RegPasNfeProMDFe"}, {"610514", "RegPasNfeProMDFeCte"},
    {"610554", "RegPasAutMDFeComCte"}, {"610615", "CancelamentoMDFeAutComCTe"},
    {"790700", "AverbacaoExportacao"}, {"240130", "AutCteComplementar"},
    {"240131", "CancCteComplementar"}, {"240140", "CTeSubstituicao"},
    {"240150", "CTeAnulacao"}, {"240160", "LiberacaoEPEC"}, {"240170", "LiberacaoPrazoCanc"},
    {"440130", "AutorizadoRedespacho"}, {"440140", "AutorizadoRedespIntermed"},
    {"440150", "AutorizadoSubcontratacao"}, {"440160", "AutorizadoServMultimodal"},
    {"110112", "CancelamentoPorSubstituicao"}, {"110116", "AlteracaoPoltrona"},
};
// Catches a row added or dropped without its enumeration value. It compares the count alone, so
// two swapped rows would still compile.
static_assert(std::size(kEventos) == teAlteracaoPoltrona + 1);

const std::array<const char *, std::size(kEventos)> &eventCodes()
{
    // The list functions need a plain array of codes, so the column is copied out once, on the
    // first call. Being static, the array outlives each span made over it.
    static const auto codes = [] {
        std::array<const char *, std::size(kEventos)> out{};
        for (std::size_t i = 0; i < out.size(); ++i)
            out[i] = kEventos[i].code;
        return out;
    }();
    return codes;
}

// "01" to "05" are followed by "10", so the ordinal of fpValeAlimentacao, say, cannot be turned
// into its code by arithmetic.
constexpr CodeRow<TpcnFormaPagamento> kFormaPagamento[] = {
    {fpDinheiro, "01", "Dinheiro"}, {fpCheque, "02", "Cheque"},
    {fpCartaoCredito, "03", "Cartão de Crédito"}, {fpCartaoDebito, "04", "Cartão de Débito"},
    {fpCreditoLoja, "05", "Crédito Loja"}, {fpValeAlimentacao, "10", "Vale Alimentação"},
    {fpValeRefeicao, "11", "Vale Refeição"}, {fpValePresente, "12", "Vale Presente"},
    {fpValeCombustivel, "13", "Vale Combustível"},
    {fpDuplicataMercantil, "14", "Duplicata Mercantil"},
    {fpBoletoBancario, "15", "Boleto Bancário"}, {fpSemPagamento, "90", "Sem Pagamento"},
    {fpOutro, "99", "Outro"},
};
constexpr CodeRow<TpcnBandeiraCartao> kBandeiraCartao[] = {
    {bcVisa, "01", "Visa"}, {bcMasterCard, "02", "MasterCard"},
    {bcAmericanExpress, "03", "AmericanExpress"}, {bcSorocred, "04", "Sorocred"},
    {bcDinersClub, "05", "Diners Club"}, {bcElo, "06", "Elo"}, {bcHipercard, "07", "Hipercard"},
    {bcAura, "08", "Aura"}, {bcCabal, "09", "Cabal"}, {bcOutros, "99", "Outros"},
};
// Shares its codes with kFormaPagamento but lacks "14", "15" and "90"; those read here as
// mpDinheiro with ok false.
constexpr CodeRow<TpcnCodigoMP> kCodigoMP[] = {
    {mpDinheiro, "01", "Dinheiro"}, {mpCheque, "02", "Cheque"},
    {mpCartaodeCredito, "03", "Cartão de Crédito"},
    {mpCartaodeDebito, "04", "Cartão de Débito"}, {mpCreditoLoja, "05", "Crédito Loja"},
    {mpValeAlimentacao, "10", "Vale Alimentação"}, {mpValeRefeicao, "11", "Vale Refeição"},
    {mpValePresente, "12", "Vale Presente"}, {mpValeCombustivel, "13", "Vale Combustível"},
    {mpOutros, "99", "Outros"},
};
constexpr CodeRow<TtpIntegra> ktpIntegra[] = {
    {tiNaoInformado, ""}, {tiPagIntegrado, "1"}, {tiPagNaoIntegrado, "2"},
};
// "4" is not a listed code: it reads as taEmpresaEmitente with ok false.
constexpr CodeRow<TpcnTipoAutor> kTipoAutor[] = {
    {taEmpresaEmitente, "1"}, {taEmpresaDestinataria, "2"}, {taEmpresa, "3"}, {taFisco, "5"},
    {taRFB, "6"}, {taOutros, "9"},
};
constexpr CodeRow<TpcnIndOperacao> kIndOperacao[] = {
    {ioConsultaCSC, "1"}, {ioNovoCSC, "2"}, {ioRevogaCSC, "3"},
};
constexpr CodeRow<TSituacaoDFe> kSituacaoDFe[] = {
    {snAutorizado, "1"}, {snDenegado, "2"}, {snCancelado, "3"}, {snEncerrado, "4"},
};
// The leading zero is part of the code. "1" matches no row and gives mdRodoviario, the same value
// as "01", so only ok tells them apart.
constexpr CodeRow<TpcteModal> kModal[] = {
    {mdRodoviario, "01"}, {mdAereo, "02"}, {mdAquaviario, "03"}, {mdFerroviario, "04"},
    {mdDutoviario, "05"}, {mdMultimodal, "06"},
};
constexpr CodeRow<TpcnTipoNFe> kTipoNFe[] = {{tnEntrada, "0"}, {tnSaida, "1"}};

// Value names of TSchemaDFe, in declaration order.
constexpr const char *kSchemaDFeNomes[] = {
    "schresNFe", "schresEvento", "schprocNFe", "schprocEventoNFe", "schresCTe", "schprocCTe",
    "schprocCTeOS", "schprocEventoCTe", "schresMDFe", "schprocMDFe", "schprocEventoMDFe",
    "schresBPe", "schprocBPe", "schprocEventoBPe",
};
// Holds the name list to the enumeration's length, because StrToSchemaDFe casts a list index
// straight to TSchemaDFe.
static_assert(std::size(kSchemaDFeNomes) == schprocEventoBPe + 1);

} // namespace

QString TpEventoToStr(TpcnTpEvento v) { return EnumToStrByList(v, eventCodes()); }
TpcnTpEvento StrToTpEvento(bool &ok, const QString &s)
{
    // The cast stays within the enumeration, since the index is either that of a row or 0 when
    // nothing matched.
    return TpcnTpEvento(StrToEnumByList(ok, s, eventCodes()));
}
QString TpEventoToNome(TpcnTpEvento v)
{
    // The bounds are tested because v indexes the table directly and could come from a cast
    // integer; such a value gets an empty name.
    if (v < 0 || std::size_t(v) >= std::size(kEventos))
        return QString();
    return QString::fromLatin1(kEventos[v].nome);
}

CODE_TABLE_FUNCTIONS(FormaPagamento, TpcnFormaPagamento, kFormaPagamento)
QString FormaPagamentoToDescricao(TpcnFormaPagamento v) { return description(v, kFormaPagamento); }
CODE_TABLE_FUNCTIONS(BandeiraCartao, TpcnBandeiraCartao, kBandeiraCartao)
QString BandeiraCartaoToDescricao(TpcnBandeiraCartao v) { return description(v, kBandeiraCartao); }
CODE_TABLE_FUNCTIONS(CodigoMP, TpcnCodigoMP, kCodigoMP)
QString CodigoMPToDescricao(TpcnCodigoMP v) { return description(v, kCodigoMP); }
CODE_TABLE_FUNCTIONS(tpIntegra, TtpIntegra, ktpIntegra)
CODE_TABLE_FUNCTIONS(TipoAutor, TpcnTipoAutor, kTipoAutor)
CODE_TABLE_FUNCTIONS(IndOperacao, TpcnIndOperacao, kIndOperacao)
TSituacaoDFe StrToSituacaoDFe(bool &ok, const QString &s) { return fromStr(ok, s, kSituacaoDFe); }
// mdRodoviario is both the value of "01" and the fallback, so callers must test ok.
TpcteModal StrToModal(bool &ok, const QString &s) { return fromStr(ok, s, kModal); }
CODE_TABLE_FUNCTIONS(TipoNFe, TpcnTipoNFe, kTipoNFe)

TSchemaDFe StrToSchemaDFe(const QString &s)
{
    // Only the part before the first underscore names the schema; "resNFe_v1.00.xsd" is cut to
    // "resNFe".
    const int underscore = s.indexOf('_');
    QString nome = underscore >= 0 ? s.left(underscore) : s;
    // Names may come with or without the prefix of the enumeration values: "resNFe" becomes
    // "schresNFe", which is index 0 of the list.
    if (!nome.startsWith(QLatin1String("sch"), Qt::CaseSensitive))
        nome.prepend(QLatin1String("sch"));
    for (std::size_t i = 0; i < std::size(kSchemaDFeNomes); ++i) {
        if (QString::compare(nome, QLatin1String(kSchemaDFeNomes[i]), Qt::CaseInsensitive) == 0)
            return TSchemaDFe(i);
    }
    // There is no ok flag and no fallback here, so callers must be ready for the exception. The
    // message shows the name after cutting and prefixing, not the original text.
    throw Error(QStringLiteral("\"%1\" não é um valor TSchemaDFe válido.").arg(nome));
}
