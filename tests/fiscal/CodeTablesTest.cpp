/*
 * Checks the tables that turn enumeration values into the text codes of the fiscal layouts and
 * back, along with their display texts. Most tests hand a list of codes to expectCodes, where the
 * position in the list is the ordinal of the value, so the lists must follow the declaration order
 * of the enumerations. Readers for most tables report an unlisted text through their bool argument
 * and still return a fallback value, which expectUnlisted checks; StrToSchemaDFe raises an Error
 * instead. Irregular tables, such as those with shared codes or suffixes, have cases of their own.
 */
#include "support/Printers.h"

#include "dfe/model/CodeTables.h"
#include "dfe/model/EventCodeTables.h"
#include "dfe/model/NFeCodeTables.h"
#include "dfe/model/TaxCodeTables.h"
#include "platform/Exceptions.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

// Every value of an enumeration, in declaration order, writes the code of the layout and
// reads back from it (codes that several values share are checked apart).
template <typename E>
void expectCodes(const char *name, QString (*toStr)(E), E (*fromStr)(bool &, const QString &),
                 const std::vector<const char *> &codes)
{
    // The index is cast straight to the enumeration, which needs ordinals that run from 0 without
    // gaps. The loop ends with the list, so a value added at the end of an enumeration is covered
    // only once its code is added to the list too.
    for (std::size_t i = 0; i < codes.size(); ++i) {
        const E value = E(i);
        const QString code = QString::fromLatin1(codes[i]);
        EXPECT_EQ(toStr(value), code) << name << " value " << i;
        // The count includes the code itself, so 1 means unique. In the event list "110112" stands
        // at positions 7 and 53, sharing becomes 2, and only the writing is checked: one text
        // cannot read back as two values.
        int sharing = 0;
        for (const char *c : codes)
            sharing += code == QLatin1String(c) ? 1 : 0;
        // Enumerations that have no reader pass a null pointer and are checked for writing only.
        if (!fromStr || sharing > 1)
            continue;
        // It starts false, so the reader has to set it for a code it finds.
        bool ok = false;
        EXPECT_EQ(int(fromStr(ok, code)), int(i)) << name << " code " << codes[i];
        EXPECT_TRUE(ok) << name << " code " << codes[i];
        // For codes of digits this repeats the check above; it matters for those with letters,
        // such as "2B" read as "2b".
        EXPECT_EQ(int(fromStr(ok, code.toLower())), int(i)) << name << " lower " << codes[i];
    }
}

template <typename E>
void expectUnlisted(E (*fromStr)(bool &, const QString &), const QString &text, E fallback)
{
    // It starts true, the opposite of expectCodes, so the reader has to clear it. The returned
    // value alone cannot show a failure, because the fallback is an ordinary member of the
    // enumeration.
    bool ok = true;
    EXPECT_EQ(fromStr(ok, text), fallback) << text.toStdString();
    EXPECT_FALSE(ok) << text.toStdString();
}

} // namespace

