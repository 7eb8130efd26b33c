/*
 * Reads a sample return for each bank layout and checks the kind and name left in the payee, then
 * that the same sample is refused once the shop's account has changed. Small builders write fields
 * at fixed columns of a record, and `ReturnPayee::rows()` joins such records into a table of
 * files, shop settings and expected results. The two parameterized tests share the fixture's
 * `boleto`: the bank is chosen first, then the row's settings are laid over it, and
 * `LeCedenteRetorno` is turned off before the file is read. The last test uses the same table as
 * plain data, probing the bank types at both record sizes and collecting those that read a return
 * but have no row.
 */
#include "BradescoFamilyFixture.h"

#include "collection/Banco.h"
#include "collection/ListadeBoletos.h"

#include <QSet>
#include <functional>

// What a return file gives of the payee in every case is taken in every case, also when the
// payee is checked against the file rather than taken from it. Each row is one layout's
// return of the shop's own account, read without taking the payee from the file: the file
// names a company (the payee was left a person) and the payee "LOJA DO ARQUIVO" (the shop
// calls itself "Nome Configurado").
namespace {

// This must stay different from `kNomeDaLoja`: the name left after a read is the only sign of
// whether the layout took it from the file. At 15 characters it fits the 30 columns that
// `cabecalho400` gives it.
const QString kNome = QStringLiteral("LOJA DO ARQUIVO");
const QString kNomeDaLoja = QStringLiteral("Nome Configurado");

// Builds a 400-column record from (column, text) pairs, with columns counted from 1 as in the
// banks' manuals. It has no defaults, so a row uses it where its record departs from what
// `cabecalho400` and `detalheEmpresa` write, as the Sicredi header does with its eight-digit date
// at 95.
QString linha400(std::initializer_list<std::pair<int, QString>> campos)
{
    RecordText r(400);
    for (const auto &[pos, valor] : campos)
        r.at(pos, valor);
    return r;
}

// The 240-column counterpart of `linha400`. Headers that place the account elsewhere than
// `cabecalho240` does are written with it in full, and so are the batch and detail records that
// only some rows need.
QString linha240(std::initializer_list<std::pair<int, QString>> campos)
{
    RecordText r(240);
    for (const auto &[pos, valor] : campos)
        r.at(pos, valor);
    return r;
}

// `banco` is whatever stands from column 77 on: the three digits of the bank and, where the row
// gives it, the name after them, as in "047BANESE". The account is not among the defaults, because
// the layouts disagree on where it goes; each row adds it through `campos`.
QString cabecalho400(const QString &banco, std::initializer_list<std::pair<int, QString>> campos)
{
    RecordText r(400);
    // The name is padded to 30 so that it fills 47-76 and ends just before the bank at 77. The
    // date at 95 is day, month and two-digit year, 06/03/25.
    r.at(1, QStringLiteral("02RETORNO01COBRANCA"))
        .at(47, kNome.leftJustified(30))
        .at(77, banco)
        .at(95, QStringLiteral("060325"));
    // The row's fields go in after the defaults, so a field given at a default's column takes its
    // place.
    for (const auto &[pos, valor] : campos)
        r.at(pos, valor);
    return r;
}

// A company's first detail: "02" at 2-3 and the shop's CNPJ at 4-17; a title entered on
// 06/03/25.
QString detalheEmpresa(std::initializer_list<std::pair<int, QString>> campos = {})
{
    RecordText r(400);
    // The first "1" is the record type, with the company kind "02" after it. At 109 stand the
    // occurrence "02" and, from 111, the date 060325.
    r.at(1, QStringLiteral("102"))
        .at(4, QStringLiteral("11222333000181"))
        .at(109, QStringLiteral("02060325"));
    // Coming after the defaults, these can replace them. The HSBC row puts "114" over the "102" at
    // 1, and its "102060325" at 108 leaves the occurrence and date at 109-116 as they were.
    for (const auto &[pos, valor] : campos)
        r.at(pos, valor);
    return r;
}

// A closing record with nothing but its type, 9, in the first column; no totals are given. The
// rows built on `cabecalho400` share it.
const QString kTrailer400 = RecordText(400).at(1, QStringLiteral("9"));

// A CNAB 240 file header of the shop's account as the FEBRABAN standard places it: a company
// (2) of the shop's CNPJ at 18-32, agency 01234-5 and account 000000012345-6 at 53-71, the
// payee "LOJA DO ARQUIVO", a return ("2") of 06/03/2025, file 42.
QString cabecalho240(const QString &banco,
                     std::initializer_list<std::pair<int, QString>> campos = {})
{
    RecordText r(240);
    // Bank, batch 0000 and record type 0 fill columns 1-8. The account block is 5 + 1 + 12 + 1 =
    // 19 characters, hence 53-71, and the "2" at 143 is followed by the date as eight digits up to
    // 151.
    r.at(1, banco + QStringLiteral("00000"))
        .at(18, QStringLiteral("211222333000181"))
        .at(53, QStringLiteral("01234") + QStringLiteral("5") + QStringLiteral("000000012345")
                    + QStringLiteral("6"))
        .at(73, kNome)
        .at(143, QStringLiteral("206032025"))
        .at(158, QStringLiteral("000042"));
    // A row that lays out the account its own way writes over the block at 53. Caixa 240 gives
    // "01234", "5", "123456" and seven spaces, again 19 characters, so that the spaces cover
    // 65-71, where the default account number and digit would otherwise show through.
    for (const auto &[pos, valor] : campos)
        r.at(pos, valor);
    return r;
}

// Banco do Brasil's CNAB 400 header, which other banks write too: the payee's agency 1234-5 and
// account 00012345-6 at 27-40 (the agency in `agenciaEConta`'s first five), a convênio of
// seven digits at 150, file 42.
QString cabecalhoBB400(const QString &banco,
                       const QString &agenciaEConta = QStringLiteral("1234500012345"))
{
    // `agenciaEConta` must be 13 characters long: with the digit "6" added it fills 27-40, and the
    // zeros at 41 follow directly. The default reads 1234, 5, 00012345. Amazônia's " 1234 0012345"
    // keeps the length with a space before and after the agency and a shorter account.
    return cabecalho400(banco, {{27, agenciaEConta + QStringLiteral("6")},
                                {41, QStringLiteral("000000")},
                                {101, QStringLiteral("0000042")},
                                {150, QStringLiteral("1234567")}});
}

// Batch 9999 and record type 9 after the bank's three digits mark the end of the file in CNAB 240.
QString trailer240(const QString &banco)
{
    return RecordText(240).at(1, banco + QStringLiteral("99999"));
}

// One layout's case. Rows are filled by position, so the order of the fields is part of the
// table's format: a new field belongs at the end, with a default, and a row that sets `soConta`
// has to spell out `agencia` before it.
struct Row
{
    const char *layout;
    // Together with the length of the first line in `arquivo`, this identifies the layout: the
    // same bank has one row for 400 columns and another for 240.
    TTucaTipoCobranca tipo;
    std::function<void(TTucaCedente &)> loja; // the shop's payee, as its screen holds it
    // The records in file order, header first. The list must not be empty, since the coverage test
    // takes the record size from its first line.
    QStringList arquivo;
    TTucaPessoa tipoEsperado; // a file that gives no kind leaves the payee's (pFisica)
    QString nomeEsperado;     // the file's name where the layout takes it in every case
    // Handed to `useBank`, so it has to be the agency the file's own columns give in that layout.
    // Most rows share 1234; Banese is set up with "12", and Banestes and Amazônia with "123".
    QString agencia = QStringLiteral("1234");
    // A file for the account check alone: the layout takes neither the kind nor the name from
    // every file.
    bool soConta = false;
};

// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of `Row`.
// Without it a failing case would be described by a dump of the structure's bytes instead of the
// layout's name.
void PrintTo(const Row &row, std::ostream *os)
{
    *os << row.layout;
}

// The base fixture is not itself parameterized, so `WithParamInterface` is mixed in to give
// `TEST_P` its `GetParam()`. The table lives here as a public static method because it is needed
// where no test object exists: when the suite is instantiated and in the plain `TEST` that checks
// coverage.
class ReturnPayee : public BradescoFamilyTest, public ::testing::WithParamInterface<Row>
{
public:
    static std::vector<Row> rows()
    {
        // A row with nothing to add still needs something to call: the tests invoke `row.loja`
        // without checking it, and an empty `std::function` would throw `std::bad_function_call`.
        const auto nada = [](TTucaCedente &) {};
        // The payee code 4567890 with zeros before it to a width of 20, the same width as the
        // blanks that the SICOOB via Bradesco row passes to `retornoHeader` in its place.
        const QString bradesco = QStringLiteral("00000000000004567890");
        // Unless `loja` says otherwise, the files carry account 12345-6, cut up as each layout
        // wants it. Itaú 400 has it in the header at 27 as 1234, 00, 12345, 6. Santander 400
        // leaves it out of the header and splits it within the detail: 1234 and 00001234 from 18,
        // then the last account digit and the check digit, "56", at 384. A row whose account did
        // not match the shop's would fail at its first read, before anything else is compared.
        return {
            // Whole payee, in every case.
            {"Banese 400", TTucaTipoCobranca::cobBanese, nada,
             {cabecalho400(QStringLiteral("047BANESE"), {{27, QStringLiteral("00000012345")}}),
              detalheEmpresa(), kTrailer400},
             TTucaPessoa::pJuridica, kNome, QStringLiteral("12")},
            {"Banestes 400", TTucaTipoCobranca::cobBanestes,
             [](TTucaCedente &c) {
                 // The number and its check digit are set apart, while the file runs them
                 // together: "00024680135" at 27 is three zeros, 2468013 and 5. Changing either
                 // side alone makes the file one of another account.
                 c.setConta(QStringLiteral("2468013"));
                 c.ContaDigito = QStringLiteral("5");
             },
             {cabecalho400(QStringLiteral("021BANESTES"), {{27, QStringLiteral("00024680135")}}),
              detalheEmpresa(), kTrailer400},
             TTucaPessoa::pJuridica, kNome, QStringLiteral("123")},
            {"Itaú 400", TTucaTipoCobranca::cobItau, nada,
             {cabecalho400(QStringLiteral("341BANCO ITAU SA"), {{27, QStringLiteral("123400123456")}}),
              detalheEmpresa(), kTrailer400},
             TTucaPessoa::pJuridica, kNome},
            {"Nordeste 400", TTucaTipoCobranca::cobBancoDoNordeste, nada,
             {cabecalho400(QStringLiteral("004B. DO NORDESTE"),
                           {{27, QStringLiteral("12340000123456")}}),
              detalheEmpresa(), kTrailer400},
             TTucaPessoa::pJuridica, kNome},
            {"Santander 400", TTucaTipoCobranca::cobSantander, nada,
             {cabecalho400(QStringLiteral("033SANTANDER"), {}),
              detalheEmpresa({{18, QStringLiteral("123400001234")}, {384, QStringLiteral("56")}}),
              kTrailer400},
             TTucaPessoa::pJuridica, kNome},
            {"HSBC 400", TTucaTipoCobranca::cobHSBC, nada,
             {cabecalho400(QStringLiteral("399HSBC"), {{28, QStringLiteral("1234")},
                                                       {38, QStringLiteral("123456")},
                                                       {109, QStringLiteral("00004567890")}}),
              detalheEmpresa({{1, QStringLiteral("114")},
                          {108, QStringLiteral("102060325")},
                          {117, QStringLiteral("000123    12345001237")}}),
              kTrailer400},
             TTucaPessoa::pJuridica, kNome},
            {"SICOOB via Bradesco 400", TTucaTipoCobranca::cobBradescoSICOOB, nada,
             {retornoHeader(QStringLiteral("756"), QString(20, ' '))
                  .at(47, kNome.leftJustified(30))
                  .at(101, QStringLiteral("1234500123456")),
              retornoDetalhe(QStringLiteral("02")), retornoTrailer()},
             TTucaPessoa::pJuridica, kNome},
            {"Cecred 400", TTucaTipoCobranca::cobBancoCECRED,
             [](TTucaCedente &c) { c.CodigoCedente = QStringLiteral("77"); },
             {cabecalho400(QStringLiteral("085CECRED"), {{27, QStringLiteral("12345000123456000077")}}),
              kTrailer400},
             TTucaPessoa::pFisica, kNome},
            {"Banrisul 400", TTucaTipoCobranca::cobBanrisul,
             [](TTucaCedente &c) { c.CodigoCedente = QStringLiteral("123456789"); },
             {cabecalho400(QStringLiteral("041BANRISUL"), {{27, QStringLiteral("1234123456789")}}),
              kTrailer400},
             TTucaPessoa::pFisica, kNome},
            // The header names no payee: its document (and so its kind) only.
            {"Sicredi 400", TTucaTipoCobranca::cobSicred,
             [](TTucaCedente &c) { c.CodigoCedente = QStringLiteral("40721"); },
             {linha400({{1, QStringLiteral("02RETORNO01COBRANCA")},
                        {27, QStringLiteral("40721") + QStringLiteral("11222333000181")},
                        {77, QStringLiteral("748SICREDI")},
                        {95, QStringLiteral("20250306")}}),
              kTrailer400},
             TTucaPessoa::pJuridica, kNomeDaLoja},
            {"Santander 240", TTucaTipoCobranca::cobSantander, nada,
             {linha240({{1, QStringLiteral("03300000")},
                        {17, QStringLiteral("2011222333000181")},
                        {33, QStringLiteral("123450000123456")},
                        {53, QStringLiteral("004567890")},
                        {73, kNome},
                        {143, QStringLiteral("206032025")}}),
              linha240({{1, QStringLiteral("03399999")}})},
             TTucaPessoa::pJuridica, kNome},
            {"Sicredi 240", TTucaTipoCobranca::cobSicred,
             [](TTucaCedente &c) { c.CodigoCedente = QStringLiteral("40721"); },
             {linha240({{1, QStringLiteral("74800000")},
                        {18, QStringLiteral("211222333000181")},
                        {33, QStringLiteral("40721")},
                        {54, QStringLiteral("12345000000012345") + QStringLiteral("6")},
                        {73, kNome},
                        {143, QStringLiteral("206032025")}}),
              linha240({{1, QStringLiteral("74800011R01")}}),
              linha240({{1, QStringLiteral("74899999")}})},
             TTucaPessoa::pJuridica, kNome},
            {"Banrisul 240", TTucaTipoCobranca::cobBanrisul, nada,
             {linha240({{1, QStringLiteral("04100000")},
                        {18, QStringLiteral("211222333000181")},
                        {73, kNome},
                        {143, QStringLiteral("206032025120000000042")}}),
              linha240({{1, QStringLiteral("04100011T01")},
                        {18, QStringLiteral("2")},
                        {34, QStringLiteral("0000001234567")},
                        {55, QStringLiteral("12345")},
                        {60, QStringLiteral("00000012345 6")}}),
              linha240({{1, QStringLiteral("04100015")}}),
              linha240({{1, QStringLiteral("04199999")}})},
             TTucaPessoa::pJuridica, kNome},
            // The kind in every case, the rest of the payee only when it is taken from the file.
            {"Safra 400", TTucaTipoCobranca::cobBancoSafra, nada,
             {cabecalho400(QStringLiteral("422BANCO SAFRA"), {{27, QStringLiteral("00000004567890")}}),
              detalheEmpresa({{18, QStringLiteral("12345000123456")}}),
              kTrailer400},
             TTucaPessoa::pJuridica, kNomeDaLoja},
            {"Cresol 400", TTucaTipoCobranca::cobBancoCresolSCRS, nada,
             {retornoHeader(QStringLiteral("237"), bradesco).at(47, kNome.leftJustified(30)),
              retornoDetalhe(QStringLiteral("02")), retornoTrailer()},
             TTucaPessoa::pJuridica, kNomeDaLoja},
            {"Unicred RS 400", TTucaTipoCobranca::cobUnicredRS, nada,
             {retornoHeader(QStringLiteral("091"), bradesco).at(47, kNome.leftJustified(30)),
              retornoDetalhe(QStringLiteral("02")), retornoTrailer()},
             TTucaPessoa::pJuridica, kNomeDaLoja},
            {"Unicred ES 400", TTucaTipoCobranca::cobUnicredES, nada,
             {retornoHeader(QStringLiteral("136"), bradesco).at(47, kNome.leftJustified(30)),
              retornoDetalhe(QStringLiteral("02")), retornoTrailer()},
             TTucaPessoa::pJuridica, kNomeDaLoja},
            {"Uniprime 400", TTucaTipoCobranca::cobUniprime, nada,
             {retornoHeader(QStringLiteral("099"), bradesco).at(47, kNome.leftJustified(30)),
              retornoDetalhe(QStringLiteral("02")), retornoTrailer()},
             TTucaPessoa::pJuridica, kNomeDaLoja},
            {"Uniprime 240", TTucaTipoCobranca::cobUniprime, nada,
             {linha240({{1, QStringLiteral("09900000")},
                        {18, QStringLiteral("211222333000181")},
                        {33, QStringLiteral("1234567")},
                        {73, kNome},
                        {143, QStringLiteral("206032025")}}),
              linha240({{1, QStringLiteral("09999999")}})},
             TTucaPessoa::pJuridica, kNomeDaLoja},
            {"Amazônia 240", TTucaTipoCobranca::cobBancoDaAmazonia, nada,
             {linha240({{1, QStringLiteral("00300000")},
                        {18, QStringLiteral("211222333000181")},
                        {33, QStringLiteral("1234567")},
                        {53, QStringLiteral("00123") + QStringLiteral("5")
                                 + QStringLiteral("000000012345") + QStringLiteral("6")},
                        {73, kNome},
                        {143, QStringLiteral("206032025")}}),
              linha240({{1, QStringLiteral("00399999")}})},
             TTucaPessoa::pJuridica, kNomeDaLoja, QStringLiteral("123")},
            {"CrediSIS 240", TTucaTipoCobranca::cobCrediSIS, nada,
             {linha240({{1, QStringLiteral("09700000")},
                        {18, QStringLiteral("211222333000181")},
                        {33, QStringLiteral("001234567")},
                        {53, QStringLiteral("01234") + QStringLiteral("5")
                                 + QStringLiteral("000000012345") + QStringLiteral("6")},
                        {73, kNome},
                        {143, QStringLiteral("206032025")}}),
              linha240({{1, QStringLiteral("09700011R01")}}),
              linha240({{1, QStringLiteral("09799999")}})},
             TTucaPessoa::pJuridica, kNomeDaLoja},
            // The account check's own rows: the name and kind as each layout takes them.
            {"Bradesco 400", TTucaTipoCobranca::cobBradesco, nada,
             {retornoHeader(QStringLiteral("237BRADESCO"), bradesco),
              retornoDetalhe(QStringLiteral("02")), retornoTrailer()},
             TTucaPessoa::pJuridica, kNomeDaLoja},
            {"Bradesco 240", TTucaTipoCobranca::cobBradesco, nada,
             {cabecalho240(QStringLiteral("237")), trailer240(QStringLiteral("237"))},
             TTucaPessoa::pJuridica, kNomeDaLoja},
            {"Itaú 240", TTucaTipoCobranca::cobItau, nada,
             {cabecalho240(QStringLiteral("341"), {{53, QStringLiteral("01234 0000000123456")}}),
              trailer240(QStringLiteral("341"))},
             TTucaPessoa::pFisica, kNomeDaLoja},
            {"Banco do Brasil 400", TTucaTipoCobranca::cobBancoDoBrasil, nada,
             {cabecalhoBB400(QStringLiteral("001BANCO DO BRASIL")),
              kTrailer400},
             TTucaPessoa::pFisica, kNomeDaLoja},
            {"Banco do Brasil 240", TTucaTipoCobranca::cobBancoDoBrasil, nada,
             {cabecalho240(QStringLiteral("001"), {{33, QStringLiteral("001234567")}}),
              trailer240(QStringLiteral("001"))},
             TTucaPessoa::pFisica, kNomeDaLoja},
            {"Amazônia 400", TTucaTipoCobranca::cobBancoDaAmazonia, nada,
             {cabecalhoBB400(QStringLiteral("003BANCO DA AMAZONIA"),
                             QStringLiteral(" 1234 0012345")),
              kTrailer400},
             TTucaPessoa::pFisica, kNomeDaLoja, QStringLiteral("123")},
            {"BB-SICOOB 240", TTucaTipoCobranca::cobBancoDoBrasilSICOOB, nada,
             {linha240({{1, QStringLiteral("75600001R")},
                        {19, QStringLiteral("1234")},
                        {30, QStringLiteral("00000123456")},
                        {71, kNome},
                        {143, QStringLiteral("2")},
                        {158, QStringLiteral("000042")},
                        {189, QStringLiteral("06032025")}}),
              linha240({{1, QStringLiteral("00000005")}}),
              linha240({{1, QStringLiteral("00099999")}})},
             TTucaPessoa::pJuridica, kNome, QStringLiteral("1234"), true},
            {"Cecred 240", TTucaTipoCobranca::cobBancoCECRED, nada,
             {cabecalho240(QStringLiteral("085")), trailer240(QStringLiteral("085"))},
             TTucaPessoa::pFisica, kNomeDaLoja},
            {"CrediSIS 400", TTucaTipoCobranca::cobCrediSIS, nada,
             {cabecalhoBB400(QStringLiteral("097CREDISIS")),
              kTrailer400},
             TTucaPessoa::pFisica, kNomeDaLoja},
            {"HSBC 240", TTucaTipoCobranca::cobHSBC,
             [](TTucaCedente &c) { c.CodigoCedente = QStringLiteral("0000123456"); },
             {cabecalho240(QStringLiteral("399"), {{53, QStringLiteral("01234 000000123456 ")}}),
              linha240({{1, QStringLiteral("39900011R01")},
                        {18, QStringLiteral("211222333000181")}}),
              trailer240(QStringLiteral("399"))},
             TTucaPessoa::pJuridica, kNomeDaLoja, QStringLiteral("1234"), true},
            {"Banese 240", TTucaTipoCobranca::cobBanese,
             [](TTucaCedente &c) { c.CodigoCedente = QStringLiteral("123456"); },
             {cabecalho240(QStringLiteral("047"), {{53, QStringLiteral("00012 123456")}}),
              linha240({{1, QStringLiteral("04700011R01")},
                        {18, QStringLiteral("211222333000181")}}),
              trailer240(QStringLiteral("047"))},
             TTucaPessoa::pJuridica, kNomeDaLoja, QStringLiteral("12"), true},
            {"Caixa 400", TTucaTipoCobranca::cobCaixaEconomica,
             [](TTucaCedente &c) { c.CodigoCedente = QStringLiteral("123456"); },
             {cabecalho400(QStringLiteral("104C ECON FEDERAL"),
                           {{27, QStringLiteral("1234123456")}, {390, QStringLiteral("00042")}}),
              kTrailer400},
             TTucaPessoa::pFisica, kNomeDaLoja},
            {"Caixa 240", TTucaTipoCobranca::cobCaixaEconomica,
             [](TTucaCedente &c) { c.CodigoCedente = QStringLiteral("123456"); },
             {cabecalho240(QStringLiteral("104"), {{53, QStringLiteral("01234" "5" "123456"
                                                                       "       ")},
                                                   {143, QStringLiteral("206032025120000000042")}}),
              linha240({{1, QStringLiteral("10400011T01")},
                        {18, QStringLiteral("2011222333000181")},
                        {192, QStringLiteral("0603202507032025")}}),
              trailer240(QStringLiteral("104"))},
             TTucaPessoa::pJuridica, kNomeDaLoja, QStringLiteral("1234"), true},
            {"Caixa SICOB 400", TTucaTipoCobranca::cobCaixaSicob, nada,
             {cabecalho400(QStringLiteral("104C ECON FEDERAL"),
                           {{27, QStringLiteral("1234500012345") + QStringLiteral("6")},
                            {101, QStringLiteral("0000042")},
                            {150, QStringLiteral("4567890")}}),
              kTrailer400},
             TTucaPessoa::pFisica, kNome},
            {"Caixa SICOB 240", TTucaTipoCobranca::cobCaixaSicob, nada,
             {cabecalho240(QStringLiteral("104"), {{53, QStringLiteral("01234") + QStringLiteral("5")
                                                            + QStringLiteral("0000")
                                                            + QStringLiteral("00012345")
                                                            + QStringLiteral("6")}}),
              linha240({{1, QStringLiteral("10400011R01  020 2011222333000181")},
                        {200, QStringLiteral("07032025")}}),
              trailer240(QStringLiteral("104"))},
             TTucaPessoa::pJuridica, kNome, QStringLiteral("1234"), true},
            {"SICOOB 400", TTucaTipoCobranca::cobBancoob, nada,
             {cabecalho400(QStringLiteral("756BANCOOBCED"),
                           {{27, QStringLiteral("12345004567890")},
                            {101, QStringLiteral("0000042")}}),
              linha400({{1, QStringLiteral("102") + QStringLiteral("11222333000181")
                                + QStringLiteral("1234") + QStringLiteral("5")
                                + QStringLiteral("00012345") + QStringLiteral("6")},
                        {63, QStringLiteral("000000000016")},
                        {109, QStringLiteral("02070325000123")},
                        {147, QStringLiteral("100325") + QStringLiteral("0000000015000")}}),
              kTrailer400},
             TTucaPessoa::pJuridica, kNome, QStringLiteral("1234"), true},
            {"SICOOB 240", TTucaTipoCobranca::cobBancoob, nada,
             {cabecalho240(QStringLiteral("756")),
              linha240({{1, QStringLiteral("75600011R01  040 2011222333000181")},
                        {200, QStringLiteral("07032025")}}),
              trailer240(QStringLiteral("756"))},
             TTucaPessoa::pJuridica, kNome, QStringLiteral("1234"), true},
            {"Safra via Bradesco 400", TTucaTipoCobranca::cobSafraBradesco,
             [](TTucaCedente &c) { c.CodigoCedente = QStringLiteral("12345001234506"); },
             {retornoHeader(QStringLiteral("422"), QStringLiteral("12345001234506"))
                  .at(41, QString(6, ' '))
                  .at(392, QStringLiteral("042")),
              retornoDetalhe(QStringLiteral("02"), QString(10, ' '))
                  .at(63, QStringLiteral("000000001"))
                  .at(72, QString(11, ' '))
                  .at(105, QStringLiteral("000"))
                  .at(108, QStringLiteral("1")),
              retornoTrailer()},
             TTucaPessoa::pJuridica, kNomeDaLoja, QStringLiteral("1234"), true},
        };
    }
};

} // namespace

