/*
 * Gives the bank tests three ready titles, a writer that returns the bytes of the remittance, and
 * the barcode paired with its typeable line. A derived test calls useBank first, then fills the
 * title list, then writes or encodes. The bank and the payee live in the inherited boleto, so the
 * same titles come out in the layout of whichever bank was chosen.
 */
#pragma once

#include "CollectionFixture.h"

// The titles of the remittance fixtures of the cooperatives' layouts (SICOOB through Banco do
// Brasil, Citibank, Cecred, CrediSIS, SICOOB): a registration with interest, a fine and a
// message; a promissory note with discount, rebate, protest, a guarantor and two message lines;
// and a write-off free of interest.
class CooperativaTest : public CollectionTest
{
protected:
    // Appends to the list, so callers that use indexes 0 to 2 must start with an empty one. The
    // amounts add up to 150.00 + 1234.56 + 50.50 = 1435.06, the total a batch trailer carries. A
    // value changed here no longer matches the stored remittance files.
    void tresTitulos()
    {
        TTucaTitulo &a = titulo(QStringLiteral("000123"), QDate(2025, 3, 10), 150.00);
        a.setNossoNumero(QStringLiteral("1"));
        a.ValorMoraJuros = Currency::fromDouble(0.05);
        a.DataMoraJuros() = QDate(2025, 3, 11);
        a.PercentualMulta() = 2;
        a.DataMulta() = QDate(2025, 3, 11);
        a.Mensagem() = QStringList{QStringLiteral("Nao receber apos 30 dias")};
        a.Sacado().Pessoa = TTucaPessoa::pFisica;
        a.Sacado().CNPJCPF = QStringLiteral("123.456.789-09");
        a.Sacado().NomeSacado = QStringLiteral("José da Silva");
        a.Sacado().Logradouro = QStringLiteral("Rua das Flores");
        a.Sacado().Numero = QStringLiteral("10");
        a.Sacado().Bairro = QStringLiteral("Centro");
        a.Sacado().Cidade = QStringLiteral("São Paulo");
        a.Sacado().UF = QStringLiteral("SP");
        a.Sacado().CEP = QStringLiteral("01310-100");

        TTucaTitulo &b = titulo(QStringLiteral("000124"), QDate(2025, 3, 20), 1234.56);
        b.setNossoNumero(QStringLiteral("2"));
        b.EspecieDoc = QStringLiteral("NP");
        b.Aceite = TTucaAceiteTitulo::atSim;
        // Five days after the due date; a layout that sends a day count writes 05.
        b.setDataProtesto(QDate(2025, 3, 25));
        b.CodigoNegativacao = TTucaCodigoNegativacao::cnProtestarCorrido;
        b.ValorDesconto = Currency::fromDouble(10);
        b.DataDesconto() = QDate(2025, 3, 15);
        b.CodigoDesconto = TTucaCodigoDesconto::cdValorFixo;
        b.TipoDesconto = TTucaTipoDesconto::tdValorFixoAteDataInformada;
        b.ValorAbatimento = Currency::fromDouble(5);
        b.Mensagem() = QStringList{QStringLiteral("Linha 1"), QStringLiteral("Linha 2")};
        b.Sacado().Pessoa = TTucaPessoa::pJuridica;
        b.Sacado().CNPJCPF = QStringLiteral("11.444.777/0001-61");
        b.Sacado().NomeSacado = QStringLiteral("Comercio Beta Ltda");
        b.Sacado().Logradouro = QStringLiteral("Av. Brasil");
        b.Sacado().Numero = QStringLiteral("500");
        b.Sacado().Complemento = QStringLiteral("Sala 2");
        b.Sacado().Bairro = QStringLiteral("Jardim");
        b.Sacado().Cidade = QStringLiteral("Campinas");
        b.Sacado().UF = QStringLiteral("SP");
        b.Sacado().CEP = QStringLiteral("13010-000");
        TTucaSacadoAvalista &g = b.Sacado().SacadoAvalista();
        g.Pessoa = TTucaPessoa::pJuridica;
        g.NomeAvalista = QStringLiteral("Avalista Ltda");
        g.CNPJCPF = QStringLiteral("11.444.777/0001-61");

        TTucaTitulo &c = titulo(QStringLiteral("000125"), QDate(2025, 3, 25), 50.50);
        c.setNossoNumero(QStringLiteral("3"));
        c.OcorrenciaOriginal.Tipo = TTucaTipoOcorrencia::toRemessaBaixar;
        c.CodigoMoraJuros = TTucaCodigoJuros::cjIsento;
        // This CPF comes without punctuation, unlike the first payer's, and the address stays
        // unset.
        c.Sacado().CNPJCPF = QStringLiteral("98765432100");
        c.Sacado().NomeSacado = QStringLiteral("Maria Souza");
    }

    // Writes the whole list and reads the file back from the path GerarRemessa returns. The fixed
    // argument and the standing clock let two calls over the same titles be compared byte for
    // byte. A file that cannot be opened gives empty bytes, not an error.
    QByteArray escrever(TTucaLayoutRemessa layout, const QString &nome)
    {
        boleto.LayoutRemessa = layout;
        boleto.NomeArqRemessa = nome;
        return readFile(boleto.GerarRemessa(7));
    }

    // The barcode and typeable line of a title of the given amount and due date.
    struct Barras
    {
        QString barras;
        QString linha;
    };
    // The typeable line is made from the barcode just built, so the two belong together. An error
    // raised while building either one passes through to the caller, where errorOf can catch it.
    Barras barras(TTucaTitulo &t)
    {
        const QString b = boleto.Banco()->MontarCodigoBarras(t);
        return {b, boleto.Banco()->MontarLinhaDigitavel(b, t)};
    }
};