TEST(CodeTables, GeneralCodesConvertBothWays)
{
    // The empty text at the end is a code like the others: it belongs to the fourth value and
    // reads back with success.
    expectCodes("IndicadorPagamento", IndicadorPagamentoToStr, StrToIndicadorPagamento,
                {"0", "1", "2", ""});
    expectCodes("TipoImpressao", TipoImpressaoToStr, StrToTipoImpressao,
                {"0", "1", "2", "3", "4", "5"});
    // These codes start at "1" while ordinals start at 0, so the first value writes "1". Casting
    // the ordinal to a number would be off by one.
    expectCodes("TipoEmissao", TipoEmissaoToStr, StrToTipoEmissao,
                {"1", "2", "3", "4", "5", "6", "7", "8", "9"});
    expectCodes("TipoAmbiente", TipoAmbienteToStr, StrToTipoAmbiente, {"1", "2"});
    expectCodes("ProcessoEmissao", ProcessoEmissaoToStr, StrToProcessoEmissao,
                {"0", "1", "2", "3"});
    expectCodes("OrigemMercadoria", OrigemMercadoriaToStr, StrToOrigemMercadoria,
                {"0", "1", "2", "3", "4", "5", "6", "7", "8"});
    expectCodes("CRT", CRTToStr, StrToCRT, {"1", "2", "3"});
    // Ordinals and codes run in opposite directions here: position 0 writes "1" and position 1
    // writes "0".
    expectCodes("IndicadorTotal", IndicadorTotalToStr, StrToIndicadorTotal, {"1", "0"});
    expectCodes("ECFModRef", ECFModRefToStr, StrToECFModRef, {"", "2B", "2C", "2D"});
    expectCodes("DestinoOperacao", DestinoOperacaoToStr, StrToDestinoOperacao, {"1", "2", "3"});
    expectCodes("ConsumidorFinal", ConsumidorFinalToStr, StrToConsumidorFinal, {"0", "1"});
    // The codes jump from "5" to "9", so the seventh value, ordinal 6, writes "9". The next table
    // has such a gap too, with "9" at ordinal 2.
    expectCodes("PresencaComprador", PresencaCompradorToStr, StrToPresencaComprador,
                {"0", "1", "2", "3", "4", "5", "9"});
    expectCodes("indIEDest", indIEDestToStr, StrToindIEDest, {"1", "2", "9"});
    expectCodes("TipoViaTransp", TipoViaTranspToStr, StrToTipoViaTransp,
                {"1", "2", "3", "4", "5", "6", "7", "8", "9", "10", "11", "12"});
    expectCodes("TipoIntermedio", TipoIntermedioToStr, StrToTipoIntermedio, {"1", "2", "3"});
    expectCodes("IndicadorProcesso", IndicadorProcessoToStr, StrToIndicadorProcesso,
                {"0", "1", "2", "3", "9"});

    EXPECT_EQ(IndicadorProcessoToDescricao(ipJusticaFederal), QStringLiteral("JUSTIÇA FEDERAL"));
    EXPECT_EQ(IndicadorProcessoToDescricao(ipSecexRFB), QStringLiteral("SECEX / RFB"));
}

TEST(CodeTables, ReadingIgnoresCaseButNotBlanksAndFallsBackToTheFirstRow)
{
    // The whole text is compared, not its number: "02" and " 2" are not "2". Callers must look at
    // ok, since an unreadable environment code comes back as taProducao.
    expectUnlisted(StrToTipoAmbiente, QStringLiteral("02"), taProducao);
    expectUnlisted(StrToTipoAmbiente, QStringLiteral(" 2"), taProducao);
    expectUnlisted(StrToTipoAmbiente, QStringLiteral("x"), taProducao);
    expectUnlisted(StrToIndicadorTotal, QStringLiteral("2"), itNaoSomaTotalNFe);
    expectUnlisted(StrToFormaPagamento, QStringLiteral("3"), fpDinheiro);
    expectUnlisted(StrToModeloDF, QStringLiteral("59"), moNFe);
    // "13" falls in the gap of this table, which goes from "12" to "16".
    expectUnlisted(StrToMotivoDesoneracaoICMS, QStringLiteral("13"), mdiTaxi);

    bool ok = false;
    // The code is stored as "2B"; the lower-case text finds it as well.
    EXPECT_EQ(StrToECFModRef(ok, QStringLiteral("2b")), ECFModRef2B);
    EXPECT_TRUE(ok);
    // Empty texts that are codes of their own.
    EXPECT_EQ(StrToCRT(ok, QString()), crtRegimeNormal);
    EXPECT_TRUE(ok);
    EXPECT_EQ(StrToIndicadorPagamento(ok, QString()), ipNenhum);
    EXPECT_TRUE(ok);
    EXPECT_EQ(StrTotpIntegra(ok, QString()), tiNaoInformado);
    EXPECT_TRUE(ok);
    EXPECT_EQ(StrToIndEscala(ok, QString()), ieNenhum);
    EXPECT_TRUE(ok);
    // A value without a row writes the empty text.
    EXPECT_EQ(TipoAmbienteToStr(TpcnTipoAmbiente(7)), QString());
}