// Starts the payee with a kind and a name that the file contradicts, reads the file with the payee
// only checked, and looks at which of the two have changed. A row thus pins both what its layout
// takes and what it must leave alone.
TEST_P(ReturnPayee, WhatTheFileGivesInEveryCaseIsTakenWithoutTakingThePayee)
{
    const Row &row = GetParam();
    // For these rows the expected kind and name are not compared here; they serve only the account
    // test below. `GTEST_SKIP` also returns from the test, so nothing after it runs.
    if (row.soConta)
        GTEST_SKIP() << "a file of the account check alone";
    // The bank comes first and the row's settings after it, so that what `loja` sets, such as
    // Sicredi's code 40721, is what the file is checked against.
    useBank(row.tipo, row.agencia);
    TTucaCedente &c = *boleto.Cedente();
    row.loja(c);
    // The files name a company, so starting from a person makes both outcomes visible: pJuridica
    // afterwards can only have come from the read, and pFisica means the layout left the kind as
    // it was.
    c.TipoInscricao = TTucaPessoa::pFisica;
    c.Nome = kNomeDaLoja;
    // The condition under test: the payee is to be compared with the file, not replaced by it. It
    // is set before the read, as the reader needs it by then.
    boleto.LeCedenteRetorno = false;
    // An empty message means the read raised no error. This is an ASSERT because the kind and name
    // would say nothing about the layout if the read had stopped halfway.
    ASSERT_EQ(errorOf([&] { lerRetorno(row.arquivo); }), QString());
    EXPECT_EQ(c.TipoInscricao, row.tipoEsperado);
    EXPECT_EQ(c.Nome, row.nomeEsperado);
}

