/*
 * Translates the codes of the invoice layout to and from enums, and into display texts, by
 * searching constant tables. Three kinds of table serve this: LayOutRow joins a web service layout
 * with its service name and schema, CodeRow joins an enum with its code and sometimes a
 * description, and NumberText gives the text of a vehicle number. The functions keep no state and
 * can be called in any order. Unknown input does not raise an error here: it ends in a fallback
 * value, a fallback text or a false ok.
 */
#include "dfe/model/NFeCodeTables.h"

#include "dfe/model/CodeTableHelpers.h"

using namespace CodeTable;

namespace {

// One layout with the service name and the schema that belong to it. Layouts are unique in the
// table, names and schemas are not, so only lookups by layout have a single answer.
struct LayOutRow
{
    TLayOut layout;
    const char *servico;
    TSchemaNFe schema;
};

// Row order matters to ServicoToLayOut: the first row is its fallback, and of the three rows named
// RecepcaoEvento the last one wins.
constexpr LayOutRow kLayOuts[] = {
    {LayNfeRecepcao, "NfeRecepcao", schNfe},
    {LayNfeRetRecepcao, "NfeRetRecepcao", schconsReciNFe},
    {LayNfeCancelamento, "NfeCancelamento", schcancNFe},
    {LayNfeInutilizacao, "NfeInutilizacao", schInutNFe},
    {LayNfeConsulta, "NfeConsultaProtocolo", schconsSitNFe},
    {LayNfeStatusServico, "NfeStatusServico", schconsStatServ},
    {LayNfeCadastro, "NfeConsultaCadastro", schconsCad},
    {LayNFeCCe, "RecepcaoEvento", schenvEvento},
    {LayNFeEvento, "RecepcaoEvento", schenvEvento},
    {LayNFeEventoAN, "RecepcaoEvento", schenvEvento},
    {LayNFeConsNFeDest, "NfeConsultaDest", schconsNFeDest},
    {LayNFeDownloadNFe, "NfeDownloadNF", schdownloadNFe},
    {LayNfeAutorizacao, "NfeAutorizacao", schNfe},
    {LayNfeRetAutorizacao, "NfeRetAutorizacao", schretEnviNFe},
    {LayAdministrarCSCNFCe, "AdministrarCSCNFCe", schadmCscNFCe},
    {LayDistDFeInt, "NFeDistribuicaoDFe", schdistDFeInt},
    {LayNFCeEPEC, "EventoEPEC", scheventoEPEC},
};

// Value names of TSchemaNFe without their "sch" prefix: the schema file stems.
constexpr const char *kSchemaStems[] = {
    "Erro", "Nfe", "cancNFe", "InutNFe", "EnvCCe", "EnvEventoCancNFe", "EnvConfRecebto",
    "EnvEPEC", "consReciNFe", "consSitNFe", "consStatServ", "consCad", "envEvento",
    "consNFeDest", "downloadNFe", "retEnviNFe", "admCscNFCe", "distDFeInt", "eventoEPEC",
};
// SchemaNFeToStr uses the enum value as index, so the list needs one stem per value, 0 to
// scheventoEPEC. This catches a missing or surplus stem, but not two that changed places.
static_assert(std::size(kSchemaStems) == scheventoEPEC + 1);

constexpr CodeRow<TpcnFinalidadeNFe> kFinalidadeNFe[] = {
    {fnNormal, "1"}, {fnComplementar, "2"}, {fnAjuste, "3"}, {fnDevolucao, "4"},
};
constexpr CodeRow<TpcnModeloDF> kModeloDF[] = {{moNFe, "55"}, {moNFCe, "65"}};
constexpr CodeRow<TpcnVersaoDF> kVersaoDF[] = {
    {ve200, "2.00"}, {ve300, "3.00"}, {ve310, "3.10"}, {ve400, "4.00"},
};
constexpr CodeRow<TpcnVersaoQrCode> kVersaoQrCode[] = {
    {veqr000, "0"}, {veqr100, "1"}, {veqr200, "2"},
};
// The third column is the display text that description() looks up. Codes do not follow the row
// position: toOutros comes last and has code "0".
constexpr CodeRow<TpcnTipoOperacao> kTipoOperacao[] = {
    {toVendaConcessionaria, "1", "1-VENDA CONCESSIONÁRIA"},
    {toFaturamentoDireto, "2", "2-FAT. DIRETO CONS. FINAL"},
    {toVendaDireta, "3", "3-VENDA DIRETA"}, {toOutros, "0", "0-OUTROS"},
};
constexpr CodeRow<TpcnCondicaoVeiculo> kCondicaoVeiculo[] = {
    {cvAcabado, "1", "1-ACABADO"}, {cvInacabado, "2", "2-INACABADO"},
    {cvSemiAcabado, "3", "3-SEMI-ACABADO"},
};
constexpr CodeRow<TpcnTipoArma> kTipoArma[] = {
    {taUsoPermitido, "0", "0-USO PERMITIDO"}, {taUsoRestrito, "1", "1-USO RESTRITO"},
};
// ieNenhum has an empty code, so a field that was not given has a row of its own.
constexpr CodeRow<TpcnIndEscala> kIndEscala[] = {
    {ieRelevante, "S"}, {ieNaoRelevante, "N"}, {ieNenhum, ""},
};
// Codes jump from 4 to 9, so a code must not be computed from a position or the other way round.
constexpr CodeRow<TpcnModalidadeFrete> kModalidadeFrete[] = {
    {mfContaEmitente, "0", "0 - EMITENTE"}, {mfContaDestinatario, "1", "1 - DEST/REM"},
    {mfContaTerceiros, "2", "2 - TERCEIROS"}, {mfProprioRemetente, "3", "3 - PROP/REMT"},
    {mfProprioDestinatario, "4", "4 - PROP/DEST"}, {mfSemFrete, "9", "9 - SEM FRETE"},
};

// Display texts of the vehicle codes, keyed by number.
struct NumberText
{
    int code;
    const char *text;
};

// Searched by number, which allows gaps: 5 to 8 are not listed and get the fallback text.
constexpr NumberText kRestricao[] = {
    {0, "0-NÃO HÁ"}, {1, "1-ALIENAÇÃO FIDUCIÁRIA"}, {2, "2-RESERVA DE DOMICÍLIO"},
    {3, "3-RESERVA DE DOMÍNIO"}, {4, "4-PENHOR DE VEÍCULOS"}, {9, "9-OUTRAS"},
};
constexpr NumberText kCorDENATRAN[] = {
    {1, "01-AMARELO"}, {2, "02-AZUL"}, {3, "03-BEGE"}, {4, "04-BRANCA"}, {5, "05-CINZA"},
    {6, "06-DOURADA"}, {7, "07-GRENÁ"}, {8, "08-LARANJA"}, {9, "09-MARROM"}, {10, "10-PRATA"},
    {11, "11-PRETA"}, {12, "12-ROSA"}, {13, "13-ROXA"}, {14, "14-VERDE"},
    {15, "15-VERMELHA"}, {16, "16-FANTASIA"},
};
constexpr NumberText kEspecieVeiculo[] = {
    {1, "01-PASSAGEIRO"}, {2, "02-CARGA"}, {3, "03-MISTO"}, {4, "04-CORRIDA"},
    {5, "05-TRAÇÃO"}, {6, "06-ESPECIAL"}, {7, "07-COLEÇÃO"},
};
constexpr NumberText kTipoVeiculo[] = {
    {1, "01-BICICLETA"}, {2, "02-CICLOMOTOR"}, {3, "03-MOTONETA"}, {4, "04-MOTOCICLETA"},
    {5, "05-TRICICLO"}, {6, "06-AUTOMÓVEL"}, {7, "07-MICROONIBUS"}, {8, "08-ONIBUS"},
    {9, "09-BONDE"}, {10, "10-REBOQUE"}, {11, "11-SEMI-REBOQUE"}, {12, "12-CHARRETE"},
    {13, "13-CAMIONETA"}, {14, "14-CAMINHÃO"}, {15, "15-CARROÇA"}, {16, "16-CARRO DE MÃO"},
    {17, "17-CAMINHÃO TRATOR"}, {18, "18-TRATOR DE RODAS"}, {19, "19-TRATOR DE ESTEIRAS"},
    {20, "20-TRATOR MISTO"}, {21, "21-QUADRICICLO"}, {22, "22-CHASSI/PLATAFORMA"},
    {23, "23-CAMINHONETE"}, {24, "24-SIDE-CAR"}, {25, "25-UTILITÁRIO"}, {26, "26-MOTOR-CASA"},
};
// A separate list from the one in TveicProd::CombDescricao, with other wording: "02-GASOLINA"
// here, "02 - GASOLINA" there. A new fuel code has to be added to both.
constexpr NumberText kCombustivel[] = {
    {1, "01-ÁLCOOL"}, {2, "02-GASOLINA"}, {3, "03-DIESEL"}, {4, "04-GASOGÊNIO"},
    {5, "05-GÁS METANO"}, {6, "06-ELETRICO/F INTERNA"}, {7, "07-ELETRICO/F EXTERNA"},
    {8, "08-GASOLINA/GNC"}, {9, "09-ÁLCOOL/GNC"}, {10, "10-DIESEL / GNC"},
    {11, "11-VIDE CAMPO OBSERVAÇÃO"}, {12, "12-ÁLCOOL/GNV"}, {13, "13-GASOLINA/GNV"},
    {14, "14-DIESEL/GNV"}, {15, "15-GÁS NATURAL VEICULAR"}, {16, "16-ÁLCOOL/GASOLINA"},
    {17, "17-GASOLINA/ÁLCOOL/GNV"}, {18, "18-GASOLINA/ELÉTRICO"},
};

// The text of a listed number, or the input followed directly by the fallback words.
template <std::size_t N>
QString numberText(int code, const QString &input, const NumberText (&table)[N],
                   const char *fallback)
{
    for (const NumberText &row : table) {
        if (row.code == code)
            return QString::fromUtf8(row.text);
    }
    // No space is put between the two parts: restriction 5 gives "5NÃO DEFINIDO".
    return input + QString::fromUtf8(fallback);
}

// Text that is no number becomes 0. The colour and fuel tables, which are searched with this
// result, have no row 0, so such text reaches their fallback; a table with a row 0 would wrongly
// match it.
int codeOf(const QString &text)
{
    bool ok = false;
    const int v = text.trimmed().toInt(&ok);
    return ok ? v : 0;
}

} // namespace