TEST(CodeTables, StateTableMapsAbbreviationsAndCodesExactly)
{
    EXPECT_EQ(SiglaUFToCodigoUF(QStringLiteral("SP")), 35);
    // Unlike the code tables, this lookup is case-sensitive and reports a miss with -1. "EX" has
    // no code here either.
    EXPECT_EQ(SiglaUFToCodigoUF(QStringLiteral("sp")), -1);
    EXPECT_EQ(SiglaUFToCodigoUF(QStringLiteral("EX")), -1);
    EXPECT_EQ(CodigoUFToSiglaUF(53), QStringLiteral("DF"));
    // A number with no state gives an empty text.
    EXPECT_EQ(CodigoUFToSiglaUF(91), QString());
    const char *siglas[] = {"AC", "AL", "AP", "AM", "BA", "CE", "DF", "ES", "GO", "MA",
                            "MT", "MS", "MG", "PA", "PB", "PR", "PE", "PI", "RJ", "RN",
                            "RS", "RO", "RR", "SC", "SP", "SE", "TO"};
    // The 26 states and the Federal District go to their number and back. An abbreviation missing
    // from the first table becomes -1, which cannot return as the same letters.
    for (const char *s : siglas)
        EXPECT_EQ(CodigoUFToSiglaUF(SiglaUFToCodigoUF(QLatin1String(s))), QLatin1String(s));
}

TEST(CodeTables, IcmsSituationsWriteSharedCodesAndReadSuffixedTexts)
{
    // A null read marks the values that no text reads back as; for them only the written code and
    // the group are checked.
    struct Case { TpcnCSTIcms value; const char *written; const char *read; const char *grupo; };
    // Several values write the same code, so writing and reading are not inverse. cst10 and
    // cstPart10 both write "10"; reading "10" gives cst10, and only the suffixed "10PART", in any
    // case, gives cstPart10. cstICMSOutraUF writes "90" but is read from "91", so its own output
    // would come back as cst90.
    const Case cases[] = {
        {cst00, "00", "00", "02"}, {cst10, "10", "10", "03"}, {cst20, "20", "20", "04"},
        {cst30, "30", "30", "05"}, {cst40, "40", "40", "06"}, {cst41, "41", "41", "06"},
        {cst45, "", nullptr, ""}, {cst50, "50", "50", "06"}, {cst51, "51", "51", "07"},
        {cst60, "60", "60", "08"}, {cst70, "70", "70", "09"}, {cst80, "80", "80", "10"},
        {cst81, "81", "81", "11"}, {cst90, "90", "90", "10"},
        {cstPart10, "10", "10PART", "10a"}, {cstPart90, "90", "90part", "10a"},
        {cstRep41, "41", "41rep", "10b"}, {cstVazio, "", nullptr, ""},
        {cstICMSOutraUF, "90", "91", ""}, {cstICMSSN, "SN", "sn", ""},
        {cstRep60, "60", "60rep", "10b"},
    };
    for (const Case &c : cases) {
        EXPECT_EQ(CSTIcmsToStr(c.value), QLatin1String(c.written)) << c.value;
        EXPECT_EQ(CSTIcmsToIdGrupo(c.value), QLatin1String(c.grupo)) << c.value;
        if (c.read) {
            bool ok = false;
            EXPECT_EQ(StrToCSTIcms(ok, QLatin1String(c.read)), c.value) << c.read;
            EXPECT_TRUE(ok);
        }
    }
    // cst45 exists but writes an empty text, and neither "45" nor the empty text is found when
    // reading.
    expectUnlisted(StrToCSTIcms, QStringLiteral("45"), cst00);
    expectUnlisted(StrToCSTIcms, QString(), cst00);

    // Here grupo is the code that names the group and id its number in the layout. Codes can share
    // one: 102, 103, 300 and 400 all go to "102" and "10d", 202 and 203 to "202" and "10f".
    struct Sn { TpcnCSOSNIcms value; const char *code; const char *grupo; const char *id; };
    const Sn sn[] = {
        {csosn101, "101", "101", "10c"}, {csosn102, "102", "102", "10d"},
        {csosn103, "103", "102", "10d"}, {csosn201, "201", "201", "10e"},
        {csosn202, "202", "202", "10f"}, {csosn203, "203", "202", "10f"},
        {csosn300, "300", "102", "10d"}, {csosn400, "400", "102", "10d"},
        {csosn500, "500", "500", "10g"}, {csosn900, "900", "900", "10h"},
    };
    for (const Sn &c : sn) {
        bool ok = false;
        EXPECT_EQ(CSOSNIcmsToStr(c.value), QLatin1String(c.code));
        EXPECT_EQ(StrToCSOSNIcms(ok, QLatin1String(c.code)), c.value);
        EXPECT_TRUE(ok);
        EXPECT_EQ(CSOSNIcmsToGrupo(c.value), QLatin1String(c.grupo));
        EXPECT_EQ(CSOSNIcmsToIdGrupo(c.value), QLatin1String(c.id));
    }
    // The empty value writes "0", but "0" is not a listed text: it comes back as csosnVazio only
    // as the fallback, with ok false.
    EXPECT_EQ(CSOSNIcmsToStr(csosnVazio), QStringLiteral("0"));
    EXPECT_EQ(CSOSNIcmsToGrupo(csosnVazio), QString());
    expectUnlisted(StrToCSOSNIcms, QStringLiteral("0"), csosnVazio);
}