// A return is of one account: each layout's file of the shop's account is read on it, and the
// same file read on another account of the same company and bank (another account number and
// digit, payee code and convênio) is refused.
TEST_P(ReturnPayee, AFileOfAnotherAccountOfTheCompanyIsRefused)
{
    const Row &row = GetParam();
    useBank(row.tipo, row.agencia);
    // This reference is kept through the second `useBank` below, so the test relies on `boleto`
    // holding on to the same payee object throughout.
    TTucaCedente &c = *boleto.Cedente();
    row.loja(c);
    boleto.LeCedenteRetorno = false;
    // The control for the refusal below: the file has to be accepted on its own account first,
    // otherwise a malformed sample would be refused the second time and pass for a working account
    // check.
    ASSERT_EQ(errorOf([&] { lerRetorno(row.arquivo); }), QString());

    // Drops the titles of the first read, so the second starts from an empty list on the same
    // `boleto`.
    boleto.ListadeBoletos().Clear();
    // Bank and row settings are applied again from the start, so that the values altered next are
    // the shop's own and not something the first read left in the payee.
    useBank(row.tipo, row.agencia);
    row.loja(c);
    // Layouts differ in which field they hold against the file, so the number, digit, payee code
    // and convênio all change at once. Bank, agency and company stay, which leaves the account as
    // the only reason to refuse.
    c.setConta(QStringLiteral("98765"));
    c.ContaDigito = QStringLiteral("1");
    // A leading 9 makes the code one character longer than it was, hence different whatever it
    // held: "40721" becomes "940721", and an empty code becomes "9". Trimming keeps padding from
    // ending up in the middle. The convênio is treated the same way.
    c.CodigoCedente = QStringLiteral("9") + c.CodigoCedente.trimmed();
    c.Convenio = QStringLiteral("9") + c.Convenio.trimmed();
    const QString erro = errorOf([&] { lerRetorno(row.arquivo); });
    // An EXPECT, so the check of the wording still runs; when the file is wrongly accepted, both
    // fail.
    EXPECT_FALSE(erro.isEmpty()) << "the file of another account was read";
    // Not just any error will do: the message has to speak of the account, the payee or a code, in
    // upper or lower case. This keeps a failure over a date or a record's format from counting as
    // a refusal of the account.
    EXPECT_TRUE(erro.contains(QStringLiteral("conta"), Qt::CaseInsensitive)
                || erro.contains(QStringLiteral("cedente"), Qt::CaseInsensitive)
                || erro.contains(QStringLiteral("código"), Qt::CaseInsensitive))
        << erro.toStdString();
}

