#pragma once

#include "CollectionFixture.h"

// The banks that collect with Bradesco's CNAB 400 (Cresol, Safra and SICOOB through Bradesco,
// Unicred RS and ES, Uniprime) are tested with the same three titles, so that their golden
// remittances can be compared column by column:
//  - 000123: fine (2 %, from 11/03), interest of 0.05 a day, a discount of 5.00 up to 05/03,
//    protest 10 days after its due date, one message line, a natural-person payer;
//  - 000124: species DS, instructions 05 and 10, an abatement of 5.00, three message lines, a
//    company payer with a guarantor;
//  - 000125: a write-off instruction for a title due on 21/02/2025 (the last day of the old
//    due-date factor), a payer of no declared kind whose name and address are longer than
//    their fields.
class BradescoFamilyTest : public CollectionTest
{
protected:
    void tresTitulos()
    {
        TTucaTitulo &a = titulo(QStringLiteral("000123"), QDate(2025, 3, 10), 150.00);
        a.setSeuNumero(QStringLiteral("123"));
        a.setCarteira(QStringLiteral("09"));
        a.setNossoNumero(QStringLiteral("1"));
        a.ValorMoraJuros = Currency::fromDouble(0.05);
        a.PercentualMulta() = 2;
        a.DataMulta() = QDate(2025, 3, 11);
        a.ValorDesconto = Currency::fromDouble(5);
        a.DataDesconto() = QDate(2025, 3, 5);
        a.setDataProtesto(QDate(2025, 3, 20));
        a.Mensagem() = {QStringLiteral("Pagavel em qualquer banco")};
        a.Sacado().Pessoa = TTucaPessoa::pFisica;
        a.Sacado().CNPJCPF = QStringLiteral("123.456.789-09");
        a.Sacado().NomeSacado = QStringLiteral("Jose da Silva");
        a.Sacado().Logradouro = QStringLiteral("Rua das Flores");
        a.Sacado().Numero = QStringLiteral("10");
        a.Sacado().Bairro = QStringLiteral("Centro");
        a.Sacado().Cidade = QStringLiteral("Sao Paulo");
        a.Sacado().UF = QStringLiteral("SP");
        a.Sacado().CEP = QStringLiteral("01310-100");

        TTucaTitulo &b = titulo(QStringLiteral("000124"), QDate(2025, 3, 20), 1234.56);
        b.setSeuNumero(QStringLiteral("124"));
        b.setCarteira(QStringLiteral("09"));
        b.setNossoNumero(QStringLiteral("2"));
        b.EspecieDoc = QStringLiteral("DS");
        b.Instrucao1() = QStringLiteral("05");
        b.Instrucao2() = QStringLiteral("10");
        b.ValorAbatimento = Currency::fromDouble(5);
        b.Mensagem() = {QStringLiteral("Linha 1"), QStringLiteral("Linha 2"),
                      QStringLiteral("Linha 3")};
        b.Sacado().Pessoa = TTucaPessoa::pJuridica;
        b.Sacado().CNPJCPF = QStringLiteral("11.444.777/0001-61");
        b.Sacado().NomeSacado = QStringLiteral("Comercio Beta Ltda");
        b.Sacado().Logradouro = QStringLiteral("Av. Brasil");
        b.Sacado().Numero = QStringLiteral("500");
        b.Sacado().Bairro = QStringLiteral("Jardim");
        b.Sacado().Cidade = QStringLiteral("Campinas");
        b.Sacado().UF = QStringLiteral("SP");
        b.Sacado().CEP = QStringLiteral("13010-000");
        b.Sacado().SacadoAvalista().Pessoa = TTucaPessoa::pJuridica;
        b.Sacado().SacadoAvalista().CNPJCPF = QStringLiteral("12.345.678/0001-95");
        b.Sacado().setAvalista(QStringLiteral("Fiador Garantidor SA"));

        TTucaTitulo &c = titulo(QStringLiteral("000125"), QDate(2025, 2, 21), 99.90);
        c.setCarteira(QStringLiteral("09"));
        c.setNossoNumero(QStringLiteral("3"));
        c.OcorrenciaOriginal.Tipo = TTucaTipoOcorrencia::toRemessaBaixar;
        c.Sacado().Pessoa = TTucaPessoa::pOutras;
        c.Sacado().NomeSacado = QStringLiteral("Maria Aparecida dos Santos Souza Oliveira Lima");
        c.Sacado().Logradouro = QStringLiteral("Rua Professor Doutor Joaquim Nabuco de Avila");
        c.Sacado().Numero = QStringLiteral("1500");
        c.Sacado().Bairro = QStringLiteral("Vila Mariana");
        c.Sacado().Cidade = QStringLiteral("Sao Paulo");
        c.Sacado().UF = QStringLiteral("SP");
        c.Sacado().CEP = QStringLiteral("04101-000");
    }