QString LayOutToServico(TLayOut v)
{
    // Stays empty for a layout that has no row. The loop runs to the end without harm, as a layout
    // occurs only once.
    QString result;
    for (const LayOutRow &row : kLayOuts) {
        if (row.layout == v)
            result = QString::fromLatin1(row.servico);
    }
    return result;
}

TLayOut ServicoToLayOut(bool &ok, const QString &s)
{
    // The caller has to check ok: an unknown name returns LayNfeRecepcao, which is also a valid
    // answer. Case is ignored but spaces are not. Since the loop does not stop at a match,
    // "recepcaoevento" gives LayNFeEventoAN, the last of its three rows.
    ok = false;
    TLayOut result = kLayOuts[0].layout;
    for (const LayOutRow &row : kLayOuts) {
        if (QString::compare(s, QLatin1String(row.servico), Qt::CaseInsensitive) == 0) {
            result = row.layout;
            ok = true;
        }
    }
    return result;
}

TSchemaNFe LayOutToSchema(TLayOut v)
{
    // A layout without a row gives schErro, which SchemaNFeToStr then turns into "Erro", not into
    // an empty text.
    TSchemaNFe result = schErro;
    for (const LayOutRow &row : kLayOuts) {
        if (row.layout == v)
            result = row.schema;
    }
    return result;
}