TEST(CodeTables, TaxCodesConvertBothWays)
{
    expectCodes("DeterminacaoBaseIcms", DeterminacaoBaseIcmsToStr, StrToDeterminacaoBaseIcms,
                {"0", "1", "2", "3", ""});
    expectCodes("DeterminacaoBaseIcmsST", DeterminacaoBaseIcmsSTToStr,
                StrToDeterminacaoBaseIcmsST, {"0", "1", "2", "3", "4", "5"});
    // From the thirteenth value on the codes leave the sequence: ordinal 12 writes "16" and
    // ordinal 13 writes "90".
    expectCodes("MotivoDesoneracaoICMS", MotivoDesoneracaoICMSToStr, StrToMotivoDesoneracaoICMS,
                {"1", "2", "3", "4", "5", "6", "7", "8", "9", "10", "11", "12", "16", "90"});
    // The order is that of the declaration, not of the numbers: "00", "49", "50" and "99" come
    // first, so "01" belongs to ordinal 4. Sorting this list would break the check.
    expectCodes("CstIpi", CstIpiToStr, StrToCstIpi,
                {"00", "49", "50", "99", "01", "02", "03", "04", "05", "51", "52", "53", "54",
                 "55"});
    // One list of 33 codes serves both taxes, so the PIS and COFINS enumerations must keep the
    // same order. A value added to one of them alone needs a separate list.
    const std::vector<const char *> pisCofins = {
        "01", "02", "03", "04", "05", "06", "07", "08", "09", "49", "50", "51", "52", "53",
        "54", "55", "56", "60", "61", "62", "63", "64", "65", "66", "67", "70", "71", "72",
        "73", "74", "75", "98", "99"};
    expectCodes("CstPis", CstPisToStr, StrToCstPis, pisCofins);
    expectCodes("CstCofins", CstCofinsToStr, StrToCstCofins, pisCofins);
    expectCodes("ISSQNcSitTrib", ISSQNcSitTribToStr, StrToISSQNcSitTrib,
                {"", "N", "R", "S", "I"});
    // The code "0" comes last, at ordinal 6, although it is the lowest number.
    expectCodes("RegTribISSQN", RegTribISSQNToStr, StrToRegTribISSQN,
                {"1", "2", "3", "4", "5", "6", "0"});
    expectCodes("indISS", indISSToStr, StrToindISS, {"1", "2", "3", "4", "5", "6", "7"});
    expectCodes("indIncentivo", indIncentivoToStr, StrToindIncentivo, {"1", "2"});
    expectCodes("RegTrib", RegTribToStr, StrToRegTrib, {"1", "3"});
    expectCodes("indRatISSQN", indRatISSQNToStr, StrToindRatISSQN, {"S", "N"});
    expectCodes("indRegra", indRegraToStr, StrToindRegra, {"A", "T"});

    bool ok = false;
    // No value writes "0" in the list above, yet it reads as RTRegimeNormal and counts as found.
    // This extra row works for reading only.
    EXPECT_EQ(StrToRegTrib(ok, QStringLiteral("0")), RTRegimeNormal);
    EXPECT_TRUE(ok);
    expectUnlisted(StrToRegTribISSQN, QStringLiteral("7"), RTISSNenhum);
}

