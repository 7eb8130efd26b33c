#include "BradescoFamilyFixture.h"

#include <functional>

// What a return file gives of the payee in every case is taken in every case, also when the
// payee is checked against the file rather than taken from it. Each row is one layout's
// return of the shop's own account, read without taking the payee from the file: the file
// names a company (the payee was left a person) and the payee "LOJA DO ARQUIVO" (the shop
// calls itself "Nome Configurado").
namespace {

const QString kNome = QStringLiteral("LOJA DO ARQUIVO");
const QString kNomeDaLoja = QStringLiteral("Nome Configurado");

QString linha400(std::initializer_list<std::pair<int, QString>> campos)
{
    RecordText r(400);
    for (const auto &[pos, valor] : campos)
        r.at(pos, valor);
    return r;
}

QString linha240(std::initializer_list<std::pair<int, QString>> campos)
{
    RecordText r(240);
    for (const auto &[pos, valor] : campos)
        r.at(pos, valor);
    return r;
}

QString cabecalho400(const QString &banco, std::initializer_list<std::pair<int, QString>> campos)
{
    RecordText r(400);
    r.at(1, QStringLiteral("02RETORNO01COBRANCA"))
        .at(47, kNome.leftJustified(30))
        .at(77, banco)
        .at(95, QStringLiteral("060325"));
    for (const auto &[pos, valor] : campos)
        r.at(pos, valor);
    return r;
}

// A company's first detail: "02" at 2-3 and the shop's CNPJ at 4-17; a title entered on
// 06/03/25.
QString detalheEmpresa(std::initializer_list<std::pair<int, QString>> campos = {})
{
    RecordText r(400);
    r.at(1, QStringLiteral("102"))
        .at(4, QStringLiteral("11222333000181"))
        .at(109, QStringLiteral("02060325"));
    for (const auto &[pos, valor] : campos)
        r.at(pos, valor);
    return r;
}

const QString kTrailer400 = RecordText(400).at(1, QStringLiteral("9"));

struct Row
{
    const char *layout;
    TTucaTipoCobranca tipo;
    std::function<void(TTucaCedente &)> loja; // the shop's payee, as its screen holds it
    QStringList arquivo;
    TTucaPessoa tipoEsperado; // a file that gives no kind leaves the payee's (pFisica)
    QString nomeEsperado;     // the file's name where the layout takes it in every case
    QString agencia = QStringLiteral("1234");
};

void PrintTo(const Row &row, std::ostream *os)
{
    *os << row.layout;
}

class ReturnPayee : public BradescoFamilyTest, public ::testing::WithParamInterface<Row>
{
public:
    static std::vector<Row> rows()
    {
        const auto nada = [](TTucaCedente &) {};
        const QString bradesco = QStringLiteral("00000000000004567890");
        return {
            // Whole payee, in every case.
            {"Banese 400", TTucaTipoCobranca::cobBanese, nada,
             {cabecalho400(QStringLiteral("047BANESE"), {{27, QStringLiteral("00000012345")}}),
              detalheEmpresa(), kTrailer400},
             TTucaPessoa::pJuridica, kNome, QStringLiteral("12")},
            {"Banestes 400", TTucaTipoCobranca::cobBanestes,
             [](TTucaCedente &c) {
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
            {"Cecred 400", TTucaTipoCobranca::cobBancoCECRED, nada,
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
                        {73, kNome},
                        {143, QStringLiteral("206032025")}}),
              linha240({{1, QStringLiteral("09999999")}})},
             TTucaPessoa::pJuridica, kNomeDaLoja},
            {"Amazônia 240", TTucaTipoCobranca::cobBancoDaAmazonia, nada,
             {linha240({{1, QStringLiteral("00300000")},
                        {18, QStringLiteral("211222333000181")},
                        {73, kNome},
                        {143, QStringLiteral("206032025")}}),
              linha240({{1, QStringLiteral("00399999")}})},
             TTucaPessoa::pJuridica, kNomeDaLoja, QStringLiteral("123")},
            {"CrediSIS 240", TTucaTipoCobranca::cobCrediSIS, nada,
             {linha240({{1, QStringLiteral("09700000")},
                        {18, QStringLiteral("211222333000181")},
                        {73, kNome},
                        {143, QStringLiteral("206032025")}}),
              linha240({{1, QStringLiteral("09700011R01")}}),
              linha240({{1, QStringLiteral("09799999")}})},
             TTucaPessoa::pJuridica, kNomeDaLoja},
        };
    }
};

} // namespace

TEST_P(ReturnPayee, WhatTheFileGivesInEveryCaseIsTakenWithoutTakingThePayee)
{
    const Row &row = GetParam();
    useBank(row.tipo, row.agencia);
    TTucaCedente &c = *boleto.Cedente();
    row.loja(c);
    c.TipoInscricao = TTucaPessoa::pFisica;
    c.Nome = kNomeDaLoja;
    boleto.LeCedenteRetorno = false;
    ASSERT_EQ(errorOf([&] { lerRetorno(row.arquivo); }), QString());
    EXPECT_EQ(c.TipoInscricao, row.tipoEsperado);
    EXPECT_EQ(c.Nome, row.nomeEsperado);
}

INSTANTIATE_TEST_SUITE_P(Layouts, ReturnPayee, ::testing::ValuesIn(ReturnPayee::rows()),
                         [](const ::testing::TestParamInfo<Row> &info) {
                             std::string name;
                             for (const char *p = info.param.layout; *p; ++p) {
                                 if ((*p >= 'A' && *p <= 'Z') || (*p >= 'a' && *p <= 'z')
                                     || (*p >= '0' && *p <= '9'))
                                     name += *p;
                             }
                             return name;
                         });
