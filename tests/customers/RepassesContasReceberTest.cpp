// What the customer's receivables tab hands to each land-lot contract dialog.
#include "finance/customertabs/RepassesContasReceber.h"

#include <gtest/gtest.h>

using namespace RepassesContasReceber;

namespace {

// Builds instalment n of de for one fixed customer and company. The note number tells contracts
// apart: 1207 unless a test passes another. The document number ends in the instalment number, so
// a dialog's data can be traced back to its instalment.
Parcela parcela(int id, int n, int de, double valor, double saldo, int numNota = 1207)
{
    Parcela p;
    p.id = id;
    p.idEmpresa = 1;
    p.idCliente = 10;
    p.idTipoDocumento = 3;
    p.numNota = numNota;
    p.parcela = n;
    p.parcelaDe = de;
    p.valor = valor;
    p.saldo = saldo;
    p.numDocumento = QStringLiteral("E12 Q B L007 P%1").arg(n);
    return p;
}

const Cliente kCliente{10, QStringLiteral("MARIA SOUZA")};
// Development 12: past what one character of a document number can hold.
const RepassesLote::Vinculo kVinculo{12, 7};
// The rate 1.25 and the amount 48000 are distinctive values: they should come back as the
// present-value dialog's interest rate and as the refinancing dialog's financed amount.
const Lote kLote{7, QStringLiteral("B"), QStringLiteral("007"), 1.25, 48000};

} // namespace

TEST(RepassesContasReceber, EachDialogGetsItsRangeFromTheInstalment)
{
    const Parcela p = parcela(500, 24, 120, 400, 400);
    // The current instalment counts as remaining: 120 - 24 + 1 = 97.
    EXPECT_EQ(parcelasRestantes(p), 97);

    const RepassesLote::ValorPresente vpl = valorPresente(p, kCliente, kVinculo, kLote);
    EXPECT_EQ(vpl.parcelaApartir, 24);
    EXPECT_EQ(vpl.parcelasRestante, 97);
    EXPECT_DOUBLE_EQ(vpl.valorParcela, 400);
    EXPECT_DOUBLE_EQ(vpl.taxaJuros, 1.25); // the instalment's own plot's rate
    EXPECT_EQ(vpl.cliente, "10-MARIA SOUZA");
    EXPECT_EQ(vpl.parcelaDe, "Parcela: 24/120");
    EXPECT_EQ(vpl.idEmpreendimento, 12);
    EXPECT_EQ(vpl.quadra + "/" + vpl.numeroLote, "B/007");
    EXPECT_EQ(vpl.numNota, 1207);

    // The readjustment range ends twelve instalments after its start, 13 + 12 = 25. Its rate is 1,
    // not the plot's 1.25.
    const RepassesLote::Reajuste r = reajuste(parcela(501, 13, 120, 400, 400), kCliente, kVinculo, kLote);
    EXPECT_EQ(r.parcelaInicio, 13);
    EXPECT_EQ(r.parcelaFim, 25);
    EXPECT_DOUBLE_EQ(r.taxaJuros, 1);
    EXPECT_DOUBLE_EQ(r.valorAnterior, 400);
    EXPECT_EQ(r.idEmpreendimento, 12);
    EXPECT_EQ(r.numDocumento, "E12 Q B L007 P13");
}

TEST(RepassesContasReceber, TheRefinancingMonthIsTheOneBeforeTheLastReadjustment)
{
    // January has to roll back to December of the previous year. Text that is empty or holds no
    // valid month gives an empty result instead of an error.
    const struct
    {
        const char *mesAno, *anterior;
    } casos[] = {
        {"03/2019", "02/2019"},
        {"01/2020", "12/2019"},
        {"", ""},        // never readjusted
        {"13/2019", ""}, // not a month
    };
    for (const auto &c : casos)
        EXPECT_EQ(mesAnterior(QString::fromLatin1(c.mesAno)), QString::fromLatin1(c.anterior))
            << c.mesAno;

    Parcela p = parcela(500, 30, 120, 410, 410);
    p.mesAnoReajuste = QStringLiteral("03/2019");
    p.percReajusteIGPM = 7.5;
    // The last two arguments are the interest rate and the user's ID. The rate passed here, 1.1,
    // is used instead of the plot's 1.25. Instalment 30 of 120 leaves 120 - 30 + 1 = 91.
    const RepassesLote::Refinanciamento e = refinanciamento(p, kCliente, kVinculo, kLote, 1.1, 7);
    EXPECT_EQ(e.anoMesIGPMAplicado, "02/2019");
    EXPECT_DOUBLE_EQ(e.taxaUltIGPM, 7.5);
    EXPECT_DOUBLE_EQ(e.taxaJuros, 1.1);
    EXPECT_EQ(e.parcelasRestante, 91);
    EXPECT_EQ(e.parcelaDeGeral, 120);
    EXPECT_DOUBLE_EQ(e.valorFinanciado, 48000);
    EXPECT_EQ(e.idUsuario, 7);
    EXPECT_EQ(e.idTipoDocumento, 3);
}

TEST(RepassesContasReceber, RenegotiationStartsAtTheContractsFirstOpenInstalment)
{
    // Two settled instalments, then the open ones; another contract between them.
    const QList<Parcela> listadas = {
        parcela(1, 1, 6, 100, 0),      parcela(2, 2, 6, 100, -1),
        parcela(90, 1, 2, 300, 300, 55), parcela(3, 3, 6, 100, 100),
        parcela(4, 4, 6, 110, 110),     parcela(5, 5, 6, 110, 110),
        parcela(6, 6, 6, 100, 40), // 60,00 of it paid
    };
    // Only rows of note 1207 count, so the open instalment of note 55 is passed over although it
    // comes first in the list. A balance of 0 or -1 is settled, which makes the third instalment
    // the first open one and leaves 6 - 3 + 1 = 4.
    const RepassesLote::Renegociacao e = renegociacao(listadas, 1207, kCliente, kVinculo, kLote);
    EXPECT_EQ(e.parcelaApartir, 3); // not the fifth the user selected
    EXPECT_EQ(e.parcelaAte, 6);
    EXPECT_EQ(e.qtdParcelas, 4);
    // The third instalment's own value, not an average; the four open ones would average 105.
    EXPECT_DOUBLE_EQ(e.valorParcela, 100);
    // What is left to pay: 100,00 + 110,00 + 110,00 + 40,00.
    EXPECT_DOUBLE_EQ(e.saldoRestante, 360);
    EXPECT_DOUBLE_EQ(e.taxaJuros, 0);
    EXPECT_EQ(e.parcelaDe, "Parcela: 3/6");
    // A note that is not in the list gives a null pointer, so callers must test the result before
    // using it.
    EXPECT_EQ(primeiraAberta(listadas, 999), nullptr);
}