TEST(CodeTables, EventTypesUseTheListFormWhereTheLowerOrdinalWins)
{
    const std::vector<const char *> codes = {
        "-99999", "110110", "110111", "210200", "210210", "210220", "210240", "110112",
        "110113", "110114", "110160", "310620", "510620", "110140", "610600", "610501",
        "610550", "610601", "610611", "990900", "111500", "111501", "111502", "111503",
        "411500", "411501", "411502", "411503", "610500", "990910", "000000", "610610",
        "610110", "110170", "310610", "110115", "310611", "610614", "610510", "610514",
        "610554", "610615", "790700", "240130", "240131", "240140", "240150", "240160",
        "240170", "440130", "440140", "440150", "440160", "110112", "110116"};
    // A code dropped or doubled by an edit would shift the ones after it and report a failure for
    // each, so a wrong count stops the test here.
    ASSERT_EQ(codes.size(), 55u);
    expectCodes("TpEvento", TpEventoToStr, StrToTpEvento, codes);

    bool ok = false;
    // expectCodes leaves the shared "110112" out of the reading, so it is settled here: the value
    // at ordinal 7 is found before the one at ordinal 53.
    EXPECT_EQ(StrToTpEvento(ok, QStringLiteral("110112")), teEncerramento);
    EXPECT_TRUE(ok);
    expectUnlisted(StrToTpEvento, QStringLiteral("999999"), teNaoMapeado);
    EXPECT_EQ(TpEventoToNome(teCancSubst), QStringLiteral("CancelamentoPorSubstituicao"));
    // The name starts with a capital although the identifier goes on in lower case after "te", so
    // names cannot be had by just cutting the prefix.
    EXPECT_EQ(TpEventoToNome(teautorizadoRedespIntermed),
              QStringLiteral("AutorizadoRedespIntermed"));
    EXPECT_EQ(TpEventoToNome(teManifDestCiencia), QStringLiteral("ManifDestCiencia"));
}