QString SchemaNFeToStr(TSchemaNFe v)
{
    // Guards the array access below. The negative test comes before the cast, which would turn a
    // negative value into a huge unsigned one.
    if (v < 0 || std::size_t(v) >= std::size(kSchemaStems))
        return QString();
    return QString::fromLatin1(kSchemaStems[v]);
}

CODE_TABLE_FUNCTIONS(FinalidadeNFe, TpcnFinalidadeNFe, kFinalidadeNFe)
CODE_TABLE_FUNCTIONS(ModeloDF, TpcnModeloDF, kModeloDF)
QString ModeloDFToPrefixo(TpcnModeloDF v)
{
    // Anything other than moNFCe gets the NFe prefix.
    return v == moNFCe ? QStringLiteral("NFCe") : QStringLiteral("NFe");
}
QString VersaoDFToStr(TpcnVersaoDF v) { return toStr(v, kVersaoDF); }

double VersaoDFToDbl(TpcnVersaoDF v)
{
    switch (v) {
    case ve200: return 2;
    case ve300: return 3;
    case ve310: return 3.1;
    case ve400: return 4;
    }
    // Reached only by a value outside the enum, which then counts as 2.00, the same default
    // TInfNFe uses.
    return 2;
}

TpcnVersaoDF DblToVersaoDF(bool &ok, double versao)
{
    // No input is refused; a version between two layouts takes the lower one. So 0 and 2.5 give
    // ve200, 3.05 gives ve300, 3.5 gives ve310, and 5 gives ve400.
    ok = true;
    // The extended value of 3.1 lies below the double read from "3.10", which so gives 3.10.
    if (versao < 3)
        return ve200;
    if (static_cast<long double>(versao) < 3.1L)
        return ve300;
    if (versao < 4)
        return ve310;
    return ve400;
}

