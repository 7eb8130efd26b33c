// The CNAB 240 return's segment T reader that every bank's layout feeds with its own
// positions: what each choice of a Cnab::SegmentT and of its motive columns gives.
#include "CollectionFixture.h"

#include "collection/BancoClass.h"
#include "collection/Cnab240Return.h"
#include "collection/ListadeBoletos.h"

namespace {

using Cnab::MotiveColumns;
using Cnab::SegmentT;

// A layout with no tables of its own whose motive texts show how they were asked for: "n:<code>"
// by number, "t:<code>" by text.
class Probe : public TTucaBancoClass
{
public:
    explicit Probe(TTucaBanco *owner) : TTucaBancoClass(owner) {}
    using TTucaBancoClass::readSegmentT240;
    QString CodMotivoRejeicaoToDescricao(TTucaTipoOcorrencia, int codMotivo) override
    {
        return QStringLiteral("n:%1").arg(codMotivo);
    }
    QString CodMotivoRejeicaoToDescricao(TTucaTipoOcorrencia, const QString &codMotivo) override
    {
        return QStringLiteral("t:") + codMotivo;
    }
};

class SegmentTReader : public CollectionTest
{
protected:
    void SetUp() override
    {
        // A bank whose nosso número has seven digits and whose carteira has one.
        useBank(TTucaTipoCobranca::cobBancoob);
        boleto.LayoutRemessa = TTucaLayoutRemessa::c240;
    }

    // A segment T laid out as the standard says.
    static RecordText standard()
    {
        RecordText t(240);
        t.at(1, QStringLiteral("75600013"))
            .at(9, QStringLiteral("00001T 06"))
            .at(38, QStringLiteral("0001234"))
            .at(58, QStringLiteral("1"))
            .at(59, QStringLiteral("  DOC-77"))
            .at(74, QStringLiteral("10032025000000000015000"))
            .at(97, QStringLiteral("23712345"))
            .at(106, QStringLiteral("  SEU-9"))
            .at(133, QStringLiteral("2 11222333000181Maria de Souza"))
            .at(199, QStringLiteral("000000000000250"));
        return t;
    }

    TTucaTitulo &read(const QString &line, const SegmentT &layout)
    {
        return probe.readSegmentT240(Cnab::ReturnLine(line, 3), layout);
    }

