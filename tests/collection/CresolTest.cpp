/*
 * Exercises one bank's rules through the shared boleto object: barcode and printed fields,
 * 400-column remittance records, and the reading of 400-column return files. SetUp picks the bank,
 * then a test either fills titles and compares the text they produce, or joins a header, details
 * and a trailer and hands them to the reader. The reader leaves its titles and file data in
 * boleto, or raises an error whose text is compared. The payee held in boleto also decides whether
 * a return file is accepted, so tests that change it must put it back before their next case.
 */
#include "BradescoFamilyFixture.h"

namespace {

using enum TTucaTipoOcorrencia;

class Cresol : public BradescoFamilyTest
{
protected:
    // Runs before each test body, so titles and boleto.Banco() already follow this bank's rules
    // when the body starts.
    void SetUp() override { useBank(TTucaTipoCobranca::cobBancoCresolSCRS); }

    // The payee code fills twenty positions with leading zeros, while the payee is configured as
    // 4567890. The reader treats the two as equal, so the zeros here are no mismatch.
    static QString header()
    {
        return retornoHeader(QStringLiteral("237"), QStringLiteral("00000000000004567890"));
    }
};

TEST_F(Cresol, BarcodeTypeableLineAndPrintedFieldsOnBothSidesOfTheFactorRestart)
{
    expectBarcodes({
        {"09", "1", QDate(2025, 2, 21), 150.0, "23795999900000150001234090000000000100123450",
         "23791.23405 90000.000001 01001.234507 5 99990000015000", "09/00000000001-1"},
        {"09", "1", QDate(2025, 2, 22), 150.0, "23791100000000150001234090000000000100123450",
         "23791.23405 90000.000001 01001.234507 1 10000000015000", "09/00000000001-1"},
        {"19", "12345678901", QDate(2024, 12, 31), 1234.56,
         "23791994700001234561234191234567890100123450",
         "23791.23413 91234.567898 01001.234507 1 99470000123456", "19/12345678901-9"},
        // Remainder 1 prints "P"; the barcode carries no digit of the nosso número.
        {"09", "2", QDate(2025, 7, 1), 0.01, "23791112900000000011234090000000000200123450",
         "23791.23405 90000.000001 02001.234505 1 11290000000001", "09/00000000002-P"},
    });
    // The account is padded to seven digits here, as it is in the barcode, although it is
    // configured as 12345.
    EXPECT_EQ(boleto.Banco()->MontarCampoCodigoCedente(*boleto.ListadeBoletos()[0]),
              QStringLiteral("1234-5/0012345-6"));
    EXPECT_EQ(boleto.Banco()->Nome(), QStringLiteral("Bradesco"));
}

TEST_F(Cresol, ThreeTitlesGiveTheRemittanceByteForByte)
{
    tresTitulos();
    // The titles come from the shared fixture, so a change to them there must be matched in this
    // stored file.
    expectRemittance(QStringLiteral("cresol-remessa-400.rem"));
}

TEST_F(Cresol, FixedFineBankNumberedTitlesAndMessages)
{
    TTucaTitulo &t = titulo(QStringLiteral("1"), QDate(2025, 3, 10), 100);
    t.setCarteira(QStringLiteral("09"));
    t.setNossoNumero(QStringLiteral("5"));
    t.MultaValorFixo = true;
    t.PercentualMulta() = 2;
    QStringList r = detalhe(t);
    ASSERT_EQ(r.size(), 1);
    // Columns 66 to 70: the mark 2, then 0200, which is the fine of 2 with two decimals.
    EXPECT_EQ(r[0].mid(65, 5), QStringLiteral("20200"));

    // A title the bank numbers goes with eleven zeros and digit "0".
    boleto.Cedente()->ResponEmissao = TTucaResponEmissao::tbBancoEmite;
    t.setNossoNumero(QStringLiteral("0"));
    // Columns 71 to 82 hold the eleven digits and the check digit. Computed normally, carteira 09
    // with eleven zeros would give 63, remainder 8 and digit 3, so the final 0 shows that the
    // calculation is bypassed.
    EXPECT_EQ(detalhe(t)[0].mid(70, 12), QStringLiteral("000000000000"));

    // Three lines: lines 2 and 3 in the message record and two blank slots.
    t.Mensagem() = {QStringLiteral("um"), QStringLiteral("dois"), QStringLiteral("tres")};
    r = detalhe(t);
    ASSERT_EQ(r.size(), 2);
    EXPECT_EQ(r[1].mid(1, 80).trimmed(), QStringLiteral("DOIS"));
    EXPECT_EQ(r[1].mid(81, 80).trimmed(), QStringLiteral("TRES"));
    EXPECT_EQ(r[1].mid(161, 160), QString(160, ' '));
    // The first message line must appear in neither record. The search covers the whole text, so a
    // payer name or address containing "UM" would also make this fail.
    EXPECT_FALSE(r.join(QString()).contains(QStringLiteral("UM")));
    // The message record takes its own sequence number, one after the detail it belongs to.
    EXPECT_EQ(r[1].right(6), QStringLiteral("000002"));

    // A carteira that is not a number cannot go in the numeric field.
    t.setCarteira(QStringLiteral("AB"));
    EXPECT_TRUE(errorOf([&] { detalhe(t); }).contains(QStringLiteral("\"AB\"")));
}

TEST_F(Cresol, ReturnGivesTitlesOccurrencesAndMotives)
{
    // Six records lie between header and trailer, but the one of type 5 yields no title, hence the
    // count of 5 below. Indexes 3 and 4 are therefore the protest and the unknown occurrence.
    lerRetorno({header(), retornoDetalhe(QStringLiteral("06")),
                retornoDetalhe(QStringLiteral("03")),
                retornoDetalhe(QStringLiteral("03"), QStringLiteral("0708000000")),
                RecordText(400).at(1, QStringLiteral("5")),
                retornoDetalhe(QStringLiteral("19")).at(295, QStringLiteral("A")),
                retornoDetalhe(QStringLiteral("58")), retornoTrailer()});
    EXPECT_EQ(boleto.NumeroArquivo, 42);
    EXPECT_EQ(boleto.DataArquivo, QDate(2025, 3, 6));
    EXPECT_EQ(boleto.DataCreditoLanc, QDate(2025, 3, 7));
    ASSERT_EQ(boleto.ListadeBoletos().Count(), 5);

    const TTucaTitulo &pago = *boleto.ListadeBoletos()[0];
    EXPECT_EQ(pago.OcorrenciaOriginal.Tipo, toRetornoLiquidado);
    EXPECT_EQ(pago.OcorrenciaOriginal.Descricao(), QStringLiteral("06-Liquidação Normal"));
    EXPECT_EQ(pago.MotivoRejeicaoComando(), QStringList{QStringLiteral("00")});
    EXPECT_EQ(pago.DescricaoMotivoRejeicaoComando(),
              QStringList{QStringLiteral("00-Titulo pago com dinheiro")});
    EXPECT_EQ(pago.SeuNumero().trimmed(), QStringLiteral("123"));
    EXPECT_EQ(pago.NumeroDocumento().trimmed(), QStringLiteral("000123"));
    EXPECT_EQ(pago.Carteira(), QStringLiteral("09"));
    EXPECT_EQ(pago.NossoNumero(), QStringLiteral("00000000001"));
    EXPECT_EQ(pago.Vencimento(), QDate(2025, 3, 10));
    EXPECT_EQ(pago.DataOcorrencia, QDate(2025, 3, 6));
    EXPECT_EQ(pago.DataCredito, QDate(2025, 3, 7));
    // The amounts are read from their own columns, not worked out from one another: 150 - 5 - 10 +
    // 1 would be 136, yet 151 is received.
    EXPECT_EQ(pago.ValorDocumento(), Currency::fromDouble(150));
    EXPECT_EQ(pago.ValorDespesaCobranca, Currency::fromDouble(2.5));
    EXPECT_EQ(pago.ValorAbatimento, Currency::fromDouble(5));
    EXPECT_EQ(pago.ValorDesconto, Currency::fromDouble(10));
    EXPECT_EQ(pago.ValorRecebido, Currency::fromDouble(151));
    EXPECT_EQ(pago.ValorMoraJuros, Currency::fromDouble(1));

    // Occurrence 03 without a motive gets a neutral text, where the payment above gives 00 a
    // meaning of its own. The text depends on the occurrence as well as on the code.
    EXPECT_EQ(boleto.ListadeBoletos()[1]->DescricaoMotivoRejeicaoComando(),
              QStringList{QStringLiteral("Sem Motivo")});
    const TTucaTitulo &recusado = *boleto.ListadeBoletos()[2];
    // The motives field is cut into pairs: 07 and 08 are kept, and the three 00 pairs that follow
    // are padding.
    EXPECT_EQ(recusado.MotivoRejeicaoComando(), (QStringList{"07", "08"}));
    EXPECT_EQ(recusado.DescricaoMotivoRejeicaoComando(),
              (QStringList{"Agencia\\Conta\\Digito invalido", "Nosso numero invalido"}));
    const TTucaTitulo &protesto = *boleto.ListadeBoletos()[3];
    EXPECT_EQ(protesto.DescricaoMotivoRejeicaoComando(), QStringList{QStringLiteral("A - Aceito")});
    // A code no table has is described as unknown, not as an entry confirmed.
    const TTucaTitulo &desconhecido = *boleto.ListadeBoletos()[4];
    EXPECT_EQ(desconhecido.OcorrenciaOriginal.Tipo, toRetornoOutrasOcorrencias);
    EXPECT_EQ(desconhecido.OcorrenciaOriginal.Descricao(),
              QStringLiteral("58-Ocorrência desconhecida"));
    // The name keeps its configured spelling. Without LeCedenteRetorno the reader compares the
    // payee but does not overwrite this field.
    EXPECT_EQ(boleto.Cedente()->Nome, QStringLiteral("Loja Exemplo Ltda"));
}

TEST_F(Cresol, ReturnOfAnotherBankOrPayeeOrADamagedLineIsRefusedWhole)
{
    boleto.Cedente()->CodigoCedente = QStringLiteral("999");
    EXPECT_EQ(errorOf([&] {
                  lerRetorno({header(), retornoDetalhe(QStringLiteral("02")), retornoTrailer()});
              }),
              QStringLiteral("Código da Empresa do arquivo inválido"));
    // The right code goes back before the account is altered, so that the next refusal can come
    // from the account alone.
    boleto.Cedente()->CodigoCedente = QStringLiteral("4567890");
    boleto.Cedente()->setConta(QStringLiteral("54321"));
    EXPECT_EQ(errorOf([&] {
                  lerRetorno({header(), retornoDetalhe(QStringLiteral("02")), retornoTrailer()});
              }),
              QStringLiteral("Agencia: 1234 \\ Conta: 0012345 do arquivo não correspondem aos "
                             "dados do Cedente!"));
    boleto.Cedente()->setConta(QStringLiteral("12345"));

    EXPECT_EQ(errorOf([&] {
                  lerRetorno({header(), retornoDetalhe(QStringLiteral("02")),
                              retornoDetalhe(QStringLiteral("03"), QStringLiteral("0X")),
                              retornoTrailer()});
              }),
              QStringLiteral("Linha 3 do arquivo de retorno: Motivo da ocorrência (posições 319 "
                             "a 320) não é um número: \"0X\"."));
    EXPECT_EQ(boleto.ListadeBoletos().Count(), 0);
    EXPECT_TRUE(errorOf([&] {
                    lerRetorno({header(), QString(retornoDetalhe(QStringLiteral("02"))).left(200),
                                retornoTrailer()});
                }).startsWith(QStringLiteral("Linha 2 do arquivo de retorno:")));

    boleto.NomeArqRetorno = QStringLiteral("itau.ret");
    QString outro = header();
    // Offset 76 counts from zero, so this replaces columns 77 to 79, the bank code.
    outro.replace(76, 3, QStringLiteral("341"));
    EXPECT_EQ(errorOf([&] { boleto.Banco()->LerRetorno400({outro, retornoTrailer()}); }),
              QStringLiteral("itau.retnão é um arquivo de retorno do Bradesco"));
}

TEST_F(Cresol, ReturnCanTakeThePayeeFromTheFile)
{
    // With this flag the wrong code and account below are replaced by the file's values instead of
    // causing a refusal.
    boleto.LeCedenteRetorno = true;
    TTucaCedente &c = *boleto.Cedente();
    c.Nome = QStringLiteral("Outro");
    c.CodigoCedente = QStringLiteral("1");
    c.setConta(QStringLiteral("999"));
    lerRetorno({header(), retornoDetalhe(QStringLiteral("02")), retornoTrailer()});
    EXPECT_EQ(c.Nome, QStringLiteral("LOJA EXEMPLO LTDA"));
    EXPECT_EQ(c.CodigoCedente, QStringLiteral("00000000000004567890"));
    EXPECT_EQ(c.Agencia(), QStringLiteral("1234"));
    EXPECT_EQ(c.Conta(), QStringLiteral("0012345"));
    EXPECT_EQ(c.ContaDigito, QStringLiteral("6"));
    EXPECT_EQ(c.CNPJCPF(), QStringLiteral("11.222.333/0001-81"));
    EXPECT_EQ(c.TipoInscricao, TTucaPessoa::pJuridica);
}

TEST_F(Cresol, OccurrenceTablesFollowTheLayoutSetting)
{
    TTucaBanco &b = *boleto.Banco();
    EXPECT_EQ(b.CodOcorrenciaToTipo(15), toRetornoLiquidadoEmCartorio);
    EXPECT_EQ(b.TipoOCorrenciaToCod(toRetornoRecebimentoInstrucaoSustarProtesto),
              QStringLiteral("20"));
    EXPECT_EQ(b.TipoOcorrenciaToDescricao(toRetornoBaixadoInstAgencia),
              QStringLiteral("10-Baixado Conforme Instruções da Agência"));
    // The layout is consulted at each lookup, so the same bank object changes its answers from
    // here on.
    boleto.LayoutRemessa = TTucaLayoutRemessa::c240;
    EXPECT_EQ(b.CodOcorrenciaToTipo(15), toRetornoBaixadoFrancoPagamento);
    EXPECT_EQ(b.TipoOCorrenciaToCod(toRetornoRecebimentoInstrucaoSustarProtesto),
              QStringLiteral("46"));
    // Code 20 still maps to this type although the reverse lookup now gives 46. Under this layout
    // the two directions are not inverses.
    EXPECT_EQ(b.CodOcorrenciaToTipo(20), toRetornoRecebimentoInstrucaoSustarProtesto);
    EXPECT_EQ(b.TipoOcorrenciaToDescricao(toRetornoRegistroConfirmado),
              QStringLiteral("02-Entrada Confirmada"));
    // An occurrence no table holds has no code and no text of another.
    EXPECT_EQ(b.TipoOCorrenciaToCod(toRetornoLiquidadoPorConta), QString());
    EXPECT_EQ(b.TipoOcorrenciaToDescricao(toRetornoLiquidadoPorConta), QString());
    EXPECT_EQ(b.CodOcorrenciaToTipo(1), toRetornoOutrasOcorrencias);
    EXPECT_EQ(b.CodOcorrenciaToTipoRemessa(22), toRemessaTransfCessaoCreditoIDProd10);
    EXPECT_EQ(b.CodOcorrenciaToTipoRemessa(20), toRemessaRegistrar);
    // A motive without a text of its own is still shown, with two digits and a general wording.
    EXPECT_EQ(b.CodMotivoRejeicaoToDescricao(toRetornoTituloEmSer, 7),
              QStringLiteral("07 - Outros Motivos"));
}

} // namespace