QString VersaoQrCodeToStr(TpcnVersaoQrCode v) { return toStr(v, kVersaoQrCode); }

double VersaoQrCodeToDbl(TpcnVersaoQrCode v)
{
    switch (v) {
    case veqr100: return 1;
    case veqr200: return 2;
    // Covers veqr000 and values outside the enum alike, so 0 does not tell them apart.
    default: return 0;
    }
}

CODE_TABLE_FUNCTIONS(TipoOperacao, TpcnTipoOperacao, kTipoOperacao)
CODE_TABLE_FUNCTIONS(CondicaoVeiculo, TpcnCondicaoVeiculo, kCondicaoVeiculo)
CODE_TABLE_FUNCTIONS(TipoArma, TpcnTipoArma, kTipoArma)
CODE_TABLE_FUNCTIONS(IndEscala, TpcnIndEscala, kIndEscala)
CODE_TABLE_FUNCTIONS(ModalidadeFrete, TpcnModalidadeFrete, kModalidadeFrete)

QString RestricaoVeiculoToDescricao(int codigo)
{
    // The number serves twice: as search key and, turned into text, as the start of the fallback.
    return numberText(codigo, QString::number(codigo), kRestricao, "NÃO DEFINIDO");
}
QString CorDENATRANToDescricao(const QString &codigo)
{
    // The parsed number finds the row, while the original text goes into the fallback: "3" and
    // "03" both give "03-BEGE", but "099" gives "099NÃO DEFINIDA" with its zero kept.
    return numberText(codeOf(codigo), codigo, kCorDENATRAN, "NÃO DEFINIDA");
}
QString CondicaoVeiculoToDescricao(TpcnCondicaoVeiculo v)
{
    return description(v, kCondicaoVeiculo);
}
QString VINToDescricao(const QString &codigo)
{
    // Compared exactly, so "r" or "R " is not recognised. Unlike the number tables, the fallback
    // here leaves out the input.
    if (codigo == QLatin1String("R"))
        return QStringLiteral("R-REMARCADO");
    if (codigo == QLatin1String("N"))
        return QStringLiteral("N-NORMAL");
    return QStringLiteral("NÃO DEFINIDA");
}
QString EspecieVeiculoToDescricao(int codigo)
{
    return numberText(codigo, QString::number(codigo), kEspecieVeiculo, "NÃO DEFINIDA");
}
QString TipoVeiculoToDescricao(int codigo)
{
    return numberText(codigo, QString::number(codigo), kTipoVeiculo, "NÃO DEFINIDO");
}
QString CombustivelToDescricao(const QString &codigo)
{
    return numberText(codeOf(codigo), codigo, kCombustivel, "NÃO DEFINIDO");
}
QString TipoOperacaoToDescricao(TpcnTipoOperacao v) { return description(v, kTipoOperacao); }
QString TipoArmaToDescricao(TpcnTipoArma v) { return description(v, kTipoArma); }

QString ModalidadeFreteToDescricao(TpcnModalidadeFrete v, TpcnVersaoDF versao)
{
    // Layout 4.00 renamed the first two freight modes.
    if (versao == ve400 && v == mfContaEmitente)
        return QStringLiteral("0 - REMETENTE");
    if (versao == ve400 && v == mfContaDestinatario)
        return QStringLiteral("1 - DESTINATARIO");
    // Takes the remaining modes of layout 4.00 and all modes of the older ones: mfContaEmitente in
    // 3.10 gives "0 - EMITENTE". Only the wording depends on the version; the codes stay 0 and 1.
    return description(v, kModalidadeFrete);
}