TEST(CodeTables, PaymentAndDocumentCodesConvertBothWaysWithTheirDisplayTexts)
{
    // The codes have gaps between "05" and "10" and between "15" and "90", so ordinal 5 writes
    // "10" and ordinal 11 writes "90".
    expectCodes("FormaPagamento", FormaPagamentoToStr, StrToFormaPagamento,
                {"01", "02", "03", "04", "05", "10", "11", "12", "13", "14", "15", "90", "99"});
    expectCodes("BandeiraCartao", BandeiraCartaoToStr, StrToBandeiraCartao,
                {"01", "02", "03", "04", "05", "06", "07", "08", "09", "99"});
    expectCodes("CodigoMP", CodigoMPToStr, StrToCodigoMP,
                {"01", "02", "03", "04", "05", "10", "11", "12", "13", "99"});
    expectCodes("tpIntegra", tpIntegraToStr, StrTotpIntegra, {"", "1", "2"});
    expectCodes("TipoAutor", TipoAutorToStr, StrToTipoAutor, {"1", "2", "3", "5", "6", "9"});
    expectCodes("IndOperacao", IndOperacaoToStr, StrToIndOperacao, {"1", "2", "3"});
    expectCodes("TipoNFe", TipoNFeToStr, StrToTipoNFe, {"0", "1"});
    expectCodes("FinalidadeNFe", FinalidadeNFeToStr, StrToFinalidadeNFe, {"1", "2", "3", "4"});
    expectCodes("ModeloDF", ModeloDFToStr, StrToModeloDF, {"55", "65"});
    // A null pointer says nothing about the enumeration, so the template argument has to be
    // written out for the tables without a reader.
    expectCodes<TpcnVersaoDF>("VersaoDF", VersaoDFToStr, nullptr,
                              {"2.00", "3.00", "3.10", "4.00"});
    expectCodes<TpcnVersaoQrCode>("VersaoQrCode", VersaoQrCodeToStr, nullptr, {"0", "1", "2"});
    // As with the service tax regimes, "0" belongs to the last value and not to the first.
    expectCodes("TipoOperacao", TipoOperacaoToStr, StrToTipoOperacao, {"1", "2", "3", "0"});
    expectCodes("CondicaoVeiculo", CondicaoVeiculoToStr, StrToCondicaoVeiculo, {"1", "2", "3"});
    expectCodes("TipoArma", TipoArmaToStr, StrToTipoArma, {"0", "1"});
    expectCodes("IndEscala", IndEscalaToStr, StrToIndEscala, {"S", "N", ""});
    expectCodes("ModalidadeFrete", ModalidadeFreteToStr, StrToModalidadeFrete,
                {"0", "1", "2", "3", "4", "9"});

    bool ok = false;
    // These two are sampled with one code each, not run through a full list. The modal code has
    // two digits, so "06" is the complete text.
    EXPECT_EQ(StrToSituacaoDFe(ok, QStringLiteral("3")), snCancelado);
    EXPECT_EQ(StrToModal(ok, QStringLiteral("06")), mdMultimodal);
    EXPECT_EQ(FormaPagamentoToDescricao(fpCartaoCredito), QStringLiteral("Cartão de Crédito"));
    EXPECT_EQ(FormaPagamentoToDescricao(fpBoletoBancario), QStringLiteral("Boleto Bancário"));
    EXPECT_EQ(BandeiraCartaoToDescricao(bcDinersClub), QStringLiteral("Diners Club"));
    EXPECT_EQ(CodigoMPToDescricao(mpValeCombustivel), QStringLiteral("Vale Combustível"));
    EXPECT_EQ(ModeloDFToPrefixo(moNFCe), QStringLiteral("NFCe"));
    EXPECT_EQ(ModeloDFToPrefixo(moNFe), QStringLiteral("NFe"));
}