// Every layout that reads returns, as the layouts' table has them, has a file in the rows
// above: a layout added to the table is held to the account check too. BRB's return names no
// payee anywhere the bank's documents tell.
TEST(ReturnAccount, EveryLayoutThatReadsAReturnIsChecked)
{
    // Keys of the form "type/size", with the bank type as a number and the length of the file's
    // first record. A bank with a 400 row and no 240 row therefore still shows up as lacking one.
    QSet<QString> linhas;
    for (const Row &row : ReturnPayee::rows())
        linhas.insert(QStringLiteral("%1/%2").arg(int(row.tipo)).arg(row.arquivo.first().size()));
    // Gathers all the layouts without a row, so that one run reports them together instead of
    // stopping at the first.
    QStringList semLinha;
    // Runs over the numeric values of the enum from 1, so a new type is probed without any edit
    // here as long as `kTipoCobrancaCount` grows with it.
    for (int tipo = 1; tipo < kTipoCobrancaCount; ++tipo) {
        for (const int tamanho : {400, 240}) {
            // A new object for each probe, so that neither the bank nor anything a failed read
            // left behind carries over to the next.
            TTucaBoleto boleto;
            boleto.Banco()->setTipoCobranca(TTucaTipoCobranca(tipo));
            // Kept in step with the size of the record handed over below, so the bank is set to
            // the layout being probed.
            boleto.LayoutRemessa =
                tamanho == 240 ? TTucaLayoutRemessa::c240 : TTucaLayoutRemessa::c400;
            QString erro;
            try {
                // One line of blanks is enough: the probe does not need the read to succeed, only
                // to learn whether the layout has a reader for this size at all.
                const Cnab::ReturnFile vazio{QString(tamanho, QLatin1Char(' '))};
                // The bank's two readers are called directly and not through `lerRetorno`, so each
                // size is asked for by name.
                if (tamanho == 240)
                    boleto.Banco()->LerRetorno240(vazio);
                else
                    boleto.Banco()->LerRetorno400(vazio);
            } catch (const Error &e) {
                // The text is kept for the test below; a read that raises nothing leaves it empty,
                // and that also counts as reading returns. Only `Error` is caught, so an exception
                // of another type fails the test.
                erro = e.message();
            }
            // A layout without a reader is known solely by how its message begins. Any other
            // message, such as a complaint about the blank header, means that a reader exists and
            // a row is required. If that wording changes, it must change here too, or layouts that
            // read no return will be listed as lacking a row.
            if (erro.startsWith(QStringLiteral("Função LerRetorno")))
                continue; // the layout reads no return of that size
            const QString nome = QStringLiteral("%1 %2").arg(boleto.Banco()->Nome()).arg(tamanho);
            if (TTucaTipoCobranca(tipo) == TTucaTipoCobranca::cobBRB)
                continue;
            // The key must be put together exactly as in the loop that fills `linhas`; with a
            // different form no layout would be found.
            if (!linhas.contains(QStringLiteral("%1/%2").arg(tipo).arg(tamanho)))
                semLinha << nome;
        }
    }
    EXPECT_EQ(semLinha, QStringList());
}

// Runs both parameterized tests once for each row. The function given last turns a layout's label
// into the case's name, since GoogleTest accepts neither spaces nor punctuation there.
INSTANTIATE_TEST_SUITE_P(Layouts, ReturnPayee, ::testing::ValuesIn(ReturnPayee::rows()),
                         [](const ::testing::TestParamInfo<Row> &info) {
                             std::string name;
                             // Goes byte by byte, not by character, so an accented letter is seen
                             // as two bytes in UTF-8.
                             for (const char *p = info.param.layout; *p; ++p) {
                                 // Both bytes of an accented letter fall outside these ranges and
                                 // are dropped, even where `char` is signed and they are negative:
                                 // "Itaú 400" becomes "Ita400" and "BB-SICOOB 240" becomes
                                 // "BBSICOOB240". Names must be unique within the suite, so two
                                 // labels may not differ only in accents, spaces or punctuation.
                                 if ((*p >= 'A' && *p <= 'Z') || (*p >= 'a' && *p <= 'z')
                                     || (*p >= '0' && *p <= '9'))
                                     name += *p;
                             }
                             return name;
                         });