    Probe probe{boleto.Banco()};
};

TEST_F(SegmentTReader, StandardPositionsGiveTheTitle)
{
    const TTucaTitulo &t = read(standard(), SegmentT{});
    EXPECT_EQ(boleto.ListadeBoletos().Count(), 1);
    EXPECT_EQ(t.SeuNumero(), QStringLiteral("  SEU-9").leftJustified(25));
    EXPECT_EQ(t.NumeroDocumento(), QStringLiteral("  DOC-77").leftJustified(15));
    EXPECT_EQ(t.Carteira(), QStringLiteral("1"));
    EXPECT_EQ(t.NossoNumero(), QStringLiteral("0001234"));
    EXPECT_EQ(t.Vencimento(), QDate(2025, 3, 10));
    EXPECT_EQ(t.ValorDocumento(), Currency::fromDouble(150));
    EXPECT_EQ(t.ValorDespesaCobranca, Currency::fromDouble(2.5));
    EXPECT_EQ(t.OcorrenciaOriginal.codeRead(), QStringLiteral("06"));
    EXPECT_TRUE(t.MotivoRejeicaoComando().isEmpty());
    // Payer and receiving bank only when the bank gives them.
    EXPECT_TRUE(t.Sacado().NomeSacado.isEmpty());
    EXPECT_EQ(t.Liquidacao().Banco, 0);
}

TEST_F(SegmentTReader, ABankMovesFieldsAndKeepsTextsItsOwnWay)
{
    RecordText line = standard();
    line.at(38, QStringLiteral("   000000000000045  "))
        .at(83, QStringLiteral("000000000020000"))
        .at(199, QStringLiteral("0000000000002500"));
    SegmentT moved;
    moved.seuNumero.width = 0; // the document number, trimmed
    moved.documento.keep = SegmentT::Keep::Trimmed;
    moved.carteira.width = 0;
    moved.nossoNumero.keep = SegmentT::Keep::WithoutLeadingZeros;
    moved.valor = 83;
    moved.tarifa = 200;
    const TTucaTitulo &t = read(line, moved);
    EXPECT_EQ(t.NumeroDocumento(), QStringLiteral("DOC-77"));
    EXPECT_EQ(t.SeuNumero(), QStringLiteral("DOC-77"));
    EXPECT_TRUE(t.Carteira().isEmpty());
    // Seventeen digits fit a seven-digit nosso número once the zeros in front are gone.
    EXPECT_EQ(t.NossoNumero(), QStringLiteral("0000045"));
    EXPECT_EQ(t.ValorDocumento(), Currency::fromDouble(200));
    EXPECT_EQ(t.ValorDespesaCobranca, Currency::fromDouble(25));

    // A nosso número rule that depends on the line stands in for the position.
    SegmentT regra;
    regra.nossoNumeroDe = [](const Cnab::ReturnLine &l) { return l.at(54, 4); };
    EXPECT_EQ(read(line, regra).NossoNumero(), QStringLiteral("0000045"));
}

TEST_F(SegmentTReader, PayerAndReceivingBank)
{
    struct Case
    {
        const char *kind;
        SegmentT::Payer payer;
        TTucaPessoa pessoa;
        const char *documento;
        const char *nome;
    };
    const Case cases[] = {
        {"2", SegmentT::Payer::Document, TTucaPessoa::pJuridica, "11222333000181",
         "Maria de Souza"},
        {"1", SegmentT::Payer::Document, TTucaPessoa::pFisica, "22333000181", "Maria de Souza"},
        // Another kind: the document only where the bank gives it.
        {"9", SegmentT::Payer::Document, TTucaPessoa::pOutras, "", "Maria de Souza"},
        {"9", SegmentT::Payer::DocumentOrOther, TTucaPessoa::pOutras, " 11222333000181",
         "Maria de Souza"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(std::string(c.kind) + " " + std::to_string(int(c.payer)));
        RecordText line = standard();
        line.at(133, QString::fromLatin1(c.kind));
        SegmentT layout;
        layout.pagador = c.payer;
        const TTucaTitulo &t = read(line, layout);
        EXPECT_EQ(t.Sacado().Pessoa, c.pessoa);
        EXPECT_EQ(t.Sacado().CNPJCPF, QString::fromLatin1(c.documento));
        EXPECT_EQ(t.Sacado().NomeSacado, QString::fromUtf8(c.nome));
    }

    // A payer written after the reading keeps what the line gave.
    SegmentT comDocumento;
    comDocumento.pagador = SegmentT::Payer::Document;
    TTucaTitulo &escrito = read(standard(), comDocumento);
    escrito.Sacado().Cidade = QStringLiteral("Curitiba");
    EXPECT_EQ(escrito.Sacado().CNPJCPF, QStringLiteral("11222333000181"));
    EXPECT_EQ(escrito.Sacado().NomeSacado, QStringLiteral("Maria de Souza"));
    EXPECT_EQ(escrito.Sacado().Cidade, QStringLiteral("Curitiba"));

    // The name alone is kept as read, blanks and all.
    SegmentT soNome;
    soNome.pagador = SegmentT::Payer::Name;
    EXPECT_EQ(read(standard(), soNome).Sacado().NomeSacado,
              QStringLiteral("Maria de Souza").leftJustified(40));

    // A receiving bank of zeros is the one the layout names.
    SegmentT recebedor;
    recebedor.bancoRecebedorZeros = 104;
    const TTucaTitulo &outro = read(standard(), recebedor);
    EXPECT_EQ(outro.Liquidacao().Banco, 237);
    EXPECT_EQ(outro.Liquidacao().Agencia, QStringLiteral("12345"));
    RecordText zeros = standard();
    zeros.at(97, QStringLiteral("000"));
    EXPECT_EQ(read(zeros, recebedor).Liquidacao().Banco, 104);
}

TEST_F(SegmentTReader, MotiveColumnsByTheBanksRules)
{
    using U = MotiveColumns::Unused;
    using C = MotiveColumns::Code;
    struct Case
    {
        const char *colunas; // 214-223
        MotiveColumns columns;
        QStringList kept;
        QStringList described;
    };
    const Case cases[] = {
        // Blanks are unused; a code that is not a number is named as another motive.
        {"  0100A1  ", {}, {"01", "00", "A1"}, {"n:1", "n:0", "A1 - Outros Motivos"}},
        // Zero as a number is unused too, "0 " included...
        {"0 0001A1  ", {.unused = U::BlankOrZero}, {"01", "A1"}, {"n:1", "A1 - Outros Motivos"}},
        // ... but only "00" where the bank's zeros are always two.
        {"0 0001    ", {.unused = U::BlankOr00}, {"0 ", "01"}, {"n:0", "n:1"}},
        {"01A1      ", {.code = C::NumberOrZero}, {"01", "A1"}, {"n:1", "n:0"}},
        // Only as many columns as the bank gives.
        {"0102030405", {.count = 2}, {"01", "02"}, {"n:1", "n:2"}},
        {"0102      ", {.start = 216, .count = 1}, {"02"}, {"n:2"}},
        // Letters are codes of their own, kept trimmed where the bank says so.
        {" 7A400    ", {.unused = U::BlankOr00, .code = C::Text, .trimmed = true}, {"7", "A4"},
         {"t:7", "t:A4"}},
        {" 7A4      ", {.code = C::Text}, {" 7", "A4"}, {"t:7", "t:A4"}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.colunas);
        RecordText line = standard();
        line.at(214, QString::fromLatin1(c.colunas));
        SegmentT layout;
        layout.motivos = c.columns;
        const TTucaTitulo &t = read(line, layout);
        EXPECT_EQ(t.MotivoRejeicaoComando(), c.kept);
        EXPECT_EQ(t.DescricaoMotivoRejeicaoComando(), c.described);
    }
}

TEST_F(SegmentTReader, DamagedLinesFailNamingTheLineAndField)
{
    SegmentT numeros;
    numeros.motivos.code = MotiveColumns::Code::Number;
    RecordText letras = standard();
    letras.at(214, QStringLiteral("01A1"));
    EXPECT_EQ(errorOf([&] { read(letras, numeros); }),
              QStringLiteral("Linha 3 do arquivo de retorno: Motivo da ocorrência (posições 216 a "
                             "217) não é um número: \"A1\"."));

    SegmentT tarifa;
    tarifa.tarifaLabel = "Tarifas e custas";
    RecordText semTarifa = standard();
    semTarifa.at(199, QStringLiteral("00000000000X250"));
    EXPECT_EQ(errorOf([&] { read(semTarifa, tarifa); }),
              QStringLiteral("Linha 3 do arquivo de retorno: Tarifas e custas (posições 199 a 213) "
                             "não é um valor: \"00000000000X250\"."));

    EXPECT_EQ(errorOf([&] { read(QString(standard()).left(200), SegmentT{}); }),
              QStringLiteral("Linha 3 do arquivo de retorno: a linha tem 200 caracteres e "
                             "termina antes da posição 213."));
}

} // namespace