TEST(CodeTables, ReceivedSchemaNamesBecomeValuesOrRaise)
{
    // What follows the underscore is ignored and "sch" is put in front: "resNFe_v1.01.xsd" becomes
    // "schresNFe". A name that already has the prefix is used as it is, and the lookup ignores
    // case.
    EXPECT_EQ(StrToSchemaDFe(QStringLiteral("resNFe_v1.01.xsd")), schresNFe);
    EXPECT_EQ(StrToSchemaDFe(QStringLiteral("procNFe")), schprocNFe);
    EXPECT_EQ(StrToSchemaDFe(QStringLiteral("schresEvento")), schresEvento);
    EXPECT_EQ(StrToSchemaDFe(QStringLiteral("resnfe_v1.01.xsd")), schresNFe);
    EXPECT_EQ(StrToSchemaDFe(QStringLiteral("procEventoNFe_v1.00.xsd")), schprocEventoNFe);
    try {
        // The test for an existing prefix is case-sensitive, though the lookup is not. "SCH" is
        // not recognised, a second "sch" is added, and the message shows the resulting
        // "schSCHresNFe".
        StrToSchemaDFe(QStringLiteral("SCHresNFe"));
        // Reached only if no exception came, since there is no ok flag that could show the
        // refusal.
        FAIL() << "SCHresNFe must be refused";
    } catch (const Error &e) {
        EXPECT_EQ(e.message(), QStringLiteral("\"schSCHresNFe\" não é um valor TSchemaDFe válido."));
    }
    try {
        StrToSchemaDFe(QStringLiteral("xyz_v1.00"));
        FAIL() << "xyz must be refused";
    } catch (const Error &e) {
        // The message quotes the name as it was looked up, with the prefix and without "_v1.00",
        // not the text received.
        EXPECT_EQ(e.message(), QStringLiteral("\"schxyz\" não é um valor TSchemaDFe válido."));
    }
}

TEST(CodeTables, LayoutsNameTheirServicesAndSchemas)
{
    bool ok = false;
    EXPECT_EQ(ServicoToLayOut(ok, QStringLiteral("RecepcaoEvento")), LayNFeEventoAN);
    EXPECT_TRUE(ok);
    EXPECT_EQ(ServicoToLayOut(ok, QStringLiteral("recepcaoevento")), LayNFeEventoAN);
    // An unknown service falls back to LayNfeRecepcao, so only ok tells it apart from a real one.
    expectUnlisted(ServicoToLayOut, QStringLiteral("Outro"), LayNfeRecepcao);
    EXPECT_EQ(LayOutToServico(LayNfeConsulta), QStringLiteral("NfeConsultaProtocolo"));
    EXPECT_EQ(LayOutToServico(LayDistDFeInt), QStringLiteral("NFeDistribuicaoDFe"));
    // Two layouts share the schema schNfe, so the layout cannot be found from the schema alone.
    EXPECT_EQ(LayOutToSchema(LayNfeAutorizacao), schNfe);
    EXPECT_EQ(LayOutToSchema(LayNfeRecepcao), schNfe);
    EXPECT_EQ(LayOutToSchema(LayNfeRetAutorizacao), schretEnviNFe);
    EXPECT_EQ(SchemaNFeToStr(schretEnviNFe), QStringLiteral("retEnviNFe"));
    // The text keeps the spelling of the identifier after "sch": "Nfe" here, but "retEnviNFe"
    // above.
    EXPECT_EQ(SchemaNFeToStr(schNfe), QStringLiteral("Nfe"));
    EXPECT_EQ(SchemaNFeToStr(schErro), QStringLiteral("Erro"));
    EXPECT_EQ(SchemaNFeToStr(schconsReciNFe), QStringLiteral("consReciNFe"));
}

TEST(CodeTables, LayoutVersionsFromNumbers)
{
    // A number belongs to the highest version that is not above it: 2.99 is still ve200, 3.09 is
    // ve300 and 3.99 is ve310. Below 3 everything tried gives ve200, even 1.1, and 4.01 stays at
    // ve400; ok is true in all these cases. The parsed "3.10" and the literal 3.1 must land on the
    // same side of the limit.
    struct Case { double number; TpcnVersaoDF version; };
    const Case cases[] = {{1.1, ve200}, {2.99, ve200}, {3.0, ve300}, {3.09, ve300},
                          {QStringLiteral("3.10").toDouble(), ve310}, {3.1, ve310},
                          {3.99, ve310}, {4.0, ve400}, {4.01, ve400}};
    for (const Case &c : cases) {
        bool ok = false;
        EXPECT_EQ(DblToVersaoDF(ok, c.number), c.version) << c.number;
        EXPECT_TRUE(ok);
    }
    // 3.1 has no exact binary form, so this equality needs the function to return the very double
    // that the literal gives.
    EXPECT_EQ(VersaoDFToDbl(ve310), 3.1);
    EXPECT_EQ(VersaoQrCodeToDbl(veqr200), 2.0);
}