    // Writes the remittance of the titles in the list and checks it against the golden file,
    // record by record, then writes it again: the same titles give the same file.
    void expectRemittance(const QString &fixtureName, int numeroRemessa = 7)
    {
        boleto.NomeArqRemessa = QStringLiteral("remessa.rem");
        const QString path = boleto.GerarRemessa(numeroRemessa);
        const QByteArray written = readFile(path);
        const QStringList got = records(written);
        const QStringList want = records(fixture(fixtureName));
        ASSERT_FALSE(want.isEmpty()) << fixtureName.toStdString();
        ASSERT_EQ(got.size(), want.size());
        for (int i = 0; i < got.size(); ++i) {
            EXPECT_EQ(got[i].size(), 400) << "record " << i + 1;
            EXPECT_EQ(got[i], want[i]) << "record " << i + 1;
        }
        EXPECT_EQ(written, fixture(fixtureName)) << "CR LF and encoding";
        boleto.GerarRemessa(numeroRemessa);
        EXPECT_EQ(readFile(path), written);
    }

    // The records that one title's detail call writes.
    QStringList detalhe(const TTucaTitulo &t)
    {
        QStringList lines;
        boleto.Banco()->GerarRegistroTransacao400(t, lines);
        return lines;
    }

    struct Barra
    {
        const char *carteira;
        const char *nossoNumero;
        QDate vencimento;
        double valor;
        const char *barras;
        const char *linha;
        const char *campo;
        QDate emissao = QDate(2025, 2, 1);
    };
    // Barcode, typeable line and printed nosso número of each case.
    void expectBarcodes(std::initializer_list<Barra> cases)
    {
        for (const Barra &c : cases) {
            TTucaTitulo &t = titulo(QStringLiteral("1"), c.vencimento, c.valor);
            t.DataDocumento() = c.emissao;
            t.setCarteira(QString::fromLatin1(c.carteira));
            t.setNossoNumero(QString::fromLatin1(c.nossoNumero));
            const QString barras = boleto.Banco()->MontarCodigoBarras(t);
            EXPECT_EQ(barras, QLatin1String(c.barras))
                << c.nossoNumero << " " << c.vencimento.toString(Qt::ISODate).toStdString();
            EXPECT_EQ(boleto.Banco()->MontarLinhaDigitavel(barras, t), QLatin1String(c.linha))
                << c.nossoNumero;
            EXPECT_EQ(boleto.Banco()->MontarCampoNossoNumero(t), QLatin1String(c.campo));
        }
    }

    // A CNAB 400 return header of this family: bank at 77-79, company code at 27-46, payee
    // name, file date 06/03/25, file number 42 at 109-113 and credit date 07/03/25.
    static RecordText retornoHeader(const QString &banco, const QString &codigoEmpresa)
    {
        RecordText r(400);
        r.at(1, QStringLiteral("02RETORNO01COBRANCA"))
            .at(27, codigoEmpresa)
            .at(47, QStringLiteral("LOJA EXEMPLO LTDA"))
            .at(77, banco)
            .at(95, QStringLiteral("060325"))
            .at(109, QStringLiteral("00042"))
            .at(380, QStringLiteral("070325"))
            .at(395, QStringLiteral("000001"));
        return r;
    }
    // A return detail of title 000123 (carteira 009, agency 01234, account 0012345-6, nosso
    // número 1 at 71-81) with its occurrence and the motives at 319-328.
    static RecordText retornoDetalhe(const QString &ocorrencia,
                                     const QString &motivos = QStringLiteral("0000000000"))
    {
        RecordText r(400);
        r.at(1, QStringLiteral("102"))
            .at(4, QStringLiteral("11222333000181"))
            .at(22, QStringLiteral("009012340012345"))
            .at(37, QStringLiteral("6"))
            .at(38, QStringLiteral("123"))
            .at(71, QStringLiteral("00000000001"))
            .at(109, ocorrencia)
            .at(111, QStringLiteral("060325"))
            .at(117, QStringLiteral("000123"))
            .at(147, QStringLiteral("100325"))
            .at(153, QStringLiteral("0000000015000"))
            .at(176, QStringLiteral("0000000000250"))
            .at(228, QStringLiteral("0000000000500"))
            .at(241, QStringLiteral("0000000001000"))
            .at(254, QStringLiteral("0000000015100"))
            .at(267, QStringLiteral("0000000000100"))
            .at(296, QStringLiteral("070325"))
            .at(319, motivos)
            .at(395, QStringLiteral("000002"));
        return r;
    }
    static QString retornoTrailer() { return RecordText(400).at(1, QStringLiteral("9")); }
};