TEST(CodeTables, VehicleWeaponAndFreightDisplayTexts)
{
    // A listed code is followed by a dash and its text. An unlisted one, numeric or not, is put
    // directly before "NÃO DEFINIDA" without a dash.
    EXPECT_EQ(CorDENATRANToDescricao(QStringLiteral("02")), QStringLiteral("02-AZUL"));
    EXPECT_EQ(CorDENATRANToDescricao(QStringLiteral("17")), QStringLiteral("17NÃO DEFINIDA"));
    EXPECT_EQ(CorDENATRANToDescricao(QStringLiteral("x")), QStringLiteral("xNÃO DEFINIDA"));
    EXPECT_EQ(TipoVeiculoToDescricao(27), QStringLiteral("27NÃO DEFINIDO"));
    // Listed vehicle types and species are padded to two digits, 6 becoming "06", while an
    // unlisted number stays as it came: species 8 gives "8NÃO DEFINIDA". Restrictions are not
    // padded at all.
    EXPECT_EQ(TipoVeiculoToDescricao(6), QStringLiteral("06-AUTOMÓVEL"));
    EXPECT_EQ(EspecieVeiculoToDescricao(5), QStringLiteral("05-TRAÇÃO"));
    EXPECT_EQ(EspecieVeiculoToDescricao(8), QStringLiteral("8NÃO DEFINIDA"));
    EXPECT_EQ(RestricaoVeiculoToDescricao(0), QStringLiteral("0-NÃO HÁ"));
    EXPECT_EQ(RestricaoVeiculoToDescricao(5), QStringLiteral("5NÃO DEFINIDO"));
    EXPECT_EQ(VINToDescricao(QStringLiteral("R")), QStringLiteral("R-REMARCADO"));
    // This lookup is case-sensitive, and its text for an unlisted code leaves the code out, unlike
    // the other tables here.
    EXPECT_EQ(VINToDescricao(QStringLiteral("r")), QStringLiteral("NÃO DEFINIDA"));
    EXPECT_EQ(CombustivelToDescricao(QStringLiteral("10")), QStringLiteral("10-DIESEL / GNC"));
    EXPECT_EQ(CombustivelToDescricao(QStringLiteral("99")), QStringLiteral("99NÃO DEFINIDO"));
    EXPECT_EQ(CondicaoVeiculoToDescricao(cvSemiAcabado), QStringLiteral("3-SEMI-ACABADO"));
    EXPECT_EQ(TipoOperacaoToDescricao(toFaturamentoDireto),
              QStringLiteral("2-FAT. DIRETO CONS. FINAL"));
    EXPECT_EQ(TipoArmaToDescricao(taUsoRestrito), QStringLiteral("1-USO RESTRITO"));
    // The freight text depends on the layout version as well as on the value: the same code 1
    // reads "DEST/REM" in 3.10 and "DESTINATARIO" in 4.00. A caller has to pass the version of the
    // document being shown.
    EXPECT_EQ(ModalidadeFreteToDescricao(mfContaDestinatario, ve310),
              QStringLiteral("1 - DEST/REM"));
    EXPECT_EQ(ModalidadeFreteToDescricao(mfContaDestinatario, ve400),
              QStringLiteral("1 - DESTINATARIO"));
    EXPECT_EQ(ModalidadeFreteToDescricao(mfContaEmitente, ve400), QStringLiteral("0 - REMETENTE"));
    EXPECT_EQ(ModalidadeFreteToDescricao(mfSemFrete, ve400), QStringLiteral("9 - SEM FRETE"));
}
